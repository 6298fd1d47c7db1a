#include "DesignSurface/DotContainerView.h"

#include "DesignSurface/DotCSSBlockView.h"
#include "DesignSurface/DotController.h"
#include "DesignSurface/DotLayoutObjectView.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "FocusRing.h"
#include "Lattice/IGraphics.h"

#include <algorithm>

void DotContainerView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    IView::DrawView(graphics, dirty);
    if (!m_slide)
        return;
    const auto& controllers = m_slide->GetControllers();
    // Once arrow keys move the keyboard over the dots the ring follows them.
    const bool keyboard = std::any_of(controllers.begin(), controllers.end(),
        [](const auto& c) { return c->GetPanel() && c->GetPanel()->HasKeyboardFocus(); });
    for (const auto& controller : controllers) {
        DotPanelLayoutObjectView* panel = controller->GetPanel();
        if (!panel || !(keyboard ? panel->HasKeyboardFocus() : panel->IsFocused()))
            continue;
        Vireo::CoordRect r = controller->GetDot()->ConvertRectToView(controller->GetDot()->GetBounds(), this);
        r.Inset(-1, -1);
        StrokeFocusRing(graphics, r);
    }
}

bool DotContainerView::HasEventPriority(const IEvent*, const Vireo::CoordPoint& point) const
{
    if (!m_slide)
        return false;
    if (point == Vireo::CoordPoint { -1, -1 })
        return true;
    const auto& controllers = m_slide->GetControllers();
    const int32_t active = m_slide->IndexOfController(m_slide->ControllerOfPanel(m_slide->GetActivePanel()));
    if (active < 0)
        return false;
    const bool left = point.x < GetBounds().width / 2;
    const int32_t neighbour = left ? active - 1 : active + 1;
    return neighbour >= 0 && size_t(neighbour) < controllers.size() && controllers[size_t(neighbour)]->GetPanel();
}
