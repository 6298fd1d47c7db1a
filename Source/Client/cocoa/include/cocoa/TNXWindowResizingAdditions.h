#pragma once

#include "CoreGraphics/CGGeometry.h"

class NSWindow;

// The content rectangle of the size (in the content view's coordinates)
// whose top-left corner stays where the current one is.
CGRect contentRectForContentSizePinningToTopLeft(const NSWindow& window, CGSize size);
void setContentViewSizePinningTopLeft(NSWindow& window, CGSize size);
