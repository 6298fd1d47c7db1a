#pragma once

#include "Plinth/Error.h"

class TNDocWindow;

// Leaves the window's open popover through its data entry and hides the
// popover's view; with commit the edit of a field inside it is kept.
Vireo::Error ExitOpenPopover(TNDocWindow& window, bool commit);
