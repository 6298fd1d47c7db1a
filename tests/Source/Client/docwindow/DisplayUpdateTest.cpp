/*
 * Checks when a document window redraws and what it brings up to date. Changes reported to the
 * window gather in its consolidator, and UpdateWindow runs a render pass that sends them unless
 * something postpones it. The pass counter, read before and after, tells whether a pass took
 * place. Suppression, running tasks and drawing already in progress hold a pass back, and the
 * tests release each of them again to see the waiting changes go out. Later tests follow status
 * flags, pending errors, cached bounds and the scrolling of lists.
 */
#include "DocWindowFixture.h"

#include "framework/ShellGlobals.h"
#include "Plinth/Task.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NovaLayoutViewController.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/ScrollerViewController.h"
#include "Lattice/ScrollView.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "Trellis/DataEntryModel.h"

#include <functional>

using namespace tn::test;

namespace {

class DisplayUpdateTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        m_w = Open();
        ASSERT_NE(m_w, nullptr);
        // Opening leaves changes pending, so one pass is run here; the tests can then take a
        // pending update as the result of their own calls.
        m_w->UpdateWindow();
        ASSERT_FALSE(m_w->GetConsolidator().IsFullUpdatePending());
    }
    // Not a mere question: it asks for a pass, and when one runs, the gathered changes are sent.
    // The counter must rise by exactly one, so two passes would count as a failure too.
    bool PassRuns()
    {
        int before = m_w->GetRenderPassCount();
        m_w->UpdateWindow();
        return m_w->GetRenderPassCount() == before + 1;
    }

    TNDocWindow* m_w = nullptr;
};

}

// Three reports of different kinds are made before any pass. One pass must send them all and leave
// nothing for a second.
TEST_F(DisplayUpdateTest, ChangesGatheredBetweenPassesAreSentByOnePass)
{
    m_w->OnDataChange();
    m_w->OnRowCountChange();
    m_w->OnDataChange(m_w->GetCurrentRecordID());
    EXPECT_TRUE(m_w->GetConsolidator().IsFullUpdatePending());
    EXPECT_TRUE(PassRuns());
    EXPECT_FALSE(m_w->GetConsolidator().IsFullUpdatePending());
    EXPECT_FALSE(m_w->GetConsolidator().HasPendingNotifications());
    EXPECT_EQ(m_w->GetUpdateNesting(), 0) << "the drawing is bracketed and the bracket closed";
}

TEST_F(DisplayUpdateTest, PassesWaitWhileUpdatesAreSuppressed)
{
    // A global counter, so each increase needs its decrease or later tests would not draw. Only
    // EXPECT checks stand in between, because an ASSERT could leave the test with the counter
    // raised.
    ++gSuppressUpdates;
    m_w->OnDataChange();
    EXPECT_TRUE(m_w->ShouldPostponeUpdate());
    EXPECT_FALSE(PassRuns());
    EXPECT_TRUE(m_w->GetConsolidator().IsFullUpdatePending()) << "the changes wait";
    --gSuppressUpdates;
    EXPECT_TRUE(PassRuns());
    EXPECT_FALSE(m_w->GetConsolidator().IsFullUpdatePending());
}

TEST_F(DisplayUpdateTest, RunningTasksPostponeUpdatesExceptTheExemptTypes)
{
    // postpones tells whether a running task of that type holds the pass back.
    struct Case {
        int32_t type;
        bool postpones;
    };
    const Case cases[] = { { 150, true }, { 2400, true }, { 9, false }, { 303, false }, { 304, false },
        { 1297, false }, { 2302, false } };
    TNTaskHandler& handler = TNTaskHandler::GetDefaultHandler();
    for (const Case& c : cases) {
        Vireo::Task task(&handler, c.type, false);
        task.Begin();
        // Each round reports a change of its own, as the pass that ends the round before has sent
        // the earlier one.
        m_w->OnDataChange();
        EXPECT_EQ(!PassRuns(), c.postpones) << c.type;
        task.End();
        // For an exempt type the changes went out while the task ran, so this pass has nothing
        // left to send. It is counted all the same: UpdateWindow runs a pass even without pending
        // changes.
        EXPECT_TRUE(PassRuns()) << c.type << " after the task";
        EXPECT_FALSE(m_w->GetConsolidator().IsFullUpdatePending());
    }
}

TEST_F(DisplayUpdateTest, APassDuringTheDrawingOfAnotherWaits)
{
    // Opens the drawing bracket by hand, which puts the window in the state it has in the middle
    // of a pass.
    ASSERT_TRUE(m_w->BeginUpdate());
    m_w->SetResizing(true);
    m_w->OnDataChange();
    EXPECT_FALSE(PassRuns());
    // A refused BeginUpdate opens no bracket, so the single EndUpdate below closes the one from
    // the start of the test.
    EXPECT_FALSE(m_w->BeginUpdate()) << "nested drawing waits as well";
    m_w->EndUpdate();
    // The resizing flag was set inside the bracket, and EndUpdate is what clears it.
    EXPECT_FALSE(m_w->IsResizing());
    EXPECT_TRUE(PassRuns());
}

TEST_F(DisplayUpdateTest, AFrozenWindowOfAnIdleScriptRuntimeStillUpdates)
{
    auto* rt = dynamic_cast<DSScriptRuntimeBase*>(m_w->GetScriptRuntime());
    if (!rt)
        GTEST_SKIP() << "the file has no script runtime";
    // Freezing by itself does not postpone an update; the window must still answer that it may
    // draw while the runtime is idle.
    rt->SetWindowUpdatingFrozen(true, true);
    EXPECT_FALSE(m_w->ShouldPostponeUpdate()) << "no script runs and no progress dialog is open";
    rt->SetWindowUpdatingFrozen(false, false);
}

TEST_F(DisplayUpdateTest, AFoundSetChangeRedrawsOnlyInBrowseAndFindMode)
{
    // Preview mode lays its pages out again from the first, which its
    // status area shows; the layout is not redrawn.
    struct Case {
        int16_t mode;
        bool redraws;
        bool status;
    };
    const Case cases[] = { { Vireo::DataEntryView::kBrowseMode, true, true },
        { Vireo::DataEntryView::kFindMode, true, true }, { Vireo::DataEntryView::kLayoutMode, false, false },
        { Vireo::DataEntryView::kPreviewMode, false, true } };
    for (const Case& c : cases) {
        ASSERT_FALSE(m_w->SetUserMode(c.mode));
        // Changing the mode leaves changes and status flags of its own. Both are brought up to
        // date first, so that what is pending afterwards comes from the two reports below.
        m_w->UpdateWindow();
        m_w->UpdateStatusAreaAsNeeded();
        ASSERT_FALSE(m_w->GetConsolidator().IsFullUpdatePending()) << c.mode;
        m_w->OnRowSetChange();
        m_w->OnRowCountChange();
        EXPECT_EQ(m_w->GetConsolidator().IsFullUpdatePending(), c.redraws) << c.mode;
        EXPECT_EQ((m_w->GetStatusFlags() & TNDocWindow::kStatusRefresh) != 0, c.status) << c.mode;
    }
}

TEST_F(DisplayUpdateTest, ASelectionChangeInAListRedrawsTheTwoRowsAndInAFormEverything)
{
    TNDocWindow* list = Open(u"Patient List");
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->SetViewStyle(Vireo::DataEntryView::kListView));
    ASSERT_GE(list->GetRowSet()->GetRowCount(), 3);
    list->UpdateWindow();
    // Settles the list on its first row, so that the next selection has a known row to leave and
    // nothing is pending.
    ASSERT_FALSE(list->GetDataEntryModel().SelectRow(0));
    list->UpdateWindow();
    const uint64_t first = list->GetCurrentRecordID();
    auto* proxies = list->GetLayoutObjectRenderProxyManager();
    // Cleared after the pass, so that the recorded calls belong to the selection change alone.
    proxies->ClearCalls();

    ASSERT_FALSE(list->GetDataEntryModel().SelectRow(1));
    const uint64_t second = list->GetCurrentRecordID();
    EXPECT_FALSE(list->GetConsolidator().IsFullUpdatePending()) << "only the two rows";
    // The row that is left comes first and the row that is entered second. No pass is needed,
    // because the proxies are told during the selection itself.
    const std::vector<std::string> expected { "row data " + std::to_string(first) + " a b",
        "row data " + std::to_string(second) + " a b" };
    std::vector<std::string> rowCalls;
    for (const std::string& call : proxies->Calls())
        if (call.rfind("row data", 0) == 0)
            rowCalls.push_back(call);
    EXPECT_EQ(rowCalls, expected);
    EXPECT_TRUE(list->GetStatusFlags() & TNDocWindow::kNavChanged);

    // A form shows one record: the whole window is redrawn.
    ASSERT_FALSE(m_w->GetDataEntryModel().SelectRow(1));
    EXPECT_TRUE(m_w->GetConsolidator().IsFullUpdatePending());
}

TEST_F(DisplayUpdateTest, APendingErrorWaitsForAFullIdlePass)
{
    // The error is kept by the window together with a status flag; the two must go away together,
    // and only in the full idle pass.
    m_w->SetPendingError(Vireo::Error(200));
    m_w->OnIdle(true);
    EXPECT_EQ(m_w->GetPendingError().Code(), 200) << "a light pass leaves it";
    EXPECT_TRUE(m_w->GetStatusFlags() & TNDocWindow::kErrorPending);
    m_w->OnIdle(false);
    EXPECT_EQ(m_w->GetPendingError().Code(), 0);
    EXPECT_FALSE(m_w->GetStatusFlags() & TNDocWindow::kErrorPending);
}

TEST_F(DisplayUpdateTest, RefreshDrawsEverythingAtOnce)
{
    const int before = m_w->GetRenderPassCount();
    // Runs its pass before it returns, so no UpdateWindow follows here.
    m_w->RefreshWindow(false, false, false);
    EXPECT_EQ(m_w->GetRenderPassCount(), before + 1);
    EXPECT_FALSE(m_w->GetConsolidator().IsFullUpdatePending());
    EXPECT_FALSE(m_w->GetStatusFlags() & TNDocWindow::kStatusRefresh) << "the status area is brought up to date";
    EXPECT_FALSE(m_w->IsUpdatingWindow());
}

TEST_F(DisplayUpdateTest, StaleDisplayBoundsAreRecalculatedByTheNextPass)
{
    // The bounds are marked stale before the width is asked for, so the width is cached while they
    // are stale. The next pass has to drop that cached width along with the mark.
    m_w->LayoutDisplayBoundsNeedsUpdate();
    (void)m_w->GetLayoutWidth();
    ASSERT_TRUE(m_w->HasCachedLayoutWidth());
    m_w->UpdateWindow();
    EXPECT_FALSE(m_w->LayoutDisplayBoundsStale());
    EXPECT_FALSE(m_w->HasCachedLayoutWidth()) << "the layout's width is measured again";
}

TEST_F(DisplayUpdateTest, TheViewportAndTheDocumentInTheLayoutsCoordinates)
{
    ASSERT_FALSE(m_w->ScaleTo(2.0f));
    // The view takes the new scale in a pass, so without this call the figures below would still
    // be those of the old scale.
    m_w->UpdateWindow();
    ScrollView* scroll = m_w->GetScrollerViewController()->GetScrollView();
    const Vireo::CoordRect shown = m_w->GetScrollableViewportBoundsInTermsOfLayoutView();
    EXPECT_DOUBLE_EQ(shown.width, scroll->GetContentFrame().width / 2) << "the layout is drawn at twice its size";
    EXPECT_DOUBLE_EQ(shown.height, scroll->GetContentFrame().height / 2);

    m_w->SetDocumentBoundsInTermsOfLayoutView({ 0, 0, 500, 1200 });
    // The conversion runs the other way here: a layout of 500 by 1200 at scale 2 becomes a
    // document of 1000 by 2400.
    EXPECT_EQ(scroll->GetDocumentBounds(), (Vireo::CoordRect { 0, 0, 1000, 2400 }));
}

// The current row of a list is brought into sight by the next pass, however
// it became current.
TEST_F(DisplayUpdateTest, AListScrollsTheCurrentRowIntoSight)
{
    TNDocWindow* list = Open(u"Appointments");
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->SetViewStyle(Vireo::DataEntryView::kListView));
    list->UpdateWindow();
    const int64_t rows = list->GetRowSet()->GetRowCount();
    // The steps below go to index 149 and one further, so the list needs more than 150 rows.
    ASSERT_GT(rows, 150);
    MultiRowViewBuilder* builder = list->GetDocViewController()->GetLayoutViewController()->GetMultiRowViewBuilder();
    ASSERT_NE(builder, nullptr);
    ScrollView* scroll = list->GetScrollerViewController()->GetScrollView();
    // Both rectangles are in the layout's coordinates and can be compared directly. The height is
    // checked first, because an empty rectangle could lie within the viewport without any row
    // being shown.
    auto shown = [&](const std::string& what) {
        const Vireo::CoordRect row = builder->GetCurrentRecordBodyPartBounds();
        const Vireo::CoordRect viewport = list->GetScrollableViewportBoundsInTermsOfLayoutView();
        EXPECT_GT(row.height, 0) << what;
        EXPECT_GE(row.top, viewport.top) << what;
        EXPECT_LE(row.top + row.height, viewport.top + viewport.height) << what;
    };
    Vireo::DataEntryModel& model = list->GetDataEntryModel();
    struct Step {
        const char* what;
        // Held as a function so that the step runs inside the loop, after the step before it has
        // been drawn and checked.
        std::function<Vireo::Error()> act;
    } steps[] = {
        { "a new record", [&] { return model.CreateRow(); } },
        { "the first record", [&] { return list->GotoRecord(0); } },
        { "record 150", [&] { return list->GotoRecord(149); } },
        { "the next record", [&] { return list->NextRecord(); } },
        { "the first record again", [&] { return list->GotoRecord(0); } },
    };
    for (const Step& step : steps) {
        ASSERT_FALSE(step.act()) << step.what;
        // The pass does the scrolling, so the row's place is checked only after it.
        list->UpdateWindow();
        shown(step.what);
    }
    EXPECT_DOUBLE_EQ(scroll->GetScrollPosition().y, 0) << "back at the top";

    // Next record past the last row shown, and previous record past the first.
    const Vireo::CoordRect viewport = list->GetScrollableViewportBoundsInTermsOfLayoutView();
    const Vireo::CoordRect first = builder->GetCurrentRecordBodyPartBounds();
    // The number of whole rows that fit: a viewport of 400 with rows of 60, for example, gives 6.
    const int64_t visible = int64_t(viewport.height / first.height);
    // Three steps more than a screenful, so the current row has to cross the lower edge and force
    // a scroll.
    for (int64_t i = 0; i < visible + 3; ++i) {
        ASSERT_FALSE(list->NextRecord());
        list->UpdateWindow();
        // The walk starts on record 1, so the step with i at 0 arrives at record 2.
        shown("next record " + std::to_string(i + 2));
    }
    EXPECT_GT(scroll->GetScrollPosition().y, 0);
    // The index counts from 0, so this is record 101 and the first step back arrives at record
    // 100. Wherever the row stands in the viewport, more than a screenful of steps takes it across
    // the upper edge.
    ASSERT_FALSE(list->GotoRecord(100));
    list->UpdateWindow();
    for (int i = 0; i < visible + 3; ++i) {
        ASSERT_FALSE(list->PrevRecord());
        list->UpdateWindow();
        shown("previous record " + std::to_string(100 - i));
    }
}
