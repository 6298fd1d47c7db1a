#include "layoutmode/SelectionKnobView.h"

#include "layoutmode/SelectionViewManager.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"

#include <cmath>

SelectionKnobView::SelectionKnobView(SelectionViewManager& manager, int32_t hitCode)
    : m_manager(manager), m_hitCode(hitCode)
{
}

void SelectionKnobView::Place(const Vireo::CoordPoint& centre, double side)
{
    // Whole pixels: the far edge rounded minus the rounded origin.
    const double left = std::round(centre.x - side / 2), top = std::round(centre.y - side / 2);
    SetFrame({ left, top, std::round(centre.x + side / 2) - left, std::round(centre.y + side / 2) - top });
}

void SelectionKnobView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    graphics.SetFillColor(m_locked ? igColor { 0.6f, 0.6f, 0.6f, 1 } : igColor::kBlack);
    graphics.FillRect(b);
    if (b.width > 2 && b.height > 2) {
        graphics.SetFillColor(igColor::kWhite);
        graphics.FillRect({ b.left + 1, b.top + 1, b.width - 2, b.height - 2 });
    }
}

Vireo::CoordPoint SelectionKnobView::InLayoutView(const Vireo::CoordPoint& p) const
{
    return GetParent() ? ConvertPointToView(p, GetParent()) : p;
}

void SelectionKnobView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event || event->button != 0 || m_locked || !m_manager.WillModifyLayout())
        return;
    m_tracking = true;
    m_manager.WillResizeSelection(m_hitCode);
}

void SelectionKnobView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!m_tracking || !event)
        return;
    m_manager.ResizeSelection(InLayoutView(event->downLocation), InLayoutView(event->location), event->modifiers);
}

void SelectionKnobView::OnMouseDragEnd(const IMouseDragEvent*)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    m_manager.DidResizeSelection();
}

void SelectionKnobView::OnMouseUp(const IMouseButtonUpEvent*)
{
    // A knob pressed and released in place changes nothing.
    if (!m_tracking)
        return;
    m_tracking = false;
    m_manager.DidResizeSelection();
}
