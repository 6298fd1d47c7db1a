/*
 * Draws the glow of the selected views, and of one separately highlighted view, on a layer of its
 * own. The source gives the selected views as IDs, which are looked up again on each use, so no
 * view pointers are kept between calls. UpdateGlow redraws only where glows are or were, while a
 * change of the highlighted view redraws the whole layer.
 */
#include "DesignSurface/SelectionGlowLayer.h"

#include "DesignSurface/IGlowingView.h"
#include "DesignSurface/ISelectionGlowLayerSource.h"
#include "Lattice/IGraphics.h"

#include <algorithm>
#include <utility>

namespace {

// A view of the live hierarchy that glows, or null.
IGlowingView* GlowingView(IView::ViewID id)
{
    // The cast passes null through, so callers see a missing view and one that does not glow
    // alike, and skip both.
    return dynamic_cast<IGlowingView*>(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(id));
}

}

void SelectionGlowLayer::Init(ISelectionGlowLayerSource* source)
{
    m_source = source;
}

void SelectionGlowLayer::SetViewToBeHighlighted(IView::ViewID id)
{
    m_highlighted = id;
    NeedsDisplay();
}

void SelectionGlowLayer::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    if (!m_source)
        return;
    graphics.SetFillColor({ 1, 1, 1, 0 });
    graphics.SetLineWidth(2);
    for (IView::ViewID id : m_source->GetSelectedViewIDs())
        if (IGlowingView* view = GlowingView(id))
            view->DrawGlow(graphics, *this);
    if (IGlowingView* view = GlowingView(m_highlighted))
        view->DrawGlow(graphics, *this);
}

void SelectionGlowLayer::UpdateGlow()
{
    if (!m_source)
        return;
    Vireo::CoordRect all {};
    for (IView::ViewID id : m_source->GetSelectedViewIDs()) {
        IGlowingView* glowing = GlowingView(id);
        if (!glowing)
            continue;
        const Vireo::CoordRect r = glowing->GetGlowInvalRect();
        if (r.IsEmpty())
            continue;
        const Vireo::CoordRect mine = ConvertRectFromView(r, dynamic_cast<IView*>(glowing));
        // The first glow is taken as it is, since joining it to the empty start value would
        // stretch the area to the origin.
        if (all.IsEmpty()) {
            all = mine;
            continue;
        }
        // For example, {10, 10, 20, 20} and {40, 0, 10, 10} give left 10, top 0, width 50 - 10 =
        // 40 and height 30 - 0 = 30.
        const double left = std::min(all.left, mine.left), top = std::min(all.top, mine.top);
        all = { left, top, std::max(all.Right(), mine.Right()) - left, std::max(all.Bottom(), mine.Bottom()) - top };
    }
    // Where a glow was drawn last time is drawn again too.
    const Vireo::CoordRect last = std::exchange(m_lastGlow, all);
    // After the selection is cleared, all is empty and last alone is redrawn, which wipes the old
    // glow.
    const Vireo::CoordRect dirty = last.IsEmpty() ? all : all.IsEmpty() ? last : all.Union(last);
    if (!dirty.IsEmpty())
        NeedsDisplayInRect(dirty);
}
