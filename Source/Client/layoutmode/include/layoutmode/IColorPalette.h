#pragma once

#include "Trellis/TNStyle.h"

namespace Vireo {
class TNLayout;
}

// The fixed swatch palette: 120 colours in 10 rows of 12, a grey ramp
// first (index 0 is transparent white), then twelve hues from dark to
// light.
class IColorPalette {
public:
    static constexpr int kCount = 120;

    // index must lie in 0 to 119.
    static Vireo::TNStyle::Color ColorForIndex(int index);
    // The first entry equal to the colour; -1 for none.
    static int IndexForColor(float red, float green, float blue, float alpha);
    // Equal when every component agrees in whole hundredths.
    static bool AreColorsEqual(const Vireo::TNStyle::Color& a, const Vireo::TNStyle::Color& b);
};

// Whether a colour menu's swatch grids show the colour: the fixed palette,
// or the theme swatches of the layout when one is given.
bool ColorHandledByMacMenu(const Vireo::TNStyle::Color& color, const Vireo::TNLayout* layout);
