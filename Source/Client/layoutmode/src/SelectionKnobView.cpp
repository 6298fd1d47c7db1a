/*
 * Draws one selection knob and turns mouse input on it into a resize by its delegate. A press, its
 * drag steps and the release become WillDragKnob, DraggingKnob and DidDragKnob, with points
 * converted to the event view. While the delegate says to ignore the mouse, events go to the
 * parent view. The last drag points are kept, so that a change of modifier keys can repeat the
 * step.
 */
#include "layoutmode/SelectionKnobView.h"

#include "layoutmode/ISelectionKnobViewDelegate.h"
#include "layoutmode/SelectionKnob.h"
#include "layoutmode/SelectionLayer.h"
#include "ViewZoom.h"

#include "framework/XResString.h"
#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"

#include <cairo.h>

#include <utility>

const igColor SelectionKnobView::kSelectionKnobColorDefaultStroke { 0.0f, 0.0f, 0.0f, 0.6f };
const igColor SelectionKnobView::kSelectionKnobColorSelectedStroke { 0.0f, 1.0f, 1.0f, 1.0f };

namespace {

constexpr int16_t kStrings = 129, kTitle = 1288, kLockedHelp = 1289, kHelp = 1290;

}

void SelectionKnobView::SetHitCode(int32_t code)
{
    // Diagonal for the corners, vertical for top and bottom, horizontal
    // for the sides.
    static constexpr CursorType kCursors[] = { kCursorResizeTopLeftBottomRight, kCursorResizeUpDown,
        kCursorResizeTopRightBottomLeft, kCursorResizeLeftRight, kCursorResizeLeftRight,
        kCursorResizeTopRightBottomLeft, kCursorResizeUpDown, kCursorResizeTopLeftBottomRight };
    m_hitCode = code;
    const bool knob = SelectionKnob::IsKnob(code);
    // The table is indexed by hit code, so the code is checked first. Other codes get the default
    // cursor, and it is left disabled for them.
    SetDefaultCursor(knob ? kCursors[code] : kCursorDefault);
    SetDefaultCursorEnabled(knob && m_style != kStyleLocked);
}

bool SelectionKnobView::Ignores() const
{
    // Without a delegate the knob doesn't ignore the mouse.
    return m_delegate && m_delegate->ShouldIgnoreMouseClick(*this);
}

bool SelectionKnobView::HitTest(const Vireo::CoordPoint& localPoint) const
{
    // An ignored knob reports no hit, even where the point lies inside it.
    return !Ignores() && DragHandlerView::HitTest(localPoint);
}

void SelectionKnobView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    const Vireo::CoordRect b = GetBounds();
    const double s = ViewZoom(*this);
    graphics.SaveState();
    if (cairo_t* cr = graphics.GetCairoContext()) {
        const bool sharp = m_delegate && m_delegate->ShouldDrawSharpKnob();
        cairo_set_antialias(cr, sharp ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    }
    if (m_style == kStyleLocked) {
        // Line widths are divided by the zoom to stay constant on screen: at zoom 2 this is 1
        // unit, still 2 pixels.
        graphics.SetLineWidth(2 / s);
        graphics.SetStrokeColor(SelectionLayer::kSelectionKnobColorLocked);
        graphics.StrokeLine({ b.left, b.top }, { b.Right(), b.Bottom() });
        graphics.StrokeLine({ b.Right(), b.top }, { b.left, b.Bottom() });
    } else {
        graphics.SetLineWidth(1 / s);
        graphics.SetFillColor(SelectionLayer::kSelectionKnobColorFill);
        graphics.SetStrokeColor(m_highlighted ? kSelectionKnobColorSelectedStroke : kSelectionKnobColorDefaultStroke);
        graphics.BeginPath();
        // The stroke is centred on its path, so the half-unit inset keeps a line one unit wide
        // inside the bounds.
        graphics.AddRect({ b.left + 0.5, b.top + 0.5, b.width - 1, b.height - 1 });
        graphics.FillAndStrokePath();
    }
    graphics.RestoreState();
}

Vireo::CoordPoint SelectionKnobView::InEventView(const Vireo::CoordPoint& p) const
{
    IView* to = m_eventView.get();
    // Without an event view the point stays in the knob's own coordinates.
    return to ? ConvertPointToView(p, to) : p;
}

void SelectionKnobView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event || event->button != 0)
        return;
    if (Ignores()) {
        // The base class never sees this press, so no knob drag starts from it.
        PassEventToView(GetParent(), *event);
        return;
    }
    DragHandlerView::OnMouseDown(event);
    if (m_delegate)
        m_delegate->WillDragKnob(*this, InEventView(event->location));
}

// True means the drag step was dealt with, which includes having no delegate to tell. False is
// returned only while the knob ignores the mouse.
bool SelectionKnobView::HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers)
{
    if (!m_delegate)
        return true;
    if (Ignores())
        return false;
    m_dragging = true;
    m_dragStart = InEventView(start);
    m_dragCurrent = InEventView(current);
    m_delegate->DraggingKnob(*this, m_dragStart, m_dragCurrent, modifiers);
    return true;
}

// Repeats the last step with the new modifiers, so the resize reacts to a key at once, without a
// mouse move. Outside a drag there are no points to repeat.
bool SelectionKnobView::OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event)
{
    DragHandlerView::OnKeyModifiersChanged(event);
    if (!m_dragging || !m_delegate || !event)
        return false;
    m_delegate->DraggingKnob(*this, m_dragStart, m_dragCurrent, event->modifiers);
    return true;
}

void SelectionKnobView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    // Reset before any early return, so that no path leaves the knob thinking it is still dragged.
    const bool dragged = std::exchange(m_dragging, false);
    if (!event)
        return;
    if (Ignores()) {
        DragHandlerView::OnMouseUp(event);
        PassEventToView(GetParent(), *event);
        return;
    }
    // Only a press the knob took ends a knob drag.
    const bool pressed = IsMouseDown();
    // The press state is read before this call because the base class handles the release here.
    DragHandlerView::OnMouseUp(event);
    if (!pressed || !m_delegate)
        return;
    const Vireo::CoordPoint end = InEventView(event->location);
    // A click without a drag step has no stored start, so the end point serves as both.
    m_delegate->DidDragKnob(*this, dragged ? m_dragStart : end, end, event->modifiers);
}

std::string SelectionKnobView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    return XGetResString(kStrings, kTitle).ToUTF8();
}

std::string SelectionKnobView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    return Automation_GetMeaningfulTitleForUserAsUTF8String();
}

std::string SelectionKnobView::Automation_GetLocalisedHelpTextAsUTF8String() const
{
    return XGetResString(kStrings, m_style == kStyleLocked ? kLockedHelp : kHelp).ToUTF8();
}

std::string SelectionKnobView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    // The title is the same for each knob, so the view ID is what tells them apart.
    return "Selection Knob: " + std::to_string(GetViewID());
}
