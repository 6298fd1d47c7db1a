#pragma once

#include "layoutmode/LMU_Command.h"

// Lock and Unlock in layout mode, undoably.
class LMU_LockSelectionCommand : public LMU_Command {
public:
    LMU_LockSelectionCommand(TNDocWindow& window, bool lock);
    static Vireo::Error LockSelection(TNDocWindow& window, bool lock);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    bool m_lock;
};
