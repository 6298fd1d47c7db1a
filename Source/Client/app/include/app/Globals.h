#pragma once

#include "framework/ShellGlobals.h"
#include "Plinth/unistring.h"

#include <cstdint>

// The application's own switches and constant texts; what the lower
// layers share is in framework/ShellGlobals.h.
extern bool gAppInDragHandler;
extern char16_t gHelpKeyMain;

extern const Vireo::unistring kUStr_CharX;
extern const Vireo::unistring kUStr_Space;
extern const Vireo::unistring kUStr_Param0;
extern const Vireo::unistring kUStr_Param1;
extern const Vireo::unistring kUStr_Param2;
extern const Vireo::unistring kUStr_Param3;
extern const Vireo::unistring kUStr_Separator;

extern int16_t gDuplDeltaH;
extern int16_t gDuplDeltaV;

extern bool gHasForeignMenu;
extern bool gRuntimeOpenedAFile;
extern bool gOpenedPrimaryFileOnLaunch;
extern int gSaveCopyChoice;

void GlobalsInit();
void GlobalsDestroy();
