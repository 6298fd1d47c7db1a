#pragma once

#include "LMU_StyleChangeCommand.h"

// Revert local styles as one undo step: the selected objects drop the
// values set on them.
class LMU_RevertLocalStylesCommand : public LMU_StyleChangeCommand {
public:
    explicit LMU_RevertLocalStylesCommand(TNDocWindow& window);
    static Vireo::Error RevertLocalStyles(TNDocWindow& window);
};
