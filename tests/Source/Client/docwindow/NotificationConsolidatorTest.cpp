/*
 * Checks how change requests to a window are collected and then sent in one pass. Each test queues
 * requests on the window's consolidator and calls SendPendingNotifications, which turns them into
 * calls on the render proxy manager. That manager keeps its calls as strings, and the tests
 * compare these with the expected list. Between request and pass, the pending row, the repetition
 * and the change flags in the layout's object store hold the work. The recorded calls have to be
 * cleared after any window update, or its own calls would mix with those under test.
 */
#include "DocWindowFixture.h"

#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "docwindow/NotificationConsolidator.h"
#include "Stratum/DBSchema.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"

#include <algorithm>

using namespace tn::test;
using Vireo::DataEntryView;
using Calls = std::vector<std::string>;

namespace {

// Keys of the field objects showing a field.
std::vector<uint32_t> ObjectsOf(const TNDocWindow& w, const char16_t* field)
{
    // Keys come in store order, and the list is empty when no object shows the field.
    std::vector<uint32_t> keys;
    const auto& store = w.GetLayout()->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const auto& o = store.GetObjectAt(i);
        // The kind is tested first because the static cast checks nothing; on another kind of
        // object it would be undefined behaviour.
        if (o.GetKind() == Vireo::LayoutObject::kField
            && static_cast<const Vireo::FieldLayoutObject&>(o).GetFieldName() == field)
            keys.push_back(o.GetKey());
    }
    return keys;
}

class ConsolidatorTest : public DocWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture must be set up before a window can be opened.
        DocWindowTest::SetUp();
        w = Open(u"Patient Form");
        ASSERT_NE(w, nullptr);
        // Start from a window that has shown itself once.
        w->UpdateWindow();
        rp = w->GetLayoutObjectRenderProxyManager();
        // Opening and first showing the window may have made calls of their own; they are dropped
        // so that a test sees only what it causes.
        rp->ClearCalls();
    }
    NotificationConsolidator& c() { return w->GetConsolidator(); }

    TNDocWindow* w = nullptr;
    NovaLayoutObjectRenderProxyManager* rp = nullptr;
};

}

TEST_F(ConsolidatorTest, OnePassInTheFixedOrder)
{
    // Requests made out of order arrive in the pass's order.
    c().OnHeaderFooterRowChange();
    c().InvalRow(w->GetCurrentRecordID());
    c().NotifyChangeInActiveObjectModel();
    c().OnChartCacheFlushed();
    c().NeedsToScrollWindow(7);
    // False means that no work is held back for a rebuild of the layout view.
    EXPECT_FALSE(c().SendPendingNotifications(true));
    const Calls expected = {
        "chart cache flushed",
        "model 0 row " + std::to_string(w->GetCurrentRecordID()),
        "rendering all",
        "represented row header",
        "represented row footer",
        "represented row top navigation",
        "represented row bottom navigation",
    };
    // The lists are compared unsorted because the order itself is under test: the header and
    // footer request was made first, yet its calls come last.
    EXPECT_EQ(rp->Calls(), expected);
    // Scrolling goes to the window and not to the proxies, so it doesn't appear in the list of
    // calls.
    EXPECT_EQ(w->GetLastScrollCommand(), 7);
    rp->ClearCalls();
    EXPECT_FALSE(c().SendPendingNotifications(true));
    EXPECT_TRUE(rp->Calls().empty()) << "a second pass has nothing to send";
}

TEST_F(ConsolidatorTest, FieldChangesInAListViewRefreshOnlyTheirRow)
{
    // These setters return false on success.
    ASSERT_FALSE(w->SetViewStyle(DataEntryView::kListView));
    w->UpdateWindow();
    rp->ClearCalls();
    auto last = ObjectsOf(*w, u"Patients::LastName");
    auto first = ObjectsOf(*w, u"Patients::FirstName");
    ASSERT_EQ(last.size(), 1u);
    ASSERT_EQ(first.size(), 1u);
    uint64_t row = w->GetCurrentRecordID();
    c().OnFieldDataChange(u"Patients::LastName", 0, row);
    c().OnFieldDataChange(u"Patients::FirstName", 0, row);
    EXPECT_TRUE(rp->Calls().empty()) << "only collected";
    EXPECT_EQ(c().GetPendingRow(), row);
    c().SendPendingNotifications(true);
    std::string r = " row " + std::to_string(row);
    Calls expected;
    for (uint32_t k : { last[0], first[0] }) {
        expected.push_back("refresh " + std::to_string(k) + " 0" + r);
        expected.push_back("field data " + std::to_string(k) + r);
    }
    // Both lists are sorted, so the order in which the two objects are served doesn't matter.
    std::sort(expected.begin(), expected.end());
    Calls got = rp->Calls();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    // The pass also releases the row, so the next change can belong to any record.
    EXPECT_EQ(c().GetPendingRow(), NotificationConsolidator::kNoRow);

    // A change in a second record first sends the first record's work.
    rp->ClearCalls();
    c().OnFieldDataChange(u"Patients::LastName", 0, row);
    // Only one row is collected at a time, so any different id forces the collected work out.
    uint64_t other = row + 1000;
    c().OnFieldDataChange(u"Patients::FirstName", 0, other);
    // One changed object gives two calls, a refresh and then its field data. The first name's
    // change isn't among them; it stays pending under the other row.
    ASSERT_EQ(rp->Calls().size(), 2u);
    EXPECT_EQ(rp->Calls()[1], "field data " + std::to_string(last[0]) + r);
    EXPECT_EQ(c().GetPendingRow(), other);
}

TEST_F(ConsolidatorTest, AFormViewFoldsRowChangesIntoAFullUpdate)
{
    // The window is still in the view style it opened with. The single row isn't refreshed by
    // itself; the pass sends one call for all field data, without a row.
    c().OnRowDataChange(w->GetCurrentRecordID(), false, false);
    EXPECT_TRUE(c().IsFullUpdatePending());
    c().SendPendingNotifications(true);
    EXPECT_EQ(rp->Calls(), Calls { "field data all" });
}

TEST_F(ConsolidatorTest, APendingScaleHoldsThePass)
{
    c().OnChartCacheFlushed();
    c().NeedsToApplyScaleFactor();
    // The result is false here although nothing was sent, so it doesn't prove that the queue is
    // empty; HasPendingNotifications does.
    EXPECT_FALSE(c().SendPendingNotifications(true));
    EXPECT_TRUE(rp->Calls().empty());
    EXPECT_TRUE(c().HasPendingNotifications()) << "flags are kept";
    c().HandlePendingScale();
    EXPECT_FALSE(c().IsScaleFactorPending());
    EXPECT_FALSE(c().SendPendingNotifications(true));
    // Handling the scale releases the held flush and adds a full update, which is where the second
    // call comes from.
    EXPECT_EQ(rp->Calls(), (Calls { "chart cache flushed", "field data all" }));
}

TEST_F(ConsolidatorTest, AChangeWhileTheLayoutViewNeedsRebuildingWaits)
{
    // Changing the mode leaves the layout view due for a rebuild, the state this test needs; the
    // next line makes sure of it.
    ASSERT_FALSE(w->SetUserMode(DataEntryView::kLayoutMode));
    ASSERT_TRUE(w->GetLayoutViewNeedsUpdate());
    c().OnFieldDataChange(u"Patients::LastName", 0, w->GetCurrentRecordID());
    EXPECT_TRUE(c().NeedsRefreshRelated());
    // True is the counterpart of the false in the other tests: the pass sent nothing and must be
    // run again after the rebuild.
    EXPECT_TRUE(c().SendPendingNotifications(true)) << "work waits for the rebuild";
    EXPECT_TRUE(rp->Calls().empty());
    w->UpdateWindow();
    EXPECT_FALSE(w->GetLayoutViewNeedsUpdate());
}

TEST_F(ConsolidatorTest, ScrollWindowCommandFiveSurvivesLaterScrollRequests)
{
    struct Case { int command; int sent; };
    for (Case k : { Case { 5, 5 }, Case { 3, 0 } }) {
        // Sets the last command back to 0, so a 0 afterwards means that the pass sent no scroll
        // command.
        w->ScrollWindow(0);
        c().NeedsToScrollWindow(k.command);
        // Either of these later requests could displace the command. 5 is still sent, while 3 is
        // dropped and the last command stays 0.
        c().NeedsToScrollActiveIntoView(false);
        c().NeedsToSetRowSelectionInView();
        c().SendPendingNotifications(true);
        EXPECT_EQ(w->GetLastScrollCommand(), k.sent) << k.command;
    }
}

TEST_F(ConsolidatorTest, RepetitionSpecificMarks)
{
    ASSERT_FALSE(w->SetViewStyle(DataEntryView::kListView));
    w->UpdateWindow();
    uint64_t row = w->GetCurrentRecordID();
    c().OnFieldDataChange(u"Patients::LastName", 2, row);
    EXPECT_EQ(c().GetPendingRepetition(), 2);
    auto key = ObjectsOf(*w, u"Patients::LastName").at(0);
    // The flags must equal this one value, so a change to a single repetition may not mark the
    // object in any other way.
    EXPECT_EQ(w->GetLayout()->GetObjectStore().GetChangeFlags(key), NotificationConsolidator::kRepetitionChanged);
    c().SendPendingNotifications(true);
    // The pass clears both the repetition and the object's flags; a leftover would leak into the
    // next pass.
    EXPECT_EQ(c().GetPendingRepetition(), 0);
    EXPECT_EQ(w->GetLayout()->GetObjectStore().GetChangeFlags(key), 0u);
}

// A record of another table refreshes, in every row, only the objects that
// show it: the portal of its table and the portal's fields. A table the
// layout does not show sends nothing.
TEST_F(ConsolidatorTest, ARelatedRecordRefreshesOnlyTheObjectsShowingItsTable)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    // Goes from the name of a table occurrence to the table behind it, since the consolidator is
    // told the table and not the occurrence.
    auto tableOf = [&](const char16_t* occurrence) { return schema.GetAliasTable(schema.FindTableAlias(occurrence)); };
    // These keys, like the field keys below, belong to the layout in the test's file and have to
    // be changed along with it.
    constexpr uint32_t kInvoicesPortal = 23;
    const std::vector<uint32_t> invoiceFields { 24, 25, 26 };

    c().OnRelatedRowDataChange(tableOf(u"Therapists"), 1);
    EXPECT_FALSE(c().HasPendingNotifications());
    EXPECT_FALSE(c().SendPendingNotifications(true));
    EXPECT_TRUE(rp->Calls().empty()) << "no object shows therapists";

    c().OnRelatedRowDataChange(tableOf(u"Invoices"), 1);
    // Unlike a change to the window's own record in this view style, a related record must not
    // grow into a full update.
    EXPECT_FALSE(c().IsFullUpdatePending());
    EXPECT_FALSE(c().SendPendingNotifications(true));
    Calls expected;
    // Four objects with two calls each make eight entries. They carry no row, since the refresh
    // applies to every row.
    for (uint32_t key : { kInvoicesPortal, invoiceFields[0], invoiceFields[1], invoiceFields[2] })
        expected.insert(expected.end(), { "refresh " + std::to_string(key) + " 0", "field data " + std::to_string(key) });
    Calls got = rp->Calls();
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
}
