/*
 * Converts between 16-bit, floating-point and character style colours.
 */
#include "text/XColor.h"

#include <algorithm>
#include <cmath>

XRGBColor XRGBColorFromigColor(const igColor& c)
{
    // Scaling by 65536 maps 0.5 to 32768; 1.0 would give 65536, which does not fit, so it is
    // clamped to 65535. Alpha is lost.
    auto ch = [](float v) { return static_cast<uint16_t>(std::clamp(std::floor(v * 65536.0), 0.0, 65535.0)); };
    return { ch(c.red), ch(c.green), ch(c.blue) };
}

igColor IgColorFromXRGBColor(const XRGBColor& c)
{
    auto ch = [](uint16_t v) { return std::min(1.f, v / 65535.f); };
    // The 16-bit form has no alpha, so the result is opaque.
    return { ch(c.red), ch(c.green), ch(c.blue), 1.f };
}

igColor IgColorFromXGraphicsColor(const XGraphicsColor& c) { return { c.red, c.green, c.blue, c.alpha }; }

igColor IgColorFromStyleColor(Vireo::BaseCharacterStyle::Color c) { return IgColorFromXGraphicsColor(XGraphicsColor(c)); }
