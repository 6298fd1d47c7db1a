#pragma once

#include "Lattice/BaseBackedView.h"
#include "Lattice/igColor.h"

// A dashed mark where a printed page ends: along its top edge when
// horizontal, along its left edge when vertical. It never takes the mouse.
class PageBreakView : public BaseBackedView {
public:
    static const igColor kPageBreakColor;

    void Init(bool horizontal, float lineWidth);
    bool IsHorizontal() const { return m_horizontal; }
    float GetLineWidth() const { return m_lineWidth; }

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "PageBreakView"; }

protected:
    ~PageBreakView() override = default;

private:
    bool m_horizontal = true;
    float m_lineWidth = 2;
};
