#include "docwindow/CVToggleArea.h"

#include "docwindow/ToggleViewController.h"

#include "Lattice/IGraphics.h"

namespace {

// Boxes along the bar: zoom out, zoom level, zoom in, then the mode pop-up.
constexpr double kBox = 30;

}

void CVToggleArea::InitWithPositionAndSize(const Vireo::CoordPoint& origin, const Vireo::CoordSize& size)
{
    m_width = size.width;
    SetFrame({ origin.x, origin.y, size.width, size.height });
}

void CVToggleArea::UserModeHasChangedNotification(int16_t)
{
    ++m_modeNotifications;
    NeedsDisplay();
}

void CVToggleArea::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    graphics.SetFillColor({ 0.88f, 0.88f, 0.88f, 1 });
    graphics.FillRect(b);
    graphics.SetFillColor({ 0.6f, 0.6f, 0.6f, 1 });
    graphics.FillRect({ b.left, b.top, b.width, 1 });
    for (int i = 1; i <= 4; ++i)
        graphics.FillRect({ b.left + i * kBox, b.top + 2, 1, b.height - 4 });
}

void CVToggleArea::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!m_controller || !event)
        return;
    const int box = int(event->location.x / kBox);
    if (box == 0)
        m_controller->DoZoomOutCommand();
    else if (box == 1)
        m_controller->DoToggleZoomCommand();
    else if (box == 2)
        m_controller->DoZoomInCommand();
}
