#pragma once

// The script runtime's states as the shell reads them (all false without
// a runtime).
bool SCRIPT_IsRunning();
bool SCRIPT_IsPaused();
bool SCRIPT_IsTriggerPending();
bool SCRIPT_IsUserAbortAllowed();
bool SCRIPT_IsDialogMode();
// User abort allowed and no trigger pending.
bool SCRIPT_IsAbortable();
// While set, a paused script is judged as running (scripted enabled tests).
void SCRIPT_SetIgnorePause(bool ignore);
