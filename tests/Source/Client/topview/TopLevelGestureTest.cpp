/*
 * Feeds hand-built native events to the top view and compares the gesture kinds that reach the
 * host, or the wheel events that reach a child view. Kinds 1 and 2 are swipes in opposite
 * directions, 3 and 4 are magnifying in and out. The gesture state is static, shared by all views,
 * so the table-driven tests reset it and clear the host's list before each case.
 */
#include "TopViewFixture.h"

#include "AppKit/NSUserDefaults.h"

using namespace tn::test;

namespace {

using Kinds = std::vector<int32_t>;

TNNativeGestureEvent Gesture(unsigned type, double magnification = 0, double dx = 0, double dy = 0)
{
    TNNativeGestureEvent e;
    e.type = type;
    e.locationInWindow = { 20, 80 };
    e.magnification = magnification;
    e.deltaX = dx;
    e.deltaY = dy;
    return e;
}

TNNativeGestureEvent Touches(unsigned type, std::vector<TNNativeGestureEvent::Touch> touches)
{
    TNNativeGestureEvent e = Gesture(type);
    e.touches = std::move(touches);
    return e;
}

TEST_F(TopViewTest, MagnifyAndSwipeEventsBecomeGestureKindsPastTheirThresholds)
{
    using G = TNNativeGestureEvent;
    struct Case {
        const char* what;
        std::vector<TNNativeGestureEvent> events;
        Kinds expected;
    } cases[] = {
        { "magnify below the threshold", { Gesture(G::kMagnify, 0.001), Gesture(G::kEndGesture) }, {} },
        { "magnify in", { Gesture(G::kMagnify, 0.002), Gesture(G::kEndGesture) }, { 3 } },
        { "magnify out", { Gesture(G::kMagnify, -0.002), Gesture(G::kEndGesture) }, { 4 } },
        { "a zero step keeps the last one", { Gesture(G::kMagnify, 0.002), Gesture(G::kMagnify, 0), Gesture(G::kEndGesture) }, { 3 } },
        { "nothing before the gesture ends",
            { Gesture(G::kBeginGesture), Gesture(G::kMagnify, 0.01), Gesture(G::kMagnify, 0.02) }, {} },
        { "swipe right", { Gesture(G::kSwipe, 0, 1.0, 0) }, { 2 } },
        { "swipe left", { Gesture(G::kSwipe, 0, -1.0, 0) }, { 1 } },
        { "swipe down", { Gesture(G::kSwipe, 0, 0.2, 1.0) }, { 2 } },
        { "swipe up", { Gesture(G::kSwipe, 0, 0, -1.0) }, { 1 } },
        { "no swipe without movement", { Gesture(G::kSwipe) }, {} },
    };
    for (const Case& c : cases) {
        // One case stops before its gesture ends; without the reset, its remembered step would
        // leak into the next case.
        TopLevelViewMac::ResetGestureState();
        host.gestures.clear();
        for (const TNNativeGestureEvent& e : c.events) {
            if (e.type == G::kMagnify)
                view->magnifyWithEvent(e);
            else if (e.type == G::kSwipe)
                view->swipeWithEvent(e);
            else if (e.type == G::kBeginGesture)
                view->beginGestureWithEvent(e);
            else
                view->endGestureWithEvent(e);
        }
        EXPECT_EQ(host.gestures, c.expected) << c.what;
    }
}

TEST_F(TopViewTest, TwoFingerSwipesFollowTheScrollingDirectionAndIgnoreVerticalDrift)
{
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // The deltas say how far both fingers travel. Sideways 0.5 is enough and 0.3 is not; a
    // vertical drift of 0.1 is tolerated and 0.25 spoils the swipe. With natural scrolling on, the
    // same movement gives the opposite kind.
    struct Case {
        const char* what;
        bool natural;
        double dx, dy;
        Kinds expected;
    } cases[] = {
        { "right, natural off", false, 0.5, 0, { 1 } },
        { "right, natural on", true, 0.5, 0, { 2 } },
        { "left, natural off", false, -0.5, 0.1, { 2 } },
        { "too short", false, 0.3, 0, {} },
        { "too much vertical drift", false, 0.9, 0.25, {} },
    };
    for (const Case& c : cases) {
        defaults.setBoolForKey(c.natural, "com.apple.swipescrolldirection");
        TopLevelViewMac::ResetGestureState();
        host.gestures.clear();
        view->beginGestureWithEvent(Touches(TNNativeGestureEvent::kBeginGesture,
            { { "one", { 0.2, 0.5 } }, { "two", { 0.3, 0.5 } } }));
        // Fingers are paired between start and end by their names. The third one appears only at
        // the end, has no starting point to measure from and must not change the result.
        view->endGestureWithEvent(Touches(TNNativeGestureEvent::kEndGesture,
            { { "one", { 0.2 + c.dx, 0.5 + c.dy } }, { "two", { 0.3 + c.dx, 0.5 + c.dy } }, { "new", { 0.9, 0.9 } } }));
        EXPECT_EQ(host.gestures, c.expected) << c.what;
    }
    // The setting is shared by the process, so it is taken out again for the tests that follow.
    defaults.removeObjectForKey("com.apple.swipescrolldirection");
}

TEST_F(TopViewTest, HorizontalTrackpadScrollsAreTrackedAsSwipesAndOthersGoUpTheChain)
{
    TNNativeGestureEvent scroll = Gesture(TNNativeGestureEvent::kScrollWheel);
    scroll.scrollingDeltaY = 5;
    scroll.phase = 4;
    EXPECT_FALSE(view->scrollWheelWithGesture(scroll)); // vertical
    scroll.scrollingDeltaX = -8;
    scroll.scrollingDeltaY = 1;
    scroll.phase = 0;
    EXPECT_FALSE(view->scrollWheelWithGesture(scroll)); // a mouse wheel
    // Phase 4 is a movement under way and 8 is its end. The view takes the scroll from the first
    // horizontal step on, but reports the swipe only at the end, so both events together give a
    // single kind 1.
    scroll.phase = 4;
    EXPECT_TRUE(view->scrollWheelWithGesture(scroll));
    EXPECT_TRUE(host.gestures.empty());
    scroll.phase = 8;
    EXPECT_TRUE(view->scrollWheelWithGesture(scroll));
    EXPECT_EQ(host.gestures, (Kinds { 1 }));
}

TEST_F(TopViewTest, ScrollsHandedToTheRootReachTheViewUnderTheMouseWithTheirDeltasAndPhases)
{
    struct ScrollProbe : TopViewProbe {
        using TopViewProbe::TopViewProbe;
        std::vector<IScrollWheelEvent> scrolls;
        // Keeps a copy, as the event behind the pointer may not outlive the call.
        void OnScrollWheel(const IScrollWheelEvent* e) override { scrolls.push_back(*e); }
    };
    auto probe = Vireo::MakeRefCounted<ScrollProbe>("probe", &log);
    probe->SetFrame({ 100, 50, 50, 50 });
    base->AddChild(probe.get());
    TNNativeGestureEvent scroll = Gesture(TNNativeGestureEvent::kScrollWheel);
    // Window coordinates count from the bottom: 40 from the bottom is 60 from the top in a view
    // 100 high. The probe starts at 100, 50, so the event lands at 10, 10 inside it.
    scroll.locationInWindow = { 110, 40 };
    scroll.deltaY = -3;
    scroll.phase = 4;
    scroll.modifierFlags = NSEventModifierFlagShift;
    view->backEnd()->DispatchScrollWheelEvent(scroll);
    ASSERT_EQ(probe->scrolls.size(), 1u);
    EXPECT_EQ(probe->scrolls[0].deltaY, -3);
    // The native phase 4 and the native Shift flag arrive translated into the framework's own
    // values.
    EXPECT_EQ(probe->scrolls[0].phase, IEvent::kPhaseChanged);
    EXPECT_EQ(probe->scrolls[0].modifiers, IEvent::kShiftKey);
    EXPECT_EQ(probe->scrolls[0].location, (Vireo::CoordPoint { 10, 10 }));
}

}
