#pragma once

#include "AppKit/NSObject.h"

// Sends the menu action to the target, with the sender, on the run loop's
// next pass (after the current event); nothing when the target does not
// answer it.
void TNXPerformMenuActionLater(NSObject* target, SEL action, NSObject* sender);
