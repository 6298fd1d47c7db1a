#include "DesignSurface/DotCSSBlockView.h"

#include "DesignSurface/DotController.h"
#include "DesignSurface/DotLayoutObjectView.h"
#include "DesignSurface/DotPanelLayoutObjectView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "Lattice/IGraphics.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNWindowModel.h"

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

std::string DotCSSBlockView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    return m_panel ? m_panel->Automation_GetMeaningfulTitleForUserAsUTF8String() : std::string();
}

std::string DotCSSBlockView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    return m_panel ? m_panel->Automation_GetAutomationDescriptionAsUTF8String() : std::string();
}

std::string DotCSSBlockView::Automation_GetLocalisedHelpTextAsUTF8String() const
{
    return m_panel ? m_panel->Automation_GetLocalisedHelpTextAsUTF8String() : std::string();
}

Vireo::unistring DotCSSBlockView::Automation_GetObjectName() const
{
    return m_panel ? m_panel->Automation_GetObjectName() : Vireo::unistring();
}

bool DotCSSBlockView::Automation_HasFocus() const
{
    return m_panel && m_panel->IsFocused();
}

void DotCSSBlockView::Automation_SetFocus()
{
    const Vireo::LayoutObject* panel = m_panel ? m_panel->GetLayoutObject() : nullptr;
    LayoutObjectBehavior* behavior = m_panel ? m_panel->GetBehavior() : nullptr;
    if (!panel || !behavior)
        return;
    Vireo::DataEntryModel& entry = behavior->GetWindow().GetDataEntryModel();
    Vireo::ActiveObjectBase* active = entry.GetActiveObject();
    const auto& layout = behavior->GetWindow().GetLayout();
    const Vireo::LayoutObject* on = active && layout ? layout->GetObjectStore().GetObject(active->GetObjectKey()) : nullptr;
    if (on && (on->GetKind() == Vireo::LayoutObject::kSlideControl || on->GetKind() == Vireo::LayoutObject::kSlidePanel)) {
        active->SetSelectedPanelKey(panel->GetKey());
        if (DotLayoutObjectView* slide = m_panel->GetDotView())
            slide->NeedsDisplay();
        return;
    }
    // The control is entered on the panel it shows.
    const Vireo::LayoutObject::Key shown = layout ? layout->GetObjectStore().GetActivePanel(panel->GetContainer())
                                                  : Vireo::LayoutObject::kNoObjectKey;
    if (shown != Vireo::LayoutObject::kNoObjectKey)
        (void)entry.GotoObject(shown);
}

bool DotCSSBlockView::Automation_Select()
{
    if (m_panel)
        m_panel->MakePanelActive(false);
    return true;
}

IView* DotCSSBlockView::Automation_GetParentViewByType(int32_t) const
{
    for (IView* view = GetParent(); view; view = view->GetParent())
        if (auto* slide = dynamic_cast<DotLayoutObjectView*>(view))
            return slide;
    return nullptr;
}
