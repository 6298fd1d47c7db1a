/*
 * Draws a translucent grey area with a darker left edge that the user can drag. A press on the
 * edge sets m_dragging if the delegate allows the change, and the drag events do nothing without
 * it. The view does not move its own frame here: it sends the wanted edge to the delegate, which
 * is asked to save on mouse up.
 */
#include "docwindow/ExplicitLayoutWidthView.h"

#include "Lattice/IGraphics.h"
#include "docwindow/DynamicTooltip.h"
#include "docwindow/IExplicitLayoutWidthViewDelegate.h"

#include <cmath>

const igColor ExplicitLayoutWidthView::kGrayFill { 0.8f, 0.8f, 0.8f, 0.5f };
const igColor ExplicitLayoutWidthView::kLayoutEdgeColor { 0.39f, 0.39f, 0.39f, 1.0f };

bool ExplicitLayoutWidthView::EdgeWasHit(const Vireo::CoordPoint& p) const
{
    const Vireo::CoordRect b = GetBounds();
    return b.left <= p.x && p.x < b.left + kEdgeWidth && b.top <= p.y && p.y < b.Bottom();
}

void ExplicitLayoutWidthView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    g.SaveState();
    g.SetFillColor(kGrayFill);
    g.FillRect(b);
    g.SetFillColor(kLayoutEdgeColor);
    g.FillRect({ b.left, b.top, 1.0, b.height });
    g.RestoreState();
}

void ExplicitLayoutWidthView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!EdgeWasHit(event->location) || !m_delegate || !m_delegate->WillModifyLayout())
        return;
    m_dragging = true;
    m_lastRootLocation = event->rootLocation;
    m_delegate->UpdateMinLayoutWidth();
}

void ExplicitLayoutWidthView::OnMouseDragBegin(const IMouseDragEvent*)
{
    if (m_dragging && m_delegate)
        m_delegate->WillDragExplicitLayoutWidth();
}

void ExplicitLayoutWidthView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!m_dragging || !m_delegate)
        return;
    // The view moves while it is dragged: the movement is measured in the root's terms.
    const double dx = event->rootLocation.x - m_lastRootLocation.x;
    // Moving the reference on makes each dx the step since the last event, added to the frame as
    // it now stands. With the frame at 300 and the mouse going from 310 to 314, the edge becomes
    // 304.
    m_lastRootLocation = event->rootLocation;
    const double edge = std::round(GetFrame().left + dx);
    m_delegate->OnDragExplicitLayoutWidth(event->location, edge);
}

void ExplicitLayoutWidthView::OnMouseDragEnd(const IMouseDragEvent*)
{
    if (m_dragging && m_delegate)
        m_delegate->DidDragExplicitLayoutWidth();
}

void ExplicitLayoutWidthView::OnMouseUp(const IMouseButtonUpEvent*)
{
    // The save follows any accepted press, even one without movement. The flag is cleared also
    // when the delegate is gone.
    if (m_dragging) {
        m_dragging = false;
        if (m_delegate)
            m_delegate->SaveExplicitLayoutWidth();
    }
    DynamicTooltip::Hide();
}
