#pragma once

#include "framework/CommandCall.h"

class CMacCmdUI;
class TNDocWindow;

// Enables, marks and titles the element of one command; the same rules
// decide whether a command may run at all.
void AppUpdateCommand(TNDocWindow* window, CMacCmdUI* ui, Scripted scripted);
// Whether the command is enabled now (through a test command-UI object).
bool AppCommandEnabled(TNDocWindow* window, unsigned int id, Scripted scripted);
// A user's command while a script runs.
bool IsUserSelectionWhileScriptRunning();
bool AllowModeSwitch(TNDocWindow* window);
// The window may show layout-mode menus (layout mode, full layout access,
// a writable file; the kind 3 or 5 with checkKind).
bool HasAccessToShowMenu(TNDocWindow* window, bool checkKind);
// The Services menu may paste into the window's active object.
bool AppServicePastingAllowed(TNDocWindow* window);
// Titles of undo and redo: the verb and the operation's name, name first
// when reversed.
void SetUndoString(TNDocWindow* window, CMacCmdUI* ui, bool enabled, bool reversed);
void SetRedoString(TNDocWindow* window, CMacCmdUI* ui, bool enabled, bool reversed);
// The resources' locale puts the name before the verb.
bool UndoRedoString_ReverseItemStringOrder();
