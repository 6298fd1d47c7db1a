/*
 * Presets a colour well with hex override -1 and theme override 1, leaving chosen alpha and the
 * non-modal panel.
 */
#include "layoutmode/TNXIViewColorWellNoHexYesThemes.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellNoHexYesThemes, TNXIViewColorWell, nullptr)

TNXIViewColorWellNoHexYesThemes::TNXIViewColorWellNoHexYesThemes()
{
    setOverrideHex(-1);
    setOverrideThemeColors(1);
    setNoTransparency(false);
    setUseNegativeColor(false);
    setUseModalColorPanelLoop(false);
}
