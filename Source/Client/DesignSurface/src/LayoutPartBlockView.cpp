/*
 * Paints one layout part, known by its index, as a CSS block, and crosses it out when its type
 * number is above 13. The part is looked up through the PartsView at the time of use and no
 * pointer to it is kept, so an index that no longer resolves draws nothing.
 */
#include "DesignSurface/LayoutPartBlockView.h"

#include "DesignSurface/LayoutPartBlockViewController.h"
#include "DesignSurface/PartsView.h"
#include "Lattice/IGraphics.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"

namespace {

constexpr igColor kInvalidPartCrossColor { 225 / 255.0f, 25 / 255.0f, 25 / 255.0f, 1 };

}

LayoutPartBlockView::LayoutPartBlockView(int16_t partIndex, PartsView& partsView)
    : m_partIndex(partIndex), m_partsView(partsView)
{
}

LayoutPartBlockViewController* LayoutPartBlockView::GetController() const
{
    return dynamic_cast<LayoutPartBlockViewController*>(GetHostView());
}

std::string LayoutPartBlockView::GetImageCacheKey() const
{
    const Vireo::TNWindowModel& window = m_partsView.GetWindow();
    const int16_t mode = window.GetUserMode();
    // Layout mode yields an empty key. Otherwise index 2 gives LayoutPartBlockView;index:2, with
    // _Alt added for a body shown as an alternate instance outside form view, so the two looks of
    // one body do not share a key.
    if (mode == Vireo::DataEntryView::kLayoutMode)
        return {};
    std::string key = "LayoutPartBlockView;index:" + std::to_string(m_partIndex);
    const Vireo::LayoutPart* part = m_partsView.GetLayoutPart(m_partIndex);
    if (part && part->GetType() == Vireo::LayoutPart::kBody && window.GetViewStyle() != Vireo::DataEntryView::kFormView
        && m_partsView.IsAltInstance(part))
        key += "_Alt";
    return key;
}

bool LayoutPartBlockView::DoesDrawContent() const
{
    return m_partsView.HasPartIndex(m_partIndex) && CSSBlockView::DoesDrawContent();
}

void LayoutPartBlockView::DrawView(IGraphics& g, const Vireo::CoordRect& dirty)
{
    const Vireo::LayoutPart* part = m_partsView.GetLayoutPart(m_partIndex);
    if (!part)
        return;
    CSSBlockView::DrawView(g, dirty);
    if (part->GetType() <= 13)
        return;
    // A part of an unknown type is crossed out.
    const Vireo::CoordRect b = GetBounds();
    g.SaveState();
    g.SetStrokeColor(kInvalidPartCrossColor);
    g.StrokeLine({ b.left, b.top }, { b.Right(), b.Bottom() });
    g.StrokeLine({ b.left, b.Bottom() }, { b.Right(), b.top });
    g.RestoreState();
}
