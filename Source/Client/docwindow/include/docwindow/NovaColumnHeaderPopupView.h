#pragma once

#include "Lattice/BaseBackedView.h"

// The small menu icon at a column header's right edge: shown while the
// pointer is over the header, a press opens the column's menu.
class NovaColumnHeaderPopupView : public BaseBackedView {
public:
    // A strip 15 wide at the cell's right edge where the cell is wider than 21.5; hidden.
    void Init(const Vireo::CoordRect& cellBounds);
    static Vireo::CoordRect GetColumnHeaderIconRect(const Vireo::CoordRect& cellBounds);

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    std::string DebugStr() const override { return "NovaColumnHeaderPopupView"; }
};
