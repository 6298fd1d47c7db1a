/*
 * Supplies the image cache with the looks of a tab control, taken from its active panel. Component
 * view, style and state are all read from that panel at the time of the call, so the answers
 * change when another panel comes to the front. The insets combine tab height, corner radii,
 * borders and fill effect, and fall back to neutral values when a piece is missing.
 */
#include "TabImageCacheEntryDelegate.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/NonStandardShapeBoxView.h"
#include "DesignSurface/RenderStyle.h"
#include "DesignSurface/StyleConverter.h"
#include "DesignSurface/StyleValues.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>

TabImageCacheEntryDelegate::TabImageCacheEntryDelegate(const Vireo::LayoutObject& object, TabLayoutObjectView& view)
    : LayoutObjectImageCacheEntryDelegate(object, view), m_tab(view)
{
}

TabPanelLayoutObjectView* TabImageCacheEntryDelegate::ActivePanel() const { return m_tab.GetActivePanel(); }

CSSBlockView* TabImageCacheEntryDelegate::GetComponentView() const
{
    TabPanelLayoutObjectView* panel = ActivePanel();
    return panel ? panel->GetSelfComponent() : nullptr;
}

// Object style and kind come from the panel, the theme from the window's layout; lacking either
// object or layout the result is a default StyleValues.
StyleValues TabImageCacheEntryDelegate::GetStyle(Vireo::TNStyle::Component component, Vireo::TNStyle::State state) const
{
    TabPanelLayoutObjectView* panel = ActivePanel();
    const Vireo::LayoutObject* object = panel ? panel->GetLayoutObject() : nullptr;
    const Vireo::TNWindowModel* window = GetDocWindow();
    const Vireo::TNLayout* layout = window ? window->GetLayout().get() : nullptr;
    if (!object || !layout)
        return {};
    return StyleValues::FromStyle(object->GetStyle(), layout->GetTheme(), object->GetKind(), component, state);
}

Vireo::TNStyle::State TabImageCacheEntryDelegate::GetState() const
{
    TabPanelLayoutObjectView* panel = ActivePanel();
    const LayoutObjectBehavior* behavior = panel ? panel->GetBehavior() : nullptr;
    return behavior ? behavior->GetState() : Vireo::TNStyle::kNormal;
}

void TabImageCacheEntryDelegate::GetInsets(Vireo::Coord& top, Vireo::Coord& right, Vireo::Coord& bottom,
    Vireo::Coord& left) const
{
    // Zeroed first because the early return below leaves the insets as they are. Left and right
    // stay 0 in every case.
    left = right = 0;
    top = bottom = 0;
    TabPanelLayoutObjectView* panel = ActivePanel();
    const auto* self = dynamic_cast<const NonStandardShapeBoxView*>(GetComponentView());
    const RenderStyle* outer = self ? self->GetStyle() : nullptr;
    const RenderStyle* inner = self ? self->GetInnerStyle() : nullptr;
    if (!panel || !outer || !inner)
        return;
    // The outline is drawn twice: with the outer style, then the inner one.
    const BorderData& b = outer->Borders();
    const double topBorders = double(b.BorderTopWidth()) + inner->Borders().BorderTopWidth();
    const double bottomBorders = double(b.BorderBottomWidth()) + inner->Borders().BorderBottomWidth();
    const double topRadius = std::max(b.radii[0].width, b.radii[1].width);
    const double bottomRadius = std::max(b.radii[2].height, b.radii[3].height);
    // Radius and borders overlap, so the larger one counts, not their sum. With tab height 24,
    // radii of 6 at the top and 0 at the bottom, and borders of 1 and 2, top is 24 + 6 = 30 and
    // bottom is 3.
    top = panel->GetTabHeight() + std::max(topRadius, topBorders);
    bottom = std::max(bottomRadius, bottomBorders);
    // Embossed and engraved boxes lose their border width on every side, a
    // drop shadow at the bottom.
    const int32_t effect = GetStyle(GetComponent(), GetState()).fillEffect;
    const double border = b.BorderLeftWidth();
    // With a left border of 1 those figures become 31 and 4 for effects 1 and 2, and 30 and 4 for
    // effect 4.
    if (effect == 1 || effect == 2)
        top += border;
    if (effect == 1 || effect == 2 || effect == 4)
        bottom += border;
}

bool TabImageCacheEntryDelegate::HasCacheableFill(const StyleConverter& converter) const
{
    // Line and fill must both pass: line type 4 with fill type 1 is cacheable, line type 2 is not,
    // whatever the fill.
    const int32_t line = converter.GetLineStyleType(0);
    if (line != 0 && line != 1 && line != 4 && line != 5)
        return false;
    const int32_t fill = converter.GetGraphicFillType();
    return fill == 0 || fill == 1;
}
