/*
 * Both overloads ignore their argument and issue the same confirmed, unscripted quit command, with
 * no window passed.
 */
#include "AppQuitTrigger.h"

#include "app/AppCommand.h"
#include "Plinth/CommandIds.h"

void AppQuitTrigger::PerformAction(Vireo::TNWindowModel&)
{
    AppExecuteCommand(nullptr, cmd::kQuitTablinumNova, Scripted::No, Confirm::Yes);
}
void AppQuitTrigger::PerformAction(Vireo::TNFileUser*)
{
    AppExecuteCommand(nullptr, cmd::kQuitTablinumNova, Scripted::No, Confirm::Yes);
}
