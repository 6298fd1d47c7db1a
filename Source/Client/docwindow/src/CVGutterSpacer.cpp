#include "docwindow/CVGutterSpacer.h"

#include "docwindow/GutterColours.h"
#include "Lattice/IGraphics.h"

CVGutterSpacer::CVGutterSpacer(TNDocWindow& window, bool headerKind) : m_window(window), m_headerKind(headerKind)
{
}

void CVGutterSpacer::InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size)
{
    SetFrame({ origin.x, origin.y, size.width, size.height });
}

void CVGutterSpacer::OnSiblingViewFrameChanged(const IView& sibling, double gutterWidth)
{
    const Vireo::CoordRect f = sibling.GetFrame();
    SetFrame({ f.left - gutterWidth, f.top, gutterWidth, f.height });
    NeedsDisplay();
}

void CVGutterSpacer::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    graphics.SetFillColor(GutterColours::kFill);
    graphics.FillRect(b);
    graphics.SetFillColor(GutterColours::kLine);
    if (m_topLine)
        graphics.FillRect({ b.left, b.top, b.width, 1 });
    if (m_bottomLine)
        graphics.FillRect({ b.left, b.top + b.height - 1, b.width, 1 });
}
