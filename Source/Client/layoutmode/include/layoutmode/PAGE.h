#pragma once

#include "Plinth/CoordGeometry.h"

class TNDocWindow;

// The rulers' highlight of the rectangle tracked in layout mode (marquee,
// move, knob drag), in the layout view's coordinates. Only while the
// application is in front and the window shows its graphic rulers.
void PAGE_TrackRulerHilite(TNDocWindow& window, const Vireo::CoordRect& rect);
void PAGE_HideRulerHilite(TNDocWindow& window);
