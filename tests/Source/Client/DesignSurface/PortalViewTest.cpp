// The appointments portal of the patient form: rows of the related
// records, recycled while scrolling, and a row's field editing its own
// appointment in the file.
#include "../browse/BrowseWindowFixture.h"
#include "CaseName.h"
#include "CommandOutput.h"

#include "browse/ActiveObjectView.h"
#include "browse/ActiveTextView.h"

#include "DesignSurface/DesignPortalLayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/PortalLayoutModeSummaryView.h"
#include "DesignSurface/PortalRowView.h"
#include "DesignSurface/TNScrollBar.h"
#include "Lattice/CVScrollBar.h"
#include "Lattice/ScrollView.h"
#include "docwindow/ScrollerViewController.h"
#include "text/TextView.h"
#include "text/XInteractiveText.h"

#include "Lattice/IEvent.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/FieldLayoutObject.h"
#include "docwindow/DocViewController.h"
#include "Trellis/PortalLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "DesignSurface/ProgressOverlayView.h"
#include "Plinth/Task.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBTransaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keys of objects in the patient form: the portal, and the service-code field that is repeated in
// its rows.
constexpr Vireo::LayoutObject::Key kPortal = 15, kServiceCode = 17;

// Opens the patient form with a chosen number of extra appointments and a chosen first portal row.
// Both values are used while the layout is prepared, so derived fixtures hand them to the
// constructor; setting them in a test body would be too late. The helpers find the portal's views,
// read what rows show, turn rows into click points and read the stored values from the file.
class PortalViewTest : public tn::test::BrowseWindowTest {
protected:
    explicit PortalViewTest(int extra = 0, int16_t firstRow = 1) : m_extra(extra), m_firstRow(firstRow) {}

    // The first patient gets more appointments, numbered service codes S1, S2, ...
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // The cast is unchecked and relies on object 15 of the form being a portal.
        static_cast<Vireo::PortalLayoutObject&>(*form.GetObjectStore().GetObject(kPortal)).SetFirstRow(m_firstRow);
        Vireo::DBTableProxy appointments(*m_fu, Schema().FindTableAlias(u"Appointments"));
        Vireo::DBTransaction transaction(*m_fu);
        // Calls that can fail return an error that tests true when something went wrong, so
        // ASSERT_FALSE means "succeeded" throughout these tests.
        ASSERT_FALSE(transaction.Begin());
        // Links each new record to patient 1, the one the form opens on. With m_extra = 0 the
        // transaction is empty and the file's own appointments are all there is.
        for (int i = 1; i <= m_extra; ++i) {
            Vireo::DBRowKey rid;
            ASSERT_FALSE(appointments.NewRecord(rid));
            ASSERT_FALSE(appointments.SetField(rid.Value(), Field(u"PatientId"), 1, Vireo::DBData::Number(1)));
            ASSERT_FALSE(appointments.SetField(rid.Value(), Field(u"ServiceCode"), 1,
                Vireo::DBData::Text(Vireo::unistring::FromUTF8("S" + std::to_string(i)))));
        }
        ASSERT_FALSE(transaction.Commit());
    }
    Vireo::DBSchema& Schema() { return m_fu->GetSchema(); }
    uint64_t AppointmentsTable() { return Schema().GetAliasTable(Schema().FindTableAlias(u"Appointments")); }
    // Looks names up in the Appointments table only; fields of the patient need another way.
    uint64_t Field(const char16_t* name) { return Schema().FindField(AppointmentsTable(), name); }

    // Looks the view up anew on each call. A rebuild of the layout replaces the portal's view, so
    // a reference kept from before it must not be used afterwards.
    PortalLayoutObjectView& Portal()
    {
        auto* view = dynamic_cast<PortalLayoutObjectView*>(ViewOf(kPortal));
        EXPECT_NE(view, nullptr) << "the factory makes portal views";
        return *view;
    }
    // The service-code view of a row in sight.
    LayoutObjectView* ServiceCodeIn(PortalRowView& row)
    {
        // Each portal row holds its own copy of the field under the same key, so the search starts
        // at the row and not at the window. The first match wins, and a row without the field
        // gives null.
        LayoutObjectView* found = nullptr;
        IView::TraverseViewAndDescendants(&row, [&](IView* v) {
            auto* o = dynamic_cast<LayoutObjectView*>(v);
            if (!found && o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == kServiceCode)
                found = o;
        });
        return found;
    }
    // Keeps two kinds of emptiness apart: "-" is a row whose field is missing, hidden or without a
    // proxy, while an empty string is a visible field with no text, as in the row for a new
    // appointment.
    std::string Shown(PortalRowView& row)
    {
        LayoutObjectView* field = ServiceCodeIn(row);
        if (!field || !field->IsVisibleInHierarchy() || !field->GetProxy())
            return "-";
        return field->GetProxy()->GetText(true).ToUTF8();
    }
    // The service codes of the rows in sight, top to bottom.
    std::vector<std::string> ShownCodes()
    {
        std::vector<std::string> codes;
        for (PortalRowView* row : Portal().GetRowViewsInViewport())
            codes.push_back(Shown(*row));
        return codes;
    }
    // A window point inside the row's service code, x points from its left.
    CGPoint PointInRow(PortalRowView& row, double x = 10)
    {
        // The view tree counts y downwards from the top, the window upwards from the bottom, so y
        // is flipped within the top-level view: with a height of 600, y = 40 becomes 560. The loop
        // then adds the origin of that view and of each view around it to arrive at window
        // coordinates.
        LayoutObjectView* field = ServiceCodeIn(row);
        IView* root = TopLevel().backEnd();
        const Vireo::CoordPoint p = field->ConvertPointToView({ x, field->GetFrame().height / 2 }, root);
        CGPoint at { p.x, TopLevel().bounds().size.height - p.y };
        for (const NSView* v = &TopLevel(); v; v = v->superview()) {
            at.x += v->frame().origin.x;
            at.y += v->frame().origin.y;
        }
        return at;
    }
    std::string StoredServiceCode(uint64_t rid)
    {
        // Reads the value with the sqlite3 command and not through the application, so a test sees
        // what really reached the file. Tables and columns are named by number: field 12 of table
        // 3 would be asked for as f12 from r3.
        const std::string file = (m_dir / "Praxis.tnp12").string();
        std::string value = tn::test::CommandOutput("sqlite3 '" + file + "' \"select f" + std::to_string(Field(u"ServiceCode")) + " from r"
            + std::to_string(AppointmentsTable()) + " where rid=" + std::to_string(rid) + "\"");
        // Drops the newline the command prints. A record that does not exist gives an empty
        // string, just as an empty value does; the deletion test builds on that.
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    int m_extra;
    int16_t m_firstRow;
};

// Walks through patients with different numbers of appointments and checks that the same row views
// show the right records each time, with nothing left over from the patient before.
TEST_F(PortalViewTest, RowsShowTheRecordsRelatedToTheCurrentRecord)
{
    PortalLayoutObjectView& portal = Portal();
    EXPECT_EQ(portal.GetRelatedRowCount(), 2) << "Anna Becker has two appointments";
    const std::vector<PortalRowView*> rows = portal.GetRowViewsInViewport();
    ASSERT_EQ(rows.size(), 8u) << "the portal offers its eight designed rows";
    // The row after them takes a new appointment; the others show no objects.
    EXPECT_EQ(ShownCodes(), (std::vector<std::string> { "X0501", "X0501", "", "-", "-", "-", "-", "-" }))
        << "rows without a record show no objects";
    // On a field's view GetPortalRow is the id of the related record, and GetPortalRowOffset is
    // the row's position counted from 1. Here they agree, but for the next patient the first row
    // gives 3, her appointment's id.
    EXPECT_EQ(ServiceCodeIn(*rows[0])->GetPortalRow(), 1u);
    EXPECT_EQ(ServiceCodeIn(*rows[1])->GetPortalRow(), 2u);
    EXPECT_EQ(ServiceCodeIn(*rows[1])->GetPortalRowOffset(), 2);
    EXPECT_EQ(rows[1]->GetFrame().top - rows[0]->GetFrame().top, portal.GetRowPitch());

    // The next patient's portal shows her appointment in the same row views.
    m_w->GetDataEntryModel().SelectRow(1);
    m_w->UpdateWindow();
    // Lets the window's pending work run before the rows are read.
    m_app.runFor(0.05);
    EXPECT_EQ(Portal().GetRelatedRowCount(), 1) << "Jonas Hoffmann has one";
    EXPECT_EQ(ShownCodes().front(), "X1201");
    EXPECT_EQ(ServiceCodeIn(*Portal().GetRowViewsInViewport().front())->GetPortalRow(), 3u);

    // From a patient with more appointments to one with fewer, the rows
    // beyond hers show nothing (they showed her first appointment again).
    const std::vector<std::string> one = { "X0106", "", "-", "-", "-", "-", "-", "-" };
    // Records count from 0. The walk ends by going from record 0, which has two appointments, to
    // record 2, which has one, so a row that kept its old content would show up in the second
    // place.
    for (int64_t patient : { 5, 2, 0, 2 }) {
        m_w->GetDataEntryModel().SelectRow(patient);
        m_w->UpdateWindow();
        m_app.runFor(0.05);
    }
    EXPECT_EQ(ShownCodes(), one) << "Maria Schulz has one";
}

// A row's field reads its record through a cursor over the portal's set.
TEST_F(PortalViewTest, ARowsFieldGivesACursorOnItsOwnRelatedRecord)
{
    const std::vector<PortalRowView*> rows = Portal().GetRowViewsInViewport();
    ASSERT_GE(rows.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        // Starts as true so that the check below proves the call has set it.
        bool loading = true;
        const std::unique_ptr<Vireo::DBCursor> cursor = ServiceCodeIn(*rows[i])->GetProxy()->GetPortalCursor(&loading);
        ASSERT_NE(cursor, nullptr) << "row " << i + 1;
        EXPECT_EQ(cursor->GetRowID(), ServiceCodeIn(*rows[i])->GetPortalRow());
        EXPECT_EQ(cursor->GetRowSet(), Portal().GetRelatedSet());
        EXPECT_FALSE(loading);
    }
    // With no record behind the row there is nothing for a cursor to stand on, so null is the
    // answer here and not an error.
    EXPECT_EQ(ServiceCodeIn(*rows[2])->GetProxy()->GetPortalCursor(), nullptr) << "the row for a new record";
    constexpr Vireo::LayoutObject::Key kLastName = 4;
    EXPECT_EQ(ViewOf(kLastName)->GetProxy()->GetPortalCursor(), nullptr) << "a field outside the portal";
}

// Sixty new appointments and the file's own two make 62, far more than the eight rows in sight.
class ManyAppointmentsTest : public PortalViewTest {
protected:
    ManyAppointmentsTest() : PortalViewTest(60) {}
};

TEST_F(ManyAppointmentsTest, ScrollingRecyclesTheRowsInSight)
{
    PortalLayoutObjectView& portal = Portal();
    ASSERT_EQ(portal.GetRelatedRowCount(), 62);
    EXPECT_EQ(portal.CalcDocRect().height, (62 + 1) * portal.GetRowPitch()) << "and the row for a new one";
    // Eight rows fit, and when scrolled part of a row a ninth can be cut at the edges.
    EXPECT_LE(portal.GetRowStack().GetDocumentViewCount(), 9u) << "only the rows in sight have views";
    // A wheel turned over a row's field scrolls the portal, not the layout.
    LayoutObjectView* first = ServiceCodeIn(*portal.GetRowViewsInViewport().front());
    ASSERT_NE(first, nullptr);
    // A negative delta moves towards the end, at 12 points a unit: 60 units give the 720 checked
    // below.
    IScrollWheelEvent wheel;
    wheel.deltaY = -2 * 30;
    first->OnScrollWheel(&wheel);
    EXPECT_EQ(portal.GetCurScrollPosition().y, 720);
    const std::vector<PortalRowView*> rows = portal.GetRowViewsInViewport();
    ASSERT_FALSE(rows.empty());
    // Row indexes count from 0, and the file's own two rows come first, so index 2 is S1 and index
    // n is S(n - 1). With a pitch of 24, for instance, 720 points lead to index 30 and S29.
    const int64_t top = rows.front()->GetRowIndex();
    EXPECT_EQ(top, int64_t(720 / portal.GetRowPitch()));
    EXPECT_EQ(Shown(*rows.front()), "S" + std::to_string(top - 1)) << "the first two rows are the file's own";
    // Twice the nine rows that can be in sight at once. Views in use and views waiting in the pool
    // count together, so creating new views for each scrolled row would break this limit.
    EXPECT_LE(portal.GetRowStack().GetDocumentViewCount() + portal.GetRowStack().GetPoolCount(), 18u)
        << "rows that left were pooled and reused";
    // The bar follows, and a click into its track turns a page of rows.
    TNScrollBar* bar = portal.GetScrollBar();
    ASSERT_NE(bar, nullptr) << "the portal shows its scroll bar";
    const double max = portal.GetScrollView()->GetMaxScrollPosition().y;
    // The bar's value is a fraction of the way to the furthest scroll position, not a number of
    // points.
    EXPECT_NEAR(bar->GetValue(), 720 / max, 1e-6);
    // A page is the visible height less one row, so the last row before the click is still in
    // sight after it.
    portal.OnScrollBarAction(CVScrollBar::kPageAfter);
    EXPECT_EQ(portal.GetCurScrollPosition().y, 720 + portal.GetScrollView()->GetContentFrame().height - portal.GetRowPitch());
    // Scrolled past the end, the last rows stop at the bottom, the row for
    // a new appointment last.
    wheel.deltaY = -1000;
    // A delta of -1000 asks for far more than the 63 rows can give, so the position has to be
    // limited to the document's height less the visible height.
    first->OnScrollWheel(&wheel);
    const std::vector<PortalRowView*> last = portal.GetRowViewsInViewport();
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(Shown(*last.back()), "");
    EXPECT_EQ(Shown(*last[last.size() - 2]), "S60");
    EXPECT_EQ(portal.GetCurScrollPosition().y, portal.CalcDocRect().height - portal.GetScrollView()->GetContentFrame().height);
}

// The portal keeps where it was scrolled for the current record across a
// rebuild of the window's views and a visit to another record.
TEST_F(ManyAppointmentsTest, TheCurrentRecordsRowsKeepTheirScrollAcrossARebuild)
{
    // Scrolls by a distance that is meant to end inside a row, then checks that the position
    // survives new views and a visit to another record.
    LayoutObjectView* first = ServiceCodeIn(*Portal().GetRowViewsInViewport().front());
    ASSERT_NE(first, nullptr);
    IScrollWheelEvent wheel;
    // The extra 7 units make the distance 804 points instead of 720, so the part of a row left
    // over at the top is tested along with the row number.
    wheel.deltaY = -2 * 30 - 7;
    first->OnScrollWheel(&wheel);
    const double scrolled = Portal().GetCurScrollPosition().y;
    ASSERT_GT(scrolled, 0);
    // Kept for comparing addresses only; the view it points to belongs to the old tree once the
    // layout is rebuilt.
    const PortalLayoutObjectView* before = &Portal();
    DocViewController& doc = *m_w->GetDocViewController();
    // Marks the layout view as out of date first, since the next call rebuilds only if needed.
    doc.LayoutViewNeedsUpdate(true);
    doc.RebuildLayoutViewIfNeeded();
    m_app.runFor(0.02);
    ASSERT_NE(&Portal(), before) << "a view of the rebuilt tree";
    EXPECT_EQ(Portal().GetCurScrollPosition().y, scrolled);
    const auto* portal = Portal().GetPortalObject();
    ASSERT_NE(portal, nullptr);
    const double pitch = Portal().GetRowPitch();
    // The position is kept in the portal object, which outlives its views, as a first row counted
    // from 1 and an offset that is zero or negative. At 804 points and a pitch of 24, the first
    // row is 34 and the offset is 33 * 24 - 804 = -12.
    EXPECT_EQ(portal->GetScrollSettings().firstRow, int64_t(scrolled / pitch) + 1);
    EXPECT_DOUBLE_EQ(portal->GetScrollSettings().offset, std::floor(scrolled / pitch) * pitch - scrolled);

    // Another record starts at the top; back on the first, its rows are
    // where they were, as the other record was not scrolled.
    const std::pair<int64_t, double> records[] = { { 1, 0 }, { 0, scrolled } };
    // Record 1 was not scrolled and must not inherit the position; record 0 must get its own back.
    for (const auto& [record, y] : records) {
        m_w->GetDataEntryModel().SelectRow(record);
        m_w->UpdateWindow();
        m_app.runFor(0.05);
        EXPECT_EQ(Portal().GetCurScrollPosition().y, y) << "record " << record;
    }
}

// Ten thousand appointments are read in steps on a task, one step a
// quarter second on the test clock.
class TenThousandAppointmentsTest : public PortalViewTest {
protected:
    TenThousandAppointmentsTest() : PortalViewTest(10000) {}
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        PortalViewTest::PrepareLayout(form);
        // Replaces the way tasks are stepped, so a load advances only as the test clock runs and a
        // test can stop in the middle of one.
        Vireo::SetTaskStepScheduler([this](Vireo::TaskStep step) { ScheduleStep(std::move(step)); });
    }
    void ScheduleStep(Vireo::TaskStep step)
    {
        // A step returns true while there is more to do and is then queued again; false ends the
        // chain. One step therefore runs for each quarter second that passes.
        m_app.at(0.25, [this, step] {
            if (step())
                ScheduleStep(step);
        });
    }
    // No task handler means the rows are complete. That holds after a finished load and also for a
    // record whose few rows were read at once, without a task.
    bool Loaded() { return Portal().GetTaskHandler() == nullptr; }
    void Select(int64_t record)
    {
        // The wait of 0.01 is much shorter than a step's 0.25, so a load started by the selection
        // is still pending when this returns.
        m_w->GetDataEntryModel().SelectRow(record);
        m_w->UpdateWindow();
        m_app.runFor(0.01);
    }
    bool AnyRowPopulated()
    {
        for (PortalRowView* row : Portal().GetRowViewsInViewport())
            if (row->IsPopulated())
                return true;
        return false;
    }
};

// Follows one long load from its start: an empty portal, the overlay once two seconds have passed,
// growing progress, then the rows, with the overlay gone.
TEST_F(TenThousandAppointmentsTest, TheRowsComeAfterTheLoadWithAnOverlayFromTwoSecondsOn)
{
    PortalLayoutObjectView& portal = Portal();
    ASSERT_NE(portal.GetTaskHandler(), nullptr) << "the set loads on a task";
    EXPECT_EQ(portal.GetRelatedRowCount(), 0);
    EXPECT_FALSE(AnyRowPopulated()) << "the portal is empty while it loads";
    // Stops just short of two seconds; the 0.2 that follow cross the limit. The load has to be
    // unfinished in between, or a missing overlay would prove nothing.
    m_app.runFor(1.9);
    EXPECT_EQ(portal.GetProgressOverlay(), nullptr) << "no overlay in the first two seconds";
    ASSERT_FALSE(Loaded());
    m_app.runFor(0.2);
    ProgressOverlayView* overlay = portal.GetProgressOverlay();
    ASSERT_NE(overlay, nullptr) << "the overlay after two seconds";
    EXPECT_EQ(overlay->GetParent(), &portal);
    EXPECT_EQ(overlay->GetFrame(), portal.GetBounds());
    const double early = overlay->GetPercentComplete();
    // Strictly between the ends: the load has moved on, but it is not done.
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 100);
    // Half a second leaves room for two more steps, enough for the percentage to rise.
    m_app.runFor(0.5);
    EXPECT_GT(overlay->GetPercentComplete(), early) << "and it follows the load";
    // Assistive technologies read the progress, and hear of the load's end.
    const int percent = int(overlay->GetPercentComplete());
    EXPECT_EQ(portal.Automation_GetAutomationDescriptionAsUTF8String(),
        "Portal loading, " + std::to_string(percent) + " percent");
    std::vector<int32_t> notices;
    // Notices from other views are ignored. The listener refers to local variables of this test,
    // so it is taken out again as soon as the load has ended.
    ViewSystem::SetAutomationListener([&](IView& view, int32_t notice) {
        if (&view == &portal)
            notices.push_back(notice);
    });

    ASSERT_TRUE(m_app.runUntil([&] { return Loaded(); }, 10));
    ViewSystem::SetAutomationListener(nullptr);
    // Exactly one notice for the whole load, so a listener is not told of each step.
    EXPECT_EQ(notices, std::vector<int32_t> { 10 });
    EXPECT_EQ(portal.Automation_GetAutomationDescriptionAsUTF8String(), "Portal");
    EXPECT_EQ(portal.GetProgressOverlay(), nullptr);
    EXPECT_EQ(portal.GetRelatedRowCount(), 10002);
    EXPECT_EQ(portal.CalcDocRect().height, (10002 + 1) * portal.GetRowPitch());
    EXPECT_LE(portal.GetRowStack().GetDocumentViewCount(), 9u) << "only the rows in sight have views";
    EXPECT_EQ(ShownCodes().front(), "X0501");
    const std::vector<PortalRowView*> rows = portal.GetRowViewsInViewport();
    ASSERT_GE(rows.size(), 3u);
    // The file's own two appointments take the first two places.
    EXPECT_EQ(Shown(*rows[2]), "S1");
}

// Covers both ways a load and a change of record can meet: a finished load that is repeated on
// return, and a running load that is left behind.
TEST_F(TenThousandAppointmentsTest, ALoadKeepsTheRecordsScrollAndStopsWhenTheRecordChanges)
{
    ASSERT_TRUE(m_app.runUntil([&] { return Loaded(); }, 10));
    LayoutObjectView* first = ServiceCodeIn(*Portal().GetRowViewsInViewport().front());
    ASSERT_NE(first, nullptr);
    IScrollWheelEvent wheel;
    wheel.deltaY = -2 * 30;
    first->OnScrollWheel(&wheel);
    const double scrolled = Portal().GetCurScrollPosition().y;
    ASSERT_GT(scrolled, 0);

    // Another record's few rows come at once, at the top; back on the
    // first, its rows load again and come back where they were.
    Select(1);
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(Portal().GetCurScrollPosition().y, 0);
    EXPECT_EQ(ShownCodes().front(), "X1201");
    Select(0);
    // The rows are not there yet at this point, so the scroll position can only be restored once
    // the load is over.
    ASSERT_FALSE(Loaded());
    ASSERT_TRUE(m_app.runUntil([&] { return Loaded(); }, 10));
    EXPECT_EQ(Portal().GetCurScrollPosition().y, scrolled);
    const int64_t top = Portal().GetRowViewsInViewport().front()->GetRowIndex();
    EXPECT_EQ(Shown(*Portal().GetRowViewsInViewport().front()), "S" + std::to_string(top - 1));

    // Leaving the record while it loads cancels its task: its steps stop,
    // and the other record's rows stay.
    Select(1);
    Select(0);
    // A shared pointer keeps the handler alive after the portal has let go of it, so its state can
    // still be asked for.
    const std::shared_ptr<Vireo::TaskHandler> loading = Portal().GetTaskHandler();
    ASSERT_NE(loading, nullptr);
    // Time for about four steps, so the task is cancelled while running and not before its start.
    m_app.runFor(1);
    Select(1);
    EXPECT_TRUE(loading->IsCancelled());
    EXPECT_FALSE(loading->IsRunning());
    EXPECT_TRUE(Loaded());
    // Long enough for an overlay and for many late steps to appear if the cancelled task were
    // still at work.
    m_app.runFor(6);
    EXPECT_EQ(Portal().GetProgressOverlay(), nullptr);
    EXPECT_EQ(Portal().GetRelatedRowCount(), 1);
    EXPECT_EQ(ShownCodes().front(), "X1201");
}

// Both rows hold the same code, X0501, to begin with, so only the file can tell which record an
// edit reached.
TEST_F(PortalViewTest, EditingARowsFieldWritesItsOwnRelatedRecord)
{
    std::vector<PortalRowView*> rows = Portal().GetRowViewsInViewport();
    ASSERT_GE(rows.size(), 2u);
    const CGPoint second = PointInRow(*rows[1]);
    ClickAt(second);
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetPortalKey(), kPortal);
    // On the active object GetPortalRow is the position counted from 1 and GetPortalRecordID is
    // the record's id, unlike GetPortalRow of a field's view, which is the id.
    EXPECT_EQ(Active()->GetPortalRow(), 2);
    EXPECT_EQ(Active()->GetPortalRecordID(), 2u);
    ASSERT_NE(Active()->GetText(), nullptr);
    EXPECT_EQ(Active()->GetText()->GetString().ToUTF8(), "X0501");
    // This call counts rows from 0, so 1 stands for the second row.
    EXPECT_TRUE(Portal().RowContainsActiveObject(1));
    EXPECT_FALSE(Portal().RowContainsActiveObject(0));
    EXPECT_EQ(rows[1]->ComputeComponent(), Vireo::TNStyle::kActivePortalRow) << "the current row is highlighted";
    EXPECT_NE(rows[0]->ComputeComponent(), Vireo::TNStyle::kActivePortalRow);

    // Selecting everything makes the typed text replace the old code instead of adding to it.
    ASSERT_FALSE(Active()->DoSelectAll());
    Type("Z9");
    // The keypad's Enter key, character 3 with key code 76, leaves the field and commits the
    // entry.
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    m_w->UpdateWindow();
    EXPECT_EQ(StoredServiceCode(2), "Z9") << "the second row's appointment";
    EXPECT_EQ(StoredServiceCode(1), "X0501") << "the first row's is left alone";
    // The rows are fetched again, since the update may have handed the row views to other rows.
    rows = Portal().GetRowViewsInViewport();
    EXPECT_EQ(Shown(*rows[1]), "Z9");
    EXPECT_EQ(Shown(*rows[0]), "X0501");
}

// A row's appointment is locked while its field is edited, against a
// second session of the same file, both ways.
TEST_F(PortalViewTest, ARowsRecordIsLockedWhileItsFieldIsEdited)
{
    constexpr int16_t kLockedCode = 8003;
    // A session of its own with a second user of the same file; its cursor stands on appointment
    // 2, the one shown in the portal's second row.
    tn::test::DocSession other;
    Vireo::DBFileUserPtr second;
    ASSERT_FALSE(other.OpenFileUser(second, { m_dir / "Praxis.tnp12" }));
    Vireo::DBTableProxy appointments(*second, Schema().FindTableAlias(u"Appointments"));
    Vireo::DBRowSetPtr all;
    ASSERT_FALSE(Vireo::DBRowSet::All(appointments, all));
    Vireo::DBRecordCursor theirs(all);
    ASSERT_TRUE(theirs.Set(Vireo::DBRowKey(2)));

    ClickAt(PointInRow(*Portal().GetRowViewsInViewport()[1]));
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetPortalRecordID(), 2u);
    // The lock is taken when write access is granted, so the test asks for it directly and does
    // not need to type.
    ASSERT_FALSE(Active()->GrabWriteAccess(true));
    EXPECT_EQ(theirs.Open().Code(), kLockedCode) << "the other session waits for this edit";
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    // A successful Open also takes the lock for the other session, which sets up the reverse case
    // below.
    ASSERT_FALSE(theirs.Open()) << "leaving the field frees the appointment";

    ClickAt(PointInRow(*Portal().GetRowViewsInViewport()[1]));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GrabWriteAccess(true).Code(), kLockedCode) << "the other session is editing it";
    // Giving up the other edit releases the record, and the same request that was refused now
    // succeeds.
    theirs.Abort();
    EXPECT_FALSE(Active()->GrabWriteAccess(true));
}

TEST_F(PortalViewTest, ARowsFieldIsEditedInsideThePortalAndGrowsNoFurtherThanItsRows)
{
    PortalRowView& row = *Portal().GetRowViewsInViewport()[1];
    LayoutObjectView* source = ServiceCodeIn(row);
    // Two points from the field's left edge, before the first character, which is why the caret is
    // expected at 0.
    ClickAt(PointInRow(row, 2));
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetPortalRow(), 2);
    auto& view = *dynamic_cast<ActiveObjectView*>(m_w->GetActiveObjectView());
    ASSERT_NE(view.GetClone(), nullptr);
    ScrollView* scroll = Portal().GetScrollView();
    // Lying in the scrolled document, the copy moves with the rows and is cut off where they are.
    EXPECT_EQ(view.GetParent(), scroll->GetDocumentView()) << "the copy lies among the portal's rows";
    IView* root = TopLevel().backEnd();
    // The copy and the field have different parents, so both rectangles are taken to the window's
    // root view before they are compared.
    const Vireo::CoordRect copyAt = view.GetClone()->ConvertRectToView(view.GetClone()->GetBounds(), root);
    const Vireo::CoordRect fieldAt = source->ConvertRectToView(source->GetBounds(), root);
    EXPECT_EQ(copyAt.left, fieldAt.left);
    EXPECT_EQ(copyAt.top, fieldAt.top);
    EXPECT_EQ(copyAt.width, fieldAt.width);
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), 0u) << "the caret where the click went down";

    // A click at the end of the edited text puts the caret there.
    const Vireo::CoordRect text = view.GetActiveTextView()->ConvertRectToView(view.GetActiveTextView()->GetBounds(), source->GetParent());
    ClickAt(PointInRow(row, text.Right() - source->GetFrame().left - 1));
    EXPECT_EQ(Active()->GetText()->GetSelectionStart(), Active()->GetText()->GetLength());

    // Typed lines grow the field down to the bottom of the rows in sight.
    const Vireo::CoordRect rows = scroll->ConvertRectToView(scroll->GetBounds(), view.GetParent());
    view.UpdateFrameFromLayoutObjectModel(true);
    // The height granted runs from the field's top to the bottom of the visible rows, however much
    // is asked for. With the rows ending at 190 and the field starting at 26, a request for 10000
    // would give 164.
    EXPECT_EQ(view.RequestNewHeight(10000), rows.Bottom() - view.GetFrame().top);
    EXPECT_EQ(view.GetFrame().Bottom(), rows.Bottom());
}

TEST_F(PortalViewTest, AnEmptyRowTakesNoEntry)
{
    ClickAt(PointInRow(*Portal().GetRowViewsInViewport()[0]));
    ASSERT_NE(Active(), nullptr);
    Vireo::DataEntryModel& entry = m_w->GetDataEntryModel();
    // The last argument is the row, counted from 1. The refusal must also leave the active object
    // as it was, which the next check confirms.
    EXPECT_EQ(entry.GotoObject(kServiceCode, 1, 5).Code(), 108) << "row 5 has no appointment";
    EXPECT_EQ(Active()->GetPortalRow(), 1) << "the first row stays active";
}

TEST_F(PortalViewTest, AClickBesideARowsFieldsMakesTheWholeRowActiveAndDeleteRemovesItsRecord)
{
    using AO = Vireo::ActiveObjectBase;
    std::vector<PortalRowView*> rows = Portal().GetRowViewsInViewport();
    ASSERT_GE(rows.size(), 3u);
    // The gap between the date and the service code of a row.
    auto beside = [&](PortalRowView& row) {
        // Half the field's height down and 2.5 points to its left, which hits the row itself and
        // no field in it.
        const Vireo::CoordRect code = ServiceCodeIn(row)->GetFrame();
        return PointIn(row, { code.left - 2.5, code.top + code.height / 2 });
    };
    ClickAt(beside(*rows[1]));
    ASSERT_NE(Active(), nullptr);
    // A selected row is an active object without text: it has a portal key and a row, but nothing
    // that typing could change.
    EXPECT_EQ(Active()->GetKind(), AO::kPortalRowObject);
    EXPECT_EQ(Active()->GetActiveKind(), AO::kActivePortal);
    EXPECT_EQ(Active()->GetPortalKey(), kPortal);
    EXPECT_EQ(Active()->GetPortalRow(), 2);
    EXPECT_EQ(Active()->GetText(), nullptr) << "nothing is edited";
    EXPECT_EQ(rows[1]->ComputeComponent(), Vireo::TNStyle::kActivePortalRow) << "the selected row is drawn active";
    EXPECT_NE(rows[0]->ComputeComponent(), Vireo::TNStyle::kActivePortalRow);
    EXPECT_TRUE(m_w->IsCommandEnabled(50234, true)) << "Delete Portal Row";

    // Typing changes nothing; a row without a record cannot be selected.
    Type("Z");
    EXPECT_EQ(StoredServiceCode(2), "X0501");
    // (Row 3 is the one that takes a new appointment.)
    ASSERT_GE(rows.size(), 4u);
    // Index 3 is the fourth row. It has no record and is not the row for a new one, so the click
    // must leave the second row selected.
    ClickAt(PointIn(*rows[3], { 2.5, Portal().GetRowPitch() / 2 }));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetPortalRow(), 2) << "the empty row takes no selection";

    // Deleting the row deletes its appointment, never the patient.
    ASSERT_FALSE(m_w->GetDataEntryModel().DeletePortalRow());
    m_w->UpdateWindow();
    // An empty result means that no record with this id is left. The checks that follow show that
    // the neighbouring appointment and the patient are untouched.
    EXPECT_EQ(StoredServiceCode(2), "") << "the appointment is gone";
    EXPECT_EQ(StoredServiceCode(1), "X0501");
    EXPECT_EQ(Stored(u"FirstName"), "Anna");
    EXPECT_EQ(Portal().GetRelatedRowCount(), 1);
    EXPECT_FALSE(m_w->IsCommandEnabled(50234, true)) << "no row is selected now";
}

// The entry walk goes through a row's objects, then the next row's.
TEST_F(PortalViewTest, TheEntryWalkStepsThroughThePortalsRows)
{
    // A starting object and row, the direction to go, and the object and row the walk should
    // reach.
    struct Step {
        Vireo::LayoutObject::Key key;
        int64_t row;
        uint8_t navigation;
        Vireo::LayoutObject::Key nextKey;
        int64_t nextRow;
    };
    constexpr uint8_t kForward = Vireo::DataEntryModel::kNavigateForward;
    constexpr uint8_t kBackward = Vireo::DataEntryModel::kNavigateBackward;
    const Step steps[] = {
        { 17, 1, kForward, 18, 1 }, // the Invoices portal's objects between are skipped
        { 20, 1, kForward, 16, 2 }, // the transfer status after it takes no entry
        { 16, 2, kBackward, 20, 1 },
        { 18, 2, kBackward, 17, 2 },
    };
    for (const Step& s : steps) {
        // GetNextObject takes its starting point by reference and overwrites it with the result,
        // so it works on copies and the messages can still name the start.
        Vireo::LayoutObject::Key key = s.key;
        int64_t row = s.row;
        int16_t repetition = 1;
        ASSERT_TRUE(m_w->GetDataEntryModel().GetNextObject(row, key, repetition, s.navigation)) << s.key;
        EXPECT_EQ(key, s.nextKey) << "from " << s.key << " row " << s.row;
        EXPECT_EQ(row, s.nextRow) << "from " << s.key << " row " << s.row;
    }
    int64_t row = 2;
    Vireo::LayoutObject::Key key = 20;
    int16_t repetition = 1;
    // Either outcome is accepted after the last row: the walk may end here, or go on to an object,
    // as long as that object belongs to no portal.
    if (m_w->GetDataEntryModel().GetNextObject(row, key, repetition, kForward)) {
        EXPECT_EQ(m_w->GetLayout()->GetObjectStore().GetObject(key)->GetOwningPortal(), nullptr)
            << "after the last row the walk leaves the portal";
    }
}

// Tab goes through a row's fields, then the next row's, then leaves the
// portal; Shift-Tab goes back.
class TabbingPortalTest : public PortalViewTest {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        // The records are prepared by the base class first; this only adds to the layout.
        PortalViewTest::PrepareLayout(form);
        // Keys 16 to 20 are the objects of a portal row. The cast skips any that are not fields,
        // and the flag is added to those already set so that their other behaviour stays.
        for (Vireo::LayoutObject::Key key = 16; key <= 20; ++key)
            if (auto* f = dynamic_cast<Vireo::FieldLayoutObject*>(form.GetObjectStore().GetObject(key)))
                f->SetFieldFlags(f->GetFieldFlags() | Vireo::FieldLayoutObject::kTabToNext);
    }
};

TEST_F(TabbingPortalTest, TabMovesThroughTheRowsOfThePortal)
{
    ClickAt(PointInRow(*Portal().GetRowViewsInViewport()[0]));
    ASSERT_NE(Active(), nullptr);
    // Writes a position as key@row, such as 17@1 for the service code in the first row, so a whole
    // walk can be compared at once.
    const auto where = [&] { return std::to_string(Active()->GetObjectKey()) + "@" + std::to_string(Active()->GetPortalRow()); };
    std::vector<std::string> walked { where() };
    // Five tabs from 17@1 pass the end of the first row and go two fields into the second.
    for (int i = 0; i < 5; ++i) {
        m_app.keyDown("\t", 48);
        m_app.runFor(0.02);
        ASSERT_NE(Active(), nullptr);
        walked.push_back(where());
    }
    EXPECT_EQ(walked, (std::vector<std::string> { "17@1", "18@1", "19@1", "20@1", "16@2", "17@2" }));
    m_app.keyDown("\t", 48, NSEventModifierFlagShift);
    m_app.runFor(0.02);
    EXPECT_EQ(where(), "16@2");
    m_app.keyDown("\t", 48, NSEventModifierFlagShift);
    m_app.runFor(0.02);
    EXPECT_EQ(where(), "20@1") << "back into the row before";
}

// The patients' appointments portal: its relationship lets records be
// made, so the row after the related ones takes a new appointment.
class CreatingPortalTest : public PortalViewTest {
protected:
    // Ids in rising order, so the last one is the newest appointment. No output gives an empty
    // list.
    std::vector<uint64_t> StoredVisitsOfPatient(int patient)
    {
        const std::string file = (m_dir / "Praxis.tnp12").string();
        std::istringstream out(tn::test::CommandOutput("sqlite3 '" + file + "' \"select rid from r"
            + std::to_string(AppointmentsTable()) + " where f" + std::to_string(Field(u"PatientId")) + "="
            + std::to_string(patient) + " order by rid\""));
        std::vector<uint64_t> rids;
        // Reading stops at the first failed extraction, which is the end of the output.
        for (uint64_t rid; out >> rid;)
            rids.push_back(rid);
        return rids;
    }
};

// Goes through the life of the empty row: entering it stores nothing, committing text makes one
// record linked to the patient, and a new empty row follows. Leaving that one empty makes no
// record.
TEST_F(CreatingPortalTest, TypingIntoTheRowAfterTheLastMakesARelatedRecord)
{
    PortalLayoutObjectView& portal = Portal();
    ASSERT_EQ(portal.GetRelatedRowCount(), 2);
    // The shown rows are the related ones and one more, while the related count leaves the empty
    // row out.
    EXPECT_EQ(portal.GetShownRowCount(), 3) << "two appointments and the row for a new one";
    EXPECT_EQ(ShownCodes(), (std::vector<std::string> { "X0501", "X0501", "", "-", "-", "-", "-", "-" }));
    Vireo::DataEntryModel& entry = m_w->GetDataEntryModel();
    EXPECT_EQ(entry.GotoObject(kServiceCode, 1, 4).Code(), 108) << "only the first empty row takes entry";
    const std::vector<uint64_t> before = StoredVisitsOfPatient(1);
    ClickAt(PointInRow(*portal.GetRowViewsInViewport()[2]));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetPortalRow(), 3);
    EXPECT_TRUE(Active()->IsCreatingRelatedRecord());
    // Compares the whole list of ids, so a record swapped for another would be noticed as well as
    // one added.
    EXPECT_EQ(StoredVisitsOfPatient(1), before) << "entering makes nothing";
    Type("N1");
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    m_w->UpdateWindow();
    const std::vector<uint64_t> after = StoredVisitsOfPatient(1);
    ASSERT_EQ(after.size(), before.size() + 1) << "one new appointment of the patient";
    EXPECT_EQ(StoredServiceCode(after.back()), "N1");
    EXPECT_EQ(Portal().GetShownRowCount(), 4) << "and a new empty row after it";
    EXPECT_EQ(ShownCodes()[2], "N1");

    // Leaving the row empty makes no record.
    ClickAt(PointInRow(*Portal().GetRowViewsInViewport()[3]));
    ASSERT_NE(Active(), nullptr);
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    EXPECT_EQ(StoredVisitsOfPatient(1).size(), after.size());
}

// A record made in the portal joins a window showing every appointment,
// whose list grows by it at once.
TEST_F(CreatingPortalTest, ARecordMadeInThePortalJoinsAWindowOfAllAppointments)
{
    // This second window shows every appointment, whichever patient it belongs to, so a record
    // made through the portal has to reach it from outside.
    TNDocWindow* list = Open(u"Appointments");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsMultiRowView());
    list->UpdateWindow();
    const int64_t all = list->GetRowSet()->GetRowCount();
    // How far the list can scroll, which grows when a row is added to it.
    const auto extent = [&] { return list->GetScrollerViewController()->GetScrollView()->GetMaxScrollPosition().y; };
    const double before = extent();
    // The new window has come to the front; the form must be there again to receive the click and
    // the keys.
    Native().makeKeyAndOrderFront(nullptr);
    ClickAt(PointInRow(*Portal().GetRowViewsInViewport()[2]));
    ASSERT_NE(Active(), nullptr);
    ASSERT_TRUE(Active()->IsCreatingRelatedRecord());
    Type("N1");
    m_app.keyDown("\x03", 76);
    m_app.runFor(0.05);
    const uint64_t made = StoredVisitsOfPatient(1).back();
    EXPECT_EQ(list->GetRowSet()->GetRowCount(), all + 1);
    // IndexOf gives a position from 0 upwards, so a value that is not negative means the record is
    // in the set.
    EXPECT_GE(list->GetRowSet()->IndexOf(made), 0);
    // The list's views take the new row into account in this update, so the extent is measured
    // after it.
    list->UpdateWindow();
    m_app.runFor(0.05);
    EXPECT_GT(extent(), before) << "the list reaches a row further";
    // An empty string stands for no difference: redrawing only the changed parts has given the
    // same picture as drawing everything.
    EXPECT_EQ(tn::test::HeadlessApp::partialRepaintDifference(*list->GetWindowController()->GetNativeWindowPtr()), "")
        << "the list redraws what changed";
}

// Rows alternate from the portal's first shown row.
struct AltCase {
    // The portal's first row, and which of the top five rows should have the alternate style.
    int16_t firstRow;
    std::vector<bool> alternate;
};

void PrintTo(const AltCase& c, std::ostream* os) { *os << "first row " << c.firstRow; }

class AlternateRowsTest : public PortalViewTest, public ::testing::WithParamInterface<AltCase> {
protected:
    // The parameter can already be read in the constructor, as googletest sets it before it
    // creates the fixture. Ten extra appointments make 12, enough to fill the rows.
    AlternateRowsTest() : PortalViewTest(10, GetParam().firstRow) {}
};

// The style goes with the row's number among the related records, not its place on the screen.
// Starting at row 2, the top row is an alternate one, just as the second row is when the portal
// starts at 1.
TEST_P(AlternateRowsTest, EveryOtherRowUsesTheAlternateStyle)
{
    std::vector<bool> alternate;
    for (PortalRowView* row : Portal().GetRowViewsInViewport())
        if (alternate.size() < 5)
            alternate.push_back(row->ComputeComponent() == Vireo::TNStyle::kPortalRowAlternate);
    EXPECT_EQ(alternate, GetParam().alternate);
    // Records before the first row are not counted: 12 for a first row of 1, and 11 for a first
    // row of 2.
    EXPECT_EQ(Portal().GetRelatedRowCount(), 12 - (GetParam().firstRow - 1));
}

INSTANTIATE_TEST_SUITE_P(FirstRow, AlternateRowsTest,
    ::testing::Values(AltCase { 1, { false, true, false, true, false } }, AltCase { 2, { true, false, true, false, true } }),
    [](const auto& info) { return "Row" + std::to_string(info.param.firstRow); });

// A row under the pointer takes the hover look only where the portal's
// style has one: the modern theme's rows do, the classic theme's not.
struct HoverCase {
    const char* theme;
    bool hovers;
};

void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.theme; }

class RowHoverTest : public PortalViewTest, public ::testing::WithParamInterface<HoverCase> {
protected:
    // The theme is changed before the tests look at the rows, so their styles come from the theme
    // under test.
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        PortalViewTest::PrepareLayout(form);
        ASSERT_FALSE(form.OnThemeChange(GetParam().theme));
    }
};

TEST_P(RowHoverTest, AHoveredRowTakesTheHoverLookOfThePortalsStyle)
{
    using S = Vireo::TNStyle;
    const std::vector<PortalRowView*> rows = Portal().GetRowViewsInViewport();
    ASSERT_GE(rows.size(), 5u);
    // An alternate row is the telling case, since hovering changes its component as well as its
    // state where the theme has a hover look.
    PortalRowView& alternate = *rows[1];
    ASSERT_EQ(alternate.ComputeComponent(), S::kPortalRowAlternate);
    alternate.OnMouseEnter(nullptr);
    EXPECT_EQ(alternate.ComputeState(), GetParam().hovers ? S::kHover : S::kNormal);
    EXPECT_EQ(alternate.ComputeComponent(), GetParam().hovers ? S::kPortalRow : S::kPortalRowAlternate)
        << "a hovered alternate row draws the plain row's hover look";
    alternate.OnMouseLeave(nullptr);
    // Leaving brings the plain state back whether or not the row had lit up.
    EXPECT_EQ(alternate.ComputeState(), S::kNormal);
    // A row past the related records and the new one never lights up.
    rows[4]->OnMouseEnter(nullptr);
    // Indexes 0 and 1 have records and 2 takes a new one, so index 4 lies beyond them.
    EXPECT_EQ(rows[4]->ComputeState(), S::kNormal);
    // Without an entry trigger waiting on the click, a pressed row keeps its look.
    rows[0]->OnMouseDown(nullptr);
    // Being pressed and looking pressed are separate: the row remembers the button, but its state
    // for drawing does not change.
    EXPECT_TRUE(rows[0]->IsPressed());
    EXPECT_NE(rows[0]->ComputeState(), S::kPressed);
}

INSTANTIATE_TEST_SUITE_P(Themes, RowHoverTest,
    ::testing::Values(HoverCase { Vireo::TNTheme::kModernName, true }, HoverCase { Vireo::TNTheme::kClassicName, false }),
    [](const auto& info) { return tn::test::CaseName(info.param.theme); });

// In layout mode a portal shows its first row with its objects and, over
// the other rows, a veil naming the related table, the rows and the options.
struct SummaryCase {
    // Portal options added for the case, and the summary they should lead to.
    uint32_t flags;
    const char* text;
};

void PrintTo(const SummaryCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LayoutModePortalTest : public PortalViewTest, public ::testing::WithParamInterface<SummaryCase> {
protected:
    void PrepareLayout(Vireo::TNLayout& form) override
    {
        PortalViewTest::PrepareLayout(form);
        auto& portal = static_cast<Vireo::PortalLayoutObject&>(*form.GetObjectStore().GetObject(kPortal));
        // Sets all flags afresh instead of adding to the file's, so the summary lists just the
        // options named by the case.
        portal.SetPortalFlags(Vireo::PortalLayoutObject::kShowScrollBar | GetParam().flags);
    }
    // The window opens first and is then switched to layout mode, where the summary view is
    // expected.
    void SetUp() override
    {
        PortalViewTest::SetUp();
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        m_w->UpdateWindow();
        m_app.runFor(0.05);
    }
};

TEST_P(LayoutModePortalTest, TheRowsAfterTheFirstAreSummedUpUnderAVeil)
{
    PortalLayoutObjectView& portal = Portal();
    PortalLayoutModeSummaryView* summary = portal.GetSummaryView();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->IsVisibleInHierarchy());
    EXPECT_EQ(summary->GetSummaryText().ToUTF8(), GetParam().text);
    auto* text = dynamic_cast<TextView*>(summary->GetTextView());
    ASSERT_NE(text, nullptr);
    // The veil leaves the first row free, so that its objects can be seen and worked on.
    EXPECT_EQ(summary->GetFrame().top, portal.GetRowFrame().top + portal.GetRowPitch()) << "from the second row down";
    EXPECT_FALSE(summary->HitTest({ 5, 5 })) << "clicks go to the objects below";
    const std::vector<PortalRowView*> rows = portal.GetRowViewsInViewport();
    ASSERT_GE(rows.size(), 2u);
    // Only the first row has objects in this mode, although the others still have views.
    EXPECT_TRUE(rows[0]->IsPopulated());
    EXPECT_FALSE(rows[1]->IsPopulated());
}

class LayoutModePortalFrameTest : public PortalViewTest {
protected:
    void SetUp() override
    {
        PortalViewTest::SetUp();
        ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kLayoutMode));
        m_w->UpdateWindow();
    }
};

// A frame given to the portal keeps its row count: the rows share the
// frame's height, rounded to whole units, and the portal ends on its last row.
TEST_F(LayoutModePortalFrameTest, ANewFrameKeepsTheRowCountInWholeRows)
{
    PortalLayoutObjectView& view = Portal();
    ASSERT_NE(dynamic_cast<DesignPortalLayoutObjectBehavior*>(view.GetBehavior()), nullptr);
    // The layout object behind the view. The behavior writes its result there, so the checks read
    // bounds and row count from it.
    auto& portal = static_cast<Vireo::PortalLayoutObject&>(*m_w->GetLayout()->GetObjectStore().GetObject(kPortal));
    // The file's 190 points over 8 rows become 8 rows of 24; that frame
    // given again changes nothing.
    ASSERT_EQ(portal.GetBounds(), (Vireo::XRect { 270, 30, 460, 690 }));
    ASSERT_EQ(portal.GetRowCount(), 8);
    // The first pass turns 190 / 8 = 23.75 into 24 a row, so the bottom moves to 270 + 8 * 24 =
    // 462. The second pass finds 192 / 8 = 24 exactly, so rounding does not make the portal creep
    // with repeated calls.
    for (const Vireo::XRect& expected : { Vireo::XRect { 270, 30, 462, 690 }, Vireo::XRect { 270, 30, 462, 690 } }) {
        view.GetBehavior()->SetLayoutObjectBoundsForViewFrame(view.GetBehavior()->GetLayoutObjectFrame(), false);
        EXPECT_EQ(portal.GetBounds(), expected);
        EXPECT_EQ(portal.GetRowCount(), 8);
    }

    struct Case {
        int16_t rows;
        Vireo::CoordRect frame;
        Vireo::XRect bounds;
    };
    // The height per row is rounded and never falls below 1. For 3 rows in 100 points it is 33, so
    // the portal ends at 20 + 99 = 119. For 4 rows in 10 points 2.5 goes up to 3, giving 12. For 2
    // rows in 0.5 points the least height of 1 applies, giving 2. The second case shows that
    // positions are rounded too: 20.6 becomes 21 and 10.4 becomes 10.
    for (const Case& c : { Case { 3, { 10, 20, 200, 100 }, { 20, 10, 119, 210 } },
             Case { 1, { 10.4, 20.6, 199.8, 40.2 }, { 21, 10, 61, 210 } },
             Case { 4, { 0, 0, 50, 10 }, { 0, 0, 12, 50 } },
             Case { 2, { 5, 5, 50, 0.5 }, { 5, 5, 7, 55 } } }) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, frame height " << c.frame.height);
        // The count is set before the frame, since the frame's height is divided by it.
        portal.SetRawRowCount(c.rows);
        view.GetBehavior()->SetLayoutObjectBoundsForViewFrame(c.frame, false);
        EXPECT_EQ(portal.GetRowCount(), c.rows);
        EXPECT_EQ(portal.GetBounds(), c.bounds);
        // The rule behind the numbers: the portal's height is a whole number of rows, with no
        // strip left below the last one.
        EXPECT_EQ(portal.GetRowHeight() * c.rows, c.bounds.Height());
    }
}

// The two options are set together to show their order in the text and the commas between them.
// The text holds brackets and spaces, which test names cannot, so CaseName turns it into one.
INSTANTIATE_TEST_SUITE_P(Options, LayoutModePortalTest,
    ::testing::Values(SummaryCase { 0, "Appointments [1..8+]" },
        SummaryCase { Vireo::PortalLayoutObject::kSortRecords | Vireo::PortalLayoutObject::kFilterRecords,
            "Appointments [1..8+, sorted, filtered]" }),
    [](const auto& info) { return tn::test::CaseName(info.param.text); });

}
