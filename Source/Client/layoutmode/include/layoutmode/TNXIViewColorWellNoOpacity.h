#pragma once

#include "layoutmode/TNXIViewColorWell.h"

// Neither the transparent swatch nor the panel's opacity.
class TNXIViewColorWellNoOpacity : public TNXIViewColorWell {
    NS_DECLARE_CLASS(TNXIViewColorWellNoOpacity)
public:
    TNXIViewColorWellNoOpacity();
    bool colorPanelShowsAlpha() const override { return false; }
};
