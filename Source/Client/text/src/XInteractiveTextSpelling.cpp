/*
 * Sets and clears misspelling marks, which are stored as spelling styles on the text, and asks a
 * callback to check a range of lines. CheckVisibleTextSpelling picks the visible lines and
 * CheckSpelling widens them to whole words before calling m_visualSpelling.
 */
#include "text/XInteractiveText.h"

#include "text/SpellCheckHelper.h"

void XInteractiveText::MarkMisspelling(uint32_t start, uint32_t length, bool redraw)
{
    SetStyle(start, length, Vireo::SpellingStyle { true, 1 }, kReplaceStyle);
    if (redraw)
        Inval(GetFrameRectangle());
}

void XInteractiveText::InsertEndSpellingStyle(uint32_t position)
{
    // Unmarks a single character, so that a mark reaching this position does not cover it.
    if (HasMisspellingAtPosition(position))
        SetStyle(position, 1, Vireo::SpellingStyle { false, 1 }, kReplaceStyle);
}

bool XInteractiveText::HasMisspellingAtPosition(uint32_t position) const
{
    return position < GetLength() && GetSpellingStyle(position).misspelled;
}

void XInteractiveText::ClearMisspellings(bool redraw)
{
    ClearSpellingStyles();
    if (redraw)
        Inval(GetFrameRectangle());
}

void XInteractiveText::ClearMisspellingAtPosition(int64_t position)
{
    if (position < 0)
        return;
    int64_t s, e;
    if (!SpellCheckHelper::FindAdjacentSpellingWord(*this, uint32_t(position), s, e) || e < position)
        return;
    // The word is left alone, without a redraw, when it has no mark at its start or at the
    // position and no style run begins before its end.
    int64_t next = SpellingStyles().NextRunStart(uint32_t(position));
    if (!HasMisspellingAtPosition(uint32_t(s)) && !HasMisspellingAtPosition(uint32_t(position)) && (next < 0 || next >= e))
        return;
    SetStyle(uint32_t(s), uint32_t(e - s), Vireo::SpellingStyle { false, 1 }, kReplaceStyle);
    Inval(GetFrameRectangle());
}

void XInteractiveText::CheckVisibleTextSpelling(bool clearFirst)
{
    LineLocator a = m_model.GetFirstVisibleLineLocator(), b = m_model.GetLastVisibleLineLocator();
    if (!a.IsValid() || !b.IsValid())
        return;
    // No redraw is requested here because clearFirst is handed on as the redraw flag.
    if (clearFirst)
        ClearMisspellings(false);
    CheckSpelling(a, b, clearFirst);
}

void XInteractiveText::CheckSpelling(const LineLocator& first, const LineLocator& last, bool redraw)
{
    if (!m_visualSpelling || !first.IsValid() || !last.IsValid())
        return;
    uint32_t start = m_model.GetLine(first)->GetPosition();
    uint32_t end = m_model.GetLine(last)->GetEnd();
    // Lines can break inside a word, so both ends move out to word limits and the checker does not
    // see fragments.
    int64_t s, e;
    if (SpellCheckHelper::FindPreceedingSpellingWord(*this, start, s, e) && s >= 0)
        start = uint32_t(s);
    if (SpellCheckHelper::FindAdjacentSpellingWord(*this, end, s, e) && e >= 0)
        end = uint32_t(e);
    m_visualSpelling(m_visualSpellingCtx, &start, &end);
    if (redraw)
        Inval(GetFrameRectangle());
}
