/*
 * Draws one dashed page break mark as a single horizontal or vertical stroke that ends where the
 * dirty area does.
 */
#include "layoutmode/PageBreakView.h"

#include "ViewZoom.h"

#include "Lattice/IGraphics.h"

const igColor PageBreakView::kPageBreakColor { 0.4f, 0.4f, 0.4f, 1.0f };

void PageBreakView::Init(bool horizontal, float lineWidth)
{
    m_horizontal = horizontal;
    m_lineWidth = lineWidth;
}

void PageBreakView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    const Vireo::CoordRect r = GetBounds().Intersect(dirty);
    if (r.IsEmpty())
        return;
    const double z = ViewZoom(*this);
    graphics.SetStrokeColor(kPageBreakColor);
    graphics.SetLineWidth(m_lineWidth);
    // Divided by the zoom to look the same at any scale: at zoom 2 a dash is 1 long.
    graphics.SetLineDash(2 / z, { 2 / z, 2 / z });
    if (m_horizontal)
        graphics.StrokeLine({ r.left, r.top }, { r.Right(), r.top });
    else
        graphics.StrokeLine({ r.left, r.top }, { r.left, r.Bottom() });
    // Back to solid strokes for whatever draws next.
    graphics.SetLineDash(0, {});
}
