#pragma once

#include "CoreGraphics/CGGeometry.h"

class NSEvent;
class NSView;
class NSWindow;

// Where an event happened on the screen: its window location moved by the
// window's origin (the location itself for an event without a window).
CGPoint locationOnScreen(const NSEvent& event);
// The same point in another window's coordinates, or in a view's.
CGPoint locationInWindow(const NSEvent& event, const NSWindow& window);
CGPoint locationInView(const NSEvent& event, const NSView& view);
