#pragma once

#include "cocoa/TNXDeferredMenuAction.h"

#include "AppKit/NSSegmentedControl.h"

#include <string>

// A one-segment button with the menu indicator that asks its menu target
// for the menu on mouse down (or the space bar), on the run loop's next pass.
class TNXMenuButton : public NSSegmentedControl, public TNXMenuTarget {
    NS_DECLARE_CLASS(TNXMenuButton)
public:
    static constexpr CGFloat kSegmentWidth = 45;

    TNXMenuButton() : TNXMenuButton(CGRect {}) {}
    explicit TNXMenuButton(CGRect frame);
    NSRef<TNXMenuButton> copy() const;

    const std::string& image() const { return imageForSegment(0); }
    void setImage(std::string image) { setImageForSegment(std::move(image), 0); }

    void mouseDown(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    void mouseDragged(NSEvent&) override {}
    void keyDown(NSEvent& event) override;
    void popMenu();
};
