#include "docwindow/CVGutterView.h"

#include "docwindow/GutterColours.h"
#include "Lattice/IGraphics.h"

CVGutterView::CVGutterView(TNDocWindow& window) : m_window(window)
{
    SetAutoresizingMask(kWidthSizable | kHeightSizable);
}

void CVGutterView::UpdateGutterIfNeeded()
{
    ++m_updates;
    NeedsDisplay();
}

void CVGutterView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    const Vireo::CoordRect b = GetBounds();
    graphics.SetFillColor(GutterColours::kFill);
    graphics.FillRect(dirty.Intersect(b));
    graphics.SetFillColor(GutterColours::kLine);
    graphics.FillRect({ b.left + b.width - 1, dirty.top, 1, dirty.height });
}
