#pragma once

#include "Plinth/CharacterStyle.h"
#include "Plinth/Error.h"
#include "Plinth/ParagraphStyle.h"
#include "Plinth/StyleBuffer.h"
#include "Plinth/TextBuffer.h"
#include "Plinth/UnicodeCategory.h"

#include <optional>

namespace Vireo {

class StyleTranslator;
class SwapIStream;
class SwapOStream;

// The support library's styled text: a UTF-16 buffer with character,
// paragraph and spelling style runs and a selection. Every editing
// operation is bracketed by a pair of virtual hooks so that a subclass can
// keep a layout current; a compound edit (a replace, a set) also runs the
// hooks of the edits it is made of.
class Text {
public:
    enum SetStyleOption : int32_t { kReplaceStyle = 0, kMergeStyle = 1, kTypingStyle = 2 };

    Text();
    Text(const Text&);
    Text& operator=(const Text&) = delete;
    virtual ~Text();

    const TextBuffer& GetBuffer() const { return m_buffer; }
    const unistring& GetString() const { return m_buffer.String(); }
    uint32_t GetLength() const { return m_buffer.Length(); }

    void Reset();
    void Set(const unistring& s);
    bool Add(const unistring& s);
    Error Insert(uint32_t pos, std::u16string_view s);
    void Replace(uint32_t pos, uint32_t len, std::u16string_view s);
    void Delete(uint32_t pos, uint32_t len);
    void InternalDelete(uint32_t pos, uint32_t len, bool notify);

    void SetStyle(uint32_t start, uint32_t len, const CharacterStyle& s, SetStyleOption option);
    void SetStyle(uint32_t start, uint32_t len, const ParagraphStyle& s);
    void SetStyle(uint32_t start, uint32_t len, const SpellingStyle& s, SetStyleOption option);

    CharacterStyle GetStyle(uint32_t offset) const;
    ParagraphStyle GetParagraphStyle(uint32_t offset) const;
    SpellingStyle GetSpellingStyle(uint32_t offset) const;
    // The style common to a range: members that differ are left out of the mask.
    CharacterStyle GetCommonStyle(uint32_t start, uint32_t len) const;
    ParagraphStyle GetCommonParagraphStyle(uint32_t start, uint32_t len) const;
    // What typing at offset produces: the typing style there, else the style before it.
    CharacterStyle GetInsertionStyle(int64_t offset) const;

    const StyleBuffer<CharacterStyle>& CharacterStyles() const { return m_charStyles; }
    const StyleBuffer<ParagraphStyle>& ParagraphStyles() const { return m_paraStyles; }
    const StyleBuffer<SpellingStyle>& SpellingStyles() const { return m_spellStyles; }
    void ClearSpellingStyles() { m_spellStyles.Clear(); }
    void ResetStyleBuffers();

    // Damaged style bytes, or runs that do not fit the text.
    static constexpr int16_t kErrDamagedStyles = -50;
    // The style runs as bytes; a text without runs writes none.
    bool SaveCharacterStyles(SwapOStream& out) const;
    bool SaveParagraphStyles(SwapOStream& out) const;
    // Replace the runs by those read for the text as it stands; damaged
    // bytes change nothing.
    Error LoadCharacterStyles(SwapIStream& in);
    Error LoadParagraphStyles(SwapIStream& in);
    void TranslateCharacterStyles(StyleTranslator& translator);

    const CharacterStyle& GetDefaultStyle() const { return m_defaultStyle; }
    void SetDefaultStyle(const CharacterStyle& s) { m_defaultStyle = s; }
    const ParagraphStyle& GetDefaultParagraphStyle() const { return m_defaultParaStyle; }

    uint32_t GetSelectionStart() const { return m_selStart; }
    uint32_t GetSelectionEnd() const { return m_selEnd; }
    void SetSelectionRange(uint32_t start, uint32_t end);
    void SetSelectionStartPosition(uint32_t start);
    void SetSelectionEndPosition(uint32_t end);
    // Replaces the selection by s and puts the caret after it.
    Error InputSelection(std::u16string_view s);
    void EraseSelection(bool notify);

    // Refuses insertions that would pass this many code units.
    void SetMaxLength(uint32_t n) { m_maxLength = n; }

protected:
    virtual void Reset_Begin() {}
    virtual void Reset_End() {}
    virtual void Set_Begin() {}
    virtual void Set_End() {}
    virtual void Add_Begin() {}
    virtual bool Add_End() { return true; }
    virtual void Insert_Begin(uint32_t) {}
    virtual void Insert_End(uint32_t, uint32_t) {}
    virtual void Replace_Begin(uint32_t) {}
    virtual void Replace_End(uint32_t) {}
    virtual void Delete_Begin(uint32_t, uint32_t) {}
    virtual void Delete_End(uint32_t, uint32_t) {}
    virtual void SetSelection_Begin() {}
    virtual void SetSelection_End() {}
    virtual void SetStyle_Begin(const CharacterStyle&, uint32_t, uint32_t) {}
    virtual void SetStyle_End(const CharacterStyle&, uint32_t, uint32_t) {}
    virtual void SetStyle_Begin(const ParagraphStyle&, uint32_t, uint32_t) {}
    virtual void SetStyle_End(const ParagraphStyle&, uint32_t, uint32_t) {}
    virtual void SetStyle_Begin(const SpellingStyle&, uint32_t, uint32_t) {}
    virtual void SetStyle_End(const SpellingStyle&, uint32_t, uint32_t) {}

    // Selection storage without hooks, for subclasses that set it themselves.
    void StoreSelection(uint32_t start, uint32_t end);

private:
    void RawInsert(uint32_t pos, std::u16string_view s);
    void RawDelete(uint32_t pos, uint32_t len);

    TextBuffer m_buffer;
    StyleBuffer<CharacterStyle> m_charStyles;
    StyleBuffer<ParagraphStyle> m_paraStyles;
    StyleBuffer<SpellingStyle> m_spellStyles;
    CharacterStyle m_defaultStyle;
    ParagraphStyle m_defaultParaStyle;
    std::optional<CharacterStyle> m_typingStyle;
    uint32_t m_typingPos = 0;
    uint32_t m_selStart = 0;
    uint32_t m_selEnd = 0;
    uint32_t m_maxLength = 0x7FFFFFFF;
};

}
