/*
 * Groups or ungroups the selection as one undo step, recorded as kUndoGroup or kUndoUngroup. The
 * newGroup pointer belongs to the caller and must stay valid until the command has run.
 */
#include "layoutmode/LMU_LAY_GroupSelectionCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LAY_GroupSelection.h"
#include "layoutmode/LayoutCommands.h"

LMU_LAY_GroupSelectionCommand::LMU_LAY_GroupSelectionCommand(TNDocWindow& window, bool group, bool showErrors,
    Vireo::LayoutObject::Key* newGroup)
    : LMU_Command(window, group ? Vireo::kUndoGroup : Vireo::kUndoUngroup, Vireo::kSnapshotPlain, true, true),
      m_group(group), m_showErrors(showErrors), m_newGroup(newGroup)
{
}

Vireo::Error LMU_LAY_GroupSelectionCommand::LAY_GroupSelection(TNDocWindow& window, bool group, bool showErrors,
    Vireo::LayoutObject::Key* newGroup)
{
    return window.GetCommandManager().DoCommand(
        std::make_unique<LMU_LAY_GroupSelectionCommand>(window, group, showErrors, newGroup));
}

Vireo::Error LMU_LAY_GroupSelectionCommand::ExecuteCommand()
{
    // The leading :: is needed, as the static member of the same name hides the free function.
    // FinishCommand follows even on an error.
    Vireo::Error e = ::LAY_GroupSelection(GetWindow(), m_group, m_showErrors, m_newGroup);
    LayoutCommands::FinishCommand(GetWindow());
    return e;
}
