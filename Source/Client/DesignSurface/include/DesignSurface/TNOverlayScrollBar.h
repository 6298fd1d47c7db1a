#pragma once

#include "DesignSurface/TNScrollBar.h"

// The fading overlay bar of fields and portals: fully visible for 0.3 s
// after every change, then fading out in 0.1 s steps.
class TNOverlayScrollBar : public TNScrollBar {
public:
    static constexpr double kVisibleSeconds = 0.3;
    static constexpr double kFadeSeconds = 0.1;
    static constexpr double kStrip = 12;

    TNOverlayScrollBar(LayoutObjectView* owner, Vireo::TNWindowModel* window);

    void Init() override;
    bool ShouldDrawArrows() const override { return false; }
    bool ShouldDrawThumbInFullProportion() const override { return false; }
    virtual bool UsingDefaultAppearance() const { return false; }
    bool WantsUpdateOnUnchangedValueScroll() const override { return true; }
    void SetValue(double value) override;
    void SetKnobProportion(double proportion) override;

    bool IsShown() const { return m_visible; }
    bool IsPointerInside() const { return m_pointerInside; }
    float GetAlpha() const { return m_alpha; }
    bool Automation_IsDynamicInvisible() const override { return !m_visible && !m_pointerInside; }

    bool HitTest(const Vireo::CoordPoint& point) const override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    void OnEndMouseTracking() override;
    void OnTimer(uint64_t timerID) override;
    std::string DebugStr() const override { return "TNOverlayScrollBar"; }

protected:
    ~TNOverlayScrollBar() override;

private:
    void PulseVisibilityTimer(bool force);
    void StopTimers();
    void RestartVisibility();
    // The 12-point strip along the bar's far edge that takes clicks and is drawn.
    Vireo::CoordRect Strip() const;

    bool m_visible = false;
    bool m_pointerInside = false;
    uint64_t m_visibilityTimer = 0;
    float m_alpha = 1.0f;
    uint64_t m_fadeTimer = 0;
};
