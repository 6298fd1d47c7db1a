/*
 * Opens real TNDocWindow objects through the DocWindowTest fixture and checks their lifetime,
 * scales, mode and layout switches, pending updates and window styles. Results are read from
 * recorded text: m_life for construction and destruction, and the Calls() lists of the control
 * manager and the render proxy manager, which a test clears just before the step it judges.
 * SetUserMode, GotoLayout and Init are wrapped in ASSERT_FALSE because a false result means they
 * succeeded. gSuppressUpdates, GlobalNeeds, the cursor stack and sAlert are shared by the whole
 * process, so tests reset them or check that they come back to their earlier value.
 */
#include "layoutmode/LMU_CommandFactory.h"
#include "layoutmode/SelectionPropMgr.h"
#include "DocWindowFixture.h"

#include "framework/ShellGlobals.h"
#include "DesignSurface/LayoutBackgroundView.h"
#include "DesignSurface/LayoutView.h"
#include "text/XTLineBreaker.h"
#include "docwindow/DocViewController.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/CursorStack.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/NotificationConsolidator.h"

#include "AppKit/NSScreen.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "AppKit/NSWindow.h"

#include <algorithm>

using namespace tn::test;
using Vireo::DataEntryView;

namespace {

// Written by SerialEnvironment before the first test and read by the DocWindowSerial test.
uint64_t gFirstSerialOfRun = 0;

// googletest runs an environment's SetUp before any test body, so the sample is taken before a
// test has opened a window, whatever order or filter the run uses.
class SerialEnvironment : public ::testing::Environment {
public:
    void SetUp() override { gFirstSerialOfRun = TNDocWindow::PeekNextSerialNumber(); }
};
// The initialiser does the work: it registers the environment during static initialisation, before
// main can start the tests. googletest owns the object and deletes it, so nothing here may.
const auto* gSerialEnv = ::testing::AddGlobalTestEnvironment(new SerialEnvironment);

// Compares whole entries, not parts of them: "size 1" is not found in a list that holds just "size
// 12". The checks on object keys rely on this.
bool Has(const std::vector<std::string>& calls, const std::string& s)
{
    return std::find(calls.begin(), calls.end(), s) != calls.end();
}

}

TEST(DocWindowSerial, TheFirstWindowOfARunIsNumberOne)
{
    EXPECT_EQ(gFirstSerialOfRun, 1u);
}

// Both lists are compared whole, so a missing, extra or reordered entry fails. A new member of the
// window has to be added at its place in both.
TEST_F(DocWindowTest, BuildsItsMembersInOrderAndFreesThemInOrder)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsReady());
    const std::vector<std::string> built = {
        "new ControlMgr",
        "new DocWindowStatusModel",
        "new DocWindowStatusController",
        "new SelectionPropMgr",
        "new DocWindowPropMgr",
        "new screen render proxies",
        "new printing render proxies",
        "new LMU_CommandFactory",
        "new DocWinControllerMac",
        "new TNDocWindowControllerCocoa",
        "new StatusViewControllerMac",
        "new FormattingViewControllerMac",
        "new ScrollerViewController",
        "new DocViewController",
        "new ToggleViewController",
    };
    EXPECT_EQ(m_life, built);
    EXPECT_FALSE(w->HasFlag(DSDocWindow::kTransitionFlag)) << "held only while Init runs";
    // One entry is the resting depth of the cursor stack; a push without its pop would show here
    // as 2.
    EXPECT_EQ(CursorStackDepth(), 1) << "Init pops what it pushed";
    EXPECT_TRUE(w->GetStatusFlags() & TNDocWindow::kStatusRefresh);
    EXPECT_TRUE(w->GetStatusFlags() & TNDocWindow::kGutterRedraw) << "the model is ready";
    // The undo manager reaches the window's factory.
    EXPECT_EQ(w->GetCommandManager().GetUndoCommandFactory(), w->GetCommandFactory());

    // Drops the construction entries so that the next comparison sees the destruction alone.
    m_life.clear();
    // Closing frees the window's members, so w must not be used after this line; the checks below
    // read m_life and the cursor state instead.
    ASSERT_TRUE(m_session.CloseWindow(*w));
    // The chain goes from the chrome inwards; the Cocoa controller lives
    // until its window is closed and released.
    const std::vector<std::string> freed = {
        "delete StatusViewControllerMac",
        "delete FormattingViewControllerMac",
        "delete ToggleViewController",
        "delete DocViewController",
        "delete ScrollerViewController",
        "delete DocWinControllerMac",
        "delete TNDocWindowControllerCocoa",
        "delete DocWindowStatusController",
        "delete DocWindowStatusModel",
        "delete screen render proxies",
        "delete printing render proxies",
        "delete LMU_CommandFactory",
        "delete DocWindowPropMgr",
        "delete SelectionPropMgr",
        "delete ControlMgr",
    };
    EXPECT_EQ(m_life, freed);
    EXPECT_EQ(CursorStackDepth(), 1);
    EXPECT_EQ(CursorShownKind(), kCursorArrow);
}

TEST_F(DocWindowTest, SerialNumbersAreNeverReused)
{
    TNDocWindow* a = Open();
    TNDocWindow* b = Open();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->GetSerialNumber(), a->GetSerialNumber() + 1);
    // Copied before the close, because b cannot be asked afterwards.
    uint64_t last = b->GetSerialNumber();
    ASSERT_TRUE(m_session.CloseWindow(*b));
    TNDocWindow* c = Open();
    ASSERT_NE(c, nullptr);
    // With a at n and b at n + 1, c must get n + 2 although b's number is free again.
    EXPECT_EQ(c->GetSerialNumber(), last + 1);
}

// Two scales are kept, one for preview and one shared by browse, find and layout. The trace is:
// browse set to 1.5, preview starts at 1.0 and is set to 0.75, browse, find and layout show 1.5,
// and preview shows 0.75 again.
TEST_F(DocWindowTest, EachModeGroupKeepsItsOwnScale)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->GetControlMgr().SetScaleSetting(1.5f);
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kPreviewMode));
    EXPECT_FLOAT_EQ(w->GetScaleSetting(), 1.0f);
    EXPECT_TRUE(w->IsInPreview());
    // While preview is active, the scale of the other group is kept aside and can still be read.
    EXPECT_FLOAT_EQ(w->GetOtherModesScale(), 1.5f);
    w->GetControlMgr().SetScaleSetting(0.75f);
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kBrowseMode));
    EXPECT_FLOAT_EQ(w->GetScaleSetting(), 1.5f);
    EXPECT_FALSE(w->IsInPreview());
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kFindMode));
    EXPECT_FLOAT_EQ(w->GetScaleSetting(), 1.5f) << "find shares the scale of browse and layout";
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kLayoutMode));
    EXPECT_FLOAT_EQ(w->GetScaleSetting(), 1.5f);
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kPreviewMode));
    EXPECT_FLOAT_EQ(w->GetScaleSetting(), 0.75f);
    EXPECT_FALSE(w->HasFlag(DSDocWindow::kTransitionFlag));
    EXPECT_EQ(CursorStackDepth(), 1);
}

TEST_F(DocWindowTest, ModeSwitchesInAFormView)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    auto& cm = w->GetControlMgr();
    auto* rp = w->GetLayoutObjectRenderProxyManager();
    // Settles work left from opening the window. Otherwise the needs-update check after the first
    // switch could see a flag that the switch did not set.
    w->UpdateWindow();
    rp->ClearCalls();
    cm.ClearCalls();

    // Browse to find re-renders the current row only and keeps the scroll position.
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kFindMode));
    EXPECT_FALSE(Has(cm.Calls(), "ScrollTo 1 1 1"));
    EXPECT_FALSE(w->GetLayoutViewNeedsUpdate());
    // Find to preview redraws all and scrolls to the top.
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kPreviewMode));
    // The call list is not cleared between the two switches. The check above found no scroll in
    // it, so this entry must come from the switch to preview.
    EXPECT_TRUE(Has(cm.Calls(), "ScrollTo 1 1 1"));
    EXPECT_TRUE(w->GetLayoutViewNeedsUpdate());

    // Leaving layout mode resets the panel containers to their default panels.
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kLayoutMode));
    // Read after layout mode has been entered, so that the count compared below covers just the
    // step of leaving it.
    int resets = w->GetPanelResets();
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kBrowseMode));
    EXPECT_EQ(w->GetPanelResets(), resets + 1);
}

TEST_F(DocWindowTest, ModeFourDoesNoModeWork)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->GetControlMgr().ClearCalls();
    // Sets both variables to 0, so a bit that the switch raised in GlobalNeeds would make the
    // comparison below fail.
    uint8_t needs = GlobalNeeds = 0;
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kPrintingMode));
    EXPECT_TRUE(w->GetControlMgr().Calls().empty());
    EXPECT_EQ(GlobalNeeds, needs);
    EXPECT_FALSE(w->HasFlag(DSDocWindow::kTransitionFlag));
}

TEST_F(DocWindowTest, SwitchingLayouts)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    uint32_t other = LayoutKey(u"Appointments");
    // Key 0 counts as not found here, so a missing layout stops the test before the switch.
    ASSERT_NE(other, 0u);
    auto* rp = w->GetLayoutObjectRenderProxyManager();
    rp->ClearCalls();
    GlobalNeeds = 0;
    // The switch may raise the count while it works but has to lower it again by the same amount.
    int before = gSuppressUpdates;
    ASSERT_FALSE(w->GotoLayout(other));
    EXPECT_EQ(w->GetLayoutKey(), other);
    EXPECT_EQ(gSuppressUpdates, before);
    EXPECT_TRUE(Has(rp->Calls(), "images invalidated"));
    EXPECT_EQ(w->GetSelectedPartIndex(), -1);
    // 0x18 covers two bits, 0x10 and 0x08. Comparing the masked value with 0x18 demands both and
    // ignores other bits.
    EXPECT_EQ(GlobalNeeds & 0x18, 0x18);
    EXPECT_TRUE(w->GetConsolidator().IsFullUpdatePending());
    EXPECT_FALSE(w->HasCachedLayoutWidth());

    // In layout mode a layout switch empties the undo history and scrolls home.
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kLayoutMode));
    // The command does nothing, since only its presence in the undo history matters.
    struct Edit : Vireo::UndoCommand {
        Vireo::Error Do() override { return {}; }
        void Undo() override {}
    };
    ASSERT_FALSE(w->GetCommandManager().Execute(std::make_unique<Edit>()));
    // Proves that the history holds something first; without this the check after the layout
    // switch would pass on an empty history.
    ASSERT_TRUE(w->GetCommandManager().CanUndo());
    w->GetControlMgr().ClearCalls();
    ASSERT_FALSE(w->GotoLayout(LayoutKey(u"Patient Form")));
    EXPECT_FALSE(w->GetCommandManager().CanUndo());
    EXPECT_TRUE(Has(w->GetControlMgr().Calls(), "ScrollTo 1 1 1"));
}

TEST_F(DocWindowTest, LayoutWidthIsCachedOutsideLayoutMode)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // Reading the width is what fills the cache, as the check on HasCachedLayoutWidth shows.
    int16_t width = w->GetLayoutWidth();
    EXPECT_EQ(width, w->GetLayout()->GetLayoutWidth());
    EXPECT_TRUE(w->HasCachedLayoutWidth());
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kFindMode));
    EXPECT_FALSE(w->HasCachedLayoutWidth()) << "a mode change drops it";
}

// A table behind the layout takes the body's fill, or the window's own
// grey when the body has none; other views keep the layout's grey.
TEST_F(DocWindowTest, ATableShowsTheBodysFillBehindTheLayout)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->UpdateWindow();
    LayoutView* view = w->GetDocViewController() ? w->GetDocViewController()->GetLayoutView() : nullptr;
    ASSERT_TRUE(view && view->GetBackgroundView());
    // The colour before the style change serves as the backdrop that the table's fill is blended
    // over below.
    const igColor form = view->GetBackgroundView()->GetBackgroundColor();
    ASSERT_FALSE(w->SetViewStyle(DataEntryView::kTableView));
    w->UpdateWindow();
    // Fetched anew, so the checks do not depend on the earlier LayoutView surviving the change of
    // style.
    view = w->GetDocViewController()->GetLayoutView();
    ASSERT_TRUE(view && view->GetBackgroundView());
    const Vireo::TNStyle::Color table = w->GetTableViewBackgroundColor();
    // The expected colour is the table's fill over the form's grey. With alpha 0.25, a table red
    // of 1 and a form red of 0.8, it is 0.25 + 0.75 * 0.8 = 0.85. A colour marked none counts as
    // alpha 0, which would leave the grey as it is.
    const float a = table.none ? 0.f : table.alpha;
    const igColor shown = view->GetBackgroundView()->GetBackgroundColor();
    EXPECT_NEAR(shown.red, table.red * a + (1 - a) * form.red, 1e-4);
    EXPECT_NEAR(shown.green, table.green * a + (1 - a) * form.green, 1e-4);
    EXPECT_NEAR(shown.blue, table.blue * a + (1 - a) * form.blue, 1e-4);
    EXPECT_FALSE(shown == form) << "the table's colour, not the form's grey";
}

// A file's options as it is made (no bit set) break Latin text at its
// spaces, not inside its words; the other settings keep their breakers.
TEST(DocWindowLineBreak, AFileWithItsOptionsAsMadeBreaksAtWords)
{
    const std::u16string text = u"after the break";
    const auto breaks = [&](uint32_t fileOptions, size_t at) {
        // Indexed by the option, not equal to it: option 3 gives flag 4, while options 0 to 2 give
        // their own number. The option must stay within 0 to 3 to index this table.
        static constexpr uint32_t kBreakerFlags[] = { 0, 1, 2, 4 }; // as XText keeps each option
        XTLineBreaker breaker(kBreakerFlags[DSDocWindow::LineBreakOptionFromFileOptions(fileOptions)]);
        return breaker.DetermineBreakStatus(text, at) != 0;
    };
    // Indexes 0 to 4 are the letters of the first word and index 5 is the space, so 1 and 5 tell a
    // break inside a word from one at its end.
    EXPECT_FALSE(breaks(0, 1)) << "inside \"after\"";
    EXPECT_TRUE(breaks(0, 5)) << "after the space";
    EXPECT_TRUE(breaks(3, 1)) << "the break-anywhere setting";
    EXPECT_EQ(DSDocWindow::LineBreakOptionFromFileOptions(1), 1);
    EXPECT_EQ(DSDocWindow::LineBreakOptionFromFileOptions(2), 2);
    // Bits above the lowest two must not reach the option: 0xff gives 3, the same as a plain 3
    // would.
    EXPECT_EQ(DSDocWindow::LineBreakOptionFromFileOptions(0xff), 3);
}

// Gives four objects different anchors, then checks which of them the render proxies are told
// about for each kind of autoresize change, for an excluded active object and for display bounds
// that stay the same.
TEST_F(DocWindowTest, AnchoredObjectsHearOfANewAutoresizeSize)
{
    using O = Vireo::LayoutObject;
    // Four objects of the stored form, anchored four ways.
    auto form = m_fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form");
    ASSERT_TRUE(form);
    std::vector<uint32_t> keys;
    {
        // The stored layout is edited before the window opens, so the window starts out with these
        // anchors.
        Vireo::LayoutObjectStore& stored = form->GetObjectStore();
        // Takes the first four top-level objects that have a width and no children.
        for (const uint32_t key : stored.GetTopLevelObjects())
            if (stored.GetObject(key)->GetBounds().Width() > 0 && stored.GetChildren(key).empty() && keys.size() < 4)
                keys.push_back(key);
        // A fatal check, because the code below indexes keys up to 3.
        ASSERT_EQ(keys.size(), 4u);
        // In the order of keys: stretched across, held at the right, held at the top left,
        // stretched down. The expect arrays below use the same order.
        const uint32_t anchors[] = { O::kAnchorLeft | O::kAnchorRight | O::kAnchorTop, O::kAnchorRight | O::kAnchorTop,
            O::kAnchorLeft | O::kAnchorTop, O::kAnchorLeft | O::kAnchorTop | O::kAnchorBottom };
        // Puts all top-level objects at the top left first, so the four chosen ones alone differ.
        // Clearing kAnchorMask before adding anchors removes old anchor bits and keeps the
        // object's other flags.
        for (const uint32_t key : stored.GetTopLevelObjects())
            stored.SetFlags(key, (stored.GetObject(key)->GetFlags() & ~uint32_t(O::kAnchorMask)) | O::kAnchorLeft | O::kAnchorTop);
        // Has to follow the loop above, which would otherwise overwrite these anchors.
        for (size_t i = 0; i < keys.size(); ++i)
            stored.SetFlags(keys[i], (stored.GetObject(keys[i])->GetFlags() & ~uint32_t(O::kAnchorMask)) | anchors[i]);
    }
    TNDocWindow* w = Open(u"Patient Form");
    ASSERT_NE(w, nullptr);
    w->UpdateWindow();
    w->RebuildLayoutViewIfNeeded();

    auto* rp = w->GetLayoutObjectRenderProxyManager();
    // One expected notice for each key, where nullptr means neither notice. A size change reaches
    // all four objects; a scale change reaches just the two with a right anchor.
    const struct {
        Vireo::TNLayout::AutoresizeChange change;
        const char* expect[4];
    } cases[] = {
        { Vireo::TNLayout::kAutoresizeSizeChanged, { "size", "position", "position", "size" } },
        { Vireo::TNLayout::kAutoresizeScaleChanged, { "size", "position", nullptr, nullptr } },
        { Vireo::TNLayout::kAutoresizeUnchanged, { nullptr, nullptr, nullptr, nullptr } },
    };
    for (const auto& c : cases) {
        rp->ClearCalls();
        w->RelayoutIfNeeded(c.change);
        for (size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE(std::to_string(int(c.change)) + " object " + std::to_string(i));
            // Both notices are looked up for each object, so a wrong one fails as well as a
            // missing one. Object 0 after a size change must have its "size" entry and must lack a
            // "position" entry.
            for (const char* notice : { "size", "position" }) {
                // The null test comes first because a std::string must not be built from a null
                // pointer.
                const bool expected = c.expect[i] && std::string(c.expect[i]) == notice;
                EXPECT_EQ(Has(rp->Calls(), std::string(notice) + " " + std::to_string(keys[i])), expected) << notice;
            }
        }
    }

    // The active object is not told on its own account.
    rp->ClearCalls();
    // keys[0] is passed as the active object. It is stretched across and would hear "size"
    // otherwise, while keys[3] shows that the rest are still told.
    EXPECT_TRUE(NotifyObjectsInListOfAutosize(w->GetLayout()->GetObjectStore(), O::kNoObjectKey, true, O::kAnchorMask, rp, keys[0]));
    EXPECT_FALSE(Has(rp->Calls(), "size " + std::to_string(keys[0])));
    EXPECT_TRUE(Has(rp->Calls(), "size " + std::to_string(keys[3])));

    // A resized window reaches them through the display bounds.
    w->LayoutDisplayBoundsNeedsUpdate();
    w->RecalcLayoutDisplayBoundsIfNeeded(false);
    rp->ClearCalls();
    w->LayoutDisplayBoundsNeedsUpdate();
    w->RecalcLayoutDisplayBoundsIfNeeded(false);
    EXPECT_FALSE(Has(rp->Calls(), "size " + std::to_string(keys[0]))) << "nothing changed";
}

TEST_F(DocWindowTest, AClosingWindowSendsNothingMore)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->UpdateWindow();
    // Queues a notice, so that the empty consolidator below shows that closing dropped it.
    w->GetConsolidator().OnChartCacheFlushed();
    w->OnReallyClosingWindow();
    EXPECT_FALSE(w->GetConsolidator().HasPendingNotifications());
    // Showing normally again makes everything pending.
    w->OnWindowVisibleStateChange(2, 0);
    EXPECT_TRUE(w->GetConsolidator().IsFullUpdatePending());
}

TEST_F(DocWindowTest, UpdatesWaitWhileSuppressed)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->UpdateWindow();
    auto* rp = w->GetLayoutObjectRenderProxyManager();
    rp->ClearCalls();
    // Queued before the suppression starts, so the first UpdateWindow has something to hold back.
    w->GetConsolidator().OnChartCacheFlushed();
    ++gSuppressUpdates;
    EXPECT_TRUE(w->ShouldPostponeUpdate());
    w->UpdateWindow();
    EXPECT_TRUE(rp->Calls().empty());
    // The counter is shared by the process, so it has to be lowered again. The checks between the
    // two steps are EXPECT, which lets the test reach this line even when one fails.
    --gSuppressUpdates;
    w->UpdateWindow();
    // The held notice arrives once and nothing else comes with it.
    EXPECT_EQ(rp->Calls(), (std::vector<std::string> { "chart cache flushed" }));
}

TEST_F(DocWindowTest, ANewWindowLikeAnotherTakesItsScalesAndControlState)
{
    TNDocWindow* source = Open();
    ASSERT_NE(source, nullptr);
    // Set in browse mode, then 0.5 in preview, so the source carries two different scales and the
    // clone shows which one went where.
    source->GetControlMgr().SetScaleSetting(1.25f);
    ASSERT_FALSE(source->SetUserMode(DataEntryView::kPreviewMode));
    source->GetControlMgr().SetScaleSetting(0.5f);
    source->GetControlMgr().SetCurrentTool(3);
    Vireo::CharacterStyle large;
    large.size = 30;
    source->GetSelectionPropMgr().GetSelectionAttrs().SetTextStyle(large);
    // Cleared after the source was built, so the counts at the end concern the clone alone.
    m_life.clear();
    {
        // The block ends the clone's life: its last reference goes at the closing brace, before
        // m_life is examined. The values up to Init are checked first because the constructor
        // itself has to copy them.
        auto clone = Vireo::MakeRefCounted<TNDocWindow>(*source, source->GetLayoutKey(), nullptr, nullptr, 0);
        EXPECT_EQ(clone->GetSerialNumber(), source->GetSerialNumber() + 1);
        EXPECT_EQ(clone->GetUserMode(), DataEntryView::kPreviewMode);
        EXPECT_FLOAT_EQ(clone->GetScaleSetting(), 0.5f);
        EXPECT_FLOAT_EQ(clone->GetPreviewScale(), 0.5f) << "the scale in use is the clone's preview scale";
        EXPECT_FLOAT_EQ(clone->GetOtherModesScale(), 1.25f);
        EXPECT_EQ(clone->GetControlMgr().GetCurrentTool(), 3);
        EXPECT_EQ(source->GetSelectionPropMgr().GetSelectionAttrs().GetTextStyle().size, 30.f)
            << "making the clone leaves the source's selection attributes";
        ASSERT_FALSE(clone->Init());
        EXPECT_TRUE(clone->IsInPreview());
    }
    EXPECT_EQ(std::count(m_life.begin(), m_life.end(), "delete ControlMgr"), 1);
    // The control manager goes last, as it does for a window that was opened and closed in the
    // usual way.
    EXPECT_EQ(m_life.back(), "delete ControlMgr");
}

TEST_F(DocWindowTest, APendingErrorIsShownOnceAtTheNextIdle)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // The last request outlives a test, so an older one is cleared to make the empty result below
    // mean something.
    sAlert.ClearLastRequest();
    w->SetPendingError(Vireo::Error(200));
    EXPECT_EQ(sAlert.GetLastRequest(), std::nullopt) << "not before the idle";
    w->NotifyIdle();
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(sAlert.GetLastRequest());
    EXPECT_EQ(sAlert.GetLastRequest()->templateID, 10000);
    // Showing the error clears both the stored code and the status flag, which is why the second
    // idle below shows nothing.
    EXPECT_EQ(w->GetPendingError().Code(), 0);
    EXPECT_FALSE(w->GetStatusFlags() & TNDocWindow::kErrorPending);
    sAlert.ClearLastRequest();
    w->NotifyIdle();
    EXPECT_FALSE(sAlert.GetLastRequest());
}

namespace {

TEST_F(DocWindowTest, EachModeKeepsItsOwnFormattingBarAndAScriptCanSuppressIt)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsStatusAreaVisible());
    EXPECT_FALSE(w->IsFormattingBarVisible());
    w->SetFormattingBarVisible(false);
    EXPECT_FALSE(w->IsFormattingBarVisible()) << "without toggle only a redraw";
    w->SetFormattingBarVisible(true);
    EXPECT_TRUE(w->IsFormattingBarVisible());
    ASSERT_FALSE(w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
    EXPECT_FALSE(w->IsFormattingBarVisible()) << "layout mode has a bar of its own";
    w->SetFormattingBarVisible(true);
    EXPECT_TRUE(w->IsFormattingBarVisible());
    // Set while in layout mode, where it has no effect; it starts to count on the return to
    // browse. Clearing it brings the browse bar back without another call, since the flag hides
    // the bar but keeps its own setting.
    w->SetFlag(Vireo::TNWindowModel::kFlagNoFormattingBar, true);
    EXPECT_TRUE(w->IsFormattingBarVisible()) << "the suppression is for browse and find mode";
    ASSERT_FALSE(w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    EXPECT_FALSE(w->IsFormattingBarVisible());
    w->SetFlag(Vireo::TNWindowModel::kFlagNoFormattingBar, false);
    EXPECT_TRUE(w->IsFormattingBarVisible());

    // The status area's state is the window's flag, which the table menus read too.
    w->SetStatusAreaVisible(false);
    EXPECT_FALSE(w->IsStatusAreaVisible());
    EXPECT_FALSE(w->HasFlag(Vireo::TNWindowModel::kFlagStatusArea));
    TNDocWindow* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsStatusAreaVisible()) << "a new window shows its status area";
}

// Changing the style can replace the native window and its controller, so both are fetched again
// after each change that takes effect.
TEST_F(DocWindowTest, TheKioskStyleRecreatesTheWindowBorderlessOverItsScreen)
{
    TNDocWindow* w = Open();
    ASSERT_NE(w, nullptr);
    // Shown first, so that the visibility checks after each change prove that the new window was
    // shown again.
    w->ShowWindow();
    ASSERT_TRUE(w->IsVisible());
    DocWinControllerMac* normal = w->GetWindowController();
    ASSERT_TRUE(normal && normal->GetNativeWindowPtr());
    EXPECT_NE(normal->GetNativeWindowPtr()->styleMask(), NSWindowStyleMaskBorderless);

    w->ChangeWindowStyle(7);
    EXPECT_EQ(w->GetWindowController(), normal) << "other appearances change nothing";

    w->ChangeWindowStyle(1);
    ASSERT_TRUE(w->GetWindowController() && w->GetWindowController()->GetNativeWindowPtr());
    NSWindow* kiosk = w->GetWindowController()->GetNativeWindowPtr();
    EXPECT_TRUE(w->HasKioskStyle());
    EXPECT_EQ(kiosk->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_TRUE(w->IsVisible()) << "shown again";
    Vireo::XRect bounds;
    w->GetWindowController()->GetWindowBounds(bounds);
    // AppKit lists the screen with the menu bar first. Its size may be fractional, so it is cut to
    // int to match the integer bounds.
    const auto screen = NSScreen::screens().front()->frame();
    EXPECT_EQ(bounds.right - bounds.left, int(screen.size.width));
    EXPECT_EQ(bounds.bottom - bounds.top, int(screen.size.height));

    w->ChangeWindowStyle(0);
    EXPECT_FALSE(w->HasKioskStyle());
    ASSERT_TRUE(w->GetWindowController()->GetNativeWindowPtr());
    EXPECT_NE(w->GetWindowController()->GetNativeWindowPtr()->styleMask(), NSWindowStyleMaskBorderless);
    EXPECT_TRUE(w->IsVisible());
    // Recreating the window twice must leave the suppression count balanced.
    EXPECT_EQ(gSuppressUpdates, 0);
}

}
