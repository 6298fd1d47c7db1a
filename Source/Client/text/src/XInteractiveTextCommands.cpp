/*
 * Turns editing commands into selection changes and erasures. The movement methods work out a new
 * range from the adjusted selection, the caret side and m_activeEnd, then mostly pass it to
 * SetSel, which stores it and scrolls. Extending moves the active end and keeps the other as
 * anchor; when the active end crosses the anchor, the range is put back in order and m_activeEnd
 * switches. Word and line deletions reuse the extend commands to choose what to erase.
 */
#include "text/XInteractiveText.h"

#include <algorithm>

namespace {
constexpr uint32_t kNone = Vireo::TextBuffer::kNone;
}

void XInteractiveText::SetSel(uint32_t a, uint32_t b, CaretSide side)
{
    // The side is compared too, because the same position can be shown at the end of one line or
    // the start of the next. SetSel leaves m_activeEnd to its callers.
    if (a == GetAdjustedSelectionStart() && b == GetAdjustedSelectionEnd() && side == m_caretSide)
        return;
    XText::SetSelection(a, b, side);
    ScrollToSelection(false);
}

Vireo::Error XInteractiveText::InputCommand(Command c, int)
{
    switch (c) {
    case kInsertReturn:
    case kInsertReturnKeepStyle: {
        uint32_t oldStart = GetSelectionStart();
        // The style has to be read before the insertion, which moves the caret into the new
        // paragraph. It comes from the preceding character, or from position 0 at the start; a
        // caret inside the text uses the insertion style instead.
        Vireo::CharacterStyle before = GetStyle(oldStart > 0 ? oldStart - 1 : 0);
        if (oldStart < GetLength() && oldStart == GetSelectionEnd())
            before = GetInsertionStyle(oldStart);
        Vireo::Error err = InputSelection(u"\r");
        if (err)
            return Vireo::Error(err.Code(), 0);
        if (c == kInsertReturnKeepStyle) {
            uint32_t p = GetSelectionStart();
            if (!before.ConcreteEquality(GetStyle(p))) {
                Vireo::CharacterStyle s = before;
                s.mask = Vireo::CharacterStyle::kMaskAll;
                // The length is 0, so no existing character is restyled; the earlier style is set
                // as typing style with all its fields enabled by the mask.
                SetStyle(p, 0, s, kTypingStyle);
            }
        }
        return {};
    }
    case kDeleteBackward: {
        // An end of 0 means a caret at the very start, with nothing before it to delete.
        if (GetSelectionEnd() == 0)
            return {};
        if (GetSelectionStart() != GetSelectionEnd()) {
            EraseSelection(true);
            return {};
        }
        // Drawing is off while the selection is briefly widened over the previous grapheme. The
        // old value is restored instead of plain true, so a caller that had already turned drawing
        // off keeps it off.
        bool was = IsDrawingEnabled();
        m_drawingEnabled = false;
        SetSelectionStartPosition(GetBuffer().PrevGrapheme(GetSelectionStart()));
        m_drawingEnabled = was;
        EraseSelection(false);
        m_caretSide = kCaretNone;
        return {};
    }
    case kDeleteWordBackward: DeleteExtended(kExtendWordLeft); return {};
    case kDeleteForward: {
        if (GetSelectionStart() != GetSelectionEnd()) {
            EraseSelection(true);
            return {};
        }
        uint32_t n = GetBuffer().NextGrapheme(GetSelectionEnd());
        // No next grapheme means the caret is at the end of the text.
        if (n == GetSelectionEnd())
            return {};
        SetSelectionEndPosition(n);
        EraseSelection(false);
        return {};
    }
    case kDeleteWordForward: DeleteExtended(kExtendWordRight); return {};
    case kDeleteToLineStart: DeleteExtended(kExtendLineStart); return {};
    case kMoveUp: LineUp(false); return {};
    case kMoveDown: LineDown(false); return {};
    case kMoveLeft: CharLeft(false); return {};
    case kMoveRight: CharRight(false); return {};
    case kExtendUp: LineUp(true); return {};
    case kExtendDown: LineDown(true); return {};
    case kExtendLeft: CharLeft(true); return {};
    case kExtendRight: CharRight(true); return {};
    case kMoveWordLeft: WordLeft(false); return {};
    case kMoveWordRight: WordRight(false); return {};
    case kExtendWordLeft: WordLeft(true); return {};
    case kExtendWordRight: WordRight(true); return {};
    case kMoveLineStart: LineStart(false); return {};
    case kMoveLineEnd: LineEnd(false); return {};
    case kExtendLineStart: LineStart(true); return {};
    case kExtendLineEnd: LineEnd(true); return {};
    case kMoveTextStart:
        if (!(GetSelectionStart() == 0 && GetSelectionEnd() == 0)) {
            XText::SetSelection(0, 0, kCaretNone);
            ScrollToSelection(false);
        }
        return {};
    case kMoveTextEnd:
        if (!(GetSelectionStart() == GetLength() && GetSelectionEnd() == GetLength())) {
            XText::SetSelection(GetLength(), GetLength(), kCaretNone);
            ScrollToSelection(false);
        }
        return {};
    case kExtendTextStart: {
        // Extends from the anchor. For 4 to 9 with the end active the anchor is 4, giving 0 to 4;
        // with the start active it is 9, giving 0 to 9.
        uint32_t to = (GetSelectionStart() == GetSelectionEnd() || m_activeEnd == 1) ? GetSelectionStart() : GetSelectionEnd();
        XText::SetSelection(0, to, kCaretNone);
        m_activeEnd = 0;
        ScrollToSelection(false);
        return {};
    }
    case kExtendTextEnd: {
        // The mirror case: 4 to 9 keeps 4 as its start when the end is active, and otherwise
        // starts at 9.
        uint32_t from = (GetSelectionStart() == GetSelectionEnd() || m_activeEnd != 1) ? GetSelectionEnd() : GetSelectionStart();
        XText::SetSelection(from, GetLength(), kCaretNone);
        m_activeEnd = 1;
        ScrollToSelection(false);
        return {};
    }
    default: return {};
    }
}

void XInteractiveText::DeleteExtended(Command extendCommand)
{
    bool was = IsDrawingEnabled();
    m_drawingEnabled = false;
    InputCommand(extendCommand);
    m_drawingEnabled = was;
    // A layout put off while drawing was disabled must be done before the erase, which works on
    // the extended selection.
    if (was && m_relayoutPending)
        Recalculate();
    EraseSelection(true);
    m_caretSide = kCaretNone;
}

void XInteractiveText::CharLeft(bool extend)
{
    if (GetLength() == 0) {
        SetSel(0, 0, kCaretNone);
        return;
    }
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    bool empty = s == e;
    if (!empty && m_activeEnd == 1) {
        if (extend) {
            uint32_t ne = GetBuffer().PrevGrapheme(e);
            // When the range shrinks to nothing, the start becomes active, so the next step left
            // grows the range on that side: 4 to 5 becomes a caret at 4.
            m_activeEnd = ne == s ? 0 : 1;
            SetSel(s, ne, kCaretNone);
        } else {
            Internal_HideSelection();
            // Without extending, a range collapses to its near edge and the caret moves no
            // further.
            SetSel(s, s, kCaretNone);
        }
        return;
    }
    if (s == 0 && m_caretSide == kCaretNone) {
        if (!extend)
            SetSel(0, 0, kCaretNone);
        return;
    }
    // The caret is shown after the line's last grapheme while s is that grapheme's start, and
    // GetSelectionStart gives the point after it. With 9 and 10, moving left gives a caret at 9
    // and extending selects 9 to 10.
    if (m_caretSide == kCaretAtLineEnd && empty) {
        if (!extend) {
            SetSel(s, s, kCaretNone);
        } else {
            uint32_t stored = GetSelectionStart();
            if (extend && !empty) Internal_ClearCaret();
            SetSel(s, stored, kCaretNone);
            m_activeEnd = 0;
        }
        return;
    }
    uint32_t u = GetBuffer().PrevGrapheme(s);
    if (!extend) {
        if (!empty) {
            Internal_HideSelection();
            SetSel(s, s, kCaretNone);
        } else {
            SetSel(u, u, kCaretNone);
        }
        return;
    }
    if (empty && m_caretLine.IsValid())
        Internal_ClearCaret();
    SetSel(u, e, kCaretNone);
    m_activeEnd = 0;
}

void XInteractiveText::CharRight(bool extend)
{
    if (GetLength() == 0) {
        SetSel(0, 0, kCaretNone);
        return;
    }
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    bool empty = s == e;
    uint32_t len = GetLength();
    if (empty || m_activeEnd == 1) {
        if (e < len) {
            uint32_t n = GetBuffer().NextGrapheme(e);
            CaretSide side = m_caretSide;
            // At a line end the next grapheme boundary is where the caret already appears, so it
            // takes one more step, from 10 to 11, and drops the side. At the end of the text there
            // is no further step and the side stays.
            if (empty && m_caretSide == kCaretAtLineEnd) {
                uint32_t further = GetBuffer().NextGrapheme(n);
                if (further > n) {
                    n = further;
                    side = kCaretNone;
                }
            }
            if (!extend) {
                if (!empty) {
                    Internal_HideSelection();
                    SetSel(e, e, kCaretNone);
                } else {
                    SetSel(n, n, side);
                }
            } else {
                // Extending from a line end anchors at the visible caret, after the last grapheme,
                // so that grapheme is not selected.
                uint32_t from = (empty && m_caretSide == kCaretAtLineEnd) ? GetSelectionStart() : s;
                if (empty && m_caretLine.IsValid())
                    Internal_ClearCaret();
                SetSel(std::min(from, n), std::max(from, n), kCaretNone);
            }
        } else if (!extend) {
            SetSel(e, e, m_caretSide);
        }
        m_activeEnd = 1;
        return;
    }
    uint32_t t = GetBuffer().NextGrapheme(s);
    if (!extend) {
        Internal_HideSelection();
        SetSel(e, e, kCaretNone);
        m_activeEnd = 1;
        return;
    }
    // Moving the start right shrinks the range; once it meets the end, the end becomes active and
    // further steps grow the range rightward.
    m_activeEnd = t == e ? 1 : 0;
    SetSel(std::min(t, e), std::max(t, e), kCaretNone);
}

void XInteractiveText::WordLeft(bool extend)
{
    const auto& buf = GetBuffer();
    if (GetLength() == 0) {
        SetSel(0, 0, kCaretNone);
        return;
    }
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    if (s == e && m_caretSide == kCaretAtLineEnd) {
        // Takes the visible caret position and drops the side, so the word search starts where the
        // user sees the caret.
        s = e = GetSelectionStart();
        m_caretSide = kCaretNone;
    }
    bool empty = s == e;
    if (empty || m_activeEnd == 0) {
        uint32_t p = s;
        if (p == 0)
            return;
        uint32_t b = buf.FindPrevWordBegin(p, m_locale);
        // The search can answer with the position itself, which would not move the caret, so it is
        // repeated one character earlier. If that finds nothing either, the target is the start of
        // the text.
        if (b == p || b == kNone || b > p) {
            b = p > 0 ? buf.FindPrevWordBegin(p - 1, m_locale) : kNone;
            if (b == kNone || b >= p) b = 0;
        }
        if (!extend)
            SetSel(b, b, kCaretNone);
        else
            SetSel(std::min(b, e), std::max(b, e), kCaretNone);
        m_activeEnd = 0;
        return;
    }
    uint32_t w = buf.FindPrevWordEnd(e, m_locale);
    w = w == kNone ? 0 : (w + 1 < GetLength() ? w + 1 : w + 1);
    // The +1 steps past a word's last character, which can lead back to e. For e = 10 a result of
    // 9 gives 10, so the search restarts at 8, and a hit at 4 gives 5.
    if (w == e) {
        uint32_t w2 = e >= 2 ? buf.FindPrevWordEnd(e - 2, m_locale) : kNone;
        w = w2 == kNone ? 0 : w2 + 1;
    }
    if (!extend) {
        SetSel(w, w, kCaretNone);
        m_activeEnd = 0;
        return;
    }
    // Still on the anchor's right, so the range only shrinks; on reaching the anchor the start
    // becomes active.
    if (w >= s) {
        if (w == s) m_activeEnd = 0;
        SetSel(s, w, kCaretNone);
        return;
    }
    // A line or paragraph break beside the anchor stops the move there, so one step does not
    // shrink the range and also cross the break.
    if ((s > 0 && IsBreakAt(s - 1)) || IsBreakAt(s)) {
        SetSel(s, s, kCaretNone);
        return;
    }
    SetSel(w, s, kCaretNone);
    m_activeEnd = 0;
}

void XInteractiveText::WordRight(bool extend)
{
    const auto& buf = GetBuffer();
    uint32_t len = GetLength();
    if (len == 0) {
        SetSel(0, 0, kCaretNone);
        return;
    }
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    bool empty = s == e;
    if (empty || m_activeEnd == 1) {
        if (e >= len)
            return;
        uint32_t n = buf.FindNextWordEnd(e, m_locale);
        // As in WordLeft, a result equal to the starting point would not move the caret, so the
        // search tries one character further on.
        if (n == e) {
            n = buf.FindNextWordEnd(e + 1, m_locale);
        }
        // With no further word the target is the end of the text. Otherwise the result is moved
        // past the grapheme found, so that it is included.
        if (n == kNone)
            n = len;
        else if (n < len)
            n = buf.NextGrapheme(n);
        if (!extend)
            SetSel(n, n, kCaretNone);
        else
            SetSel(s, n, kCaretNone);
        m_activeEnd = 1;
        return;
    }
    uint32_t b = buf.FindNextWordBegin(s, m_locale);
    if (b == s)
        b = buf.FindNextWordBegin(s + 1, m_locale);
    if (b == kNone)
        b = len;
    if (!extend) {
        SetSel(b, b, kCaretNone);
        m_activeEnd = 1;
        return;
    }
    // Up to the anchor the range shrinks. Beyond it, a break at the anchor stops the move there;
    // otherwise the range continues on the other side.
    if (b <= e) {
        if (b == e) m_activeEnd = 1;
        SetSel(b, e, kCaretNone);
    } else if (IsBreakAt(e)) {
        SetSel(e, e, kCaretNone);
    } else {
        SetSel(e, b, kCaretNone);
    }
    m_activeEnd = 1;
}

void XInteractiveText::LineStart(bool extend)
{
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    // The line is that of the selection's start, also when the end is active.
    LineLocator l = LineOf(s, m_caretSide == kCaretAtLineEnd);
    if (!l.IsValid())
        return;
    uint32_t start = m_model.GetLine(l)->GetPosition();
    // With a line starting at 20 and 24 to 30 selected, an active end gives 20 to 24, since 24 is
    // the anchor, and an active start gives 20 to 30.
    if (!extend)
        SetSel(start, start, kCaretNone);
    else if (m_activeEnd == 1)
        SetSel(start, s, kCaretNone);
    else
        SetSel(start, e, kCaretNone);
    m_activeEnd = 0;
}

void XInteractiveText::LineEnd(bool extend)
{
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    bool empty = s == e;
    // For a range, passing true keeps an end lying on a wrap on the line it closes, not the one
    // below.
    LineLocator l = empty ? LineOf(e, m_caretSide == kCaretAtLineEnd) : LineOf(e, true);
    if (!l.IsValid())
        return;
    XTextLine* line = m_model.GetLine(l);
    uint32_t end = line->GetEnd();
    if (!extend) {
        if (line->GetSize() == 0) {
            SetSel(end, end, kCaretNone);
        } else if (line->EndsWithCR()) {
            // The caret stops before the CR; behind it, it would already be on the next line.
            SetSel(end - 1, end - 1, kCaretNone);
        } else if (end == GetLength()) {
            SetSel(end, end, kCaretNone);
        } else {
            // On a wrapped line the end position also starts the next line, so the last grapheme's
            // start is stored with the line-end side. A line ending at 10 gives 9, drawn after
            // that grapheme.
            uint32_t p = GetBuffer().PrevGrapheme(end);
            SetSel(p, p, kCaretAtLineEnd);
        }
        m_activeEnd = 1;
        return;
    }
    // The caret is already at the visible end of the line, so there is nothing to add.
    if (empty && m_caretSide == kCaretAtLineEnd)
        return;
    if (line->EndsWithCR())
        end -= 1;
    // With the start active the anchor is the end: 4 to 9 on a line ending at 20 becomes 9 to 20.
    if (m_activeEnd == 0 && !empty)
        SetSel(e, end, kCaretNone);
    else
        SetSel(s, end, kCaretNone);
    m_activeEnd = 1;
}

void XInteractiveText::LineUp(bool extend)
{
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    bool empty = s == e;
    bool atEnd = !empty && m_activeEnd == 1;
    LineLocator l = atEnd ? LineOf(e, true) : LineOf(s, m_caretSide == kCaretAtLineEnd);
    uint32_t p = 0;
    CaretSide side = kCaretNone;
    // On the first line, or without a valid line, p stays 0 and the move goes to the start of the
    // text.
    if (l.IsValid() && !(l == m_model.GetFirstLineLocator())) {
        uint32_t active = (!extend) ? s : (atEnd ? e : s);
        uint32_t at = (m_caretSide == kCaretAtLineEnd && empty) ? GetSelectionStart() : active;
        // The column is measured afresh from the current position on each move, so passing through
        // a short line can shift it for later moves.
        double x = m_model.GetLine(l)->CharOffsetToPosition(at).x;
        LineLocator target = m_model.GetPrevLineLocator(l);
        XTextLine* tl = m_model.GetLine(target);
        p = tl->GetPositionFromWidth(x);
        // This value means no position was found for that width, so the line's start is used.
        if (p == 0xFFFFFFFF) p = tl->GetPosition();
        // The end of a wrapped target line is also the start of the line below, where the caret
        // would show. Stepping back a grapheme and using the line-end side keeps it on the target.
        if (!extend && p == tl->GetEnd() && LineOf(p, false) > target) {
            p = GetBuffer().PrevGrapheme(p);
            side = kCaretAtLineEnd;
        }
    }
    if (!extend) {
        if (!empty) Internal_HideSelection();
        SetSel(p, p, side);
        return;
    }
    // For 30 to 50 with the end active, p = 35 shrinks the range to 30 to 35, while p = 20 crosses
    // the anchor, gives 20 to 30 and makes the start active.
    if (empty || m_activeEnd == 0) {
        SetSel(p, e, kCaretNone);
        m_activeEnd = 0;
    } else if (p < s) {
        SetSel(p, s, kCaretNone);
        m_activeEnd = 0;
    } else {
        SetSel(s, p, kCaretNone);
    }
}

void XInteractiveText::LineDown(bool extend)
{
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    bool empty = s == e;
    bool atStart = !empty && m_activeEnd == 0;
    // A range with an active start moves from the start's line; otherwise the end's line is used,
    // where a range end on a wrap counts as part of the line it closes.
    LineLocator l = atStart ? LineOf(s, false) : LineOf(e, empty ? m_caretSide == kCaretAtLineEnd : true);
    // On the last line, or without a valid line, the move goes to the end of the text.
    uint32_t p = GetLength();
    CaretSide side = m_caretSide;
    if (l.IsValid() && !(l == m_model.GetLastLineLocator())) {
        side = kCaretNone;
        uint32_t active = (!extend) ? e : (atStart ? s : e);
        uint32_t at = (m_caretSide == kCaretAtLineEnd && empty) ? GetSelectionStart() : active;
        double x = m_model.GetLine(l)->CharOffsetToPosition(at).x;
        LineLocator target = m_model.GetNextLineLocator(l);
        XTextLine* tl = m_model.GetLine(target);
        p = tl->GetPositionFromWidth(x);
        if (p == 0xFFFFFFFF) p = tl->GetPosition();
        // The length check leaves out the end of the text, which has no following line for the
        // caret to slip onto.
        if (!extend && p == tl->GetEnd() && p < GetLength() && LineOf(p, false) > target) {
            p = GetBuffer().PrevGrapheme(p);
            side = kCaretAtLineEnd;
        }
    } else if (!l.IsValid()) {
        side = kCaretNone;
    }
    if (!extend) {
        if (!empty) Internal_HideSelection();
        SetSel(p, p, empty ? side : kCaretNone);
        return;
    }
    // Mirrors LineUp: for 30 to 50 with the start active, p = 40 shrinks the range to 40 to 50,
    // while p = 60 crosses the anchor, gives 50 to 60 and makes the end active.
    if (empty || m_activeEnd == 1) {
        SetSel(s, p, kCaretNone);
        m_activeEnd = 1;
    } else if (p > e) {
        SetSel(e, p, kCaretNone);
        m_activeEnd = 1;
    } else {
        SetSel(p, e, kCaretNone);
    }
}
