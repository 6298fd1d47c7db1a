/*
 * Maps between fixed swatch indexes and colours, and tells whether a colour is among the fixed
 * swatches or a layout's theme swatches. Both lookups share one comparison that cuts components to
 * hundredths, so small floating-point differences need not prevent a match.
 */
#include "layoutmode/IColorPalette.h"

#include "layoutmode/IColorThemePalette.h"

#include "framework/XColorSwatches.h"

#include <cstdint>

namespace {

static_assert(IColorPalette::kCount == kColorSwatchCount);

// Cuts toward zero instead of rounding: 0.501 and 0.509 both give 50, while 0.499 gives 49 and so
// differs from 0.501.
int Hundredths(float component) { return int(component * 100); }

}

Vireo::TNStyle::Color IColorPalette::ColorForIndex(int index)
{
    const uint32_t rgb = XColorSwatches()[size_t(index)];
    Vireo::TNStyle::Color color;
    color.red = float((rgb >> 16) & 0xFF) / 255.0f;
    color.green = float((rgb >> 8) & 0xFF) / 255.0f;
    color.blue = float(rgb & 0xFF) / 255.0f;
    // Index 0 is fully transparent, so an opaque colour with the same RGB does not match it.
    color.alpha = index == 0 ? 0.0f : 1.0f;
    return color;
}

int IColorPalette::IndexForColor(float red, float green, float blue, float alpha)
{
    Vireo::TNStyle::Color wanted;
    wanted.red = red;
    wanted.green = green;
    wanted.blue = blue;
    wanted.alpha = alpha;
    for (int i = 0; i < kCount; ++i)
        if (AreColorsEqual(ColorForIndex(i), wanted))
            return i;
    return -1;
}

bool IColorPalette::AreColorsEqual(const Vireo::TNStyle::Color& a, const Vireo::TNStyle::Color& b)
{
    return Hundredths(a.red) == Hundredths(b.red) && Hundredths(a.green) == Hundredths(b.green)
        && Hundredths(a.blue) == Hundredths(b.blue) && Hundredths(a.alpha) == Hundredths(b.alpha);
}

bool ColorHandledByMacMenu(const Vireo::TNStyle::Color& color, const Vireo::TNLayout* layout)
{
    if (color.none)
        return false;
    if (IColorPalette::IndexForColor(color.red, color.green, color.blue, color.alpha) >= 0)
        return true;
    // Without a layout there are no theme swatches to try, and the answer stays false.
    for (int i = 0; layout && i < IColorThemePalette::kCount; ++i) {
        const Vireo::TNStyle::Color swatch = IColorThemePalette::ColorForIndex(i, *layout);
        if (!swatch.none && IColorPalette::AreColorsEqual(swatch, color))
            return true;
    }
    return false;
}
