#include "DesignSurface/DotContainerView.h"

#include "DesignSurface/DotCSSBlockView.h"
#include "DesignSurface/DotController.h"
#include "DesignSurface/DotLayoutObjectView.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "Lattice/IGraphics.h"

void DotContainerView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    IView::DrawView(graphics, dirty);
    if (!m_slide)
        return;
    for (const auto& controller : m_slide->GetControllers()) {
        DotPanelLayoutObjectView* panel = controller->GetPanel();
        if (!panel || !panel->IsFocused())
            continue;
        Vireo::CoordRect r = controller->GetDot()->ConvertRectToView(controller->GetDot()->GetBounds(), this);
        r.Inset(-1, -1);
        graphics.SaveState();
        graphics.SetLineWidth(3);
        graphics.SetStrokeColor(igColor::kWhite);
        graphics.StrokeRect(r);
        graphics.SetLineWidth(2);
        graphics.SetStrokeColor(igColor::kBlack);
        graphics.StrokeRect(r);
        graphics.RestoreState();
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
