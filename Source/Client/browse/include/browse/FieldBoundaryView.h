#pragma once

#include "Lattice/BaseBackedView.h"

class LayoutObjectView;

// The outline of a field turned by 90 or 270 degrees, drawn at its own
// place while its upright copy is edited. It never takes a click.
class FieldBoundaryView : public BaseBackedView {
public:
    explicit FieldBoundaryView(LayoutObjectView& source);

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    std::string DebugStr() const override { return "FieldBoundaryView"; }

private:
    IView::weak_ptr<LayoutObjectView> m_source;
};
