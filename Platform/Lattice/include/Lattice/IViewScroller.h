#pragma once

#include "Plinth/CoordGeometry.h"

#include <cstdint>

class IView;
namespace Vireo {
class LayoutObject;
}

// What a scroll bar offers whoever scrolls with it: a value and a knob
// proportion, both 0 to 1, and its look.
class IViewScroller {
public:
    enum ScrollerStyle : int32_t { kScrollerStyleLegacy = 0, kScrollerStyleOverlay = 1 };

    virtual ~IViewScroller() = default;

    virtual ScrollerStyle GetScrollerStyle() const = 0;
    virtual void SetScrollerStyle(ScrollerStyle style) = 0;
    virtual double GetValue() const = 0;
    virtual void SetValue(double value) = 0;
    virtual double GetKnobProportion() const = 0;
    virtual void SetKnobProportion(double proportion) = 0;
    virtual Vireo::Coord GetPreferredScrollerSize() const = 0;
    virtual IView* GetView() = 0;
    virtual const IView* GetView() const = 0;
    virtual void SetLayoutObject(const Vireo::LayoutObject* object) { (void)object; }
    virtual bool WantsUpdateOnUnchangedValueScroll() const { return false; }

    // The thickness and style the platform gives scroll bars.
    static Vireo::Coord GetPlatformPreferredScrollerSize() { return 15; }
    static ScrollerStyle GetPlatformPreferredScrollerStyle() { return kScrollerStyleLegacy; }
};

// What a scroll bar reports to the view it scrolls. Actions: 0 end arrow,
// 1 start arrow, 2 page after the thumb, 3 page before it, 4 thumb.
class IViewScrollTarget {
public:
    virtual ~IViewScrollTarget() = default;
    virtual void Scroll(IViewScroller& scroller, int32_t action) = 0;
    virtual void ScrollerTrackShown(IViewScroller& scroller) { (void)scroller; }
    virtual void ScrollerTrackHidden(IViewScroller& scroller) { (void)scroller; }
};
