/*
 * Answers the questions an image cache entry asks about one layout object, mostly by passing them
 * on to the object's view or to the object itself. State and window come from the view's behavior,
 * and the style is built from the object's own style and the theme of the window's layout.
 * GetInsets brings these together: it starts from the base class insets, raises them to fit the
 * borders, then adds the distance between the effect-adjusted bounds and the view's host bounds.
 */
#include "LayoutObjectImageCacheEntryDelegate.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/StyleValues.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Embossed and engraved boxes (effects 1, 2) lose their border width on
// every side; a drop shadow (4) on the right and bottom.
Vireo::CoordRect InsetByEffects(Vireo::CoordRect r, double border, int32_t effect)
{
    // The far sides shrink by twice the border because the origin moves in by one border too.
    // Sizes stop at 0: a box 3 wide with a border of 2 gets width 0, not -1.
    if (effect == 1 || effect == 2)
        return { r.left + border, r.top + border, std::max(0.0, r.width - 2 * border),
            std::max(0.0, r.height - 2 * border) };
    if (effect == 4)
        return { r.left, r.top, std::max(0.0, r.width - border), std::max(0.0, r.height - border) };
    return r;
}

}

Vireo::CoordRect LayoutObjectImageCacheEntryDelegate::GetBounds() const { return m_view.GetBounds(); }
CSSBlockView* LayoutObjectImageCacheEntryDelegate::GetComponentView() const { return m_view.GetSelfComponent(); }
CSSBlockView* LayoutObjectImageCacheEntryDelegate::GetShadowComponentView() const
{
    return m_view.GetInnerBorderComponent();
}
bool LayoutObjectImageCacheEntryDelegate::RenderAsButton() const { return m_object.GetOwningGroupButton() != nullptr; }

// Gives default StyleValues when the view has no behavior or the window has no layout, since the
// theme can only be read from a layout.
StyleValues LayoutObjectImageCacheEntryDelegate::GetStyle(Vireo::TNStyle::Component component,
    Vireo::TNStyle::State state) const
{
    const Vireo::TNWindowModel* window = GetDocWindow();
    const Vireo::TNLayout* layout = window ? window->GetLayout().get() : nullptr;
    if (!layout)
        return {};
    return StyleValues::FromStyle(m_object.GetStyle(), layout->GetTheme(), m_object.GetKind(), component, state);
}

Vireo::TNStyle::State LayoutObjectImageCacheEntryDelegate::GetState() const
{
    const LayoutObjectBehavior* behavior = m_view.GetBehavior();
    return behavior ? behavior->GetState() : Vireo::TNStyle::kNormal;
}

bool LayoutObjectImageCacheEntryDelegate::IsInHeaderOrFooterOrNav() const { return m_view.IsInHeaderOrFooterOrNav(); }

Vireo::TNWindowModel* LayoutObjectImageCacheEntryDelegate::GetDocWindow() const
{
    const LayoutObjectBehavior* behavior = m_view.GetBehavior();
    return behavior ? &behavior->GetWindow() : nullptr;
}

bool LayoutObjectImageCacheEntryDelegate::IsShadowEnabled(CSSBlockView* block) const
{
    return m_view.IsShadowEnabled(block);
}

IView* LayoutObjectImageCacheEntryDelegate::GetView() const { return &m_view; }

void LayoutObjectImageCacheEntryDelegate::GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom,
    Vireo::Coord& left) const
{
    AbstractImageCacheEntryDelegate::GetInsets(top, right, bottom, left);
    const CSSBlockView* self = GetComponentView();
    const CSSBlockView* inner = GetShadowComponentView();
    auto border = [](const CSSBlockView* b, int side) -> double {
        if (!b)
            return 0;
        switch (side) {
        case 0: return b->BorderTop();
        case 1: return b->BorderRight();
        case 2: return b->BorderBottom();
        default: return b->BorderLeft();
        }
    };
    // The base inset and the borders compete, they do not add up: with a base inset of 2, a self
    // border of 1 and an inner border of 2, the top becomes max(2, 3) = 3. A missing block counts
    // as 0.
    top = std::max(top, border(self, 0) + border(inner, 0));
    right = std::max(right, border(self, 1) + border(inner, 1));
    bottom = std::max(bottom, border(self, 2) + border(inner, 2));
    left = std::max(left, border(self, 3) + border(inner, 3));

    const Vireo::CoordRect bounds = GetBounds();
    const int32_t effect = GetStyle(GetComponent(), GetState()).fillEffect;
    // The left border of the self block stands for the border width on all sides here.
    const Vireo::CoordRect inset = InsetByEffects(bounds, border(self, 3), effect);
    const Vireo::CoordRect host = m_view.GetHostBounds();
    if (inset == host)
        return;
    // Differences count as absolute values, so an inset grows whichever of the two rectangles
    // reaches further. With bounds and host both 100 by 50 at the origin, effect 4 and a border of
    // 3, the right edges are 97 and 100 and the bottom edges 47 and 50, so right and bottom each
    // gain 3.
    top += std::fabs(inset.top - host.top);
    right += std::fabs((inset.left + inset.width) - (host.left + host.width));
    bottom += std::fabs((inset.top + inset.height) - (host.top + host.height));
    left += std::fabs(inset.left - host.left);
}
