/*
 * Passes on the button cell's own hit test, but when the cell is hit in one of our windows it
 * first leaves a mark in that window.
 */
#include "cocoa/MFBreakpointCell.h"

#include "cocoa/AccessibilityStrings.h"
#include "cocoa/MFWindow.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSView.h"

NS_DEFINE_CLASS_FACTORY(MFBreakpointCell, NSButtonCell, nullptr)

NSUInteger MFBreakpointCell::hitTestForEventInRectOfView(NSEvent& event, CGRect cellFrame, NSView* view)
{
    NSUInteger hit = NSButtonCell::hitTestForEventInRectOfView(event, cellFrame, view);
    auto* window = view ? NSDynamicCast<MFWindow>(view->window()) : nullptr;
    if (hit == NSCellHitNone || !window || !isOurWindow(window))
        return hit;
    window->setLastMouseWasInBreakpointColumn(true);
    // The mark is set above, so a left press that the window has already processed still leaves
    // it, though no hit is reported.
    if (window->mouseDownHasBeenProcessed() && event.type() == NSEventTypeLeftMouseDown)
        return NSCellHitNone;
    return hit;
}

Vireo::unistring MFBreakpointCell::accessibilityRoleDescription(int value)
{
    return GetAccessibilityStringForImage(value == 1 ? "IDB_BREAKPOINT_ON" : "IDB_BREAKPOINT_OFF").value_or(Vireo::unistring());
}
