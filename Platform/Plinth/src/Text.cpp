/*
 * Holds a styled text: the characters in one buffer, and character, paragraph and spelling styles
 * in run buffers that must stay in step with it. Insert and Delete clamp their position, call the
 * _Begin and _End hooks, and leave it to RawInsert and RawDelete to change characters, runs and
 * selection together. A typing style waits at one offset for the next insertion, and is dropped by
 * an edit or when the selection moves elsewhere. Character and paragraph runs can be saved to a
 * stream and loaded again once the text they belong to is in place.
 */
#include "Plinth/Text.h"

#include "Plinth/StyleTranslator.h"
#include "Plinth/SwapIStream.h"
#include "Plinth/SwapOStream.h"

#include <algorithm>
#include <cmath>

namespace Vireo {

Text::Text() = default;

// A pending typing style is not copied, although the selection is.
Text::Text(const Text& o)
    : m_buffer(o.m_buffer), m_charStyles(o.m_charStyles), m_paraStyles(o.m_paraStyles), m_spellStyles(o.m_spellStyles),
      m_defaultStyle(o.m_defaultStyle), m_defaultParaStyle(o.m_defaultParaStyle), m_selStart(o.m_selStart),
      m_selEnd(o.m_selEnd), m_maxLength(o.m_maxLength)
{
}

Text::~Text() = default;

// Drops the runs and the typing style but keeps the default styles, which then apply to the text
// again.
void Text::ResetStyleBuffers()
{
    m_charStyles.Clear();
    m_paraStyles.Clear();
    m_spellStyles.Clear();
    m_typingStyle.reset();
}

// Expects a position already inside the text, as Insert ensures. It calls no hooks and checks no
// maximum length.
void Text::RawInsert(uint32_t pos, std::u16string_view s)
{
    uint32_t n = static_cast<uint32_t>(s.size());
    m_buffer.Insert(pos, s);
    // Taken after the buffer has grown, so the style runs get the new total length.
    uint32_t len = GetLength();
    if (m_typingStyle && m_typingPos == pos) {
        m_charStyles.InsertStyled(pos, n, *m_typingStyle, m_defaultStyle, len);
    } else {
        m_charStyles.Insert(pos, n);
    }
    // An insertion uses up the typing style even if it happened at another offset, since
    // m_typingPos would no longer mark the same place.
    m_typingStyle.reset();
    m_paraStyles.Insert(pos, n);
    m_spellStyles.Insert(pos, n);
    // An end that lies exactly at pos moves too, so a caret ends up behind the inserted text. With
    // a selection of 3 to 5, two units inserted at 3 give 5 to 7.
    if (m_selStart >= pos) m_selStart += n;
    if (m_selEnd >= pos) m_selEnd += n;
}

void Text::RawDelete(uint32_t pos, uint32_t len)
{
    m_buffer.Erase(pos, len);
    m_charStyles.Delete(pos, len);
    m_paraStyles.Delete(pos, len);
    m_spellStyles.Delete(pos, len);
    // Offsets behind the deleted part move back by its length, and those inside it fall to its
    // start. Deleting 3 units at 2 turns 7 into 4, and 4 into 2.
    auto adjust = [&](uint32_t& o) {
        if (o >= pos + len) o -= len;
        else if (o > pos) o = pos;
    };
    adjust(m_selStart);
    adjust(m_selEnd);
    m_typingStyle.reset();
}

void Text::Reset()
{
    Reset_Begin();
    m_buffer.Assign({});
    ResetStyleBuffers();
    m_selStart = m_selEnd = 0;
    Reset_End();
}

void Text::Set(const unistring& s)
{
    Set_Begin();
    m_buffer.Assign({});
    ResetStyleBuffers();
    m_selStart = m_selEnd = 0;
    // Goes through Insert, so the insertion hooks run inside the Set hooks. Insert pushes the
    // selection behind the new text, which is why it is set to 0 again afterwards.
    Insert(0, s);
    m_selStart = m_selEnd = 0;
    Set_End();
}

bool Text::Add(const unistring& s)
{
    Add_Begin();
    Insert(GetLength(), s);
    return Add_End();
}

Error Text::Insert(uint32_t pos, std::u16string_view s)
{
    pos = std::min(pos, GetLength());
    // Refused before the hooks and before a change, so the text stays as it was.
    if (GetLength() + s.size() > m_maxLength)
        return Error(-1, 1);
    Insert_Begin(pos);
    RawInsert(pos, s);
    Insert_End(pos, static_cast<uint32_t>(s.size()));
    return {};
}

void Text::Replace(uint32_t pos, uint32_t len, std::u16string_view s)
{
    pos = std::min(pos, GetLength());
    // Clamped against what is left after pos, so a huge len means up to the end and pos + len
    // cannot overflow.
    len = std::min(len, GetLength() - pos);
    Replace_Begin(pos);
    if (len)
        Delete(pos, len);
    Insert(pos, s);
    Replace_End(pos);
}

void Text::Delete(uint32_t pos, uint32_t len)
{
    InternalDelete(pos, len, true);
}

void Text::InternalDelete(uint32_t pos, uint32_t len, bool)
{
    pos = std::min(pos, GetLength());
    len = std::min(len, GetLength() - pos);
    // An empty deletion calls no hooks.
    if (len == 0)
        return;
    Delete_Begin(pos, len);
    RawDelete(pos, len);
    Delete_End(pos, len);
}

void Text::SetStyle(uint32_t start, uint32_t len, const CharacterStyle& s, SetStyleOption option)
{
    start = std::min(start, GetLength());
    len = std::min(len, GetLength() - start);
    SetStyle_Begin(s, start, len);
    if (len == 0 || option == kTypingStyle) {
        // Starts from the style typing would have here, including a typing style already waiting
        // at this offset, so bold followed by italic adds up to both. The full mask makes the
        // result a complete style that depends on no other text.
        CharacterStyle t = GetInsertionStyle(start);
        t.Merge(s);
        t.mask = CharacterStyle::kMaskAll;
        m_typingStyle = t;
        m_typingPos = start;
    } else {
        // A style that does not carry all attributes is merged whatever the option says, because
        // its unmasked fields are not meant to be applied.
        m_charStyles.SetStyle(start, len, s, option == kMergeStyle || s.mask != CharacterStyle::kMaskAll, m_defaultStyle, GetLength());
    }
    SetStyle_End(s, start, len);
}

void Text::SetStyle(uint32_t start, uint32_t len, const ParagraphStyle& s)
{
    start = std::min(start, GetLength());
    len = std::min(len, GetLength() - start);
    SetStyle_Begin(s, start, len);
    // Paragraph styles cover whole paragraphs.
    uint32_t pstart = start;
    // Goes back to just behind the previous break and then forward past the next one, so the break
    // belongs to the paragraph it ends. In "ab\ncd\nef" a caret at 4 covers 3 to 6, which is "cd"
    // and its break.
    while (pstart > 0 && !Unicode::IsParagraphBreak(m_buffer.At(pstart - 1)))
        --pstart;
    uint32_t pend = start + len;
    while (pend < GetLength() && !Unicode::IsParagraphBreak(m_buffer.At(pend)))
        ++pend;
    if (pend < GetLength())
        ++pend;
    // In an empty text there is no paragraph to carry the style, so it becomes the default one.
    if (pend > pstart)
        m_paraStyles.SetStyle(pstart, pend - pstart, s, false, m_defaultParaStyle, GetLength());
    else if (GetLength() == 0)
        m_defaultParaStyle = s;
    SetStyle_End(s, start, len);
}

void Text::SetStyle(uint32_t start, uint32_t len, const SpellingStyle& s, SetStyleOption)
{
    start = std::min(start, GetLength());
    len = std::min(len, GetLength() - start);
    SetStyle_Begin(s, start, len);
    m_spellStyles.SetStyle(start, len, s, true, SpellingStyle {}, GetLength());
    SetStyle_End(s, start, len);
}

CharacterStyle Text::GetStyle(uint32_t offset) const { return m_charStyles.GetStyle(offset, m_defaultStyle); }
ParagraphStyle Text::GetParagraphStyle(uint32_t offset) const { return m_paraStyles.GetStyle(offset, m_defaultParaStyle); }
SpellingStyle Text::GetSpellingStyle(uint32_t offset) const { return m_spellStyles.GetStyle(offset, SpellingStyle {}); }

// Returns the values found at start, with a mask that keeps only the attributes shared by the
// whole range. If the first half is bold and the second is not, with the rest equal, kMaskFace is
// missing from the result. An empty range gives the insertion style instead.
CharacterStyle Text::GetCommonStyle(uint32_t start, uint32_t len) const
{
    if (len == 0)
        return GetInsertionStyle(start);
    CharacterStyle r = GetStyle(start);
    r.mask = CharacterStyle::kMaskAll;
    for (uint32_t p = start; p < start + len;) {
        CharacterStyle s = GetStyle(p);
        if (s.size != r.size) r.mask &= ~CharacterStyle::kMaskSize;
        if (s.face != r.face) r.mask &= ~CharacterStyle::kMaskFace;
        if (s.color != r.color) r.mask &= ~CharacterStyle::kMaskColor;
        if (s.font != r.font) r.mask &= ~CharacterStyle::kMaskFont;
        // Steps from run to run, since the style cannot change within one. A negative result means
        // that no run follows.
        int64_t next = m_charStyles.NextRunStart(p);
        if (next < 0) break;
        p = static_cast<uint32_t>(next);
    }
    return r;
}

ParagraphStyle Text::GetCommonParagraphStyle(uint32_t start, uint32_t) const { return GetParagraphStyle(start); }

CharacterStyle Text::GetInsertionStyle(int64_t offset) const
{
    // A negative offset stands for the start of the selection.
    if (offset < 0)
        offset = m_selStart;
    if (m_typingStyle && m_typingPos == offset)
        return *m_typingStyle;
    // New text continues the style of the unit before it; at the very start there is none, so the
    // first unit's style is taken.
    return GetStyle(offset > 0 ? static_cast<uint32_t>(offset - 1) : 0);
}

void Text::StoreSelection(uint32_t start, uint32_t end)
{
    uint32_t n = GetLength();
    start = std::min(start, n);
    end = std::min(end, n);
    if (start > end)
        std::swap(start, end);
    // The typing style survives only if the selection does not change or becomes a caret at the
    // offset it was set for. Moving the caret away and back therefore loses it.
    if (start != m_selStart || end != m_selEnd)
        if (!(m_typingStyle && m_typingPos == start && start == end))
            m_typingStyle.reset();
    m_selStart = start;
    m_selEnd = end;
}

void Text::SetSelectionRange(uint32_t start, uint32_t end)
{
    SetSelection_Begin();
    StoreSelection(start, end);
    SetSelection_End();
}

// Moving one end past the other takes the other along: with 2 to 5 selected, a start of 7 gives 7
// to 7. These two setters do not call the selection hooks.
void Text::SetSelectionStartPosition(uint32_t start) { StoreSelection(start, std::max(start, m_selEnd)); }
void Text::SetSelectionEndPosition(uint32_t end) { StoreSelection(std::min(m_selStart, end), end); }

Error Text::InputSelection(std::u16string_view s)
{
    // Counts the selected units as already gone: with a maximum of 10, a text of 9 with 3 selected
    // can take 4 more. Checking first means that a refusal leaves the selected text in place.
    if (GetLength() - (m_selEnd - m_selStart) + s.size() > m_maxLength)
        return Error(-1, 1);
    uint32_t start = m_selStart;
    if (m_selEnd > m_selStart) {
        Replace(start, m_selEnd - m_selStart, s);
    } else {
        Insert(start, s);
    }
    SetSelectionRange(start + static_cast<uint32_t>(s.size()), start + static_cast<uint32_t>(s.size()));
    return {};
}

void Text::EraseSelection(bool notify)
{
    if (m_selEnd > m_selStart)
        InternalDelete(m_selStart, m_selEnd - m_selStart, notify);
}

namespace {

// Style streams: a version, a run count, then the runs, numbers most
// significant byte first.
constexpr uint16_t kStyleStreamVersion = 1;
// Bytes of one run as written: 4 for the start, then 2 + 4 + 2 + 4 + 2 for font, size, face,
// colour and mask. It must be changed together with WriteCharacterStyle, as LoadRuns uses it to
// limit the count.
constexpr size_t kCharacterRunBytes = 18;
// The size of a run without tabs: 4 for the start, 48 for six doubles, 5 single bytes and two
// 16-bit numbers. Tabs come on top at kTabBytes each, so this is the least a run can take.
constexpr size_t kParagraphRunBytes = 61;
constexpr size_t kTabBytes = 13;
constexpr float kMaxPointSize = 32767;
constexpr uint16_t kKnownFaces = 0x7FFF;

bool Finite(double v) { return std::isfinite(v); }

template <typename T>
bool SaveRuns(const StyleBuffer<T>& runs, SwapOStream& out, void (*write)(SwapOStream&, const T&))
{
    // No runs means no bytes, not even a version. LoadRuns does not accept such an empty stream,
    // so a caller has to treat it as having nothing to load.
    if (runs.IsEmpty())
        return true;
    out.PutUInt16(kStyleStreamVersion);
    out.PutUInt32(uint32_t(runs.RunCount()));
    for (size_t i = 0; i < runs.RunCount(); ++i) {
        out.PutUInt32(runs.GetRun(i).start);
        write(out, runs.GetRun(i).style);
    }
    return !out.Failed();
}

// The runs of a text of textLength units: from 0, ascending, inside the
// text, and nothing after them.
template <typename T>
bool LoadRuns(SwapIStream& in, uint32_t textLength, size_t runBytes, bool (*read)(SwapIStream&, T&),
    std::vector<typename StyleBuffer<T>::Run>& runs)
{
    if (in.GetUInt16() != kStyleStreamVersion)
        return false;
    const uint32_t count = in.GetUInt32();
    // The count is held against the bytes that are left before memory is reserved for it. With 36
    // bytes remaining, a count of 3 character runs is refused, as only two fit.
    if (in.Failed() || count == 0 || count > in.Remaining() / runBytes)
        return false;
    runs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        typename StyleBuffer<T>::Run run { in.GetUInt32(), T {} };
        if (!read(in, run.style) || in.Failed())
            return false;
        // The first run must start at 0, which also holds for an empty text. Later ones must lie
        // inside the text and strictly after the one before, so doubled starts are refused.
        const bool placed = i == 0 ? run.start == 0 : run.start > runs.back().start && run.start < textLength;
        if (!placed)
            return false;
        runs.push_back(run);
    }
    // Bytes left over after the last run make the whole stream invalid.
    return in.AtEnd();
}

void WriteCharacterStyle(SwapOStream& out, const CharacterStyle& s)
{
    out.PutUInt16(s.font);
    out.PutFloat(s.size);
    out.PutUInt16(s.face);
    out.PutUInt32(s.color);
    out.PutUInt16(s.mask);
}

bool ReadCharacterStyle(SwapIStream& in, CharacterStyle& s)
{
    s.font = in.GetUInt16();
    s.size = in.GetFloat();
    s.face = in.GetUInt16();
    s.color = in.GetUInt32();
    s.mask = in.GetUInt16();
    // The comparisons refuse a size that is zero, negative, not a number or above the limit, as
    // well as face or mask bits this code does not know.
    return std::isfinite(s.size) && s.size > 0 && s.size <= kMaxPointSize && (s.face & ~kKnownFaces) == 0
        && (s.mask & ~CharacterStyle::kMaskAll) == 0;
}

void WriteParagraphStyle(SwapOStream& out, const ParagraphStyle& p)
{
    out.PutDouble(p.leftMargin);
    out.PutDouble(p.rightMargin);
    out.PutDouble(p.firstIndent);
    out.PutDouble(p.lineSpacing);
    out.PutByte(uint8_t(p.lineSpacingUnits));
    out.PutDouble(p.spaceBefore);
    out.PutByte(uint8_t(p.spaceBeforeUnits));
    out.PutDouble(p.spaceAfter);
    out.PutByte(uint8_t(p.spaceAfterUnits));
    out.PutByte(uint8_t(p.justification));
    out.PutByte(uint8_t(p.direction));
    out.PutUInt16(p.mask);
    out.PutUInt16(uint16_t(p.tabs.size()));
    for (const ParagraphStyle::TabInfo& t : p.tabs) {
        out.PutDouble(t.position);
        out.PutByte(uint8_t(t.alignment));
        out.PutUInt16(t.fill);
        out.PutUInt16(t.alignChar);
    }
}

bool ReadUnits(SwapIStream& in, ParagraphStyle::SpaceUnits& units)
{
    const uint8_t v = in.GetByte();
    units = ParagraphStyle::SpaceUnits(v);
    // The caller must drop the style if this is false, because units has then already been given
    // the unknown value.
    return v <= ParagraphStyle::kInches;
}

bool ReadParagraphStyle(SwapIStream& in, ParagraphStyle& p)
{
    p.leftMargin = in.GetDouble();
    p.rightMargin = in.GetDouble();
    p.firstIndent = in.GetDouble();
    p.lineSpacing = in.GetDouble();
    bool ok = ReadUnits(in, p.lineSpacingUnits);
    p.spaceBefore = in.GetDouble();
    // ReadUnits stands before && ok so that its byte is read even after an earlier failure. The
    // other way round, the fields that follow would be read from the wrong place.
    ok = ReadUnits(in, p.spaceBeforeUnits) && ok;
    p.spaceAfter = in.GetDouble();
    ok = ReadUnits(in, p.spaceAfterUnits) && ok;
    const uint8_t justification = in.GetByte();
    const uint8_t direction = in.GetByte();
    p.justification = ParagraphStyle::Justification(justification);
    p.direction = ParagraphStyle::Direction(direction);
    p.mask = in.GetUInt16();
    const uint16_t tabs = in.GetUInt16();
    // The tab count is checked against the remaining bytes here, before the resize below allocates
    // room for it.
    ok = ok && justification <= ParagraphStyle::kFull && direction <= ParagraphStyle::kRightToLeft
        && (p.mask & ~ParagraphStyle::kMaskAll) == 0 && tabs <= in.Remaining() / kTabBytes
        && Finite(p.leftMargin) && Finite(p.rightMargin) && Finite(p.firstIndent) && Finite(p.lineSpacing)
        && Finite(p.spaceBefore) && Finite(p.spaceAfter);
    if (!ok)
        return false;
    p.tabs.resize(tabs);
    for (ParagraphStyle::TabInfo& t : p.tabs) {
        t.position = in.GetDouble();
        const uint8_t alignment = in.GetByte();
        t.alignment = alignment;
        t.fill = in.GetUInt16();
        t.alignChar = in.GetUInt16();
        // Alignments run from 1 to 4, so a zero byte is damage and not a default.
        if (!Finite(t.position) || alignment < 1 || alignment > 4)
            return false;
    }
    return true;
}

}

bool Text::SaveCharacterStyles(SwapOStream& out) const { return SaveRuns(m_charStyles, out, &WriteCharacterStyle); }

bool Text::SaveParagraphStyles(SwapOStream& out) const { return SaveRuns(m_paraStyles, out, &WriteParagraphStyle); }

// The text must already be set, because the runs are checked against its length. They are
// collected in a separate vector, so a damaged stream returns an error and leaves the present
// styles untouched.
Error Text::LoadCharacterStyles(SwapIStream& in)
{
    std::vector<StyleBuffer<CharacterStyle>::Run> runs;
    if (!LoadRuns(in, GetLength(), kCharacterRunBytes, &ReadCharacterStyle, runs))
        return Error(kErrDamagedStyles);
    m_charStyles.Assign(std::move(runs));
    m_typingStyle.reset();
    return {};
}

Error Text::LoadParagraphStyles(SwapIStream& in)
{
    std::vector<StyleBuffer<ParagraphStyle>::Run> runs;
    if (!LoadRuns(in, GetLength(), kParagraphRunBytes, &ReadParagraphStyle, runs))
        return Error(kErrDamagedStyles);
    m_paraStyles.Assign(std::move(runs));
    return {};
}

// Only the styles pass through the translator; the starts and the number of runs stay the same.
// The runs are copied first and assigned together, so the buffer does not change while it is being
// read.
void Text::TranslateCharacterStyles(StyleTranslator& translator)
{
    std::vector<StyleBuffer<CharacterStyle>::Run> runs;
    for (size_t i = 0; i < m_charStyles.RunCount(); ++i) {
        runs.push_back(m_charStyles.GetRun(i));
        translator.TranslateCharacterStyle(runs.back().style);
    }
    m_charStyles.Assign(std::move(runs));
}

}
