#pragma once

#include "CoreGraphics/CGGeometry.h"

// The zoom toggle of dialog windows: the frame to zoom to from the window's
// current frame, the standard (default) frame, the frame before the last
// zoom (empty when none) and the window's minimum size. A window at its
// standard size goes back to its previous frame, or, without one, shrinks
// to its minimum size centred, with a quarter of the spare height above.
CGRect CocoaZoomStandardFrame(CGRect current, CGRect defaultFrame, CGRect previous, CGSize minSize);
