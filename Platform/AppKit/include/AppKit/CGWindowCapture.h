#pragma once

#include "CoreGraphics/CGContext.h"

// An image of a rectangle of the screens (screen coordinates, y up), one
// pixel a point, as the windows show it. With a presenter it is read from
// the display; headless the visible windows' own images are laid over one
// another from the back, over black. Null for an empty rectangle.
CGContextRef CGWindowListCreateImage(CGRect screenRect);
