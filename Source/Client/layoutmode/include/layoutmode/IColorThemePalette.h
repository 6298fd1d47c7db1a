#pragma once

#include "Trellis/TNStyle.h"

namespace Vireo {
class TNLayout;
}

// The theme palette of a layout: 36 swatches, twelve base colours of the
// layout's theme darkened (0 to 11), as they are (12 to 23) and lightened
// (24 to 35).
class IColorThemePalette {
public:
    static constexpr int kCount = 36;

    // The base colours are the theme metadata's "swatch1" to "swatch12"
    // (category 3); no colour when one is unset or not a colour.
    static Vireo::TNStyle::Color ColorForIndex(int index, const Vireo::TNLayout& layout);
    // The shades of a dragged theme column; opaque.
    static Vireo::TNStyle::Color Darken(const Vireo::TNStyle::Color& color);
    static Vireo::TNStyle::Color Lighten(const Vireo::TNStyle::Color& color);
};
