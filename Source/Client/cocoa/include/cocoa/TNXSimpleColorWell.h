#pragma once

#include "AppKit/NSColorWell.h"

// A colour well that sends its action on mouse-down, as a pop-up does, and
// never opens the colour panel itself.
class TNXSimpleColorWell : public NSColorWell {
    NS_DECLARE_CLASS(TNXSimpleColorWell)
public:
    TNXSimpleColorWell() = default;
    explicit TNXSimpleColorWell(CGRect frame) { setFrame(frame); }

    void mouseDown(NSEvent& event) override;
};
