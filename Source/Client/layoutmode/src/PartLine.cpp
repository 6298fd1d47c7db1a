/*
 * Lets a part's boundary line be dragged and draws it through the middle of its frame. A press
 * selects the part and starts the drag, the drag's begin lets the delegate take its undo snapshot,
 * and the release reports the final point.
 */
#include "layoutmode/PartLine.h"

#include "layoutmode/IPartElementDelegate.h"
#include "ViewZoom.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"

#include <cmath>

namespace {

const igColor kPartLineColor { 0.6078f, 0.6078f, 0.6078f, 0.5f };

}

bool PartLine::ShouldIgnoreEvent(const IEvent& event)
{
    // Other buttons and presses with the pass-on modifier go to the parent, as do events that the
    // base class ignores.
    if (event.GetType() == IEvent::kMouseDown) {
        const auto& down = static_cast<const IMouseButtonDownEvent&>(event);
        if (down.button != 0 || (down.modifiers & kPassOnModifier))
            return true;
    }
    return PartElementView::ShouldIgnoreEvent(event);
}

void PartLine::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event || PassedOn(*event) || !m_delegate->CanModifyLayout())
        return;
    m_delegate->SelectPart(*this);
    StartDrag(*event);
}

void PartLine::OnMouseDragBegin(const IMouseDragEvent* event)
{
    if (!event || PassedOn(*event) || !m_dragging)
        return;
    m_delegate->WillDragPartElement(*this);
}

// Merely passes on ignored events; the drag itself is closed in OnMouseUp.
void PartLine::OnMouseDragEnd(const IMouseDragEvent* event)
{
    if (event)
        PassedOn(*event);
}

void PartLine::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event || PassedOn(*event))
        return;
    // The delegate may remove this line with the part.
    const Vireo::RefCountedObjPtr<PartLine> keep(this);
    // Read before EndDrag clears it.
    const bool dragging = m_dragging;
    Track(*event);
    EndDrag();
    if (dragging)
        m_delegate->DidDraggedPartElement(*this, event->location);
}

IView::CursorType PartLine::GetDefaultCursor() const
{
    // With other tools the line is not draggable, so the parent's cursor shows through.
    if (m_delegate && m_delegate->GetDocWindow().GetControlMgr().GetCurrentTool() == ControlMgr::kPointerTool)
        return kCursorHorizontalRuler;
    return GetParent() ? GetParent()->GetDefaultCursor() : kCursorArrow;
}

void PartLine::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    graphics.SetStrokeColor(kPartLineColor);
    // Stays one screen unit thick at any zoom.
    graphics.SetLineWidth(1 / ViewZoom(*this));
    const double y = b.top + b.height / 2;
    graphics.StrokeLine({ b.left, y }, { b.Right(), y });
}
