#pragma once

#include "layoutmode/TNXIViewColorWellWithModalColorPicker.h"

// An opaque other colour, and neither hex row nor theme colours.
class TNXIViewColorWellWithModalColorPickerNoHexNoThemes : public TNXIViewColorWellWithModalColorPicker {
    NS_DECLARE_CLASS(TNXIViewColorWellWithModalColorPickerNoHexNoThemes)
public:
    TNXIViewColorWellWithModalColorPickerNoHexNoThemes();
};
