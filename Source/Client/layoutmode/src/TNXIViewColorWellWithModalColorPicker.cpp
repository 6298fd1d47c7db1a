/*
 * Replaces the shared colour panel with NSColorPicker's modal dialog when performClick is called;
 * the palette is still inherited.
 */
#include "layoutmode/TNXIViewColorWellWithModalColorPicker.h"

#include "layoutmode/NSColorIGColor.h"

#include "AppKit/NSColorPicker.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellWithModalColorPicker, TNXIViewColorWell, nullptr)

TNXIViewColorWellWithModalColorPicker::TNXIViewColorWellWithModalColorPicker()
{
    setOverrideHex(0);
    setOverrideThemeColors(0);
    setNoTransparency(false);
    setUseNegativeColor(false);
    setUseModalColorPanelLoop(false);
}

void TNXIViewColorWellWithModalColorPicker::performClick(NSObject*)
{
    closePalette();
    // Each channel's byte, widened to 16 bits.
    const uint32_t bytes = TruncatedHex(*NSColorWithTNStyleColor(colorValue().none ? Vireo::TNStyle::kDefaultColor : colorValue()));
    // Multiplying by 257 repeats the byte: 0x80 becomes 0x8080. The shift by 8 below gets the same
    // 0x80 back.
    auto widen = [](uint32_t byte) { return uint16_t((byte & 0xFF) * 257); };
    const NSRGBColor16 initial { widen(bytes >> 24), widen(bytes >> 16), widen(bytes >> 8) };
    NSRGBColor16 chosen;
    // A cancelled dialog keeps the colour and sends no action.
    if (!NSColorPicker::runModal({ -1, -1 }, {}, initial, chosen))
        return;
    Vireo::TNStyle::Color color;
    color.red = float((chosen.red >> 8) / 255.0);
    color.green = float((chosen.green >> 8) / 255.0);
    color.blue = float((chosen.blue >> 8) / 255.0);
    color.alpha = 1;
    setColorValue(color);
    // Stores the colour through the value binding, then sends the action.
    sendAction(action(), target());
}
