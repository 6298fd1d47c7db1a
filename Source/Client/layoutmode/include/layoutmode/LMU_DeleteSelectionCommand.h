#pragma once

#include "layoutmode/LMU_Command.h"

// Clear in layout mode: the selected objects go, undoably.
class LMU_DeleteSelectionCommand : public LMU_Command {
public:
    LMU_DeleteSelectionCommand(TNDocWindow& window, bool confirm);
    static Vireo::Error DeleteSelection(TNDocWindow& window, bool confirm);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    bool m_confirm;
};
