/*
 * Shows one text in a view: draws it, blinks its caret, passes it the mouse, and scrolls the
 * enclosing document after its caret or selection. m_current is the text shown, either one lent
 * through SetText or the view's own m_default. The text is measured on a shared reference device
 * and gets the view's device only for the length of DrawView. The text reports changes back to the
 * view; redraw and size requests that come while m_drawing is set are posted and served later by
 * OnMessage, the others at once.
 */
#include "text/TextContentView.h"

#include "text/ITextViewDelegate.h"
#include "text/ReferenceGraphicsContextForXText.h"
#include "text/XInteractiveText.h"

#include "Lattice/IEvent.h"
#include "Lattice/IGraphics.h"

#include "AppKit/NSUserDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// One device on which texts are measured while no view draws them.
IGraphics* Reference()
{
    // Built at the first call and shared by every view until the program ends.
    static ReferenceGraphicsContextForXText reference;
    return reference.GetGraphicsContext();
}

// The fields are copied in the machine's own byte order with no padding; Unpack has to read the
// same three in the same order.
std::vector<uint8_t> Pack(double value, uint64_t sequence, int32_t extra)
{
    std::vector<uint8_t> out(sizeof value + sizeof sequence + sizeof extra);
    std::memcpy(out.data(), &value, sizeof value);
    std::memcpy(out.data() + sizeof value, &sequence, sizeof sequence);
    std::memcpy(out.data() + sizeof value + sizeof sequence, &extra, sizeof extra);
    return out;
}

void Unpack(const std::vector<uint8_t>& in, double& value, uint64_t& sequence, int32_t& extra)
{
    // Data that is too short leaves the outputs untouched. OnMessage then goes on with its zeros,
    // and sequence 0 is dropped as overtaken once a request has been counted.
    if (in.size() < sizeof value + sizeof sequence + sizeof extra)
        return;
    std::memcpy(&value, in.data(), sizeof value);
    std::memcpy(&sequence, in.data() + sizeof value, sizeof sequence);
    std::memcpy(&extra, in.data() + sizeof value + sizeof sequence, sizeof extra);
}

}

TextContentView::TextContentView(const Vireo::DBFontMapper& mapper) : m_mapper(mapper) {}

TextContentView::~TextContentView()
{
    StopDragScroll();
    StopCaretTimer();
    // A lent text can outlive the view and must not go on notifying it. That text must still exist
    // here, unless SetText has replaced it.
    Detach(m_current);
}

XText* TextContentView::CreateDefaultText()
{
    auto text = std::make_unique<XText>(m_mapper, Reference());
    const bool wasCurrent = m_current && m_current == m_default.get();
    // The new default is shown only if the old default, or nothing, was on view; a text lent
    // through SetText stays.
    if (wasCurrent || !m_current) {
        Detach(m_current);
        m_current = text.get();
        Attach(m_current);
    }
    // This destroys the old default, so m_current must already have been moved off it above.
    m_default = std::move(text);
    return m_default.get();
}

void TextContentView::Attach(XText* text)
{
    if (!text)
        return;
    text->SetIGraphics(Reference());
    text->SetTextNotification(this);
}

void TextContentView::Detach(XText* text)
{
    // Another view may have attached itself to the text since; clearing its registration would cut
    // that view off from the text.
    if (text && text->GetTextNotification() == this)
        text->SetTextNotification(nullptr);
}

// Shows a text that the caller keeps owning; null goes back to the default text. Passing the
// current text again is fine, since Attach registers it anew at the end.
void TextContentView::SetText(XText* text)
{
    Detach(m_current);
    // The size the last text asked for is not the new one's: it asks anew.
    if (text != m_current) {
        m_documentSize = {};
        m_explicitHeight = 0;
    }
    if (text) {
        m_current = text;
        // m_current is set before this test because IsInteractiveText looks at it.
        if (IsInteractiveText() && GetInteractiveText()->IsActive())
            StartCaretTimer();
    } else {
        StopCaretTimer();
        m_current = m_default.get();
    }
    // Makes the next SynchronizeText set the destination rectangle even if its numbers already
    // match.
    m_synchronised = false;
    Attach(m_current);
    NeedsDisplay();
}

bool TextContentView::IsInteractiveText() const { return GetInteractiveText() != nullptr; }

// The cast gives null both for a plain text and for no text at all, so callers need one test only.
XInteractiveText* TextContentView::GetInteractiveText() const { return dynamic_cast<XInteractiveText*>(m_current); }

void TextContentView::SynchronizeText(XText& text)
{
    const Vireo::CoordRect bounds = GetBounds();
    // The lines in sight are those the text has scrolled to inside its box.
    Vireo::CoordRect viewport = bounds;
    viewport.top += text.GetScrollOffset();
    // With the view at 0, 100 high, and a scroll offset of 30, the viewport runs from 30 to 130. A
    // view that has no size yet leaves the viewport alone.
    if (bounds.width > 0 && bounds.height > 0 && !(text.GetViewport() == viewport))
        text.SetViewport(viewport);
    // A size the text has asked for goes before the view's own; 0 means it has not asked.
    const double width = m_documentSize.width > 0 ? m_documentSize.width : bounds.width;
    const double height = m_documentSize.height > 0 ? m_documentSize.height : bounds.height;
    const Vireo::CoordRect& dest = text.GetDestinationRectangle();
    if (m_synchronised && dest.left == 0 && dest.top == 0 && dest.width == width && dest.height == height)
        return;
    // Compared before the rectangle is replaced, because dest may refer to the text's own
    // rectangle. A new height alone does not break the lines differently.
    const bool relayout = dest.width != width;
    text.SetDestinationRectangle({ 0, 0, width, height });
    // Lines laid out for another width are laid out again.
    if (relayout)
        text.ForceRecalculate(false);
    m_synchronised = true;
}

void TextContentView::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    XText* text = m_current;
    if (!text)
        return;
    // Raised before the text is synchronised, since laying it out can bring size requests, which
    // must be posted and not served in the middle of a draw.
    m_drawing = true;
    SynchronizeText(*text);
    // Swapped in only after SynchronizeText, so the layout is done on the reference device and
    // only the drawing on the view's.
    text->SetIGraphics(&graphics);
    const bool was = text->IsDrawingEnabled();
    text->SetDrawingEnabled(true);
    text->Draw();
    text->SetDrawingEnabled(was);
    if (XInteractiveText* interactive = GetInteractiveText()) {
        // Takes the caret's place from the text as just laid out. With reset false the phase
        // argument has no effect, and m_drawing keeps this from asking for another redraw.
        ForceUpdateCaretRect(false, m_phase);
        if (m_caretShown) {
            // One pixel wide, on whole pixels, in the text's colour.
            Vireo::CoordRect caret = m_caretRect;
            caret.left = std::floor(caret.left);
            caret.width = 1;
            // The first colour component is in the top byte: 0xFF000080 gives 1, 0, 0 and about
            // 0.5.
            const uint32_t c = interactive->GetDefaultStyle().color;
            graphics.SetFillColor({ float((c >> 24) & 0xFF) / 255.f, float((c >> 16) & 0xFF) / 255.f,
                float((c >> 8) & 0xFF) / 255.f, float(c & 0xFF) / 255.f });
            graphics.FillRect(caret);
        }
    }
    // The view's device is lent for this draw only; measuring between draws goes back to the
    // reference device.
    text->SetIGraphics(Reference());
    m_drawing = false;
}

namespace {

// A period in ticks of the caret timer; -1 without a setting.
int PeriodTicks(const char* key)
{
    // Presence is tested apart, since doubleForKey gives 0 for a missing key, just as for a stored
    // 0.
    std::optional<CFPropertyValue> value = NSUserDefaults::standardUserDefaults().objectForKey(key);
    if (!value)
        return -1;
    const double ms = NSUserDefaults::standardUserDefaults().doubleForKey(key);
    // With a tick of 0.05 s, 500 ms would give 500 / 50 = 10 ticks. A small positive setting is
    // raised to 1, because 0 has a meaning of its own for the off period.
    return ms <= 0 ? 0 : std::max(1, int(std::lround(ms / (TextContentView::kCaretTick * 1000))));
}

}

void TextContentView::StartCaretTimer()
{
    const int on = PeriodTicks(kBlinkPeriodOnKey), off = PeriodTicks(kBlinkPeriodOffKey);
    // An on period of 0 falls back to the default, while an off period of 0 is kept: OnTimer reads
    // it as a caret that does not blink.
    m_ticksOn = on > 0 ? on : kTicksPerPhase;
    m_ticksOff = off >= 0 ? off : kTicksPerPhase;
    // A running timer is kept, so repeated starts only begin the shown phase again.
    if (!m_caretTimer)
        m_caretTimer = AcquireTimer(kCaretTick);
    m_ticks = 0;
    m_phase = 1;
    ForceUpdateCaretRect(true, 1);
}

// Asks for no redraw itself; OnDeactivate and SetText do so after calling it. The zeroed id also
// tells OnPossibleCaretOrSelectionChange not to restart the blinking.
void TextContentView::StopCaretTimer()
{
    if (m_caretTimer)
        ReleaseTimer(m_caretTimer);
    m_caretTimer = 0;
    m_ticks = 0;
    m_phase = 0;
    m_caretShown = false;
}

// Reads the caret's place from the text and works out whether it shows. The phase argument counts
// only with reset; otherwise the current phase and tick count go on.
void TextContentView::ForceUpdateCaretRect(bool reset, int phase)
{
    if (reset) {
        m_ticks = 0;
        m_phase = phase;
    }
    XInteractiveText* text = GetInteractiveText();
    const Vireo::CoordRect rect = text ? text->GetAbsoluteCaretRect() : Vireo::CoordRect {};
    // During a draw no redraw is needed, as DrawView paints the caret after this call.
    if (!m_drawing && !(rect == m_caretRect))
        NeedsDisplay();
    m_caretRect = rect;
    m_caretShown = text && rect.height > 0 && m_phase == 1;
}

void TextContentView::OnTimer(uint64_t timerID)
{
    // The test for a non-zero id keeps a timer id of 0 from matching m_dragTimer at rest.
    if (timerID && timerID == m_dragTimer) {
        // The pointer rests past the edge: the last drag step again.
        XInteractiveText* text = GetInteractiveText();
        // OnSelectionDragScroll only clears the flag when scrolling ends; the timer itself is
        // released here at its next tick.
        if (!m_dragScrolling || !text) {
            StopDragScroll();
            return;
        }
        text->MouseDrag(m_lastDragPoint);
        NeedsDisplay();
        return;
    }
    if (timerID != m_caretTimer) {
        IView::OnTimer(timerID);
        return;
    }
    if (!IsInteractiveText())
        return;
    // A caret that does not blink stays on.
    if (m_ticksOff == 0)
        return;
    // m_ticks counts within the current phase: with 5 ticks on and 3 off, the caret shows for five
    // ticks and is hidden for three.
    if (++m_ticks < (m_phase ? m_ticksOn : m_ticksOff))
        return;
    m_ticks = 0;
    m_phase = m_phase ? 0 : 1;
    ForceUpdateCaretRect(false, m_phase);
    // The caret's rectangle has usually not changed, and then ForceUpdateCaretRect asks for no
    // redraw, so the new phase would not be seen without this.
    NeedsDisplay();
}

void TextContentView::OnActivate()
{
    if (IsInteractiveText())
        StartCaretTimer();
}

void TextContentView::OnDeactivate()
{
    StopCaretTimer();
    // Wipes the caret left by the last draw.
    NeedsDisplay();
}

// Sums up the selection from the text's three rectangles, skipping empty ones. The first in use
// gives the start and the last one the end: (50,0) sized 150x20 and (0,20) sized 80x20 give start
// (50,0), end (80,40) and a containing box from (0,0) to (200,40). With all three empty, selection
// is false; the caret is read either way.
TextContentView::SelectionState TextContentView::ReadSelectionState(XInteractiveText& text) const
{
    SelectionState state;
    state.valid = true;
    Vireo::CoordRect rects[3];
    text.GetAbsoluteSelectionRects(rects[0], rects[1], rects[2]);
    bool first = true;
    for (const Vireo::CoordRect& r : rects) {
        if (r.IsEmpty())
            continue;
        if (first) {
            state.start = { r.left, r.top };
            state.firstHeight = r.height;
        }
        state.lastHeight = r.height;
        state.containing = first ? r : state.containing.Union(r);
        state.end = { r.Right(), r.Bottom() };
        first = false;
    }
    state.selection = !first;
    state.caret = text.GetAbsoluteCaretRect();
    return state;
}

// Scrolls a rectangle, given in this view's coordinates, into sight and returns how far the
// visible part moved. Without an enclosing document that holds this view it does nothing and
// returns zero.
Vireo::CoordPoint TextContentView::ScrollRectIntoEnclosing(const Vireo::CoordRect& rect)
{
    IView* document = m_delegate ? m_delegate->GetEnclosingDocumentView() : nullptr;
    IView* textView = GetParent();
    if (!document || !textView || (document != this && !IsDescendantOf(document)))
        return {};
    const Vireo::CoordRect before = GetVisibleBounds();
    textView->ScrollRectToVisible(ConvertRectToView(rect, textView), true);
    const Vireo::CoordRect after = GetVisibleBounds();
    // An edge counts only if it moved outwards: a span of 100 to 300 that becomes 120 to 320 gives
    // 20, and 80 to 280 gives -20. A span that only shrinks gives 0.
    auto moved = [](double lowBefore, double lowAfter, double highBefore, double highAfter) {
        if (lowAfter < lowBefore)
            return lowAfter - lowBefore;
        if (highAfter > highBefore)
            return highAfter - highBefore;
        return 0.0;
    };
    return { moved(before.left, after.left, before.Right(), after.Right()),
        moved(before.top, after.top, before.Bottom(), after.Bottom()) };
}

void TextContentView::OnScrollSelectionIntoView(bool alsoEnclosing)
{
    XInteractiveText* text = GetInteractiveText();
    if (!text || !alsoEnclosing || (m_delegate && m_delegate->IsWindowUpdatingFrozen()))
        return;
    // A text laid out elsewhere (a layout text in its object's box) is
    // measured in this view's place first, or its caret seems far off.
    if (const Vireo::CoordRect& dest = text->GetDestinationRectangle();
        !m_synchronised && !GetBounds().IsEmpty() && (dest.left != 0 || dest.top != 0))
        SynchronizeText(*text);
    // m_previous still holds the state before the change, since OnPossibleCaretOrSelectionChange
    // refreshes it only after this call. With no valid earlier state both ends count as moved.
    const SelectionState now = ReadSelectionState(*text);
    const SelectionState& was = m_previous;
    const bool startMoved = !was.valid || !(now.start == was.start);
    const bool endMoved = !was.valid || !(now.end == was.end);
    if (now.selection && (startMoved || endMoved) && !m_dragScrolling) {
        // Both ends moved: the text brings the whole selection in itself.
        if (startMoved && endMoved)
            return;
        // A strip one line high at the end that moved.
        const double height = startMoved ? now.firstHeight : now.lastHeight;
        // A selection within one line is as high as its own box, and then the strip is 1 high.
        const double line = height < now.containing.height ? height : 1;
        const Vireo::CoordRect viewport = GetBounds();
        // True when r covers the whole view, as joining the view to it does not make it larger.
        auto inside = [&](const Vireo::CoordRect& r) { return !r.IsEmpty() && r.Union(viewport) == r; };
        const bool leftSelection = was.valid && inside(was.containing) && !inside(now.containing);
        // Measures how far the moved end lies from the matching edge of the selection's box. If
        // that is over a line, and the selection has just stopped covering the view, nothing is
        // scrolled.
        const bool far = startMoved ? now.start.y - now.containing.top > line : now.containing.Bottom() - now.end.y > line;
        if (leftSelection && far)
            return;
        // The strip hangs down from the start but reaches up from the end: end (80,40) with a line
        // of 20 gives the strip at (79,20), 1 wide and 20 high.
        ScrollRectIntoEnclosing(startMoved ? Vireo::CoordRect { now.start.x, now.start.y, 1, line }
                                           : Vireo::CoordRect { now.end.x - 1, now.end.y - line, 1, line });
        return;
    }
    // A caret that stays where it was is not scrolled to, so a notification without a move does
    // not pull the document back to it.
    const bool caretChanged = !was.valid || (was.caret.height > 0) != (now.caret.height > 0)
        || (now.caret.height > 0 && !(now.caret == was.caret));
    if (now.caret.height > 0 && caretChanged)
        ScrollRectIntoEnclosing({ now.caret.left, now.caret.top, 1, now.caret.height });
}

Vireo::CoordPoint TextContentView::GetSelectionDragScrollVector(
    const Vireo::CoordRect& visible, const Vireo::CoordPoint& point)
{
    // Less than 16 past an edge gives a step of 2, further out 10. For a span of 0 to 100, -5
    // gives -2, -16 gives -10, 100 gives 2 and 116 gives 10; the high edge itself already counts
    // as outside.
    auto axis = [](double p, double low, double high) {
        if (p < low)
            return low - p < 16 ? -2.0 : -10.0;
        if (p >= high)
            return p - high < 16 ? 2.0 : 10.0;
        return 0.0;
    };
    return { axis(point.x, visible.left, visible.Right()), axis(point.y, visible.top, visible.Bottom()) };
}

Vireo::CoordPoint TextContentView::DoubleWhereMoreShows(
    const Vireo::CoordPoint& steps, const Vireo::CoordRect& visible, const Vireo::CoordRect& bounds)
{
    // Doubles a step only if the bounds go on past the visible part on that side: -10 with the
    // visible top at 50 and the bounds' top at 0 becomes -20, but stays -10 once the visible top
    // is 0.
    auto axis = [](double step, double low, double high, double lowEdge, double highEdge) {
        if ((step < 0 && lowEdge < low) || (step > 0 && highEdge > high))
            return step * 2;
        return step;
    };
    return { axis(steps.x, visible.left, visible.Right(), bounds.left, bounds.Right()),
        axis(steps.y, visible.top, visible.Bottom(), bounds.top, bounds.Bottom()) };
}

void TextContentView::OnSelectionDragScroll(const Vireo::CoordPoint& point)
{
    if (m_delegate && m_delegate->IsWindowUpdatingFrozen())
        return;
    const Vireo::CoordRect visible = GetVisibleBounds();
    // The text scrolls inside its own box first; the document moves only when the text has no way
    // left to go.
    if (DragScrollText(visible, point))
        return;
    Vireo::CoordPoint vector = GetSelectionDragScrollVector(visible, point);
    if (m_delegate)
        vector = m_delegate->DragScrollSteps(vector, visible, GetBounds());
    if (vector.x == 0 && vector.y == 0) {
        // The timer is left running and is released by OnTimer, which finds the flag cleared.
        m_dragScrolling = false;
        return;
    }
    m_dragScrolling = true;
    // Asking for the visible part shifted by the step makes the enclosing view scroll by about
    // that step.
    ScrollRectIntoEnclosing({ visible.left + vector.x, visible.top + vector.y, visible.width, visible.height });
    // The pointer rests while the content moves beneath it, so in view coordinates it moves along:
    // (50,310) with a step of (0,10) becomes (50,320). OnTimer repeats the drag from there.
    m_lastDragPoint = { point.x + vector.x, point.y + vector.y };
    if (!m_dragTimer)
        m_dragTimer = AcquireTimer(kDragScrollTick);
}

// Scrolls the text inside its box by one step and tells whether it did; false leaves the step to
// the enclosing document.
bool TextContentView::DragScrollText(const Vireo::CoordRect& visible, const Vireo::CoordPoint& point)
{
    XText* text = m_current;
    const int32_t max = text ? text->GetMaxScrollOffset() : 0, offset = text ? text->GetScrollOffset() : 0;
    // Also covers a missing text, for which both values are 0, so text is not null below.
    if (max <= 0)
        return false;
    // The text's box as far as it shows; past its top or bottom the text
    // scrolls inside it while it can.
    const Vireo::CoordRect& dest = text->GetDestinationRectangle();
    const double top = std::max(dest.top, visible.top), bottom = std::min(dest.Bottom(), visible.Bottom());
    if (bottom <= top)
        return false;
    const Vireo::CoordRect box { visible.left, top, visible.width, bottom - top };
    Vireo::CoordPoint steps { 0, GetSelectionDragScrollVector(box, point).y };
    // At the first or last line the text cannot go further that way, and the document takes over.
    if (!((steps.y < 0 && offset > 0) || (steps.y > 0 && offset < max)))
        return false;
    // The whole text, of which the box shows a part.
    const Vireo::CoordRect extent { box.left, box.top - offset, box.width, box.height + max };
    if (m_delegate)
        steps = m_delegate->DragScrollSteps(steps, box, extent);
    // Keeps the offset within 0 and max: at an offset of 30 with a maximum of 200, the step is
    // held between -30 and 170.
    const int32_t delta = std::clamp(int32_t(steps.y), -offset, max - offset);
    text->Internal_ScrollDelta(delta);
    m_dragScrolling = true;
    // The point stays as it is, unlike in OnSelectionDragScroll, because the view itself does not
    // move.
    m_lastDragPoint = point;
    if (!m_dragTimer)
        m_dragTimer = AcquireTimer(kDragScrollTick);
    return true;
}

void TextContentView::StopDragScroll()
{
    m_dragScrolling = false;
    if (m_dragTimer)
        ReleaseTimer(m_dragTimer);
    m_dragTimer = 0;
}

// Called by the text after a change. While m_hold is set, the caret, the scrolling and m_previous
// are left alone; OnMouseUp clears it and calls this again to catch up.
void TextContentView::OnPossibleCaretOrSelectionChange(XText*)
{
    // Begins a new shown phase, so the caret can be seen right after it moves. Without a running
    // timer the caret is off and stays so.
    if (!m_hold && m_caretTimer)
        ForceUpdateCaretRect(true, 1);
    if (m_drawing)
        PostMessage(GetViewID(), {}, kRedraw);
    else
        NeedsDisplay();
    if (XInteractiveText* text = GetInteractiveText(); text && !m_hold) {
        // A move of the caret or of one end of the selection keeps it in
        // the enclosing document's view.
        OnScrollSelectionIntoView(true);
        // Read again after scrolling, as the baseline for the next change.
        m_previous = ReadSelectionState(*text);
    }
    if (m_delegate)
        m_delegate->TextMayHaveChanged();
}

void TextContentView::OnDrawNotification(const Vireo::CoordRect* rect)
{
    if (m_drawing) {
        // The posted message carries no rectangle, so the whole view is redrawn later.
        PostMessage(GetViewID(), {}, kRedraw);
        return;
    }
    if (rect)
        NeedsDisplayInRect(*rect);
    else
        NeedsDisplay();
}

void TextContentView::HeightChangeRequest(double height, bool)
{
    // The count lets a late message be recognised: if request 1 is posted during a draw and
    // request 2 is served before it arrives, 1 is less than 2 and is dropped.
    const uint64_t sequence = ++m_heightSequence;
    if (m_drawing)
        PostMessage(GetViewID(), Pack(height, sequence, 0), kHeightRequest);
    else
        ServiceHeight(height, sequence);
}

void TextContentView::WidthChangeRequest(double width, const Vireo::ParagraphStyle::Justification& j, bool)
{
    const uint64_t sequence = ++m_widthSequence;
    if (m_drawing)
        PostMessage(GetViewID(), Pack(width, sequence, int32_t(j)), kWidthRequest);
    else
        ServiceWidth(width, int32_t(j), sequence);
}

void TextContentView::ServiceHeight(double height, uint64_t sequence)
{
    // A request overtaken by a newer one is dropped.
    if (sequence < m_heightSequence)
        return;
    // A text with a scroll bar scrolls itself inside this view (there is no
    // scroll view around it): its document stays the view's height.
    if (m_current && m_current->WantsVerticalScrollbar())
        return;
    // Recorded before the delegate is told, so that a resize it starts finds the new height in
    // SynchronizeText.
    m_explicitHeight = height;
    m_documentSize.height = height;
    m_synchronised = false;
    if (m_delegate && !(m_current && m_current->WantsVerticalScrollbar()))
        m_delegate->RequestNewHeight(height);
}

void TextContentView::ServiceWidth(double width, int justification, uint64_t sequence)
{
    if (sequence < m_widthSequence)
        return;
    m_documentSize.width = width;
    m_synchronised = false;
    // A mask text's width is still recorded for the layout; only the delegate is not asked for
    // room.
    if (m_delegate && !(m_current && m_current->IsMaskTextEnabled()))
        m_delegate->RequestNewWidth(width, justification);
}

void TextContentView::OnMessage(int32_t message, const std::vector<uint8_t>& data)
{
    double value = 0;
    uint64_t sequence = 0;
    int32_t extra = 0;
    switch (message) {
    case kWidthRequest:
        Unpack(data, value, sequence, extra);
        ServiceWidth(value, extra, sequence);
        return;
    case kHeightRequest:
        Unpack(data, value, sequence, extra);
        ServiceHeight(value, sequence);
        return;
    case kRedraw:
        NeedsDisplay();
        return;
    default:
        IView::OnMessage(message, data);
    }
}

Vireo::CoordRect TextContentView::GetViewportInDocument() { return ConvertRectToView(GetBounds(), nullptr); }

igColor TextContentView::GetTextBackgroundColor()
{
    if (m_delegate)
        return m_delegate->GetTextBackgroundColor();
    return IsInteractiveText() ? igColor { 0, 0.01f, 0.02f, 1.0f } : igColor::kWhite;
}

void TextContentView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    XInteractiveText* text = GetInteractiveText();
    m_pressInSelection = false;
    if (!event || !text || event->button != 0 || (m_delegate && !m_delegate->ShouldHandleMouseClick(event))) {
        IView::OnMouseDown(event);
        return;
    }
    // The text must match the view's present size before a point is looked up in it.
    SynchronizeText(*text);
    const bool extend = (event->modifiers & IEvent::kShiftKey) != 0;
    // Kept for ClickAtPress, which may run only at a later drag or at the release.
    m_pressPoint = event->location;
    m_pressModifiers = event->modifiers;
    // A plain press inside the selection may begin a drag of it, so the click is held back.
    // OnMouseDrag carries it out if the delegate declines the drag, OnMouseUp if no drag came.
    // Without a delegate the click happens at once.
    if (m_delegate && !extend && event->clickCount <= 1 && text->IsPointInSelection(event->location)) {
        m_pressInSelection = true;
        return;
    }
    ClickAtPress(*text);
}

// Uses the stored press and not the current event, so a click held back still lands where the
// button went down.
void TextContentView::ClickAtPress(XInteractiveText& text)
{
    const bool was = text.IsDrawingEnabled();
    text.SetDrawingEnabled(true);
    text.MouseClick(m_pressPoint, (m_pressModifiers & IEvent::kShiftKey) != 0, m_pressModifiers);
    text.SetDrawingEnabled(was);
    NeedsDisplay();
}

void TextContentView::OnMouseDrag(const IMouseDragEvent* event)
{
    XInteractiveText* text = GetInteractiveText();
    if (!event || !text) {
        IView::OnMouseDrag(event);
        return;
    }
    if (m_pressInSelection) {
        // Small movements do not count as a drag yet: a move of 3 across and 4 down is a distance
        // of 5, measured from the press.
        if (std::hypot(event->location.x - m_pressPoint.x, event->location.y - m_pressPoint.y) < kDragThreshold)
            return;
        m_pressInSelection = false;
        // Holds a reference to the view while the delegate's code runs.
        IViewReference keep(this);
        if (m_delegate && m_delegate->DragSelection(event))
            return;
        // The delegate declined, so the press is made up for first; the drag below then selects
        // from the press point.
        ClickAtPress(*text);
    }
    m_hold = false;
    text->MouseDrag(event->location);
    NeedsDisplay();
}

void TextContentView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    XInteractiveText* text = GetInteractiveText();
    if (!event || !text || event->button != 0) {
        IView::OnMouseUp(event);
        return;
    }
    StopDragScroll();
    // The press in the selection never became a drag, so it was a plain click, made now before the
    // text hears of the release. The flag is cleared before the click runs.
    if (std::exchange(m_pressInSelection, false))
        ClickAtPress(*text);
    text->MouseUp(event->location);
    NeedsDisplay();
    if (m_delegate)
        m_delegate->DidHandleMouseUp(event);
    // Does what was put off while m_hold was set; the flag has to be cleared first, or the call
    // would skip it again.
    if (m_hold) {
        m_hold = false;
        OnPossibleCaretOrSelectionChange(text);
    }
}
