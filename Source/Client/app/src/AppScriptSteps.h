#pragma once

// Registers the script steps whose work is a command of the application
// (printing, editing, preferences, spelling, menu sets, saving records,
// opening files) with the runtime's step dispatch.
void APP_InstallScriptSteps();
