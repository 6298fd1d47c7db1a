/*
 * Places an event in screen, window or view coordinates, going through the screen so that an event
 * from one window can be located in another.
 */
#include "cocoa/TNXEventAdditions.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

CGPoint locationOnScreen(const NSEvent& event)
{
    CGPoint p = event.locationInWindow();
    // If no window matches the number, the location is returned unchanged.
    if (NSWindow* window = NSWindow::windowWithNumber(event.windowNumber())) {
        p.x += window->frame().origin.x;
        p.y += window->frame().origin.y;
    }
    return p;
}

CGPoint locationInWindow(const NSEvent& event, const NSWindow& window)
{
    CGPoint p = locationOnScreen(event);
    // Screen point (130, 90) in a window at (100, 50) becomes (30, 40).
    return { p.x - window.frame().origin.x, p.y - window.frame().origin.y };
}

CGPoint locationInView(const NSEvent& event, const NSView& view)
{
    if (!view.window())
        return view.convertPointFromWindow(event.locationInWindow());
    return view.convertPointFromWindow(locationInWindow(event, *view.window()));
}
