#pragma once

#include "AppKit/NSButton.h"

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
