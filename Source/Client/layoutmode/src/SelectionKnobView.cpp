#include "layoutmode/SelectionKnobView.h"

#include "layoutmode/SelectionLayer.h"
#include "layoutmode/SelectionViewManager.h"
#include "layoutmode/ViewZoom.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"
#include "Lattice/igColor.h"

#include <cmath>

const igColor SelectionKnobView::kSelectionKnobColorDefaultStroke { 0.0f, 0.0f, 0.0f, 0.6f };
const igColor SelectionKnobView::kSelectionKnobColorSelectedStroke { 0.0f, 1.0f, 1.0f, 1.0f };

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

void SelectionKnobView::SetHighlighted(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    NeedsDisplay();
}

IView::CursorType SelectionKnobView::GetDefaultCursor() const
{
    // Diagonal for the corners, vertical for top and bottom, horizontal
    // for the sides.
    static constexpr int32_t kCursors[] = { 19, 18, 20, 17, 17, 20, 18, 19 };
    if (m_locked || m_hitCode < 0 || m_hitCode > 7)
        return kCursorArrow;
    return CursorType(kCursors[m_hitCode]);
}

void SelectionKnobView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    const double s = ViewZoom(*this);
    graphics.SaveState();
    if (m_locked) {
        graphics.SetLineWidth(2 / s);
        graphics.SetStrokeColor(SelectionLayer::kSelectionKnobColorLocked);
        graphics.StrokeLine({ b.left, b.top }, { b.Right(), b.Bottom() });
        graphics.StrokeLine({ b.Right(), b.top }, { b.left, b.Bottom() });
    } else {
        const Vireo::CoordRect r { b.left + 0.5, b.top + 0.5, b.width - 1, b.height - 1 };
        graphics.SetLineWidth(1 / s);
        graphics.SetFillColor(SelectionLayer::kSelectionKnobColorFill);
        graphics.SetStrokeColor(m_highlighted ? kSelectionKnobColorSelectedStroke : kSelectionKnobColorDefaultStroke);
        graphics.FillRect(r);
        graphics.StrokeRect(r);
    }
    graphics.RestoreState();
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
    SetHighlighted(true);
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
    SetHighlighted(false);
    m_manager.DidResizeSelection();
}

void SelectionKnobView::OnMouseUp(const IMouseButtonUpEvent*)
{
    // A knob pressed and released in place changes nothing.
    if (!m_tracking)
        return;
    m_tracking = false;
    SetHighlighted(false);
    m_manager.DidResizeSelection();
}
