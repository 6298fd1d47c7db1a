#pragma once

#include <cstdint>

class XRGBColor;

// Hue, lightness and saturation, each 16 bits. A full circle of hue is
// 0xC000 (red 0, green 0x4000, blue 0x8000); lightness and saturation are
// fractions of 65536, full saturation stored as 0xFFFF.
class XHLSColor {
public:
    constexpr XHLSColor() = default;
    constexpr XHLSColor(uint16_t h, uint16_t l, uint16_t s) : hue(h), lightness(l), saturation(s) {}

    void Set(XRGBColor color);
    XRGBColor ToRGB() const;

    // A highlight that reads well under text: the highlight itself when it
    // differs enough in brightness and hue, else a lighter or darker one.
    static XHLSColor ComputeContrastingTextHighlightColor(XHLSColor text, unsigned short hue,
        unsigned short lightness, unsigned short saturation);
    static XHLSColor ComputeContrasting(XHLSColor a, XHLSColor b, unsigned short hue,
        unsigned short lightness, unsigned short saturation);

    // One channel of ToRGB for a hue offset.
    static double Helper(double m1, double m2, long hue);

    friend constexpr bool operator==(const XHLSColor&, const XHLSColor&) = default;

    uint16_t hue = 0;
    uint16_t lightness = 0;
    uint16_t saturation = 0;
};

// The perceived brightness of the colour, 0 ... 1.
float PerceivedBrightness(const XHLSColor& color);
