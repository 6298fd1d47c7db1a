/*
 * Hands the state-specific style paste to the command manager as a heap-allocated command, and
 * leaves the before-and-after comparison of the layout to the base class.
 */
#include "LMU_PasteObjectStyleStateCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"

LMU_PasteObjectStyleStateCommand::LMU_PasteObjectStyleStateCommand(TNDocWindow& window)
    : LMU_StyleChangeCommand(window, [](TNDocWindow& w) { return LayoutCommands::PasteObjectStyleState(w); })
{
}

Vireo::Error LMU_PasteObjectStyleStateCommand::PasteObjectStyleState(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_PasteObjectStyleStateCommand>(window));
}
