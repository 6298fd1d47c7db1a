#pragma once

#include <cstdint>

namespace Vireo {

// The character attributes of a run of text. Faces are bits of one 16-bit
// word; the mask says which members a partial style carries when merged
// (the face bits of the mask go together).
class BaseCharacterStyle {
public:
    using Color = uint32_t; // 0xRRGGBBAA

    enum Face : uint16_t {
        kStrikethrough = 0x0001, kSmallCaps = 0x0002, kSuperscript = 0x0004, kSubscript = 0x0008,
        kUpperCase = 0x0010, kLowerCase = 0x0020, kWordUnderline = 0x0040, kDoubleUnderline = 0x0080,
        kBold = 0x0100, kItalic = 0x0200, kUnderline = 0x0400, kOutline = 0x0800,
        kHighlight = 0x1000, kCondense = 0x2000, kExtend = 0x4000,
    };
    enum Mask : uint16_t {
        kMaskFont = 0x1, kMaskSize = 0x2, kMaskColor = 0x4, kMaskFace = 0x3FB0,
        kMaskAll = kMaskFont | kMaskSize | kMaskColor | kMaskFace
    };

    float size = 12;
    uint16_t face = 0;
    Color color = 0x000000FF;
    uint16_t font = 0;
    uint16_t mask = kMaskAll;

    // -1 none, 0 upper, 1 lower, 2 title (upper and lower together).
    int GetCaseDirection() const
    {
        bool up = face & kUpperCase, low = face & kLowerCase;
        if (up && low)
            return 2;
        return up ? 0 : low ? 1 : -1;
    }

    bool ConcreteEquality(const BaseCharacterStyle& o) const
    {
        return size == o.size && face == o.face && color == o.color && font == o.font;
    }
    friend bool operator==(const BaseCharacterStyle& a, const BaseCharacterStyle& b) { return a.ConcreteEquality(b); }

    // The mask of the attributes a and b have alike.
    static uint16_t SameAttributes(const BaseCharacterStyle& a, const BaseCharacterStyle& b)
    {
        uint16_t m = 0;
        if (a.font == b.font) m |= kMaskFont;
        if (a.size == b.size) m |= kMaskSize;
        if (a.color == b.color) m |= kMaskColor;
        if (a.face == b.face) m |= kMaskFace;
        return m;
    }

    // Takes over the members that o's mask carries.
    void Merge(const BaseCharacterStyle& o)
    {
        if (o.mask & kMaskSize) size = o.size;
        if (o.mask & kMaskFace) face = o.face;
        if (o.mask & kMaskColor) color = o.color;
        if (o.mask & kMaskFont) font = o.font;
    }
};

class SwapIStream;
class SwapOStream;

class CharacterStyle : public BaseCharacterStyle {
public:
    // The stored form: size, face, colour, font and mask; records of form 1
    // numbered the mask 1 size, 2 face, 4 colour, 8 font. False when the
    // stream failed.
    bool Read(SwapIStream& in, uint16_t form = 2);
    void Write(SwapOStream& out) const;
};

// The spell checker's mark on a run.
struct SpellingStyle {
    bool misspelled = false;
    uint32_t mask = 0; // bit 0: the flag is set
    friend bool operator==(const SpellingStyle& a, const SpellingStyle& b) { return a.misspelled == b.misspelled; }
    void Merge(const SpellingStyle& o) { if (o.mask & 1) misspelled = o.misspelled; }
};

}
