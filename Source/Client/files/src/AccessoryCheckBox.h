#pragma once

#include "AppKit/NSView.h"

#include <cstdint>

class NSButton;

// A check box of a panel's accessory, titled from list 329, at y.
NSRef<NSButton> AddAccessoryCheckBox(NSView& view, int16_t title, bool value, double y);

// The box's state into value, when there is a box (after OK).
void ReadAccessoryCheckBox(const NSRef<NSButton>& box, bool& value);
