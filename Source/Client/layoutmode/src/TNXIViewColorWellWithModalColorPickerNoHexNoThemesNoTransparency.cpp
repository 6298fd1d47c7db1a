/*
 * Presets the modal picker well like its base but with transparency off; performClick gives alpha
 * 1 anyway, and changeColor now forces it as well.
 */
#include "layoutmode/TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency.h"

NS_DEFINE_CLASS_FACTORY(TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency, TNXIViewColorWellWithModalColorPickerNoHexNoThemes, nullptr)

TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency::TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency()
{
    setOverrideHex(-1);
    setOverrideThemeColors(-1);
    setNoTransparency(true);
    setUseNegativeColor(false);
    setUseModalColorPanelLoop(false);
}
