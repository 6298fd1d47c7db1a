#include "DesignTabPanelLayoutObjectBehavior.h"

#include "DesignSurface/TabPanelLayoutObjectView.h"

DesignTabPanelLayoutObjectBehavior::State DesignTabPanelLayoutObjectBehavior::GetState() const
{
    const auto* panel = dynamic_cast<const TabPanelLayoutObjectView*>(GetLayoutObjectView());
    if (panel && panel->IsPanelActive() && !panel->IsSelected())
        return Vireo::TNStyle::kChecked;
    return DesignLayoutObjectBehavior::GetState();
}
