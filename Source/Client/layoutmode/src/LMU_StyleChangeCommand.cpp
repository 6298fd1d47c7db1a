/*
 * Runs a stored style operation and reports kCancelled when there is no layout or the layout ends
 * up the same.
 */
#include "LMU_StyleChangeCommand.h"

#include "docwindow/TNDocWindow.h"

#include "Trellis/TNLayout.h"
#include "Stratum/DBError.h"

LMU_StyleChangeCommand::LMU_StyleChangeCommand(TNDocWindow& window, Operation operation)
    : LMU_Command(window, Vireo::kUndoStyle, Vireo::kSnapshotPlain, true, true), m_operation(std::move(operation))
{
}

Vireo::Error LMU_StyleChangeCommand::ExecuteCommand()
{
    const auto& layout = GetWindow().GetLayout();
    if (!layout)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // This must be a full copy taken before the operation, since a reference would change with the
    // layout and hide the difference.
    const Vireo::TNLayout before = *layout;
    if (Vireo::Error e = m_operation(GetWindow()))
        return e;
    return layout->SameAs(before) ? Vireo::Error(Vireo::DBErr::kCancelled) : Vireo::Error();
}
