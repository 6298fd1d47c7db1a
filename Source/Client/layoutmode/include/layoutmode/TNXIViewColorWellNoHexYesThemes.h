#pragma once

#include "layoutmode/TNXIViewColorWell.h"

// The palette without the hex row, with the theme colours.
class TNXIViewColorWellNoHexYesThemes : public TNXIViewColorWell {
    NS_DECLARE_CLASS(TNXIViewColorWellNoHexYesThemes)
public:
    TNXIViewColorWellNoHexYesThemes();
};
