/*
 * Checks when queued notifications are posted and which of them merge, using a headless
 * application whose clock the tests move by hand. EnqueueIdle puts a notification on the default
 * queue, the run loop posts it through the notification center, and IdleCount counts what arrives.
 * The last test leaves the queue out and posts directly, to see how the center treats observers
 * that are removed or bound to an object.
 */
#include "AppKit/NSApplication.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNotificationQueue.h"
#include "AppKit/NSTimer.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

using tn::test::HeadlessApp;

// The observer block captures this, so a counter must stay where it was built; a copy would leave
// the counting to the original.
struct IdleCount {
    int count = 0;
    NSRef<NSObject> token;
    explicit IdleCount(const char* name = "Idle")
    {
        token = NSNotificationCenter::defaultCenter().addObserverForName(name, nullptr,
            [this](NSNotification&) { ++count; });
    }
};

// Coalescing on the name makes repeated calls collapse into one pending notification until the
// loop posts it.
void EnqueueIdle(std::vector<NSRunLoopMode> modes = { NSDefaultRunLoopMode })
{
    NSNotificationQueue::defaultQueue().enqueueNotification(NSNotification::notificationWithName("Idle"),
        NSPostWhenIdle, NSNotificationCoalescingOnName, std::move(modes));
}

TEST(NSNotificationQueueTest, IdleNotificationsCoalesceWhileTheLoopIsBusy)
{
    HeadlessApp app;
    IdleCount idle;
    int fires = 0;
    auto timer = NSTimer::timerWithTimeInterval(0.05, true, [&](NSTimer&) {
        ++fires;
        EnqueueIdle();
    });
    NSRunLoop::currentRunLoop().addTimer(timer, NSDefaultRunLoopMode);
    // Each event keeps the loop busy for one timer interval.
    for (int i = 0; i < 5; ++i)
        app.applicationDefined(1);
    NSApplication& nsapp = NSApplication::sharedApplication();
    while (nsapp.queuedEventCount() > 0) {
        app.clock().advance(0.05);
        // The limit date is the present, so the call does not wait. An event is at hand on each
        // turn, so the loop does not count as idle although the timer fires each time.
        if (auto e = nsapp.nextEventMatchingMask(NSEventMaskAny, app.now(), NSDefaultRunLoopMode, true))
            nsapp.sendEvent(*e);
    }
    EXPECT_EQ(fires, 5);
    EXPECT_EQ(idle.count, 0);
    // Now the event queue is empty and the loop can go idle: five requests come out as one post.
    app.runUntil([&] { return idle.count > 0; }, 0.01);
    EXPECT_EQ(fires, 5);
    EXPECT_EQ(idle.count, 1);
}

TEST(NSNotificationQueueTest, IdleNotificationsPostOnlyInTheirModes)
{
    HeadlessApp app;
    IdleCount idle;
    EnqueueIdle({ NSDefaultRunLoopMode, NSModalPanelRunLoopMode });
    // Event tracking is not among the notification's modes, so it stays queued through this run
    // and goes out in the modal one.
    app.runFor(0.01, NSEventTrackingRunLoopMode);
    EXPECT_EQ(idle.count, 0);
    app.runFor(0.01, NSModalPanelRunLoopMode);
    EXPECT_EQ(idle.count, 1);
    // The common modes take in event tracking, so the kind of run that held back the first
    // notification delivers this one.
    EnqueueIdle({ NSRunLoopCommonModes });
    app.runFor(0.01, NSEventTrackingRunLoopMode);
    EXPECT_EQ(idle.count, 2);
}

TEST(NSNotificationQueueTest, PostingStylesAndCoalescing)
{
    HeadlessApp app;
    IdleCount idle;
    NSNotificationQueue& queue = NSNotificationQueue::defaultQueue();
    auto a = NSMake<NSObject>();
    auto b = NSMake<NSObject>();
    // On the sender only: two senders, two notifications.
    queue.enqueueNotification(NSNotification::notificationWithName("Idle", a.get()), NSPostASAP, NSNotificationCoalescingOnSender);
    queue.enqueueNotification(NSNotification::notificationWithName("Idle", b.get()), NSPostASAP, NSNotificationCoalescingOnSender);
    queue.enqueueNotification(NSNotification::notificationWithName("Idle", b.get()), NSPostASAP, NSNotificationCoalescingOnSender);
    EXPECT_EQ(queue.queuedCount(), 2u);
    // Posting now drops the queued ones it coalesces with.
    queue.enqueueNotification(NSNotification::notificationWithName("Idle"), NSPostNow, NSNotificationCoalescingOnName);
    // NSPostNow delivers before enqueueNotification returns. Matching on the name alone, it also
    // takes out both queued ones, though their senders differ.
    EXPECT_EQ(idle.count, 1);
    EXPECT_EQ(queue.queuedCount(), 0u);
    queue.enqueueNotification(NSNotification::notificationWithName("Idle"), NSPostASAP, NSNotificationNoCoalescing);
    queue.enqueueNotification(NSNotification::notificationWithName("Idle"), NSPostASAP, NSNotificationNoCoalescing);
    app.runFor(0.01);
    // One posted at once plus two that were kept apart by asking for no coalescing: 1 + 2 = 3.
    EXPECT_EQ(idle.count, 3);
}

TEST(NSNotificationCenterTest, ObserverRemovedDuringPostingGetsNoMore)
{
    HeadlessApp app;
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    int second = 0;
    NSRef<NSObject> secondToken;
    // The block reads secondToken by reference when it runs, by which time the line below has
    // filled it in. It removes the second observer while "N" is already being posted, and that
    // observer must still not be called.
    auto first = center.addObserverForName("N", nullptr, [&](NSNotification&) { center.removeObserver(secondToken.get()); });
    secondToken = center.addObserverForName("N", nullptr, [&](NSNotification&) { ++second; });
    auto object = NSMake<NSObject>();
    int forObject = 0;
    // Bound to one sender: the post of "N" names no object and passes it by, while "Other" carries
    // the object and counts once.
    auto filtered = center.addObserverForName("", object.get(), [&](NSNotification&) { ++forObject; });
    center.postNotificationName("N");
    center.postNotificationName("Other", object.get());
    EXPECT_EQ(second, 0);
    EXPECT_EQ(forObject, 1);
}

}
