#pragma once

#include "Plinth/CharacterStyle.h"

#include <cstdint>

// A user-interface colour: three 16-bit channels.
class XRGBColor {
public:
    constexpr XRGBColor() = default;
    constexpr XRGBColor(uint16_t r, uint16_t g, uint16_t b) : red(r), green(g), blue(b) {}

    // Red, green and blue bytes of the engine colour, each widened by 257.
    void Set(const Vireo::BaseCharacterStyle::Color& color);
    // A 24-bit value with red in the low byte, blue in the third. (A
    // separate name: the engine colour is itself an unsigned 32-bit value.)
    void SetBGR(const unsigned& bgr);

    // The background for selected text that stays readable on text: the
    // system highlight, changed when it does not contrast enough. The
    // last answer is remembered program-wide (main thread only).
    static XRGBColor ChooseHighlightColor(XRGBColor text, XRGBColor background, bool primary);

    friend constexpr bool operator==(const XRGBColor&, const XRGBColor&) = default;

    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};

inline constexpr XRGBColor kXRGBColor_Black { 0, 0, 0 };
inline constexpr XRGBColor kXRGBColor_Gray80 { 0x3333, 0x3333, 0x3333 };
inline constexpr XRGBColor kXRGBColor_Gray50 { 0x8080, 0x8080, 0x8080 };
inline constexpr XRGBColor kXRGBColor_Gray20 { 0xCCCC, 0xCCCC, 0xCCCC };
inline constexpr XRGBColor kXRGBColor_White { 0xFFFF, 0xFFFF, 0xFFFF };

// How many conversions ChooseHighlightColor has computed (not answered from
// its memory); tests read it.
unsigned XRGBColorHighlightComputations();
