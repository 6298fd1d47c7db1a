#pragma once

// True when the event queue holds the user's cancel key (Command-period or
// Escape); that key-down is taken out of the queue. Main thread only.
bool CheckEventQueueForUserCancel();
// True when the user has pressed Command-period since the last look: that
// key-down is taken out of the queue (Escape is left where it is).
bool PollCmdPeriod();
