#pragma once

#include "layoutmode/LMU_Command.h"

// Resize to the smallest or largest width or height of the selection, undoably.
class LMU_ResizeSelectionCommand : public LMU_Command {
public:
    LMU_ResizeSelectionCommand(TNDocWindow& window, unsigned int id);
    static Vireo::Error ResizeSelection(TNDocWindow& window, unsigned int id);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    unsigned int m_id;
};
