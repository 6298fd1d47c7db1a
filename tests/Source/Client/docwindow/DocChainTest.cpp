// The controller chain of a document window over the primary file: its
// Cocoa window and views, the toolbar per mode, the toggle area, key
// routing and the window's picture.
#include "DocWindowFixture.h"
#include "SurfacePixels.h"
#include "GoldenImage.h"
#include "HeadlessApp.h"

#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutObjectView.h"
#include "docwindow/CVContentView.h"
#include "docwindow/CVToggleArea.h"
#include "docwindow/CVToggleAreaPushButton.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/ITNKeyboardOwner.h"
#include "docwindow/NDSDocumentView.h"
#include "Lattice/IEvent.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNBrowseToolbar.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "docwindow/TNTopLevelViewHost.h"
#include "docwindow/TNOuterStatusViewCocoa.h"
#include "docwindow/ToggleViewController.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/ShellGlobals.h"
#include "AppKit/NSApplication.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/LayoutPartList.h"
#include "Trellis/TNScript.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSToolbar.h"
#include "Lattice/EventSystem.h"
#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/DataAccessFilter.h"
#include "Trellis/TemporaryFullAccessDisabler.h"
#include "app/ShellTrace.h"

#include <cairo.h>
#include "Lattice/ScrollView.h"

#include <gtest/gtest.h>

#include <cstdlib>

using tn::test::Pixel;

namespace {

using DEV = Vireo::DataEntryView;

// Font lookup is pinned before any test looks a font up.
const bool kFontsPinned = [] {
    // The last argument overwrites a value already in the environment. The lambda runs while this
    // constant is initialised, which is before gtest starts a test, so fontconfig finds the
    // variable when it first loads its configuration.
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 1);
    return true;
}();

// These are AppKit's modifier flag bits, so a test can combine them with a bitwise or and pass
// them straight to Press.
constexpr NSUInteger kShift = 0x20000, kControl = 0x40000, kOption = 0x80000, kCommand = 0x100000;

// Keys as the system delivers them: characters and virtual key code.
struct Key {
    // Press hands this UTF-8 text to the event twice, as the characters and as the characters
    // without modifiers. A modifier therefore shows only in the event's flags.
    const char* characters;
    unsigned short keyCode;
};
constexpr Key kPageDown { "\xEF\x9C\xAD", 121 };
constexpr Key kDownArrow { "\xEF\x9C\x81", 125 };
constexpr Key kEnd { "\xEF\x9C\xAB", 119 };
constexpr Key kReturn { "\r", 36 };
constexpr Key kEscape { "\x1B", 53 };
constexpr Key kBackspace { "\x7F", 51 };
constexpr Key kLetterA { "a", 0 };
constexpr Key kF10 { "\xEF\x9C\x8D", 109 };

// An active object that notes the keys it was given.
class FieldOwner : public ITNKeyboardOwner {
public:
    Owner GetOwner() const override { return owner; }
    // The key is noted before the answer is given, so a key this owner refuses would still be
    // counted. Tests read the length of keys as the number of deliveries.
    bool BrowseKeyDown(const CMacKeyDownEvent& event) override
    {
        keys.push_back(event.GetInputChar());
        return takes;
    }
    bool HasActiveText() const override { return activeText; }
    int GetTextLengthLessSelection() const override { return length; }
    // Kept apart from BrowseKeyDown's list, so a test can tell by which of the two routes a key
    // arrived.
    bool DoTextKeyDown(const CMacKeyDownEvent& event) override
    {
        textKeys.push_back(event.GetInputChar());
        return true;
    }
    bool InputSelection(const char16_t* text, int caretBack) override
    {
        inserted = text;
        caret = caretBack;
        return true;
    }
    // Public and read at every call: a test can turn the same owner into another kind halfway
    // through, as the keystroke trigger test does.
    Owner owner = kField;
    bool takes = true;
    std::u16string keys;
    // False by default, so keys go through BrowseKeyDown. The numeric entry and find operator
    // tests set it to stand for a field being edited.
    bool activeText = false;
    // The length reported to the window, independent of the keys received. A test sets it by hand
    // to stand just below or at a limit.
    int length = 0;
    std::u16string textKeys;
    std::u16string inserted;
    // Zero is a real answer, the insertion point right behind the inserted text, so -1 marks that
    // nothing was inserted yet.
    int caret = -1;
};

// A native view that notes the click counts of its presses.
class ClickRecorder : public NSView {
public:
    using NSView::NSView;
    void mouseDown(NSEvent& event) override { clicks.push_back(int(event.clickCount())); }
    std::vector<int> clicks;
};

// Every test starts with a window of its own that has already been through one update, so the
// layout's views exist and the rebuild count stands at one. The helpers drive that window by
// sending events to its native window and by calling the controllers directly.
class DocChainTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        // A fatal assertion here ends SetUp and gtest then skips the test body, so the tests may
        // use m_w without checking it again.
        ASSERT_TRUE(kFontsPinned);
        tn::test::DocWindowTest::SetUp();
        m_w = Open();
        ASSERT_NE(m_w, nullptr);
        m_w->UpdateWindow();
    }
    void TearDown() override
    {
        // The keyboard owners are locals of the test bodies and are gone by now, so the window has
        // to forget its pointer before the base class tears it down. m_w is null when a test has
        // closed its window itself.
        if (m_w)
            m_w->SetKeyboardOwner(nullptr);
        tn::test::DocWindowTest::TearDown();
    }

    // These helpers look the objects up from m_w at each call and keep nothing, so they follow
    // along when a test opens another window and assigns it to m_w. They dereference without a
    // check and need m_w to be set.
    DocWinControllerMac& Controller() { return *m_w->GetWindowController(); }
    TNDocWindowControllerCocoa& Cocoa() { return *Controller().GetCocoaController(); }
    NSWindow& Native() { return *Controller().GetNativeWindowPtr(); }
    ScrollView& Scroll() { return *m_w->GetScrollerViewController()->GetScrollView(); }
    // A mode switch reaches the chrome through the status model at the next idle.
    void SwitchTo(int16_t mode)
    {
        // SetUserMode returns something that is true on failure, hence ASSERT_FALSE. A failed
        // assertion leaves only this helper: the idle call is skipped, but the calling test goes
        // on.
        ASSERT_FALSE(m_w->SetUserMode(mode));
        m_w->OnIdle();
    }
    // Answers a word when there is no toolbar, so a comparison fails with a readable text and no
    // null pointer is followed.
    std::string ToolbarID() { return Native().toolbar() ? Native().toolbar()->identifier() : "none"; }

    void Press(const Key& key, NSUInteger modifiers = 0)
    {
        // The event goes straight to the window's sendEvent and not through the application's
        // queue, so its effects can be checked as soon as Press returns. It is a key-down without
        // repeat; no key-up follows.
        auto event = NSEvent::keyEvent(NSEventTypeKeyDown, {}, modifiers, m_app.now(), Native().windowNumber(),
            key.characters, key.characters, false, key.keyCode);
        Native().sendEvent(*event);
    }

    void Click(CGPoint at, int clickCount, double time)
    {
        // The time comes from the caller and not from the test application's clock, because the
        // double-click test depends on the exact gap between two presses. Only the press is sent,
        // no release.
        auto event = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, at, 0, time, Native().windowNumber(), clickCount);
        Native().sendEvent(*event);
    }

    // A member, so it is constructed before SetUp opens the first window and destroyed only after
    // TearDown has finished.
    tn::test::HeadlessApp m_app;
    // Not owned here. A test that closes its window through the session must set this to null or
    // to another open window, because TearDown uses it.
    TNDocWindow* m_w = nullptr;
};

// Checks the chain from the outside in: the native window, the view tree below the root, the
// frames, and last how often the layout's views are built.
TEST_F(DocChainTest, TheWindowIsBuiltFromTheNibWithTheLayoutInItsScrollView)
{
    auto* cocoa = dynamic_cast<TNDocWindowCocoa*>(&Native());
    ASSERT_NE(cocoa, nullptr) << "the nib makes the document window's own class";
    EXPECT_EQ(cocoa->documentWindow(), m_w);
    EXPECT_EQ(Native().title(), m_w->GetWindowName().ToUTF8());
    ASSERT_NE(Cocoa().GetOuterStatusView(), nullptr);
    EXPECT_TRUE(Cocoa().GetFormattingBarView()->isHidden());
    EXPECT_TRUE(Native().isVisible());

    // Root, scroll view, document view, layout view; the toggle area beside the scroll view.
    IView* root = Cocoa().getTopLevelView();
    // Fatal, because the parent checks below would otherwise compare against null, and a view
    // without any parent would pass.
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Scroll().GetParent(), root);
    DocViewController* doc = m_w->GetDocViewController();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocumentView()->GetParent(), Scroll().GetDocumentView());
    EXPECT_EQ(doc->GetLayoutView()->GetParent(), doc->GetDocumentView());
    EXPECT_EQ(m_w->GetScrollerViewController()->GetToggleArea()->GetParent(), root);
    // The top-level view fills the content below the toolbar and the status area.
    const CGRect top = Cocoa().getTopLevelCocoaView()->frame();
    // The 40 is the height of the status area. Together with the toolbar it is taken off the
    // content height, and the rest belongs to the top-level view.
    EXPECT_DOUBLE_EQ(top.size.height,
        Native().contentView()->bounds().size.height - 40 - TNDocWindowControllerCocoa::kToolbarHeight);
    // The scroll view uses the full height of its parent; the toggle area next to it takes nothing
    // from the top or the bottom.
    EXPECT_DOUBLE_EQ(Scroll().GetFrame().height, top.size.height);

    // One rebuild per request: the first pass built the layout's views.
    EXPECT_EQ(doc->GetRebuildCount(), 1);
    size_t objects = 0;
    // Counts the object views below the layout view. The rebuild count alone would also be 1 if
    // the pass had run and produced an empty layout.
    IView::TraverseViewAndDescendants(doc->GetLayoutView(),
        [&objects](IView* v) { objects += dynamic_cast<LayoutObjectView*>(v) != nullptr; });
    EXPECT_GT(objects, 0u);
    // An update nobody requested a rebuild for must leave the views alone, so the count stays at
    // 1.
    m_w->UpdateWindow();
    EXPECT_EQ(doc->GetRebuildCount(), 1);
    // Two requests before one update are merged: the count goes from 1 to 2, not to 3.
    doc->LayoutViewNeedsUpdate(true);
    doc->LayoutViewNeedsUpdate(true);
    m_w->UpdateWindow();
    EXPECT_EQ(doc->GetRebuildCount(), 2);
}

// The trace gives the order of the steps within one pass. After that the back end's begin and end
// are called by hand, to look at the access limits while a pass is open.
TEST_F(DocChainTest, ARenderingPassRunsItsStepsInOrderAndTheLimitsLastAsLongAsTheOuterPass)
{
    std::vector<std::string> steps;
    // The sink holds a reference to the local vector, so it has to be taken out again before the
    // vector goes out of scope.
    SHELL_SetTraceSink([&](std::string_view step) {
        // Other trace lines are ignored. The prefix is eight characters long, so substr(8) leaves
        // just the step's name.
        if (step.starts_with("render: "))
            steps.emplace_back(step.substr(8));
    });
    // display draws at once, so the trace is complete when the call returns and the sink can be
    // removed on the next line.
    Native().display();
    SHELL_SetTraceSink(nullptr);
    // Compared as a whole, so a missing, added or swapped step fails. The messages step is
    // expected twice, once before the related sets and once after the gutter.
    const std::vector<std::string> browse { "pending scale", "rebuild layout view", "display bounds", "notifications",
        "messages", "related sets", "component layout of the layout view", "gutter", "messages",
        "component layout of the views", "text providers" };
    EXPECT_EQ(steps, browse);
    // The pass that was just traced must have given its limits back; a count left above zero would
    // also spoil the counts below.
    EXPECT_EQ(Vireo::DataAccessFilter::LiveCount(), 0);

    ITopLevelViewBackEnd* backEnd = Cocoa().getTopLevelView()->GetTopLevelBackEnd();
    ASSERT_NE(backEnd, nullptr);
    ASSERT_TRUE(backEnd->BeginRendering());
    EXPECT_EQ(Vireo::DataAccessFilter::LiveCount(), 1);
    EXPECT_EQ(Vireo::TemporaryFullAccessDisabler::LiveCount(), 1);
    // The window takes no second batch while one is open; the limits stay one.
    EXPECT_FALSE(backEnd->BeginRendering());
    EXPECT_EQ(Vireo::DataAccessFilter::LiveCount(), 1);
    // One end is enough, since the refused second begin opened nothing.
    backEnd->EndRendering();
    EXPECT_EQ(Vireo::DataAccessFilter::LiveCount(), 0);
    EXPECT_EQ(Vireo::TemporaryFullAccessDisabler::LiveCount(), 0);

    // Printing holds the window in mode 4: no rendering and no limits.
    ASSERT_FALSE(m_w->SetUserMode(DEV::kPrintingMode));
    // No EndRendering follows, because a refused begin has nothing to close.
    EXPECT_FALSE(backEnd->BeginRendering());
    EXPECT_EQ(Vireo::DataAccessFilter::LiveCount(), 0);
}

// Asks its window for the pending display when the pool lets it go.
class FlushOnRelease : public IView {
public:
    // The window is only pointed to and must still exist when the pool is flushed, since the
    // destructor calls it.
    explicit FlushOnRelease(TNDocWindow* window) : m_window(window) {}

protected:
    // Protected, so the view cannot be deleted directly and goes only by releasing its reference.
    // Here that happens within the window's own update, which makes this call a nested one.
    ~FlushOnRelease() override { m_window->FlushPendingDisplay(true); }

private:
    TNDocWindow* m_window;
};

// The nested request is made from the destructor of a view that the running update releases. The
// second half shows the other case in which a request draws nothing, an open batch of updates.
TEST_F(DocChainTest, AnUpdateOfPendingDisplayAskedForDuringOneIsIgnored)
{
    int passes = 0;
    // Each rendering pass starts with this step, so counting it counts the passes.
    SHELL_SetTraceSink([&](std::string_view step) { passes += step == "render: pending scale"; });
    // The update flushes the pool; the view it lets go asks for another update.
    ViewSystem::AutoReleaseView(new FlushOnRelease(m_w));
    // A nested pass that was carried out would raise the count to 2.
    m_w->FlushPendingDisplay(true);
    EXPECT_EQ(passes, 1);
    // An empty pool shows that the view really was let go, and with it that the nested request was
    // made. Without this check a single pass would prove little.
    EXPECT_EQ(ViewSystem::AutoReleasedViewCount(), 0u);

    // Inside a batch of updates nothing is drawn.
    passes = 0;
    ASSERT_TRUE(m_w->BeginUpdate());
    m_w->FlushPendingDisplay(true);
    // Ending the batch draws nothing by itself; the count is still 0 until the next explicit
    // flush.
    m_w->EndUpdate();
    EXPECT_EQ(passes, 0);
    m_w->FlushPendingDisplay(true);
    EXPECT_EQ(passes, 1);
    SHELL_SetTraceSink(nullptr);
}

// Counts the notices that a display it registered for took place.
class DisplayListener : public IView {
public:
    // Only counts and asks for no display of its own, so the numbers in the test come from the
    // window's flushes alone.
    void OnDisplayNotification() override { ++notices; }
    int notices = 0;
};

TEST_F(DocChainTest, AViewRegisteredForADisplayHearsOnceWhenItTookPlace)
{
    ITopLevelViewBackEnd* backEnd = Cocoa().getTopLevelView()->GetTopLevelBackEnd();
    ASSERT_NE(backEnd, nullptr);
    auto listener = Vireo::MakeRefCounted<DisplayListener>();
    // The ID is a plain value that stays usable after its view is gone, which lets the test ask
    // about the view without holding a reference.
    IView::ViewID gone = IView::kNullViewID;
    {
        // The only reference held here ends with the block, so the display must cope with a
        // registration whose view has since been released.
        auto shortLived = Vireo::MakeRefCounted<DisplayListener>();
        gone = shortLived->GetViewID();
        backEnd->RegisterViewForDisplayNotification(shortLived.get(), { 0, 0, 10, 10 });
    }
    backEnd->RegisterViewForDisplayNotification(listener.get(), { 0, 0, 10, 10 });
    // The same view with a second rectangle. One display covers both, and the listener still hears
    // only once.
    backEnd->RegisterViewForDisplayNotification(listener.get(), { 20, 20, 10, 10 });
    EXPECT_TRUE(backEnd->HasPendingDisplay());
    m_w->FlushPendingDisplay(true);
    EXPECT_EQ(listener->notices, 1);
    // The registration has not kept the released view alive.
    EXPECT_FALSE(IView::Exists(gone));
    // The registrations were used up by the first flush, so another one tells the listener nothing
    // until it registers again.
    m_w->FlushPendingDisplay(true);
    EXPECT_EQ(listener->notices, 1);
}

// Counts the beeps of refused clicks.
class BeepingHost : public TNTopLevelViewHost {
public:
    void SysBeep() override { ++beeps; }
    int beeps = 0;
};

TEST_F(DocChainTest, UnderAModalWindowAClickIntoTheDocumentWindowBeeps)
{
    BeepingHost host;
    // The host is installed for the whole process and is a local here, so it has to be uninstalled
    // before the test returns.
    TNTopLevelViewHost::Install(&host);
    NSApplication& app = NSApplication::sharedApplication();
    auto dialog = NSMake<NSWindow>(CGRectMake(100, 100, 200, 100));
    // From here until the session ends, clicks into other windows are to be refused.
    NSModalSession session = app.beginModalSessionForWindow(dialog.get());
    // The press as it reaches the root view.
    auto* root = Cocoa().getTopLevelCocoaView();
    auto press = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 100, 100 }, 0, 5.0, Native().windowNumber(), 1);
    root->mouseDown(*press);
    EXPECT_EQ(host.beeps, 1);
    app.endModalSession(session);
    // The very same event is sent again. The count stays at 1, so the beep came from the modal
    // session and not from the event.
    root->mouseDown(*press);
    EXPECT_EQ(host.beeps, 1);
    TNTopLevelViewHost::Install(nullptr);
}

// Follows the toolbar through the four modes and counts how many are built, then hides and shows
// the status area and compares the layout's room.
TEST_F(DocChainTest, TheStatusToolbarFollowsTheMode)
{
    EXPECT_EQ(ToolbarID(), "mainToolbar");
    EXPECT_TRUE(Native().toolbar()->isVisible());
    EXPECT_TRUE(Controller().IsQuickFindControlVisible());
    // Taken as a baseline, because opening the window has already built at least one toolbar. The
    // checks below count from here.
    const int built = Cocoa().toolbarsBuilt();

    SwitchTo(DEV::kFindMode);
    EXPECT_EQ(ToolbarID(), "findToolbar");
    EXPECT_FALSE(Controller().IsQuickFindControlVisible());
    // Layout mode shows its tools.
    SwitchTo(DEV::kLayoutMode);
    EXPECT_EQ(ToolbarID(), "layoutToolbar");
    SwitchTo(DEV::kPreviewMode);
    EXPECT_EQ(ToolbarID(), "previewToolbar");
    SwitchTo(DEV::kBrowseMode);
    EXPECT_EQ(ToolbarID(), "mainToolbar");
    // Four mode switches, four toolbars: returning to browse mode builds a new one and does not
    // bring back the first.
    EXPECT_EQ(Cocoa().toolbarsBuilt(), built + 4);

    // A change of the menu state always builds a fresh toolbar.
    m_w->GetStatusModel()->MenuSetChanged();
    // No idle is needed here, unlike after a mode switch: the toolbar is rebuilt within the call,
    // although the mode is still the same.
    EXPECT_EQ(Cocoa().toolbarsBuilt(), built + 5);
    EXPECT_EQ(ToolbarID(), "mainToolbar");

    // Hiding the status area hides the toolbar and gives both their room to the
    // layout.
    const double before = Cocoa().getTopLevelCocoaView()->frame().size.height;
    m_w->SetStatusAreaVisible(false);
    EXPECT_FALSE(Native().toolbar()->isVisible());
    EXPECT_FLOAT_EQ(Controller().GetStatusViewHeight(), 0);
    EXPECT_DOUBLE_EQ(Cocoa().getTopLevelCocoaView()->frame().size.height,
        before + 40 + TNDocWindowControllerCocoa::kToolbarHeight);
    // The command brings the status area back, and the toolbar shows again along with it.
    m_w->DoKeyMenu(49173);
    EXPECT_TRUE(Native().toolbar()->isVisible());
}

TEST_F(DocChainTest, TheToggleAreaZoomsAndShowsTheMode)
{
    ToggleViewController* toggle = m_w->GetScrollerViewController()->GetToggleViewController();
    CVToggleArea* area = m_w->GetScrollerViewController()->GetToggleArea();
    ASSERT_NE(toggle, nullptr);
    EXPECT_DOUBLE_EQ(toggle->GetToggleAreaWidth(), CVToggleArea::kControlsWidth);
    EXPECT_FLOAT_EQ(toggle->GetMinZoomFactor(), 0.25f);
    EXPECT_FLOAT_EQ(toggle->GetMaxZoomFactor(), 4.0f);

    // A click on the zoom-in button; the next pass scales the document view.
    auto click = [](IView& button) {
        // Press and release fall on the same point inside the button, which makes them one
        // complete click on it.
        IMouseButtonDownEvent down;
        down.location = { 3, 3 };
        button.OnMouseDown(&down);
        IMouseButtonUpEvent up;
        up.location = down.location;
        button.OnMouseUp(&up);
    };
    click(*area->GetZoomInButton());
    // The setting changes with the click itself, while the document view's transform follows only
    // at the next update. The size of the zoom step is left open; the test asks only that it
    // enlarges.
    const float zoomed = m_w->GetScaleSetting();
    EXPECT_GT(zoomed, 1.0f);
    m_w->UpdateWindow();
    NDSDocumentView* doc = m_w->GetDocViewController()->GetDocumentView();
    EXPECT_DOUBLE_EQ(doc->GetAffineTransform().a, zoomed);
    click(*area->GetZoomOutButton());
    m_w->UpdateWindow();
    // One step out undoes one step in exactly, so the scale does not drift.
    EXPECT_FLOAT_EQ(m_w->GetScaleSetting(), 1.0f);
    EXPECT_DOUBLE_EQ(doc->GetAffineTransform().a, 1.0);

    // Mode texts and the pop-up's items; one notice per real change.
    const int notices = area->GetModeNotificationCount();
    // Announcing the mode the window is already in is no change, so the area must not count it.
    toggle->UserModeHasChangedNotification(m_w->GetUserMode());
    EXPECT_EQ(area->GetModeNotificationCount(), notices);
    SwitchTo(DEV::kFindMode);
    EXPECT_EQ(area->GetModeNotificationCount(), notices + 1);
    Vireo::unistring text;
    toggle->GetModeText(text);
    EXPECT_FALSE(text.empty());
    NSMenu* menu = ToggleViewController::GetModePopupMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<NSInteger> tags;
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        tags.push_back(menu->itemAtIndex(i)->tag());
    // Three commands in this order. The one for layout mode is not in the menu, although
    // ModeCommand below knows it.
    EXPECT_EQ(tags, (std::vector<NSInteger> { 49155, 49158, 49157 }));
    EXPECT_EQ(ToggleViewController::ModeCommand(DEV::kLayoutMode), 49156u);
    // Zero stands for no command, as it does when the mode pop-up is dismissed.
    EXPECT_EQ(ToggleViewController::ModeCommand(4), 0u) << "no item outside the four modes";
}

TEST_F(DocChainTest, RecordNavigationByTheKeyboardMenu)
{
    // Three records are the least that lets the cursor reach index 2 below.
    ASSERT_GE(m_w->GetRowSet()->GetRowCount(), 3);
    EXPECT_EQ(m_w->GetCursor(), 0);
    // Two different commands, both moving forward: together they take the cursor from 0 to 2.
    m_w->DoKeyMenu(49249);
    m_w->DoKeyMenu(50225);
    EXPECT_EQ(m_w->GetCursor(), 2);
    m_w->DoKeyMenu(49250);
    EXPECT_EQ(m_w->GetCursor(), 1);
    // Sent twice from record 1: the first takes the cursor to 0, and the second finds nothing
    // before it and leaves it there.
    m_w->DoKeyMenu(51284);
    m_w->DoKeyMenu(51284);
    EXPECT_EQ(m_w->GetCursor(), 0) << "no step before the first record";
}

TEST_F(DocChainTest, KeysScrollTheDocument)
{
    // Tall enough that there is something to scroll.
    Scroll().SetDocumentBounds({ 0, 0, 3000, 3000 });
    // A page is what the content shows, beside and above the scrollers.
    Press(kPageDown);
    // A page down from the top moves by exactly the height of the visible content, without
    // overlap.
    EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().y, Scroll().GetContentFrame().height);
    EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().x, 0);
    Press(kPageDown, kOption);
    EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().x, Scroll().GetContentFrame().width) << "Option pages to the right";
    Press(kDownArrow);
    // An arrow moves by one line of 24, added to the page already scrolled. The horizontal
    // position is not touched.
    EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().y, Scroll().GetContentFrame().height + 24);
    Press(kEnd);
    EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().y, Scroll().GetMaxScrollPosition().y);
    // End also returns to the left edge. The earlier page to the right makes this check
    // meaningful, since otherwise x would have been 0 all along.
    EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().x, 0);
    // Keys that scroll count as taken, so none of them is reported as an unusable key.
    EXPECT_EQ(m_w->GetLastKeyError(), 0);
}

TEST_F(DocChainTest, ScriptScrollCommandsAndTheWheelMoveTheDocument)
{
    Scroll().SetDocumentBounds({ 0, 0, 3000, 3000 });
    const double page = m_w->GetScrollableViewBounds().height;
    ASSERT_GT(page, 0);
    // Away from the top and the left edge, so that a step in any direction shows and is not cut
    // off at a border.
    const Vireo::CoordPoint start { 100, 500 };
    const double bottom = Scroll().GetMaxScrollPosition().y;
    struct ScriptCase {
        int command;
        Vireo::CoordPoint at;
    } scripted[] = {
        { 1, { 0, 0 } }, // the top, and back to the left edge
        { 2, { 0, bottom } },
        { 3, { 100, 500 - page } },
        { 4, { 100, 500 + page } },
        { 6, start }, // no such command
    };
    for (const ScriptCase& c : scripted) {
        // Each case starts from the same point, so the expected positions do not depend on the
        // order of the table.
        Scroll().ScrollTo(start, false);
        m_w->ScrollWindow(c.command);
        EXPECT_EQ(Scroll().GetScrollPosition(), c.at) << c.command;
        // The number is remembered even when it is no known command: 6 moves nothing and is still
        // the last command.
        EXPECT_EQ(m_w->GetLastScrollCommand(), c.command);
    }

    // The wheel counts whole lines of 24, positive deltas up and left.
    NDSDocumentView& document = *m_w->GetDocViewController()->GetDocumentView();
    // Fractions are dropped toward zero. A delta of 2.9 counts as 2 lines, 2 x 24 = 48, so y goes
    // from 500 to 452, while 0.5 is no whole line and moves nothing.
    struct WheelCase {
        double dx, dy;
        Vireo::CoordPoint at;
    } wheel[] = {
        { 0, -3, { 100, 500 + 72 } },
        { 2, -3, { 100 - 48, 500 + 72 } },
        { -1, 2.9, { 100 + 24, 500 - 48 } },
        { 0, 0.5, start },
    };
    for (const WheelCase& c : wheel) {
        Scroll().ScrollTo(start, false);
        IScrollWheelEvent event;
        event.deltaX = c.dx;
        event.deltaY = c.dy;
        // Handed to the document view directly, which tests the arithmetic without the way through
        // the window.
        document.OnScrollWheel(&event);
        EXPECT_EQ(Scroll().GetScrollPosition(), c.at) << c.dx << ", " << c.dy;
    }
    // Not while the display is held.
    Scroll().ScrollTo(start, false);
    // A global counter, not a flag: each increment needs its decrement, or later tests in the same
    // process would still have their display held.
    ++gSuppressUpdates;
    IScrollWheelEvent down;
    down.deltaY = -3;
    document.OnScrollWheel(&down);
    --gSuppressUpdates;
    EXPECT_EQ(Scroll().GetScrollPosition(), start);
}

// A wheel turned over the document reaches it through the window: the
// top-level view passes the wheel on and the window sends it to the view
// under the pointer.
TEST_F(DocChainTest, AWheelTurnedOverTheDocumentScrollsIt)
{
    Scroll().SetDocumentBounds({ 0, 0, 3000, 3000 });
    Scroll().ScrollTo({ 0, 0 }, false);
    // Left of the form's tab panel, whose portal would take the wheel.
    const CGRect content = Native().contentView()->frame();
    const CGPoint middle { 8, content.size.height / 2 };
    // These cases build on each other: from 0 three lines down give 72, one more gives 96, two up
    // give 48, and half a line changes nothing.
    struct Case {
        double dy;
        double y;
    } cases[] = { { -3, 72 }, { -1, 96 }, { 2, 48 }, { 0.5, 48 } };
    for (const Case& c : cases) {
        auto event = NSEvent::scrollEvent(middle, 0, m_app.now(), Native().windowNumber(), 0, c.dy);
        Native().sendEvent(*event);
        EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().y, c.y) << c.dy;
    }
}

// How far the document scrolls: a form without its navigation parts, at
// the window's scale; layout mode over its whole drawing area with the part
// labels beside it; nothing of a layout the account may not see.
TEST_F(DocChainTest, TheViewMaximumFollowsTheModeTheScaleAndTheLayoutsAccess)
{
    using Part = Vireo::LayoutPart;
    using View = Vireo::DataEntryView;
    // A mode change loads the layout again: each case shapes its own copy.
    auto shape = [&] {
        // Fetched from the window each time, because a reference kept across a mode change would
        // belong to the layout that was replaced.
        Vireo::LayoutPartList& parts = m_w->GetLayout()->GetPartList();
        // The navigation parts are added only once per copy; a second pair would add another 100
        // to the height.
        if (parts.FindPart(Part::kTopNavigation) < 0) {
            ASSERT_FALSE(parts.AddPart(Part(Part::kTopNavigation, 40)));
            ASSERT_FALSE(parts.AddPart(Part(Part::kBottomNavigation, 60)));
        }
        const int body = parts.FindPart(Part::kBody);
        ASSERT_GE(body, 0);
        // The body takes up the difference to 800. With a total of 650 and a body of 300, for
        // example, it becomes 300 + 800 - 650 = 450.
        parts.SetPartHeight(size_t(body), int16_t(parts.GetPart(size_t(body)).GetHeight() + 800 - parts.GetTotalHeight()));
        ASSERT_EQ(parts.GetTotalHeight(), 800);
    };
    const double width = m_w->GetLayout()->GetLayoutWidth();
    // Of the 800, the navigation parts take 40 + 60, which leaves 700 unless the full height is
    // asked for. The scale then multiplies: 1400 at 2, 350 at 0.5. Layout mode ignores the parts
    // and uses 32000 a side; the width of the part labels is added after scaling.
    struct Case {
        int16_t mode;
        float scale;
        bool fullHeight;
        double width, height;
    } cases[] = {
        { View::kBrowseMode, 1, false, width, 700 },
        { View::kBrowseMode, 2, false, 2 * width, 1400 },
        { View::kBrowseMode, 1, true, width, 800 },
        { View::kFindMode, 0.5, false, width / 2, 350 },
        { View::kLayoutMode, 0.5, false, 16000 + m_w->GetPartWidth(), 16000 },
        { View::kLayoutMode, 1, true, 32000 + m_w->GetPartWidth(), 32000 },
    };
    for (const Case& c : cases) {
        // The order matters: the switch loads a fresh layout, which is then shaped, and the scale
        // is set last, just before measuring.
        SwitchTo(c.mode);
        shape();
        m_w->GetControlMgr().SetScaleSetting(c.scale);
        // Starts at -1, so a call that left the values alone could not pass for a result, nor for
        // the zeros expected further down.
        Vireo::Coord w = -1, h = -1;
        m_w->GetViewMax(w, h, true, c.fullHeight);
        EXPECT_DOUBLE_EQ(w, c.width) << c.mode << " at " << c.scale;
        EXPECT_DOUBLE_EQ(h, c.height) << c.mode << " at " << c.scale;
    }
    // Back to normal size, so the zeros below come from the missing access alone.
    m_w->GetControlMgr().SetScaleSetting(1);
    for (int16_t mode : { View::kBrowseMode, View::kLayoutMode, View::kPreviewMode }) {
        SwitchTo(mode);
        m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kNoAccess);
        Vireo::Coord w = -1, h = -1;
        m_w->GetViewMax(w, h, true, false);
        EXPECT_EQ(w, 0) << mode;
        EXPECT_EQ(h, 0) << mode;
        // Access is given back before the next switch, so each mode change starts from a layout
        // the account may see.
        m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kFullAccess);
    }
    SwitchTo(View::kBrowseMode);
}

TEST_F(DocChainTest, KeysOfAnAreaHoldingTheKeyboardReachTheWindowOnlyThroughItsProxy)
{
    Scroll().SetDocumentBounds({ 0, 0, 3000, 3000 });
    // The event system is reached through a static of IView and so is shared by all views. A
    // capture must be released again before the captured view goes away.
    EventSystem& events = *IView::m_pEventSystem;
    // The document view belongs to this window, so the key still finds its way to it and scrolls
    // one page.
    events.CaptureKeyboardForView(m_w->GetDocViewController()->GetDocumentView(), false);
    Press(kPageDown);
    EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().y, Scroll().GetContentFrame().height);

    // An area of no window takes no key; none reaches the window.
    auto loose = Vireo::MakeRefCounted<CVContentView>();
    Scroll().GetDocumentView()->AddChild(loose.get());
    events.CaptureKeyboardForView(loose.get(), false);
    Press(kPageDown);
    // Still one page down from the first key. Had the second one reached the window, the position
    // would have moved on.
    EXPECT_DOUBLE_EQ(Scroll().GetScrollPosition().y, Scroll().GetContentFrame().height);
    // Released while the view is still in the tree, so the event system is not left holding a view
    // that is about to go.
    events.CaptureKeyboardForView(nullptr, false);
    loose->RemoveFromParent();
}

TEST_F(DocChainTest, KeysReachTheTriggerTheOwnerOrAreReported)
{
    struct Case {
        const char* what;
        Key key;
        NSUInteger modifiers;
        int16_t mode;
        bool owner;
        // The error the window should have noted for the key; 0 means that nothing was reported.
        int error;
        // How many keys the owner should have received. It tells a key the field took from one
        // that was dropped silently, since both leave the error at 0.
        size_t ownerKeys;
    };
    const Case cases[] = {
        { "a letter nothing takes in browse mode", kLetterA, 0, DEV::kBrowseMode, false, 3850, 0 },
        { "a letter goes to the active field", kLetterA, 0, DEV::kBrowseMode, true, 0, 1 },
        { "a letter in layout mode is left alone", kLetterA, 0, DEV::kLayoutMode, false, 0, 0 },
        { "a function key types nothing and is left alone", kF10, 0, DEV::kBrowseMode, false, 0, 0 },
        { "Command with a letter is a key equivalent", { "k", 40 }, kCommand, DEV::kBrowseMode, false, 0, 0 },
        { "Control-Backspace does nothing", kBackspace, kControl, DEV::kBrowseMode, true, 0, 0 },
        { "Shift-Return goes to the field first", kReturn, kShift, DEV::kBrowseMode, true, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh window for each case, so an error noted for one key cannot be mistaken for the
        // result of the next.
        m_w = Open();
        ASSERT_NE(m_w, nullptr);
        if (c.mode != DEV::kBrowseMode) {
            // Set without the idle call of SwitchTo: the keys depend on the mode itself, not on
            // the toolbar that follows it.
            ASSERT_FALSE(m_w->SetUserMode(c.mode));
        }
        FieldOwner owner;
        if (c.owner)
            m_w->SetKeyboardOwner(&owner);
        Press(c.key, c.modifiers);
        EXPECT_EQ(m_w->GetLastKeyError(), c.error);
        EXPECT_EQ(owner.keys.size(), c.ownerKeys);
        // The owner lives only for this round of the loop, so the window must forget it before the
        // owner is destroyed.
        m_w->SetKeyboardOwner(nullptr);
        ASSERT_TRUE(m_session.CloseWindow(*m_w));
    }
    // The last window is closed, so TearDown must not touch it.
    m_w = nullptr;
}

// Pressing the key only sets the trigger pending. The next idle runs its script and, once the
// script has allowed the key, sends the key on to the field.
TEST_F(DocChainTest, AKeystrokeTriggerHoldsTheKeyUntilItsScriptAllowedIt)
{
    FieldOwner owner;
    m_w->SetKeyboardOwner(&owner);
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(u"On key");
    // A single step, so one run of the script shows as exactly one more performed step.
    script->GetSteps().push_back({ 89 });
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
    Vireo::ScriptTrigger keystroke { Vireo::ScriptTrigger::kOnLayoutKeystroke };
    // The trigger refers to its script by number, read only after the catalog has taken the
    // script.
    keystroke.SetScriptNumber(script->GetKey());
    // Stored too: a window whose layout differs from the file's reloads it.
    m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->SetScriptTrigger(keystroke);
    m_w->GetLayout()->SetScriptTrigger(keystroke);
    Vireo::ScriptRuntimeBase& runtime = *m_w->GetScriptRuntime();
    // A baseline, so steps the runtime performed earlier do not count.
    const size_t before = runtime.GetPerformedSteps().size();

    Press(kLetterA);
    EXPECT_TRUE(owner.keys.empty()) << "the key waits for the trigger's script";
    EXPECT_TRUE(runtime.IsTriggerPending());
    m_session.OnIdle(false);
    EXPECT_EQ(runtime.GetPerformedSteps().size(), before + 1) << "the trigger's script ran";
    EXPECT_EQ(owner.keys, u"a") << "allowed, the key is replayed once";
    EXPECT_EQ(runtime.GetPerformedSteps().size(), before + 1) << "the replayed key fires no trigger";
    // Another idle finds nothing left to replay; the owner still has a single key.
    m_session.OnIdle(false);
    EXPECT_EQ(owner.keys, u"a");

    // Command keys and a column header that owns the keyboard fire nothing.
    Press({ "k", 40 }, kCommand);
    // The same owner now answers as a column header, and only that difference keeps the next
    // letter from firing the trigger.
    owner.owner = ITNKeyboardOwner::kColumnHeader;
    Press(kLetterA);
    EXPECT_EQ(runtime.GetPerformedSteps().size(), before + 1);
    EXPECT_FALSE(runtime.IsTriggerPending());
    // Both the stored layout and the window's own copy carry the trigger, so it is removed from
    // both.
    m_fu->GetLayoutCatalog().GetLayout(m_w->GetLayoutKey())->RemoveScriptTrigger(Vireo::ScriptTrigger::kOnLayoutKeystroke);
    m_w->GetLayout()->RemoveScriptTrigger(Vireo::ScriptTrigger::kOnLayoutKeystroke);
}

TEST_F(DocChainTest, EscapeReturnsToThePointerAndReturnPressesContinue)
{
    ASSERT_FALSE(m_w->SetUserMode(DEV::kLayoutMode));
    ControlMgr& cm = m_w->GetControlMgr();
    // Any tool other than the pointer would do; it has to be one that can be recognised when it
    // comes back below.
    cm.SetCurrentTool(5, false);
    ASSERT_EQ(cm.GetCurrentTool(), 5);
    Press(kEscape);
    EXPECT_EQ(cm.GetCurrentTool(), ControlMgr::kPointerTool);
    Press(kEscape);
    EXPECT_EQ(cm.GetCurrentTool(), ControlMgr::kPointerTool) << "a second Escape changes nothing";
    // Tool 0 toggles back to the tool before the pointer.
    cm.SetCurrentTool(ControlMgr::kToggleTool, false);
    // Tool 5 returns even after two Escapes, so the second one did not overwrite the remembered
    // tool with the pointer.
    EXPECT_EQ(cm.GetCurrentTool(), 5);

    ASSERT_FALSE(m_w->SetUserMode(DEV::kBrowseMode));
    // Return with nothing active presses Continue, which has nothing to continue.
    Press(kReturn);
    EXPECT_EQ(m_w->GetLastKeyError(), 0);
}

TEST_F(DocChainTest, ANumericEntryTakesAtMostEightDigits)
{
    FieldOwner owner;
    owner.owner = ITNKeyboardOwner::kNumericEntry;
    owner.activeText = true;
    m_w->SetKeyboardOwner(&owner);
    // With 7 in the field, one more digit makes 8 and is taken. At 8 the next would make 9 and is
    // refused.
    owner.length = 7;
    Press({ "4", 21 });
    EXPECT_EQ(owner.textKeys, u"4");
    owner.length = 8;
    Press({ "5", 23 });
    EXPECT_EQ(owner.textKeys, u"4") << "the ninth digit is refused";
    Press(kBackspace);
    // The list holds the 4 and the Backspace; the refused 5 never arrived.
    EXPECT_EQ(owner.textKeys.size(), 2u) << "deleting is always allowed";
    // The refused digit is not reported as a key nothing could use.
    EXPECT_EQ(m_w->GetLastKeyError(), 0);
}

TEST_F(DocChainTest, FindOperatorsAreInsertedIntoTheActiveText)
{
    FieldOwner owner;
    owner.activeText = true;
    m_w->SetKeyboardOwner(&owner);
    ControlMgr& cm = m_w->GetControlMgr();
    cm.InsertSymbol(0);
    // The owner's caret still has its starting value, so InputSelection was not called at all.
    EXPECT_EQ(owner.caret, -1) << "index 0 inserts nothing";
    cm.InsertSymbol(1);
    EXPECT_EQ(owner.inserted, u"<");
    EXPECT_EQ(owner.caret, 0);
    // A quoted phrase leaves the insertion point between its quotes.
    cm.InsertSymbol(15);
    EXPECT_EQ(owner.inserted, u"\"\"");
    // The number counts back from the end of the inserted text: 1 back from the end of two quotes
    // lies between them.
    EXPECT_EQ(owner.caret, 1);
    m_w->SetKeyboardOwner(nullptr);
    // Put back to the starting value, so a call that should not happen would show.
    owner.caret = -1;
    cm.InsertSymbol(1);
    EXPECT_EQ(owner.caret, -1) << "nothing active, nothing inserted";
}

TEST_F(DocChainTest, ACardWindowKeepsItsButtonsAndClosedWindowsDropEvents)
{
    EXPECT_TRUE(Native().isStandardWindowButtonEnabled(0));
    EXPECT_TRUE(Native().isStandardWindowButtonEnabled(2));
    auto& cocoa = dynamic_cast<TNDocWindowCocoa&>(Native());
    // Two sheets are put up to show that they are counted: the window stays modal after the first
    // comes down.
    cocoa.sheetUp();
    cocoa.sheetUp();
    EXPECT_TRUE(cocoa.isModal());
    EXPECT_EQ(DocWinControllerMac::GetAppModalCocoaController(), &Cocoa());
    cocoa.sheetDown();
    EXPECT_TRUE(cocoa.isModal()) << "modal until the last sheet is gone";
    cocoa.sheetDown();
    EXPECT_FALSE(cocoa.isModal());
    EXPECT_EQ(DocWinControllerMac::GetAppModalCocoaController(), nullptr);

    EXPECT_FALSE(Cocoa().windowShouldClose()) << "the document window closes itself";
    FieldOwner owner;
    m_w->SetKeyboardOwner(&owner);
    // Only marks the window as closed; the window itself is still there, so the key can be sent
    // and must be dropped on the way.
    cocoa.setClosed(true);
    Press(kLetterA);
    EXPECT_TRUE(owner.keys.empty());
    // The mark is taken back, because the window is still open and has to go through the ordinary
    // teardown.
    cocoa.setClosed(false);
}

TEST_F(DocChainTest, ZoomingTogglesBetweenTheStandardAndTheUserState)
{
    // A screen of 1440 by 900 whose visible part is 878 high, which leaves 22 for the menu bar.
    NSScreen::setScreens({ NSMake<NSScreen>(CGRect { { 0, 0 }, { 1440, 900 } }, CGRect { { 0, 0 }, { 1440, 878 } }, 1) });
    // The order is top, left, bottom, right, with the top counted downwards: a window 400 wide and
    // 300 high.
    Vireo::XRect user { 100, 100, 400, 500 };
    m_w->MoveResizeWindow(user);
    Vireo::XRect before;
    // Read back from the window and not taken from the rectangle asked for, so the comparison
    // holds even if the window adjusted its frame.
    Controller().GetWindowBounds(before);
    m_w->ZoomWindow(0, false);
    Vireo::XRect zoomed;
    Controller().GetWindowBounds(zoomed);
    // The standard state fits the layout's width beside the vertical scroller.
    EXPECT_EQ(zoomed.right - zoomed.left, m_w->GetLayoutWidth() + ScrollView::kScrollerSize);
    EXPECT_EQ(zoomed.left, before.left);
    EXPECT_LE(zoomed.right, 1440);
    // The second zoom returns to the user state, and all four edges must be as they were.
    m_w->ZoomWindow(0, false);
    Vireo::XRect back;
    Controller().GetWindowBounds(back);
    EXPECT_EQ(back.left, before.left);
    EXPECT_EQ(back.top, before.top);
    EXPECT_EQ(back.right, before.right);
    EXPECT_EQ(back.bottom, before.bottom);

    // A window reaching under the menu bar zooms to below it.
    m_w->MoveResizeWindow({ 5, 100, 300, 500 });
    Vireo::XRect high;
    Controller().GetWindowBounds(high);
    m_w->ZoomWindow(0, false);
    Controller().GetWindowBounds(zoomed);
    // Makes sure the window really reaches under the menu bar; otherwise the next check would hold
    // without the zoom doing anything.
    ASSERT_LT(high.top, 22);
    EXPECT_GE(zoomed.top, 22) << "the standard state keeps clear of the menu bar";
    // Back to the user state first, so the full-screen zoom does not start from a zoomed window.
    m_w->ZoomWindow(0, false);
    // Full screen covers the whole screen, the menu bar's strip too.
    m_w->ZoomWindow(0, true);
    Vireo::XRect full;
    Controller().GetWindowBounds(full);
    EXPECT_EQ(std::tie(full.top, full.left, full.bottom, full.right), std::make_tuple(0, 0, 900, 1440))
        << full.top << " " << full.left << " " << full.bottom << " " << full.right;
    // The screens are set for the whole process, so the next test needs the normal ones back.
    NSScreen::resetScreens();
}

TEST_F(DocChainTest, ADoubleClickWhoseFirstClickWasNotSeenIsPrecededByASingleClick)
{
    // Covers x from 600 to 700 and y from 10 to 110, so the clicks at 650, 50 land inside it.
    auto recorder = NSMake<ClickRecorder>(CGRect { { 600, 10 }, { 100, 100 } });
    Native().contentView()->addSubview(recorder);
    // No click came before, so the window adds the missing single click ahead of the double one.
    Click({ 650, 50 }, 2, 10.0);
    EXPECT_EQ(recorder->clicks, (std::vector<int> { 1, 2 }));
    // Seen as a single click shortly before: the double click comes alone.
    recorder->clicks.clear();
    Click({ 650, 50 }, 1, 20.0);
    // 0.3 s after the first click, which is near enough to belong to it.
    Click({ 650, 50 }, 2, 20.3);
    EXPECT_EQ(recorder->clicks, (std::vector<int> { 1, 2 }));
    // 0.6 s apart the first click is replayed again.
    recorder->clicks.clear();
    Click({ 650, 50 }, 1, 30.0);
    Click({ 650, 50 }, 2, 30.6);
    EXPECT_EQ(recorder->clicks, (std::vector<int> { 1, 1, 2 }));
    // While another window is key the first click only makes this one key:
    // the double click is still preceded by a single click.
    NSApplication& app = NSApplication::sharedApplication();
    auto other = NSMake<NSWindow>(CGRectMake(900, 100, 200, 150));
    other->makeKeyAndOrderFront(nullptr);
    ASSERT_EQ(app.keyWindow(), other.get());
    recorder->clicks.clear();
    Click({ 650, 50 }, 1, 40.0);
    // The first click has done its work by making this window key. Because no view saw it, it
    // cannot serve as the first half of the double click that follows 0.2 s later.
    EXPECT_EQ(app.keyWindow(), &Native());
    EXPECT_TRUE(recorder->clicks.empty()) << "the activating click reaches no view";
    Click({ 650, 50 }, 2, 40.2);
    EXPECT_EQ(recorder->clicks, (std::vector<int> { 1, 2 }));
    other->close();
    recorder->removeFromSuperview();
}

TEST_F(DocChainTest, ACardOverTheWindowDimsItsContentUntilRemoved)
{
    // Draws the window into a file in the test's own directory and reads it back, so each picture
    // is a separate copy that later drawing cannot change.
    auto snapshot = [this](const char* name) {
        auto png = m_dir / name;
        EXPECT_TRUE(tn::test::HeadlessApp::writePNG(Native(), png.string()));
        return std::make_unique<Surface>(cairo_image_surface_create_from_png(png.c_str()));
    };
    auto before = snapshot("before.png");
    // Called twice on purpose: a second layer would darken the background to about a quarter,
    // while the check below expects half.
    Controller().CreateCardParentTranslucentLayer();
    Controller().CreateCardParentTranslucentLayer();
    auto dimmed = snapshot("dimmed.png");
    // A point of the layout's grey background, and the zoom bar at the bottom.
    const uint32_t plain = Pixel(before->s, 600, 300) & 0xFF;
    // Half the brightness, with 2 either way for rounding.
    EXPECT_NEAR(int(Pixel(dimmed->s, 600, 300) & 0xFF), int(plain / 2), 2);
    EXPECT_EQ(Pixel(dimmed->s, 400, 555), Pixel(before->s, 400, 555)) << "the scroller strip stays clear";
    Controller().RemoveCardParentTranslucentLayer();
    // The second removal finds no layer left and must change nothing.
    Controller().RemoveCardParentTranslucentLayer();
    auto after = snapshot("after.png");
    EXPECT_EQ(Pixel(after->s, 600, 300), Pixel(before->s, 600, 300));
}

TEST_F(DocChainTest, TheScriptingBoundsAreThoseOfTheContentBelowTheBars)
{
    NSScreen::setScreens({ NSMake<NSScreen>(CGRect { { 0, 0 }, { 1440, 900 } }, CGRect { { 0, 0 }, { 1440, 878 } }, 1) });
    // Toolbar 38 and status area 40 lie above the content; the window
    // manager draws the title bar outside the frame.
    ASSERT_EQ(Controller().TitleBarInFrame(), 0);
    // The rectangle describes the content, top 300 and bottom 700. The window's frame has to start
    // higher by the bars: 300 - 38 - 40 = 222, while the bottom stays at 700.
    Controller().SetWindowBoundsWithLegacyContentRect({ 300, 100, 700, 800 });
    Vireo::XRect r;
    Controller().GetWindowBounds(r);
    EXPECT_EQ(r.top, 300 - 38 - 40);
    EXPECT_EQ(r.bottom, 700);
    m_w->SetFormattingBarVisible(true);
    Controller().SetWindowBoundsWithLegacyContentRect({ 300, 100, 700, 800 });
    Controller().GetWindowBounds(r);
    // The formatting bar adds its 28, so the same content now needs a frame that starts at 194.
    EXPECT_EQ(r.top, 300 - 38 - 40 - 28);
    m_w->SetStatusAreaVisible(false);
    m_w->SetFormattingBarVisible(true);
    Controller().SetWindowBoundsWithLegacyContentRect({ 300, 100, 700, 800 });
    Controller().GetWindowBounds(r);
    // With the status area hidden nothing is added, although the formatting bar was asked to be
    // visible: the frame starts where the content does.
    EXPECT_EQ(r.top, 300);
    NSScreen::resetScreens();
}

TEST_F(DocChainTest, AfterFullScreenATallWindowKeepsItsTopAndFitsTheScreen)
{
    NSScreen::setScreens({ NSMake<NSScreen>(CGRect { { 0, 0 }, { 1440, 900 } }, CGRect { { 0, 0 }, { 1440, 878 } }, 1) });
    auto& cocoa = dynamic_cast<TNDocWindowCocoa&>(Native());
    // Until the window leaves full screen a frame above the screen's top stays.
    CGRect r = cocoa.constrainFrameRectToScreen({ { 100, 500 }, { 400, 500 } });
    // The frame reaches from 500 to 1000, above the screen's 900, and is still left as it is.
    EXPECT_DOUBLE_EQ(r.origin.y, 500);
    // Called directly, as AppKit does when the animation is over; from here on the next frame is
    // fitted to the screen.
    Cocoa().windowDidExitFullScreen();
    r = cocoa.constrainFrameRectToScreen({ { 100, 500 }, { 400, 500 } });
    // The height of 500 fits, so the frame is only moved down, to an origin of 878 - 500 = 378.
    EXPECT_DOUBLE_EQ(r.origin.y + r.size.height, 878) << "the top meets the visible frame's top";
    // Announced again before the second frame, so this case does not depend on whether the first
    // one used up the notice.
    Cocoa().windowDidExitFullScreen();
    r = cocoa.constrainFrameRectToScreen({ { 100.7, 0 }, { 400, 1000 } });
    // 1000 is more than the visible 878, so the height is cut and the frame fills the visible part
    // from 0 to 878.
    EXPECT_DOUBLE_EQ(r.size.height, 878);
    EXPECT_DOUBLE_EQ(r.origin.y + r.size.height, 878);
    EXPECT_DOUBLE_EQ(r.origin.x, 100) << "whole points";
    NSScreen::resetScreens();
}

TEST_F(DocChainTest, EscapeInBrowseModeLeavesFullScreenBeforeItMovesToTheToolbar)
{
    NSScreen::setScreens({ NSMake<NSScreen>(CGRect { { 0, 0 }, { 1440, 900 } }, CGRect { { 0, 0 }, { 1440, 878 } }, 1) });
    // Full screen is prepared by a function queued in the session, so the queue has to run before
    // the window can be toggled.
    m_session.ProcessFunctions();
    ASSERT_FALSE(m_w->SetUserMode(DEV::kBrowseMode));
    // Kept to show that leaving full screen brings back exactly the earlier frame.
    const CGRect frame = Native().frame();
    Controller().ToggleFullScreen();
    ASSERT_TRUE(Controller().IsFullScreen());
    EXPECT_EQ(Native().frame(), (CGRect { { 0, 0 }, { 1440, 900 } }));

    Press(kEscape);
    EXPECT_FALSE(Controller().IsFullScreen());
    EXPECT_EQ(Native().frame(), frame);
    EXPECT_FALSE(Cocoa().isExitingFullScreen());
    EXPECT_FALSE(Cocoa().hasConstrainedFrameAfterFullscreenExit()) << "the window heard that full screen ended";
    TNXManagedFocusTextField* field = Cocoa().browseToolbar()->navigationField();
    // The first Escape is used up by leaving full screen and does not also move the keyboard
    // focus.
    EXPECT_NE(Native().firstResponder(), field);

    Press(kEscape);
    EXPECT_FALSE(Controller().IsFullScreen()) << "a second Escape does not go back";
    EXPECT_EQ(Native().firstResponder(), field) << "it moves to the toolbar's record number";
    NSScreen::resetScreens();
}

TEST_F(DocChainTest, FullScreenComesOnceTheSessionRunsItsQueuedFunctions)
{
    // These are AppKit's collection behaviour bits. 0x100 lets the window only accompany a
    // full-screen one, and 0x80 below makes it a full-screen window in its own right.
    EXPECT_EQ(Native().collectionBehavior(), 0x102u) << "auxiliary until then";
    m_session.ProcessFunctions();
    EXPECT_EQ(Native().collectionBehavior(), 0x80u);
    // A window that closes before the session gets to it is left alone.
    TNDocWindow* second = Open();
    ASSERT_NE(second, nullptr);
    // Closed while its function still waits in the queue. Running the queue must then neither
    // touch the closed window nor change the first one.
    ASSERT_TRUE(m_session.CloseWindow(*second));
    m_session.ProcessFunctions();
    EXPECT_EQ(Native().collectionBehavior(), 0x80u);
}

TEST_F(DocChainTest, TheWindowWithItsLayoutMatchesTheGoldenImage)
{
    auto png = m_dir / "docwindow.png";
    ASSERT_TRUE(tn::test::HeadlessApp::writePNG(Native(), png.string()));
    Surface s(cairo_image_surface_create_from_png(png.c_str()));
    ASSERT_EQ(cairo_surface_status(s.s), CAIRO_STATUS_SUCCESS);
    // One pixel for each point of the window; the fixed coordinates below rely on this size.
    EXPECT_EQ(cairo_image_surface_get_width(s.s), 760);
    EXPECT_EQ(cairo_image_surface_get_height(s.s), 560);
    // The first record's last name shows in dark glyphs in its field, below
    // the toolbar and the status area.
    int dark = 0;
    // cairo requires a flush before the pixels are read directly, so that drawing still pending is
    // written out.
    cairo_surface_flush(s.s);
    // The stride counts bytes and may include padding, so each row is found in bytes first and
    // only then read as 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s.s);
    for (int y = 160; y < 176; ++y)
        for (int x = 164; x < 396; ++x)
            dark += (reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s.s) + y * stride)[x] & 0xFF) < 0x60;
    // The area holds 232 x 16 pixels, and more than ten dark ones show that text was drawn there.
    // This holds without the stored picture, which is compared next.
    EXPECT_GT(dark, 10);
    EXPECT_TRUE(MatchesGolden(s.s, "docwindow-browse", 8));
}

}

TEST_F(DocChainTest, TheModePopupAnswersTheChosenModeOnlyInTheFourModes)
{
    ToggleViewController* toggle = m_w->GetScrollerViewController()->GetToggleViewController();
    ASSERT_NE(toggle, nullptr);
    // Queues the answer that the next modal menu will give, since nobody is there to choose. Each
    // pop-up that opens takes one.
    auto choose = [](NSModalResponse command) {
        NSModalAnswer answer;
        answer.response = command;
        NSModalAnswers::push(answer);
    };
    // Answers left by another test would be used first, so the queue starts empty.
    NSModalAnswers::clear();
    // The command goes on to the application, which switches the mode.
    choose(49158);
    // The rectangle may have fractions; the command is returned all the same.
    EXPECT_EQ(toggle->TrackModePopup({ 10.4, 5.6, 60.2, 16 }), 49158u);
    // The answer is gone, so the pop-up really opened and took it.
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(toggle->TrackModePopup({ 10, 5, 60, 16 }), 0u) << "dismissed";

    ASSERT_FALSE(m_w->SetUserMode(DEV::kPrintingMode));
    choose(49158);
    EXPECT_EQ(toggle->TrackModePopup({ 10, 5, 60, 16 }), 0u) << "no pop-up outside the four modes";
    // The answer is still waiting, so no pop-up was opened at all. The returned 0 alone would look
    // the same as a dismissed one.
    EXPECT_EQ(NSModalAnswers::count(), 1u);
    // Removes the unused answer, which would otherwise be given to the next modal call in this
    // process.
    NSModalAnswers::clear();
}
