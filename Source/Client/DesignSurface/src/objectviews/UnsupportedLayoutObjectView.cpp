/*
 * Draws a placeholder in layout mode, a grey cross and a black frame over what the base class
 * draws, and outside that mode installs no component views.
 */
#include "DesignSurface/UnsupportedLayoutObjectView.h"

#include "Lattice/IGraphics.h"

CSSBlockView* UnsupportedLayoutObjectView::InstallComponentViews()
{
    if (!IsLayoutMode()) {
        // The base class is bypassed on this path, so the flag has to be set here.
        SetFlag(kComponentsInstalled, true);
        return nullptr;
    }
    return LayoutObjectView::InstallComponentViews();
}

void UnsupportedLayoutObjectView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    LayoutObjectView::DrawView(graphics, dirty);
    if (!IsLayoutMode())
        return;
    Vireo::CoordRect r = GetBounds();
    // Moves the one-unit lines onto pixel centres, so that they stay sharp and inside the bounds.
    r.Inset(0.5, 0.5);
    graphics.SaveState();
    graphics.SetLineWidth(1);
    graphics.SetStrokeColor({ 0.5f, 0.5f, 0.5f, 1 });
    graphics.StrokeLine({ r.left, r.top }, { r.left + r.width, r.top + r.height });
    graphics.StrokeLine({ r.left + r.width, r.top }, { r.left, r.top + r.height });
    graphics.SetStrokeColor(igColor::kBlack);
    graphics.StrokeRect(r);
    graphics.RestoreState();
}
