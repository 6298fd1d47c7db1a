#pragma once

#include "Plinth/Coord3x3Matrix.h"
#include "Plinth/CoordGeometry.h"

// What the tab box renderer reads of its tab panel; the tab panel object
// view implements it beside IBlockHostView.
class ITabPanelGeometry {
public:
    virtual ~ITabPanelGeometry() = default;
    virtual Vireo::CoordRect GetPanelBounds() const = 0;
    virtual Vireo::CoordRect GetTabControlRect() const = 0;
    virtual Vireo::Coord GetTabHeight() const = 0;
    virtual Vireo::Coord GetTabLeft() const = 0;
    virtual Vireo::Coord GetTabWidth() const = 0;
    virtual bool IsPanelActive() const = 0;
    virtual bool IsClassicTheme() const = 0;
    // The content's top corners meet the tab row squarely.
    virtual bool ContentTopLeftSquare() const = 0;
    virtual bool ContentTopRightSquare() const = 0;
    // The tab's own top corner radii (style properties kTabTopLeftRadius,
    // kTabTopRightRadius, which the render style does not carry).
    virtual Vireo::CoordSize TabTopLeftRadius() const = 0;
    virtual Vireo::CoordSize TabTopRightRadius() const = 0;
};
