#pragma once

#include "Plinth/CoordGeometry.h"

// What the explicit layout width view asks of the selection manager.
class IExplicitLayoutWidthViewDelegate {
public:
    virtual ~IExplicitLayoutWidthViewDelegate() = default;
    virtual void UpdateMinLayoutWidth() = 0;
    virtual void SaveExplicitLayoutWidth() = 0;
    virtual void OnDragExplicitLayoutWidth(const Vireo::CoordPoint& location, Vireo::Coord edge) = 0;
    virtual void WillDragExplicitLayoutWidth() = 0;
    virtual void DidDragExplicitLayoutWidth() = 0;
    // Whether the layout may be changed.
    virtual bool WillModifyLayout() = 0;
    virtual void ShowExplicitLayoutWidthView(bool show) = 0;
    virtual Vireo::CoordRect GetExplicitLayoutWidthViewFrame() const = 0;
};
