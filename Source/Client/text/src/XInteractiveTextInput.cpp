/*
 * Holds an input method's marked text in the document during composition and turns typed straight
 * quotes into curly ones. m_imeStart and m_imeLength give the marked range, and a start of -1
 * means no area is open. StartInputArea opens the area, UpdateInputArea replaces part of it, and
 * FinishInputArea deletes its text and closes it. ProcessIMEUnderlines and GetIMERectangleForRange
 * serve display: one underlines the marked runs line by line, the other gives the rectangle of a
 * range.
 */
#include "Plinth/UnicodeCategory.h"
#include "text/XInteractiveText.h"
#include "text/XTextUnderline.h"

#include <algorithm>

void XInteractiveText::StartInputArea(uint16_t font, bool keepFont)
{
    // Text of an area still open is removed first, or it would stay in the document with nothing
    // tracking it.
    if (m_imeStart >= 0)
        FinishInputArea(false, true);
    if (GetSelectionStart() != GetSelectionEnd())
        EraseSelection(false);
    if (!keepFont)
        m_imeFont = font;
    m_imeStart = int32_t(GetSelectionStart());
    m_imeLength = 0;
    SetInputAreaFont();
}

void XInteractiveText::SetInputAreaFont()
{
    Vireo::CharacterStyle ins = GetInsertionStyle(m_imeStart);
    if (ins.font == m_imeFont)
        return;
    Vireo::CharacterStyle s;
    s.mask = Vireo::CharacterStyle::kMaskFont;
    s.font = m_imeFont;
    SetStyleSelection(s, kReplaceStyle, false);
}

void XInteractiveText::UpdateInputArea(const Vireo::unistring& marked, const IMEStyleBuffer& runs, int32_t caret, int32_t replaceStart,
    int32_t replaceLength)
{
    bool was = IsDrawingEnabled();
    SetDrawingEnabled(true);
    // Without an open area the marked text begins at the selection start.
    int32_t s = m_imeStart < 0 ? int32_t(GetSelectionStart()) : m_imeStart;
    uint32_t n = m_imeLength;
    m_imeStart = -1;
    m_imeLength = 0;
    m_imeCaret = caret;
    // A length of -1 means up to the end of the marked text, and the clamp keeps the span inside
    // it. With 5 marked units, start 2 and length -1, r is 3; inserting 4 units then gives a new
    // length of 5 + 4 - 3 = 6.
    int32_t r = replaceLength == -1 ? int32_t(n) - replaceStart : replaceLength;
    r = std::clamp(r, 0, int32_t(n) - std::min(replaceStart, int32_t(n)));
    uint32_t p = uint32_t(s + replaceStart);
    if (r != 0) {
        InternalDelete(p, uint32_t(r), true);
        SetInputAreaFont();
    }
    // The range is set before Insert, so code reached from there already sees the area at its new
    // length.
    m_imeStart = s;
    m_imeLength = n + uint32_t(marked.size()) - uint32_t(r);
    if (!m_imeRuns)
        m_imeRuns = std::make_unique<IMEStyleBuffer>();
    m_imeRuns->Set(runs);
    if (HasMisspellingAtPosition(p))
        ClearMisspellingAtPosition(p);
    StoreSelection(p, p);
    Insert(p, marked);
    if (HasMisspellingAtPosition(p))
        SetStyle(p, m_imeLength, Vireo::SpellingStyle { false, 1 }, kReplaceStyle);
    SetDrawingEnabled(was);
}

// Deletes the marked text without committing it, so a caller that wants to keep it must insert the
// final text itself.
void XInteractiveText::FinishInputArea(bool quietDelete, bool)
{
    if (m_imeStart < 0)
        return;
    Inval(GetFrameRectangle());
    bool was = IsDrawingEnabled();
    if (quietDelete)
        m_drawingEnabled = false;
    uint32_t start = uint32_t(m_imeStart), len = m_imeLength;
    m_imeStart = -1;
    m_imeLength = 0;
    m_imeRuns.reset();
    InternalDelete(start, len, true);
    // The flag is restored directly, so layout left pending by a quiet delete is caught up here.
    m_drawingEnabled = was;
    if (was && m_relayoutPending)
        Recalculate();
    Vireo::CharacterStyle cur;
    GetStyleSelection(cur);
    if (cur.font != m_imeFont) {
        Vireo::CharacterStyle s;
        s.mask = Vireo::CharacterStyle::kMaskFont;
        s.font = m_imeFont;
        SetStyleSelection(s, kReplaceStyle, false);
    }
}

void XInteractiveText::ProcessIMEUnderlines(XTextLine& line)
{
    if (m_imeStart < 0 || !m_imeRuns || m_imeRuns->RunCount() == 0)
        return;
    uint32_t S = uint32_t(m_imeStart);
    for (size_t i = 0; i < m_imeRuns->RunCount(); ++i) {
        const auto& run = m_imeRuns->Run(i);
        uint32_t a = uint32_t(run.start);
        // A run lasts until the next one starts, the last until the area ends. With the area at
        // 10, length 6 and runs at 0 and 4, the spans are 10 to 14 and 14 to 16; a line starting
        // at 12 clips the first to 12 to 14.
        uint32_t b = i + 1 < m_imeRuns->RunCount() ? uint32_t(m_imeRuns->Run(i + 1).start) : m_imeLength;
        int attr = run.attribute;
        float thickness = (attr == 2 || attr == 3 || attr == 4) ? 2 : 1;
        uint32_t from = std::max(S + a, line.GetPosition()), to = std::min(S + b, line.GetEnd());
        if (!(S + a < line.GetEnd() && line.GetPosition() < S + b) || from >= to)
            continue;
        double x0 = line.CharOffsetToPosition(from).x, x1 = line.CharOffsetToPosition(to).x;
        if (x1 - x0 <= 0)
            continue;
        // The style comes from the run's first character, even when that is on an earlier line.
        Vireo::CharacterStyle st = GetStyle(S + a);
        line.AddUnderline(std::make_unique<XTextUnderline>(float(x0), float(x1 - x0), line.CalcUnderlineVertOffset(st), thickness,
            XGraphicsColor(st.color)));
    }
}

Vireo::CoordRect XInteractiveText::GetIMERectangleForRange(uint32_t from, uint32_t to)
{
    if (m_model.WasInvalidated())
        ForceRecalculate(true);
    Vireo::CoordRect r;
    uint32_t s = GetAdjustedSelectionStart(), e = GetAdjustedSelectionEnd();
    if (from == to && m_caretCacheValid && from == m_caretCachePos) {
        r = m_caretRect;
    } else if (from == s && to == e && from != to) {
        Internal_CalculateSelection();
        r = m_selRect[0];
    } else if (from != to) {
        // A range over several lines yields just its part on the first line.
        LineLocator l = LineOf(from, false);
        if (l.IsValid()) {
            XTextLine* line = m_model.GetLine(l);
            r = Internal_GetOneLineRect(l, from, std::min(to, line->GetEnd()));
        }
    } else {
        r = Internal_CalculateCaretRectangle(from, kCaretNone);
    }
    r.Offset(GetDrawingOrigin().x, GetDrawingOrigin().y);
    return r;
}

void XInteractiveText::SetSmartQuotes(bool on, const Vireo::unistring& single, const Vireo::unistring& dbl)
{
    m_smartQuotes = on;
    // Index 0 opens and index 1 closes, so a shorter string is ignored and the earlier pair stays.
    if (single.size() >= 2) m_singleQuotes = single;
    if (dbl.size() >= 2) m_doubleQuotes = dbl;
}

bool XInteractiveText::ConvertToSmartQuotes(Vireo::unistring& s) const
{
    if (!m_smartQuotes)
        return false;
    // The character before the selection decides once for the whole string: quotes open at the
    // text start, after white space or after opening punctuation, and close otherwise.
    bool opens = true;
    uint32_t start = GetSelectionStart();
    if (start > 0) {
        uint32_t gs = 0, gl = 0;
        GetBuffer().GetGrapheme(start - 1, gs, gl);
        opens = false;
        if (gl == 1) {
            char16_t c = GetBuffer().At(gs);
            auto cat = Vireo::Unicode::GetCategory(c);
            if (cat == Vireo::Unicode::kSpaceSeparator || cat == Vireo::Unicode::kLineSeparator || cat == Vireo::Unicode::kParagraphSeparator
                || (cat == Vireo::Unicode::kControl && c >= 0x09 && c <= 0x0D)
                || Vireo::Unicode::IsOpeningPunctuation(c))
                opens = true;
        }
    }
    bool changed = false;
    for (auto& c : s.str()) {
        if (c == u'\'') { c = m_singleQuotes[opens ? 0 : 1]; changed = true; }
        else if (c == u'"') { c = m_doubleQuotes[opens ? 0 : 1]; changed = true; }
    }
    return changed;
}
