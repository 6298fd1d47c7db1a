#pragma once

#include "Plinth/CharacterStyle.h"
#include "Trellis/TNStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// A text run's 0xRRGGBBAA colour as a style colour and back.
inline Vireo::TNStyle::Color StyleColorOfText(Vireo::BaseCharacterStyle::Color rgba)
{
    Vireo::TNStyle::Color c;
    c.red = float((rgba >> 24) & 0xFF) / 255;
    c.green = float((rgba >> 16) & 0xFF) / 255;
    c.blue = float((rgba >> 8) & 0xFF) / 255;
    c.alpha = float(rgba & 0xFF) / 255;
    return c;
}

inline Vireo::BaseCharacterStyle::Color TextColorOfStyle(const Vireo::TNStyle::Color& c)
{
    auto channel = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return channel(c.red) << 24 | channel(c.green) << 16 | channel(c.blue) << 8 | channel(c.alpha);
}
