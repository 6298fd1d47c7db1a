/*
 * Adds a caret, a selection and spelling marks to the laid-out text and keeps them in step with
 * edits. Changes arrive as Begin and End hook pairs: Begin hides the selection or caret, and End
 * updates the line model, recalculates, redraws and scrolls. m_changeKind ties the two halves
 * together, and m_editing is set while an End hook works. Selection and caret geometry is kept in
 * text coordinates and moved by the drawing origin when it is handed out.
 */
#include "text/XInteractiveText.h"

#include "Lattice/IGraphics.h"
#include "framework/XKeyState.h"
#include "Plinth/UnicodeCategory.h"
#include "text/XColor.h"
#include "text/XGraphicsTextLayout.h"
#include "text/XGraphicsTextStyle.h"

#include <algorithm>
#include <iterator>

XInteractiveText::XInteractiveText(const Vireo::DBFontMapper& mapper, IGraphics* g, Vireo::Locale::Type locale)
    : XText(mapper, g), m_locale(locale)
{
    Init();
}

XInteractiveText::XInteractiveText(const XText& text) : XText(text.GetFontMapper(), text, text.GetIGraphics())
{
    SetDestinationRectangle(text.GetDestinationRectangle());
    SetViewport(text.GetViewport());
    Init();
}

XInteractiveText::~XInteractiveText() = default;

void XInteractiveText::Init()
{
    // 1 means the selection's end moves when it is extended and its start is the anchor; 0 means
    // the reverse.
    m_activeEnd = 1;
    ResetTracking();
    m_ticks = [] { return XEvt::TickCount(); };
}

void XInteractiveText::ResetTracking()
{
    m_clickCount = 0;
    m_clickTick = 0;
    m_lastClickPos = 0;
    m_dragPos = 0xFFFFFFFF;
    m_caretLine = LineLocator();
    m_mouseDown = m_waitingForDelay = m_dragging = false;
}

void XInteractiveText::Activate()
{
    m_active = true;
    if (m_notify)
        m_notify->OnActivate();
}

void XInteractiveText::Deactivate(bool)
{
    m_active = false;
    if (m_notify)
        m_notify->OnDeactivate();
}

void XInteractiveText::Notify()
{
    if (m_notify)
        m_notify->OnPossibleCaretOrSelectionChange(this);
}

bool XInteractiveText::IsBreakAt(uint32_t pos) const
{
    auto c = Vireo::Unicode::GetCategory(GetBuffer().At(pos));
    return pos < GetLength() && (c == Vireo::Unicode::kLineSeparator || c == Vireo::Unicode::kParagraphSeparator);
}

// ---- change hooks ----

void XInteractiveText::Reset_Begin()
{
    // Written directly rather than through BeginChange, so a reset takes over from a change still
    // in progress, whose End hook then finds another number and does nothing.
    m_changeKind = 1;
    SetTextNotification(nullptr);
    Internal_HideSelection();
    StoreSelection(0, 0);
    m_region = {};
    Internal_ResetDataMembers();
    m_imeRuns.reset();
    m_caretRect.width = m_caretRect.height = 0;
    ResetTracking();
}

void XInteractiveText::Reset_End()
{
    if (m_changeKind != 1)
        return;
    m_editing = 1;
    m_model.Invalidate(0);
    Recalculate();
    CheckVisibleTextSpelling(false);
    DrawOrNotifyForRefresh(nullptr);
    m_changeKind = 0;
    XText::SetSelection(0, 0);
    ScrollToSelection(false);
    m_editing = 0;
}

void XInteractiveText::Set_Begin()
{
    // Each kind of change has its own number, and the End hook runs only while m_changeKind still
    // holds it. When BeginChange refuses, this hook leaves selection, scroll and model alone.
    if (!BeginChange(2))
        return;
    Internal_HideSelection();
    StoreSelection(0, 0);
    m_region = {};
    m_scroll = 0;
    m_model.Reset();
    ResetTracking();
}

void XInteractiveText::Set_End()
{
    if (m_changeKind != 2)
        return;
    m_editing = 1;
    m_caretCacheValid = false;
    Recalculate();
    DrawOrNotifyForRefresh(nullptr);
    m_changeKind = 0;
    ScrollToSelection(false);
    SetSelection_End();
    m_editing = 0;
}

void XInteractiveText::Add_Begin()
{
    if (BeginChange(3))
        Internal_HideSelection();
}

bool XInteractiveText::Add_End()
{
    if (m_changeKind != 3)
        return true;
    m_editing = 1;
    m_model.Invalidate(0);
    Recalculate();
    DrawOrNotifyForRefresh(nullptr);
    m_changeKind = 0;
    // Appending leaves the caret behind the last character, so the scroll that follows brings the
    // end of the text into view.
    StoreSelection(GetLength(), GetLength());
    ScrollToSelection(false);
    Internal_CalculateSelection();
    m_editing = 0;
    return true;
}

void XInteractiveText::Insert_Begin(uint32_t)
{
    if (BeginChange(4))
        Internal_HideSelection();
}

void XInteractiveText::EndEdit()
{
    m_changeKind = 0;
    // Internal_DrawCaret trusts a valid cache, so it has to be dropped here or the next caret
    // could be drawn where it stood during the edit.
    m_caretCacheValid = false;
    m_editing = 0;
}

void XInteractiveText::Insert_End(uint32_t pos, uint32_t len)
{
    if (m_changeKind != 4)
        return;
    m_editing = 1;
    m_caretCacheValid = false;
    if (IsMaskTextEnabled())
        ResetStyleBuffers();
    // A patch gives position, characters replaced and change in length: inserting 3 characters at
    // 10 is (10, 0, 3), and deleting 4 there is (10, 4, -4). It must be added before Recalculate,
    // which lays out from the model.
    m_model.AddPatch(pos, 0, int32_t(len));
    if (m_visualSpelling)
        ClearMisspellingAtPosition(pos);
    Recalculate();
    DrawOrNotifyForRefresh(nullptr);
    m_changeKind = 0;
    ScrollToSelection(false);
    Internal_CalculateSelection();
    EndEdit();
    Notify();
}

void XInteractiveText::Replace_Begin(uint32_t pos)
{
    if (!BeginChange(5))
        return;
    Internal_HideSelection();
    if (m_visualSpelling)
        ClearMisspellingAtPosition(pos);
}

void XInteractiveText::Replace_End(uint32_t pos)
{
    if (m_changeKind != 5)
        return;
    m_editing = 1;
    // The hook receives no lengths, so it cannot describe a patch and invalidates the layout from
    // the position onward.
    m_model.Invalidate(pos);
    Recalculate();
    DrawOrNotifyForRefresh(nullptr);
    m_changeKind = 0;
    ScrollToSelection(false);
    Internal_CalculateSelection();
    EndEdit();
    Notify();
}

void XInteractiveText::Delete_Begin(uint32_t, uint32_t)
{
    if (!BeginChange(6))
        return;
    Internal_HideSelection();
    Internal_ClearCaret();
}

void XInteractiveText::Delete_End(uint32_t pos, uint32_t len)
{
    if (m_changeKind != 6)
        return;
    m_editing = 1;
    m_caretCacheValid = false;
    if (m_visualSpelling)
        ClearMisspellingAtPosition(pos);
    // The IME run is forgotten only when the deletion covers it completely. With a run at 5 of
    // length 3, deleting 4 to 9 clears it, while deleting 6 to 9 leaves it.
    if (m_imeStart >= 0 && uint32_t(m_imeStart) >= pos && uint32_t(m_imeStart) + m_imeLength <= pos + len) {
        m_imeStart = -1;
        m_imeLength = 0;
    }
    m_model.AddPatch(pos, len, -int32_t(len));
    Recalculate();
    // The line-end side matters only where a position lies on a wrap and so belongs to two lines.
    // If both lookups now give the same line, the side has lost its meaning and is dropped.
    if (m_caretSide == kCaretAtLineEnd && pos < GetLength()) {
        LineLocator a = LineOf(GetSelectionStart(), true), b = LineOf(GetSelectionStart(), false);
        if (a == b)
            m_caretSide = kCaretNone;
    }
    Internal_CalculateSelection();
    RequestSelectionScrolledIntoView(true);
    DrawOrNotifyForRefresh(nullptr);
    Internal_DrawCaret();
    Internal_CalculateSelection();
    EndEdit();
    Notify();
}

void XInteractiveText::SetSelection_Begin()
{
    // Must come before the flag is cleared, because a range is refreshed only while
    // m_selectionHighlighted is set.
    Internal_HideSelection();
    m_selectionHighlighted = false;
}

void XInteractiveText::SetSelection_End()
{
    m_caretCacheValid = false;
    // This sets m_selectionHighlighted for a range, so the hide call below requests the refresh
    // that shows the new range. For a caret, the hide call resets m_caretDrawn, without which
    // Internal_DrawCaret would return at once.
    Internal_CalculateSelection();
    Internal_HideSelection();
    if (GetSelectionStart() == GetSelectionEnd())
        Internal_DrawCaret();
    Notify();
}

void XInteractiveText::SetStyle_Begin(const Vireo::CharacterStyle&, uint32_t, uint32_t) { BeginChange(8); }

void XInteractiveText::SetStyle_Begin(const Vireo::ParagraphStyle&, uint32_t, uint32_t)
{
    // Shares number 8 with character styles, so the two kinds of style change cannot be told apart
    // by m_changeKind.
    if (BeginChange(8))
        Internal_ClearCaret();
}

void XInteractiveText::SetStyle_End(const Vireo::CharacterStyle&, uint32_t start, uint32_t len)
{
    if (m_changeKind != 8)
        return;
    m_editing = 1;
    if (GetSelectionStart() == 0 && GetSelectionEnd() == GetLength())
        m_scroll = 0;
    ClearMisspellings(false);
    m_visualSpellingPending = true;
    // The length is cut at the end of the text: start 8 and length 5 in a text of 10 patch 2
    // characters. The last argument is 0 because restyling keeps the text length. start must not
    // exceed the text length, or the subtraction wraps.
    m_model.AddPatch(start, std::min(len, GetLength() - start), 0);
    Recalculate();
    m_changeKind = 0;
    ScrollToSelection(false);
    Internal_CalculateSelection();
    DrawOrNotifyForRefresh(nullptr);
    if (GetSelectionStart() == GetSelectionEnd())
        Internal_DrawCaret();
    EndEdit();
    Notify();
}

void XInteractiveText::SetStyle_End(const Vireo::ParagraphStyle&, uint32_t start, uint32_t)
{
    if (m_changeKind != 8)
        return;
    m_editing = 1;
    ClearMisspellings(false);
    m_visualSpellingPending = true;
    // A paragraph style covers whole paragraphs: lay out from the paragraph's start.
    m_model.Invalidate(FindStartOfParagraph(start, true));
    Recalculate();
    m_changeKind = 0;
    ScrollToSelection(false);
    Internal_CalculateSelection();
    DrawOrNotifyForRefresh(nullptr);
    EndEdit();
    Notify();
}

void XInteractiveText::Internal_Recalculate_After()
{
    // Without a destination area there is nothing to place the caret in, so the old rectangle
    // stays.
    if (m_dest.width > 0 && m_dest.height > 0)
        m_caretRect = Internal_CalculateCaretRectangle(GetAdjustedSelectionStart(), m_caretSide);
}

void XInteractiveText::Internal_SetExpandOption_Before()
{
    // Cleared first on purpose of order: with the flag off, the hide call below clears a caret but
    // requests no refresh for a range.
    m_selectionHighlighted = false;
    Internal_HideSelection();
}

void XInteractiveText::Internal_SetExpandOption_After()
{
    XText::SetSelection(GetAdjustedSelectionStart(), GetAdjustedSelectionEnd(), kCaretNone);
    ScrollToSelection(false);
    ScrollToSelection(false);
}

void XInteractiveText::Internal_Scroll_Before()
{
    Internal_HideSelection();
    // Marks are dropped now and made again later: the pending flag lets Internal_DrawLines_Before
    // check just the lines about to be drawn.
    ClearMisspellings(false);
    m_visualSpellingPending = true;
}

void XInteractiveText::Internal_Scroll_After()
{
    m_caretCacheValid = false;
    Internal_CalculateSelection();
}

void XInteractiveText::Internal_OffsetView_After(double dx, double dy)
{
    // m_region already includes the drawing origin, so it has to move with the view; m_selRect is
    // in text coordinates and stays.
    m_region.left += dx;
    m_region.top += dy;
}

void XInteractiveText::Internal_SetVertJustification_Before()
{
    if (GetSelectionStart() != GetSelectionEnd())
        Internal_HideSelection();
}

void XInteractiveText::Internal_SetVertJustification_After()
{
    if (GetSelectionStart() != GetSelectionEnd()) {
        Internal_CalculateSelection();
        return;
    }
    // m_caretDrawn must be reset as the caret moves with the lines, or the next draw request would
    // be ignored.
    Internal_ClearCaret();
    Internal_CalculateTheCaretRectangle(GetAdjustedSelectionStart(), m_caretSide);
}

void XInteractiveText::Internal_DrawLines_Before(const LineLocator& first, const LineLocator& last)
{
    if (m_visualSpellingPending) {
        CheckSpelling(first, last, false);
        m_visualSpellingPending = false;
    }
}

void XInteractiveText::SetViewport(const Vireo::CoordRect& r)
{
    Vireo::CoordRect old = GetViewport();
    XText::SetViewport(r);
    // Compares the viewport actually stored before and after, not the argument. If a check is
    // already pending, the marks need no second clearing.
    if (!(old == GetViewport()) && !m_visualSpellingPending) {
        m_visualSpellingPending = true;
        ClearMisspellings(false);
    }
}

// ---- selection geometry ----

void XInteractiveText::Internal_HideSelection()
{
    if (GetSelectionStart() == GetSelectionEnd())
        Internal_ClearCaret();
    else if (m_selectionHighlighted)
        DrawOrNotifyForRefresh(nullptr);
}

void XInteractiveText::Internal_ClearCaret()
{
    // Only the flag changes; nothing is painted here. A caret that has not yet been given a line
    // keeps its flag.
    if (m_caretDrawn && m_caretLine.IsValid())
        m_caretDrawn = false;
}

Vireo::CoordRect XInteractiveText::Internal_CalculateCaretRectangle(uint32_t position, CaretSide side)
{
    LineLocator l;
    // With the line-end side, the position is the start of the line's last grapheme and the caret
    // belongs after it. On a wrapped line covering 0 to 10, position 9 becomes 10, and passing
    // true to LineOf picks the line that ends there instead of the one that begins there.
    if (side == kCaretAtLineEnd) {
        position = GetBuffer().NextGrapheme(position);
        l = LineOf(position, true);
    } else {
        l = LineOf(position, false);
    }
    // Positions that have no line yet keep the last known rectangle.
    if (!l.IsValid())
        return m_caretRect;
    XTextLine* line = m_model.GetLine(l);
    // Keeps the caret inside the destination: a width of 200 allows x up to 199, and a width below
    // 1 gives 0.
    double x = std::min(line->CharOffsetToPosition(position).x, std::max(0.0, m_dest.width - 1));
    m_caretLine = l;
    return { x, line->GetAbsoluteTop(), 0, line->GetTextHeight() };
}

void XInteractiveText::Internal_CalculateTheCaretRectangle(uint32_t position, CaretSide side)
{
    // The side is not part of this check, so code that changes only the side must clear
    // m_caretCacheValid itself.
    if (position != m_caretCachePos)
        m_caretCacheValid = false;
    // A scroll is still outstanding, so a position worked out now would soon be stale. The cache
    // stays invalid to force a new calculation afterwards.
    if (m_pendingDelta != 0 && !m_tallLine) {
        m_caretRect.left = m_caretRect.top = 0;
        m_caretCacheValid = false;
        return;
    }
    // The cache is used only during an edit; at other times the rectangle is calculated afresh.
    if (m_caretCacheValid && m_editing)
        return;
    m_caretRect = Internal_CalculateCaretRectangle(position, side);
    m_caretCachePos = position;
    m_caretCacheValid = true;
}

void XInteractiveText::Internal_DrawCaret()
{
    if (m_caretDrawn)
        return;
    if (m_imeStart >= 0 || !m_caretCacheValid)
        Internal_CalculateTheCaretRectangle(GetAdjustedSelectionStart(), m_caretSide);
    Vireo::CoordRect r = m_caretRect;
    // The stored caret has no width, so this copy gets 1 and is trimmed at both ends: top 40 and
    // height 16 become 41 and 14.
    r.width = 1;
    r.top += 1;
    r.height -= 2;
    if (!r.IsEmpty() && m_active)
        m_lastCaretRect = r;
    m_caretDrawn = true;
}

Vireo::CoordRect XInteractiveText::Internal_GetOneLineRect(const LineLocator& l, uint32_t from, uint32_t to) const
{
    XTextLine* line = m_model.GetLine(l);
    // A range that starts at or before the line uses the left edge, and one that reaches the
    // line's end fills it to the right edge, past the last character.
    double left = from > line->GetPosition() ? line->CharOffsetToPosition(from).x : 0;
    double right = to < line->GetEnd() ? line->CharOffsetToPosition(to).x : m_dest.width;
    return { left, line->GetAbsoluteTop(), right - left, line->GetHeight() };
}

// Describes a range by up to three rectangles: the first line, the full-width block between, and
// the last line. A one-line range uses only the first. This also asks for the scroll delta of the
// moving end, so ScrollToSelection runs it before using m_pendingDelta.
void XInteractiveText::Internal_CalculateSelection()
{
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    for (auto& r : m_selRect) r = {};
    if (s == e) {
        CalculateScrollDelta(s);
        m_region = {};
        Internal_CalculateTheCaretRectangle(s, m_caretSide);
        return;
    }
    // Passing true keeps a range that ends exactly on a wrap on the earlier line, so no rectangle
    // is made on a line where nothing is selected.
    m_selLast = LineOf(e, true);
    m_selFirst = LineOf(s, false);
    if (m_selFirst.IsValid() && m_selLast.IsValid()) {
        if (m_selFirst == m_selLast) {
            m_selRect[0] = Internal_GetOneLineRect(m_selFirst, s, e);
        } else {
            m_selRect[0] = Internal_GetOneLineRect(m_selFirst, s, m_model.GetLine(m_selFirst)->GetEnd());
            LineLocator afterFirst = m_model.GetNextLineLocator(m_selFirst);
            if (afterFirst.IsValid() && afterFirst < m_selLast) {
                LineLocator beforeLast = m_model.GetPrevLineLocator(m_selLast);
                double top = m_model.GetLine(afterFirst)->GetAbsoluteTop(), bottom = m_model.GetLine(beforeLast)->GetAbsoluteBottom();
                m_selRect[1] = { 0, top, m_dest.width, bottom - top };
            }
            m_selRect[2] = Internal_GetOneLineRect(m_selLast, m_model.GetLine(m_selLast)->GetPosition(), e);
        }
        // The caret rectangle follows the moving end. On a single line with the end active, that
        // is the right edge of the first rectangle, not its left.
        m_caretRect = (m_activeEnd == 1 && !(m_selFirst == m_selLast)) ? m_selRect[2] : m_selRect[0];
        if (m_activeEnd == 1 && m_selFirst == m_selLast)
            m_caretRect.left = m_selRect[0].Right();
        m_caretRect.width = 0;
        m_caretRect.height -= 1;
    }
    m_region = {};
    for (auto& r : m_selRect) {
        if (r.IsEmpty()) continue;
        Vireo::CoordRect moved = r;
        // Shifts a copy to drawing coordinates and clips it to the destination, leaving m_selRect
        // unshifted for later callers.
        moved.Offset(GetDrawingOrigin().x, GetDrawingOrigin().y);
        m_region = m_region.Union(moved.Intersect(m_dest));
    }
    m_band = { m_dest.left, m_region.top, m_dest.width, m_region.height };
    m_selectionHighlighted = true;
    CalculateScrollDelta(m_activeEnd == 1 ? e : s);
}

Vireo::CoordRect XInteractiveText::GetAbsoluteCaretRect()
{
    // A visible drop caret takes precedence over the text caret, even while a range is selected.
    if (m_dropCaretShown)
        return m_dropCaret;
    if (GetSelectionStart() != GetSelectionEnd())
        return {};
    Vireo::CoordRect r = Internal_CalculateCaretRectangle(GetAdjustedSelectionStart(), m_caretSide);
    r.Offset(GetDrawingOrigin().x, GetDrawingOrigin().y);
    return r;
}

Vireo::CoordRect XInteractiveText::GetAbsoluteSelectionBounds()
{
    Internal_CalculateSelection();
    if (GetSelectionStart() == GetSelectionEnd())
        return GetAbsoluteCaretRect();
    return m_band;
}

bool XInteractiveText::GetAbsoluteSelectionRects(Vireo::CoordRect& first, Vireo::CoordRect& middle, Vireo::CoordRect& last)
{
    Internal_CalculateSelection();
    if (GetSelectionStart() == GetSelectionEnd())
        return false;
    Vireo::CoordRect* out[3] = { &first, &middle, &last };
    for (int i = 0; i < 3; ++i) {
        *out[i] = m_selRect[i];
        // Empty rectangles stay unshifted; callers should test each with IsEmpty, since a one-line
        // range fills only the first. Unlike m_region, these are not clipped to the destination.
        if (!out[i]->IsEmpty())
            out[i]->Offset(GetDrawingOrigin().x, GetDrawingOrigin().y);
    }
    return true;
}

bool XInteractiveText::IsPointInSelection(const Vireo::CoordPoint& p)
{
    Vireo::CoordRect rects[3];
    if (!GetAbsoluteSelectionRects(rects[0], rects[1], rects[2]))
        return false;
    return std::any_of(std::begin(rects), std::end(rects), [&](const Vireo::CoordRect& r) {
        // Right and bottom edges are excluded: left 10 and width 20 cover 10 up to but not
        // including 30, so touching rectangles do not share points.
        return !r.IsEmpty() && p.x >= r.left && p.x < r.Right() && p.y >= r.top && p.y < r.Bottom();
    });
}

igColor XInteractiveText::GetSelectionBackgroundColour() const
{
    const Vireo::CharacterStyle& def = GetDefaultStyle();
    igColor background = m_notify ? m_notify->GetTextBackgroundColor() : m_background;
    XRGBColor chosen = XRGBColor::ChooseHighlightColor(XRGBColorFromigColor(IgColorFromStyleColor(def.color)),
        XRGBColorFromigColor(background), m_active);
    return IgColorFromXRGBColor(chosen);
}

void XInteractiveText::ScrollToSelection(bool)
{
    // The order matters: the delta must be known before the scroll, and the scroll makes the caret
    // rectangle stale. During IME input the rectangle is first placed at the IME caret so that
    // this gets scrolled into view, then set back to the selection. A negative m_imeCaret counts
    // as 0.
    Internal_CalculateSelection();
    Internal_ScrollDelta(m_pendingDelta);
    if (m_imeStart < 0)
        m_caretRect = Internal_CalculateCaretRectangle(GetAdjustedSelectionStart(), m_caretSide);
    else
        m_caretRect = Internal_CalculateCaretRectangle(uint32_t(m_imeStart + std::max(0, m_imeCaret)), kCaretNone);
    RequestSelectionScrolledIntoView(true);
    if (m_imeStart >= 0 && uint32_t(m_imeStart + std::max(0, m_imeCaret)) != GetAdjustedSelectionStart())
        m_caretRect = Internal_CalculateCaretRectangle(GetAdjustedSelectionStart(), m_caretSide);
    Internal_CalculateSelection();
}

// ---- style of the selection ----

void XInteractiveText::GetStyleSelection(Vireo::CharacterStyle& s) const
{
    uint32_t a = GetSelectionStart(), b = GetSelectionEnd();
    s = GetCommonStyle(a, b - a);
    if (a == b && m_imeStart >= 0 && m_imeLength > 0) {
        // A caret takes the IME font when the character before it is in the run. For a run at 5 of
        // length 3, carets at 6 to 8 qualify and a caret at 5 does not.
        uint32_t before = a > 0 ? a - 1 : 0;
        if (before >= uint32_t(m_imeStart) && before < uint32_t(m_imeStart) + m_imeLength) {
            s.font = m_imeFont;
            s.mask |= Vireo::CharacterStyle::kMaskFont;
        }
    }
}

void XInteractiveText::GetStyleSelection(Vireo::ParagraphStyle& s) const
{
    s = GetCommonParagraphStyle(GetSelectionStart(), GetSelectionEnd() - GetSelectionStart());
}

void XInteractiveText::SetStyleSelection(const Vireo::CharacterStyle& s, Vireo::Text::SetStyleOption option, bool flag)
{
    if (IsMaskTextEnabled())
        return;
    uint32_t a = GetSelectionStart(), b = GetSelectionEnd();
    // The range was read beforehand, so collapsing the selection to its end does not change which
    // characters get the style.
    if (a != b && flag)
        SetSelectionStartPosition(b);
    // A break right after the range is styled along with it: a range of 3 to 8 with a break at 8
    // covers 6 characters here.
    if (IsBreakAt(b) && a != b)
        SetStyle(a, b + 1 - a, s, option);
    SetStyle(a, b - a, s, option);
}

void XInteractiveText::SetStyleSelection(const Vireo::ParagraphStyle& s, Vireo::Text::SetStyleOption)
{
    if (IsMaskTextEnabled())
        return;
    // Any first-line indent, even a negative one, or a positive margin clears the lowest bit of
    // m_expand before the style is applied.
    if (s.firstIndent != 0 || s.leftMargin > 0 || s.rightMargin > 0)
        m_expand &= ~uint16_t(1);
    SetStyle(GetSelectionStart(), GetSelectionEnd() - GetSelectionStart(), s);
}

void XInteractiveText::SelectAllCommand()
{
    XText::SetSelection(0, GetLength(), kCaretNone);
    // The end becomes the moving side, so a later extend command keeps 0 as its anchor. Unlike
    // SetSel, this does not call ScrollToSelection.
    m_activeEnd = 1;
}
