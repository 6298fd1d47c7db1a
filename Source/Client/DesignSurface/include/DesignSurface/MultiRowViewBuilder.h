#pragma once

#include "DesignSurface/LayoutViewBuilder.h"

// The builder of list and table layouts: one parts view per fixed part and
// one per record row that fits in the viewport.
class MultiRowViewBuilder : public LayoutViewBuilder {
public:
    using LayoutViewBuilder::LayoutViewBuilder;
    ~MultiRowViewBuilder() override;

    void RebuildView() override;
    // Rows are not registered in the layout view.
    void AddLayoutObjectViewToLayoutView(const Vireo::LayoutObject&, int16_t, IView*) override {}
    // Forgets the row views; the layout view calls it when it clears.
    void Clear();
    // The height that the rows fill; 0 shows no rows.
    void SetViewportHeight(double height) { m_viewportHeight = height; }

private:
    PartsView* CreateRowPartsView(int16_t part, bool ownRow, double top);
    double m_viewportHeight = 600;
};
