#pragma once

#include "layoutmode/TNXIViewColorWell.h"

// The other colour is an opaque one.
class TNXIViewColorWellWithModalColorPicker : public TNXIViewColorWell {
    NS_DECLARE_CLASS(TNXIViewColorWellWithModalColorPicker)
public:
    TNXIViewColorWellWithModalColorPicker();
    bool colorPanelShowsAlpha() const override { return false; }
};
