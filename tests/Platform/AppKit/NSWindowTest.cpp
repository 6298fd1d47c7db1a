/*
 * Checks windows without a display: drawing into the window's image, hit testing, the first
 * responder, the click that makes a window key, partial redrawing and full screen. HeadlessApp
 * feeds in events and compares images, while small view, window and presenter subclasses record
 * what reaches them. Views count from the lower left and image rows from the top, so expected
 * pixels are turned over by the window's height. The full-screen test replaces the process-wide
 * screens and presenter and has to put them back.
 */
#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPanel.h"
#include "AppKit/NSPresenter.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;

class RedBox : public NSView {
public:
    void drawRect(CGContext& cg, CGRect) override
    {
        // Opaque red, which the image gives as 0xFFFF0000 with alpha in the top byte.
        cg.SetRGBFillColor(1, 0, 0);
        cg.FillRect(bounds());
    }
};

TEST(NSWindowTest, ViewsDrawIntoTheWindowImageAtTheirFrames)
{
    HeadlessApp app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 40, 30));
    auto box = NSMake<RedBox>();
    // Lower left corner in view coordinates: rows near the bottom of the image.
    box->setFrame(CGRectMake(5, 0, 10, 10));
    window->contentView()->addSubview(box);
    CGContext& image = window->display();
    // The box covers x 5 to 14 and, in an image 30 rows high, rows 20 to 29. So (6, 29) lies
    // inside, (6, 19) just above it and (16, 29) to its right, where the window's background
    // shows.
    EXPECT_EQ(image.PixelAt(6, 29), 0xFFFF0000u);
    EXPECT_EQ(image.PixelAt(6, 19), 0xFFEEEEEEu);
    EXPECT_EQ(image.PixelAt(16, 29), 0xFFEEEEEEu);

    tn::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(HeadlessApp::writePNG(*window, (dir / "w.png").string(), &error)) << error;
    EXPECT_GT(std::filesystem::file_size(dir / "w.png"), 0u);
    // The directory does not exist, and the writer has to report that instead of making it.
    EXPECT_FALSE(HeadlessApp::writePNG(*window, (dir / "missing" / "w.png").string(), &error));
}

TEST(NSWindowTest, HitTestingAndTagsFollowTheViewTree)
{
    HeadlessApp app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 100, 100));
    auto outer = NSMake<NSView>(CGRectMake(10, 10, 50, 50));
    // Its frame is in outer's coordinates, so in the window it covers 15 to 25 on both axes: (16,
    // 16) hits it and (40, 40) hits only outer.
    auto inner = NSMake<NSView>(CGRectMake(5, 5, 10, 10));
    outer->setTag(1);
    inner->setTag(2);
    outer->addSubview(inner);
    window->contentView()->addSubview(outer);
    NSView* content = window->contentView();
    EXPECT_EQ(content->hitTest(CGPointMake(16, 16)), inner.get());
    EXPECT_EQ(content->hitTest(CGPointMake(40, 40)), outer.get());
    EXPECT_EQ(content->viewWithTag(2), inner.get());
    inner->setHidden(true);
    // A hidden view is passed over, and the point falls to the view behind it.
    EXPECT_EQ(content->hitTest(CGPointMake(16, 16)), outer.get());
    // A view cannot be added inside itself.
    inner->addSubview(outer);
    // Outer still hangs in the content view, so the refused call changed nothing; accepting it
    // would have made a cycle in the tree.
    EXPECT_EQ(outer->superview(), content);
    // Shown again so that the view can become first responder; its removal then has something to
    // reset.
    inner->setHidden(false);
    EXPECT_TRUE(window->makeFirstResponder(inner.get()));
    inner->removeFromSuperview();
    EXPECT_EQ(content->viewWithTag(2), nullptr);
    EXPECT_EQ(inner->window(), nullptr);
    // A view that left the window no longer receives its keys.
    EXPECT_EQ(window->firstResponder(), window.get());
    // The view now has no window, so this window may not send its keys there.
    EXPECT_FALSE(window->makeFirstResponder(inner.get()));
}

// A box whose colour is its own state, counting the times it is drawn.
class ShadeBox : public NSView {
public:
    using NSView::NSView;
    void drawRect(CGContext& cg, CGRect) override
    {
        // Counted per drawRect call, which lets a test prove that a view was left alone and not
        // merely drawn the same.
        ++draws;
        cg.SetRGBFillColor(shade, 0.2, 1 - shade);
        cg.FillRect(bounds());
        cg.SetRGBFillColor(0, 0, 0);
        // An off-centre mark near the origin. In a flipped view it sits at the top instead of the
        // bottom, so a drawing turned the wrong way changes the image.
        cg.FillRect(CGRectMake(2, 2, 3, 3));
    }
    bool isFlipped() const override { return flipped; }
    // Setting this field marks nothing by itself; a test has to mark the area afterwards for the
    // new colour to be drawn.
    double shade = 0;
    bool flipped = false;
    int draws = 0;
};

// A click into a field leaves the caret after its text, so that what it
// shows can be deleted and typed over.
TEST(NSWindowTest, AClickIntoATextFieldLeavesTheCaretAfterItsText)
{
    HeadlessApp app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 200, 50));
    auto field = NSMake<NSTextField>(CGRectMake(10, 10, 80, 22));
    window->contentView()->addSubview(field);
    field->setStringValue("12");
    // The point lies in the field, which spans x 10 to 90, towards its right end.
    auto click = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 80, 20 }, 0, 0, window->windowNumber(), 1);
    field->mouseDown(*click);
    // Two deletes take away 2 and then 1 before 5 is typed. With the caret in front of the text
    // they would find nothing to delete and 12 would remain.
    for (const char* chars : { "\x7f", "\x7f", "5" }) {
        auto key = NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, window->windowNumber(), chars, chars, false, 0);
        field->keyDown(*key);
    }
    EXPECT_EQ(field->stringValue(), "5");
}

// Counts the presses that reach it; takes the first mouse when told to.
class PressCounter : public NSView {
public:
    // The answer for the activating click only; a click into a window that is already key arrives
    // whatever this says.
    bool takesFirstMouse = false;
    int presses = 0;
    bool acceptsFirstMouse(NSEvent*) override { return takesFirstMouse; }
    void mouseDown(NSEvent&) override { ++presses; }
};

// The click that makes a window key reaches the view under it in a panel
// (its controls act on the document window at once) and, in a document
// window, only when the view accepts the first mouse. A click into the
// key window always does.
TEST(NSWindowTest, TheClickThatMakesAPanelKeyActsThereAndInADocumentWindowOnlyWhereTheViewAsks)
{
    HeadlessApp app;
    NSApplication& application = NSApplication::sharedApplication();
    // Placed well to the right of the windows under test, which share the origin, so that it does
    // not cover the point clicked.
    auto other = NSMake<NSWindow>(CGRectMake(600, 100, 200, 150));
    auto plainPanel = NSMake<NSPanel>(CGRectMake(0, 0, 200, 150));
    auto floatingPanel = NSMake<NSPanel>(CGRectMake(0, 0, 200, 150));
    floatingPanel->setFloatingPanel(true);
    auto document = NSMake<NSWindow>(CGRectMake(0, 0, 200, 150));
    struct Row {
        const char* name;
        NSWindow* window;
        bool takesFirstMouse;
        bool reached;
    };
    const Row rows[] = {
        { "a document window", document.get(), false, false },
        { "a document window whose view takes the first mouse", document.get(), true, true },
        { "a panel", plainPanel.get(), false, true },
        { "a floating panel", floatingPanel.get(), false, true },
        { "a floating panel whose view takes the first mouse", floatingPanel.get(), true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new view for each row starts the count at 0, which matters because two rows share the
        // document window and two the floating panel.
        auto view = NSMake<PressCounter>();
        view->takesFirstMouse = row.takesFirstMouse;
        row.window->setContentView(view);
        row.window->orderFront(nullptr);
        // Takes the key state away from the row's window, so that the next click there is the one
        // that makes it key.
        other->makeKeyAndOrderFront(nullptr);
        ASSERT_EQ(application.keyWindow(), other.get());
        app.mouseDown(*row.window, CGPointMake(50, 50));
        app.mouseUp(*row.window, CGPointMake(50, 50));
        // Lets the application handle the press and release before the results are read.
        app.runFor(0.05);
        EXPECT_EQ(application.keyWindow(), row.window) << "the click makes the window key";
        EXPECT_EQ(view->presses, row.reached ? 1 : 0) << "the activating click";
        app.mouseDown(*row.window, CGPointMake(50, 50));
        app.mouseUp(*row.window, CGPointMake(50, 50));
        app.runFor(0.05);
        // One more than after the first click in each row: 1 becomes 2, and 0 becomes 1 where the
        // activating click was held back.
        EXPECT_EQ(view->presses, row.reached ? 2 : 1) << "a click into the key window";
        // Taken off the screen so that it does not lie over the next row's window at the same
        // place.
        row.window->orderOut(nullptr);
    }
}

TEST(NSWindowTest, DrawingOnlyTheMarkedAreasGivesTheImageOfAFullDrawing)
{
    HeadlessApp app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 160, 120));
    NSView* content = window->contentView();
    auto box = NSMake<ShadeBox>(CGRectMake(10, 10, 40, 30));
    auto flipped = NSMake<ShadeBox>(CGRectMake(60, 50, 50, 40));
    // A flipped parent with an unflipped child, so that a marked area has to be converted through
    // both directions on its way to the window.
    flipped->flipped = true;
    auto inner = NSMake<ShadeBox>(CGRectMake(5, 5, 20, 10));
    flipped->addSubview(inner);
    auto button = NSMake<NSButton>(CGRectMake(10, 80, 60, 22));
    button->setTitle("OK");
    auto check = NSMake<NSCheckBoxButton>();
    check->setFrame(CGRectMake(10, 55, 60, 18));
    check->setTitle("On");
    auto field = NSMake<NSTextField>(CGRectMake(80, 10, 70, 22));
    field->setStringValue("abc");
    auto popup = NSMake<NSPopUpButton>();
    popup->setFrame(CGRectMake(80, 95, 70, 22));
    popup->addItemWithTitle("One");
    popup->addItemWithTitle("Two");
    for (NSRef<NSView> v : std::initializer_list<NSRef<NSView>> { box, flipped, button, check, field, popup })
        content->addSubview(v);
    window->makeKeyAndOrderFront();

    // Each change marks its own area only; what is drawn again then must
    // match a full drawing, whether at scale 1 or 2.
    const struct {
        // The changes are applied in this order to the same views and build on each other: a view
        // is hidden before it is shown again, and inner is removed before it is added. The pass at
        // scale 2 starts from the state the first pass left.
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        { "an area of a view marked", [&] { box->shade = 1; box->setNeedsDisplayInRect(CGRectMake(0, 0, 40, 30)); } },
        { "a flipped subview marked", [&] { inner->shade = 0.5; inner->setNeedsDisplay(true); } },
        { "a view moved", [&] { box->setFrame(CGRectMake(25, 20, 40, 30)); } },
        { "a view resized", [&] { flipped->setFrame(CGRectMake(60, 40, 60, 50)); } },
        { "a view hidden", [&] { flipped->setHidden(true); } },
        { "a view shown again", [&] { flipped->setHidden(false); } },
        { "a view removed", [&] { inner->removeFromSuperview(); } },
        { "a view added", [&] { content->addSubview(inner); } },
        { "a button's title", [&] { button->setTitle("Cancel"); } },
        { "a check box's state", [&] { check->setState(NSControlStateValueOn); } },
        { "a button disabled", [&] { button->setEnabled(false); } },
        { "a field's text", [&] { field->setStringValue("a longer text"); } },
        { "a pop-up's choice", [&] { popup->selectItemAtIndex(1); } },
        { "a click on the check box", [&] {
             // Inside the check box, which covers x 10 to 70 and y 55 to 73.
             app.mouseDown(*window, CGPointMake(15, 60));
             app.mouseUp(*window, CGPointMake(15, 60));
         } },
        { "typing into the field", [&] {
             window->makeFirstResponder(field.get());
             app.keyDown("x");
         } },
        { "the window no longer key", [&] { NSApp->setKeyWindow(nullptr); } },
    };
    for (double scale : { 1.0, 2.0 }) {
        window->setBackingScaleFactor(scale);
        // Brings the image up to date at the new scale first, so that a difference found below
        // belongs to the change and not to the scale.
        window->displayIfNeeded();
        for (const auto& c : cases) {
            c.apply();
            // The difference comes back as text, so a failure says what differs along with the
            // change and the scale.
            EXPECT_EQ(HeadlessApp::partialRepaintDifference(*window), "") << c.change << " at scale " << scale;
        }
    }
}

TEST(NSWindowTest, NothingMarkedDrawsNothingAndAMarkDrawsOnlyItsViews)
{
    HeadlessApp app;
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 100, 80));
    auto left = NSMake<ShadeBox>(CGRectMake(0, 0, 40, 80));
    auto right = NSMake<ShadeBox>(CGRectMake(60, 0, 40, 80));
    window->contentView()->addSubview(left);
    window->contentView()->addSubview(right);
    EXPECT_EQ(window->displayIfNeeded(), std::vector<CGRect> { CGRectMake(0, 0, 100, 80) }) << "a first drawing is whole";
    EXPECT_FALSE(window->viewsNeedDisplay());
    // Taken after the first whole drawing, so the counts below measure only what later marks
    // cause.
    const int leftDraws = left->draws, rightDraws = right->draws;
    EXPECT_TRUE(window->displayIfNeeded().empty());
    EXPECT_EQ(left->draws, leftDraws);

    // The rectangle comes back in pixels from the top: the lower 10 points.
    left->setNeedsDisplayInRect(CGRectMake(5, 0, 10, 10));
    EXPECT_TRUE(window->viewsNeedDisplay());
    // The mark covers y 0 to 10 from the bottom of a window 80 high, so its top edge is 80 - 10 =
    // 70 from the top. Left starts at x 0, which leaves x at 5.
    EXPECT_EQ(window->displayIfNeeded(), std::vector<CGRect> { CGRectMake(5, 70, 10, 10) });
    EXPECT_EQ(left->draws, leftDraws + 1);
    EXPECT_EQ(right->draws, rightDraws) << "a view outside the marked area is not drawn";
    EXPECT_FALSE(left->needsDisplay());

    // Marking the whole window, or a new size, draws all of it.
    window->setViewsNeedDisplay(true);
    EXPECT_EQ(window->displayIfNeeded().size(), 1u);
    // Still only one more than at the start: the mark in the left view did not touch the right
    // one, the whole-window mark did.
    EXPECT_EQ(right->draws, rightDraws + 1);
    window->setFrame(CGRectMake(0, 0, 120, 80));
    // No view was marked here; the new size alone asks for a drawing of the whole 120 by 80.
    EXPECT_EQ(window->displayIfNeeded(), std::vector<CGRect> { CGRectMake(0, 0, 120, 80) });
}

// Notes the full-screen notifications and hooks it hears, each with the
// state the window was in then.
class FullScreenWindow : public NSWindow {
public:
    using NSWindow::NSWindow;
    void windowWillExitFullScreen() override { note("willExit hook"); }
    void windowDidExitFullScreen() override { note("didExit hook"); }
    // Adds " full" if the style mask has the bit at that moment, so the list shows both the order
    // of the calls and on which side of the state change each one came.
    void note(const std::string& what) { heard.push_back(what + ((styleMask() & NSWindowStyleMaskFullScreen) ? " full" : "")); }
    std::vector<std::string> heard;
};

// Takes every request to the desktop, as a presenter with a window manager does.
class DesktopPresenter : public NSPresenter {
public:
    // Returning true says that the request was taken, so the window does not change its own state
    // and waits for setFullScreenState.
    bool windowToggleFullScreen(NSWindow&, bool enter) override
    {
        asked.push_back(enter);
        return true;
    }
    std::vector<bool> asked;
};

TEST(NSWindowTest, FullScreenCoversTheWindowsScreenAndLeavingGivesTheFrameBack)
{
    HeadlessApp app;
    // Two screens side by side, the second starting at x 1440. They differ in size, so a window
    // that covered the wrong one would show in its frame.
    NSScreen::setScreens({ NSMake<NSScreen>(CGRectMake(0, 0, 1440, 900), CGRectMake(0, 0, 1440, 878), 1),
        NSMake<NSScreen>(CGRectMake(1440, 0, 1280, 1024), CGRectMake(1440, 0, 1280, 1024), 2) });
    // Lies wholly on the second screen, which runs from x 1440 to 2720.
    const CGRect frame = CGRectMake(1500, 100, 400, 300);
    auto window = NSMake<FullScreenWindow>(frame);
    auto& center = NSNotificationCenter::defaultCenter();
    // Kept so that the observers can be removed at the end; their blocks refer to the local
    // window.
    std::vector<NSRef<NSObject>> tokens;
    // The text between the 8 letters of "NSWindow" and the 12 of "Notification" is what gets
    // noted, such as WillEnterFullScreen. The name is captured by value because the loop variable
    // is gone when the block runs.
    for (const NSNotificationName& name : { NSWindowWillEnterFullScreenNotification, NSWindowDidEnterFullScreenNotification,
             NSWindowWillExitFullScreenNotification, NSWindowDidExitFullScreenNotification })
        tokens.push_back(center.addObserverForName(name, window.get(),
            [&, name](NSNotification&) { window->note(name.substr(8, name.size() - 8 - 12)); }));

    window->toggleFullScreen();
    EXPECT_TRUE(window->heard.empty()) << "a window without the primary full-screen behaviour stays as it is";
    EXPECT_EQ(window->frame(), frame);

    window->setCollectionBehavior(NSWindowCollectionBehaviorFullScreenPrimary);
    window->toggleFullScreen();
    EXPECT_EQ(window->heard, (std::vector<std::string> { "WillEnterFullScreen", "DidEnterFullScreen full" }));
    EXPECT_EQ(window->frame(), CGRectMake(1440, 0, 1280, 1024)) << "the screen holding the window";
    window->heard.clear();
    // Setting the state the window already has must send no second round of notifications.
    window->setFullScreenState(true);
    EXPECT_TRUE(window->heard.empty()) << "the same state again";

    window->setCollectionBehavior(0);
    window->toggleFullScreen();
    // The will pair comes while the window is still full screen and the did pair after it has
    // left; in both the notification precedes the hook.
    EXPECT_EQ(window->heard, (std::vector<std::string> { "WillExitFullScreen full", "willExit hook full",
        "DidExitFullScreen", "didExit hook" })) << "leaving needs no behaviour";
    EXPECT_EQ(window->frame(), frame);

    // With the desktop doing it, the state waits for its report, which
    // leaves the frame to the desktop.
    window->setCollectionBehavior(NSWindowCollectionBehaviorFullScreenPrimary);
    auto presenter = std::make_unique<DesktopPresenter>();
    // The installed presenter is owned elsewhere after the move. This pointer is for looking at
    // its record and must not be used once another presenter is installed.
    DesktopPresenter* desktop = presenter.get();
    NSPresenter::install(std::move(presenter));
    window->heard.clear();
    window->toggleFullScreen();
    EXPECT_EQ(desktop->asked, std::vector<bool> { true });
    EXPECT_TRUE(window->heard.empty());
    // Plays the desktop's report. Only now do the notifications come, and the frame stays at 400
    // by 300 because sizing is the desktop's part here.
    window->setFullScreenState(true);
    EXPECT_EQ(window->heard, (std::vector<std::string> { "WillEnterFullScreen", "DidEnterFullScreen full" }));
    EXPECT_EQ(window->frame(), frame);
    window->toggleFullScreen();
    EXPECT_EQ(desktop->asked, (std::vector<bool> { true, false }));
    // Leaving was asked for but not reported, so the window still counts as full screen.
    EXPECT_NE(window->styleMask() & NSWindowStyleMaskFullScreen, 0u);
    // The presenter and the screens are shared by the whole process, so both are put back for the
    // tests that follow.
    NSPresenter::install(nullptr);
    for (auto& token : tokens)
        center.removeObserver(token.get());
    NSScreen::resetScreens();
}

}
