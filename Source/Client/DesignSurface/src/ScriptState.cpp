/*
 * Reports the script runtime's state; with no runtime, nothing is running, paused or pending, and
 * user abort is allowed.
 */
#include "DesignSurface/ScriptState.h"

#include "framework/ShellGlobals.h"

#include "Trellis/ScriptRuntimeBase.h"

namespace {

bool gIgnorePause = false;

}

bool SCRIPT_IsRunning()
{
    // While pauses are ignored, IsScript() alone is enough to count as running, and
    // SCRIPT_IsPaused gives false.
    return gpScriptRuntime && (gpScriptRuntime->IsScriptRunning() || (gIgnorePause && gpScriptRuntime->IsScript()));
}

bool SCRIPT_IsPaused() { return gpScriptRuntime && gpScriptRuntime->IsScriptPaused() && !gIgnorePause; }
bool SCRIPT_IsTriggerPending() { return gpScriptRuntime && gpScriptRuntime->IsTriggerPending(); }
bool SCRIPT_IsUserAbortAllowed() { return !gpScriptRuntime || gpScriptRuntime->IsUserAbort(); }
bool SCRIPT_IsDialogMode() { return gpScriptRuntime && gpScriptRuntime->IsDialogMode(); }
bool SCRIPT_IsAbortable() { return SCRIPT_IsUserAbortAllowed() && !SCRIPT_IsTriggerPending(); }
void SCRIPT_SetIgnorePause(bool ignore) { gIgnorePause = ignore; }
