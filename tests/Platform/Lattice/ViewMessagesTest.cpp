/*
 * Checks the work that reaches a view without user input: messages sent or posted by view ID,
 * timers, and the release of views handed over for later. Apart from direct sends and one explicit
 * dispatch, all of it happens inside runFor, which advances a virtual clock, so the delays are
 * exact and the tests do not depend on real time. The view has no parent, as IDs are enough to
 * address it.
 */
#include "TestViews.h"

#include "HeadlessApp.h"

#include "AppKit/NSRunLoop.h"

#include <gtest/gtest.h>

using namespace tn::test;

namespace {

using Log = std::vector<std::string>;

class ViewMessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetViewSystem();
        view = Vireo::MakeRefCounted<RecordingView>("v", &log);
    }
    void TearDown() override { ResetViewSystem(); }

    HeadlessApp app;
    Log log;
    // Last member, so it is destroyed first, while the log it writes to and the app still exist.
    Vireo::RefCountedObjPtr<RecordingView> view;
};

TEST_F(ViewMessagesTest, ImmediateMessagesArriveAtOnceAndQueuedOnesOnceEachAtTheNextDispatch)
{
    IView::SendMessage(view->GetViewID(), 10001);
    EXPECT_EQ(log, (Log { "v:msg10001" }));
    log.clear();

    IView::SendMessage(view->GetViewID(), 10003, false);
    IView::SendMessage(view->GetViewID(), 10004, false);
    // Joins the equal message already waiting for this view and keeps that one's place, ahead of
    // 10004.
    IView::SendMessage(view->GetViewID(), 10003, false);
    // Belongs to no view, yet it is queued: four sends leave three entries. The ID is looked up at
    // dispatch, where the message is dropped.
    IView::SendMessage(IView::kNullViewID + 999999, 10003, false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ViewSystem::PendingImmediateMessageCount(), 3u);
    ViewSystem::DispatchImmediateMessages();
    EXPECT_EQ(log, (Log { "v:msg10003", "v:msg10004" }));

    // Without an explicit dispatch the run loop delivers them.
    log.clear();
    IView::SendMessage(view->GetViewID(), 10005, false);
    app.runFor(0.01);
    EXPECT_EQ(log, (Log { "v:msg10005" }));
}

TEST_F(ViewMessagesTest, PostedMessagesArriveAfterTheirDelayWithTheirData)
{
    IView::PostMessage(view->GetViewID(), { 'a', 'b' }, 20000, 0.5);
    IView::PostMessage(view->GetViewID(), {}, 10003, 0);
    // Unlike queued sends, equal posts are not merged; both arrive.
    IView::PostMessage(view->GetViewID(), {}, 10003, 0);
    // Even a delay of 0 waits for the run loop.
    EXPECT_TRUE(log.empty());
    app.runFor(0.01);
    EXPECT_EQ(log, (Log { "v:msg10003", "v:msg10003" }));
    // The clock stands at 0.41, short of 0.5; the next run takes it to 0.61.
    app.runFor(0.4);
    EXPECT_EQ(log.size(), 2u);
    app.runFor(0.2);
    EXPECT_EQ(log.back(), "v:msg20000:ab");
    EXPECT_EQ(ViewSystem::PendingPostedMessageCount(), 0u);
}

TEST_F(ViewMessagesTest, MessagesToAViewThatWentAreDropped)
{
    // Taken while the view lives, since the pointer is null after the reset.
    IView::ViewID id = view->GetViewID();
    IView::PostMessage(id, {}, 10003, 0);
    IView::SendMessage(id, 10004, false);
    view.reset();
    app.runFor(0.1);
    IView::SendMessage(id, 10001);
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewMessagesTest, TimersFireOnTheVirtualClockUntilReleasedOrTheViewGoes)
{
    uint64_t timer = view->AcquireTimer(0.1);
    ASSERT_NE(timer, 0u);
    // Fires at 0.1, 0.2 and 0.3; the next would be due at 0.4.
    app.runFor(0.35);
    EXPECT_EQ(log, (Log { "v:timer", "v:timer", "v:timer" }));
    IView::ReleaseTimer(timer);
    app.runFor(0.5);
    EXPECT_EQ(log.size(), 3u);

    // Neither timer is released by hand: destroying the view has to remove both.
    view->AcquireTimer(0.1);
    view->AcquireTimer(1.0 / 30);
    EXPECT_EQ(ViewSystem::TimerCount(), 2u);
    view.reset();
    EXPECT_EQ(ViewSystem::TimerCount(), 0u);
    app.runFor(0.5);
    EXPECT_EQ(log.size(), 3u);
}

// While a view handles its timer the view system says so, so that idle
// work does not interrupt it; before and after, it does not.
TEST_F(ViewMessagesTest, HandlingATimerIsKnownOnlyWhileItsViewHandlesIt)
{
    class TimedView : public RecordingView {
    public:
        using RecordingView::RecordingView;
        void OnTimer(uint64_t id) override
        {
            // Sampled inside the handler, the one moment at which the flag is expected to be true.
            during.push_back(ViewSystem::HandlingTimer());
            RecordingView::OnTimer(id);
        }
        std::vector<bool> during;
    };
    auto timed = Vireo::MakeRefCounted<TimedView>("t", &log);
    EXPECT_FALSE(ViewSystem::HandlingTimer());
    const uint64_t timer = timed->AcquireTimer(0.1);
    ASSERT_NE(timer, 0u);
    app.runFor(0.25);
    IView::ReleaseTimer(timer);
    EXPECT_EQ(timed->during, (std::vector<bool> { true, true }));
    EXPECT_FALSE(ViewSystem::HandlingTimer());
}

TEST_F(ViewMessagesTest, AutoReleasedViewsAreFlushedByTheRunLoop)
{
    RecordingView* loose = new RecordingView("loose", &log);
    IView::ViewID id = loose->GetViewID();
    // Hands over the reference that came with new. From here the pointer may dangle after any run
    // of the loop, so the test goes on with the ID.
    ViewSystem::AutoReleaseView(loose);
    EXPECT_NE(IView::ViewByIDIfExists(id), nullptr);
    app.runFor(0.01);
    EXPECT_EQ(IView::ViewByIDIfExists(id), nullptr);
}

// A run loop reset while messages or released views wait (a window torn
// down between runs) must not leave later ones waiting for ever.
TEST_F(ViewMessagesTest, QueuedWorkOutlivesARunLoopReset)
{
    IView::SendMessage(view->GetViewID(), 10003, false);
    ViewSystem::AutoReleaseView(new RecordingView("first", &log));
    NSRunLoop::currentRunLoop().reset();

    // The queue still holds 10003 from before the reset. If the loop were only woken for the first
    // entry of an empty queue, neither message would arrive.
    IView::SendMessage(view->GetViewID(), 10004, false);
    RecordingView* loose = new RecordingView("loose", &log);
    const IView::ViewID id = loose->GetViewID();
    ViewSystem::AutoReleaseView(loose);
    app.runFor(0.01);
    // The message from before the reset comes first, so the order holds across it.
    EXPECT_EQ(log, (Log { "v:msg10003", "v:msg10004" }));
    EXPECT_EQ(IView::ViewByIDIfExists(id), nullptr);
}

}
