/*
 * Adapts ScrollBar to overlay use by fixing its answers on arrows, clicks and event hooks. Enter,
 * leave and end-of-tracking events are overridden alongside two flags, one for the pointer and one
 * for the track.
 */
#pragma once

#include "DesignSurface/ScrollBar.h"

// The scroll bar of popovers: it reports its actions to a scroll target and
// shows its track only while the pointer is over it.
class OverlayScrollBar : public ScrollBar {
public:
    OverlayScrollBar(Vireo::TNWindowModel* window, IViewScrollTarget* target) : ScrollBar(window), m_target(target) {}

    // Without an argument the bar is vertical; call Init(false) for a horizontal one.
    void Init() override { Init(true); }
    void Init(bool vertical);
    bool ShouldDrawArrows() const override { return false; }
    bool ShouldDrawThumbInFullProportion() const override { return false; }
    bool ShouldHandleMouseClicks() const override { return true; }
    bool IsEnabled() const override { return !IsDisabled(); }
    bool AllowEventsToBeHookedByView() const override { return false; }
    // The point is ignored: the scroller style alone decides, so any style but overlay turns these
    // events down.
    bool IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const override
    {
        return GetScrollerStyle() == kScrollerStyleOverlay;
    }
    void SetKnobProportion(double proportion) override;
    void SetVisible(bool visible);
    bool IsTrackShown() const { return m_trackShown; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    void OnEndMouseTracking() override;
    std::string DebugStr() const override { return "OverlayScrollBar"; }

protected:
    ~OverlayScrollBar() override = default;

private:
    void OnScrolled(int32_t part);
    void HideTrackIfNeeded();

    bool m_pointerInside = false;
    bool m_trackShown = false;
    // A plain pointer keeps nothing alive, so the target must outlast the bar's use of it.
    IViewScrollTarget* m_target;
};
