#include "layoutmode/LMU_PasteObjectStyleCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"

#include "Trellis/TNLayout.h"

LMU_PasteObjectStyleCommand::LMU_PasteObjectStyleCommand(TNDocWindow& window)
    : LMU_Command(window, Vireo::kUndoStyle, Vireo::kSnapshotPlain, true, true)
{
}

Vireo::Error LMU_PasteObjectStyleCommand::PasteObjectStyle(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_PasteObjectStyleCommand>(window));
}

Vireo::Error LMU_PasteObjectStyleCommand::ExecuteCommand()
{
    const auto& layout = GetWindow().GetLayout();
    if (!layout)
        return Vireo::Error(1);
    const Vireo::TNLayout before = *layout;
    if (Vireo::Error e = LayoutCommands::PasteObjectStyle(GetWindow()))
        return e;
    // A style that changed nothing leaves no undo step.
    return layout->SameAs(before) ? Vireo::Error(1) : Vireo::Error();
}
