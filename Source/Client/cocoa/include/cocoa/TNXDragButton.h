#pragma once

#include "AppKit/NSButton.h"

// A button that acts as soon as it is pressed (a drag may follow), sending
// its action only to a target that answers it.
class TNXDragButton : public NSButton {
    NS_DECLARE_CLASS(TNXDragButton)
public:
    TNXDragButton() = default;
    explicit TNXDragButton(CGRect frame) : NSButton(frame) {}

    bool isHighlighted() const { return m_highlighted; }
    void mouseDown(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;

private:
    bool m_highlighted = false;
};
