/*
 * Turns the negative-colour flag on over its base's presets, so showPalette loads the no-colour
 * checkbox from the represented object.
 */
#include "layoutmode/TNXIViewColorWellNoOpacityUseNegativeColor.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellNoOpacityUseNegativeColor, TNXIViewColorWellNoOpacity, nullptr)

TNXIViewColorWellNoOpacityUseNegativeColor::TNXIViewColorWellNoOpacityUseNegativeColor()
{
    setOverrideHex(0);
    setOverrideThemeColors(0);
    setNoTransparency(true);
    setUseNegativeColor(true);
    setUseModalColorPanelLoop(false);
}
