/*
 * Native mouse, window and drawing events go into a root view here, and the tests check what the
 * view tree, the host and the window make of them. Most tests drive the fixture with Send or Mouse
 * and compare the shared log with an exact list, so an extra event fails a test just as a missing
 * one does. Others call the view or its back end directly to check key equivalents, resizing,
 * pending display, tooltips, cursors and the software back buffer. Several results depend on which
 * window is key and on button and capture state kept outside the view, so the order of steps
 * within a test matters.
 */
#include "TopViewFixture.h"

#include "docwindow/NovaTopLevelView.h"

#include "CoreGraphics/CGContext.h"

using namespace tn::test;

namespace {

// The type is a raw NSEventType number that Send turns into an event: 1 and 2 are left down and
// up, 3 and 4 right down and up, 5 a move, 6 a left drag, 8 and 9 enter and exit, and 25 to 27 the
// other buttons' down, up and drag.
struct MouseStep {
    unsigned type;
    CGPoint where;
    NSUInteger flags = 0;
};

TEST_F(TopViewTest, NativeMouseEventsBecomeViewSystemEvents)
{
    const NSUInteger control = NSEventModifierFlagControl;
    struct Case {
        const char* what;
        std::vector<MouseStep> steps;
        Log expected;
    } cases[] = {
        { "left click", { { 1, At(20, 20) }, { 2, At(20, 20) } }, { "a:down0", "a:up0" } },
        { "control-click is the secondary button, also when Control is let go first",
            { { 1, At(20, 20), control }, { 2, At(20, 20) } }, { "a:down1", "a:up1" } },
        { "right click", { { 3, At(20, 20) }, { 4, At(20, 20) } }, { "a:down1", "a:up1" } },
        { "a left click after a control-click is primary again",
            { { 1, At(20, 20), control }, { 2, At(20, 20) }, { 1, At(20, 20) }, { 2, At(20, 20) } },
            { "a:down1", "a:up1", "a:down0", "a:up0" } },
        { "drag stays with the view it began in",
            { { 1, At(20, 20) }, { 6, At(30, 20) }, { 6, At(150, 80) }, { 2, At(150, 80) } },
            { "a:down0", "a:dragbegin", "a:drag", "a:drag", "a:dragend", "a:up0" } },
        { "other buttons do not reach the tree", { { 25, At(20, 20) }, { 27, At(25, 20) }, { 26, At(20, 20) } }, {} },
        { "ups without their downs are dropped", { { 2, At(20, 20) }, { 4, At(20, 20) } }, {} },
        { "enter, move and exit", { { 8, At(100, 50) }, { 5, At(20, 20) }, { 5, At(100, 50) }, { 9, At(300, 50) } },
            { "base:enter", "a:enter", "a:move", "a:leave", "base:move", "base:leave" } },
    };
    for (const Case& c : cases) {
        log.clear();
        // Hover is on for the one case that expects enter and leave entries. With it on elsewhere,
        // the probes would ask for those events too and the exact logs would no longer match.
        base->hover = a->hover = std::string(c.what) == "enter, move and exit";
        for (const MouseStep& s : c.steps)
            Send(s.type, s.where, s.flags);
        EXPECT_EQ(log, c.expected) << c.what;
        // Button state is static in IView and survives a case, so a button left down would affect
        // the next one.
        EXPECT_FALSE(IView::AnyMouseButtonDown()) << c.what;
    }
    // Checked after all cases: even the dropped ups and the other buttons must not make the host
    // beep.
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(TopViewTest, MouseLocationsArriveFlippedInTheViewsOwnCoordinates)
{
    // Keeps the location of the press, since the log records only the button. It overrides
    // OnMouseDown without calling the base, so its presses do not show up in the log.
    struct LocationProbe : TopViewProbe {
        using TopViewProbe::TopViewProbe;
        Vireo::CoordPoint down;
        void OnMouseDown(const IMouseButtonDownEvent* e) override { down = e->location; }
    };
    auto probe = Vireo::MakeRefCounted<LocationProbe>("probe", &log);
    probe->SetFrame({ 100, 60, 40, 20 });
    base->AddChild(probe.get());
    Send(1, { 110.5, 30.25 }); // window y up: 100 - 30.25 = 69.75 in the view
    // The probe's origin (100, 60) is then taken off, giving 110.5 - 100 = 10.5 and 69.75 - 60 =
    // 9.75. The fractions show that locations are not rounded on the way.
    EXPECT_DOUBLE_EQ(probe->down.x, 10.5);
    EXPECT_DOUBLE_EQ(probe->down.y, 9.75);
    Send(2, { 110.5, 30.25 });
    EXPECT_EQ(view->getLastMouseEvent()->type(), NSEventTypeLeftMouseUp);
}

class RefusingTopLevelView : public TNTopLevelView {
public:
    // Construction takes two steps because virtual calls made inside a base constructor do not
    // reach a derived class. Running commonInit on the finished object lets whatever it calls find
    // the overrides.
    static NSRef<TNTopLevelView> create(CGRect frame)
    {
        NSRef<RefusingTopLevelView> v(new RefusingTopLevelView(frame));
        v->commonInit();
        return v;
    }
    // Refuses presses but agrees to releases. A release missing from the log was therefore dropped
    // for want of its press, not turned away here.
    bool allowMouseEvent(bool isPress) override { return !isPress; }

private:
    using TNTopLevelView::TNTopLevelView;
};

class RefusingTopViewTest : public TopViewTest {
    // SetUp calls this hook, so the rest of the fixture, including the probes, is built around the
    // refusing view.
    NSRef<TNTopLevelView> MakeView() override { return RefusingTopLevelView::create({ { 0, 0 }, { 200, 100 } }); }
};

TEST_F(RefusingTopViewTest, RefusedPressesBeepAndTheirUpsAreDroppedButOneMayBeLetThrough)
{
    Send(1, At(20, 20));
    Send(2, At(20, 20));
    Send(3, At(20, 20));
    Send(4, At(20, 20));
    EXPECT_TRUE(log.empty());
    // Four events but two beeps: one for each refused press, none for the dropped ups.
    EXPECT_EQ(host.beeps, 2);

    // The allowance is good for one press. The first pair gets through, and the press after it is
    // refused again, which raises the beep count from 2 to 3.
    view->backEnd()->SetAllowNextMouseEvent();
    Send(1, At(20, 20));
    Send(2, At(20, 20));
    Send(1, At(20, 20));
    EXPECT_EQ(log, (Log { "a:down0", "a:up0" }));
    EXPECT_EQ(host.beeps, 3);
}

TEST_F(TopViewTest, RightClickInAWindowNeitherKeyNorMainOnlyBringsItToTheFront)
{
    auto other = NSMake<NSWindow>(CGRect { { 400, 100 }, { 50, 50 } });
    // Another window takes the key state and the application is deactivated, so the first right
    // click meets a window in the background.
    other->makeKeyAndOrderFront(nullptr);
    ASSERT_FALSE(window->isKeyWindow());
    NSApplication::sharedApplication().deactivate();

    // These calls go to the view directly, not through the application's queue, so only the view's
    // own handling is tested.
    view->rightMouseDown(*Mouse(3, At(20, 20)));
    view->rightMouseUp(*Mouse(4, At(20, 20)));
    // The whole first click is swallowed, its release included, yet the window is now key and the
    // application active. The same pair sent again below gets through.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(NSApplication::sharedApplication().isActive());
    view->rightMouseDown(*Mouse(3, At(20, 20)));
    view->rightMouseUp(*Mouse(4, At(20, 20)));
    EXPECT_EQ(log, (Log { "a:down1", "a:up1" }));
}

TEST_F(TopViewTest, AClickThatActivatesTheWindowReachesTheTreeOnlyWhileAPanelLetsItThrough)
{
    // A panel like the debugger's lets the first click through to document windows.
    struct Panel : NSWindow {
        using NSWindow::NSWindow;
        bool letsClicksThrough = false;
        // Claims the selector only while the flag is set, so that one panel can play both kinds of
        // window. Other selectors keep NSWindow's answer.
        bool respondsToSelector(SEL s) const override
        {
            return (letsClicksThrough && s == SEL("allowsFirstMouseClickInDocWindow")) || NSWindow::respondsToSelector(s);
        }
    };
    auto panel = NSMake<Panel>(CGRect { { 400, 100 }, { 50, 50 } });
    for (bool through : { false, true }) {
        log.clear();
        panel->letsClicksThrough = through;
        // The round before left the document window key, so the panel has to take the key state
        // back each time.
        panel->makeKeyAndOrderFront(nullptr);
        ASSERT_FALSE(window->isKeyWindow());
        Send(1, At(20, 20));
        Send(2, At(20, 20));
        // The click makes the window key in both rounds; the panel decides only whether the tree
        // sees it as well.
        EXPECT_TRUE(window->isKeyWindow());
        EXPECT_EQ(log, through ? (Log { "a:down0", "a:up0" }) : Log {}) << through;
        // Once the window is key, clicks reach the tree.
        log.clear();
        Send(1, At(20, 20));
        Send(2, At(20, 20));
        EXPECT_EQ(log, (Log { "a:down0", "a:up0" }));
    }
}

TEST_F(TopViewTest, MovesThroughTheWindowEnterTheRootViewAndReachTheTree)
{
    base->hover = a->hover = true;
    // Send would hand a move straight to the view. Going through the application instead makes the
    // window produce the enter itself, which is what this test is about.
    app.inject(Mouse(5, At(20, 20)));
    app.inject(Mouse(5, At(25, 20)));
    app.runFor(0.001);
    // The first move enters both probes, outermost first, and then counts as a move in `a`. The
    // second adds a move alone, as the mouse is already inside.
    EXPECT_EQ(log, (Log { "base:enter", "a:enter", "a:move", "a:move" }));
    // Leaving the window, and coming back.
    log.clear();
    // x 300 lies outside the 200 point wide window. Leaves run from the innermost view outwards,
    // and coming back enters in the opposite order.
    app.inject(Mouse(9, At(300, 20)));
    app.inject(Mouse(5, At(25, 20)));
    app.runFor(0.001);
    EXPECT_EQ(log, (Log { "a:leave", "base:leave", "base:enter", "a:enter", "a:move" }));
    // The tree takes moves only while the window is key.
    log.clear();
    auto other = NSMake<NSWindow>(CGRect { { 400, 100 }, { 50, 50 } });
    other->makeKeyAndOrderFront(nullptr);
    app.inject(Mouse(5, At(30, 20)));
    app.runFor(0.001);
    // The move at (30, 20) lies over `a` but is not delivered as one. The log holds just the
    // leaves, so no probe goes on believing the mouse is over it.
    EXPECT_EQ(log, (Log { "a:leave", "base:leave" }));
}

TEST_F(TopViewTest, KeyEquivalentsAreSwallowedWhileAButtonIsHeldOrInKioskMode)
{
    // Returning true means the key equivalent is swallowed. Each condition is switched on alone
    // and off again before the next, so each is shown to be enough by itself: the host's
    // accelerator menu taking the event, kiosk mode, and a held button.
    auto cmdQ = NSEvent::keyEvent(NSEventTypeKeyDown, {}, NSEventModifierFlagCommand, 0, window->windowNumber(), "q", "q", false, 12);
    EXPECT_FALSE(view->performKeyEquivalent(*cmdQ));
    host.accelerator = true;
    EXPECT_TRUE(view->performKeyEquivalent(*cmdQ));
    host.accelerator = false;
    host.kiosk = true;
    EXPECT_TRUE(view->performKeyEquivalent(*cmdQ));
    host.kiosk = false;
    Send(1, At(20, 20));
    EXPECT_TRUE(view->performKeyEquivalent(*cmdQ));
    Send(2, At(20, 20));
    // The release lifts the block, so a held button has no lasting effect.
    EXPECT_FALSE(view->performKeyEquivalent(*cmdQ));
}

TEST_F(TopViewTest, FrameChangesReachTheRootOnlyWithAWholeNonZeroSize)
{
    auto wide = Vireo::MakeRefCounted<TopViewProbe>("wide", &log);
    // A child with a flexible width shows whether a new size of the root is passed on to its
    // children.
    wide->SetFrame({ 0, 0, 200, 10 });
    wide->SetAutoresizingMask(IView::kWidthSizable);
    root()->AddChild(wide.get());

    view->setFrame({ { 0, 0 }, { 0, 100 } });
    view->ourFrameDidChange();
    // A width of zero is ignored and the root keeps its 200 by 100. Taking it over would squeeze
    // the flexible child to nothing before the next real size arrives.
    EXPECT_EQ(root()->GetBounds(), (Vireo::CoordRect { 0, 0, 200, 100 }));
    view->setFrame({ { 0, 0 }, { 300, 120 } });
    view->ourFrameDidChange();
    EXPECT_EQ(root()->GetBounds(), (Vireo::CoordRect { 0, 0, 300, 120 }));
    // The root grew from 200 to 300, and the child took the whole difference.
    EXPECT_EQ(wide->GetFrame().width, 300);
    EXPECT_EQ(root()->GetAutoresizingMask(), 18u);
}

TEST_F(TopViewTest, DirtyRectanglesAreRoundedOutAndPresentedOnOneTimer)
{
    TopLevelViewMac* backEnd = view->backEnd();
    // Drops what building the tree has already marked dirty, so the list below holds this test's
    // rectangle alone.
    backEnd->DiscardPendingDisplay();
    a->NeedsDisplayInRect({ 0.5, 0.25, 3.2, 4 });
    // `a` starts at (10, 10), so the dirty area spans x 10.5 to 13.7 and y 10.25 to 14.25. Rounded
    // outwards that is 10 to 14 and 10 to 15, hence a size of 4 by 5. Rounding to the nearest
    // would cut off partly covered pixels.
    EXPECT_EQ(backEnd->GetPendingDisplayRects(), (std::vector<Vireo::CoordRect> { { 10, 10, 4, 5 } }));
    uint64_t timer = backEnd->GetPresentationTimerID();
    EXPECT_NE(timer, 0u);
    a->NeedsDisplay();
    // More dirt before the timer fires joins the pending presentation and does not start a second
    // timer.
    EXPECT_EQ(backEnd->GetPresentationTimerID(), timer);
    EXPECT_EQ(ViewSystem::TimerCount(), 1u);
    // The view is disconnected first and then released, and the timer must be gone afterwards.
    // TearDown skips its own disconnect because `view` is null by then.
    view->disconnectTopLevelView();
    view.reset();
    EXPECT_EQ(ViewSystem::TimerCount(), 0u);
}

TEST_F(TopViewTest, TheWindowShowsTheTreeOverTheGreyBackground)
{
    // Removing `base` takes `a` along, so the red probe is the only child left over the
    // background.
    base->RemoveFromParent();
    auto red = Vireo::MakeRefCounted<TopViewProbe>("red", &log);
    red->SetFrame({ 10, 10, 20, 20 });
    red->fill = { 1, 0, 0, 1 };
    root()->AddChild(red.get());
    CGContext& image = window->display();
    // Pixels read as alpha, red, green, blue. (15, 15) lies in the red square from 10 to 30, while
    // (5, 5) and (35, 15) lie outside it and show the grey.
    EXPECT_EQ(image.PixelAt(15, 15), 0xffff0000u);
    EXPECT_EQ(image.PixelAt(5, 5), 0xffe6e6e6u);
    EXPECT_EQ(image.PixelAt(35, 15), 0xffe6e6e6u);
    // Displaying the window also uses up the pending dirty rectangles.
    EXPECT_FALSE(view->backEnd()->HasPendingDisplay());
}

TEST_F(TopViewTest, WindowKeyStateAndClosingFollowTheTreesFocusAndCaptures)
{
    EventSystem::Get().CaptureKeyboardForView(a.get(), false);
    view->aWindowDidResignKey();
    view->aWindowDidBecomeKey();
    EventSystem::Get().CaptureMouseForView(base.get(), false);
    view->aWindowWillClose();
    // Losing and regaining the key state each tell the keyboard view once. Closing then releases
    // both captures, so no static pointer to a view of this window stays behind.
    EXPECT_EQ(log, (Log { "a:unfocus", "a:focus" }));
    EXPECT_EQ(IView::GetKeyboardCapture(), nullptr);
    EXPECT_EQ(IView::GetMouseCapture(), nullptr);
}

TEST_F(TopViewTest, DisconnectedRootViewIgnoresEvents)
{
    view->disconnectTopLevelView();
    EXPECT_EQ(view->getTopLevelView(), nullptr);
    // Mouse and key events are still sent through the application, but with the root gone they end
    // at the view. TearDown disconnects a second time, so disconnecting must tolerate being
    // repeated.
    Send(1, At(20, 20));
    Send(2, At(20, 20));
    app.keyDown("x");
    app.runFor(0.001);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(host.idlePasses, 0);
}

// A plain TEST, since the mapping is a free function and needs neither window nor tree.
TEST(TopLevelCursor, ViewSystemCursorTypesMapToProgramCursors)
{
    struct Case {
        // Types 1 and 9 keep their number, while 10 and 25 come out one higher. Type 26 gives -1,
        // and values outside the range, such as 0, 27 and -3, fall back to 0.
        int32_t type, cursor;
    } cases[] = { { 1, 1 }, { 9, 9 }, { 10, 11 }, { 25, 26 }, { 26, -1 }, { 0, 0 }, { 27, 0 }, { -3, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(NovaTopLevelView_CursorForType(c.type), c.cursor) << c.type;
}

TEST_F(TopViewTest, TheCursorOfTheViewUnderTheMouseIsShownThroughTheHost)
{
    // A view of no cursor of its own shows the arrow, not the I-beam.
    Send(5, At(20, 20));
    EXPECT_EQ(host.cursors, (std::vector<int32_t> { 0 }));
}

TEST_F(TopViewTest, TooltipShowsOnceAndAnEmptyTextRemovesIt)
{
    view->backEnd()->SetToolTip("Zoom");
    view->backEnd()->SetToolTip("Zoom");
    // Setting the same text again is not a new tooltip, so the enter count stays at 1 and no exit
    // is sent.
    EXPECT_EQ(view->toolTipEnterCount(), 1);
    EXPECT_EQ(view->toolTipExitCount(), 0);
    view->backEnd()->SetToolTip("");
    EXPECT_EQ(view->toolTipExitCount(), 1);
    EXPECT_FALSE(view->toolTip().has_value());
}

TEST_F(TopViewTest, TheSoftwareBackBufferIsCopiedUprightOrFlipped)
{
    TopLevelViewMac* backEnd = view->backEnd();
    // A fresh image reads as 0, so a pixel that nothing was copied to can be told from a copied
    // one.
    CGContextRef screen = CGContext::CreateImage(40, 40);
    backEnd->UpdateBackBufferToScreen_Software(*screen, { 0, 0, 20, 20 }, false);
    EXPECT_EQ(screen->PixelAt(5, 5), 0u); // no buffer, nothing copied

    CGContextRef buffer = CGContext::CreateImage(40, 40);
    buffer->SetRGBFillColor(1, 0, 0);
    buffer->FillRect({ { 0, 30 }, { 20, 10 } }); // rows 0 to 9 from the top: red
    buffer->SetRGBFillColor(0, 0, 1);
    buffer->FillRect({ { 0, 20 }, { 20, 10 } }); // rows 10 to 19: blue
    backEnd->SetBackBuffer(buffer);

    backEnd->UpdateBackBufferToScreen_Software(*screen, { 0, 0, 20, 20 }, false);
    EXPECT_EQ(screen->PixelAt(5, 2), 0xffff0000u);
    EXPECT_EQ(screen->PixelAt(5, 15), 0xff0000ffu);
    // Only the 20 by 20 rectangle is copied: x 25 and row 30 lie outside it and stay untouched.
    EXPECT_EQ(screen->PixelAt(25, 5), 0u);
    EXPECT_EQ(screen->PixelAt(5, 30), 0u);

    CGContextRef flipped = CGContext::CreateImage(40, 40);
    backEnd->UpdateBackBufferToScreen_Software(*flipped, { 0, 0, 20, 20 }, true);
    // Flipping puts row r at 39 - r in the 40 row image. Red row 2 lands on 37, blue row 14 on 25,
    // and row 5 would come from row 34, which is outside the copied rectangle.
    EXPECT_EQ(flipped->PixelAt(5, 37), 0xffff0000u);
    EXPECT_EQ(flipped->PixelAt(5, 25), 0xff0000ffu);
    EXPECT_EQ(flipped->PixelAt(5, 5), 0u);
}

}
