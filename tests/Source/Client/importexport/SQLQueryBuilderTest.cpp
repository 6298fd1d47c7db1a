/*
 * Drives a modal SQL statement builder through its own controls, over a small SQLite database
 * reached by ODBC. Each test hands a closure to the shared runner, which queues it as the answer
 * to the next modal window and then opens the builder, so the closure runs while the builder
 * waits. The closure works controls by page and tag number, copies what it sees into the test's
 * locals and must end by closing the window. The expectations on those locals follow once the
 * builder has returned.
 */
#include "../app/ProgramShellFixture.h"

#include "DialogControls.h"
#include "ImportAnswers.h"
#include "ODBCTestSource.h"

#include "importexport/SQLQueryNovaSheet.h"

#include "AppKit/NSControl.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "Trellis/TNSimpleODBC.h"

#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;
using namespace import_answers;

// Test fixture holding the data source and the runner. GoogleTest builds a new fixture object for
// each test, so the tables are created again for each one.
class SQLQueryBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp skips the test body, so a machine without the driver reports
        // this message and not a string of later failures.
        ASSERT_TRUE(source.HasDriver()) << "libsqlite3odbc.so not under /usr/lib/*/odbc (package libsqliteodbc)";
        // The rows are chosen for the value list test: Lund occurs twice, one town is empty and
        // one has a non-ASCII letter, while Codes gets 5000 distinct values, well over the list's
        // limit of 2000. Changing them changes the expected lists.
        ASSERT_EQ(source.Sql("CREATE TABLE Referrals (Name TEXT, Visits INTEGER, Town TEXT);"
                             "INSERT INTO Referrals VALUES ('Anna Berg', 3, 'Lund'), ('Jonas Lind', 1, 'Malmö'),"
                             "('Maja Holm', 7, 'Lund'), ('Erik Sund', 5, '');"
                             "CREATE TABLE Codes (Code TEXT);"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                             " INSERT INTO Codes SELECT printf('C%05d', i) FROM n;"),
            "");
    }
    // Runs the builder on the statement with the action; its answer and statement.
    std::pair<long, std::string> Run(HeadlessApp& headless, const char16_t* query, std::function<void(NSWindow*)> action,
        bool executeOnOK = false)
    {
        // Declared before the sheet, which is given it, so it is destroyed after the sheet.
        Vireo::TNSimpleODBC connection;
        EXPECT_FALSE(connection.Connect(Vireo::unistring::FromUTF8(source.Dsn()), {}, Vireo::unistringSecure()));
        // Must be queued before DoModal, which does not return until the window is closed. An
        // action that leaves the builder open would keep the test from going on.
        headless.answerModal(Act(std::move(action)));
        SQLQueryNovaSheet sheet(Vireo::unistring::FromUTF8(source.Dsn()), query, connection, executeOnOK);
        const long answer = sheet.DoModal();
        // Checks that no queued answer is left over. One that remains means a dialog the test
        // counted on never opened.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        return { answer, sheet.GetQuery().ToUTF8() };
    }
    tn::test::ODBCTestSource source;
};

// The same statement twice: UTF-16 to open the builder with, UTF-8 to compare results against.
// Change both together. Lines are separated by \r, as are the clauses the tests expect to be
// added.
const char16_t kStatement[] = u"SELECT \"Referrals\".\"Name\", \"Referrals\".\"Town\"\rFROM \"Referrals\"";
const std::string kStatement8 = "SELECT \"Referrals\".\"Name\", \"Referrals\".\"Town\"\rFROM \"Referrals\"";

}

// What the operator lets the user give: a column or a value for the
// comparisons, only a value for LIKE to BETWEEN, nothing for IS NULL.
TEST_F(SQLQueryBuilderTest, TheOperatorDecidesTheOperands)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow&) {
        struct State {
            bool columnRadio, valueRadio, valueField, fromField, values;
        };
        std::vector<State> states;
        std::string connectivesBefore, afterNull;
        bool andBefore = true, andAfter = false;
        auto [answer, query] = Run(headless, kStatement, [&](NSWindow* w) {
            andBefore = Control(w, kWhere, 117)->isEnabled();
            // Operator positions: 0 is =, 6 LIKE, 9 BETWEEN, 10 IS NULL. The second 0 is
            // deliberate: LIKE has forced value mode by then, so = now shows the value field
            // enabled, which it did not the first time.
            for (NSInteger k : { 0, 6, 9, 0, 10 }) {
                PageChoose(w, kWhere, 108, k);
                // A control can be enabled yet hidden, so the value field and values button count
                // as on only when both tests pass. BETWEEN hides field 113 or disables it and
                // shows 114 in its place.
                states.push_back({ Control(w, kWhere, 109)->isEnabled(), Control(w, kWhere, 110)->isEnabled(),
                    Control(w, kWhere, 113)->isEnabled() && !Page(w, kWhere, 113)->isHidden(),
                    !Page(w, kWhere, 114)->isHidden(),
                    Control(w, kWhere, 116)->isEnabled() && !Page(w, kWhere, 116)->isHidden() });
            }
            // Picks Town. The operator is still IS NULL from the loop's last round, so the
            // criterion can be inserted without a value.
            PageChoose(w, kWhere, 106, 2);
            PageClick(w, kWhere, 100);
            afterNull = PageText(w, kWhere, 102);
            // Read after the insert, because the connective becomes available only once there is a
            // criterion to connect to.
            andAfter = Control(w, kWhere, 117)->isEnabled();
            CocoaPerformClick(w->contentView()->viewWithTag(1));
        });
        EXPECT_EQ(answer, 1);
        const bool on = true, off = false;
        const State expected[] = {
            { on, on, off, off, off },   // =, comparing with a column
            { off, on, on, off, on },    // LIKE: a value only
            { off, on, off, on, on },    // BETWEEN: two values
            { on, on, on, off, on },     // = again: the value mode is kept
            { off, off, off, off, off }, // IS NULL: nothing to give
        };
        // Has to be an ASSERT: the loop below indexes both lists by the same counter.
        ASSERT_EQ(states.size(), std::size(expected));
        for (size_t i = 0; i < states.size(); ++i) {
            EXPECT_EQ(states[i].columnRadio, expected[i].columnRadio) << i;
            EXPECT_EQ(states[i].valueRadio, expected[i].valueRadio) << i;
            EXPECT_EQ(states[i].valueField, expected[i].valueField) << i;
            EXPECT_EQ(states[i].fromField, expected[i].fromField) << i;
            EXPECT_EQ(states[i].values, expected[i].values) << i;
        }
        EXPECT_FALSE(andBefore) << "no connective before the first criterion";
        EXPECT_TRUE(andAfter);
        EXPECT_EQ(afterNull, kStatement8 + "\rWHERE \"Referrals\".\"Town\" IS NULL");
        EXPECT_EQ(query, afterNull);
    });
}

// Criteria set but not inserted are asked about on OK: No drops them,
// Yes inserts them, and a missing value keeps the builder open.
TEST_F(SQLQueryBuilderTest, CriteriaNotInsertedAreAskedAbout)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow&) {
        // The first answer is the button pressed in the question, 7 for No and 1 for Yes. A second
        // entry marks a case where the builder stays open and has to be cancelled, which gives
        // result 2.
        const struct {
            const char* name;
            std::u16string value;
            std::vector<long> answers;
            long result;
            std::string query;
        } cases[] = {
            { "No", u"Lund", { 7 }, 1, kStatement8 },
            { "Yes", u"Lund", { 1 }, 1, kStatement8 + "\rWHERE \"Referrals\".\"Town\" = 'Lund'" },
            { "Yes without a value", u"", { 1, 2 }, 2, kStatement8 },
        };
        for (const auto& c : cases) {
            std::vector<long> answers = c.answers;
            auto [answer, query] = Run(headless, kStatement, [&](NSWindow* w) {
                PageChoose(w, kWhere, 106, 2);
                PageChoose(w, kWhere, 108, 0);
                // Switches from comparing with a column to comparing with a value, which enables
                // the field typed into next.
                PageClick(w, kWhere, 110);
                PageType(w, kWhere, 113, c.value);
                // The save question, then (when the value was missing) the alert.
                headless.answerModal(Press(int(answers[0])));
                // Queued after the question's answer, as the alert comes up second. Both must be
                // waiting before the OK click, which opens the dialogs.
                if (c.value.empty())
                    headless.answerModal(kAlertOK);
                CocoaPerformClick(w->contentView()->viewWithTag(1));
                if (answers.size() > 1)
                    CocoaPerformClick(w->contentView()->viewWithTag(2));
            });
            EXPECT_EQ(answer, c.result) << c.name;
            // A cancelled builder has no accepted statement to compare.
            if (answer == 1) {
                EXPECT_EQ(query, c.query) << c.name;
            }
        }
    });
}

// The values button lists the column's distinct stored values, empty ones
// left out and at most 2000; the picked one becomes the value.
TEST_F(SQLQueryBuilderTest, StoredValuesArePicked)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow&) {
        std::vector<std::string> towns;
        size_t codes = 0;
        std::string value;
        Run(headless, u"SELECT \"Codes\".\"Code\", \"Referrals\".\"Town\"\rFROM \"Codes\", \"Referrals\"", [&](NSWindow* w) {
            PageChoose(w, kWhere, 108, 0);
            PageClick(w, kWhere, 110);
            // This first list is for Codes.Code. It is only counted, then cancelled, so that the
            // second list can be opened for another column.
            headless.answerModal(Act([&](NSWindow* values) {
                codes = tn::test::DialogListRows(*values, 101).size();
                CocoaPerformClick(values->contentView()->viewWithTag(2));
            }));
            PageClick(w, kWhere, 116);
            NSDynamicCast<NSPopUpButton>(Page(w, kWhere, 105))->selectItemAtIndex(1);
            // The table is chosen before the column, since position 2 in the column list means
            // Town only for Referrals.
            PageChoose(w, kWhere, 105, 1);
            PageChoose(w, kWhere, 106, 2);
            headless.answerModal(Act([&](NSWindow* values) {
                towns = tn::test::DialogListRows(*values, 101);
                tn::test::DialogPickRow(*values, 101, "Malmö");
                CocoaPerformClick(values->contentView()->viewWithTag(1));
            }));
            PageClick(w, kWhere, 116);
            value = PageText(w, kWhere, 113);
            CocoaPerformClick(w->contentView()->viewWithTag(2));
        });
        EXPECT_EQ(codes, 2000u);
        // Four stored towns give two entries: the repeated Lund is listed once and the empty one
        // is left out.
        EXPECT_EQ(towns, (std::vector<std::string> { "Lund", "Malmö" }));
        EXPECT_EQ(value, "Malmö");
    });
}

// The ORDER BY clause: written again, it follows the chosen list, each
// column once with its order; emptying the statement goes back to the SELECT page,
// and OK stays off while it is empty.
TEST_F(SQLQueryBuilderTest, OrderByClauseAndEmptyStatement)
{
    WithBrowseWindow(0.5, [this](HeadlessApp& headless, TNDocWindow&) {
        std::vector<std::string> available;
        std::string first, second, page;
        bool okWhenEmpty = true;
        Run(headless, kStatement, [&](NSWindow* w) {
            available = PageRows(w, kOrderBy, 105);
            // Moves both available columns to the chosen list, so the available rows have to be
            // read before this click.
            PageClick(w, kOrderBy, 108);
            PageClick(w, kOrderBy, 100);
            first = PageText(w, kOrderBy, 102);
            auto* chosen = NSDynamicCast<NSTableView>(Page(w, kOrderBy, 110));
            // Rows count from 0, so this selects Town, and the next click turns its order to
            // descending.
            chosen->clickRowColumn(1, 0);
            PageClick(w, kOrderBy, 112);
            // The second insert replaces the earlier clause: the expected text has one ORDER BY,
            // with DESC after Town only.
            PageClick(w, kOrderBy, 100);
            second = PageText(w, kOrderBy, 102);
            // Emptying the text while on the ORDER BY page makes the builder change tabs by
            // itself, so the page is read straight afterwards.
            PageType(w, kOrderBy, 102, u"");
            page = tn::test::DialogTabs(*w).selectedTabViewItem()->identifier();
            okWhenEmpty = NSDynamicCast<NSControl>(w->contentView()->viewWithTag(1))->isEnabled();
            // OK is disabled at this point, so Cancel is the way to end the modal run.
            CocoaPerformClick(w->contentView()->viewWithTag(2));
        });
        EXPECT_EQ(available, (std::vector<std::string> { "Referrals.Name", "Referrals.Town" }));
        EXPECT_EQ(first, kStatement8 + "\rORDER BY \"Referrals\".\"Name\", \"Referrals\".\"Town\"");
        EXPECT_EQ(second, kStatement8 + "\rORDER BY \"Referrals\".\"Name\", \"Referrals\".\"Town\" DESC");
        EXPECT_EQ(page, kSelect);
        EXPECT_FALSE(okWhenEmpty);
    });
}
