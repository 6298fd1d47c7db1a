/*
 * Derives theme swatches from twelve base colours kept as CSS text in the layout's metadata: the
 * index picks the column, and its range picks a darker, plain or lighter shade.
 */
#include "layoutmode/IColorThemePalette.h"

#include "Trellis/TNLayout.h"

#include <string>

namespace {

constexpr int kSwatchCategory = 3;
constexpr int kColumns = 12;

Vireo::TNStyle::Color Scaled(Vireo::TNStyle::Color c, float amount, bool lighter)
{
    for (float* v : { &c.red, &c.green, &c.blue })
        *v = lighter ? *v + (1 - *v) * amount : *v * (1 - amount);
    c.alpha = 1;
    return c;
}

}

Vireo::TNStyle::Color IColorThemePalette::ColorForIndex(int index, const Vireo::TNLayout& layout)
{
    // The second modulo brings negative indexes into range: -1 gives column 11, hence swatch12.
    const int column = ((index % kColumns) + kColumns) % kColumns;
    const std::string value = layout.GetMetadataValue(kSwatchCategory, "swatch" + std::to_string(column + 1));
    Vireo::TNStyle::Color color;
    if (value.empty() || !color.InitFromCSS(value) || color.none)
        return Vireo::TNStyle::kNoColor;
    // The unsigned comparison tests both ends at once: -11 to 11 darkens, 24 to 35 lightens, and
    // 12 to 23 stays plain.
    if (uint32_t(index + 11) <= 22)
        color = Scaled(color, 0.16f, false);
    else if (uint32_t(index - 24) <= 11)
        color = Scaled(color, 0.16f, true);
    color.alpha = 1;
    return color;
}

Vireo::TNStyle::Color IColorThemePalette::Darken(const Vireo::TNStyle::Color& color) { return Scaled(color, 0.08f, false); }

Vireo::TNStyle::Color IColorThemePalette::Lighten(const Vireo::TNStyle::Color& color) { return Scaled(color, 0.08f, true); }
