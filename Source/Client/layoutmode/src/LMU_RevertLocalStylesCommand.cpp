#include "layoutmode/LMU_RevertLocalStylesCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"

#include "Trellis/TNLayout.h"

LMU_RevertLocalStylesCommand::LMU_RevertLocalStylesCommand(TNDocWindow& window)
    : LMU_Command(window, Vireo::kUndoStyle, Vireo::kSnapshotPlain, true, true)
{
}

Vireo::Error LMU_RevertLocalStylesCommand::RevertLocalStyles(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_RevertLocalStylesCommand>(window));
}

Vireo::Error LMU_RevertLocalStylesCommand::ExecuteCommand()
{
    const auto& layout = GetWindow().GetLayout();
    if (!layout)
        return Vireo::Error(1);
    const Vireo::TNLayout before = *layout;
    if (Vireo::Error e = LayoutCommands::RevertLocalStyles(GetWindow(), false))
        return e;
    // Nothing changed: no undo step.
    return layout->SameAs(before) ? Vireo::Error(1) : Vireo::Error();
}
