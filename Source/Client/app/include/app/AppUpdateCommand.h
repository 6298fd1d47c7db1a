#pragma once

class CMacCmdUI;
class TNDocWindow;

// Enables, marks and titles the element of one command; the same rules
// decide whether a command may run at all.
void AppUpdateCommand(TNDocWindow* window, CMacCmdUI* ui, bool scripted);
// Whether the command is enabled now (through a test command-UI object).
bool AppCommandEnabled(TNDocWindow* window, unsigned int id, bool scripted);
// A user's command while a script runs.
bool IsUserSelectionWhileScriptRunning();
bool AllowModeSwitch(TNDocWindow* window);
