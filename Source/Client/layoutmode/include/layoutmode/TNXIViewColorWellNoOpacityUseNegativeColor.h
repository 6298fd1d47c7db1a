#pragma once

#include "layoutmode/TNXIViewColorWellNoOpacity.h"

// The colour of negative numbers, with the no-colour box.
class TNXIViewColorWellNoOpacityUseNegativeColor : public TNXIViewColorWellNoOpacity {
    NS_DECLARE_CLASS(TNXIViewColorWellNoOpacityUseNegativeColor)
public:
    TNXIViewColorWellNoOpacityUseNegativeColor();
};
