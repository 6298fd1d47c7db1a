/*
 * Runs a menu action from a zero-delay timer, once control is back in the run loop.
 */
#include "cocoa/TNXDeferredMenuAction.h"

#include "AppKit/NSTimer.h"

void TNXPerformMenuActionLater(NSObject* target, SEL action, NSObject* sender)
{
    if (!target || !target->respondsToSelector(action))
        return;
    // These references, captured by the lambda, keep both objects alive until then.
    NSRef<NSObject> keptTarget(target);
    NSRef<NSObject> keptSender(sender);
    NSTimer::scheduledTimerWithTimeInterval(0, false, [keptTarget, keptSender, action](NSTimer&) {
        keptTarget->performSelector(action, keptSender.get());
    });
}
