#include "layoutmode/TNXIViewColorWellWithModalColorPicker.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellWithModalColorPicker, TNXIViewColorWell, nullptr)

TNXIViewColorWellWithModalColorPicker::TNXIViewColorWellWithModalColorPicker()
{
    setOverrideHex(0);
    setOverrideThemeColors(0);
    setNoTransparency(false);
    setUseNegativeColor(false);
    setUseModalColorPanelLoop(false);
}
