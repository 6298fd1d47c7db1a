#pragma once

#include "AppKit/NSNotification.h"
#include "AppKit/NSRunLoop.h"

#include <vector>

class NSNotificationCenter;

enum NSPostingStyle {
    NSPostWhenIdle = 1,
    NSPostASAP = 2,
    NSPostNow = 3,
};

enum NSNotificationCoalescing : unsigned {
    NSNotificationNoCoalescing = 0,
    NSNotificationCoalescingOnName = 1,
    NSNotificationCoalescingOnSender = 2,
};

// Holds notifications until the run loop is idle (or at the end of the
// current pass) in one of their modes, then posts them on its centre.
// Coalescing drops the queued notifications that match the new one.
class NSNotificationQueue {
public:
    static NSNotificationQueue& defaultQueue();
    explicit NSNotificationQueue(NSNotificationCenter& center) : m_center(center) {}

    void enqueueNotification(NSRef<NSNotification> notification, NSPostingStyle style,
        unsigned coalesceMask = NSNotificationCoalescingOnName | NSNotificationCoalescingOnSender,
        std::vector<NSRunLoopMode> modes = { NSDefaultRunLoopMode });
    void dequeueNotificationsMatching(const NSNotification& notification, unsigned coalesceMask);

    // Called by the run loop; true when anything was posted.
    bool postASAP(const NSRunLoopMode& mode) { return post(NSPostASAP, mode); }
    bool postWhenIdle(const NSRunLoopMode& mode) { return post(NSPostWhenIdle, mode); }

    size_t queuedCount() const { return m_queued.size(); }
    void reset() { m_queued.clear(); }

private:
    struct Entry {
        NSRef<NSNotification> notification;
        NSPostingStyle style;
        std::vector<NSRunLoopMode> modes;
    };
    bool post(NSPostingStyle style, const NSRunLoopMode& mode);

    NSNotificationCenter& m_center;
    std::vector<Entry> m_queued;
};
