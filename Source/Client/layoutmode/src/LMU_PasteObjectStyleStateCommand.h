#pragma once

#include "LMU_StyleChangeCommand.h"

// Paste style into the state the inspector edits, as one undo step.
class LMU_PasteObjectStyleStateCommand : public LMU_StyleChangeCommand {
public:
    explicit LMU_PasteObjectStyleStateCommand(TNDocWindow& window);
    static Vireo::Error PasteObjectStyleState(TNDocWindow& window);
};
