/*
 * Converts colours between NSColor, igColor, the style colour and a packed 32-bit number.
 */
#include "layoutmode/NSColorIGColor.h"

#include <algorithm>

namespace {

// Clamping comes first because converting a negative double to unsigned is undefined. The fraction
// is cut off, not rounded: 0.5 gives 127.5 and so 127.
uint32_t Byte(double component) { return uint32_t(std::clamp(component, 0.0, 1.0) * 255); }

}

NSRef<NSColor> NSColorWithIGColor(const igColor& c) { return NSColor::colorWithDeviceRed(c.red, c.green, c.blue, c.alpha); }

// A null colour becomes black with alpha 0. TNStyleColorValue inherits this.
igColor IGColorValue(const NSColor* color)
{
    if (!color)
        return { 0, 0, 0, 0 };
    return { float(color->redComponent()), float(color->greenComponent()), float(color->blueComponent()),
        float(color->alphaComponent()) };
}

NSRef<NSColor> NSColorWithTNStyleColor(const Vireo::TNStyle::Color& c)
{
    return NSColor::colorWithDeviceRed(c.red, c.green, c.blue, c.alpha);
}

Vireo::TNStyle::Color TNStyleColorValue(const NSColor* color)
{
    const igColor c = IGColorValue(color);
    Vireo::TNStyle::Color out;
    out.red = c.red, out.green = c.green, out.blue = c.blue, out.alpha = c.alpha;
    return out;
}

// Red is in the top byte and alpha in the lowest, so opaque red gives 0xFF0000FF.
uint32_t TruncatedHex(const NSColor& color)
{
    return Byte(color.redComponent()) << 24 | Byte(color.greenComponent()) << 16 | Byte(color.blueComponent()) << 8
        | Byte(color.alphaComponent());
}
