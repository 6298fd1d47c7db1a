/*
 * Binds command ids to plain functions that turn the target into a document window and call it. A
 * null target, or one of another class, makes the cast yield null, and the command then does
 * nothing.
 */
#include "DocWindowCommands.h"

#include "docwindow/TNDocWindow.h"

#include "app/CommandHandlers.h"
#include "Plinth/CommandIds.h"

namespace {

TNDocWindow* DocWindowOf(Vireo::TNWindowModel* target) { return dynamic_cast<TNDocWindow*>(target); }

// The record (browse, preview), request or layout number.
void GoToNumber(Vireo::TNWindowModel* target, unsigned)
{
    if (TNDocWindow* window = DocWindowOf(target))
        window->DoGotoSpecifyRecord();
}

void ForgetPart(Vireo::TNWindowModel* target, unsigned)
{
    if (TNDocWindow* window = DocWindowOf(target))
        window->SetSelectedPartIndex(-1);
}

}

void DOCWINDOW_RegisterCommands()
{
    for (unsigned id : { cmd::kGoToRecord, cmd::kGoToRequest, cmd::kGoToLayout })
        APP_RegisterCommandHandler(id, id, &GoToNumber);
    APP_RegisterCommandHandler(cmd::kDeselectPart, cmd::kDeselectPart, &ForgetPart);
}
