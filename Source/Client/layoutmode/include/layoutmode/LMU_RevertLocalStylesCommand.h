#pragma once

#include "layoutmode/LMU_Command.h"

// Revert local styles as one undo step: the selected objects drop the
// values set on them.
class LMU_RevertLocalStylesCommand : public LMU_Command {
public:
    explicit LMU_RevertLocalStylesCommand(TNDocWindow& window);
    static Vireo::Error RevertLocalStyles(TNDocWindow& window);

protected:
    Vireo::Error ExecuteCommand() override;
};
