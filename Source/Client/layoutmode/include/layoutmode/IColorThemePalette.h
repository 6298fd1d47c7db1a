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

    // No colour when the theme has no colour for the swatch; the themes
    // of this system carry none.
    static Vireo::TNStyle::Color ColorForIndex(int index, const Vireo::TNLayout& layout);
};
