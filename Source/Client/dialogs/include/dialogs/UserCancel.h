#pragma once

// True when the event queue holds the user's cancel key (Command-period or
// Escape); that key-down is taken out of the queue. Main thread only.
bool CheckEventQueueForUserCancel();
