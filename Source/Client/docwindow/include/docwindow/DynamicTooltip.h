#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

class IView;

// The one floating label that follows the pointer while something is
// dragged in layout mode.
class DynamicTooltip {
public:
    // The point is in the view's coordinates.
    static void Show(const Vireo::unistring& text, const IView& view, const Vireo::CoordPoint& point);
    static void Hide();
};
