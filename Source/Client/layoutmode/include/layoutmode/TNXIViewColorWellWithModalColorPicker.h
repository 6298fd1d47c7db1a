#pragma once

#include "layoutmode/TNXIViewColorWell.h"

// The other colour comes from the platform's modal colour chooser, opaque.
class TNXIViewColorWellWithModalColorPicker : public TNXIViewColorWell {
    NS_DECLARE_CLASS(TNXIViewColorWellWithModalColorPicker)
public:
    TNXIViewColorWellWithModalColorPicker();
    bool colorPanelShowsAlpha() const override { return false; }
    // Runs the chooser over the well's colour; Cancel changes nothing.
    void performClick(NSObject* sender) override;
};
