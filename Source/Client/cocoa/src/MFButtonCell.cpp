/*
 * Leaves hit testing to the button cell while x is from 0 to kToggleWidth, both included;
 * elsewhere, or without a view, the content area is hit.
 */
#include "cocoa/MFButtonCell.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSView.h"

NS_DEFINE_CLASS_FACTORY(MFButtonCell, NSButtonCell, nullptr)

NSUInteger MFButtonCell::hitTestForEventInRectOfView(NSEvent& event, CGRect cellFrame, NSView* view)
{
    double x = view ? view->convertPointFromWindow(event.locationInWindow()).x : -1;
    if (x < 0 || x > kToggleWidth)
        return NSCellHitContentArea;
    return NSButtonCell::hitTestForEventInRectOfView(event, cellFrame, view);
}
