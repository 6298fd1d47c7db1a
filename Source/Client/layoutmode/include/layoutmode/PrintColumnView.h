#pragma once

#include "Lattice/BaseBackedView.h"

#include <cstdint>

// The shaded band of the repeated print columns right of the first one,
// with a line at each column's edge; nothing is drawn beyond the limit.
class PrintColumnView : public BaseBackedView {
public:
    void Init(Vireo::Coord columnWidth, int16_t columnCount, Vireo::Coord limit);
    Vireo::Coord GetColumnWidth() const { return m_width; }
    int16_t GetColumnCount() const { return m_count; }

    bool HitTest(const Vireo::CoordPoint&) const override { return false; }
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    std::string DebugStr() const override { return "PrintColumnView"; }

protected:
    ~PrintColumnView() override = default;

private:
    Vireo::Coord m_width = 0;
    int16_t m_count = 0;
    Vireo::Coord m_limit = 0;
};
