/*
 * Draws three nested rectangles, black, white and black, inside its bounds, which it copies from
 * the observed view whenever that view's geometry changes.
 */
#include "DesignSurface/FocusRingView.h"

#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"

void FocusRingView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    struct Outline {
        double inset;
        double width;
        igColor color;
    };
    // With each stroke centred on its path the bands meet without gaps: 0 to 1, 1 to 2 and 2 to 4
    // from the edge.
    const Outline outlines[] = { { 0.5, 1, igColor::kBlack }, { 1.5, 1, igColor::kWhite }, { 3, 2, igColor::kBlack } };
    const Vireo::CoordRect bounds = GetBounds();
    graphics.SaveState();
    for (const Outline& o : outlines) {
        Vireo::CoordRect r = bounds;
        r.Inset(o.inset, o.inset);
        graphics.SetLineWidth(o.width);
        graphics.SetStrokeColor(o.color);
        graphics.StrokeRect(r);
    }
    graphics.RestoreState();
}

void FocusRingView::OnObservedViewGeometryChange(const IView& observed) { SetExplicitBounds(observed.GetBounds()); }
