#pragma once

#include "layoutmode/LMU_Command.h"

// Paste style as one undo step.
class LMU_PasteObjectStyleCommand : public LMU_Command {
public:
    explicit LMU_PasteObjectStyleCommand(TNDocWindow& window);
    static Vireo::Error PasteObjectStyle(TNDocWindow& window);

protected:
    Vireo::Error ExecuteCommand() override;
};
