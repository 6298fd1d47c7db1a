/*
 * Drives the control manager of an open document window and checks zooming, record and page
 * navigation, the mode menu, the Continue button and the layout tools. The fixture opens a window
 * for each test, and its helpers read the book values back after an action. Several tests run a
 * table of cases on that one window, so a case either restores a known start or builds on the case
 * before it. Preview pages and custom menus go in through static setters of ControlMgr and are not
 * tied to one window, so a test that installs them also takes them out again. Recorded calls, such
 * as InvalZoomControls, show work that changes no value.
 */
#include "DocWindowFixture.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWindowStatusModel.h"
#include "RecordingStatusReceiver.h"
#include "docwindow/NDSDocumentView.h"
#include "docwindow/NotificationConsolidator.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tn::test;
using Vireo::DataEntryView;

namespace {

// Matches a recorded call as a whole string, not as a part of a longer one.
bool Has(const std::vector<std::string>& calls, const std::string& s)
{
    return std::find(calls.begin(), calls.end(), s) != calls.end();
}

class ControlMgrTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        m_w = Open();
        // A fatal failure in SetUp keeps Google Test from running the test body, so the tests can
        // use m_w without checking it.
        ASSERT_NE(m_w, nullptr);
    }
    ControlMgr& Cm() { return m_w->GetControlMgr(); }
    // The book value shown, counted from 1. The start value -7 is no possible position, so a call
    // that leaves its arguments alone shows up as -7 instead of a plausible number.
    long long Current()
    {
        long long current = -7, count = -7;
        Cm().GetBookValues(current, count);
        return current;
    }
    // The total from the same call: the rows of the found set in browse mode, the pages known so
    // far in preview mode.
    long long Count()
    {
        long long current = -7, count = -7;
        Cm().GetBookValues(current, count);
        return count;
    }

    // Set anew by SetUp for each test and not deleted by this class.
    TNDocWindow* m_w = nullptr;
};

}

TEST_F(ControlMgrTest, ZoomStepsUpAndDown)
{
    struct Case {
        float from;
        bool in;
        float to;
    };
    const Case cases[] = {
        { 0.6f, true, 0.75f }, { 2.5f, true, 3.0f }, { 3.0f, true, 4.0f }, { 4.0f, true, 4.0f },
        { 0.25f, true, 0.5f }, { 1.0f, true, 1.5f }, { 0.3f, false, 0.25f }, { 4.0f, false, 3.0f },
        { 2.5f, false, 2.0f }, { 1.0f, false, 0.75f }, { 0.5f, false, 0.25f }, { 0.25f, false, 0.25f },
        { 1.5f, false, 1.0f },
    };
    for (const Case& c : cases) {
        // ScaleTo returns an error object that converts to true on failure, so ASSERT_FALSE means
        // that the call succeeded. The start factor is then read back, so that a wrong start is
        // not taken for a wrong step.
        ASSERT_FALSE(Cm().ScaleTo(c.from));
        ASSERT_FLOAT_EQ(Cm().GetScaleSetting(), c.from);
        if (c.in)
            Cm().DoZoomInCommand();
        else
            Cm().DoZoomOutCommand();
        EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), c.to) << c.from << (c.in ? " in" : " out");
    }
}

// Three outcomes are told apart: a positive factor outside 0.25 to 4.0 is clamped without an
// error, zero toggles, and a negative factor or NaN is refused and leaves the setting alone. The
// tiny 1e-30 is still positive, so it clamps to 0.25 and does not toggle, while -0.0 compares
// equal to zero and does.
TEST_F(ControlMgrTest, ScaleToClampsAndRejectsBadFactors)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float factor;
        bool rejected;
        float result;
    };
    // Each case starts at 150 %.
    const Case cases[] = {
        { 0.1f, false, 0.25f }, { 1e-30f, false, 0.25f }, { 0.25f, false, 0.25f }, { 0.2499f, false, 0.25f },
        { 0.26f, false, 0.26f }, { 4.0f, false, 4.0f }, { 4.0001f, false, 4.0f }, { 100.0f, false, 4.0f },
        { inf, false, 4.0f }, { 0.0f, false, 1.0f }, { -0.0f, false, 1.0f }, { -0.5f, true, 1.5f },
        { -inf, true, 1.5f }, { nan, true, 1.5f },
    };
    for (const Case& c : cases) {
        // The start matters to the expected results: zero toggles from 1.5 to 1.0, and a refused
        // factor is recognised by the 1.5 that remains.
        ASSERT_FALSE(Cm().ScaleTo(1.5f));
        Vireo::Error e = Cm().ScaleTo(c.factor);
        EXPECT_EQ(bool(e), c.rejected) << c.factor;
        EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), c.result) << c.factor;
        // The two limits come from different objects, the lower one from the window and the upper
        // one from its control manager.
        EXPECT_GE(Cm().GetScaleSetting(), m_w->GetMinZoomFactorAllowed());
        EXPECT_LE(Cm().GetScaleSetting(), Cm().GetMaxZoomFactorAllowed());
    }
}

TEST_F(ControlMgrTest, ToggleZoomRemembersTheLastOtherFactor)
{
    // Drops what was recorded while the window opened, so that the exact comparison below sees
    // only the toggle.
    Cm().ClearCalls();
    Cm().DoToggleZoomCommand();
    EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), 1.0f);
    EXPECT_EQ(Cm().Calls(), std::vector<std::string>{ "InvalZoomControls" }) << "nothing to toggle to";

    // Leaving 1.0 for 1.5 gives the toggle its second factor. The command then swaps the pair: 1.5
    // to 1.0 with 1.5 remembered, and back to 1.5.
    ASSERT_FALSE(Cm().ScaleTo(1.5f));
    Cm().DoToggleZoomCommand();
    EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), 1.0f);
    EXPECT_FLOAT_EQ(Cm().GetToggleScale(), 1.5f);
    Cm().DoToggleZoomCommand();
    EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), 1.5f);
    // A zoom request of 0 toggles too.
    ASSERT_FALSE(Cm().ScaleTo(0.0f));
    // From 1.5 the first zero gives 1.0 and the second gives 1.5 again, the same pair the command
    // swaps.
    EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), 1.0f);
    ASSERT_FALSE(Cm().ScaleTo(0.0f));
    EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), 1.5f);
}

TEST_F(ControlMgrTest, ALockedZoomIgnoresEveryZoomCommand)
{
    ASSERT_FALSE(Cm().ScaleTo(1.5f));
    // The lock is a flag of the window, not of the control manager, and it is set after the factor
    // has been brought to 1.5.
    m_w->SetFlag(ControlMgr::kZoomLockedFlag, true);
    Cm().DoZoomInCommand();
    Cm().DoZoomOutCommand();
    Cm().DoToggleZoomCommand();
    // The general entry, which takes a command number, has to respect the lock as the separate
    // commands do.
    Cm().DoZoomCommand(cmd::kZoomIn);
    EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), 1.5f);
    m_w->SetFlag(ControlMgr::kZoomLockedFlag, false);
    // The same command now steps from 1.5 to 2.0, which shows that the flag stopped it before and
    // not the end of the range.
    Cm().DoZoomInCommand();
    EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), 2.0f);
}

// ScaleTo only notes the new factor with the window's consolidator; UpdateWindow then carries it
// into the transform of the document view. Code that reads the transform between the two still
// sees the old scale.
TEST_F(ControlMgrTest, AScaleChangeIsAppliedByTheNextDisplayPass)
{
    DocViewController* doc = m_w->GetDocViewController();
    ASSERT_NE(doc, nullptr);
    // Reads the horizontal scale from the view's transform afresh at each call, so the same lambda
    // serves before and after the pass.
    auto scaleShown = [doc] { return doc->GetDocumentView()->GetAffineTransform().a; };
    // Sends whatever opening the window left pending, so that the scale change is the one thing
    // the next pass is checked for.
    m_w->UpdateWindow();
    ASSERT_FALSE(Cm().ScaleTo(2.0f));
    EXPECT_TRUE(m_w->GetConsolidator().IsScaleFactorPending());
    EXPECT_DOUBLE_EQ(scaleShown(), 1.0) << "not before the pass";
    m_w->UpdateWindow();
    EXPECT_FALSE(m_w->GetConsolidator().IsScaleFactorPending());
    EXPECT_DOUBLE_EQ(scaleShown(), 2.0);
    EXPECT_FALSE(m_w->HasFlag(DSDocWindow::kTransitionFlag));

    // The same factor again only redraws the zoom controls.
    Cm().ClearCalls();
    ASSERT_FALSE(Cm().ScaleTo(2.0f));
    EXPECT_FALSE(m_w->GetConsolidator().IsScaleFactorPending());
    EXPECT_EQ(Cm().Calls(), std::vector<std::string>{ "InvalZoomControls" });
}

// Book values count from 1 and the window's cursor from 0, so book value 2 goes with cursor 1.
// Moving past either end leaves the position alone and reports no error.
TEST_F(ControlMgrTest, RecordNavigationOverTheFoundSet)
{
    const long long count = Count();
    // With three records or more, the second is neither first nor last, so moves from it are not
    // stopped at an end.
    ASSERT_GE(count, 3) << "the primary file's first layout shows several records";
    EXPECT_EQ(count, m_w->GetRowSet()->GetRowCount());
    EXPECT_EQ(Current(), 1);

    Cm().AdvanceBook(false);
    EXPECT_EQ(Current(), 1) << "previous on the first record does nothing";
    Cm().AdvanceBook(true);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(m_w->GetCursor(), 1);

    // ApplyBookValue writes the clamped value back through its argument, so it needs a variable of
    // its own and cannot be given the const count.
    long long last = count;
    ASSERT_FALSE(Cm().ApplyBookValue(last, false));
    EXPECT_EQ(Current(), count);
    Cm().AdvanceBook(true);
    EXPECT_EQ(Current(), count) << "next on the last record does nothing";
    Cm().AdvanceBook(false);
    EXPECT_EQ(Current(), count - 1);

    struct Case {
        long long asked;
        long long shown;
    };
    // With 5 records, for example, 0 and -5 become 1, while 6 and the largest book value become 5.
    const Case cases[] = { { 0, 1 }, { -5, 1 }, { 1, 1 }, { 2, 2 }, { count, count }, { count + 1, count },
        { ControlMgr::kMaxBookValue, count } };
    for (const Case& c : cases) {
        long long value = c.asked;
        EXPECT_FALSE(Cm().ApplyBookValue(value, true)) << c.asked;
        EXPECT_EQ(value, c.shown) << "the clamped value is written back";
        EXPECT_EQ(Current(), c.shown);
        EXPECT_EQ(m_w->GetCursor(), c.shown - 1);
    }
    // Moving about, even with values out of range, must not change the size of the found set.
    EXPECT_EQ(Count(), count);
}

TEST_F(ControlMgrTest, LayoutModeLeavesTheBookValues)
{
    ASSERT_FALSE(m_w->SetUserMode(DataEntryView::kLayoutMode));
    long long current = -7, count = -7;
    Cm().GetBookValues(current, count);
    // In layout mode GetBookValues writes to neither argument, so a caller has to give both a
    // value beforehand.
    EXPECT_EQ(current, -7);
    EXPECT_EQ(count, -7);
}

TEST_F(ControlMgrTest, ModePopupAndModeText)
{
    NSMenu* menu = ControlMgr::GetModePopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ControlMgr::GetModePopupMenu(), menu) << "one menu shared by all windows";
    ASSERT_EQ(menu->numberOfItems(), 3);
    // The tags do not rise with the position in the menu: Find, with 49158, stands before Preview,
    // with 49157. There is no item for layout mode, although GetModeText has a name for it.
    EXPECT_EQ(menu->itemAtIndex(0)->tag(), 49155);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Browse");
    EXPECT_EQ(menu->itemAtIndex(1)->tag(), 49158);
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "Find");
    EXPECT_EQ(menu->itemAtIndex(2)->tag(), 49157);
    EXPECT_EQ(menu->itemAtIndex(2)->title(), "Preview");

    struct Case {
        int16_t mode;
        const char* text;
    };
    const Case cases[] = { { DataEntryView::kBrowseMode, "Browse" }, { DataEntryView::kFindMode, "Find" },
        { DataEntryView::kLayoutMode, "Layout" }, { DataEntryView::kPreviewMode, "Preview" },
        { DataEntryView::kPrintingMode, "unchanged" } };
    // The text is filled in again for each mode because GetModeText leaves it untouched for a mode
    // without a name. Printing mode is that case, and the word "unchanged" survives.
    for (const Case& c : cases) {
        ASSERT_FALSE(m_w->SetUserMode(c.mode));
        Vireo::unistring text = u"unchanged";
        Cm().GetModeText(text);
        EXPECT_EQ(text.ToUTF8(), c.text) << c.mode;
    }
    // Gives up the shared menu, so the pointer in menu is not used from here on.
    ControlMgr::Shutdown();
    EXPECT_NE(ControlMgr::GetModePopupMenu(), nullptr) << "made again after a shutdown";
    // The request above made the shared menu again, so it is given up once more and does not stay
    // for the next test.
    ControlMgr::Shutdown();
}

TEST_F(ControlMgrTest, ContinueWithNothingToContinueReportsError3)
{
    // In browse mode there is no find to perform, so the call answers with code 3 and must leave
    // the mode as it was.
    EXPECT_EQ(Cm().ContinueButton(false, false, false).Code(), 3);
    EXPECT_EQ(m_w->GetUserMode(), DataEntryView::kBrowseMode);
}

TEST_F(ControlMgrTest, ContinueInFindModePerformsTheFind)
{
    ASSERT_FALSE(m_w->SetUserMode(DataEntryView::kFindMode));
    // Cleared after the change of mode, so that a recorded FindRecords can only come from the
    // button.
    Cm().ClearCalls();
    Vireo::Error e = Cm().ContinueButton(false, false, false);
    EXPECT_TRUE(Has(Cm().Calls(), "FindRecords"));
    // An empty request finds every record and the window shows them in browse mode.
    EXPECT_FALSE(e) << e.Code();
    EXPECT_EQ(m_w->GetUserMode(), DataEntryView::kBrowseMode);
}

TEST_F(ControlMgrTest, ACloneCopiesTheControlState)
{
    // Going to 1.5 and back to 1.0 leaves 1.5 as the remembered factor while the current one is
    // 1.0, so the clone is seen to copy the remembered factor and not the current one.
    ASSERT_FALSE(Cm().ScaleTo(1.5f));
    ASSERT_FALSE(Cm().ScaleTo(1.0f));
    // The second argument asks for the tool to be locked, which the clone must take over along
    // with the tool number.
    Cm().ChangeCurrentTool(5, true);
    auto clone = Vireo::MakeRefCounted<TNDocWindow>(*m_w, m_w->GetLayoutKey(), nullptr, nullptr, 0);
    EXPECT_FLOAT_EQ(clone->GetControlMgr().GetToggleScale(), 1.5f);
    EXPECT_EQ(clone->GetControlMgr().GetCurrentTool(), 5);
    EXPECT_TRUE(clone->GetControlMgr().IsToolLocked());
}

namespace {

// Pages of a preview: eight known so far, of a count known or not.
struct FakePages {
    // The page shown, counted from 1. The set-up callback is what moves it.
    long long current = 1;
    // The highest page known so far, which the control manager reports as the count.
    long long cached = 8;
    bool allKnown = false;
    // The pages asked for, in the order of the requests.
    std::vector<long long> setUp;

    void Install()
    {
        // The callbacks hold a pointer to this object, so it must stay where it is for as long as
        // they are installed.
        ControlMgr::SetPreviewPages({ [this](const TNDocWindow&) { return current; },
            [this](const TNDocWindow&, bool) { return cached; }, [this](const TNDocWindow&) { return allKnown; },
            [this](TNDocWindow&, long long page) {
                // Setting up a page beyond the known ones extends them: with 8 known, page 20
                // raises the number to 20, while page 3 leaves it at 8.
                setUp.push_back(page);
                current = page;
                cached = std::max(cached, page);
                return Vireo::Error();
            } });
    }
    // Takes the callbacks out before the object they point to is gone, even when a failed
    // assertion ends the test early.
    ~FakePages() { ControlMgr::SetPreviewPages({}); }
};

}

TEST_F(ControlMgrTest, PreviewPagesBeyondThoseKnownAreLaidOutOnTheWay)
{
    FakePages pages;
    // Installed before preview mode is entered, so that the window gets its pages from here from
    // the start.
    pages.Install();
    ASSERT_FALSE(m_w->SetUserMode(DataEntryView::kPreviewMode));
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Count(), 8);

    struct Case {
        bool allKnown;
        long long asked;
        long long shown;
    };
    // The cases build on each other. While the count is open, page 20 is laid out although only 8
    // are known; once all are known, a request for 40 is clamped to the 20 reached before.
    const Case cases[] = { { false, 3, 3 }, { false, 0, 1 }, { false, 20, 20 }, { true, 40, 20 }, { true, -2, 1 } };
    for (const Case& c : cases) {
        pages.allKnown = c.allKnown;
        long long value = c.asked;
        EXPECT_FALSE(Cm().ApplyBookValue(value, true)) << c.asked;
        EXPECT_EQ(value, c.shown) << c.asked;
        EXPECT_EQ(Current(), c.shown) << c.asked;
    }
    long long last = 20;
    ASSERT_FALSE(Cm().ApplyBookValue(last, false));
    // Forgets the requests made so far, so that the list holds only what the two AdvanceBook calls
    // ask for. All pages still count as known from the last case.
    pages.setUp.clear();
    Cm().AdvanceBook(true);
    EXPECT_TRUE(pages.setUp.empty()) << "next on the last known page does nothing";
    Cm().AdvanceBook(false);
    // Page 19 was within the known pages, yet turning to it still goes through the set-up
    // callback.
    EXPECT_EQ(pages.setUp, std::vector<long long> { 19 });
}

TEST_F(ControlMgrTest, AnInstalledCustomMenuSetMayTakeTheCommand)
{
    std::vector<unsigned> taken;
    // A handler that returns true has taken the command, and the built-in action is left out. It
    // refers to the local list, so it must be removed before the test returns.
    ControlMgr::SetCustomMenus({ [&](TNDocWindow&, unsigned command) {
                                    taken.push_back(command);
                                    return true;
                                },
        nullptr, nullptr });
    Cm().DoZoomInCommand();
    EXPECT_FLOAT_EQ(Cm().GetScaleSetting(), 1.0f);
    ASSERT_FALSE(m_w->SetUserMode(DataEntryView::kFindMode));
    Cm().ClearCalls();
    // With true as its second argument the button offers kContinueAndCancel. A command that was
    // taken counts as success, so no error comes back although no find was performed.
    EXPECT_FALSE(Cm().ContinueButton(false, true, false));
    EXPECT_FALSE(Has(Cm().Calls(), "FindRecords"));
    EXPECT_EQ(m_w->GetUserMode(), DataEntryView::kFindMode);
    // The exact list also shows that SetUserMode, called directly, does not go through the
    // handler.
    EXPECT_EQ(taken, (std::vector<unsigned> { cmd::kZoomIn, cmd::kContinueAndCancel }));
    ControlMgr::SetCustomMenus({});
}

// The current mode keeps its built-in item even when the bar does not know it: find mode gives
// 60001, 49158, 60003. Other modes appear only with the bar's own number, and layout mode gets no
// item although it is current.
TEST_F(ControlMgrTest, ACustomMenuBarsModeMenuHoldsOnlyTheModesItKnows)
{
    // The bar knows browse (as 60001) and preview (as 60003), not find.
    auto customID = [](unsigned command) -> std::optional<unsigned> {
        if (command == cmd::kBrowseMode)
            return 60001;
        if (command == cmd::kPreviewMode)
            return 60003;
        // An empty answer tells the builder that the bar has no such command.
        return std::nullopt;
    };
    struct Case {
        int16_t mode;
        std::vector<NSInteger> tags;
    };
    const Case cases[] = { { DataEntryView::kBrowseMode, { 49155, 60003 } },
        { DataEntryView::kFindMode, { 60001, 49158, 60003 } }, { DataEntryView::kLayoutMode, { 60001, 60003 } } };
    for (const Case& c : cases) {
        NSRef<NSMenu> menu = ControlMgr::BuildCustomModeMenu(c.mode, customID);
        std::vector<NSInteger> tags;
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            tags.push_back(menu->itemAtIndex(i)->tag());
        EXPECT_EQ(tags, c.tags) << c.mode;
    }
    // The callback hands out a bare pointer, so this reference keeps the menu alive for as long as
    // the callback is installed.
    NSRef<NSMenu> held = ControlMgr::BuildCustomModeMenu(DataEntryView::kBrowseMode, customID);
    ControlMgr::SetCustomMenus({ nullptr, [&](TNDocWindow&) { return held.get(); }, nullptr });
    EXPECT_EQ(ControlMgr::GetModePopupMenu(*m_w), held.get());
    ControlMgr::SetCustomMenus({});
    // Without custom menus, asking for a window's menu gives the shared one again.
    EXPECT_EQ(ControlMgr::GetModePopupMenu(*m_w), ControlMgr::GetModePopupMenu());
}

TEST_F(ControlMgrTest, ToolsAndTheirModesTellTheStatusModel)
{
    // The window's Cocoa side holds the model's one receiver: listen in its place.
    DocWindowStatusModel* status = m_w->GetStatusModel();
    IDocWindowStatusReceiver* cocoa = status->GetReceiver();
    // The old receiver is kept in cocoa and has to make room first, as the model holds only one at
    // a time.
    status->Detach(cocoa);
    tn::test::RecordingStatusReceiver receiver;
    ASSERT_TRUE(status->Attach(&receiver));
    auto changes = [&receiver] { return receiver.Count("LayoutTool"); };
    // The checks count from here, so that anything sent on attaching does not matter.
    const auto before = changes();
    Cm().SetCurrentFieldToolMode(2);
    Cm().SetCurrentPanelToolMode(1);
    Cm().SetCurrentButtonToolMode(3);
    Cm().SetCurrentShapeToolMode(4);
    Cm().ChangeCurrentTool(6, false);
    // Five calls, five messages: each setter tells the model exactly once.
    EXPECT_EQ(changes(), before + 5);
    EXPECT_EQ(Cm().GetCurrentFieldToolMode(), 2);
    EXPECT_EQ(Cm().GetCurrentShapeToolMode(), 4);
    EXPECT_EQ(Cm().GetCurrentTool(), 6);
    EXPECT_EQ(Cm().GetPreviousTool(), 2) << "a plain change keeps the previous tool";

    // The toggle goes to the pointer and back to the tool in use.
    Cm().SetCurrentTool(ControlMgr::kToggleTool);
    // kToggleTool is a request and does not become the current tool. Going to the pointer locks
    // it; the second toggle brings back tool 6 and removes the lock.
    EXPECT_EQ(Cm().GetCurrentTool(), ControlMgr::kPointerTool);
    EXPECT_TRUE(Cm().IsToolLocked());
    Cm().SetCurrentTool(ControlMgr::kToggleTool);
    EXPECT_EQ(Cm().GetCurrentTool(), 6);
    EXPECT_FALSE(Cm().IsToolLocked());
    // The receiver is a local object, so it leaves the model before it goes out of scope, and the
    // window gets its own receiver back.
    status->Detach(&receiver);
    status->Attach(cocoa);
}
