#pragma once

#include "LMU_StyleChangeCommand.h"

// Paste style as one undo step.
class LMU_PasteObjectStyleCommand : public LMU_StyleChangeCommand {
public:
    explicit LMU_PasteObjectStyleCommand(TNDocWindow& window);
    static Vireo::Error PasteObjectStyle(TNDocWindow& window);
};
