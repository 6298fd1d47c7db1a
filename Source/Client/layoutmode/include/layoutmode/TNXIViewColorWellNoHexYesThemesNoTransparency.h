#pragma once

#include "layoutmode/TNXIViewColorWellNoHexYesThemes.h"

// As its base, without the transparent swatch.
class TNXIViewColorWellNoHexYesThemesNoTransparency : public TNXIViewColorWellNoHexYesThemes {
    NS_DECLARE_CLASS(TNXIViewColorWellNoHexYesThemesNoTransparency)
public:
    TNXIViewColorWellNoHexYesThemesNoTransparency();
};
