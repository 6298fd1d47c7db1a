/*
 * Runs LayoutCommands::ApplyDefaultStyle through the command manager, with the work given to the
 * style change base class as a function.
 */
#include "LMU_ApplyDefaultStyleCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"

LMU_ApplyDefaultStyleCommand::LMU_ApplyDefaultStyleCommand(TNDocWindow& window)
    : LMU_StyleChangeCommand(window, [](TNDocWindow& w) { return LayoutCommands::ApplyDefaultStyle(w); })
{
}

Vireo::Error LMU_ApplyDefaultStyleCommand::ApplyDefaultStyle(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_ApplyDefaultStyleCommand>(window));
}
