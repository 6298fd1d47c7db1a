/*
 * Feeds synthetic system events to the shared EventSystem and checks which views receive them and
 * in what order. The fixture builds a 200 by 200 root with two children, a and b, whose recorded
 * events go into one common log. Events enter through the root in its coordinates; capture, hooks,
 * hover state and the hit view then decide where they go. Captures and hover live outside the
 * fixture, so the view system is reset before and after each test.
 */
#include "TestViews.h"

#include "Lattice/IToolTipProvider.h"

#include <gtest/gtest.h>

using namespace tn::test;
using Vireo::CoordPoint;

namespace {

class HookingView : public RecordingView {
public:
    using RecordingView::RecordingView;
    bool swallow = false;
    // Holds plain pointers, so a recorded target has to outlive the comparison made with it.
    std::vector<std::pair<IView*, IEvent::Type>> seen;
    // The result decides delivery: true keeps the event from its target, false lets it go on.
    bool OnHookedEvent(IView* target, const IEvent& event) override
    {
        seen.push_back({ target, event.GetType() });
        return swallow;
    }
};

class ViewEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetViewSystem();
        root = Vireo::MakeRefCounted<TestRootView>(&log);
        root->SetFrame({ 0, 0, 200, 200 });
        a = Add(root.get(), "a", { 10, 10, 50, 50 });
        b = Add(root.get(), "b", { 100, 10, 50, 50 });
    }
    void TearDown() override { ResetViewSystem(); }

    // The frame is in the parent's coordinates. The parent holds its own reference, so the one
    // returned here serves to inspect the view and to keep it alive after removal.
    Vireo::RefCountedObjPtr<RecordingView> Add(IView* parent, const char* name, Vireo::CoordRect frame)
    {
        auto v = Vireo::MakeRefCounted<RecordingView>(name, &log);
        v->SetFrame(frame);
        parent->AddChild(v.get());
        return v;
    }
    void Down(CoordPoint p, int button = 0) { es.SystemEventRelativeToView_MouseDown(root.get(), p, 0, button, 0, 1, false); }
    void Up(CoordPoint p, int button = 0) { es.SystemEventRelativeToView_MouseUp(root.get(), p, 0, button, 0, 1, false); }
    // Drag and Move make the same call and differ in the last flag: false while a button is held,
    // true when none is.
    void Drag(CoordPoint p) { es.SystemEventRelativeToView_MouseMove(root.get(), p, 0, 0, false); }
    void Move(CoordPoint p) { es.SystemEventRelativeToView_MouseMove(root.get(), p, 0, 0, true); }
    void Key(const std::string& c) { es.SystemEventRelativeToView_KeyDown(root.get(), 0, nullptr, nullptr, c, c, 0, 0); }

    EventSystem& es = EventSystem::Get();
    // Declared before the views, which hold its address: members are destroyed in reverse order,
    // so the log outlives them.
    std::vector<std::string> log;
    Vireo::RefCountedObjPtr<TestRootView> root;
    Vireo::RefCountedObjPtr<RecordingView> a, b;
};

using Log = std::vector<std::string>;

TEST_F(ViewEventsTest, ButtonDownCapturesTheMouseUntilTheButtonGoesUp)
{
    Down({ 20, 30 });
    Drag({ 20, 30 }); // no movement yet: no drag
    // The first real movement produces two entries, the begin and a drag; the next one adds only a
    // drag.
    Drag({ 120, 30 }); // over b, still a's drag
    Drag({ 300, 300 });
    // Released over b, yet a gets the end of the drag and then the button up, because the press
    // was on a.
    Up({ 120, 30 });
    Down({ 120, 30 }, 1);
    Up({ 120, 30 }, 1);
    EXPECT_EQ(log, (Log { "a:down0", "a:dragbegin", "a:drag", "a:drag", "a:dragend", "a:up0", "b:down1", "b:up1" }));
    ASSERT_EQ(a->downLocations.size(), 1u);
    // The press at (20, 30) less a's origin (10, 10).
    EXPECT_EQ(a->downLocations[0], (CoordPoint { 10, 20 }));
    EXPECT_FALSE(IView::AnyMouseButtonDown());
    EXPECT_EQ(IView::GetMouseCapture(), nullptr);
}

TEST_F(ViewEventsTest, UnhandledMouseEventsPassToTheParentAndUnmatchedUpsAreDropped)
{
    // The view still records each event but declines it, so the parent is offered it next.
    a->consumeMouse = false;
    // No press came before this one, so it leaves no entry in the log.
    Up({ 20, 20 });
    Down({ 20, 20 });
    Up({ 20, 20 });
    EXPECT_EQ(log, (Log { "a:down0", "root:down0", "a:up0", "root:up0" }));
    EXPECT_EQ(root->downLocations.back(), (CoordPoint { 20, 20 }));

    // A drag passed on carries the press point in the receiver's coordinates.
    log.clear();
    Down({ 20, 30 });
    // The drag reports where it started, not where it is now: the press (20, 30) is (10, 20) in a
    // and stays (20, 30) in the root, although the mouse is at (40, 50).
    Drag({ 40, 50 });
    Up({ 40, 50 });
    EXPECT_EQ(log, (Log { "a:down0", "root:down0", "a:dragbegin", "root:dragbegin", "a:drag", "root:drag", "a:dragend",
                         "root:dragend", "a:up0", "root:up0" }));
    ASSERT_EQ(a->dragDownLocations.size(), 1u);
    ASSERT_EQ(root->dragDownLocations.size(), 1u);
    EXPECT_EQ(a->dragDownLocations[0], (CoordPoint { 10, 20 }));
    EXPECT_EQ(root->dragDownLocations[0], (CoordPoint { 20, 30 }));
}

TEST_F(ViewEventsTest, ExplicitCaptureTakesEveryMouseEventUntilReleased)
{
    // Both points below lie inside a, so only the capture can bring them to b. A null view gives
    // it up again.
    es.CaptureMouseForView(b.get(), false);
    Down({ 20, 20 });
    Up({ 20, 20 });
    es.CaptureMouseForView(nullptr, false);
    Down({ 20, 20 });
    Up({ 20, 20 });
    EXPECT_EQ(log, (Log { "b:down0", "b:up0", "a:down0", "a:up0" }));
}

TEST_F(ViewEventsTest, EnterAndLeaveFollowTheMouseOutermostFirstInInnermostFirstOut)
{
    root->receivesEnterLeave = true;
    a->receivesEnterLeave = true;
    auto inner = Add(a.get(), "inner", { 0, 0, 10, 10 });
    inner->receivesEnterLeave = true;
    // The point (5, 5) is outside a, which begins at 10, so only the root is entered.
    es.SystemEventRelativeToView_MouseEnter(root.get(), { 5, 5 }, 0, 0);
    Move({ 12, 12 });
    // Still inside a but past inner, which covers 10 to 20 in the root: inner alone is left.
    Move({ 40, 40 });
    Move({ 120, 20 }); // b does not take enter/leave
    Move({ 12, 12 });
    // The mouse was over inner, so the whole chain is left in turn: inner, a, root.
    es.SystemEventRelativeToView_MouseLeave(root.get(), { 250, 250 }, 0, 0);
    EXPECT_EQ(log, (Log { "root:enter", "a:enter", "inner:enter", "inner:leave", "a:leave", "a:enter", "inner:enter",
                         "inner:leave", "a:leave", "root:leave" }));
}

TEST_F(ViewEventsTest, RemovedViewsLoseCaptureAndHoverWithoutStaleEvents)
{
    a->receivesEnterLeave = true;
    Move({ 20, 20 });
    Down({ 20, 20 });
    // With false no focus entry appears in the log; the keyboard test passes true and gets one.
    es.CaptureKeyboardForView(a.get(), false);
    // The view goes while it holds the button, the hover and the keyboard. It gets no drag, up or
    // leave afterwards, and the key falls to the root.
    a->RemoveFromParent();
    Drag({ 30, 30 });
    Up({ 30, 30 });
    Move({ 120, 20 });
    Key("x");
    EXPECT_EQ(log, (Log { "a:enter", "a:down0", "root:key:x" }));
    a.reset(); // freed while nothing refers to it
    // A hover or capture pointer left behind would be followed into freed memory here; there is
    // nothing to compare, the call just has to return.
    Move({ 20, 20 });
}

TEST_F(ViewEventsTest, HookingAncestorsSeeEventsFirstAndMaySwallowThem)
{
    auto hooker = Vireo::MakeRefCounted<HookingView>("hooker", &log);
    hooker->SetFrame({ 0, 100, 100, 100 });
    hooker->SetHooksDescendantEvents(true);
    root->AddChild(hooker.get());
    // Sits at the hooker's origin, so the root point (10, 110) is (10, 10) in it.
    auto target = Add(hooker.get(), "target", { 0, 0, 50, 50 });

    Down({ 10, 110 });
    Up({ 10, 110 });
    ASSERT_EQ(hooker->seen.size(), 2u);
    EXPECT_EQ(hooker->seen[0].first, target.get());
    EXPECT_EQ(hooker->seen[0].second, IEvent::kMouseDown);
    hooker->swallow = true;
    Down({ 10, 110 });
    Up({ 10, 110 });
    // The log was not cleared, so a single pair shows that the swallowed second press and release
    // never reached the target.
    EXPECT_EQ(log, (Log { "target:down0", "target:up0" }));
}

TEST_F(ViewEventsTest, KeysGoToTheKeyboardCaptureAndBubbleWhenUnhandled)
{
    Key("1");
    es.CaptureKeyboardForView(a.get(), true);
    Key("2");
    a->consumeKeys = false;
    Key("3");
    // Losing the focus tells a but does not forget it: restoring gives it the focus back without a
    // new capture.
    es.SystemEventRelativeToView_KeyboardFocusLost(root.get());
    es.SystemEventRelativeToView_KeyboardFocusRestored(root.get());
    es.CaptureKeyboardForView(b.get(), true);
    EXPECT_EQ(IView::GetKeyboardCapture(), b.get());
    EXPECT_EQ(log, (Log { "root:key:1", "a:focus", "a:key:2", "a:key:3", "root:key:3", "a:unfocus", "a:focus",
                         "a:unfocus", "b:focus" }));
}

TEST_F(ViewEventsTest, QueuedKeyboardEventsWaitForTheQueueToBeProcessed)
{
    int destroyed = 0;
    // The callback is passed as a plain function pointer, so the lambda cannot capture; it reaches
    // the local count through this static, set anew on each run.
    static int* counter;
    counter = &destroyed;
    es.SetKeyboardEventQueueing(true);
    es.SystemEventRelativeToView_TextInsertion(root.get(), 0, "h", 76, true, &destroyed, [](void*) { ++*counter; },
        false, 0, -1);
    // Carries no data and no callback, which is why one destruction is expected for two events.
    es.SystemEventRelativeToView_TextInsertion(root.get(), 0, "i", 76, false, nullptr, nullptr, false, 0, -1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(es.QueuedKeyboardEventCount(), 2u);
    es.SetKeyboardEventQueueing(false);
    es.ProcessKeyboardEventQueue();
    EXPECT_EQ(log, (Log { "root:text:h", "root:text:i" }));
    EXPECT_EQ(destroyed, 1);
}

// The innermost view under the pointer that has a tooltip decides, with an
// empty text too; views without one let their parent's show; leaving the
// tree takes it away.
TEST_F(ViewEventsTest, TheTooltipIsTheInnermostViewsThatHasOne)
{
    // A view offers a tooltip by also implementing the provider interface; a plain RecordingView
    // does not.
    struct TipView : RecordingView, IToolTipProvider {
        TipView(const char* name, std::vector<std::string>* log, bool has, std::u16string tip)
            : RecordingView(name, log), has(has), tip(std::move(tip))
        {
        }
        bool HasToolTip() const override { return has; }
        Vireo::unistring GetToolTipUnistring() const override { return Vireo::unistring(tip); }
        // Separate from the text: true with an empty text hides the parent's tooltip, false lets
        // it show whatever the text is.
        bool has;
        std::u16string tip;
    };
    auto outer = Vireo::MakeRefCounted<TipView>("outer", &log, true, u"Outer");
    outer->SetFrame({ 0, 100, 100, 100 });
    root->AddChild(outer.get());
    auto plain = Add(outer.get(), "plain", { 0, 0, 40, 40 });
    auto silent = Vireo::MakeRefCounted<TipView>("silent", &log, true, u"");
    silent->SetFrame({ 50, 0, 40, 40 });
    outer->AddChild(silent.get());
    auto passing = Vireo::MakeRefCounted<TipView>("passing", &log, false, u"Never");
    passing->SetFrame({ 0, 50, 40, 40 });
    outer->AddChild(passing.get());

    // The points hit plain (outer's text shows), silent (empty), passing (outer's again) and the
    // bare root (empty). Leaving adds the fifth entry, although the text was empty already.
    for (CoordPoint p : { CoordPoint { 10, 110 }, { 60, 110 }, { 10, 160 }, { 150, 150 } })
        Move(p);
    es.SystemEventRelativeToView_MouseLeave(root.get(), { 10, 110 }, 0, 0);
    EXPECT_EQ(root->toolTips, (Log { "Outer", "", "Outer", "", "" }));
    Down({ 10, 110 });
    Drag({ 12, 112 });
    EXPECT_EQ(root->toolTips.size(), 5u) << "no tooltip while the button is down";
    Up({ 12, 112 });
}

TEST_F(ViewEventsTest, GesturesAndTheCursorFollowTheViewUnderTheMouse)
{
    struct CursorView : RecordingView {
        using RecordingView::RecordingView;
        CursorType GetDefaultCursor() const override { return kCursorIBeam; }
    };
    auto text = Vireo::MakeRefCounted<CursorView>("text", &log);
    text->SetFrame({ 0, 100, 50, 50 });
    root->AddChild(text.get());
    Move({ 10, 110 });
    EXPECT_EQ(root->cursor, IView::kCursorIBeam);
    Move({ 150, 150 });
    EXPECT_EQ(root->cursor, IView::kCursorArrow);
    // Goes by its own point, which is in a, not by the last mouse position over the bare root.
    es.SystemEventRelativeToView_Gesture(root.get(), 3, { 20, 20 }, 0, 2, {});
    EXPECT_EQ(log.back(), "a:gesture3");
}

}
