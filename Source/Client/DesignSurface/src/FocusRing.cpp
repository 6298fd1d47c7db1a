/*
 * Strokes the same edge twice, white first, so half a point of white stays visible on either side
 * of the black.
 */
#include "FocusRing.h"

#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"

void StrokeFocusRing(IGraphics& g, const Vireo::CoordRect& rect)
{
    g.SaveState();
    g.SetLineWidth(3);
    g.SetStrokeColor(igColor::kWhite);
    g.StrokeRect(rect);
    g.SetLineWidth(2);
    g.SetStrokeColor(igColor::kBlack);
    g.StrokeRect(rect);
    g.RestoreState();
}
