#pragma once

// Returns the stand-in's process-wide state to that of a fresh process: no
// shared application, no timers, queued notifications, observers, value
// transformers or scripted answers. The clock is left as installed. Tests
// call it between cases.
void NSResetProcessState();
