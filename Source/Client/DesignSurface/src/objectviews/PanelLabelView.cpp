/*
 * Shows a tab panel's label through a child text view and draws a focus ring over its own bounds
 * when the panel has focus. RecalcLayout creates the child on first use and repositions it
 * afterwards. Focus comes from the window's active object while data is being entered, and from
 * the selection flag in layout mode. Text and most automation answers are forwarded to the panel
 * or its render proxy.
 */
#include "DesignSurface/PanelLabelView.h"

#include "FocusRing.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/ObjectLabelView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

void PanelLabelView::RecalcLayout(const Vireo::CoordRect& rect)
{
    const bool standard = m_panel.UsesDefaultAppearance();
    if (!m_textView) {
        auto text = Vireo::MakeRefCounted<ObjectLabelView>(m_panel);
        m_textView = text;
        AddChild(text.get());
        // Clipping is lifted on both this view and the text, because the default appearance makes
        // the text taller than the given rectangle.
        if (standard) {
            text->SetClippedByParent(false);
            SetClippedByParent(false);
        }
    }
    // With the default appearance a height of 20 becomes 22; otherwise the text fills the
    // rectangle exactly.
    m_textView->SetFrame({ rect.left, rect.top, rect.width, rect.height + (standard ? 2 : 0) });
    m_textView->NeedsDisplay();
}

// Without a behavior or a layout object there is nothing to compare, so the panel counts as
// unfocused. Outside layout mode, only the current record's panel can have focus.
bool PanelLabelView::IsFocused() const
{
    const LayoutObjectBehavior* behavior = m_panel.GetBehavior();
    const Vireo::LayoutObject* object = m_panel.GetLayoutObject();
    if (!behavior || !object)
        return false;
    if (!m_panel.IsLayoutMode() && behavior->IsCurrentRecord()) {
        const Vireo::ActiveObjectBase* active = behavior->GetWindow().GetDataEntryModel().GetActiveObject();
        if (active) {
            const Vireo::LayoutObject::Key at = active->GetObjectKey();
            const Vireo::LayoutObject::Key selected = active->GetSelectedPanelKey();
            // Arrow keys move the focus over the tabs of the control the
            // keyboard stands on: the control itself or one of its panels.
            const auto& layout = behavior->GetWindow().GetLayout();
            const Vireo::LayoutObject* under = layout ? layout->GetObjectStore().GetObject(at) : nullptr;
            // The active key may be the tab control itself or one of its panels, a sibling of this
            // one, so both cases are accepted.
            const bool onControl = at == object->GetContainer() || (under && under->GetContainer() == object->GetContainer());
            // A selected panel key takes precedence over the active key: if panel 7 is active but
            // 9 is selected, 9 gets the ring and 7 doesn't.
            if (selected != Vireo::LayoutObject::kNoObjectKey && onControl)
                return selected == object->GetKey();
            if (at == object->GetKey())
                return true;
        }
    }
    return m_panel.IsLayoutMode() && object->HasFlag(Vireo::LayoutObject::kSelected);
}

void PanelLabelView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    (void)dirty;
    if (!IsFocused())
        return;
    Vireo::CoordRect ring = GetBounds();
    // Insetting by one unit on each side keeps the ring off the view's outer edge.
    ring.Inset(1, 1);
    StrokeFocusRing(graphics, ring);
}

Vireo::unistring PanelLabelView::GetTextData(bool force)
{
    LayoutObjectRenderProxy* proxy = m_panel.GetProxy();
    return proxy ? proxy->GetText(force) : Vireo::unistring();
}

bool PanelLabelView::Automation_IsSelected() const { return m_panel.IsPanelActive(); }

std::string PanelLabelView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    return m_panel.Automation_GetMeaningfulTitleForUserAsUTF8String();
}

std::string PanelLabelView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    return m_panel.Automation_GetAutomationDescriptionAsUTF8String();
}

std::string PanelLabelView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Tab Panel: " + std::to_string(GetViewID());
}
