#pragma once

#include "layoutmode/LMU_Command.h"

// Inserting a new tab or slide control by command, with its set-up, as
// one undo step; nothing created leaves no step.
class LMU_LAY_InsertNewPanelContainerCommand : public LMU_Command {
public:
    LMU_LAY_InsertNewPanelContainerCommand(TNDocWindow& window, uint8_t kind);
    static Vireo::Error LAY_InsertNewPanelContainer(TNDocWindow& window, uint8_t kind);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    uint8_t m_kind;
};
