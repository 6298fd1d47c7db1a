#pragma once

#include "CoreGraphics/CGGeometry.h"
#include "Plinth/CoordGeometry.h"
#include "Plinth/Geometry.h"

// Conversions between Cocoa screen coordinates (up from the bottom of the
// menu-bar screen) and the program's (down from its top).
float FlipScreenY(const float& y);
Vireo::CoordRect FlipScreenRect(const Vireo::CoordRect& rect);
Vireo::CoordRect GetMainScreenFrame();
Vireo::CoordRect GetMenuScreenVisibleFrame();
CGPoint MakeCGPoint(const Vireo::XPoint& point);
