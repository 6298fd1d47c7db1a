#pragma once

#include "Plinth/unistring.h"

#include <cstdint>
#include <memory>

namespace Vireo {

namespace Locale { enum Type : int32_t { kSystem = 0, kDefault = 1 }; }

// The UTF-16 store of a styled text with its Unicode segmentation: graphemes
// and words come from ICU's break rules. Word begins and ends are offsets of
// a word's first and last code unit.
class TextBuffer {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    TextBuffer();
    explicit TextBuffer(unistring s);
    ~TextBuffer();
    TextBuffer(const TextBuffer& o);
    TextBuffer& operator=(const TextBuffer& o);

    const unistring& String() const { return m_s; }
    uint32_t Length() const { return static_cast<uint32_t>(m_s.size()); }
    const char16_t* Data() const { return m_s.data(); }
    const char16_t* DataAt(uint32_t offset) const { return m_s.data() + offset; }
    char16_t At(uint32_t offset) const { return offset < m_s.size() ? m_s[offset] : 0; }

    void Assign(unistring s) { m_s = std::move(s); }
    void Insert(uint32_t pos, std::u16string_view s) { m_s.str().insert(pos, s); }
    void Erase(uint32_t pos, uint32_t n) { m_s.str().erase(pos, n); }
    void LoadFromStream() {}

    // Grapheme stepping; Next at the end and Prev at 0 stay put.
    uint32_t NextGrapheme(uint32_t offset) const;
    uint32_t PrevGrapheme(uint32_t offset) const;
    // The grapheme holding offset: its start and length.
    void GetGrapheme(uint32_t offset, uint32_t& start, uint32_t& length) const;
    uint32_t CountGraphemes() const;

    bool IsWordBreak(uint32_t offset, Locale::Type = Locale::kDefault) const;
    uint32_t FindNextWordBegin(uint32_t offset, Locale::Type = Locale::kDefault) const; // first begin >= offset
    uint32_t FindNextWordEnd(uint32_t offset, Locale::Type = Locale::kDefault) const;   // first end >= offset
    uint32_t FindPrevWordBegin(uint32_t offset, Locale::Type = Locale::kDefault) const; // last begin <= offset
    uint32_t FindPrevWordEnd(uint32_t offset, Locale::Type = Locale::kDefault) const;   // last end <= offset

    // The next paragraph break at or after offset, kNone when none.
    uint32_t FindLinebreak(uint32_t offset) const;

    // The first occurrence of the text starting at or after from, or the
    // last one starting at or before from; kNone when there is none. With
    // foldCase, letters compare by their case folding (offsets stay those
    // of this text).
    uint32_t FindLiteral(std::u16string_view what, uint32_t from, bool foldCase) const;
    uint32_t FindPrevLiteral(std::u16string_view what, uint32_t from, bool foldCase) const;

    // Case folding of a whole string: 0 upper, 1 lower, 2 title.
    static unistring FoldCase(std::u16string_view s, int direction);

private:
    struct Segment { uint32_t start, end; bool word; };
    Segment SegmentAt(uint32_t offset) const;

    unistring m_s;
    struct Iterators;
    mutable std::unique_ptr<Iterators> m_it;
};

}
