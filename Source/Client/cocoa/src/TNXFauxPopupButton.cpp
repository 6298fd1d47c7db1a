/*
 * Sends a button's action while the mouse is still down, as a popup would open. The tracking
 * function decides whether the press counts, following the pointer if it starts outside.
 */
#include "cocoa/TNXFauxPopupButton.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSRunLoop.h"

NS_DEFINE_CLASS_FACTORY(TNXFauxPopupButton, NSButton, nullptr)

bool TrackMouseDownInside(NSControl& control, NSEvent& event)
{
    CGPoint p = control.convertPointFromWindow(event.locationInWindow());
    auto inside = [&] {
        CGRect b = control.bounds();
        // The right and top edges are exclusive: in a control 80 wide starting at 0, x = 79.5 is
        // inside and 80 is not.
        return p.x >= b.origin.x && p.y >= b.origin.y && p.x < b.origin.x + b.size.width && p.y < b.origin.y + b.size.height;
    };
    // A press inside an enabled control succeeds without reading further events. Otherwise each
    // drag updates p, and releasing the button first means failure.
    while (!(control.isEnabled() && inside())) {
        if (!NSApp)
            return false;
        NSRef<NSEvent> next = NSApp->nextEventMatchingMask(
            NSEventMaskFromType(NSEventTypeLeftMouseUp) | NSEventMaskFromType(NSEventTypeLeftMouseDragged),
            NSClock::kDistantFuture, NSEventTrackingRunLoopMode, true);
        if (!next || next->type() == NSEventTypeLeftMouseUp)
            return false;
        p = control.convertPointFromWindow(next->locationInWindow());
    }
    return true;
}

void TNXFauxPopupButton::mouseDown(NSEvent& event)
{
    if (!TrackMouseDownInside(*this, event))
        return;
    m_highlighted = true;
    sendAction(action(), target());
    m_highlighted = false;
}
