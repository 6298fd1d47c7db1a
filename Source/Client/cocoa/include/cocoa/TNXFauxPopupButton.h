#pragma once

#include "AppKit/NSButton.h"

// Follows a press that began outside the enabled control until the pointer
// comes inside (true) or the button goes up first (false).
bool TrackMouseDownInside(NSControl& control, NSEvent& event);

// A button that acts on mouse-down, as a pop-up does: a press outside it
// follows the pointer until it comes inside, a release first does nothing.
class TNXFauxPopupButton : public NSButton {
    NS_DECLARE_CLASS(TNXFauxPopupButton)
public:
    TNXFauxPopupButton() = default;
    explicit TNXFauxPopupButton(CGRect frame) : NSButton(frame) {}

    bool isHighlighted() const { return m_highlighted; }
    void mouseDown(NSEvent& event) override;

private:
    bool m_highlighted = false;
};
