// A view tree in an ordinary control: events translated without an input
// method, keys the tree leaves going up the responder chain, the cursor
// held while a button is down, the back buffer and drawing.
#include "TopViewFixture.h"

#include "docwindow/TNControlTopLevelView.h"

#include "AppKit/NSNib.h"
#include "CoreGraphics/CGContext.h"

using namespace tn::test;

namespace {

// Counts the keys that reach it.
class NextResponder : public NSResponder {
public:
    // Neither override passes the event on, so a key ends here and is counted once for each time
    // it was sent up.
    int keyDowns = 0, keyUps = 0;
    void keyDown(NSEvent&) override { ++keyDowns; }
    void keyUp(NSEvent&) override { ++keyUps; }
};

// A probe that leaves every key to others.
class DeafProbe : public TopViewProbe {
public:
    using TopViewProbe::TopViewProbe;
    // False means that the key was not used. The overrides also write nothing to the log, so the
    // responder chain is the only place where the key can show up.
    bool OnKeyDown(const IKeyDownEvent*) override { return false; }
    bool OnKeyUp(const IKeyUpEvent*) override { return false; }
};

// Each test gets a window with the control filling it, a probe named base that covers the control,
// and a smaller probe named a inside base. Both probes write to one log, so the order of entries
// tells which view received what.
class ControlTopLevelViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both systems are shared by all tests of the program. They are reset before and after
        // each test so that a captured keyboard or mouse does not carry over.
        ViewSystem::Reset();
        EventSystem::Get().Reset();
        window = NSMake<NSWindow>(CGRect { { 100, 100 }, { 200, 100 } });
        view = NSRef<TNControlTopLevelView>(new TNControlTopLevelView(CGRect { { 0, 0 }, { 200, 100 } }));
        window->contentView()->addSubview(view);
        // In AppKit, adding a subview makes its superview the next responder, so the counting
        // responder is put in after addSubview.
        view->setNextResponder(&next);
        base = Vireo::MakeRefCounted<TopViewProbe>("base", &log);
        base->SetFrame({ 0, 0, 200, 100 });
        view->getTopLevelView()->AddChild(base.get());
        a = Vireo::MakeRefCounted<TopViewProbe>("a", &log);
        // Covers x from 10 to 60 and y from 10 to 40, measured from the top. The point (20, 20)
        // therefore hits a, and (100, 80) hits base.
        a->SetFrame({ 10, 10, 50, 30 });
        base->AddChild(a.get());
    }
    void TearDown() override
    {
        // The probe leaves the tree while the control still exists; only then is the control let
        // go.
        base->RemoveFromParent();
        view = nullptr;
        ViewSystem::Reset();
        EventSystem::Get().Reset();
    }
    // Turns a point measured from the top into the window's coordinates, which run up from the
    // bottom. With a height of 100, At(20, 20) is (20, 80).
    static CGPoint At(double x, double y) { return { x, 100 - y }; }
    NSRef<NSEvent> Mouse(unsigned type, CGPoint where, NSUInteger flags = 0)
    {
        return NSEvent::mouseEvent(static_cast<NSEventType>(type), where, flags, 0, window->windowNumber(), 1);
    }
    NSRef<NSEvent> Key(NSEventType type, const std::string& text)
    {
        return NSEvent::keyEvent(type, {}, 0, 0, window->windowNumber(), text, text, false, 0);
    }
    // Calls the control's own handler directly, without passing through the window. The numbers
    // are the NSEventType values that Mouse casts; a type not listed is dropped silently, so a new
    // kind of step needs a new case here.
    void Send(unsigned type, CGPoint where, NSUInteger flags = 0)
    {
        NSRef<NSEvent> e = Mouse(type, where, flags);
        switch (type) {
        case 1: view->mouseDown(*e); return;
        case 2: view->mouseUp(*e); return;
        case 3: view->rightMouseDown(*e); return;
        case 4: view->rightMouseUp(*e); return;
        case 6: view->mouseDragged(*e); return;
        case 25: view->otherMouseDown(*e); return;
        case 26: view->otherMouseUp(*e); return;
        default: return;
        }
    }

    // Members are destroyed in reverse order, so the application object goes last, and the log and
    // the next responder outlive the views that refer to them.
    HeadlessApp app;
    Log log;
    NextResponder next;
    NSRef<NSWindow> window;
    NSRef<TNControlTopLevelView> view;
    Vireo::RefCountedObjPtr<TopViewProbe> base, a;
};

// A press ties the mouse to the view under it. In the drag case the button is released at (150,
// 80), over base, yet a still receives the end of the drag and the release.
TEST_F(ControlTopLevelViewTest, MouseEventsReachTheTreeWithTheirOwnButtons)
{
    const NSUInteger control = NSEventModifierFlagControl;
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, CGPoint>> steps;
        NSUInteger flags;
        Log expected;
    } cases[] = {
        { "left click", { { 1, At(20, 20) }, { 2, At(20, 20) } }, 0, { "a:down0", "a:up0" } },
        { "a control-click stays a left click", { { 1, At(20, 20) }, { 2, At(20, 20) } }, control, { "a:down0", "a:up0" } },
        { "right click", { { 3, At(20, 20) }, { 4, At(20, 20) } }, 0, { "a:down1", "a:up1" } },
        { "another button arrives with its number", { { 25, At(100, 80) }, { 26, At(100, 80) } }, 0,
            { "base:down2", "base:up2" } },
        { "a drag stays with its view", { { 1, At(20, 20) }, { 6, At(30, 20) }, { 2, At(150, 80) } }, 0,
            { "a:down0", "a:dragbegin", "a:drag", "a:dragend", "a:up0" } },
    };
    for (const Case& c : cases) {
        log.clear();
        for (const auto& [type, where] : c.steps)
            Send(type, where, c.flags);
        EXPECT_EQ(log, c.expected) << c.what;
        // Each press in a case has its release, so the grab level has to be back at 0 and the
        // window's cursor rectangles in use again.
        EXPECT_EQ(view->cursorGrabLevel(), 0) << c.what;
        EXPECT_TRUE(window->areCursorRectsEnabled()) << c.what;
    }
}

// The grab level runs 1, 2, 1, 0 over the two presses and two releases. The cursor rectangles are
// off from the first press until the level is back at 0, and are reset once at that moment.
TEST_F(ControlTopLevelViewTest, NestedPressesHoldTheCursorUntilTheLastRelease)
{
    const int resets = window->cursorRectResetCount();
    Send(1, At(20, 20));
    EXPECT_FALSE(window->areCursorRectsEnabled());
    Send(3, At(20, 20));
    Send(2, At(20, 20));
    EXPECT_FALSE(window->areCursorRectsEnabled()) << "one press is still open";
    Send(4, At(20, 20));
    EXPECT_TRUE(window->areCursorRectsEnabled());
    EXPECT_EQ(window->cursorRectResetCount(), resets + 1);
    // A release without its press lowers the count without touching the window.
    Send(2, At(20, 20));
    EXPECT_EQ(view->cursorGrabLevel(), -1);
    EXPECT_TRUE(window->areCursorRectsEnabled());
    EXPECT_EQ(window->cursorRectResetCount(), resets + 1);
}

TEST_F(ControlTopLevelViewTest, KeysTheTreeLeavesGoUpTheResponderChainOnce)
{
    NSRef<NSEvent> down = Key(NSEventTypeKeyDown, "x");
    NSRef<NSEvent> up = Key(NSEventTypeKeyUp, "x");
    // Sends the following keys to base, whatever view the mouse is over.
    EventSystem::Get().CaptureKeyboardForView(base.get(), false);
    view->keyDown(*down);
    view->keyUp(*up);
    EXPECT_EQ(log, (Log { "base:key:x", "base:keyup:x" })) << "no input method: the key as typed";
    EXPECT_EQ(next.keyDowns, 0);
    EXPECT_EQ(next.keyUps, 0);

    // The probe that takes keys has to go, or it would use them up before the responder chain sees
    // them.
    base->RemoveFromParent();
    auto deaf = Vireo::MakeRefCounted<DeafProbe>("deaf", &log);
    deaf->SetFrame({ 0, 0, 200, 100 });
    view->getTopLevelView()->AddChild(deaf.get());
    EventSystem::Get().CaptureKeyboardForView(deaf.get(), false);
    view->keyDown(*down);
    view->keyUp(*up);
    // One key down must arrive exactly once: zero would mean a lost key, and two that it was sent
    // up twice.
    EXPECT_EQ(next.keyDowns, 1);
    EXPECT_EQ(next.keyUps, 1);
    // The capture is lifted before the local probe is removed, and base goes back into the tree
    // because TearDown expects it there.
    EventSystem::Get().CaptureKeyboardForView(nullptr, false);
    deaf->RemoveFromParent();
    view->getTopLevelView()->AddChild(base.get());
}

TEST_F(ControlTopLevelViewTest, TheBackBufferFollowsTheSizeAndTheRootFollowsTheFrame)
{
    ControlTopLevelView& back = *view->backEnd();
    IGraphics* first = back.GetBackBufferContext(200, 100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(back.GetBackBufferContext(200, 100), first) << "the same size keeps the buffer";
    EXPECT_EQ(back.GetBackBuffer()->Width(), 200);
    EXPECT_EQ(back.GetBackBufferContext(0, 100), nullptr);
    EXPECT_EQ(back.GetBackBuffer()->Width(), 200) << "an empty size keeps the previous buffer";
    IGraphics* second = back.GetBackBufferContext(300, 120);
    ASSERT_NE(second, nullptr);
    // The size is compared and not the pointer, since a new context may lie at the address of the
    // old one.
    EXPECT_EQ(back.GetBackBuffer()->Height(), 120);

    view->setFrame({ { 0, 0 }, { 240, 80 } });
    EXPECT_EQ(view->getTopLevelView()->GetBounds().width, 240);
    EXPECT_EQ(view->getTopLevelView()->GetBounds().height, 80);
    // The buffer was 300 wide; setFrame alone brings it to 240, without another request for a
    // context.
    EXPECT_EQ(back.GetBackBuffer()->Width(), 240);
}

TEST_F(ControlTopLevelViewTest, DrawingFillsTheControlColourAndDrawsTheTreeFromTheTop)
{
    a->fill = { 1, 0, 0, 1 };
    CGContextRef image = CGContext::CreateImage(200, 100);
    view->drawRect(*image, view->bounds());
    // A pixel holds red in bits 16 to 23, with green and blue in the 16 bits below, so pure red
    // has 0xFF above and zero below.
    const uint32_t red = image->PixelAt(20, 20), face = image->PixelAt(150, 80);
    EXPECT_EQ((red >> 16) & 0xFF, 0xFFu);
    EXPECT_EQ(red & 0xFFFF, 0u);
    // 0.9294 of 255 is about 237, and the tolerance allows for rounding to a whole colour value.
    EXPECT_NEAR(double((face >> 16) & 0xFF), 0.9294 * 255, 1.5);
    // Upside down, the probe would cover y from 60 to 90 and colour this point red. Finding the
    // control colour rules that out.
    EXPECT_EQ(image->PixelAt(20, 85), face) << "the probe lies near the top, not the bottom";
}

TEST_F(ControlTopLevelViewTest, AnInterfaceFileThatNamesTheClassMakesIt)
{
    const char* nib = R"(<nib>
  <window name="W" x="0" y="0" width="300" height="200">
    <view class="TNControlTopLevelView" x="10" y="10" width="120" height="60"/>
  </window>
</nib>)";
    NSNibContents contents;
    std::string error;
    ASSERT_TRUE(NSNib::loadNibData(nib, nullptr, contents, &error)) << error;
    NSWindow* w = contents.windowNamed("W");
    ASSERT_NE(w, nullptr);
    // Checked with ASSERT because the next line takes the first subview by index.
    ASSERT_EQ(w->contentView()->subviews().size(), 1u);
    auto* control = NSDynamicCast<TNControlTopLevelView>(w->contentView()->subviews()[0].get());
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->getTopLevelView(), nullptr);
    EXPECT_EQ(control->getTopLevelView()->GetBounds().width, 120) << "the frame reached the tree";
    EXPECT_EQ(control->getTopLevelView()->GetBounds().height, 60);
}

}
