/*
 * One undoable command handles both directions, its arguments kept in members because
 * ExecuteCommand takes none.
 */
#pragma once

#include "layoutmode/LMU_Command.h"

#include "Trellis/LayoutObject.h"

// Group and Ungroup in layout mode, undoably.
class LMU_LAY_GroupSelectionCommand : public LMU_Command {
public:
    LMU_LAY_GroupSelectionCommand(TNDocWindow& window, bool group, bool showErrors, Vireo::LayoutObject::Key* newGroup);
    static Vireo::Error LAY_GroupSelection(TNDocWindow& window, bool group, bool showErrors,
        Vireo::LayoutObject::Key* newGroup = nullptr);

protected:
    Vireo::Error ExecuteCommand() override;

private:
    bool m_group;
    bool m_showErrors;
    // Not owned: the caller's key must outlive the command, and it is null when LAY_GroupSelection
    // is called without it.
    Vireo::LayoutObject::Key* m_newGroup;
};
