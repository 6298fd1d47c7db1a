#pragma once

#include "LMU_StyleChangeCommand.h"

// Apply the default style as one undo step: the selected objects drop
// their named style and the values set on them.
class LMU_ApplyDefaultStyleCommand : public LMU_StyleChangeCommand {
public:
    explicit LMU_ApplyDefaultStyleCommand(TNDocWindow& window);
    static Vireo::Error ApplyDefaultStyle(TNDocWindow& window);
};
