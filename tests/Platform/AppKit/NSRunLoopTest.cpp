/*
 * Checks the order and the modes in which a run loop fires timers and runs queued blocks. Time
 * comes from the headless application's virtual clock, so a test can make timers late or due
 * together without waiting. The timer tests add timers, move the clock and run passes in a given
 * mode. The block tests compare two queues: one is drained by an explicit call and runs nested
 * blocks at once, the other is served by loop passes and leaves nested blocks for the next.
 */
#include "AppKit/NSOperationQueue.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSThread.h"
#include "AppKit/NSTimer.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;

TEST(NSRunLoopTest, DueTimersFireInFireDateOrderOnTheVirtualClock)
{
    HeadlessApp app;
    std::vector<std::string> fired;
    auto add = [&](double interval, std::string name) {
        // The name is captured by copy because the parameter is gone by the time the timer fires;
        // fired outlives the call and is captured by reference.
        auto t = NSTimer::timerWithTimeInterval(interval, false, [&fired, name](NSTimer&) { fired.push_back(name); });
        NSRunLoop::currentRunLoop().addTimer(t, NSDefaultRunLoopMode);
        return t;
    };
    add(0.3, "c");
    add(0.1, "a");
    add(0.2, "b");
    add(0.2, "b2");
    // All four become due at once; they still fire by date, ties by order added.
    app.clock().advance(1);
    NSRunLoop::currentRunLoop().runModeBeforeDate(NSDefaultRunLoopMode, app.now());
    EXPECT_EQ(fired, (std::vector<std::string> { "a", "b", "b2", "c" }));
}

TEST(NSRunLoopTest, RepeatingTimerKeepsItsPhaseAndStopsWhenInvalidated)
{
    HeadlessApp app;
    std::vector<double> at;
    auto timer = NSTimer::timerWithTimeInterval(0.25, true, [&](NSTimer&) { at.push_back(app.now()); });
    NSRunLoop::currentRunLoop().addTimer(timer, NSDefaultRunLoopMode);
    app.runFor(1.0);
    // Exact comparison works since multiples of 0.25 have no rounding in binary. The firing at 1.0
    // shows that a date right at the end of the run still counts.
    EXPECT_EQ(at, (std::vector<double> { 0.25, 0.5, 0.75, 1.0 }));

    // Late by 0.6 s: fires once, and the next date stays on the 0.25 grid.
    app.clock().advance(0.6);
    NSRunLoop::currentRunLoop().runModeBeforeDate(NSDefaultRunLoopMode, app.now());
    EXPECT_EQ(at.size(), 5u);
    // The clock stands at 1.6, past the dates 1.25 and 1.5. Both are made up for by one firing,
    // and the next grid date after 1.6 is 1.75.
    EXPECT_DOUBLE_EQ(timer->fireDate(), 1.75);

    timer->invalidate();
    app.runFor(1.0);
    EXPECT_EQ(at.size(), 5u);
    EXPECT_FALSE(timer->isValid());
}

TEST(NSRunLoopTest, TimersRunOnlyInTheirModes)
{
    HeadlessApp app;
    int defaultOnly = 0, modal = 0, common = 0;
    // n refers to the caller's counter, and so does the capture, which therefore stays valid after
    // make returns.
    auto make = [](int& n) { return NSTimer::timerWithTimeInterval(0.1, true, [&n](NSTimer&) { ++n; }); };
    NSRunLoop& loop = NSRunLoop::currentRunLoop();
    loop.addTimer(make(defaultOnly), NSDefaultRunLoopMode);
    auto both = make(modal);
    // One timer in two modes, with one fire date and one counter; it runs while the loop is in
    // either of them.
    loop.addTimer(both, NSDefaultRunLoopMode);
    loop.addTimer(both, NSModalPanelRunLoopMode);
    loop.addTimer(make(common), NSRunLoopCommonModes);

    // 0.35 s at an interval of 0.1 holds three firings: 0.1, 0.2 and 0.3.
    app.runFor(0.35, NSModalPanelRunLoopMode);
    EXPECT_EQ(defaultOnly, 0);
    EXPECT_EQ(modal, 3);
    EXPECT_EQ(common, 3);
    // Tracking belongs to the common modes but was not given to the shared timer: common goes from
    // 3 to 6, modal stays at 3.
    app.runFor(0.3, NSEventTrackingRunLoopMode);
    EXPECT_EQ(modal, 3);
    EXPECT_EQ(common, 6);
}

TEST(NSRunLoopTest, ATimerMayInvalidateAnotherDueInTheSamePass)
{
    HeadlessApp app;
    int secondFired = 0;
    NSRef<NSTimer> second = NSTimer::timerWithTimeInterval(0.2, false, [&](NSTimer&) { ++secondFired; });
    // Fires first because its date is earlier, though both are due in the same pass. It then
    // cancels its neighbour and itself, so validity has to be looked at when a timer's turn comes,
    // not just when the due ones are found.
    NSRef<NSTimer> first = NSTimer::timerWithTimeInterval(0.1, false, [&](NSTimer& self) {
        second->invalidate();
        self.invalidate();
    });
    NSRunLoop::currentRunLoop().addTimer(first, NSDefaultRunLoopMode);
    NSRunLoop::currentRunLoop().addTimer(second, NSDefaultRunLoopMode);
    app.clock().advance(1);
    NSRunLoop::currentRunLoop().runModeBeforeDate(NSDefaultRunLoopMode, app.now());
    EXPECT_EQ(secondFired, 0);
}

TEST(NSThreadTest, QueuedBlocksRunOnceInOrderWhenTheQueueIsDrained)
{
    std::vector<int> ran;
    NSThread::queueBlockForOppositeThread([&ran] { ran.push_back(1); });
    // An empty block must neither fail nor hold up those behind it; the result is still 1, 2, 3.
    NSThread::queueBlockForOppositeThread(nullptr);
    // A block queued by a block runs in the same drain.
    NSThread::queueBlockForOppositeThread([&ran] {
        ran.push_back(2);
        NSThread::queueBlockForOppositeThread([&ran] { ran.push_back(3); });
    });
    EXPECT_TRUE(ran.empty());
    NSThread::performOnOppositeThreadQueuedBlocks();
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3 }));
    // A drained block is gone, so a second drain adds nothing.
    NSThread::performOnOppositeThreadQueuedBlocks();
    EXPECT_EQ(ran.size(), 3u);
}

}

TEST(NSOperationQueueTest, ABlockRunsOnTheNextPassInAnyCommonModeInTheOrderAdded)
{
    HeadlessApp app;
    NSOperationQueue& queue = NSOperationQueue::currentQueue();
    EXPECT_EQ(&queue, &NSOperationQueue::mainQueue());
    std::vector<std::string> ran;
    queue.addOperationWithBlock([&] { ran.push_back("first"); });
    queue.addOperationWithBlock([&] {
        ran.push_back("second");
        // Added while one runs: it waits for the pass after.
        queue.addOperationWithBlock([&] { ran.push_back("later"); });
    });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the caller";
    EXPECT_EQ(queue.operationCount(), 2u);
    // One pass, in a mode other than the default; the limit of 0.001 s keeps it from waiting long.
    // The block added during this pass is not yet run.
    NSRunLoop::currentRunLoop().runModeBeforeDate(NSModalPanelRunLoopMode, app.now() + 0.001);
    EXPECT_EQ(ran, (std::vector<std::string> { "first", "second" })) << "a modal panel does not hold them";
    NSRunLoop::currentRunLoop().runModeBeforeDate(NSDefaultRunLoopMode, app.now() + 0.001);
    EXPECT_EQ(ran, (std::vector<std::string> { "first", "second", "later" }));
    EXPECT_EQ(queue.operationCount(), 0u);
}
