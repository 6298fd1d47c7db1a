/*
 * Turns mouse clicks, drags and drop tracking into selections and a drop caret. MouseClick works
 * out a range and an anchor from the click count, MouseDrag extends from that anchor by the same
 * unit, and StoreDragRange passes the range on to XText. A click alone does not change the stored
 * selection; that waits for the first effective drag or for MouseUp. DragWithin and DragLeave
 * stand apart from this and keep the caret that shows where dragged text would land.
 */
#include "text/XInteractiveText.h"

#include "framework/CocoaAssists.h"
#include "framework/XURL.h"

#include <algorithm>

namespace {
constexpr uint32_t kNone = Vireo::TextBuffer::kNone;
}

// Returns true when the position is the end of the line that was hit, which callers need because
// that offset can also be the start of the next line. Points above the first paragraph give 0,
// other points outside the lines give the text length.
bool XInteractiveText::GetMousePosition(uint32_t& position, LineLocator& line, const Vireo::CoordPoint& p, uint32_t* raw)
{
    const Vireo::CoordPoint origin = GetDrawingOrigin();
    Vireo::CoordPoint rel { p.x - origin.x, p.y - origin.y };
    line = m_model.GetLineLocatorFromPoint(rel);
    bool atEnd = false;
    if (line.IsValid()) {
        XTextLine* l = m_model.GetLine(line);
        position = l->GetPositionFromWidth(rel.x);
        // No offset was found for this width, so the line start is used.
        if (position == 0xFFFFFFFF)
            position = l->GetPosition();
        atEnd = position == l->GetEnd();
    } else if (m_model.GetParagraphCount() > 0 && rel.y < m_model.GetParagraph(0)->GetTop()) {
        position = 0;
    } else {
        position = GetLength();
    }
    if (raw)
        *raw = position;
    return atEnd;
}

bool XInteractiveText::GetMousePosition(uint32_t& position, const Vireo::CoordPoint& p, uint32_t* raw)
{
    LineLocator l;
    return GetMousePosition(position, l, p, raw);
}

// Finds the word at a position, or the gap between words when the position is on a break. In "one
// two", position 4 gives the gap 3 to 5 and position 6 gives the word 5 to 8. Word ends are
// offsets of the last character, hence the + 1. Empty text leaves start and end untouched, so
// callers must initialise them.
void XInteractiveText::FindWord(uint32_t& start, uint32_t& end, uint32_t position) const
{
    uint32_t len = GetLength();
    if (len == 0)
        return;
    uint32_t p = position >= len ? len - 1 : position;
    const auto& b = GetBuffer();
    if (b.IsWordBreak(p, m_locale)) {
        // The test for 0 keeps p - 1 from wrapping around.
        uint32_t pe = p > 0 ? b.FindPrevWordEnd(p - 1, m_locale) : kNone;
        start = pe == kNone ? 0 : pe + 1;
        uint32_t nb = b.FindNextWordBegin(p, m_locale);
        end = nb == kNone ? len : nb;
    } else {
        uint32_t pb = b.FindPrevWordBegin(p, m_locale);
        start = pb == kNone ? 0 : pb;
        uint32_t ne = b.FindNextWordEnd(p, m_locale);
        end = ne == kNone ? len : ne + 1;
    }
}

void XInteractiveText::MouseClick(const Vireo::CoordPoint& p, bool extend, uint64_t modifiers)
{
    m_extend = extend;
    // Returns before m_mouseDown is set, so this click starts no drag in empty text.
    if (GetLength() == 0)
        return;
    m_dragSide = 0;
    m_dragStored = false;
    m_openURLOnUp = modifiers & (1u << 4);
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    // The current selection is the starting range; extending clicks build on it, and a fifth or
    // later repeat keeps it unchanged.
    m_anchorStart = m_rangeStart = m_prevStart = s;
    m_anchorEnd = m_rangeEnd = m_prevEnd = e;
    LineLocator line;
    m_mouseAtLineEnd = GetMousePosition(m_mousePos, line, p, &m_mouseRaw);
    uint32_t now = m_ticks();
    // A repeat must hit the same position within the double-click time of the previous click. The
    // count then selects a word, a line, a paragraph and finally the whole text.
    bool repeated = m_mousePos == m_lastClickPos && m_clickCount > 0 && m_clickTick + XEvt::GetDblTime() >= now;
    if (repeated) {
        int before = m_clickCount;
        m_clickCount = std::min(m_clickCount + 1, 5);
        uint32_t us = 0, ue = 0;
        bool unit = false;
        switch (before) {
        case 1: {
            uint32_t raw = m_mouseRaw;
            // The hit position can lie to the right of the pointer. If it is 3 and its x is beyond
            // the pointer, the pointer is over character 2, and the word must be looked up there.
            if (line.IsValid() && raw > 0 && m_model.GetLine(line)->CharOffsetToPosition(raw).x > p.x - m_dest.left)
                --raw;
            FindWord(us, ue, raw);
            if (!extend) {
                m_rangeStart = m_anchorStart = us;
                m_rangeEnd = m_anchorEnd = ue;
                m_activeEnd = 1;
            } else if (m_activeEnd == 1) {
                m_rangeEnd = ue;
                m_anchorStart = m_anchorEnd = m_rangeStart;
            } else {
                m_rangeStart = us;
                m_anchorStart = m_anchorEnd = m_rangeEnd;
            }
            break;
        }
        case 2:
            if (line.IsValid()) {
                us = m_model.GetLine(line)->GetPosition();
                ue = m_model.GetLine(line)->GetEnd();
                unit = true;
            }
            break;
        case 3:
            us = FindStartOfParagraph(m_mousePos, true);
            ue = FindEndOfParagraph(m_mousePos, true);
            unit = true;
            break;
        case 4:
            m_rangeStart = m_anchorStart = 0;
            m_rangeEnd = m_anchorEnd = GetLength();
            m_activeEnd = 1;
            break;
        default: break;
        }
        if (unit) {
            if (!extend) {
                m_rangeStart = m_anchorStart = us;
                m_rangeEnd = m_anchorEnd = ue;
                m_activeEnd = 1;
            } else {
                m_rangeStart = std::min(m_prevStart, us);
                m_rangeEnd = std::max(m_prevEnd, ue);
                m_anchorStart = m_anchorEnd = m_activeEnd == 1 ? m_rangeStart : m_rangeEnd;
            }
        }
    } else {
        m_clickCount = 1;
        m_lastClickPos = m_mousePos;
        uint32_t pos = m_mousePos;
        if (!extend) {
            m_rangeStart = m_rangeEnd = m_anchorStart = m_anchorEnd = pos;
        } else if (m_activeEnd == 1) {
            // Crossing the fixed end swaps the ends. With 5 to 9 selected and the end active, a
            // click at 2 gives 2 to 5 with the start active.
            if (pos < m_rangeStart) {
                m_anchorStart = m_anchorEnd = m_rangeStart;
                m_rangeStart = pos;
                m_activeEnd = 0;
            } else {
                m_rangeEnd = pos;
                m_anchorStart = m_anchorEnd = m_rangeStart;
            }
        } else {
            if (pos > m_rangeEnd) {
                m_anchorStart = m_anchorEnd = m_rangeEnd;
                m_rangeStart = m_rangeEnd;
                m_rangeEnd = pos;
                m_activeEnd = 1;
            } else {
                m_rangeStart = pos;
                m_anchorStart = m_anchorEnd = m_rangeEnd;
            }
        }
    }
    m_clickTick = now;
    m_mouseDown = true;
    m_waitingForDelay = true;
    m_dragging = false;
}

void XInteractiveText::StoreDragRange()
{
    uint32_t a = m_rangeStart, b = m_rangeEnd;
    CaretSide side = kCaretNone;
    // A caret at a line end shares its offset with the start of the next line. It is stored one
    // grapheme back with the line-end side, so that it stays on the line that was clicked.
    if (m_mouseAtLineEnd && a == b && a != 0 && a < GetLength()) {
        a = b = GetBuffer().PrevGrapheme(a);
        side = kCaretAtLineEnd;
    }
    m_dragSide = side;
    XText::SetSelection(a, b, side);
    m_dragStored = true;
}

void XInteractiveText::MouseDrag(const Vireo::CoordPoint& p)
{
    if (!m_mouseDown)
        return;
    if (m_waitingForDelay) {
        // Movement in the first 10 ticks after the click is ignored, so a slightly shaky click
        // does not become a drag.
        if (m_ticks() - m_clickTick <= 10)
            return;
        if (GetSelectionStart() == GetSelectionEnd())
            Internal_HideSelection();
        m_waitingForDelay = false;
        m_dragging = true;
    }
    if (!m_dragging)
        return;
    m_prevStart = m_rangeStart;
    m_prevEnd = m_rangeEnd;
    // Scrolling comes before the hit test, so the position is looked up in the scrolled view.
    OnSelectionDragScroll(p);
    LineLocator line;
    uint32_t pos = 0, raw = 0;
    m_mouseAtLineEnd = GetMousePosition(pos, line, p, &raw);
    uint32_t len = GetLength();
    if (m_clickCount <= 4) {
        uint32_t us = pos, ue = pos;
        // The anchor unit stays selected whichever way the drag goes. With word 4 to 7 as anchor,
        // dragging back into word 0 to 3 gives 0 to 7 with the start active.
        if (pos < m_anchorStart) {
            if (m_clickCount == 4) us = FindStartOfParagraph(pos, true);
            else if (m_clickCount == 3 && line.IsValid()) us = m_model.GetLine(line)->GetPosition();
            else if (m_clickCount == 2) FindWord(us, ue, raw);
            m_rangeStart = us;
            m_rangeEnd = m_anchorEnd;
            m_activeEnd = 0;
        } else if (pos > m_anchorEnd) {
            if (m_clickCount == 4) ue = FindEndOfParagraph(pos, true);
            else if (m_clickCount == 3 && line.IsValid()) ue = m_model.GetLine(line)->GetEnd();
            else if (m_clickCount == 2) { uint32_t ws = 0; FindWord(ws, ue, raw); }
            m_rangeStart = m_anchorStart;
            m_rangeEnd = ue;
            m_activeEnd = 1;
        } else {
            m_rangeStart = m_anchorStart;
            m_rangeEnd = m_anchorEnd;
            if (m_clickCount == 2 && pos == m_anchorEnd) {
                uint32_t ws = 0, we = 0;
                FindWord(ws, we, raw);
                // Reaching the anchor's end takes in the unit that follows, and max keeps the
                // range from shrinking below the anchor.
                m_rangeEnd = std::max(m_anchorEnd, we);
            }
            m_activeEnd = 1;
        }
    }
    m_rangeEnd = std::min(m_rangeEnd, len);
    m_rangeStart = std::min(m_rangeStart, m_rangeEnd);
    if (m_rangeStart != m_prevStart || m_rangeEnd != m_prevEnd || !m_dragStored)
        StoreDragRange();
}

void XInteractiveText::MouseUp(const Vireo::CoordPoint&)
{
    if (!m_mouseDown)
        return;
    // A click without a drag gets its selection here, and the address lookup below reads that
    // stored selection.
    if (!m_dragStored)
        StoreDragRange();
    // XSendURL opens web and mail addresses directly and any other scheme
    // only once the user confirms.
    Vireo::unistring url;
    if (m_openURLOnUp && XFindURL(url, GetBuffer(), GetSelectionStart(), GetSelectionEnd()))
        XSendURL(url);
    if (GetSelectionStart() == GetSelectionEnd())
        ScrollToSelection(false);
    m_mouseDown = m_waitingForDelay = m_dragging = false;
}

void XInteractiveText::DragWithin(const Vireo::CoordPoint& p)
{
    uint32_t pos = 0;
    GetMousePosition(pos, p);
    if (pos == m_dragPos)
        return;
    m_dragPos = pos;
    m_dropCaretShown = false;
    bool was = IsDrawingEnabled();
    SetDrawingEnabled(true);
    EnsureModelIsUpToDate();
    m_drawingEnabled = was;
    Vireo::CoordRect r = Internal_CalculateCaretRectangle(pos, kCaretNone);
    // Dropping at the present caret would move nothing, so no drop caret is shown there.
    if (GetSelectionStart() == GetSelectionEnd() && pos == GetSelectionStart())
        return;
    r.Offset(GetDrawingOrigin().x, GetDrawingOrigin().y);
    r.width = 1.0;
    m_dropCaret = r;
    m_dropCaretShown = true;
}

void XInteractiveText::DragLeave()
{
    m_dropCaretShown = false;
    // No real position equals this value, so the next DragWithin computes the caret afresh.
    m_dragPos = 0xFFFFFFFF;
}
