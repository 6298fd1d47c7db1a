#pragma once

#include "Lattice/IView.h"
#include "Lattice/igColor.h"

// A guide line of layout mode, drawn as a hairline across its span. It
// never takes the mouse.
class GuideView : public IView {
public:
    enum Orientation : int32_t { kHorizontal = 0, kVertical = 1 };
    static const igColor kLockedGuideColor;
    static const igColor kGuideColor;

    GuideView(Orientation orientation, double lineWidth, const igColor& color);

    Orientation GetOrientation() const { return m_orientation; }
    const igColor& GetColor() const { return m_color; }
    // The span across the line: from and to, in the parent's coordinates.
    void SetSpan(double from, double to);
    // Where the line lies, in the parent's coordinates.
    void SetPosition(double position);
    double GetPosition() const { return m_position; }
    // Kept for the native layer a presenter may give it.
    void SetForceNativeLayer(bool force) { m_nativeLayer = force; }
    bool ForcesNativeLayer() const { return m_nativeLayer; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "GuideView"; }

private:
    void Place();

    Orientation m_orientation;
    double m_lineWidth;
    igColor m_color;
    double m_from = 0, m_to = 0, m_position = 0;
    bool m_nativeLayer = false;
};
