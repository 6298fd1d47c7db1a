/*
 * Draws the title of a popover through a text child view, and answers automation queries on the
 * popover's behalf. The child is created by the first RecalcLayout and then only resized. Text,
 * active state and help text are asked from m_popover on each call, so they follow the popover
 * without any update step here.
 */
#include "DesignSurface/PopoverLabelView.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/ObjectLabelView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

PopoverLabelView::~PopoverLabelView() = default;

void PopoverLabelView::RecalcLayout(const Vireo::CoordRect& rect)
{
    const LayoutObjectBehavior* behavior = m_popover.GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const bool classic = layout && layout->IsClassicTheme();
    // Clipping is decided only once, when the child is made, while the extra height below is
    // worked out on each call.
    if (!m_textView) {
        auto text = Vireo::MakeRefCounted<ObjectLabelView>(m_popover);
        m_textView = text;
        AddChild(text.get());
        if (classic) {
            text->SetClippedByParent(false);
            SetClippedByParent(false);
        }
    }
    // The origin is 0, 0 because the child is placed in this view's own coordinates. In a classic
    // theme a 100 by 20 rect gives a 100 by 22 text frame, which reaches past this view and needs
    // the clipping turned off above.
    Vireo::CoordRect frame { 0, 0, rect.width, rect.height + (classic ? 2 : 0) };
    SetFrame(rect);
    m_textView->SetFrame(frame);
    m_textView->NeedsDisplay();
}

Vireo::unistring PopoverLabelView::GetTextData(bool force)
{
    LayoutObjectRenderProxy* proxy = m_popover.GetProxy();
    return proxy ? proxy->GetText(force) : Vireo::unistring();
}

bool PopoverLabelView::Automation_IsSelected() const { return m_popover.IsPopoverActive(); }

std::string PopoverLabelView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return "Tab Popover: " + std::to_string(GetViewID());
}

bool PopoverLabelView::Automation_IsDynamicInvisible() const { return !m_popover.IsPopoverActive(); }

std::string PopoverLabelView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    return m_popover.Automation_GetDisplayingText().ToUTF8();
}

std::string PopoverLabelView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    std::string description = Automation_GetMeaningfulTitleForUserAsUTF8String();
    // An empty label adds nothing, so the description has no trailing space.
    if (const Vireo::unistring label = m_popover.Automation_GetLabelText(); !label.empty())
        description += " " + label.ToUTF8();
    return description;
}

std::string PopoverLabelView::Automation_GetLocalisedHelpTextAsUTF8String() const
{
    return m_popover.Automation_GetLocalisedHelpTextAsUTF8String();
}

bool PopoverLabelView::Automation_Select()
{
    m_popover.MakePopoverActive();
    return true;
}
