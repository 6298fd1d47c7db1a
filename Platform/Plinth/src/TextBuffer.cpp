/*
 * Finds grapheme, word and line boundaries and literal matches in UTF-16 text, and changes the
 * case of a string. Offsets count UTF-16 units, and a search that finds nothing returns kNone.
 * Grapheme and word queries use ICU break iterators, which are opened on first use, kept in m_it
 * and pointed at m_s again before each query, so they follow edits of the text. The word searches
 * step through SegmentAt, which tells words from the spaces and punctuation between them. Since
 * const methods fill and move these cached iterators, two threads must not query one buffer at
 * once.
 */
#include "Plinth/TextBuffer.h"

#include "Plinth/UnicodeCategory.h"

#include <algorithm>

#include <unicode/ubrk.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

namespace Vireo {

// A pointer stays null until the first query of its kind, so the destructor closes just those that
// were opened.
struct TextBuffer::Iterators {
    UBreakIterator* chars = nullptr;
    UBreakIterator* words = nullptr;
    ~Iterators()
    {
        if (chars) ubrk_close(chars);
        if (words) ubrk_close(words);
    }
};

namespace {

// Points it at the buffer's current storage without copying the text.
UBreakIterator* Attach(UBreakIterator*& it, UBreakIteratorType type, const unistring& s)
{
    UErrorCode status = U_ZERO_ERROR;
    // The iterator is passed by reference, so one opened here stays in the caller's cache and
    // later calls skip the costly open.
    if (!it)
        it = ubrk_open(type, "en_US", nullptr, 0, &status);
    if (!it || U_FAILURE(status))
        return nullptr;
    UText ut = UTEXT_INITIALIZER;
    status = U_ZERO_ERROR;
    utext_openUChars(&ut, reinterpret_cast<const UChar*>(s.data()), static_cast<int64_t>(s.size()), &status);
    ubrk_setUText(it, &ut, &status);
    // The iterator holds its own shallow clone of the UText, so this one can be closed, but the
    // characters must stay in place while the iterator is used.
    utext_close(&ut);
    return U_SUCCESS(status) ? it : nullptr;
}

}

TextBuffer::TextBuffer() = default;
TextBuffer::TextBuffer(unistring s) : m_s(std::move(s)) {}
TextBuffer::~TextBuffer() = default;
// Copies the text alone; the new buffer opens its own iterators when it first needs them.
TextBuffer::TextBuffer(const TextBuffer& o) : m_s(o.m_s) {}
TextBuffer& TextBuffer::operator=(const TextBuffer& o)
{
    // The iterators already open here are kept, because the next Attach points them at the new
    // text.
    m_s = o.m_s;
    return *this;
}

uint32_t TextBuffer::NextGrapheme(uint32_t offset) const
{
    uint32_t n = Length();
    if (offset >= n)
        return n;
    // CR is excluded from the fast path because CR LF is one grapheme: in "a\r\nb", offset 1 must
    // give 3, not 2.
    char16_t c = m_s[offset];
    // Fast path: a plain character not followed by a combining one.
    if (c < 0x300 && c != 0x0D && (offset + 1 >= n || m_s[offset + 1] < 0x300))
        return offset + 1;
    if (!m_it) m_it = std::make_unique<Iterators>();
    UBreakIterator* it = Attach(m_it->chars, UBRK_CHARACTER, m_s);
    // Without an iterator the offset still grows by one, so loops such as the one in
    // CountGraphemes end.
    if (!it)
        return offset + 1;
    int32_t r = ubrk_following(it, static_cast<int32_t>(offset));
    return r == UBRK_DONE ? n : static_cast<uint32_t>(r);
}

uint32_t TextBuffer::PrevGrapheme(uint32_t offset) const
{
    if (offset == 0)
        return 0;
    uint32_t n = Length();
    if (offset > n)
        offset = n;
    // Mirrors NextGrapheme by looking at the unit before offset. Here LF is the exception, as it
    // may close a CR LF: in "a\r\nb", offset 3 gives 1.
    char16_t c = m_s[offset - 1];
    if (c < 0x300 && c != 0x0A && (offset >= n || m_s[offset] < 0x300))
        return offset - 1;
    if (!m_it) m_it = std::make_unique<Iterators>();
    UBreakIterator* it = Attach(m_it->chars, UBRK_CHARACTER, m_s);
    if (!it)
        return offset - 1;
    int32_t r = ubrk_preceding(it, static_cast<int32_t>(offset));
    return r == UBRK_DONE ? 0 : static_cast<uint32_t>(r);
}

// Goes to the end of the grapheme and then back, so an offset inside a cluster gives the whole of
// it: for e plus a combining accent, offset 1 gives end 2, then start 0 and length 2. An offset at
// or past the end gives the last grapheme.
void TextBuffer::GetGrapheme(uint32_t offset, uint32_t& start, uint32_t& length) const
{
    uint32_t end = NextGrapheme(offset);
    start = offset;
    if (offset > 0) {
        uint32_t p = PrevGrapheme(end);
        start = p <= offset ? p : offset;
    }
    length = end - start;
}

uint32_t TextBuffer::CountGraphemes() const
{
    uint32_t count = 0;
    for (uint32_t p = 0; p < Length(); p = NextGrapheme(p))
        ++count;
    return count;
}

TextBuffer::Segment TextBuffer::SegmentAt(uint32_t offset) const
{
    uint32_t n = Length();
    if (!m_it) m_it = std::make_unique<Iterators>();
    UBreakIterator* it = Attach(m_it->words, UBRK_WORD, m_s);
    if (!it || offset >= n)
        return { n, n, false };
    // ubrk_preceding looks strictly before its argument, so the added 1 lets a boundary at offset
    // itself be the start. In "ab cd", offset 3 gives the segment 3 to 5 and offset 2 the space
    // from 2 to 3.
    int32_t start = ubrk_preceding(it, static_cast<int32_t>(offset) + 1);
    if (start == UBRK_DONE) start = 0;
    int32_t end = ubrk_following(it, start);
    if (end == UBRK_DONE) end = static_cast<int32_t>(n);
    // The status belongs to the boundary returned last and describes the segment ending there, so
    // it must be read straight after ubrk_following. Spaces and punctuation stay below
    // UBRK_WORD_NONE_LIMIT.
    int32_t status = ubrk_getRuleStatus(it);
    return { static_cast<uint32_t>(start), static_cast<uint32_t>(end), status >= UBRK_WORD_NONE_LIMIT };
}

bool TextBuffer::IsWordBreak(uint32_t offset, Locale::Type) const
{
    if (offset >= Length())
        return true;
    return !SegmentAt(offset).word;
}

// A word that began before offset is passed over: in "ab cd", offset 0 gives 0 and offset 1 gives
// 3.
uint32_t TextBuffer::FindNextWordBegin(uint32_t offset, Locale::Type) const
{
    for (uint32_t p = offset; p < Length();) {
        Segment s = SegmentAt(p);
        if (s.word && s.start >= offset)
            return s.start;
        // Always move on, also where a boundary falls inside a surrogate pair.
        p = std::max(s.end, p + 1);
    }
    return kNone;
}

// The result is the word's last unit, not the position after it: in "ab cd", offset 1 gives 1 and
// offset 2 gives 4.
uint32_t TextBuffer::FindNextWordEnd(uint32_t offset, Locale::Type) const
{
    for (uint32_t p = offset; p < Length();) {
        Segment s = SegmentAt(p);
        if (s.word && s.end - 1 >= offset)
            return s.end - 1;
        // Always move on, also where a boundary falls inside a surrogate pair.
        p = std::max(s.end, p + 1);
    }
    return kNone;
}

uint32_t TextBuffer::FindPrevWordBegin(uint32_t offset, Locale::Type) const
{
    if (Length() == 0)
        return kNone;
    uint32_t p = offset >= Length() ? Length() - 1 : offset;
    for (;;) {
        Segment s = SegmentAt(p);
        if (s.word && s.start <= offset)
            return s.start;
        // When SegmentAt has no iterator its start is the text length, so the smaller value is
        // taken to keep p falling until the loop ends.
        uint32_t from = std::min(s.start, p);
        if (from == 0)
            return kNone;
        p = from - 1;
    }
}

uint32_t TextBuffer::FindPrevWordEnd(uint32_t offset, Locale::Type) const
{
    if (Length() == 0)
        return kNone;
    uint32_t p = offset >= Length() ? Length() - 1 : offset;
    for (;;) {
        Segment s = SegmentAt(p);
        // A word that runs on past offset does not count: in "ab cd", offset 3 gives 1, while
        // offset 4 gives 4.
        if (s.word && s.end - 1 <= offset)
            return s.end - 1;
        uint32_t from = std::min(s.start, p);
        if (from == 0)
            return kNone;
        p = from - 1;
    }
}

uint32_t TextBuffer::FindLinebreak(uint32_t offset) const
{
    for (uint32_t i = offset; i < Length(); ++i)
        if (Unicode::IsParagraphBreak(m_s[i]))
            return i;
    return kNone;
}

namespace {

bool MatchesAt(const std::u16string& s, size_t at, std::u16string_view what, bool foldCase)
{
    if (at + what.size() > s.size())
        return false;
    for (size_t i = 0; i < what.size(); ++i) {
        const char16_t a = s[at + i], b = what[i];
        if (a == b)
            continue;
        // Folding maps one unit to one unit, so a match is as long as the pattern and "ss" does
        // not match a sharp s.
        if (!foldCase || u_foldCase(UChar32(a), U_FOLD_CASE_DEFAULT) != u_foldCase(UChar32(b), U_FOLD_CASE_DEFAULT))
            return false;
    }
    return true;
}

}

uint32_t TextBuffer::FindLiteral(std::u16string_view what, uint32_t from, bool foldCase) const
{
    const std::u16string& s = m_s.str();
    if (what.empty() || from == kNone)
        return kNone;
    // Adding on the left avoids the unsigned wrap that s.size() - what.size() would give for a
    // pattern longer than the text.
    for (size_t at = from; at + what.size() <= s.size(); ++at)
        if (MatchesAt(s, at, what, foldCase))
            return uint32_t(at);
    return kNone;
}

uint32_t TextBuffer::FindPrevLiteral(std::u16string_view what, uint32_t from, bool foldCase) const
{
    const std::u16string& s = m_s.str();
    if (what.empty() || from == kNone || what.size() > s.size())
        return kNone;
    // Starts no later than the last place where the pattern fits and counts down to 0 inclusive.
    // With 10 units of text, a pattern of 3 and from 9, the first place tried is 7.
    for (size_t at = std::min<size_t>(from, s.size() - what.size()) + 1; at-- > 0;)
        if (MatchesAt(s, at, what, foldCase))
            return uint32_t(at);
    return kNone;
}

unistring TextBuffer::FoldCase(std::u16string_view s, int direction)
{
    if (s.empty())
        return {};
    // Case mapping can lengthen text, as a sharp s becomes SS, so there is room for three units
    // per unit read.
    std::u16string out(s.size() * 3 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    auto src = reinterpret_cast<const UChar*>(s.data());
    auto dst = reinterpret_cast<UChar*>(out.data());
    int32_t cap = static_cast<int32_t>(out.size()), len = static_cast<int32_t>(s.size()), n = 0;
    if (direction == 0) n = u_strToUpper(dst, cap, src, len, "", &status);
    else if (direction == 1) n = u_strToLower(dst, cap, src, len, "", &status);
    else n = u_strToTitle(dst, cap, src, len, nullptr, "", &status);
    // A failed conversion hands the text back unchanged.
    if (U_FAILURE(status))
        return unistring(s);
    out.resize(static_cast<size_t>(n));
    return unistring(std::move(out));
}

}
