#include "DSPanelTextMetric.h"

#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"

double DSPanelTextMetric::CalculateLabelWidth(const Vireo::LayoutObject& panel) const
{
    const TabPanelLayoutObjectView* view = m_view.GetPanel(panel.GetKey());
    return view ? m_view.CalculateLabelWidth(*view) : 0;
}
