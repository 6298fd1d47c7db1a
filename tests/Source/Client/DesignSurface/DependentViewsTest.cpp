// A committed edit reaches every view showing a value made of the record:
// the lists' summaries (grand summary, footer), their running totals in
// the rows after it, and another window's portal of the record. What the
// views show is read against what sqlite3 computes from the file.
#include "../browse/BrowseWindowFixture.h"
#include "CommandOutput.h"

#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/PortalRowView.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "Lattice/ScrollView.h"
#include "docwindow/ScrollerViewController.h"

#include "Stratum/DBField.h"
#include "Stratum/DBSummaryDef.h"
#include "Trellis/TNLayoutXML.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Objects of the invoice list and of the patient form's invoices portal.
constexpr Vireo::LayoutObject::Key kListAmount = 2, kListRunning = 3, kGrandTotal = 4, kFooterTotal = 5,
                                   kListPatient = 6, kListLabel = 7;
constexpr Vireo::LayoutObject::Key kTabControl = 13, kInvoicesPanel = 22, kInvoicesPortal = 23, kPortalAmount = 25;

constexpr int kShownInvoices = 6;

// Header, body, trailing grand summary and footer; the body shows the
// patient through the relationship and in an unstored calculation.
constexpr const char* kInvoiceList = R"(<layout version="2" key="0" name="Invoice List" table="Invoices" width="595" theme="Classic" views="2">
  <part type="1" height="30"/>
  <part type="4" height="24"/>
  <part type="6" height="26"/>
  <part type="7" height="26"/>
  <object key="1" kind="1" bounds="34 20 50 80" field="Invoices::Id"/>
  <object key="2" kind="1" bounds="34 90 50 200" field="Invoices::Amount"/>
  <object key="3" kind="1" bounds="34 210 50 320" field="Invoices::RunningAmount"/>
  <object key="4" kind="1" bounds="58 210 76 320" field="Invoices::TotalAmount"/>
  <object key="5" kind="1" bounds="84 210 102 320" field="Invoices::TotalAmount"/>
  <object key="6" kind="1" bounds="34 330 50 440" field="Patients::LastName"/>
  <object key="7" kind="1" bounds="34 450 50 580" field="Invoices::Label"/>
</layout>)";

class DependentViewsTest : public tn::test::BrowseWindowTest {
protected:
    // The invoices get a total, a running total and a label naming the
    // patient, and a list showing them.
    void PrepareLayout(Vireo::TNLayout&) override
    {
        Vireo::DBSchema& schema = m_fu->GetSchema();
        const uint64_t invoices = schema.FindTable(u"Invoices");
        const uint64_t amount = schema.FindField(invoices, u"Amount");
        uint64_t made = 0;
        for (auto [name, options] : { std::pair { u"TotalAmount", uint8_t(0) },
                 std::pair { u"RunningAmount", uint8_t(Vireo::DBSummaryDef::kRunning) } }) {
            Vireo::DBFieldDefinition sum;
            sum.kind = Vireo::DBFieldDefinition::kSummary;
            sum.dataType = Vireo::DBDataType::kNumber;
            sum.summaryOp = Vireo::DBSummaryDef { Vireo::DBSummaryDef::kTotal, options }.ToWord();
            sum.summaryField = amount;
            ASSERT_FALSE(schema.CreateField(invoices, name, sum, made));
        }
        Vireo::DBFieldDefinition calc;
        calc.kind = Vireo::DBFieldDefinition::kCalculation;
        calc.options = Vireo::DBFieldDefinition::kUnstored;
        ASSERT_FALSE(schema.CreateField(invoices, u"Label", calc, made));
        ASSERT_FALSE(schema.SetCalculation(invoices, made, Vireo::DBFieldDefinition::kFormula,
            u"Patients::LastName & \" #\" & Id", schema.FindTableAlias(u"Invoices")));
        auto list = Vireo::MakeRefCounted<Vireo::TNLayout>();
        ASSERT_FALSE(Vireo::TNLayoutXML::Read(kInvoiceList, *list));
        list->SetKey(0);
        ASSERT_FALSE(m_fu->GetLayoutCatalog().AddLayout(list));
    }

    uint64_t InvoicesTable() { return m_fu->GetSchema().FindTable(u"Invoices"); }
    uint64_t InvoiceField(const char16_t* name) { return m_fu->GetSchema().FindField(InvoicesTable(), name); }
    // One number sqlite3 computes from the file.
    double Sqlite(const std::string& query)
    {
        const std::string file = (m_dir / "Praxis.tnp12").string();
        const std::string out = tn::test::CommandOutput("sqlite3 '" + file + "' \"" + query + "\"");
        EXPECT_FALSE(out.empty()) << query;
        return std::atof(out.c_str());
    }
    std::string AmountColumn() { return "f" + std::to_string(InvoiceField(u"Amount")); }
    std::string InvoicesTableName() { return "r" + std::to_string(InvoicesTable()); }

    // The views of an object in a window, with the record each shows.
    struct Shown {
        uint64_t row;
        uint64_t portalRow;
        LayoutObjectView* view;
    };
    static std::vector<Shown> ViewsOf(TNDocWindow& window, Vireo::LayoutObject::Key key)
    {
        std::vector<Shown> found;
        IView* root = window.GetWindowController()->GetCocoaController()->getTopLevelCocoaView()->backEnd();
        IView::TraverseViewAndDescendants(root, [&](IView* v) {
            auto* o = dynamic_cast<LayoutObjectView*>(v);
            if (o && o->IsVisibleInHierarchy() && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == key
                && o->GetProxy())
                found.push_back({ o->GetMainRow(), o->GetPortalRow(), o });
        });
        return found;
    }
    // The text the view draws, as a number.
    static double Number(const Shown& shown) { return std::atof(shown.view->GetProxy()->GetText(true).ToUTF8().c_str()); }

    // Clicks into the view, selects its text, types over it and commits with Enter.
    void TypeOver(TNDocWindow& window, LayoutObjectView& view, const std::string& text)
    {
        NSWindow& native = *window.GetWindowController()->GetNativeWindowPtr();
        native.makeKeyAndOrderFront(nullptr);
        auto* top = window.GetWindowController()->GetCocoaController()->getTopLevelCocoaView();
        const Vireo::CoordPoint inRoot = view.ConvertPointToView({ 10, view.GetFrame().height / 2 }, top->backEnd());
        CGPoint at { inRoot.x, top->bounds().size.height - inRoot.y };
        for (const NSView* v = top; v; v = v->superview()) {
            at.x += v->frame().origin.x;
            at.y += v->frame().origin.y;
        }
        m_app.mouseDown(native, at);
        m_app.mouseUp(native, at);
        m_app.runFor(0.05);
        ASSERT_NE(BRWS_GetActive(window), nullptr);
        ASSERT_FALSE(BRWS_GetActive(window)->DoSelectAll());
        Type(text);
        m_app.keyDown("\x03", 76);
        Settle();
        ASSERT_EQ(window.GetDataEntryModel().GetActiveObject(), nullptr) << "Enter commits the record";
    }
    std::string SqliteText(const std::string& query)
    {
        const std::string file = (m_dir / "Praxis.tnp12").string();
        std::string out = tn::test::CommandOutput("sqlite3 '" + file + "' \"" + query + "\"");
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

    // Lets both windows run their idle and display passes.
    void Settle()
    {
        m_app.runFor(0.05);
        m_session.OnIdle(false);
        for (TNDocWindow* w : { m_list, m_other, m_w })
            if (w)
                w->UpdateWindow();
        m_app.runFor(0.05);
    }

    void SetUp() override
    {
        tn::test::BrowseWindowTest::SetUp();
        // The patient form shows Jonas Hoffmann, whose invoice is the first.
        ASSERT_FALSE(m_w->GetDataEntryModel().SelectRow(1));
        m_w->UpdateWindow();
        m_app.runFor(0.05);
        auto* tabs = dynamic_cast<TabLayoutObjectView*>(ViewOf(kTabControl));
        ASSERT_NE(tabs, nullptr);
        TabPanelLayoutObjectView* invoices = tabs->GetPanel(kInvoicesPanel);
        ASSERT_NE(invoices, nullptr);
        const Vireo::CoordRect tab = invoices->GetTabRect();
        ClickAt(PointAt(kInvoicesPanel, { tab.left + tab.width / 2, tab.top + tab.height / 2 }));
        ASSERT_NE(ViewOf(kInvoicesPortal), nullptr);
        // The portal of a panel shown lays out its rows when drawn.
        m_w->UpdateWindow();
        (void)tn::test::HeadlessApp::partialRepaintDifference(Native());
        m_app.runFor(0.05);
        // The first list is edited; the second shows the same invoices.
        for (TNDocWindow** list : { &m_other, &m_list }) {
            *list = Open(u"Invoice List");
            ASSERT_NE(*list, nullptr);
            ASSERT_FALSE((*list)->SetViewStyle(Vireo::DataEntryView::kListView));
            // Few enough invoices for the grand summary to be in sight below them.
            Vireo::DBRequestCursor find;
            find.AddRequest().Add(InvoiceField(u"Id"), Vireo::unistring::FromUTF8("<=" + std::to_string(kShownInvoices)));
            ASSERT_FALSE((*list)->GetDataEntryModel().FindRecords(find));
            ASSERT_EQ((*list)->GetRowSet()->GetRowCount(), kShownInvoices);
            (*list)->GetWindowController()->GetNativeWindowPtr()->makeKeyAndOrderFront(nullptr);
            Settle();
            (void)tn::test::HeadlessApp::partialRepaintDifference(*(*list)->GetWindowController()->GetNativeWindowPtr());
        }
    }

    // The invoices the patient form's portal shows, by record.
    std::vector<uint64_t> PortalRecords()
    {
        std::vector<uint64_t> records;
        auto* portal = dynamic_cast<PortalLayoutObjectView*>(ViewOf(kInvoicesPortal));
        for (PortalRowView* row : portal ? portal->GetRowViewsInViewport() : std::vector<PortalRowView*> {})
            IView::TraverseViewAndDescendants(row, [&](IView* v) {
                auto* o = dynamic_cast<LayoutObjectView*>(v);
                if (o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == kPortalAmount && o->GetProxy()
                    && o->GetPortalRow())
                    records.push_back(o->GetPortalRow());
            });
        std::sort(records.begin(), records.end());
        return records;
    }

    TNDocWindow* m_list = nullptr;
    TNDocWindow* m_other = nullptr;
};

}

TEST_F(DependentViewsTest, ACommittedAmountReachesEveryListsSummariesAndRunningTotalsAndTheFormsPortal)
{
    const std::string sum = "select sum(" + AmountColumn() + ") from " + InvoicesTableName() + " where rid<="
        + std::to_string(kShownInvoices);
    // The amount the patient form's portal shows in the row of the first invoice.
    auto portalAmount = [&] {
        auto* portal = dynamic_cast<PortalLayoutObjectView*>(ViewOf(kInvoicesPortal));
        for (PortalRowView* row : portal ? portal->GetRowViewsInViewport() : std::vector<PortalRowView*> {}) {
            LayoutObjectView* amount = nullptr;
            IView::TraverseViewAndDescendants(row, [&](IView* v) {
                auto* o = dynamic_cast<LayoutObjectView*>(v);
                if (!amount && o && o->GetLayoutObject() && o->GetLayoutObject()->GetKey() == kPortalAmount)
                    amount = o;
            });
            if (amount && amount->GetPortalRow() == 1 && amount->GetProxy())
                return Number({ 0, 1, amount });
        }
        ADD_FAILURE() << "no portal row shows the first invoice";
        return -1.0;
    };
    ASSERT_DOUBLE_EQ(portalAmount(), 84.6);
    for (TNDocWindow* list : { m_list, m_other })
        for (Vireo::LayoutObject::Key total : { kGrandTotal, kFooterTotal }) {
            ASSERT_FALSE(ViewsOf(*list, total).empty()) << total;
            ASSERT_NEAR(Number(ViewsOf(*list, total).front()), Sqlite(sum), 1e-9) << total;
        }

    // The first invoice's amount is typed over in the list and committed.
    std::vector<Shown> amounts = ViewsOf(*m_list, kListAmount);
    ASSERT_FALSE(amounts.empty());
    ASSERT_EQ(amounts.front().row, 1u);
    TypeOver(*m_list, *amounts.front().view, "199.5");
    ASSERT_DOUBLE_EQ(Sqlite("select " + AmountColumn() + " from " + InvoicesTableName() + " where rid=1"), 199.5);
    // Whatever changed was marked for drawing: drawing only the marked views
    // gives the picture of drawing everything.
    for (TNDocWindow* w : { m_list, m_other, m_w })
        EXPECT_EQ(tn::test::HeadlessApp::partialRepaintDifference(*w->GetWindowController()->GetNativeWindowPtr()), "");

    for (TNDocWindow* list : { m_list, m_other }) {
        const char* which = list == m_list ? "the edited list" : "the other list";
        for (Vireo::LayoutObject::Key total : { kGrandTotal, kFooterTotal })
            for (const Shown& s : ViewsOf(*list, total))
                EXPECT_NEAR(Number(s), Sqlite(sum), 1e-9) << which << ", summary object " << total;
        const std::vector<Shown> running = ViewsOf(*list, kListRunning);
        ASSERT_EQ(running.size(), size_t(kShownInvoices)) << which;
        for (const Shown& s : running)
            EXPECT_NEAR(Number(s), Sqlite(sum + " and rid<=" + std::to_string(s.row)), 1e-9)
                << which << ", running total of invoice " << s.row;
    }
    EXPECT_DOUBLE_EQ(portalAmount(), 199.5) << "the patient form's portal";
}

TEST_F(DependentViewsTest, ACommittedPatientReachesTheListsRelatedFieldAndCalculation)
{
    auto shownFor = [&](Vireo::LayoutObject::Key key) {
        for (const Shown& s : ViewsOf(*m_list, key))
            if (s.row == 1)
                return s.view->GetProxy()->GetText(true).ToUTF8();
        ADD_FAILURE() << "no view of object " << key << " shows the first invoice";
        return std::string();
    };
    ASSERT_EQ(shownFor(kListPatient), "Hoffmann");
    ASSERT_EQ(shownFor(kListLabel), "Hoffmann #1");

    LayoutObjectView* lastName = ViewOf(tn::test::kLastName);
    ASSERT_NE(lastName, nullptr);
    TypeOver(*m_w, *lastName, "Hofmann");
    const uint64_t patients = m_fu->GetSchema().FindTable(u"Patients");
    const std::string stored = SqliteText("select f" + std::to_string(m_fu->GetSchema().FindField(patients, u"LastName"))
        + " from r" + std::to_string(patients) + " where f" + std::to_string(m_fu->GetSchema().FindField(patients, u"Id"))
        + "=2");
    ASSERT_EQ(stored, "Hofmann");
    EXPECT_EQ(tn::test::HeadlessApp::partialRepaintDifference(*m_list->GetWindowController()->GetNativeWindowPtr()), "");

    EXPECT_EQ(shownFor(kListPatient), stored) << "the related field";
    EXPECT_EQ(shownFor(kListLabel), stored + " #1") << "the unstored calculation";
}

// Records made and deleted in one list reach the other windows at once: the
// other list's rows, summaries and running totals (a found set keeps its
// records, a set of all records takes the new one) and the patient form's
// portal; every changed view is marked for drawing.
TEST_F(DependentViewsTest, DeletedNewAndDuplicatedInvoicesReachTheOtherListAndTheFormsPortal)
{
    const std::string table = InvoicesTableName(), amount = AmountColumn();
    auto expectShown = [&](const char* step) {
        SCOPED_TRACE(step);
        Settle();
        for (TNDocWindow* w : { m_list, m_other, m_w })
            EXPECT_EQ(tn::test::HeadlessApp::partialRepaintDifference(*w->GetWindowController()->GetNativeWindowPtr()), "");
        // The other list's rows are the file's records of its set, and
        // its totals are sqlite3's over them.
        std::vector<std::string> rids;
        for (int64_t i = 0; i < m_other->GetRowSet()->GetRowCount(); ++i)
            rids.push_back(std::to_string(m_other->GetRowSet()->GetRowAt(i)));
        std::string in;
        for (const std::string& r : rids)
            in += (in.empty() ? "" : ",") + r;
        EXPECT_EQ(SqliteText("select count(*) from " + table + " where rid in (" + in + ")"), std::to_string(rids.size()))
            << "every row of the other list is a record of the file";
        const std::string sum = "select coalesce(sum(" + amount + "),0) from " + table + " where rid in (" + in + ")";
        const std::vector<Shown> footer = ViewsOf(*m_other, kFooterTotal);
        ASSERT_FALSE(footer.empty());
        EXPECT_NEAR(Number(footer.front()), Sqlite(sum), 1e-9) << "the other list's footer";
        for (const Shown& s : ViewsOf(*m_other, kListRunning))
            EXPECT_NEAR(Number(s), Sqlite(sum + " and rid<=" + std::to_string(s.row)), 1e-9)
                << "running total of invoice " << s.row;
    };
    auto patientOf = [&](uint64_t rid) {
        const uint64_t patient = InvoiceField(u"PatientId");
        return SqliteText("select f" + std::to_string(patient) + " from " + table + " where rid=" + std::to_string(rid));
    };
    const std::vector<uint64_t> portal = PortalRecords();
    ASSERT_NE(std::find(portal.begin(), portal.end(), 1u), portal.end()) << "the form shows the first invoice";

    // A duplicate of the first invoice is the patient's too: the portal
    // shows it; the other list's found set stays as found.
    ASSERT_FALSE(m_list->GetDataEntryModel().SelectRow(0));
    ASSERT_EQ(m_list->GetCurrentRecordID(), 1u);
    ASSERT_FALSE(m_list->GetDataEntryModel().DuplicateRow());
    const uint64_t copy = m_list->GetCurrentRecordID();
    ASSERT_NE(copy, 1u);
    ASSERT_EQ(patientOf(copy), patientOf(1));
    expectShown("duplicated");
    std::vector<uint64_t> withCopy = portal;
    withCopy.push_back(copy);
    std::sort(withCopy.begin(), withCopy.end());
    EXPECT_EQ(PortalRecords(), withCopy);
    EXPECT_EQ(m_other->GetRowSet()->GetRowCount(), kShownInvoices);

    // The first invoice is deleted in the list: it leaves the other list,
    // whose current record it was, and the portal.
    ASSERT_FALSE(m_other->GetDataEntryModel().SelectRow(0));
    ASSERT_FALSE(m_list->GetDataEntryModel().SelectRow(0));
    ASSERT_FALSE(m_list->GetDataEntryModel().DeleteRow());
    ASSERT_EQ(SqliteText("select count(*) from " + table + " where rid=1"), "0");
    expectShown("deleted");
    EXPECT_EQ(m_other->GetRowSet()->GetRowCount(), kShownInvoices - 1);
    EXPECT_EQ(m_other->GetRowSet()->IndexOf(1), -1);
    EXPECT_EQ(m_other->GetCurrentRecordID(), m_other->GetRowSet()->GetRowAt(0)) << "the next record is current";
    std::vector<uint64_t> without = withCopy;
    std::erase(without, 1u);
    EXPECT_EQ(PortalRecords(), without);

    // The copy is deleted from the form's portal: it leaves the list that held it.
    ASSERT_GE(m_list->GetRowSet()->IndexOf(copy), 0);
    const int64_t held = m_list->GetRowSet()->GetRowCount();
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(kPortalAmount, 1, 1));
    ASSERT_FALSE(m_w->GetDataEntryModel().DeletePortalRow());
    ASSERT_EQ(SqliteText("select count(*) from " + table + " where rid=" + std::to_string(copy)), "0");
    expectShown("deleted in the portal");
    EXPECT_EQ(m_list->GetRowSet()->IndexOf(copy), -1);
    EXPECT_EQ(m_list->GetRowSet()->GetRowCount(), held - 1);
    EXPECT_TRUE(PortalRecords().empty());

    // Showing all records, the other list takes a new record made in the list.
    ASSERT_FALSE(m_other->GetDataEntryModel().ShowAllRecords());
    Settle();
    const int64_t all = m_other->GetRowSet()->GetRowCount();
    const auto extent = [&] { return m_other->GetScrollerViewController()->GetScrollView()->GetMaxScrollPosition().y; };
    const double before = extent();
    ASSERT_FALSE(m_list->GetDataEntryModel().CreateRow());
    const uint64_t made = m_list->GetCurrentRecordID();
    ASSERT_FALSE(m_list->GetDataEntryModel().CommitRecord());
    expectShown("new");
    EXPECT_GT(extent(), before) << "the other list reaches a row further";
    EXPECT_EQ(m_other->GetRowSet()->GetRowCount(), all + 1);
    EXPECT_GE(m_other->GetRowSet()->IndexOf(made), 0);
    EXPECT_EQ(std::to_string(m_other->GetRowSet()->GetRowCount()), SqliteText("select count(*) from " + table));
}
