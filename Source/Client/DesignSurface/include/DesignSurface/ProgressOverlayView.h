#pragma once

#include "Lattice/BaseBackedView.h"
#include "Plinth/CoordGeometry.h"

#include <cstdint>

// A translucent rounded box with a circular progress indicator, laid over
// another view while a long task works for it. The owner animates it by
// calling SetPercentComplete; a negative value means unknown progress.
class ProgressOverlayView : public BaseBackedView {
public:
    static constexpr double kOverlayWidth = 100, kOverlayHeight = 80;
    static constexpr double kCornerRadius = 4;
    static constexpr double kStartAngle = 270;
    static constexpr double kCircleInset = 15;
    static constexpr double kMinimumRadius = 10;

    ProgressOverlayView() = default;

    // Covers the view now and follows its geometry from then on (its owner
    // reports each change through OnObservedViewGeometryChange).
    void Init(IView& view);
    void OnObservedViewGeometryChange(IView& view);
    void SetPercentComplete(double percent);
    double GetPercentComplete() const { return m_percent; }
    bool CanRenderIntoAncestorNativeView() const { return false; }
    const Vireo::CoordRect& GetOverlayRect() const { return m_overlay; }

    void LayoutIfNeeded();
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "ProgressOverlayView"; }

    // The clock of the unknown-progress arc, in milliseconds; tests fix it.
    static uint32_t (*sMilliseconds)();

protected:
    ~ProgressOverlayView() override = default;

private:
    IView::ViewID m_observed = IView::kNullViewID;
    Vireo::CoordRect m_lastBounds;
    Vireo::CoordRect m_overlay;
    double m_percent = 0;
};
