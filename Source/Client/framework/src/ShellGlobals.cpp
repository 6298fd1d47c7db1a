/*
 * Defines state shared by the whole process; at start nothing is suppressed, no exit is requested
 * and the pointers are null.
 */
#include "framework/ShellGlobals.h"

int gSuppressUpdates = 0;
bool gSuppressAlerts = false;
bool gSuppressDialogUpdateForModalDialogOnMac = false;
bool gNeedToExit = false;

const Vireo::unistring kUStr_Hypen = Vireo::unistring::FromUTF8("-");

uint8_t GlobalNeeds = 0;
Vireo::ScriptRuntimeBase* gpScriptRuntime = nullptr;
Vireo::TNFileUser* gLastCachedPrimaryFile = nullptr;
