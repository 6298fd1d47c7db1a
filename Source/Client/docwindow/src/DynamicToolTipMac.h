#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/unistring.h"

// The Cocoa side of the dynamic tooltip; the point is in native screen
// coordinates (origin bottom left).
class DynamicToolTipMac {
public:
    static void SetString(const Vireo::unistring& text, const Vireo::CoordPoint& point);
    static void Hide();
};
