#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {
class ScriptRuntimeBase;
class TNFileUser;
}

// Switches and constant texts shared by the whole client.
extern bool gAppInDragHandler;
extern int gSuppressUpdates;
extern bool gSuppressAlerts;
extern bool gSuppressDialogUpdateForModalDialogOnMac;
extern char16_t gHelpKeyMain;

extern const Vireo::unistring kUStr_CharX;
extern const Vireo::unistring kUStr_Space;
extern const Vireo::unistring kUStr_Hypen;
extern const Vireo::unistring kUStr_Param0;
extern const Vireo::unistring kUStr_Param1;
extern const Vireo::unistring kUStr_Param2;
extern const Vireo::unistring kUStr_Param3;
extern const Vireo::unistring kUStr_Separator;

extern int16_t gDuplDeltaH;
extern int16_t gDuplDeltaV;

// Pending-work bits shared by the shell and the menus.
enum : uint8_t {
    kNeedsPrefsEdited = 0x04,
    kNeedsMenuUpdate = 0x08,
    kNeedsViewMenuReinstall = 0x10,
    kNeedsKioskCheck = 0x20,
    kNeedsInCommand = 0x40,
};
extern uint8_t GlobalNeeds;

// The session's script runtime, set at start-up.
extern Vireo::ScriptRuntimeBase* gpScriptRuntime;

extern bool gNeedToExit;
extern bool gHasForeignMenu;
// The solution's primary file as last found for the front window's file;
// null when that file is itself primary or none was found.
extern Vireo::TNFileUser* gLastCachedPrimaryFile;
extern bool gRuntimeOpenedAFile;
extern bool gOpenedPrimaryFileOnLaunch;
extern int gSaveCopyChoice;

void GlobalsInit();
void GlobalsDestroy();
