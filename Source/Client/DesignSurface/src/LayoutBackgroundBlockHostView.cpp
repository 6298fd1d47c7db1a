/*
 * Supplies render styles to the CSS blocks that form a layout's background. GetValues reads the
 * held style against the layout's theme, and GetWritableStyle turns the result into a RenderStyle
 * that it keeps for the next call. A kept style is reused while the rectangle stays the same, so
 * ClearStyleCache must run after the style's contents change. Bounds and layout scheduling are
 * passed on to the layout view.
 */
#include "DesignSurface/LayoutBackgroundBlockHostView.h"

#include "DesignSurface/DSResources.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/RenderStyle.h"
#include "Trellis/ObjectStyle.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

using T = Vireo::TNStyle;

LayoutBackgroundBlockHostView::LayoutBackgroundBlockHostView(LayoutView& layoutView, const Vireo::ObjectStyle& style)
    : m_layoutView(layoutView), m_style(style)
{
}

LayoutBackgroundBlockHostView::~LayoutBackgroundBlockHostView() = default;

Vireo::CoordRect LayoutBackgroundBlockHostView::GetHostBounds() const { return m_layoutView.GetBackgroundRect(true); }

void LayoutBackgroundBlockHostView::ScheduleComponentLayout(bool now, bool force)
{
    m_layoutView.ScheduleComponentLayout(now, force);
}

StyleValues LayoutBackgroundBlockHostView::GetValues(Component component, State state) const
{
    const Vireo::TNWindowModel* window = m_layoutView.GetWindow();
    const auto* layout = window ? window->GetLayout().get() : nullptr;
    if (!layout)
        return {};
    return StyleValues::FromStyle(m_style, layout->GetTheme(), T::kLayoutBackground, component, state);
}

RenderStyle* LayoutBackgroundBlockHostView::GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state)
{
    if (component != T::kSelf && component != T::kInnerBorder)
        return nullptr;
    // The two components have separate slots, so asking for the inner border does not throw out
    // the box's own style.
    std::unique_ptr<RenderStyle>& cached = component == T::kSelf ? m_self : m_innerBorder;
    if (cached && cached->GetRect() == rect)
        return cached.get();
    const Vireo::TNWindowModel* window = m_layoutView.GetWindow();
    if (!window || !window->GetLayout()) {
        cached.reset();
        return nullptr;
    }
    RenderStyleContext context;
    context.userMode = window->GetUserMode();
    context.viewStyle = window->GetViewStyle();
    context.isObjectStyle = false;
    context.imageData = DSImageDataOf(&window->GetFileUser());
    // Refilling the slot destroys the style an earlier call returned, so a caller must not keep
    // that pointer across a call with another rectangle.
    cached = std::make_unique<RenderStyle>(rect, GetValues(component, state), component, kRenderBoxNormal, context);
    return cached.get();
}

const RenderStyle* LayoutBackgroundBlockHostView::GetStyle(const Vireo::CoordRect& rect, Component component, State state) const
{
    return const_cast<LayoutBackgroundBlockHostView*>(this)->GetWritableStyle(rect, component, state);
}

void LayoutBackgroundBlockHostView::InstallShadowView(IView* shadow, CSSBlockView*)
{
    if (!shadow)
        return;
    m_layoutView.AddChild(shadow);
    // The new child goes behind its siblings, so that the shadow does not cover the blocks.
    m_layoutView.SendChildViewToBack(shadow);
}

void LayoutBackgroundBlockHostView::ClearStyleCache()
{
    m_self.reset();
    m_innerBorder.reset();
}
