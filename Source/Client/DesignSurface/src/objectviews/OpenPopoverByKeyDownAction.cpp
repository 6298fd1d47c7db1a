#include "DesignSurface/OpenPopoverByKeyDownAction.h"

#include "DesignSurface/PopoverLayoutObjectView.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

void OpenPopoverByKeyDownAction::PerformAction(Vireo::TNWindowModel& window)
{
    // A trigger script that went to another layout leaves nothing to open.
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetKey() != m_layoutKey)
        return;
    PopoverLayoutObjectView::OpenDeferred(window, m_popover, m_row, m_popoverView, true);
}
