/*
 * Inherits the modal chooser and the opaque colour panel from two levels up, and declares only a
 * constructor of its own.
 */
#pragma once

#include "layoutmode/TNXIViewColorWellWithModalColorPickerNoHexNoThemes.h"

// As its base, without the transparent swatch.
class TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency : public TNXIViewColorWellWithModalColorPickerNoHexNoThemes {
    NS_DECLARE_CLASS(TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency)
public:
    TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency();
};
