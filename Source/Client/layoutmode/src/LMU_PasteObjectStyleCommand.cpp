/*
 * Runs a style paste through the window's command manager; the base class compares the layout
 * before and after and cancels the step when nothing changed.
 */
#include "LMU_PasteObjectStyleCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"

LMU_PasteObjectStyleCommand::LMU_PasteObjectStyleCommand(TNDocWindow& window)
    : LMU_StyleChangeCommand(window, [](TNDocWindow& w) { return LayoutCommands::PasteObjectStyle(w); })
{
}

Vireo::Error LMU_PasteObjectStyleCommand::PasteObjectStyle(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_PasteObjectStyleCommand>(window));
}
