/*
 * Presets a colour well whose performClick goes through doModal and returns only when the panel's
 * modal run ends.
 */
#include "layoutmode/TNXIViewColorWellSpecialColorPanelLoop.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellSpecialColorPanelLoop, TNXIViewColorWell, nullptr)

TNXIViewColorWellSpecialColorPanelLoop::TNXIViewColorWellSpecialColorPanelLoop()
{
    setOverrideHex(0);
    setOverrideThemeColors(0);
    setNoTransparency(false);
    setUseNegativeColor(false);
    setUseModalColorPanelLoop(true);
}
