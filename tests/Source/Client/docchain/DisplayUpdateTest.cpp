/*
 * Checks when a document window sends its gathered changes to the screen and when it holds them
 * back. Changes reported through OnDataChange and OnRowCountChange collect in the window's
 * consolidator, and UpdateWindow sends them in one render pass unless something postpones it. The
 * fixture opens a window with nothing pending, and each case but the last reads the window's pass
 * counter through PassRuns to see whether a pass took place.
 */
#include "DocWindowFixture.h"

#include "app/Globals.h"
#include "dialogs/Task.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/NotificationConsolidator.h"

using namespace tn::test;

namespace {

class DisplayUpdateTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        DocWindowTest::SetUp();
        m_w = Open();
        ASSERT_NE(m_w, nullptr);
        m_w->UpdateWindow();
        ASSERT_FALSE(m_w->GetConsolidator().IsFullUpdatePending());
    }
    // Compares the counter around one UpdateWindow call, so two passes in that call would give
    // false just as none would.
    bool PassRuns()
    {
        int before = m_w->GetRenderPassCount();
        m_w->UpdateWindow();
        return m_w->GetRenderPassCount() == before + 1;
    }

    TNDocWindow* m_w = nullptr;
};

}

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
    // The counter is global, so the raise has to be matched by the decrement below, or later tests
    // would find updates still suppressed.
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
        m_w->OnDataChange();
        // An exempt type such as 9 sends the change here, yet the pass after End still counts,
        // with nothing new reported.
        EXPECT_EQ(!PassRuns(), c.postpones) << c.type;
        task.End();
        EXPECT_TRUE(PassRuns()) << c.type << " after the task";
        EXPECT_FALSE(m_w->GetConsolidator().IsFullUpdatePending());
    }
}

TEST_F(DisplayUpdateTest, APassDuringTheDrawingOfAnotherWaits)
{
    ASSERT_TRUE(m_w->BeginUpdate());
    m_w->SetResizing(true);
    m_w->OnDataChange();
    EXPECT_FALSE(PassRuns());
    EXPECT_FALSE(m_w->BeginUpdate()) << "nested drawing waits as well";
    m_w->EndUpdate();
    // EndUpdate clears the resizing flag set inside the bracket.
    EXPECT_FALSE(m_w->IsResizing());
    EXPECT_TRUE(PassRuns());
}

TEST_F(DisplayUpdateTest, AFrozenWindowOfAnIdleScriptRuntimeStillUpdates)
{
    Vireo::ScriptRuntimeBase* rt = m_w->GetScriptRuntime();
    if (!rt)
        GTEST_SKIP() << "the file has no script runtime";
    rt->FreezeWindowUpdating(true);
    EXPECT_FALSE(m_w->ShouldPostponeUpdate()) << "no script runs and no progress dialog is open";
    rt->FreezeWindowUpdating(false);
}
