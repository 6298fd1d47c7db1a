/*
 * Two-segment control with a plain button on the left and a menu part on the right. The horizontal
 * position of a press decides between them, and the space key opens the menu.
 */
#include "cocoa/TNXSplitMenuButton.h"

#include "AppKit/NSEvent.h"

NS_DEFINE_CLASS_FACTORY(TNXSplitMenuButton, NSSegmentedControl, nullptr)

TNXSplitMenuButton::TNXSplitMenuButton(CGRect frame) : NSSegmentedControl(frame)
{
    setSegmentCount(2);
    setShowsMenuIndicatorForSegment(true, 1);
    setTrackingMode(NSSegmentSwitchTrackingMomentary);
    setWidthForSegment(kButtonWidth, 0);
    setWidthForSegment(kMenuWidth, 1);
    sizeToFit();
}

void TNXSplitMenuButton::mouseDown(NSEvent& event)
{
    if (!isEnabled())
        return;
    // A press exactly at kButtonWidth still counts as the button.
    if (convertPointFromWindow(event.locationInWindow()).x <= kButtonWidth)
        NSSegmentedControl::mouseDown(event);
    else
        popMenu();
}

void TNXSplitMenuButton::keyDown(NSEvent& event)
{
    if (event.characters() == " ")
        popMenu();
    else
        NSSegmentedControl::keyDown(event);
}

void TNXSplitMenuButton::popMenu()
{
    requestMenuLater(this);
}
