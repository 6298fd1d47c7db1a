/*
 * Tests the status area of a document window at two levels: on the bare views loaded from the
 * window's nib, driven through a controller with a stub proxy, and inside a whole browse window
 * run without a display. A mode change reaches the outer status view, which puts that mode's view
 * on a light or dark background, and the tests then find controls by tag in whichever view is
 * current and read their frames, states and text. Tags are looked up per view, so a lookup has to
 * follow the mode change it depends on. In the window tests an idle pass generally comes before
 * the status area is read, because that is when it hears of changes.
 */
#include "../app/ProgramShellFixture.h"
#include "SurfacePixels.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/StatusViewControllerMac.h"
#include "docwindow/TNBrowseModeStatusViewCocoa.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowProxy.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "docwindow/TNFindModeStatusViewCocoa.h"
#include "docwindow/TNLayoutModeStatusViewCocoa.h"
#include "docwindow/TNOuterStatusViewCocoa.h"
#include "docwindow/TNPreviewModeStatusViewCocoa.h"
#include "cocoa/TNNavigationView.h"
#include "docwindow/TNBrowseToolbar.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSCursor.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSToolbar.h"
#include "AppKit/NSToolbarView.h"
#include "AppKit/NSNib.h"
#include "AppKit/NSVisualEffectView.h"
#include "AppKit/NSWindow.h"
#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using tn::test::HeadlessApp;
using Tag = TNStatusViewBaseCocoa::Tag;
using View = Vireo::DataEntryView;

// Stands in for the document with fixed answers. The tests leave mode at 0, which is the browse
// view, and hand the controller each new mode in the notification, so after a change the proxy
// still answers 0.
class ModeProxy : public TNDocWindowProxy {
public:
    int16_t mode = 0;
    int16_t GetDocUserMode() const override { return mode; }
    int16_t GetCoreUserMode() const override { return mode; }
    bool IsMultiRowView() const override { return false; }
    int16_t GetViewStyle() const override { return 0; }
    bool IsTableView() const override { return false; }
    float GetDocViewScaleFactor() const override { return 1; }
    float GetScaleSetting() const override { return 1; }
    bool ShouldPostponeUpdate() const override { return false; }
    void UpdateWindow() override {}
};

// The window's status area as its nib makes it, without a document.
class StatusAreaViews : public ::testing::Test {
protected:
    // Fatal assertions here keep the test body from running, so the tests can use m_outer without
    // checking it again.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(NSNib::loadNibNamed("DocWindow", nullptr, m_nib, &error)) << error;
        NSWindow* window = m_nib.windowNamed("DocWindow");
        ASSERT_NE(window, nullptr);
        // The outer status view carries tag 1 in the nib. The cast gives null both for a missing
        // view and for a view of another class, so the one assertion below covers both.
        m_outer = dynamic_cast<TNOuterStatusViewCocoa*>(window->contentView()->viewWithTag(1));
        ASSERT_NE(m_outer, nullptr);
        m_outer->awakeFromNib();
    }

    // Changes only the width and then lays out explicitly, so a caller can read frames and hidden
    // flags right away. It widens as well: the width case table ends by going from 480 back to
    // 760.
    void Narrow(double width)
    {
        CGRect f = m_outer->frame();
        f.size.width = width;
        m_outer->setFrame(f);
        m_outer->layoutCurrentView();
    }

    // Needs a current status view, so it can't be used for an unknown mode or a kiosk window. A
    // missing outlet is recorded as a failure and reported as hidden; the check is an EXPECT
    // because fatal gtest assertions can't be used in a function that returns a value.
    bool Hidden(Tag tag) const
    {
        NSView* view = m_outer->currentStatusView()->outlet(tag);
        EXPECT_NE(view, nullptr) << tag;
        return !view || view->isHidden();
    }

    NSNibContents m_nib;
    // A plain pointer to a view found in m_nib's window; SetUp fills it in.
    TNOuterStatusViewCocoa* m_outer = nullptr;
    ModeProxy m_proxy;
};

TEST_F(StatusAreaViews, EachModeShowsItsOwnViewOnItsBackground)
{
    StatusViewControllerMac controller(m_proxy, m_outer, false);
    ASSERT_NE(NSDynamicCast<TNBrowseModeStatusViewCocoa>(m_outer->currentStatusView()), nullptr)
        << "the window's mode shows from the start";
    EXPECT_EQ(m_outer->currentStatusView()->backgroundImage(), "lbB_Background");
    struct Case {
        int16_t mode;
        bool dark;
    } cases[] = { { 3, false }, { 1, true }, { 2, true }, { 0, false } };
    // The controller starts in mode 0, so the order 3, 1, 2, 0 makes every step a real change and
    // ends by returning to the first view. It also covers light to dark, dark to dark and dark to
    // light.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        controller.UserModeHasChangedNotification(c.mode);
        TNStatusViewBaseCocoa* shown = m_outer->currentStatusView();
        ASSERT_EQ(shown, m_outer->modeView(c.mode));
        NSVisualEffectView* background = c.dark ? m_outer->darkBackground() : m_outer->lightBackground();
        EXPECT_EQ(m_outer->currentBackground(), background);
        EXPECT_EQ(shown->superview(), background);
        EXPECT_FALSE(background->isHidden());
        EXPECT_TRUE((c.dark ? m_outer->lightBackground() : m_outer->darkBackground())->isHidden());
        EXPECT_EQ(background->isDark(), c.dark);
        // Views that are not current must be out of the view tree, not merely hidden. In mode 3,
        // for example, the views of modes 0, 1 and 2 must have no superview.
        for (int16_t other = 0; other < 4; ++other)
            EXPECT_EQ(m_outer->modeView(other)->superview() != nullptr, other == c.mode) << "one view at a time";
        // The y axis runs upward here, so a view touches the top edge when its origin plus its
        // height equals the height of the bounds.
        const CGRect f = shown->frame();
        EXPECT_EQ(f.origin.y + f.size.height, m_outer->bounds().size.height) << "at the top edge";
        EXPECT_EQ(f.size.width, m_outer->bounds().size.width);
    }
    // Mode 7 has no view, so the area must become empty and not keep the last one. The change to
    // mode 1 afterwards shows that the empty state can be left again.
    controller.UserModeHasChangedNotification(7);
    EXPECT_EQ(m_outer->currentStatusView(), nullptr) << "no view for another mode";
    for (int16_t mode = 0; mode < 4; ++mode)
        EXPECT_EQ(m_outer->modeView(mode)->superview(), nullptr);
    controller.UserModeHasChangedNotification(1);
    EXPECT_EQ(m_outer->currentStatusView(), m_outer->modeView(1));
}

TEST_F(StatusAreaViews, TheScriptPausedItemTakesTheRoomOfTheControlsBeforeIt)
{
    StatusViewControllerMac controller(m_proxy, m_outer, false);
    // Mode 2 is not part of this check; the three modes listed each have the paused item and its
    // two buttons.
    for (int16_t mode : { int16_t(0), int16_t(1), int16_t(3) }) {
        SCOPED_TRACE(mode);
        controller.UserModeHasChangedNotification(mode);
        TNStatusViewBaseCocoa* view = m_outer->currentStatusView();
        NSView* paused = view->outlet(TNStatusViewBaseCocoa::kScriptIsPausedItemTag);
        NSView* cont = view->outlet(TNStatusViewBaseCocoa::kScriptContinueButtonTag);
        NSView* cancel = view->outlet(TNStatusViewBaseCocoa::kScriptCancelButtonTag);
        ASSERT_TRUE(paused && cont && cancel);
        EXPECT_TRUE(paused->isHidden() && cont->isHidden() && cancel->isHidden()) << "no script waits";
        // The script buttons sit left of the right-aligned group and must not be taken for its
        // first member. The two checks on right edges that follow fix the order: paused item
        // before the continue button, cancel button before the right-aligned control.
        NSView* right = view->firstRightAlignedControl();
        ASSERT_NE(right, nullptr);
        EXPECT_NE(right, cont);
        EXPECT_LE(cancel->frame().origin.x + cancel->frame().size.width, right->frame().origin.x);
        EXPECT_LE(paused->frame().origin.x + paused->frame().size.width, cont->frame().origin.x);
        // Unhiding the item does not by itself show what gives way, so sizeChanged is called to
        // lay out the controls around it at an unchanged width.
        paused->setHidden(false);
        view->sizeChanged();
        EXPECT_FALSE(paused->isHidden());
        EXPECT_FALSE(Hidden(TNStatusViewBaseCocoa::kLayoutButtonTag)) << "the layout fits before the item";
        if (mode == 0) {
            EXPECT_TRUE(Hidden(TNStatusViewBaseCocoa::kViewAsFormTag)) << "the view switches give way";
        }
        paused->setHidden(true);
    }
}

TEST_F(StatusAreaViews, AKioskWindowShowsNoStatusView)
{
    // The last constructor argument is what differs from the other tests; with it set, no mode
    // brings up a view.
    StatusViewControllerMac controller(m_proxy, m_outer, true);
    for (int16_t mode = 0; mode < 4; ++mode) {
        controller.UserModeHasChangedNotification(mode);
        EXPECT_EQ(m_outer->currentStatusView(), nullptr);
    }
    EXPECT_TRUE(controller.IsHidden());
}

TEST_F(StatusAreaViews, NarrowingHidesLeftControlsWithTheirLabels)
{
    StatusViewControllerMac controller(m_proxy, m_outer, false);
    NSView* preview = m_outer->currentStatusView()->outlet(TNStatusViewBaseCocoa::kPreviewButtonTag);
    ASSERT_EQ(m_outer->currentStatusView()->firstRightAlignedControl(), preview);
    // Distance from the right edge of the area to the left edge of the button. It must stay the
    // same at every width: if it is 100, the button starts at 660 for a width of 760 and at 540
    // for 640.
    const double fromRight = m_outer->bounds().size.width - preview->frame().origin.x;
    // The last row repeats the first, so controls hidden at 640 and 480 must come back once there
    // is room again.
    struct Case {
        double width;
        bool viewAs, viewAsLabel, layout, layoutLabel;
    } cases[] = {
        { 760, true, true, true, true },
        // The label of the view switches would fit; it goes with them.
        { 640, false, false, true, true },
        { 480, false, false, false, false },
        { 760, true, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Narrow(c.width);
        EXPECT_EQ(c.width - preview->frame().origin.x, fromRight) << "the right-aligned button keeps its place";
        EXPECT_FALSE(preview->isHidden());
        for (Tag tag : { TNStatusViewBaseCocoa::kViewAsFormTag, TNStatusViewBaseCocoa::kViewAsListTag,
                 TNStatusViewBaseCocoa::kViewAsTableTag })
            EXPECT_EQ(Hidden(tag), !c.viewAs) << tag;
        EXPECT_EQ(Hidden(TNStatusViewBaseCocoa::kViewAsLabelTag), !c.viewAsLabel);
        EXPECT_EQ(Hidden(TNStatusViewBaseCocoa::kLayoutButtonTag), !c.layout);
        EXPECT_EQ(Hidden(TNStatusViewBaseCocoa::kLayoutLabelTag), !c.layoutLabel);
    }

    // The table name shrinks to the room left and hides when none is.
    controller.UserModeHasChangedNotification(2);
    NSView* table = m_outer->currentStatusView()->outlet(TNStatusViewBaseCocoa::kTableNameTag);
    NSView* exit = m_outer->currentStatusView()->firstRightAlignedControl();
    ASSERT_NE(exit, nullptr);
    // The area is already 760 wide after the last case, but the mode has changed since, so this
    // lays out the new view at a known width before measuring it.
    Narrow(760);
    // The name ends 5 short of the first right-aligned control.
    EXPECT_EQ(table->frame().size.width, exit->frame().origin.x - table->frame().origin.x - 5);
    // Picks the width at which 8 is left between the left edges of the name and the exit control,
    // relying on the latter keeping its distance from the right edge. With the name at 100 and the
    // control at 700, the width is 760 - (600 - 8) = 168, the control moves to 108, and the name
    // gets 8 - 5 = 3.
    const double justFits = 760 - (exit->frame().origin.x - table->frame().origin.x - 8);
    Narrow(justFits);
    EXPECT_EQ(table->frame().size.width, 3);
    EXPECT_FALSE(Hidden(TNStatusViewBaseCocoa::kTableLabelTag));
    // Four less leaves 4 between the two left edges, and 4 - 5 is negative, so the name has no
    // room and its label must go with it.
    Narrow(justFits - 4);
    EXPECT_TRUE(Hidden(TNStatusViewBaseCocoa::kTableNameTag));
    EXPECT_TRUE(Hidden(TNStatusViewBaseCocoa::kTableLabelTag));
}

// Reads the control as it is now, without an idle pass. A tag that is missing or is not a control
// records a failure and gives an empty string, so the caller goes on.
std::string Text(TNDocWindowControllerCocoa& cocoa, Tag tag)
{
    auto* control = NSDynamicCast<NSControl>(cocoa.GetOuterStatusView()->currentStatusView()->outlet(tag));
    EXPECT_NE(control, nullptr) << tag;
    return control ? control->stringValue() : std::string();
}

// The window tells its status area at its next idle pass.
bool Shows(TNDocWindow& window, TNDocWindowControllerCocoa& cocoa, Tag tag, const std::string& text)
{
    window.OnIdle(false);
    return Text(cocoa, tag) == text;
}

// Dark pixels of the window's picture in a rectangle from its top left.
int DarkPixels(NSWindow& window, const std::filesystem::path& png, int x0, int y0, int x1, int y1)
{
    // Goes through a PNG file so that the pixels counted are those of the written picture. A
    // second call with the same path replaces the first picture, so callers comparing two states
    // use two names.
    EXPECT_TRUE(HeadlessApp::writePNG(window, png.string()));
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> s(
        cairo_image_surface_create_from_png(png.c_str()), cairo_surface_destroy);
    // On a failed read cairo returns a surface in an error state, not null, so the status has to
    // be asked for.
    EXPECT_EQ(cairo_surface_status(s.get()), CAIRO_STATUS_SUCCESS);
    // Looks only at the low byte, which is blue in cairo's 32-bit formats: 0x5F counts as dark and
    // 0x60 does not. Red and green play no part, so a strong yellow would count too.
    return tn::test::CountPixels(s.get(), { x0, y0, x1, y1 }, [](uint32_t p) { return (p & 0xFF) < 0x60; });
}

int DarkPixelsOf(NSWindow& window, const NSView& view, const std::filesystem::path& png)
{
    // A null target converts to window coordinates, which run upward from the bottom, while
    // picture rows run downward from the top. In a content view 600 high, a view at y 500 with
    // height 20 gives top = 600 - 500 - 20 = 80, so rows 80 to 100 are searched. One point is
    // taken as one pixel.
    const CGRect r = view.convertRectToView(view.bounds(), nullptr);
    const int top = int(window.contentView()->bounds().size.height - r.origin.y - r.size.height);
    return DarkPixels(window, png, int(r.origin.x), top, int(r.origin.x + r.size.width), top + int(r.size.height));
}

TEST(StatusAreaWindowTest, CountsFoundSetAndSortStateShowAboveTheRecords)
{
    // A fatal assertion inside the lambda leaves only the lambda; control then returns to
    // WithBrowseWindow.
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNDocWindowControllerCocoa& cocoa = *window.GetWindowController()->GetCocoaController();
        ASSERT_NE(NSDynamicCast<TNBrowseModeStatusViewCocoa>(cocoa.GetOuterStatusView()->currentStatusView()),
            nullptr);
        EXPECT_EQ(Text(cocoa, TNStatusViewBaseCocoa::kRecordNumberTag), "1");
        EXPECT_EQ(Text(cocoa, TNStatusViewBaseCocoa::kFoundCountTag), "52");
        EXPECT_EQ(Text(cocoa, TNStatusViewBaseCocoa::kSortStateTag), "Total (Unsorted)");
        EXPECT_EQ(Text(cocoa, TNStatusViewBaseCocoa::kLayoutButtonTag),
            window.GetStatusModel()->GetCurrentLayoutName().ToUTF8());
        tn::test::TempDir dir;
        NSWindow& native = *window.GetWindowController()->GetNativeWindowPtr();
        NSView* count = cocoa.GetOuterStatusView()->currentStatusView()->outlet(TNStatusViewBaseCocoa::kFoundCountTag);
        auto darkInCount = [&](const char* name) { return DarkPixelsOf(native, *count, dir.path() / name); };
        // Taken while the count still reads 52, as a baseline for the longer text. The check that
        // it exceeds 10 makes sure the field draws something at all, so that the later comparison
        // means more than text against an empty field.
        const int before = darkInCount("before.png");
        EXPECT_GT(before, 10);

        window.GetStatusModel()->SetQuickFindControlText(u"Becker");
        // These calls return something that is false on success, hence ASSERT_FALSE around an
        // action that is meant to work.
        ASSERT_FALSE(window.GetStatusController()->PerformQuickFind());
        EXPECT_TRUE(Shows(window, cocoa, TNStatusViewBaseCocoa::kFoundCountTag, "1 found of 52"));
        // Needs no idle pass of its own, since Shows has just run one.
        EXPECT_EQ(Text(cocoa, TNStatusViewBaseCocoa::kSortStateTag), "Found (Unsorted)");
        EXPECT_GT(darkInCount("after.png"), before)
            << "the longer text draws";
        // Ends the found set, so that the count below reads 52 again and not 1 found of 52.
        ASSERT_FALSE(window.GetDataEntryModel().ShowAllRecords());
        // The record index counts from 0 and the status area from 1, so index 2 shows as 3.
        ASSERT_FALSE(window.GotoRecord(2));
        EXPECT_TRUE(Shows(window, cocoa, TNStatusViewBaseCocoa::kRecordNumberTag, "3"));
        EXPECT_EQ(Text(cocoa, TNStatusViewBaseCocoa::kFoundCountTag), "52");
    });
}

// At the window's first width the browse status area's texts fit their
// places, the longest count and sort state and the file's longest layout
// name, and no two of its shown controls overlap.
TEST(StatusAreaWindowTest, TheCountsAndTheLayoutNameFitTheirPlaces)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNDocWindowControllerCocoa& cocoa = *window.GetWindowController()->GetCocoaController();
        TNStatusViewBaseCocoa* status = cocoa.GetOuterStatusView()->currentStatusView();
        ASSERT_NE(NSDynamicCast<TNBrowseModeStatusViewCocoa>(status), nullptr);
        // The layout pop-up's title keeps this much of its frame on each side.
        constexpr double kButtonMargin = 6;
        struct Case {
            Tag tag;
            const char* text;
        };
        // The texts are only measured, never put into the controls, so the check does not need a
        // file that has such counts or is on that layout.
        for (const Case c : { Case { TNStatusViewBaseCocoa::kFoundCountTag, "205 found of 205" },
                 Case { TNStatusViewBaseCocoa::kSortStateTag, "Found (Semi-sorted)" },
                 Case { TNStatusViewBaseCocoa::kLayoutButtonTag, "Appointments by Patient" } }) {
            SCOPED_TRACE(c.text);
            NSView* view = status->outlet(c.tag);
            ASSERT_NE(view, nullptr);
            const auto* field = NSDynamicCast<NSTextField>(view);
            // A text field reports its own room for text. For the button the margin is taken off
            // both sides, so a frame 200 wide leaves 188, and its title is measured at size 12.
            const double room = field ? field->textWidth() : view->frame().size.width - 2 * kButtonMargin;
            EXPECT_LE(NSSizeOfText(c.text, field ? field->fontSize() : 12).width, room) << "the text is clipped";
        }
        std::vector<NSView*> shown;
        // Hidden controls are skipped, as they may share a place with shown ones without harm.
        for (const NSRef<NSView>& view : status->subviews())
            if (!view->isHidden())
                shown.push_back(view.get());
        // Starting j after i compares each pair once and no control with itself.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const CGRect both = CGRectIntersection(shown[i]->frame(), shown[j]->frame());
                // No shared area is enough: a control that ends at x 100 may have a neighbour that
                // starts at 100.
                EXPECT_TRUE(both.size.width <= 0 || both.size.height <= 0)
                    << "controls " << shown[i]->tag() << " and " << shown[j]->tag() << " overlap";
            }
    });
}

TEST(StatusAreaWindowTest, TheStatusAreasButtonsSwitchViewsAndModes)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNDocWindowControllerCocoa& cocoa = *window.GetWindowController()->GetCocoaController();
        // Runs the idle pass before asking for the class, so a mode change made just before has
        // had its chance to reach the status area. An empty area counts as not shown.
        auto shown = [&](const NSClass& cls) {
            auto is = [&] {
                TNStatusViewBaseCocoa* view = cocoa.GetOuterStatusView()->currentStatusView();
                return view && view->isKindOfClass(cls);
            };
            window.OnIdle(false);
            return is();
        };
        // Looks the button up afresh on every call, because a mode change replaces the current
        // view and a kept pointer would belong to the old one.
        auto button = [&](Tag tag) {
            auto* b = NSDynamicCast<NSButton>(cocoa.GetOuterStatusView()->currentStatusView()->outlet(tag));
            EXPECT_NE(b, nullptr) << tag;
            return b;
        };
        EXPECT_EQ(button(TNStatusViewBaseCocoa::kViewAsFormTag)->state(), 1);
        window.OnIdle(false);
        // No idle pass runs between this click and the checks, so the view style and the states of
        // both buttons must follow from the click itself.
        button(TNStatusViewBaseCocoa::kViewAsListTag)->performClick(nullptr);
        EXPECT_EQ(window.GetViewStyle(), View::kListView);
        EXPECT_EQ(button(TNStatusViewBaseCocoa::kViewAsListTag)->state(), 1);
        EXPECT_EQ(button(TNStatusViewBaseCocoa::kViewAsFormTag)->state(), 0);
        button(TNStatusViewBaseCocoa::kViewAsFormTag)->performClick(nullptr);
        EXPECT_EQ(window.GetViewStyle(), View::kFormView);

        button(TNStatusViewBaseCocoa::kPreviewButtonTag)->performClick(nullptr);
        EXPECT_EQ(window.GetUserMode(), View::kPreviewMode);
        // Must hold before the next click, as button searches the current view and is meant to
        // find the exit button of the preview view here.
        ASSERT_TRUE(shown(TNPreviewModeStatusViewCocoa::Class()));
        button(TNStatusViewBaseCocoa::kExitToBrowseTag)->performClick(nullptr);
        EXPECT_EQ(window.GetUserMode(), View::kBrowseMode);

        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        ASSERT_TRUE(shown(TNFindModeStatusViewCocoa::Class()));
        EXPECT_TRUE(cocoa.GetOuterStatusView()->currentBackground()->isDark());
        // The same tag as in the preview view, but in the find view it is the button that cancels
        // the find.
        button(TNStatusViewBaseCocoa::kExitToBrowseTag)->performClick(nullptr);
        EXPECT_EQ(window.GetUserMode(), View::kBrowseMode) << "Cancel Find returns to browse";
    });
}

TEST(StatusAreaWindowTest, TheToolbarShowsAboveTheStatusAreaAndItsItemsAct)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        TNDocWindowControllerCocoa& cocoa = *window.GetWindowController()->GetCocoaController();
        NSWindow& native = *window.GetWindowController()->GetNativeWindowPtr();
        window.OnIdle(false);
        NSToolbarView* strip = cocoa.GetToolbarView();
        ASSERT_NE(strip, nullptr);
        ASSERT_FALSE(strip->isHidden());
        ASSERT_EQ(strip->toolbar(), native.toolbar());
        const CGRect content = native.contentView()->bounds();
        EXPECT_EQ(strip->frame().origin.y + strip->frame().size.height, content.size.height) << "at the top";
        const CGRect status = cocoa.GetOuterStatusView()->frame();
        // With y running upward, the top edge of the status area must equal the bottom edge of the
        // toolbar strip: no gap and no overlap.
        EXPECT_EQ(status.origin.y + status.size.height, strip->frame().origin.y) << "the status area below it";

        // The record navigation shows its own view; other items are drawn.
        NSView* navigation = cocoa.browseToolbar()->navigationView();
        EXPECT_EQ(navigation->superview(), strip);
        // A plain pointer to an item held by the toolbar. It stays null if no item has the
        // identifier, which the assertion after the loop catches.
        NSToolbarItem* newRecord = nullptr;
        for (const auto& item : native.toolbar()->items())
            if (item->itemIdentifier() == "NewRecordToolbarItemIdentifier")
                newRecord = item.get();
        ASSERT_NE(newRecord, nullptr);
        const CGRect r = strip->rectOfItem(*newRecord);
        ASSERT_GT(r.size.width, 0);
        EXPECT_GE(r.origin.x, navigation->frame().origin.x + navigation->frame().size.width);
        tn::test::TempDir dir;
        // The item's label in the picture.
        ASSERT_NE(newRecord->view(), nullptr);
        EXPECT_GT(DarkPixelsOf(native, *newRecord->view(), dir.path() / "toolbar.png"), 10);
        // Mouse events carry window coordinates, so the item's rectangle is converted before its
        // centre is taken.
        const CGRect inWindow = strip->convertRectToView(r, nullptr);
        const int64_t before = window.GetStatusModel()->GetCountOfAllRecords();
        const CGPoint click { inWindow.origin.x + inWindow.size.width / 2, inWindow.origin.y + inWindow.size.height / 2 };
        // A click takes both events, press and release, at the same point and in this order.
        native.sendEvent(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, click, 0, 0, native.windowNumber(), 1));
        native.sendEvent(*NSEvent::mouseEvent(NSEventTypeLeftMouseUp, click, 0, 0, native.windowNumber(), 1));
        window.OnIdle(false);
        EXPECT_EQ(window.GetStatusModel()->GetCountOfAllRecords(), before + 1) << "a click makes a record";

        // A narrow window leaves out what does not fit.
        strip->setFrame({ strip->frame().origin, { 120, strip->frame().size.height } });
        strip->tile();
        EXPECT_EQ(strip->rectOfItem(*newRecord).size.width, 0);
        EXPECT_EQ(navigation->superview(), nullptr);
        // It is in the overflow menu, whose entry acts as the item does.
        const std::vector<NSToolbarItem*> over = strip->overflowItems();
        auto at = std::find(over.begin(), over.end(), newRecord);
        ASSERT_NE(at, over.end());
        EXPECT_GT(strip->overflowButtonRect().size.width, 0);
        NSModalAnswers::clear();
        // The answer has to be queued before the menu opens, since nobody is there to choose. Its
        // first value is the entry's position among the overflow items: 1 if the item is second in
        // the list.
        NSModalAnswers::push({ NSModalResponse(at - over.begin()), 0, nullptr });
        strip->showOverflowMenu();
        window.OnIdle(false);
        // Two more than at the start: one record from the click on the strip and one from the menu
        // entry.
        EXPECT_EQ(window.GetStatusModel()->GetCountOfAllRecords(), before + 2);
        // Drops any answer left unused, so that it can't answer a menu opened later.
        NSModalAnswers::clear();
    });
}


TEST(StatusAreaWindowTest, TheLayoutPopUpListsTheLayoutsAndTheFindViewSetsOmit)
{
    WithBrowseWindow(0.3, [](HeadlessApp& app, TNDocWindow& window) {
        TNDocWindowControllerCocoa& cocoa = *window.GetWindowController()->GetCocoaController();
        auto current = [&] {
            window.OnIdle(false);
            return cocoa.GetOuterStatusView()->currentStatusView();
        };
        auto* layouts = NSDynamicCast<NSButton>(current()->outlet(TNStatusViewBaseCocoa::kLayoutButtonTag));
        ASSERT_NE(layouts, nullptr);
        EXPECT_EQ(layouts->title(), window.GetStatusModel()->GetCurrentLayoutName().ToUTF8());
        EXPECT_TRUE(layouts->isEnabled());
        NSModalAnswers::clear();
        // Queues the first entry as the choice. The count falling to 0 after the click shows that
        // a menu came up and took the answer; without a menu it would still be 1.
        NSModalAnswers::push({ 0, 0, nullptr });
        layouts->performClick(nullptr);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the layouts menu was shown";
        NSModalAnswers::clear();
        EXPECT_NE(NSImage::imageNamed(current()->backgroundImage()), nullptr) << current()->backgroundImage();
        // The pointer over the strip shows the arrow.
        NSCursor::IBeamCursor()->set();
        TNStatusViewBaseCocoa* strip = current();
        NSWindow& native = *strip->window();
        // A point 4 in from the left edge at half height, converted to the window coordinates that
        // the event needs.
        const CGPoint over = strip->convertPointToView({ 4, strip->bounds().size.height / 2 }, nullptr);
        app.inject(NSEvent::mouseEvent(NSEventTypeMouseMoved, over, 0, 0, native.windowNumber(), 0));
        // The injected event is handled by the application's loop, which gets a short run here
        // before the cursor is read.
        app.runFor(0.01);
        EXPECT_EQ(NSCursor::currentCursor(), NSCursor::arrowCursor());

        ASSERT_FALSE(window.SetUserMode(View::kFindMode));
        TNStatusViewBaseCocoa* find = current();
        ASSERT_TRUE(find->isKindOfClass(TNFindModeStatusViewCocoa::Class()));
        EXPECT_NE(NSImage::imageNamed(find->backgroundImage()), nullptr) << find->backgroundImage();
        auto* omit = NSDynamicCast<NSButton>(find->outlet(TNStatusViewBaseCocoa::kIncludeOmitControlTag));
        ASSERT_NE(omit, nullptr);
        EXPECT_FALSE(omit->isHidden());
        EXPECT_EQ(omit->state(), 0);
        omit->performClick(nullptr);
        EXPECT_TRUE(window.GetStatusModel()->GetOmitFindRequest()) << "the request now omits";
        EXPECT_EQ(omit->state(), 1);
        omit->performClick(nullptr);
        EXPECT_FALSE(window.GetStatusModel()->GetOmitFindRequest());
        // The box is bound with validation: the value the request has already is refused, and nothing is stored.
        TNDocWindowStatusModel& keys = *cocoa.statusModel();
        int stored = 0;
        // Counts the times a value is stored for the key, which tells a refused value from one
        // stored again unchanged.
        const int token = keys.addObserverForKeyPath("omitFindRequest", [&stored](const std::string&) { ++stored; });
        // The request does not omit at this point, so 0 is the value it has already. Sending the
        // action directly leaves the state as set, whereas performClick would first switch it to
        // 1.
        omit->setState(0);
        EXPECT_FALSE(omit->sendAction(omit->action(), omit->target()));
        EXPECT_EQ(stored, 0);
        // The click switches the box from 0 to 1, which differs from the request's value, so it
        // passes validation and is stored exactly once.
        omit->performClick(nullptr);
        EXPECT_EQ(stored, 1);
        EXPECT_TRUE(window.GetStatusModel()->GetOmitFindRequest());
        // The observer holds a reference to the local counter, so it has to be removed before the
        // lambda returns.
        keys.removeObserver(token);
        ASSERT_FALSE(window.SetUserMode(View::kBrowseMode));
    });
}

}
