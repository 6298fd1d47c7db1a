/*
 * Presets the modal picker well with both overrides at -1, replacing the 0 its base constructor
 * sets first; the other values repeat the base.
 */
#include "layoutmode/TNXIViewColorWellWithModalColorPickerNoHexNoThemes.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellWithModalColorPickerNoHexNoThemes, TNXIViewColorWellWithModalColorPicker, nullptr)

TNXIViewColorWellWithModalColorPickerNoHexNoThemes::TNXIViewColorWellWithModalColorPickerNoHexNoThemes()
{
    setOverrideHex(-1);
    setOverrideThemeColors(-1);
    setNoTransparency(false);
    setUseNegativeColor(false);
    setUseModalColorPanelLoop(false);
}
