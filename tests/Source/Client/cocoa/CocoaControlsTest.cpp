/*
 * Puts Cocoa controls into dialogs of a headless application and checks them from both ends: the
 * pixels and geometry the window shows, and the calls that reach the dialog or the control.
 * Message maps route commands to the two dialog classes, and CanvasDialog ties its Canvas to view
 * 10 while it initialises. For that reason a drawing size or tracking limit is set on the canvas
 * before CreateDialog. Events or focus changes follow, and the tests then read what the canvas
 * recorded.
 */
#include "CanvasNib.h"
#include "../framework/DialogFixture.h"
#include "HeadlessApp.h"

#include "cocoa/AccessibilityStrings.h"
#include "cocoa/MFRadioButton.h"
#include "cocoa/MFScrollView.h"
#include "cocoa/MFScrollViewWithFocus.h"
#include "cocoa/MFView.h"
#include "framework/CMacGraphicControl.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/CMacMessageMap.h"
#include "framework/CocoaBridge.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSTextView.h"
#include "CoreGraphics/CGContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

class WellDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    WellDialog() : XDialog(kNumberDialog, nullptr, nullptr) {}
    void OnColor(float* rgba)
    {
        // A null pointer leaves seen as it was. The four components are copied, so seen does not
        // depend on the caller's array.
        if (rgba)
            seen.assign(rgba, rgba + 4);
    }
    std::vector<float> seen;
};

// The EX form hands its handler an argument, here the pointer to the colour; the plain form used
// for CanvasDialog calls a handler that takes none.
MAC_BEGIN_MESSAGE_MAP(WellDialog, XDialog)
    MAC_ON_COMMAND_EX(1060, OnColor)
MAC_END_MESSAGE_MAP()

}

TEST(ColorWellTest, AClickTellsTheDialogTheWellsColourAndTheWellShowsIt)
{
    DialogFixture f;
    WellDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    NSView* well = ControlOf(dialog, 1060);
    ASSERT_NE(NSDynamicCast<NSColorWell>(well), nullptr);
    CocoaSetColorWellColor(well, 1, 0.5f, 0, 1);
    CocoaPerformClick(well);
    EXPECT_EQ(dialog.seen, (std::vector<float> { 1, 0.5f, 0, 1 }));
    CGContext& image = dialog.GetNativeWindow()->display();
    // The row is turned over because the image counts rows from the other edge; the -1 maps row 0
    // to the last row, Height() - 1.
    uint32_t pixel = image.PixelAt(386, image.Height() - 1 - 181);
    // The mask drops the top byte. Green 0.5 is 127.5 of 255 and shows as 0x80, between a full red
    // and no blue.
    EXPECT_EQ(pixel & 0xFFFFFF, 0xFF8000u) << std::hex << pixel;
    dialog.DestroyWindow();
}

TEST(RadioAccessibilityTest, ARadioButtonSaysWhichOfItsGroupItIs)
{
    DialogFixture f;
    XDialog dialog(kNumberDialog, nullptr, nullptr);
    ASSERT_EQ(dialog.CreateDialog(), 1);
    auto* second = NSDynamicCast<MFRadioButton>(ControlOf(dialog, 1011));
    ASSERT_NE(second, nullptr);
    // The button goes by the role AXCheckBox and is told apart by its role description; its place
    // in the group is spoken as part of the title.
    EXPECT_EQ(second->accessibilityRole(), "AXCheckBox");
    EXPECT_EQ(second->accessibilityRoleDescription(), "radio button");
    EXPECT_EQ(second->accessibilityTitle(), "Second, 2 of 3");
    dialog.DestroyWindow();
}

TEST(AccessibilityStringsTest, NamedImagesHaveSpokenDescriptions)
{
    EXPECT_EQ(GetAccessibilityStringForImage("IDB_BREAKPOINT_ON"), Vireo::unistring(u"breakpoint set"));
    EXPECT_EQ(GetAccessibilityStringForImage("IDB_BREAKPOINT_OFF"), Vireo::unistring(u"no breakpoint"));
    // An unknown name gives no value at all, which a caller can tell from an empty description.
    EXPECT_EQ(GetAccessibilityStringForImage("no such image"), std::nullopt);
}

namespace {

// Fills its view blue and records what reaches it.
class Canvas : public CMacGraphicControl {
public:
    // The blue square covers only 20 by 20 at the origin, so tests can probe the background
    // further in.
    void Draw(CGContext* context, const Vireo::XRect& rect) override
    {
        context->SetRGBFillColor(0, 0, 1);
        context->FillRect(CGRectMake(0, 0, 20, 20));
        drawnIn = rect;
    }
    bool KeyDown(CMacKeyDownEvent* event) override
    {
        // Keys are appended, not replaced, so a key that should not arrive shows up as extra text.
        keys += Vireo::unistring(event->GetInputText()).ToUTF8();
        return true;
    }
    // The vertical coordinate comes first here and in MouseTrack.
    void MouseDown(short v, short h, int clicks) override
    {
        downV = v;
        downH = h;
        this->clicks = clicks;
    }
    // Reports the size of the drawing, cut to whole numbers. The default of 0 by 0 leaves the view
    // to fill its scroll view.
    void GetDestinationSize(int& width, int& height) const override
    {
        width = drawing.width;
        height = drawing.height;
    }
    void SizeChanged() override { ++sizeChanges; }
    // The points tracking gives, across and down; it goes on while fewer
    // than the limit came.
    bool MouseTrack(short v, short h) override
    {
        // Stored across first, although the call gives down first.
        tracked.emplace_back(h, v);
        // Counted after the point is added, so with a limit of 1 the first call already answers
        // false.
        return int(tracked.size()) < trackLimit;
    }
    bool MouseAutoScroll(short, short) override { return autoScrolls; }
    std::vector<std::pair<int, int>> tracked;
    int trackLimit = 1000;
    bool autoScrolls = false;
    CGSize drawing {};
    int sizeChanges = 0;
    Vireo::XRect drawnIn;
    std::string keys;
    short downV = -1, downH = -1;
    int clicks = 0;
};

class CanvasDialog : public XDialog {
    MAC_DECLARE_MESSAGE_MAP()
public:
    CanvasDialog() : XDialog(tn::test::CanvasTemplateId(), nullptr, nullptr) {}
    bool OnInitDialog() override
    {
        XDialog::OnInitDialog();
        // The result is kept and not checked here, so that a test can assert it once CreateDialog
        // has returned.
        setUp = canvas.SetupControl(this, 10);
        return true;
    }
    void OnZoomIn() { ++zoomIns; }
    Canvas canvas;
    bool setUp = false;
    int zoomIns = 0;
};

MAC_BEGIN_MESSAGE_MAP(CanvasDialog, XDialog)
    MAC_ON_COMMAND(52170, OnZoomIn)
MAC_END_MESSAGE_MAP()

}

TEST(GraphicControlTest, AnInteractiveViewDrawsOnWhiteAndTakesClicksKeysAndCommandKeys)
{
    DialogFixture f;
    CanvasDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    ASSERT_TRUE(dialog.setUp);
    NSWindow* window = dialog.GetNativeWindow();
    CGContext& image = window->display();
    // The view sits at (20, 60) in the window, 120 by 80.
    auto pixel = [&](int x, int y) { return image.PixelAt(x, image.Height() - 1 - y) & 0xFFFFFF; };
    EXPECT_EQ(pixel(100, 100), 0xFFFFFFu) << "the background is white";
    NSView* view = ControlOf(dialog, 10);
    // The control is given the view's own width, which is less than the 120 of its place because
    // the view sits inside a scroll view.
    EXPECT_EQ(dialog.canvas.drawnIn.right, int(view->frame().size.width));

    f.app().mouseDown(*window, CGPointMake(50, 100));
    f.app().mouseUp(*window, CGPointMake(50, 100));
    f.app().runFor(0.1);
    EXPECT_EQ(window->firstResponder(), view);
    EXPECT_EQ(dialog.canvas.clicks, 1);
    // The view starts inside its scroll view's focus-ring margin and border.
    EXPECT_EQ(dialog.canvas.downH, 30 - int(MFScrollViewWithFocus::kFocusRingWidth) - 1);

    // Straight to the window: a modeless window of a headless run is not key.
    auto key = [&](const char* c, NSUInteger flags = 0) {
        window->sendEvent(*NSEvent::keyEvent(NSEventTypeKeyDown, {}, flags, 0, window->windowNumber(), c, c, false, 0));
    };
    key("k");
    EXPECT_EQ(dialog.canvas.keys, "k");
    // Both characters have to reach OnZoomIn through the message map, hence the count of 2, and
    // neither may land in the canvas's keys.
    key("=", NSEventModifierFlagCommand | NSEventModifierFlagShift);
    key("+", NSEventModifierFlagCommand | NSEventModifierFlagShift);
    EXPECT_EQ(dialog.zoomIns, 2);
    key("t", NSEventModifierFlagCommand | NSEventModifierFlagShift);
    EXPECT_EQ(dialog.canvas.keys, "k") << "Command-Shift-T is no command here and no key for the control";
    dialog.DestroyWindow();
}

// The interactive view sits in a focus-ring scroll view in its place, and
// the ring shows round it exactly while the view has the key window's
// keyboard.
TEST(GraphicControlTest, TheFocusRingShowsWhileTheInteractiveViewHasTheKeyboard)
{
    DialogFixture f;
    CanvasDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    NSWindow* window = dialog.GetNativeWindow();
    auto* view = NSDynamicCast<MFView>(ControlOf(dialog, 10));
    ASSERT_NE(view, nullptr);
    MFScrollViewWithFocus* scroll = view->scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->documentView(), view);
    // Converting to a null view gives window coordinates, so the result can be compared with the
    // place the template gave the view.
    const CGRect placed = scroll->convertRectToView(scroll->bounds(), nullptr);
    EXPECT_EQ(std::tie(placed.origin.x, placed.origin.y, placed.size.width, placed.size.height),
        std::make_tuple(20.0, 60.0, 120.0, 80.0)) << "the scroll view takes the view's place";
    // Makes sure the application object exists, as NSApp is used further down.
    NSApplication::sharedApplication();
    window->makeKeyWindow();
    ASSERT_TRUE(window->isKeyWindow());

    // The ring's band on the left edge, and the drawing inside.
    const auto ringShown = [&] {
        // Each call draws the window anew, so the answer reflects the focus at that moment.
        CGContext& image = window->display();
        // Column 21 is one point inside the scroll view's left edge at 20, and row 100 is its
        // middle, 60 + 80 / 2.
        const uint32_t p = image.PixelAt(21, image.Height() - 1 - 100) & 0xFFFFFF;
        const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
        EXPECT_EQ(image.PixelAt(100, image.Height() - 1 - 100) & 0xFFFFFF, 0xFFFFFFu) << "the drawing stays white";
        // A loose test for blue, with bounds in place of one exact colour; white fails it because
        // its red is 255.
        return b > 200 && r < 120 && g < 180;
    };
    window->makeFirstResponder(nullptr);
    EXPECT_FALSE(ringShown()) << "no ring without the keyboard";
    EXPECT_FALSE(scroll->hasFocusDrawn());
    f.app().mouseDown(*window, CGPointMake(50, 100));
    f.app().mouseUp(*window, CGPointMake(50, 100));
    f.app().runFor(0.1);
    ASSERT_EQ(window->firstResponder(), view);
    EXPECT_TRUE(ringShown());
    EXPECT_TRUE(scroll->hasFocusDrawn());
    window->makeFirstResponder(ControlOf(dialog, 20));
    EXPECT_FALSE(ringShown()) << "the text view took the keyboard";
    window->makeFirstResponder(view);
    EXPECT_TRUE(ringShown());
    // The view stays first responder and only the key state changes, which separates the two
    // conditions for the ring.
    NSApp->setKeyWindow(nullptr);
    EXPECT_FALSE(ringShown()) << "a window that is not key shows no ring";
    EXPECT_FALSE(scroll->hasFocusDrawn());
    dialog.DestroyWindow();
}

// A plain focus-ring scroll view rings itself while any view inside it has
// the keyboard of the key window.
TEST(GraphicControlTest, AScrollViewRingsItselfWhileAViewInsideHasTheKeyboard)
{
    DialogFixture f;
    CanvasDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    NSWindow* window = dialog.GetNativeWindow();
    NSRef<MFScrollView> scroll = NSMake<MFScrollView>();
    scroll->setFrame(CGRectMake(160, 20, 100, 30));
    scroll->setBorderType(NSLineBorder);
    NSRef<NSTextView> inner = NSMake<NSTextView>();
    inner->setFrame(CGRectMake(0, 0, 94, 24));
    scroll->setDocumentView(inner);
    window->contentView()->addSubview(scroll);
    NSApplication::sharedApplication();

    enum class Focus { Inner, Outside, None };
    struct Case {
        Focus focus;
        bool key;
        bool ring;
    };
    const Case cases[] = {
        { Focus::Inner, true, true },
        { Focus::Outside, true, false },
        { Focus::None, true, false },
        { Focus::Inner, false, false },
    };
    for (const Case& c : cases) {
        // Gives each row its own number: Inner with the key window is 1, Outside 3, None 5, and
        // Inner without it 0.
        SCOPED_TRACE(int(c.focus) * 2 + int(c.key));
        // Both the key window and the first responder are set anew in each row, so nothing carries
        // over from the row before.
        NSApp->setKeyWindow(c.key ? window : nullptr);
        // The cast gives the nested conditional one pointer type that fits both the text view and
        // the control.
        window->makeFirstResponder(c.focus == Focus::Inner ? static_cast<NSResponder*>(inner.get())
                : c.focus == Focus::Outside                 ? ControlOf(dialog, 20)
                                                            : nullptr);
        CGContext& image = window->display();
        EXPECT_EQ(scroll->shouldDrawFocusRing(), c.ring);
        // One point inside the left edge at 160, and halfway down the frame, 20 + 30 / 2. The
        // drawn ring must agree with what shouldDrawFocusRing answers.
        const uint32_t p = image.PixelAt(161, image.Height() - 1 - 35) & 0xFFFFFF;
        EXPECT_EQ((p & 0xFF) > 200 && (p >> 16) < 120, c.ring) << std::hex << p;
    }
    dialog.DestroyWindow();
}

// A drawing smaller than the scroll view's visible area is given all of it;
// a larger one keeps its size, and the view scrolls over it.
TEST(GraphicControlTest, AnInteractiveViewFillsItsScrollViewOrKeepsALargerDrawing)
{
    struct Case {
        CGSize drawing;
        bool scrolls;
    };
    const Case cases[] = { { { 0, 0 }, false }, { { 40, 30 }, false }, { { 300, 200 }, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing.width);
        DialogFixture f;
        CanvasDialog dialog;
        dialog.canvas.drawing = c.drawing;
        ASSERT_EQ(dialog.CreateDialog(), 1);
        auto* view = NSDynamicCast<MFView>(ControlOf(dialog, 10));
        ASSERT_NE(view, nullptr);
        MFScrollViewWithFocus* scroll = view->scrollView();
        ASSERT_NE(scroll, nullptr);
        const CGSize visible = scroll->contentSize();
        const CGSize size = view->frame().size;
        // Each axis takes the larger of the visible size, cut to a whole number, and the
        // drawing's: a drawing 300 wide gives 300, one 40 wide gives the visible width.
        EXPECT_EQ(size.width, std::max(double(int(visible.width)), c.drawing.width));
        EXPECT_EQ(size.height, std::max(double(int(visible.height)), c.drawing.height));
        EXPECT_GE(dialog.canvas.sizeChanges, 1) << "the control hears of its new size";
        // Asks for a point far beyond the end, so the scroll view has to stop at the drawing's
        // edge, or at 0 when there is nothing to scroll.
        scroll->scrollToPoint(CGPointMake(1000, 1000));
        const CGRect shown = scroll->documentVisibleRect();
        EXPECT_EQ(shown.origin.x > 0 && shown.origin.y > 0, c.scrolls);
        if (c.scrolls) {
            EXPECT_EQ(shown.origin.x + shown.size.width, c.drawing.width) << "scrolled to the drawing's right end";
            EXPECT_EQ(shown.origin.y + shown.size.height, c.drawing.height);
        }
        dialog.DestroyWindow();
    }
}

// The view follows its scroll view's size without being asked: it fills the
// new visible area, or keeps a larger drawing, and its control hears of it.
TEST(GraphicControlTest, AnInteractiveViewFollowsANewSizeOfItsScrollView)
{
    struct Case {
        CGSize drawing;
        CGSize scroll;
    };
    // The scroll view starts at 120 by 80, so the rows make it both larger and smaller. In the
    // last one the visible area outgrows the drawing of 150 by 100, and the view changes from the
    // drawing's size to the area's.
    const Case cases[] = { { { 0, 0 }, { 200, 150 } }, { { 0, 0 }, { 60, 40 } }, { { 300, 200 }, { 200, 150 } },
        { { 150, 100 }, { 400, 300 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.drawing.width) + " in " + std::to_string(c.scroll.width));
        DialogFixture f;
        CanvasDialog dialog;
        dialog.canvas.drawing = c.drawing;
        ASSERT_EQ(dialog.CreateDialog(), 1);
        auto* view = NSDynamicCast<MFView>(ControlOf(dialog, 10));
        ASSERT_NE(view, nullptr);
        MFScrollViewWithFocus* scroll = view->scrollView();
        // Setting the control up already reports a size, so only calls beyond this count prove
        // that the new frame was noticed.
        const int heard = dialog.canvas.sizeChanges;
        const CGRect f0 = scroll->frame();
        scroll->setFrame(CGRectMake(f0.origin.x, f0.origin.y, c.scroll.width, c.scroll.height));
        const CGSize visible = scroll->contentSize();
        // The ring's margin and one point of border come off on both sides, and the scroller's
        // width comes off in every row, whether or not the drawing needs scrolling.
        EXPECT_EQ(visible.width,
            c.scroll.width - 2 * (MFScrollViewWithFocus::kFocusRingWidth + 1) - NSScrollView::kScrollerWidth);
        EXPECT_EQ(view->frame().size.width, std::max(double(int(visible.width)), c.drawing.width));
        EXPECT_EQ(view->frame().size.height, std::max(double(int(visible.height)), c.drawing.height));
        EXPECT_GT(dialog.canvas.sizeChanges, heard);
        dialog.DestroyWindow();
    }
}

// When the keyboard moves into or out of the interactive view, the ring
// round it is drawn again: what the window draws again from the marked
// areas is what a whole drawing shows.
TEST(GraphicControlTest, TheRingIsDrawnAgainWhenTheKeyboardMoves)
{
    DialogFixture f;
    CanvasDialog dialog;
    ASSERT_EQ(dialog.CreateDialog(), 1);
    NSWindow* window = dialog.GetNativeWindow();
    auto* view = NSDynamicCast<MFView>(ControlOf(dialog, 10));
    NSApplication::sharedApplication();
    window->makeKeyWindow();
    // A full drawing first, so that no area is still marked; a leftover mark could hide a ring
    // that was not marked for redrawing.
    window->display();
    NSResponder* text = ControlOf(dialog, 20);
    // The order covers gaining the keyboard, losing it to another view, gaining it again and
    // losing it to nothing. The casts give the list a single element type.
    for (NSResponder* to : { static_cast<NSResponder*>(view), text, static_cast<NSResponder*>(view),
             static_cast<NSResponder*>(nullptr) }) {
        SCOPED_TRACE(to == view ? "the view" : to ? "the text" : "nothing");
        window->makeFirstResponder(to);
        // An empty text means that the partial drawing matches a whole one.
        EXPECT_EQ(tn::test::HeadlessApp::partialRepaintDifference(*window), "");
    }
    dialog.DestroyWindow();
}

// The drawing scrolls to a point, or by an offset from the point shown.
TEST(GraphicControlTest, AnInteractiveViewScrollsToAPointOrByAnOffset)
{
    DialogFixture f;
    CanvasDialog dialog;
    dialog.canvas.drawing = { 300, 200 };
    ASSERT_EQ(dialog.CreateDialog(), 1);
    auto* view = NSDynamicCast<MFView>(ControlOf(dialog, 10));
    MFScrollViewWithFocus* scroll = view->scrollView();
    const CGSize visible = scroll->contentSize();
    // The rows build on one another, because the scroll position carries over: to (50, 40), then
    // by (10, 5) gives (60, 45), and by (-100, -100) stops at (0, 0). Going to (1000, 1000) stops
    // at 300 less the visible width, and by -20 from there gives 280 less that width. Changing
    // their order changes the expected points.
    const struct {
        bool offset;
        CGPoint point;
        CGPoint shown;
    } cases[] = {
        { false, { 50, 40 }, { 50, 40 } },
        { true, { 10, 5 }, { 60, 45 } },
        { true, { -100, -100 }, { 0, 0 } },
        { false, { 1000, 1000 }, { 300 - visible.width, 200 - visible.height } },
        { true, { -20, 0 }, { 280 - visible.width, 200 - visible.height } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + (c.offset ? " by" : " to"));
        view->scrollAsOffset(c.offset, c.point);
        const CGRect shown = scroll->documentVisibleRect();
        EXPECT_EQ(shown.origin.x, c.shown.x);
        EXPECT_EQ(shown.origin.y, c.shown.y);
    }
    dialog.DestroyWindow();
}

// Tracking the pressed mouse gives the control each move until the mouse
// is released or the control stops it, repeats the last move while the
// mouse rests, and scrolls the drawing where the control asks.
TEST(GraphicControlTest, TheMouseTrackerFollowsThePressedMouseForTheControl)
{
    using Points = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::vector<std::pair<NSEventType, double>> events; // across the window
        int limit;
        bool autoScrolls;
        Points tracked; // across the view, one each
        int returned; // across the view, before it scrolled
        // Events still in the queue after the tracker returned.
        size_t left;
    };
    const NSEventType drag = NSEventTypeLeftMouseDragged, up = NSEventTypeLeftMouseUp;
    // The window position of the view's left edge: the place at 20, then the ring's margin and one
    // point of border. Window x 60 is therefore 60 - x0 in the view.
    const int x0 = 20 + int(MFScrollViewWithFocus::kFocusRingWidth) + 1;
    // A release ends tracking and is returned, but is not given to the control: 80 is missing from
    // the first row's points. With a limit of 1 the first drag stops it, which leaves one drag and
    // the release queued. The resting row has no release, so the limit of 4 is what ends the
    // repeats.
    const Case cases[] = {
        { "moves, then released", { { drag, 60 }, { drag, 70 }, { up, 80 } }, 1000, false,
            { { 60 - x0, 0 }, { 70 - x0, 0 } }, 80 - x0, 0 },
        { "stopped by the control", { { drag, 60 }, { drag, 70 }, { up, 80 } }, 1, false, { { 60 - x0, 0 } }, 60 - x0,
            2 },
        { "resting", { { drag, 60 } }, 4, false, { { 60 - x0, 0 }, { 60 - x0, 0 }, { 60 - x0, 0 }, { 60 - x0, 0 } },
            60 - x0, 0 },
        { "beyond the right edge, scrolling", { { drag, 200 }, { up, 200 } }, 1000, true, { { 200 - x0, 0 } }, 200 - x0,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogFixture f;
        CanvasDialog dialog;
        dialog.canvas.drawing = { 300, 200 };
        dialog.canvas.trackLimit = c.limit;
        dialog.canvas.autoScrolls = c.autoScrolls;
        ASSERT_EQ(dialog.CreateDialog(), 1);
        NSWindow* window = dialog.GetNativeWindow();
        auto* view = NSDynamicCast<MFView>(ControlOf(dialog, 10));
        MFScrollViewWithFocus* scroll = view->scrollView();
        // All events are queued beforehand, because mouseTracker runs its own loop and returns
        // only at a release or when the control stops it.
        for (const auto& [type, x] : c.events)
            f.app().inject(NSEvent::mouseEvent(type, CGPointMake(x, 100), 0, 0, window->windowNumber(), 1));
        const CGPoint last = view->mouseTracker(&dialog.canvas);
        Points across;
        // Only the horizontal part is compared; the vertical one is set to 0, as in the rows.
        for (const auto& [h, v] : dialog.canvas.tracked)
            across.emplace_back(h, 0);
        EXPECT_EQ(across, c.tracked);
        const double scrolled = scroll->documentVisibleRect().origin.x;
        // The returned point is in the view's coordinates, so the distance scrolled during
        // tracking is added to the position the row gives.
        EXPECT_EQ(last.x, c.returned + scrolled);
        EXPECT_EQ(NSApp->queuedEventCount(), c.left) << "what follows a stop stays queued";
        EXPECT_EQ(scrolled > 0, c.autoScrolls);
        if (c.autoScrolls) {
            const CGRect shown = scroll->documentVisibleRect();
            EXPECT_GE(shown.origin.x + shown.size.width, 200 - x0) << "the point shows";
        }
        // The stopped row leaves two events behind, which the next row's tracker would otherwise
        // take as its own.
        NSApp->discardEventsMatchingMask(NSEventMaskAny);
        dialog.DestroyWindow();
    }
}
