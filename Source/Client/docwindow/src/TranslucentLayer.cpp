/*
 * Paints half-transparent black over the dirty part of the layer, leaving out a strip at the
 * bottom while the window has a scroller controller. Close detaches the layer and clears its
 * window pointer, which DrawView therefore checks.
 */
#include "TranslucentLayer.h"

#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"

#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"

#include <algorithm>

void TranslucentLayer::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    Vireo::CoordRect r = GetBounds();
    // The horizontal scroller along the bottom stays undimmed.
    if (m_window && m_window->GetScrollerViewController())
        r.height = std::max(0.0, r.height - ScrollView::kScrollerSize);
    const double left = std::max(r.left, dirty.left);
    const double top = std::max(r.top, dirty.top);
    const double right = std::min(r.Right(), dirty.Right());
    const double bottom = std::min(r.top + r.height, dirty.top + dirty.height);
    // Bounds ending at 100 and a dirty area starting at 120 give left 120 and right 100: no
    // overlap.
    if (right <= left || bottom <= top)
        return;
    graphics.SetFillColor({ 0, 0, 0, 0.5f });
    graphics.FillRect({ left, top, right - left, bottom - top });
}

void TranslucentLayer::Close()
{
    RemoveAllChildren();
    RemoveFromParent();
    m_window = nullptr;
}
