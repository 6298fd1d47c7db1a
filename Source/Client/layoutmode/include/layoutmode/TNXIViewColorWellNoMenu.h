#pragma once

#include "AppKit/NSColorWell.h"

// A plain colour well: a click activates the shared colour panel, with
// its opacity slider, for this well.
class TNXIViewColorWellNoMenu : public NSColorWell {
    NS_DECLARE_CLASS(TNXIViewColorWellNoMenu)
public:
    TNXIViewColorWellNoMenu() = default;

    void activate();
    void mouseDown(NSEvent& event) override;
};
