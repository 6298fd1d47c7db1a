#include "DesignSurface/DotCSSBlockView.h"

#include "DesignSurface/DotController.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "Lattice/IGraphics.h"

namespace {

// Dot colours by state: the active panel's dot is dark, a dot under the
// pointer or pressed lies between.
igColor DotColor(const LayoutObjectBehavior* behavior)
{
    if (behavior && behavior->HasStateOn(Vireo::TNStyle::kChecked))
        return { 0.25f, 0.25f, 0.25f, 1 };
    if (behavior && (behavior->HasStateOn(Vireo::TNStyle::kPressed) || behavior->HasStateOn(Vireo::TNStyle::kHover)))
        return { 0.5f, 0.5f, 0.5f, 1 };
    return { 0.78f, 0.78f, 0.78f, 1 };
}

}

void DotCSSBlockView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    graphics.SaveState();
    graphics.SetFillColor(DotColor(m_panel ? m_panel->GetBehavior() : nullptr));
    graphics.BeginPath();
    graphics.AddEllipseInRect(GetBounds());
    graphics.FillPath();
    graphics.RestoreState();
}

bool DotCSSBlockView::HitTest(const Vireo::CoordPoint& p) const
{
    const Vireo::CoordRect b = GetBounds();
    return IsVisible() && p.x >= b.left && p.y >= b.top && p.x < b.Right() && p.y < b.Bottom();
}

void DotCSSBlockView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (m_controller)
        m_controller->OnMouseDown(event);
}

void DotCSSBlockView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (m_controller)
        m_controller->OnMouseUp(event);
}

void DotCSSBlockView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (m_controller)
        m_controller->OnMouseDrag(event);
}

void DotCSSBlockView::OnMouseEnter(const IMouseEnterEvent*)
{
    if (m_controller && m_mouseTarget)
        m_controller->OnMouseEnter();
}

void DotCSSBlockView::OnMouseLeave(const IMouseLeaveEvent*)
{
    if (m_controller)
        m_controller->OnMouseLeave();
}

void DotCSSBlockView::OnEndMouseTracking()
{
    if (m_controller)
        m_controller->OnEndMouseTracking();
    if (IView* parent = GetParent())
        parent->OnEndMouseTracking();
}

bool DotCSSBlockView::HasToolTip() const { return m_panel && m_panel->HasToolTip(); }

Vireo::unistring DotCSSBlockView::GetToolTipUnistring() const
{
    return m_panel ? m_panel->GetToolTipUnistring() : Vireo::unistring();
}

std::string DotCSSBlockView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Dot: " + std::to_string(GetViewID());
}

bool DotCSSBlockView::Automation_IsSelected() const
{
    return m_panel && m_panel->IsPanelActive();
}
