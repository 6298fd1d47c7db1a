/*
 * Draws a one unit black frame just inside its bounds and sizes itself after the layout object
 * view it observes, less that view's borders.
 */
#include "DesignSurface/ChartFocusRingView.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"

#include <cairo.h>

void ChartFocusRingView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    const double x = b.left, y = b.top, w = b.width, h = b.height;
    // Each line runs half a unit inside the edge, so a stroke of width 1 stays within the bounds.
    // With x 10 and w 100 the right line lies at 109.5 and covers 109 to 110.
    const struct {
        Vireo::CoordPoint from, to;
    } lines[] = {
        { { x, y + 0.5 }, { x + w, y + 0.5 } },
        { { x, y + h - 0.5 }, { x + w, y + h - 0.5 } },
        { { x + w - 0.5, y }, { x + w - 0.5, y + h } },
        { { x + 0.5, y }, { x + 0.5, y + h } },
    };
    graphics.SaveState();
    cairo_set_antialias(graphics.GetCairoContext(), CAIRO_ANTIALIAS_NONE);
    graphics.SetLineWidth(1);
    graphics.SetStrokeColor(igColor::kBlack);
    for (const auto& line : lines)
        graphics.StrokeLine(line.from, line.to);
    graphics.RestoreState();
}

void ChartFocusRingView::OnObservedViewGeometryChange(const IView& observed)
{
    const auto* view = dynamic_cast<const LayoutObjectView*>(&observed);
    // Other kinds of view leave the bounds as they were.
    if (!view)
        return;
    Vireo::CoordRect bounds = view->GetBounds();
    CSSBlockView* border = view->GetBorderComponent();
    if (const RenderStyle* style = border ? border->Style() : nullptr) {
        // A width of 100 with side borders of 2 and 3 gives 95.
        const BorderData& b = style->Borders();
        bounds.width -= b.BorderLeftWidth() + b.BorderRightWidth();
        bounds.height -= b.BorderTopWidth() + b.BorderBottomWidth();
    }
    SetExplicitBounds(bounds);
}
