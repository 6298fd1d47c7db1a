/*
 * Presets a colour well like its base class but with transparency off, so changeColor sets each
 * chosen colour's alpha to 1.
 */
#include "layoutmode/TNXIViewColorWellNoHexYesThemesNoTransparency.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellNoHexYesThemesNoTransparency, TNXIViewColorWellNoHexYesThemes, nullptr)

TNXIViewColorWellNoHexYesThemesNoTransparency::TNXIViewColorWellNoHexYesThemesNoTransparency()
{
    setOverrideHex(-1);
    setOverrideThemeColors(1);
    setNoTransparency(true);
    setUseNegativeColor(false);
    setUseModalColorPanelLoop(false);
}
