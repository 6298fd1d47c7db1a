/*
 * Defines global state and string constants used across the application. GlobalsInit gives some of
 * them their starting values and reads a string resource, so resources must be available before it
 * runs.
 */
#include "app/Globals.h"

#include "framework/XResString.h"

#include <cstdio>
#include <cstdlib>

bool gAppInDragHandler = false;
char16_t gHelpKeyMain = 0;

const Vireo::unistring kUStr_CharX = Vireo::unistring::FromUTF8("x");
const Vireo::unistring kUStr_Space = Vireo::unistring::FromUTF8(" ");
// The literal is split because a hex escape takes every hex digit that follows: "\x7F0" would be
// one escape, not 0x7F and the digit 0.
const Vireo::unistring kUStr_Param0 = Vireo::unistring::FromUTF8("\x7F" "0");
const Vireo::unistring kUStr_Param1 = Vireo::unistring::FromUTF8("\x7F" "1");
const Vireo::unistring kUStr_Param2 = Vireo::unistring::FromUTF8("\x7F" "2");
const Vireo::unistring kUStr_Param3 = Vireo::unistring::FromUTF8("\x7F" "3");
const Vireo::unistring kUStr_Separator = Vireo::unistring(12, u'\u2014');

int16_t gDuplDeltaH = 0;
int16_t gDuplDeltaV = 0;

bool gHasForeignMenu = false;
bool gRuntimeOpenedAFile = false;
bool gOpenedPrimaryFileOnLaunch = false;
int gSaveCopyChoice = 0;

void GlobalsInit()
{
    gAppInDragHandler = false;
    gSuppressUpdates = 0;
    gSuppressDialogUpdateForModalDialogOnMac = false;
    Vireo::unistring help = XGetResString(329, 1159);
    // An empty resource string gives 0, which avoids reading a first character that is not there.
    gHelpKeyMain = help.empty() ? 0 : help[0];
    gSuppressAlerts = false;
    // Xcode's test runner sets this variable. An alert would wait for a click that never comes in
    // an unattended test.
    if (std::getenv("XCTestConfigurationFilePath")) {
        std::fputs("Suppressing alerts - running inside XCTest framework\n", stderr);
        gSuppressAlerts = true;
    }
}

void GlobalsDestroy() {}
