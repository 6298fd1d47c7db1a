#pragma once

#include "Plinth/CoordGeometry.h"

class IGraphics;

// The ring around what has the focus or is selected inside a control:
// white 3 points wide under black 2 points wide, on the rectangle's edge.
void StrokeFocusRing(IGraphics& graphics, const Vireo::CoordRect& rect);
