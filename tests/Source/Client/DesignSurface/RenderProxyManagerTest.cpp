/*
 * Checks which messages a render proxy manager sends to the views of layout objects, to which of
 * them and in what order. SetUp opens a list window and attaches three recording views, which
 * append "name: number" entries to the shared m_log. A test then calls a Notify method, runs
 * Dispatch to deliver what was queued, and compares the log. Since the log is shared, it is
 * cleared between steps, and it is sorted where the order between views is not part of the check.
 */
#include "RenderProxyFixture.h"

#include "Lattice/ViewSystem.h"

#include <algorithm>
#include "Trellis/TNLayout.h"

namespace tn::test {

namespace {

using Log = std::vector<std::string>;

}

// Two list rows showing the same field, and a second object in the first row.
class RenderProxyDispatch : public RenderProxyTest {
protected:
    void SetUp() override
    {
        RenderProxyTest::SetUp();
        Open(u"Patient List");
        rowA = m_window->GetRowSet()->GetRowAt(0);
        rowB = m_window->GetRowSet()->GetRowAt(1);
        const auto& store = m_window->GetLayout()->GetObjectStore();
        // Takes the first field and the first object of another kind. Key 0 stands for "not found
        // yet", so the loop ends as soon as both are set.
        for (size_t i = 0; i < store.Count() && (!field || !other); ++i) {
            const auto& o = store.GetObjectAt(i);
            if (o.GetKind() == Vireo::LayoutObject::kField && !field)
                field = o.GetKey();
            else if (o.GetKind() != Vireo::LayoutObject::kField && !other)
                other = o.GetKey();
        }
        // A fatal failure in SetUp keeps the test body from running, so no test uses the views
        // while they are still unset.
        ASSERT_TRUE(field && other);
        a = AddView("a", field, rowA);
        b = AddView("b", field, rowB);
        c = AddView("c", other, rowA);
    }

    uint64_t rowA = 0, rowB = 0;
    uint32_t field = 0, other = 0;
    Vireo::RefCountedObjPtr<RecordingObjectView> a, b, c;
};

TEST_F(RenderProxyDispatch, FieldDataOfOneRowReachesOnlyThatRowsViews)
{
    // The forced reads leave both texts clean, so a dirty flag after the dispatch comes from the
    // notification.
    a->GetProxy()->GetText(true);
    b->GetProxy()->GetText(true);
    m_manager->NotifyChangeInLayoutObjectFieldData(field, rowA);
    EXPECT_EQ(m_log, (Log { "a: 10021" })) << "the related set is cleared at once";
    Dispatch();
    EXPECT_EQ(m_log, (Log { "a: 10021", "a: 10002", "a: 10019", "a: 10003" }));
    EXPECT_TRUE(a->GetProxy()->IsTextDirty());
    EXPECT_FALSE(b->GetProxy()->IsTextDirty()) << "the other row keeps its text";
}

TEST_F(RenderProxyDispatch, RowDataAndRowRenderingReachEveryObjectOfTheRow)
{
    m_manager->NotifyChangeInRowData(rowB, true, false);
    Dispatch();
    EXPECT_EQ(m_log, (Log { "b: 10021", "b: 10002", "b: 10019", "b: 10003", "b: 10012" }));
    m_log.clear();
    // With the two flags swapped, c gets nothing although it stands in rowA, and a gets neither
    // 10021 nor 10012.
    m_manager->NotifyChangeInRowData(rowA, false, true);
    Dispatch();
    EXPECT_EQ(m_log, (Log { "a: 10002", "a: 10019", "a: 10003" })) << "fields only: the text object is left out";
    m_log.clear();
    m_manager->NotifyChangeInRowRendering(rowA);
    Dispatch();
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ(m_log, (Log { "a: 10001", "a: 10012", "c: 10001", "c: 10012" }));
}

TEST_F(RenderProxyDispatch, NothingIsSentWhileTheLayoutViewAwaitsARebuild)
{
    bool pending = true;
    m_manager->SetLayoutViewHooks([&] { return pending; }, [] {});
    // Drops the calls recorded so far, so a match below comes from the three notifications that
    // follow.
    m_manager->ClearCalls();
    m_manager->NotifyChangeInLayoutObjectFieldData();
    m_manager->NotifyChangeInLayoutObjectRenderStyle(other);
    m_manager->NotifyChangeInRowData(rowA, true, false);
    Dispatch();
    EXPECT_TRUE(m_log.empty());
    const auto& calls = m_manager->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "images invalidated " + std::to_string(other)), calls.end())
        << "the object's images are still dropped";

    // A printing manager keeps notifying.
    NovaLayoutObjectRenderProxyManager printing(*m_window, "printing");
    printing.SetLayoutViewHooks([&] { return pending; }, [] {});
    printing.SetForPrinting(true);
    // This view writes to the same log but belongs to the second manager, so its entry shows that
    // manager's behaviour alone.
    auto p = Vireo::MakeRefCounted<RecordingObjectView>("p", m_log, *m_window, field, rowA);
    m_root->AddChild(p.get());
    p->Attach(printing);
    // The message is in the log without a Dispatch: this manager sends it within the call.
    printing.NotifyChangeInLayoutObjectPosition(field);
    EXPECT_EQ(m_log, (Log { "p: 10004" }));
    // The view hangs in m_root, which outlives the local manager, so its proxy is given up before
    // that manager goes out of scope.
    p->Detach();
}

TEST_F(RenderProxyDispatch, AViewThatTriggersARebuildStopsThePass)
{
    bool pending = false;
    // The hook captures pending by reference, so the manager sees the change that a's handler
    // makes in the middle of the pass.
    m_manager->SetLayoutViewHooks([&] { return pending; }, [] {});
    auto second = AddView("a2", field, rowA);
    a->onMessage = [&](int32_t) { pending = true; };
    m_manager->NotifyChangeInLayoutObjectFieldData(field, rowA);
    Dispatch();
    EXPECT_EQ(m_log, (Log { "a: 10021" })) << "the second view and the later passes are skipped";
}

TEST_F(RenderProxyDispatch, RefreshWithARepetitionSkipsOtherRepetitionsOfFieldsOnly)
{
    // Views a, rep2 and rep3 share field and row, but only the one with repetition 3 is refreshed.
    // The object c is no field, so the same repetition number does not filter it out.
    auto rep3 = AddView("rep3", field, rowA, 3);
    auto rep2 = AddView("rep2", field, rowA, 2);
    m_manager->NotifyRefreshObject(field, 3, rowA);
    m_manager->NotifyRefreshObject(other, 3, rowA);
    Dispatch();
    EXPECT_EQ(m_log, (Log { "rep3: 10018", "c: 10018" }));
}

TEST_F(RenderProxyDispatch, ViewIDsAreFoundByObjectAndRow)
{
    EXPECT_EQ(m_manager->GetLayoutObjectViewID(field, rowB), b->GetViewID());
    EXPECT_EQ(m_manager->GetLayoutObjectViewID(field, rowA), a->GetViewID());
    EXPECT_EQ(m_manager->GetLayoutObjectViewID(9999, rowA), IView::kNullViewID);
    // With two views on one object and row, the plural call lists both, while the singular call
    // has to choose one.
    auto a2 = AddView("a2", field, rowA);
    EXPECT_EQ(m_manager->GetLayoutObjectViewIDs(field, rowA), (std::vector<IView::ViewID> { a->GetViewID(), a2->GetViewID() }));
    EXPECT_EQ(m_manager->GetLayoutObjectViewID(field, rowA), a2->GetViewID()) << "the last in id order";

    a2->RemoveFromParent();
    EXPECT_EQ(m_manager->GetLayoutObjectViewIDs(field, rowA), (std::vector<IView::ViewID> { a->GetViewID() }))
        << "a view out of the live tree is skipped";
}

TEST_F(RenderProxyDispatch, PendingComponentLayoutIsSentOncePerView)
{
    m_manager->SetProxyNeedsComponentLayout(*a->GetProxy());
    m_manager->SetProxyNeedsComponentLayout(*a->GetProxy());
    m_manager->SetProxyNeedsComponentLayout(*b->GetProxy());
    // While the pass is running, a's handler marks c. The pass must not pick up such late entries,
    // or a view that marks another each time could keep it going.
    a->onMessage = [&](int32_t) { m_manager->SetProxyNeedsComponentLayout(*c->GetProxy()); };
    m_manager->MakeViewsDoComponentLayoutIfNeeded();
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ(m_log, (Log { "a: 10005", "b: 10005" }));
    m_log.clear();
    // The first call used up the entries of a and b. As a gets no message now, its handler does
    // not run again either.
    m_manager->MakeViewsDoComponentLayoutIfNeeded();
    EXPECT_EQ(m_log, (Log { "c: 10005" })) << "added while sending: waits for the next call";
}

TEST_F(RenderProxyDispatch, DestroyingTheLastProxyForgetsTheObject)
{
    ASSERT_TRUE(m_manager->HasObject(other));
    // c is the only view of this object, so its proxy is the last one. Later notifications for the
    // key find no receiver and queue nothing.
    c->Detach();
    EXPECT_FALSE(m_manager->HasObject(other));
    m_manager->NotifyChangeInLayoutObjectPosition(other);
    m_manager->NotifyChangeInLayoutObjectModel(other, 0);
    Dispatch();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(RenderProxyDispatch, ModelChangesAndRepresentedRowsFollowTheirOrder)
{
    // The log is read without a Dispatch, so all four entries must be written inside the call, the
    // children first.
    m_manager->NotifyChangeInLayoutObjectModelImmediately(other);
    EXPECT_EQ(m_log, (Log { "c: children", "c: 10016", "c: 10000", "c: 10001" }));
    m_log.clear();
    m_manager->NotifyChangeInRepresentedRowForView(c.get());
    Dispatch();
    EXPECT_EQ(m_log, (Log { "c: 10021", "c: 10002", "c: 10019", "c: 10003", "c: 10008" }));
    m_log.clear();
    // A null view is accepted and logs nothing; the cast gives the argument a definite pointer
    // type.
    m_manager->NotifyChangeInRepresentedRowForView(static_cast<IView*>(nullptr));
    EXPECT_TRUE(m_log.empty());
}

TEST_F(RenderProxyDispatch, RenderStyleChangeDropsStylesAndQueuesTwoMessages)
{
    Vireo::CoordRect rect { 0, 0, 100, 20 };
    auto before = a->GetProxy()->GetRenderStyle(&rect, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal);
    ASSERT_TRUE(before);
    // The notification names no row, so both rows' views of the field get the two messages, and c
    // gets none.
    m_manager->NotifyChangeInLayoutObjectRenderStyle(field);
    Dispatch();
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ(m_log, (Log { "a: 10001", "a: 10006", "b: 10001", "b: 10006" }));
    auto after = a->GetProxy()->GetRenderStyle(&rect, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal);
    EXPECT_NE(before, after) << "the style was built again";
}

}
