/*
 * Converts between NSColor and a packed XColorRef that holds red in the low byte, then green, then
 * blue.
 */
#include "cocoa/NSColorXColorRef.h"

namespace {

uint32_t Byte(double component)
{
    double v = component * 255;
    // The negated test also sends NaN to 0.
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : uint32_t(v);
}

} // namespace

NSRef<NSColor> NSColorWithXColorRef(XColorRef color)
{
    return NSColor::colorWithDeviceRed(float(color & 0xFF) / 255.f, float((color >> 8) & 0xFF) / 255.f,
        float((color >> 16) & 0xFF) / 255.f, 1);
}

XColorRef NSColorXColorRef(const NSColor& color)
{
    return Byte(color.redComponent()) | Byte(color.greenComponent()) << 8 | Byte(color.blueComponent()) << 16;
}
