/*
 * Shows one guide as a thin filled rectangle whose frame is worked out again whenever its span or
 * position is set.
 */
#include "layoutmode/GuideView.h"

#include "Lattice/IGraphics.h"

#include <algorithm>

const igColor GuideView::kLockedGuideColor { 0.85f, 0.2f, 0.55f, 1 };
const igColor GuideView::kGuideColor { 0.2f, 0.55f, 0.9f, 1 };

GuideView::GuideView(Orientation orientation, double lineWidth, const igColor& color)
    : m_orientation(orientation), m_lineWidth(lineWidth), m_color(color)
{
}

void GuideView::SetSpan(double from, double to)
{
    m_from = from;
    m_to = to;
    Place();
}

void GuideView::SetPosition(double position)
{
    m_position = position;
    Place();
}

void GuideView::Place()
{
    // A span that ends before it starts gives a length of zero, not a negative one.
    const double length = std::max(0.0, m_to - m_from);
    // The line is centred on its position: at 100 with a width of 2 it covers 99 to 101.
    if (m_orientation == kVertical)
        SetFrame({ m_position - m_lineWidth / 2, m_from, m_lineWidth, length });
    else
        SetFrame({ m_from, m_position - m_lineWidth / 2, length, m_lineWidth });
}

void GuideView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    graphics.SetFillColor(m_color);
    graphics.FillRect(GetBounds());
}
