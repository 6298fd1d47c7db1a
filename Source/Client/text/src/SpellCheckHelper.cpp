/*
 * Finds the bounds of a word around or before a text position, with one shared test for the
 * characters that separate words.
 */
#include "text/SpellCheckHelper.h"

#include "text/XText.h"

namespace {

// Positions outside the text read as 0, which counts as a break, so both ends of the text bound a
// word.
char16_t CharAt(const XText& t, int64_t p) { return p >= 0 && uint32_t(p) < t.GetLength() ? t.GetBuffer().At(uint32_t(p)) : 0; }
bool BreakAt(const XText& t, int64_t p) { return SpellCheckHelper::IsSpellingWordBreak(CharAt(t, p)); }

}

bool SpellCheckHelper::IsExcludedSpellingChar(char16_t c)
{
    switch (c) {
    case 0: case 0x09: case 0x0A: case 0x0D: case u'(': case u')': case u'*': case u'+': case u',': case u'/': case u':':
    case u'<': case u'=': case u'>': case u'[': case u'\\': case u']': case u'`': case u'{': case u'}':
        return true;
    default: return false;
    }
}

bool SpellCheckHelper::IsSpellingWordBreak(char16_t c)
{
    if (c == 0x20 || c == 0 || IsExcludedSpellingChar(c))
        return true;
    // Above 0xFF only the OE ligatures, curly single quotes and full-width Latin letters belong to
    // words; anything else there separates them.
    if (c >= 0x100)
        return !(c == 0x152 || c == 0x153 || c == 0x2018 || c == 0x2019 || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A));
    return false;
}

// On a break it walks back over any number of breaks to the word before; inside a word it finds
// that word. In "the cat" position 3 gives 0 to 3 and position 5 gives 4 to 7. With no word
// before, both bounds are -1.
bool SpellCheckHelper::FindPreceedingSpellingWord(const XText& t, uint32_t position, int64_t& start, int64_t& end)
{
    const auto& b = t.GetBuffer();
    uint32_t len = t.GetLength();
    start = end = position;
    if (BreakAt(t, position)) {
        int64_t p = position;
        while (p > 0 && BreakAt(t, p)) p = b.PrevGrapheme(uint32_t(p));
        if (BreakAt(t, p)) {
            start = end = -1;
            return false;
        }
        start = p;
        end = b.NextGrapheme(uint32_t(p));
    } else {
        int64_t e = position;
        while (len > 0 && e < int64_t(len) - 1 && !BreakAt(t, e)) e = b.NextGrapheme(uint32_t(e));
        if (BreakAt(t, e)) {
            end = e;
            start = b.PrevGrapheme(uint32_t(e));
        } else {
            start = e;
            end = len;
        }
    }
    while (start > 0 && !BreakAt(t, start - 1)) start = b.PrevGrapheme(uint32_t(start));
    return start != end;
}

// Accepts only a word that touches the position. In "a  b" position 2 lies between two breaks and
// fails, though FindPreceedingSpellingWord would return 0 to 1.
bool SpellCheckHelper::FindAdjacentSpellingWord(const XText& t, uint32_t position, int64_t& start, int64_t& end)
{
    const auto& b = t.GetBuffer();
    uint32_t len = t.GetLength();
    start = end = -1;
    if (len == 0 || (position == 0 && BreakAt(t, 0)))
        return false;
    if (position > 0 && position < len && BreakAt(t, b.PrevGrapheme(position)) && BreakAt(t, position))
        return false;
    if (position >= len && BreakAt(t, len - 1))
        return false;
    int64_t p = position;
    if (p >= int64_t(len) || BreakAt(t, p)) p = b.PrevGrapheme(uint32_t(std::min<int64_t>(p, len)));
    int64_t s = p;
    while (s > 0 && !BreakAt(t, s - 1)) --s;
    int64_t e = s;
    while (e < int64_t(len) && !BreakAt(t, e)) ++e;
    start = s;
    end = e;
    return start != end;
}
