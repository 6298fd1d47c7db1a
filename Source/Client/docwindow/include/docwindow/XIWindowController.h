#pragma once

#include "Plinth/CoordGeometry.h"
#include "Plinth/Geometry.h"

// What any window controller offers: select, draw, frame and visibility of
// its platform window.
class XIWindowController {
public:
    virtual ~XIWindowController() = default;
    virtual void SelectWindow(bool bringToFront) = 0;
    virtual bool NeedsToDraw(const Vireo::XRect& rect) const = 0;
    // The frame from the top left of the menu-bar screen.
    virtual Vireo::CoordRect GetFrame() const = 0;
    virtual Vireo::CoordRect GetContentBounds() const = 0;
    virtual Vireo::CoordPoint ConvertScreenToBase(const Vireo::CoordPoint& p) const = 0;
    virtual bool IsVisible() const = 0;
};
