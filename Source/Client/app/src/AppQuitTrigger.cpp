#include "app/AppQuitTrigger.h"

#include "app/AppCommand.h"

void AppQuitTrigger::PerformAction(Vireo::TNWindowModel&) { AppExecuteCommand(nullptr, 57665, false, true); }
void AppQuitTrigger::PerformAction(Vireo::TNFileUser*) { AppExecuteCommand(nullptr, 57665, false, true); }
