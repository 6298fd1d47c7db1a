/*
 * Reports whether a script is running or paused by asking two installed callbacks; a callback that
 * is null counts as false.
 */
#include "cocoa/NSApplicationBridge.h"

namespace {

NSApplicationBridgeCPP::StateFn gRunning = nullptr;
NSApplicationBridgeCPP::StateFn gPaused = nullptr;

}

void NSApplicationBridgeCPP::SetScriptStateSource(StateFn running, StateFn paused)
{
    gRunning = running;
    gPaused = paused;
}

bool NSApplicationBridgeCPP::IsScriptRunning() { return gRunning && gRunning(); }
bool NSApplicationBridgeCPP::IsScriptPaused() { return gPaused && gPaused(); }
