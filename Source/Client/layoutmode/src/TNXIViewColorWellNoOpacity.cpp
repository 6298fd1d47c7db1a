/*
 * Presets a colour well with both overrides at 0 and alpha forced to 1 in changeColor.
 */
#include "layoutmode/TNXIViewColorWellNoOpacity.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellNoOpacity, TNXIViewColorWell, nullptr)

TNXIViewColorWellNoOpacity::TNXIViewColorWellNoOpacity()
{
    setOverrideHex(0);
    setOverrideThemeColors(0);
    setNoTransparency(true);
    setUseNegativeColor(false);
    setUseModalColorPanelLoop(false);
}
