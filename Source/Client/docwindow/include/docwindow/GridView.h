#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"

#include <cstdint>

namespace Vireo {
class TNWindowModel;
}

// The layout grid of layout mode: major lines, minor subdivisions, and
// the snapping of points and rectangles to its unit.
class GridView : public BaseBackedView {
public:
    static const igColor kMajorGridColor;
    static const igColor kMinorGridColor;

    GridView() = default;

    void Init(int32_t majorSpacing, uint16_t minorSteps);
    void UpdateView(const Vireo::TNWindowModel& window);
    void CalcGridViewSize(const Vireo::TNWindowModel& window, double& width, double& height) const;
    // The snapping unit: the major spacing (at least 1) over the minor steps (at least 1).
    float GetGridUnit() const;
    bool SnapPoint(const Vireo::CoordPoint& point, const Vireo::CoordPoint& offset, Vireo::CoordPoint& out) const;
    bool SnapRect(const Vireo::CoordRect& rect, const Vireo::CoordPoint& offset, Vireo::CoordRect& out) const;

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "GridView"; }

protected:
    ~GridView() override = default;

private:
    uint16_t m_minorSteps = 8;
    float m_majorSpacing = 0;
};

// The horizontal scale from a view to the top of its tree: lines drawn
// 1 ÷ scale wide are one screen point at any zoom.
double ScaleToTopMostView(const IView& view);
