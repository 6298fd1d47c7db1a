/*
 * Declares the undoable command that carries one align or distribute id from its static entry to
 * execution.
 */
#pragma once

#include "layoutmode/LMU_Command.h"

// Align and distribute in layout mode, undoably.
class LMU_AlignDistributeCommand : public LMU_Command {
public:
    LMU_AlignDistributeCommand(TNDocWindow& window, unsigned int id);
    static Vireo::Error AlignDistribute(TNDocWindow& window, unsigned int id);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    unsigned int m_id;
};
