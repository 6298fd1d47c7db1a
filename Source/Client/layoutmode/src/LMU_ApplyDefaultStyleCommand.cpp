#include "layoutmode/LMU_ApplyDefaultStyleCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"

#include "Trellis/TNLayout.h"

LMU_ApplyDefaultStyleCommand::LMU_ApplyDefaultStyleCommand(TNDocWindow& window)
    : LMU_Command(window, Vireo::kUndoStyle, Vireo::kSnapshotPlain, true, true)
{
}

Vireo::Error LMU_ApplyDefaultStyleCommand::ApplyDefaultStyle(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_ApplyDefaultStyleCommand>(window));
}

Vireo::Error LMU_ApplyDefaultStyleCommand::ExecuteCommand()
{
    const auto& layout = GetWindow().GetLayout();
    if (!layout)
        return Vireo::Error(1);
    const Vireo::TNLayout before = *layout;
    if (Vireo::Error e = LayoutCommands::ApplyDefaultStyle(GetWindow()))
        return e;
    // Nothing changed: no undo step.
    return layout->SameAs(before) ? Vireo::Error(1) : Vireo::Error();
}
