#pragma once

#include "cocoa/TNXDeferredMenuAction.h"

#include "AppKit/NSSegmentedControl.h"

#include <string>

// A button part 30 points wide and a menu part of 15 with the menu
// indicator: a click on the button part is a click, further right (or the
// space bar) asks the menu target to show the menu.
class TNXSplitMenuButton : public NSSegmentedControl, public TNXMenuTarget {
    NS_DECLARE_CLASS(TNXSplitMenuButton)
public:
    static constexpr CGFloat kButtonWidth = 30;
    static constexpr CGFloat kMenuWidth = 15;

    TNXSplitMenuButton() : TNXSplitMenuButton(CGRect {}) {}
    explicit TNXSplitMenuButton(CGRect frame);

    const std::string& image() const { return imageForSegment(0); }
    void setImage(std::string image) { setImageForSegment(std::move(image), 0); }

    void mouseDown(NSEvent& event) override;
    void keyDown(NSEvent& event) override;
    // Sends the menu action to the menu target after a delay of 0.
    void popMenu();
};
