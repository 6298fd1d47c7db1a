/*
 * Fills the strip to the left of a sibling view, as wide as the gutter, so that the gutter's tone
 * and the column headers' band run on without a break. Its frame follows the sibling's, and the
 * optional edge lines are drawn last, over the fills.
 */
#include "docwindow/CVGutterSpacer.h"

#include "GutterColours.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"

namespace {

// The column headers' lower tone; opaque, so that it matches the header beside it.
const igColor kHeaderLowerTone { 0.831f, 0.831f, 0.831f, 1 };
const igColor kLine { 0.62f, 0.62f, 0.62f, 1 };

}

CVGutterSpacer::CVGutterSpacer(TNDocWindow& window, bool headerKind) : m_window(window), m_headerKind(headerKind)
{
}

void CVGutterSpacer::InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size)
{
    SetFrame({ origin.x, origin.y, size.width, size.height });
}

// The strip ends where the sibling starts: with the sibling at 20 and a gutter 16 wide it spans 4
// to 20. Both frames must be in the same parent's coordinates, as nothing is converted.
void CVGutterSpacer::OnSiblingViewFrameChanged(const IView& sibling, double gutterWidth)
{
    const Vireo::CoordRect f = sibling.GetFrame();
    SetFrame({ f.left - gutterWidth, f.top, gutterWidth, f.height });
    NeedsDisplay();
}

void CVGutterSpacer::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    g.SaveState();
    g.SetFillColor(kGutterCellTableViewRegularFillColor1);
    g.FillRect({ 0, 0, b.width, b.height });
    if (m_headerKind && m_window.ShouldDisplayTableViewColumnHeaders()) {
        // The lower half of the column headers' band continues beside them.
        const double z = m_window.GetScaleSetting() > 0 ? m_window.GetScaleSetting() : 1;
        // The header height is unscaled, hence the factor: a height of 20 at scale 1.5 makes a
        // band of 30, whose lower 15 get the darker tone in the right half only.
        const double t = m_window.GetTableViewTableHeaderHeight();
        g.SetFillColor(kHeaderLowerTone);
        g.FillRect({ b.width / 2, b.height - z * t / 2, b.width - b.width / 2, z * t / 2 });
        g.SetLineWidth(0.4);
        g.StrokeLine({ b.left, b.height - z * t }, { b.left + b.width, b.height - z * t });
    }
    g.SetLineWidth(1);
    g.SetStrokeColor(kLine);
    g.StrokeLine({ b.Right() - 0.5, b.top }, { b.Right() - 0.5, b.Bottom() });
    if (m_topLine)
        g.StrokeLine({ b.left, b.top + 0.5 }, { b.Right(), b.top + 0.5 });
    if (m_bottomLine)
        g.StrokeLine({ b.left, b.Bottom() - 0.5 }, { b.Right(), b.Bottom() - 0.5 });
    g.RestoreState();
}
