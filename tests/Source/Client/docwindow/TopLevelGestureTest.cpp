/*
 * The tests here feed made-up trackpad events to a root view and check which gesture kinds reach
 * the host and which scrolls are passed on. Gesture and Scroll build events that belong to no
 * window; Inject rebuilds them for the fixture's window, queues them in the application and runs
 * it briefly, after which a test reads host.gestures. Gesture tracking keeps state between events
 * outside the view, so tables of cases reset it before each case. The scroll tests also watch the
 * responder chain above the view and a probe below it.
 */
#include "TopViewFixture.h"

#include "AppKit/NSUserDefaults.h"

using namespace tn::test;

namespace {

using Kinds = std::vector<int32_t>;

// Magnifications and deltas default to zero, so a case names just the values it is about. The
// event sits at window point (20, 80), which is (20, 20) in the root view and so inside `a`, with
// window number 0 until Inject fills in the real one.
NSRef<NSEvent> Gesture(NSEventType type, double magnification = 0, double dx = 0, double dy = 0,
    std::vector<NSTouch> touches = {})
{
    NSEvent::GestureValues v;
    v.magnification = magnification;
    v.deltaX = dx;
    v.deltaY = dy;
    v.touches = std::move(touches);
    return NSEvent::gestureEvent(type, { 20, 80 }, 0, 0, 0, std::move(v));
}

// A scroll from the trackpad (phase not none) or a mouse wheel.
NSRef<NSEvent> Scroll(double dx, double dy, NSUInteger phase, CGPoint where = { 20, 80 }, NSUInteger flags = 0)
{
    // The plain and the scrolling deltas get the same values, so a test does not depend on which
    // pair the code under test reads.
    NSEvent::GestureValues v;
    v.deltaX = v.scrollingDeltaX = dx;
    v.deltaY = v.scrollingDeltaY = dy;
    v.phase = phase;
    return NSEvent::gestureEvent(NSEventTypeScrollWheel, where, flags, 0, 0, std::move(v));
}

// Gestures and scrolls go in through the application's one entry.
class GestureTest : public TopViewTest {
protected:
    void Inject(NSRef<NSEvent> e)
    {
        // An event is rebuilt rather than changed in place, because the free helpers above cannot
        // know the window number. Type, place, modifiers and time are carried over, and the rest
        // goes through Values.
        e = NSEvent::gestureEvent(e->type(), e->locationInWindow(), e->modifierFlags(), e->timestamp(),
            window->windowNumber(), Values(*e));
        app.inject(e);
        // Injecting only queues the event; this short run lets the application handle it before
        // the test looks at the results.
        app.runFor(0.001);
    }
    // Copies the gesture fields one by one, so a field left out here would reach the view as its
    // default. A test that starts to use another field of GestureValues has to add it here too.
    static NSEvent::GestureValues Values(const NSEvent& e)
    {
        NSEvent::GestureValues v;
        v.deltaX = e.deltaX();
        v.deltaY = e.deltaY();
        v.deltaZ = e.deltaZ();
        v.scrollingDeltaX = e.scrollingDeltaX();
        v.scrollingDeltaY = e.scrollingDeltaY();
        v.magnification = e.magnification();
        v.phase = e.phase();
        v.momentumPhase = e.momentumPhase();
        v.touches = e.touchesMatchingPhase(NSTouchPhaseAny, nullptr);
        return v;
    }
};

// Scrolls the root view passes up the responder chain.
class ScrollRecorder : public NSView {
public:
    using NSView::NSView;
    // Keeps the vertical delta alone, so a scroll of (-8, 1) is recorded as 1.
    std::vector<double> scrolls;
    void scrollWheel(NSEvent& e) override { scrolls.push_back(e.scrollingDeltaY()); }
};

TEST_F(GestureTest, MagnifyAndSwipeEventsBecomeGestureKindsPastTheirThresholds)
{
    // The threshold lies between the first two cases: a step of 0.001 gives nothing and 0.002
    // gives kind 3. The sign picks the kind, so -0.002 gives 4. Magnify steps are reported when
    // the gesture ends, whereas a swipe event is reported by itself.
    struct Case {
        const char* what;
        std::vector<NSRef<NSEvent>> events;
        Kinds expected;
    } cases[] = {
        { "magnify below the threshold", { Gesture(NSEventTypeMagnify, 0.001), Gesture(NSEventTypeEndGesture) }, {} },
        { "magnify in", { Gesture(NSEventTypeMagnify, 0.002), Gesture(NSEventTypeEndGesture) }, { 3 } },
        { "magnify out", { Gesture(NSEventTypeMagnify, -0.002), Gesture(NSEventTypeEndGesture) }, { 4 } },
        { "a zero step keeps the last one", { Gesture(NSEventTypeMagnify, 0.002), Gesture(NSEventTypeMagnify, 0), Gesture(NSEventTypeEndGesture) }, { 3 } },
        { "nothing before the gesture ends",
            { Gesture(NSEventTypeBeginGesture), Gesture(NSEventTypeMagnify, 0.01), Gesture(NSEventTypeMagnify, 0.02) }, {} },
        { "swipe right", { Gesture(NSEventTypeSwipe, 0, 1.0, 0) }, { 2 } },
        { "swipe left", { Gesture(NSEventTypeSwipe, 0, -1.0, 0) }, { 1 } },
        { "swipe down", { Gesture(NSEventTypeSwipe, 0, 0.2, 1.0) }, { 2 } },
        { "swipe up", { Gesture(NSEventTypeSwipe, 0, 0, -1.0) }, { 1 } },
        { "no swipe without movement", { Gesture(NSEventTypeSwipe) }, {} },
    };
    for (const Case& c : cases) {
        // The state is static and outlives a case. The case that never ends its gesture would
        // otherwise leave its magnification behind for the cases after it.
        TopLevelViewMac::ResetGestureState();
        host.gestures.clear();
        for (const NSRef<NSEvent>& e : c.events)
            Inject(e);
        EXPECT_EQ(host.gestures, c.expected) << c.what;
    }
}

TEST_F(GestureTest, TwoFingerSwipesFollowTheScrollingDirectionAndIgnoreVerticalDrift)
{
    // The scrolling direction is a shared user default, so the test sets it for each case and
    // removes it at the end to keep it from leaking into other tests.
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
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
        Inject(Gesture(NSEventTypeBeginGesture, 0, 0, 0,
            { { "one", { 0.2, 0.5 }, NSEventPhaseBegan }, { "two", { 0.3, 0.5 }, NSEventPhaseBegan } }));
        // Both fingers move by the same amount, for example from 0.2 to 0.7 and from 0.3 to 0.8
        // with dx 0.5. The touch called "new" has no counterpart in the begin event and must not
        // upset the result. A drift of 0.1 is tolerated, while 0.25 cancels even a swipe of 0.9.
        Inject(Gesture(NSEventTypeEndGesture, 0, 0, 0,
            { { "one", { 0.2 + c.dx, 0.5 + c.dy }, NSEventPhaseEnded },
                { "two", { 0.3 + c.dx, 0.5 + c.dy }, NSEventPhaseEnded }, { "new", { 0.9, 0.9 }, NSEventPhaseBegan } }));
        EXPECT_EQ(host.gestures, c.expected) << c.what;
    }
    defaults.removeObjectForKey("com.apple.swipescrolldirection");
}

TEST_F(GestureTest, HorizontalTrackpadScrollsAreTrackedAsSwipesAndOthersGoUpTheChain)
{
    // The root view sits in a view that takes the scrolls it passes on.
    auto outer = NSMake<ScrollRecorder>(CGRect { { 0, 0 }, { 200, 100 } });
    // The view moves from the content view into the recorder, and its next responder is set
    // explicitly so that scrolls it does not use arrive there.
    view->removeFromSuperview();
    outer->addSubview(view);
    window->contentView()->addSubview(outer);
    view->setNextResponder(outer.get());
    Inject(Scroll(0, 5, NSEventPhaseChanged)); // vertical
    Inject(Scroll(-8, 1, NSEventPhaseNone));   // a mouse wheel
    // Both were passed on: the first for being vertical, the second for having no phase although
    // it is mostly horizontal. The entries are their vertical deltas, 5 and 1.
    EXPECT_EQ(outer->scrolls, (std::vector<double> { 5, 1 }));
    Inject(Scroll(-8, 1, NSEventPhaseChanged));
    // A tracked scroll is held back until its end phase arrives, so there is no gesture yet.
    EXPECT_TRUE(host.gestures.empty());
    Inject(Scroll(-8, 1, NSEventPhaseEnded));
    EXPECT_EQ(host.gestures, (Kinds { 1 }));
    // Still the two scrolls from before: the tracked pair was consumed and not also passed up the
    // chain.
    EXPECT_EQ(outer->scrolls.size(), 2u);
}

TEST_F(GestureTest, ScrollsHandedToTheRootReachTheViewUnderTheMouseWithTheirDeltasAndPhases)
{
    struct ScrollProbe : TopViewProbe {
        using TopViewProbe::TopViewProbe;
        std::vector<IScrollWheelEvent> scrolls;
        void OnScrollWheel(const IScrollWheelEvent* e) override { scrolls.push_back(*e); }
    };
    auto probe = Vireo::MakeRefCounted<ScrollProbe>("probe", &log);
    probe->SetFrame({ 100, 50, 50, 50 });
    base->AddChild(probe.get());
    NSRef<NSEvent> scroll = Scroll(0, -3, NSEventPhaseChanged, { 110, 40 }, NSEventModifierFlagShift);
    // This goes straight to the back end, so neither a window number nor a run of the application
    // is needed.
    view->backEnd()->DispatchMouseEvent(*scroll, NSEventTypeScrollWheel);
    ASSERT_EQ(probe->scrolls.size(), 1u);
    EXPECT_EQ(probe->scrolls[0].deltaY, -3);
    EXPECT_EQ(probe->scrolls[0].phase, IEvent::kPhaseChanged);
    EXPECT_EQ(probe->scrolls[0].modifiers, IEvent::kShiftKey);
    // Window y runs up, so y 40 is 100 - 40 = 60 in the root view. Taking off the probe's origin
    // (100, 50) leaves (10, 10).
    EXPECT_EQ(probe->scrolls[0].location, (Vireo::CoordPoint { 10, 10 }));
}

}
