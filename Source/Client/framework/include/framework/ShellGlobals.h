#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {
class ScriptRuntimeBase;
class TNFileUser;
}

// The shell's switches and pending work, read and set by every layer of
// the client; the application sets them up at start.
extern int gSuppressUpdates;
extern bool gSuppressAlerts;
extern bool gSuppressDialogUpdateForModalDialogOnMac;
extern bool gNeedToExit;

extern const Vireo::unistring kUStr_Hypen;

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

// The solution's primary file as last found for the front window's file;
// null when that file is itself primary or none was found.
extern Vireo::TNFileUser* gLastCachedPrimaryFile;
