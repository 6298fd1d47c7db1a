/*
 * Binds the revert operation, with its second argument fixed to false, into a style command; an
 * unchanged layout then ends in kCancelled through the base class.
 */
#include "LMU_RevertLocalStylesCommand.h"

#include "docwindow/TNDocWindow.h"
#include "layoutmode/LayoutCommands.h"

LMU_RevertLocalStylesCommand::LMU_RevertLocalStylesCommand(TNDocWindow& window)
    : LMU_StyleChangeCommand(window, [](TNDocWindow& w) { return LayoutCommands::RevertLocalStyles(w, false); })
{
}

Vireo::Error LMU_RevertLocalStylesCommand::RevertLocalStyles(TNDocWindow& window)
{
    return window.GetCommandManager().DoCommand(std::make_unique<LMU_RevertLocalStylesCommand>(window));
}
