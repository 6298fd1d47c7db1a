#pragma once

#include "Trellis/TabLayoutObject.h"

class TabLayoutObjectView;

// Measures a tab's label through the tab control view that shows it: the
// wider of its normal and checked looks, 0 for a panel the view lacks.
class DSPanelTextMetric : public Vireo::TabLayoutObject::IPanelTextMetric {
public:
    explicit DSPanelTextMetric(const TabLayoutObjectView& view) : m_view(view) {}
    double CalculateLabelWidth(const Vireo::LayoutObject& panel) const override;

private:
    const TabLayoutObjectView& m_view;
};
