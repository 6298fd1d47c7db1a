#pragma once

#include "DesignSurface/IBlockHostView.h"
#include "Lattice/IView.h"

class DotLayoutObjectView;

// The row of navigation dots below a slide control's panels. It marks the
// dot of the focused panel and claims clicks beside the active dot that
// lead to a neighbouring panel.
class DotContainerView : public IView, public IEventPriorityView {
public:
    explicit DotContainerView(DotLayoutObjectView& slide) : m_slide(&slide) {}

    void Detach() { m_slide = nullptr; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    std::string DebugStr() const override { return "DotContainerView"; }

private:
    DotLayoutObjectView* m_slide;
};
