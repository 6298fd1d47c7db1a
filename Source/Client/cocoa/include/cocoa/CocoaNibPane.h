#pragma once

#include "AppKit/NSView.h"

#include <string>

class NSObject;

// The controls of a nib's window moved into one view of the window's
// content size, for a pane or an accessory that another window shows; null
// when the nib cannot be loaded. Outlets connect to the owner.
NSRef<NSView> CocoaLoadNibPane(const std::string& nibName, NSObject* owner);
