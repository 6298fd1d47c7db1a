/*
 * One-segment button that opens a menu on a mouse press or the space key. The menu is requested
 * through requestMenuLater rather than opened inside the handler. A press selects the segment, and
 * popMenu then clears the selection itself.
 */
#include "cocoa/TNXMenuButton.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"

NS_DEFINE_CLASS_FACTORY(TNXMenuButton, NSSegmentedControl, nullptr)

TNXMenuButton::TNXMenuButton(CGRect frame) : NSSegmentedControl(frame)
{
    setSegmentCount(1);
    setShowsMenuIndicatorForSegment(true, 0);
    setTrackingMode(NSSegmentSwitchTrackingMomentary);
    setWidthForSegment(kSegmentWidth, 0);
    sizeToFit();
}

NSRef<TNXMenuButton> TNXMenuButton::copy() const
{
    auto button = NSMake<TNXMenuButton>(frame());
    button->setImage(image());
    button->setTarget(target());
    button->setAction(action());
    button->setMenuTarget(menuTarget());
    button->setMenuAction(menuAction());
    return button;
}

void TNXMenuButton::mouseDown(NSEvent&)
{
    if (!isEnabled())
        return;
    setSelectedSegment(0);
    popMenu();
}

void TNXMenuButton::mouseUp(NSEvent&)
{
    setSelectedSegment(-1);
}

void TNXMenuButton::keyDown(NSEvent& event)
{
    if (event.characters() == " ")
        requestMenuLater(this);
    else
        NSSegmentedControl::keyDown(event);
}

void TNXMenuButton::popMenu()
{
    requestMenuLater(this);
    // Ends the press at once instead of waiting for a real mouse-up. With no application or
    // current event, the selection is cleared directly.
    NSEvent* event = NSApp ? NSApp->currentEvent() : nullptr;
    if (event)
        mouseUp(*event);
    else
        setSelectedSegment(-1);
}

