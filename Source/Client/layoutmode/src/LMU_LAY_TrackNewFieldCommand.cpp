/*
 * Tracks a new field or a new part from a given point, each as one undoable command. The static
 * entries store the point in a command, and execution hands it to the window's layout view
 * controller. A missing controller and a false result both end in kCancelled, so the base class
 * puts back the snapshot if one was saved.
 */
#include "layoutmode/LMU_LAY_TrackNewFieldCommand.h"

#include "DesignSurface/LayoutViewController.h"
#include "docwindow/TNDocWindow.h"
#include "Stratum/DBError.h"

LMU_LAY_TrackNewFieldCommand::LMU_LAY_TrackNewFieldCommand(TNDocWindow& window, const Vireo::CoordPoint& point)
    : LMU_Command(window, Vireo::kUndoInsert, Vireo::kSnapshotPlain, true, true), m_point(point)
{
}

Vireo::Error LMU_LAY_TrackNewFieldCommand::LAY_TrackNewField(TNDocWindow& window, const Vireo::CoordPoint& point)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_LAY_TrackNewFieldCommand>(window, point));
}

Vireo::Error LMU_LAY_TrackNewFieldCommand::ExecuteCommand()
{
    LayoutViewController* controller = GetWindow().GetLayoutViewController();
    return controller && controller->TrackNewField(m_point) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}

LMU_TrackNewPartCommand::LMU_TrackNewPartCommand(TNDocWindow& window, const Vireo::CoordPoint& point)
    : LMU_Command(window, Vireo::kUndoInsert, Vireo::kSnapshotPlain, true, true), m_point(point)
{
}

Vireo::Error LMU_TrackNewPartCommand::TrackNewPart(TNDocWindow& window, const Vireo::CoordPoint& point)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_TrackNewPartCommand>(window, point));
}

// The flag is set before tracking begins, even if there is no controller, and the base class's
// EndModify clears it afterwards.
Vireo::Error LMU_TrackNewPartCommand::ExecuteCommand()
{
    LayoutViewController* controller = GetWindow().GetLayoutViewController();
    // The definition dialog's change belongs to this step.
    GetWindow().SetSnapshotTaken(true);
    return controller && controller->TrackNewPart(m_point) ? Vireo::Error() : Vireo::Error(Vireo::DBErr::kCancelled);
}
