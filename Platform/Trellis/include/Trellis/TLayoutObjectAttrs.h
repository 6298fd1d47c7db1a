#pragma once

#include "Plinth/CharacterStyle.h"
#include "Plinth/ParagraphStyle.h"
#include "Trellis/ExtendedAttrs.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/ObjectStyle.h"
#include "Trellis/TNStyle.h"

#include <cstdint>

namespace Vireo {

class SwapIStream;
class SwapOStream;

// The attributes of a layout object that a new object takes over: its
// object style, data formats, picture format, flags and line height, and a
// text and a paragraph style per state. A state without styles of its own
// answers the normal state's.
class TLayoutObjectAttrs {
public:
    // 1: flags, picture format, three format texts, the normal text and
    // paragraph styles in the first mask numbering. 2: the text mask as the
    // text library has it, the paragraph mask and direction. 3: then the
    // conditional formats, line height, object style and the other states;
    // object styles carry their type. 4: object flags in the bits
    // LayoutObject names; older records are mapped on reading.
    static constexpr uint16_t kFormatVersion = 4;
    static constexpr uint16_t kFirstVersionOfObjectFlags = 4;

    TLayoutObjectAttrs();
    TLayoutObjectAttrs(const TLayoutObjectAttrs&) = default;
    TLayoutObjectAttrs& operator=(const TLayoutObjectAttrs&) = default;
    virtual ~TLayoutObjectAttrs() = default;

    virtual CharacterStyle GetTextStyle(TNStyle::State state = TNStyle::kNormal) const;
    virtual void SetTextStyle(const CharacterStyle& style, TNStyle::State state = TNStyle::kNormal, bool unused = false);
    virtual const ParagraphStyle& GetParaStyle(TNStyle::State state = TNStyle::kNormal) const;
    virtual void SetParaStyle(const ParagraphStyle& style, TNStyle::State state = TNStyle::kNormal);
    bool HasStateStyles(TNStyle::State state) const { return state == TNStyle::kNormal || (m_states & StateBit(state)); }
    // The state answers the normal state's styles again.
    void ClearStateStyles(TNStyle::State state) { m_states = uint8_t(m_states & ~StateBit(state)); }
    // The normal text style takes the font and the size; 0 keeps each.
    virtual void Init(uint16_t fontID, float size);

    const ObjectStyle& GetObjectStyle() const { return m_style; }
    ObjectStyle& GetObjectStyle() { return m_style; }
    void SetObjectStyle(const ObjectStyle& style) { m_style = style; }
    const BaseExtendedAttrs& GetExtendedAttrs() const { return m_formats; }
    BaseExtendedAttrs& GetExtendedAttrs() { return m_formats; }
    uint16_t GetPictFormat() const { return m_pictFormat; }
    void SetPictFormat(uint16_t word) { m_pictFormat = word; }
    uint32_t GetObjectFlags() const { return m_objectFlags; }
    void SetObjectFlags(uint32_t flags) { m_objectFlags = flags; }
    // Points from one baseline to the next; 0 when not known.
    int16_t GetLineHeight() const { return m_lineHeight; }
    void SetLineHeight(int16_t height) { m_lineHeight = height; }

    // The flags a new object takes over: anchors, sliding and printing.
    static constexpr uint32_t kTakenFlags = LayoutObject::kAnchorMask | LayoutObject::kSlideUp | LayoutObject::kSlideLeft
        | LayoutObject::kSlideShrinkEnclosing | LayoutObject::kNonPrinting | LayoutObject::kSlideUpDirectlyAbove;

    // The object's style, formats and taken flags, and the picture-format
    // word of a container field or placed picture.
    void GetFromObject(const LayoutObject& object);
    // Gives the object the style, formats and taken flags, an object with a
    // picture the picture-format word as well; its other flags stay its own.
    void ApplyToObject(LayoutObject& object) const;

    // The record in the form of the version; false for a damaged record,
    // keeping what was read before the damage.
    bool Write(SwapOStream& out) const;
    bool Read(SwapIStream& in, uint16_t version = kFormatVersion);

    // Parts of the stream form that records holding objects share.
    static void WriteFormats(SwapOStream& out, const BaseExtendedAttrs& formats);
    static bool ReadFormats(SwapIStream& in, BaseExtendedAttrs& formats);
    static void WriteObjectStyle(SwapOStream& out, const ObjectStyle& style);
    static bool ReadObjectStyle(SwapIStream& in, ObjectStyle& style, uint16_t version = kFormatVersion);

    friend bool operator==(const TLayoutObjectAttrs& a, const TLayoutObjectAttrs& b);

private:
    static uint8_t StateBit(TNStyle::State state) { return uint8_t(1u << state); }
    // False for a state out of range.
    bool TakeState(TNStyle::State state);

    CharacterStyle m_text[TNStyle::kStateCount];
    ParagraphStyle m_para[TNStyle::kStateCount];
    uint8_t m_states = 0;
    ObjectStyle m_style;
    BaseExtendedAttrs m_formats;
    uint16_t m_pictFormat = 0;
    uint32_t m_objectFlags = 0;
    int16_t m_lineHeight = 0;
};

}
