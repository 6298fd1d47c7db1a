#pragma once

#include "AppKit/NSObject.h"

#include <cstddef>

class NSView;

// Puts the view among the parent's subviews at the index: on top when the
// index is past the last, else just below the subview now there.
void insertSubviewAtIndex(NSView& parent, NSRef<NSView> view, size_t index);
