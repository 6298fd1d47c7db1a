#include "cocoa/TNXFauxPopupButton.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSRunLoop.h"

NS_DEFINE_CLASS_FACTORY(TNXFauxPopupButton, NSButton, nullptr)

namespace {

bool Inside(CGPoint p, CGRect r)
{
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x < r.origin.x + r.size.width && p.y < r.origin.y + r.size.height;
}

} // namespace

void TNXFauxPopupButton::mouseDown(NSEvent& event)
{
    CGPoint p = convertPointFromWindow(event.locationInWindow());
    while (!(isEnabled() && Inside(p, bounds()))) {
        if (!NSApp)
            return;
        NSRef<NSEvent> next = NSApp->nextEventMatchingMask(
            NSEventMaskFromType(NSEventTypeLeftMouseUp) | NSEventMaskFromType(NSEventTypeLeftMouseDragged),
            NSClock::kDistantFuture, NSEventTrackingRunLoopMode, true);
        if (!next || next->type() == NSEventTypeLeftMouseUp)
            return;
        p = convertPointFromWindow(next->locationInWindow());
    }
    m_highlighted = true;
    sendAction(action(), target());
    m_highlighted = false;
}
