#pragma once

#include "layoutmode/LMU_Command.h"

// Send backward, bring forward, send to back and bring to front, undoably.
class LMU_ReorderSelectionCommand : public LMU_Command {
public:
    LMU_ReorderSelectionCommand(TNDocWindow& window, unsigned int id);
    static Vireo::Error ReorderSelection(TNDocWindow& window, unsigned int id);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    unsigned int m_id;
};
