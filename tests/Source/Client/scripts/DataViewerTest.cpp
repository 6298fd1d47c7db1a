/*
 * Tests the data viewer's Current and Watch pages at two levels. The first fixture builds the
 * sheet by hand over two recording value sources, so a test chooses the rows and reads back what
 * the pages asked for. The second opens the viewer over the runtime's own values and drives it
 * with clicks, selections and script runs. In both, the runtime holds the sheet, and each fixture
 * closes it before the base fixture tears down. The debug account in the gDebugAuth globals is
 * shared state that the pages use to decide between showing the list and the no-access text.
 */
#include "ScriptRuntimeFixture.h"

#include "framework/CMacListCtrl.h"
#include "framework/XRegistry.h"
#include "scripts/CDataViewerSheet.h"
#include "scripts/DataViewerAuthentication.h"
#include "scripts/ViewerValueSource.h"
#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "framework/CMacCmdUI.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSView.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A value source that keeps named rows and records what it is asked.
class RecordingSource : public ViewerValueSource {
public:
    // Counts the call and leaves the names alone; rows placed by FillCurrent are therefore still
    // there after a page has refreshed.
    void Refresh() override { ++refreshes; }
    int GetCount() const override { return int(names.size()); }
    // A row out of range throws, a negative one included, since the cast turns it into a huge
    // index.
    Vireo::unistring GetName(int row) const override { return names.at(size_t(row)); }
    void Remove(const std::set<Vireo::unistring>& asked, std::vector<Vireo::unistring>& removed) override
    {
        // Holds the last request only, with names that match no row too, so a test can tell what
        // was asked from what was found.
        removeAsked = asked;
        // The predicate runs once per element, so each erased name is reported once; a name held
        // twice is erased and reported twice. The removed vector is appended to, not emptied
        // first.
        std::erase_if(names, [&](const Vireo::unistring& name) {
            if (!asked.count(name))
                return false;
            removed.push_back(name);
            return true;
        });
    }
    void Clear(bool all, bool flag) override { clears.emplace_back(all, flag); }

    std::vector<Vireo::unistring> names;
    int refreshes = 0;
    std::set<Vireo::unistring> removeAsked;
    std::vector<std::pair<bool, bool>> clears;
};

using Entry = CurrentViewerData::Entry;

// A control that can't be found reads as not shown, so a false result doesn't prove that the id
// exists. The tests therefore see the same id shown in another state.
bool Shown(CViewerPageBase& page, int id)
{
    NSView* view = page.GetCocoaControl(unsigned(id), "NSView");
    return view && !view->isHidden();
}

Entry Row(const char16_t* name, bool selected = false)
{
    return { name, {}, {}, selected };
}

}

// Sheet over sources that have no rows of their own until a test supplies them.
class DataViewerTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the sheet is constructed on the runtime it provides.
        ScriptRuntimeTest::SetUp();
        auto sheet = std::make_unique<CDataViewerSheet>(*m_rt, m_current, m_watch);
        // The plain pointer is taken before the move below empties the unique_ptr. If the dialog
        // can't be created, SetUp returns before the hand-over and gtest skips the test body, so
        // m_sheet isn't used.
        m_sheet = sheet.get();
        ASSERT_EQ(m_sheet->CreateDialog(), 1);
        m_rt->SetDataViewer(std::move(sheet));
    }
    void TearDown() override
    {
        // The sheet was built on references to the runtime and to the two sources, so it goes
        // while all of them still exist.
        m_rt->CloseDataViewer();
        ScriptRuntimeTest::TearDown();
    }
    CCurrentViewerPage& Current() { return m_sheet->GetCurrentPage(); }
    CWatchViewerPage& Watch() { return m_sheet->GetWatchPage(); }
    // The Current page's rows in three groups as the value source leaves them.
    void FillCurrent(std::vector<Entry> first, std::vector<Entry> second, std::vector<Entry> third)
    {
        Current().GetData().SetGroup(0, std::move(first));
        Current().GetData().SetGroup(1, std::move(second));
        Current().GetData().SetGroup(2, std::move(third));
        // The item count is set apart from the groups and has to follow all three, as it takes
        // their sum: groups of 2, 1 and 1 rows give 4.
        Current().GetData().SetItemCount(Current().GetData().GetRowCount());
    }

    RecordingSource m_current, m_watch;
    // Not owned: valid from the end of SetUp until the runtime closes the viewer.
    CDataViewerSheet* m_sheet = nullptr;
};

TEST_F(DataViewerTest, OnlyTheShownPageFollowsTheScript)
{
    ASSERT_TRUE(m_sheet->IsCurrentPageActive());
    // Counts are compared with a starting value because creating the sheet may have refreshed
    // already. At least two more are expected for two steps; further refreshes do no harm.
    const int before = m_current.refreshes;
    EXPECT_FALSE(Run({ Step(89), Step(89) }));
    EXPECT_GE(m_current.refreshes, before + 2) << "refreshed after each step";

    m_sheet->SetActivePage(1);
    ASSERT_TRUE(m_sheet->IsWatchPageActive());
    // Taken after the switch of pages, so a refresh made by the switch itself isn't counted
    // against the hidden page.
    const int shown = m_current.refreshes;
    EXPECT_FALSE(Run({ Step(89) }));
    m_sheet->Invalidate(true);
    EXPECT_EQ(m_current.refreshes, shown) << "the Current page stays as it was";
}

TEST_F(DataViewerTest, WithoutAWindowTheListGivesWayToTheMessage)
{
    Current().Invalidate();
    EXPECT_TRUE(Shown(Current(), CViewerPageBase::kList)) << "the file's account has full access";
    EXPECT_FALSE(Shown(Current(), CViewerPageBase::kNoAccessText));
    EXPECT_FALSE(Current().IsCtlEnabled(CViewerPageBase::kLockButton));
    EXPECT_FALSE(Current().IsCtlEnabled(CCurrentViewerPage::kShowButton)) << "no row is selected";

    m_session.CloseWindow(*m_w, true);
    // The fixture's pointer is cleared along with the window it named.
    m_w = nullptr;
    Current().Invalidate();
    EXPECT_FALSE(Shown(Current(), CViewerPageBase::kList));
    EXPECT_TRUE(Shown(Current(), CViewerPageBase::kNoAccessText));
    EXPECT_EQ(Current().GetCtlText(CViewerPageBase::kNoAccessText),
        Vireo::unistring(u"You do not have the access privileges to view this information."));
    EXPECT_FALSE(Current().IsCtlEnabled(CViewerPageBase::kLockButton)) << "no file to give an account for";

    m_sheet->SetActivePage(1);
    Watch().Invalidate();
    EXPECT_TRUE(Shown(Watch(), CViewerPageBase::kNoAccessText));
    for (int id : { 115, 116, 117, 118, 141 })
        EXPECT_FALSE(Watch().IsCtlEnabled(id)) << id;
}

TEST_F(DataViewerTest, RowsAreShownFirstThirdSecondGroupAndSelectedAsFlagged)
{
    FillCurrent({ Row(u"$a"), Row(u"$b", true) }, { Row(u"T::f", true) }, { Row(u"$$g") });
    CurrentViewerData& data = Current().GetData();
    ASSERT_EQ(data.GetRowCount(), 4);
    // The second group goes last: rows 0 and 1 come from group 0, row 2 is $$g from group 2 and
    // row 3 is T::f from group 1.
    const std::vector<std::u16string> names = { u"$a", u"$b", u"$$g", u"T::f" };
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(data.GetItemText(row, CurrentViewerData::kColumnName).str(), names[size_t(row)]);
    // Row 4 is one past the end and reads as not selected.
    EXPECT_FALSE(data.GetItemSelected(4));

    Current().Invalidate();
    CMacListCtrl* list = Current().GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 4);
    // The flag travels with its entry through the reordering: $b is row 1, and T::f, though in the
    // second group, is row 3.
    const bool selected[] = { false, true, false, true };
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list->IsItemSelected(row), selected[row]) << row;
    Current().SetItems(true);
    EXPECT_TRUE(Current().IsCtlEnabled(CCurrentViewerPage::kShowButton)) << "rows are selected";
}

TEST_F(DataViewerTest, ClearingDropsTheRowsOfTheFieldsOrAllAndAlwaysTellsTheSource)
{
    FillCurrent({ Row(u"T::a"), Row(u"$v") }, {}, { Row(u"T::c") });
    m_current.names = { u"T::a", u"$v", u"T::c" };
    // A row is matched by table and field joined as T::a. The second text, such as "a + 1", plays
    // no part in the match, and T::gone has no row at all.
    const ViewerListDataSpec::FieldList fields = { { { u"T", u"a", 1 }, u"a + 1" }, { { u"T", u"c", 1 }, u"c" },
        { { u"T", u"gone", 1 }, u"" } };
    m_sheet->ClearCurrent(false, &fields);
    // The source is asked about every field in the list, including the one without a row.
    EXPECT_EQ(m_current.removeAsked, (std::set<Vireo::unistring> { u"T::a", u"T::c", u"T::gone" }));
    CurrentViewerData& data = Current().GetData();
    ASSERT_EQ(data.GetItemCount(), 1);
    EXPECT_EQ(data.GetItemText(0, 0), Vireo::unistring(u"$v"));
    // Removing by name doesn't replace the call to Clear: the source gets that as well, with false
    // first because not everything was cleared.
    EXPECT_EQ(m_current.clears, (std::vector<std::pair<bool, bool>> { { false, true } }));

    m_sheet->ClearCurrent(true, nullptr);
    EXPECT_EQ(data.GetItemCount(), 0);
    // Forgets the earlier calls, so the check below sees just the one made on a list that is
    // already empty.
    m_current.clears.clear();
    m_sheet->ClearCurrent(true, nullptr);
    EXPECT_EQ(m_current.clears, (std::vector<std::pair<bool, bool>> { { true, true } })) << "an empty list";

    // Closing a file empties the page and forgets the stored account.
    FillCurrent({ Row(u"$w") }, {}, {});
    // Both values are filled in first; otherwise finding them empty after the file closes would
    // prove nothing.
    gDebugAuthUserName = u"Tester";
    gDebugAuthPassword.Assign(u"pw");
    m_session.CloseFileUser(m_file);
    m_fu = nullptr;
    // The reference is still good here, as closing the file empties the page but leaves the viewer
    // open.
    EXPECT_EQ(data.GetItemCount(), 0);
    EXPECT_TRUE(gDebugAuthUserName.empty());
    EXPECT_TRUE(gDebugAuthPassword.empty());
}

TEST_F(DataViewerTest, WatchExpressionsListOnOneLineAndAreSavedAsTyped)
{
    WatchViewerData& data = Watch().GetData();
    data.SetExpressions({ u"Get ( AccountName )", u"Let ( [\r\tx = 1 ] ;\rx )" });
    Vireo::unistring text = u"kept";
    // Row 2 is past the two expressions: the call still returns true and leaves the text as it
    // was.
    EXPECT_TRUE(data.GetName(2, text, true));
    EXPECT_EQ(text, Vireo::unistring(u"kept"));
    EXPECT_TRUE(data.GetName(1, text, true));
    // Each return and tab becomes one space of its own, so the pair after the bracket turns into
    // two spaces and the single return into one.
    EXPECT_EQ(text, Vireo::unistring(u"Let ( [  x = 1 ] ; x )"));
    EXPECT_TRUE(data.GetName(1, text, false));
    EXPECT_EQ(text, Vireo::unistring(u"Let ( [\r\tx = 1 ] ;\rx )"));

    XRegistry registry;
    Watch().SaveList(registry);
    Vireo::unistring stored;
    // The key's number is the row counted from zero: row 1 is stored under Watch1, with its
    // returns and tab intact.
    ASSERT_TRUE(registry.Read(u"Watch List\\Watch1", u"Expression", stored));
    EXPECT_EQ(stored, Vireo::unistring(u"Let ( [\r\tx = 1 ] ;\rx )"));
    Current().SaveColumnWidths(registry);
    int32_t width = 0;
    EXPECT_TRUE(registry.Read(u"Dialogs\\6523", u"One", width, -1));
    // The value named One holds the width of list column 2.
    EXPECT_EQ(width, int32_t(Current().GetList()->GetColumnWidth(2)));
    EXPECT_FALSE(registry.Exists(u"Dialogs\\6523", u"Three"));
}

namespace {

// What a list shows, a row a line: its columns' texts joined by '|'.
std::vector<std::string> Rows(const XListDataSpec& data, int columns, int first = 0)
{
    std::vector<std::string> rows;
    for (int row = 0; row < data.GetItemCount(); ++row) {
        std::string line;
        // Leading columns are skipped by way of first: 3 columns from 1 reads columns 1, 2 and 3,
        // as in "$count|2|Number".
        for (int column = first; column < first + columns; ++column)
            line += (column > first ? "|" : "") + data.GetItemText(row, column).ToUTF8();
        rows.push_back(line);
    }
    return rows;
}

using Lines = std::vector<std::string>;

}

// The viewer as its command opens it, over the runtime's own values.
class OpenDataViewerTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        // The viewer reads stored watches when it opens, so the key has to go before Open for a
        // test to start with an empty Watch page.
        m_registry.DeleteKey(u"Watch List");
        // The file's start script sets globals of its own.
        m_rt->GetGlobalVariables().Clear();
        ASSERT_TRUE(CDataViewerSheet::Open(*m_rt, &m_registry));
    }
    void TearDown() override
    {
        // Also runs when a test has closed the viewer already, as the command test does.
        m_rt->CloseDataViewer();
        ScriptRuntimeTest::TearDown();
    }
    // Looked up on each call because tests close the viewer and open another; a kept pointer or
    // reference would outlive its sheet. Call it only while a viewer is open.
    CDataViewerSheet& Sheet() { return *m_rt->GetDataViewer(); }
    CCurrentViewerPage& Current() { return Sheet().GetCurrentPage(); }
    CWatchViewerPage& Watch() { return Sheet().GetWatchPage(); }
    // Clicks the page's button; false when it is disabled.
    static bool Click(CViewerPageBase& page, int id)
    {
        auto* button = NSDynamicCast<NSButton>(page.GetCocoaControl(unsigned(id), "NSButton"));
        if (!button || !button->isEnabled())
            return false;
        button->performClick(nullptr);
        // True means the button took the click, not that the action changed something: adding a
        // blank expression returns true and adds no row.
        return true;
    }
    static void SelectRows(CViewerPageBase& page, std::initializer_list<int> rows)
    {
        CMacListCtrl* list = page.GetList();
        // Earlier selections are dropped, so the rows passed in are the whole selection
        // afterwards.
        list->SelectNone();
        for (int row : rows)
            list->SelectItem(row, true, true, 1);
        // The page's handler is called once, after the last row, so it sees the final selection
        // when it updates buttons and the expression text. Whatever isn't a Watch page is taken to
        // be a Current page, so a third kind of page would need a branch here.
        if (auto* watch = dynamic_cast<CWatchViewerPage*>(&page))
            watch->OnListSelChange();
        else
            static_cast<CCurrentViewerPage&>(page).OnListSelChange();
    }

    // Outlives each viewer opened within a test, which is how a second one finds what the first
    // stored.
    XRegistry m_registry;
};

TEST_F(OpenDataViewerTest, TheCurrentPageListsTheScriptsVariablesAndFieldsAsItRuns)
{
    ShowAppointments();
    Lines during;
    m_rt->onStep = [&] {
        // Read from inside the running step, while the script's local $count still exists.
        during = Rows(Current().GetData(), 3, 1);
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ Named(Vireo::ScriptRuntimeBase::kStepSetVariable, "$count", "2"),
        Named(Vireo::ScriptRuntimeBase::kStepSetVariable, "$$who", "\"Ann\""), SetField("TransferStatus", "3"),
        Step(TestRuntime::kTestStep) }));
    EXPECT_EQ(during, (Lines { "$count|2|Number", "$$who|Ann|Text", "TransferStatus|3|Field" }));
    // The rows outlast the script: $count leaves the list only with the refresh further down.
    EXPECT_EQ(Current().GetList()->GetItemCount(), 3);

    // Selected rows stay selected through the refresh after a step.
    SelectRows(Current(), { 1 });
    EXPECT_TRUE(Current().IsCtlEnabled(CCurrentViewerPage::kShowButton));
    m_rt->InvalDataViewer(true);
    EXPECT_EQ(Rows(Current().GetData(), 1, 1), (Lines { "$$who", "TransferStatus" })) << "the script's locals are gone";
    // Selection follows the entry, not the row number: $$who was selected as row 1 and is row 0
    // now that $count is gone.
    EXPECT_TRUE(Current().GetList()->IsItemSelected(0));

    // The selected row goes to be watched.
    ASSERT_TRUE(Click(Current(), CCurrentViewerPage::kShowButton));
    EXPECT_TRUE(Sheet().IsWatchPageActive());
    EXPECT_EQ(Rows(Watch().GetData(), 2), (Lines { "$$who|Ann" }));
    EXPECT_EQ(Watch().GetCtlText(CWatchViewerPage::kExpressionControl), Vireo::unistring(u"$$who"));

    Sheet().SetActivePage(0);
    Sheet().ClearCurrent(true, nullptr);
    m_rt->InvalDataViewer(true);
    // Clearing the page doesn't delete the global itself, so the next refresh lists $$who again.
    EXPECT_EQ(Rows(Current().GetData(), 1, 1), (Lines { "$$who" })) << "the fields are forgotten";
}

TEST_F(OpenDataViewerTest, WatchedExpressionsAreSolvedEditedAndKeptForTheNextViewer)
{
    Sheet().SetActivePage(1);
    // Only fills the control; nothing is added or changed until a button is clicked.
    const auto type = [&](const char16_t* text) { Watch().SetCtlText(CWatchViewerPage::kExpressionControl, text); };
    type(u"   ");
    EXPECT_TRUE(Click(Watch(), CWatchViewerPage::kAddButton));
    EXPECT_EQ(Watch().GetData().GetItemCount(), 0) << "blanks are no expression";
    for (const char16_t* text : { u"1 + 2", u"1 +", u"Length ( \"a\tb\" )" }) {
        type(text);
        EXPECT_TRUE(Click(Watch(), CWatchViewerPage::kAddButton));
    }
    // A formula that can't be solved shows a question mark instead of a value. The tab is
    // displayed as a space, and a, tab and b make a length of 3.
    EXPECT_EQ(Rows(Watch().GetData(), 2), (Lines { "1 + 2|3", "1 +|?", "Length ( \"a b\" )|3" }));
    for (int id : { 116, 117, 118 })
        EXPECT_TRUE(Watch().IsCtlEnabled(id)) << "the last added is selected: " << id;

    SelectRows(Watch(), { 0 });
    EXPECT_EQ(Watch().GetCtlText(CWatchViewerPage::kExpressionControl), Vireo::unistring(u"1 + 2"));
    type(u"2 * 5");
    EXPECT_TRUE(Click(Watch(), CWatchViewerPage::kEditButton));
    SelectRows(Watch(), { 0, 1 });
    EXPECT_TRUE(Click(Watch(), CWatchViewerPage::kDuplicateButton));
    // Copies land as a block: duplicating the first two of A, B, C gives A, B, A, B, C and not A,
    // A, B, B, C.
    EXPECT_EQ(Rows(Watch().GetData(), 2, 0),
        (Lines { "2 * 5|10", "1 +|?", "2 * 5|10", "1 +|?", "Length ( \"a b\" )|3" }));
    // These are row numbers from before the removal; rows 0 and 2, both "2 * 5", are what is left.
    SelectRows(Watch(), { 1, 3, 4 });
    EXPECT_TRUE(Click(Watch(), CWatchViewerPage::kRemoveButton));
    EXPECT_EQ(Rows(Watch().GetData(), 1), (Lines { "2 * 5", "2 * 5" }));
    EXPECT_FALSE(Watch().IsCtlEnabled(CWatchViewerPage::kRemoveButton)) << "nothing is selected";

    // The next viewer reads the shorter list back, and the widths.
    Watch().GetList()->SetColumnWidth(0, 123);
    // The first viewer is gone before the second opens, so the rows and the width checked below
    // can only have come through the registry.
    m_rt->CloseDataViewer();
    ASSERT_TRUE(CDataViewerSheet::Open(*m_rt, &m_registry));
    Sheet().SetActivePage(1);
    Watch().Invalidate();
    EXPECT_EQ(Rows(Watch().GetData(), 2), (Lines { "2 * 5|10", "2 * 5|10" }));
    EXPECT_EQ(Watch().GetList()->GetColumnWidth(0), 123);
}

TEST_F(OpenDataViewerTest, TheLockTakesAnAccountWithFullAccessUntilLockedAgain)
{
    auto& ui = dynamic_cast<tn::test::ScriptedSessionUI&>(m_session.GetUI());
    // Kept so that the login can be put back at the end.
    const Vireo::unistring account = m_fu->GetAccountName();
    m_fu->SetLogin(u"Clerk", Vireo::KNull, 0);
    Current().Invalidate();
    EXPECT_TRUE(Shown(Current(), CViewerPageBase::kNoAccessText));
    ASSERT_TRUE(Current().IsCtlEnabled(CViewerPageBase::kLockButton));

    // Scripts the answer that the lock button's request for an account will get.
    ui.logins = { { u"Admin", u"wrong" } };
    EXPECT_TRUE(Click(Current(), CViewerPageBase::kLockButton));
    EXPECT_TRUE(gDebugAuthUserName.empty()) << "a wrong password unlocks nothing";
    EXPECT_TRUE(Shown(Current(), CViewerPageBase::kNoAccessText));

    ui.logins = { { u"Admin", u"" } };
    EXPECT_TRUE(Click(Current(), CViewerPageBase::kLockButton));
    EXPECT_EQ(gDebugAuthUserName, Vireo::unistring(u"Admin"));
    EXPECT_TRUE(gDebugAuthPassword.empty()) << "the password is not kept";
    EXPECT_TRUE(Shown(Current(), CViewerPageBase::kList));
    ASSERT_TRUE(Current().IsCtlEnabled(CViewerPageBase::kLockButton)) << "it locks again";

    // The button works both ways: with an account stored, a click forgets it, and access falls
    // back to that of the Clerk login.
    EXPECT_TRUE(Click(Current(), CViewerPageBase::kLockButton));
    EXPECT_TRUE(gDebugAuthUserName.empty());
    EXPECT_TRUE(Shown(Current(), CViewerPageBase::kNoAccessText));
    // Undoes the Clerk login, whose rights are 0, by restoring the account name with every rights
    // bit set.
    m_fu->SetLogin(account, Vireo::KIndex, ~0u);
}

// A watch solved in a window of another file, while the viewer is open over
// a window whose account has full access: a field that file's login may not
// see reads as the no-access text there, as the script's own calculations
// read it; the same watches in the first file's window read the values.
TEST_F(OpenDataViewerTest, AWatchReadsAFieldTheLoginHasNoAccessToAsTheNoAccessText)
{
    const auto path = m_dir / "Other.tnp12";
    // A copy, so the privilege set created below doesn't change the primary file.
    std::filesystem::copy_file(TN_PRIMARY_FILE, path);
    Vireo::DBFileUserPtr other;
    // Calls that return an error are checked for false, which means success.
    ASSERT_FALSE(m_session.OpenFileUser(other, { path }));
    auto* fu = dynamic_cast<Vireo::TNFileUser*>(other.get());
    ASSERT_NE(fu, nullptr);
    Vireo::TNWindowModel* hidden = m_session.OpenWindow(*fu, true, false);
    ASSERT_NE(hidden, nullptr);
    // Opening a second window must not move the viewer to it. If it did, the limited login could
    // hide the whole list, and the test would no longer be about single fields.
    ASSERT_EQ(m_rt->GetDataViewerWindow(), m_w) << "the viewer's access is the first file's";

    Vireo::DBSchema& schema = fu->GetSchema();
    const uint64_t appointments = schema.FindTable(u"Appointments"), patients = schema.FindTable(u"Patients");
    // Records may be viewed and edited, which leaves field access as the one thing that can
    // withhold a value.
    constexpr uint32_t kRights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords;
    Vireo::HBAbstractKey set;
    ASSERT_FALSE(Vireo::DBPrivileges::Create(fu->GetFile(), u"Front desk", kRights, set));
    {
        Vireo::DBCatalog sets(fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, set);
        ASSERT_FALSE(privileges.Open(true));
        // Two fields are limited, one in the Appointments table and one in Patients. Method is
        // left alone, to show that the login can still read the record.
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(appointments),
            Vireo::HBAbstractKey::Serial(schema.FindField(appointments, u"Diagnosis")), 1));
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(patients),
            Vireo::HBAbstractKey::Serial(schema.FindField(patients, u"LastName")), 1));
        ASSERT_FALSE(privileges.Commit(true, nullptr));
    }

    Sheet().SetActivePage(1);
    for (const char16_t* text : { u"Diagnosis", u"Patients::LastName", u"Method" }) {
        Watch().SetCtlText(CWatchViewerPage::kExpressionControl, text);
        ASSERT_TRUE(Click(Watch(), CWatchViewerPage::kAddButton));
    }
    // Each window shows its appointments; the watches are read while a
    // script runs there.
    const auto watched = [&](Vireo::TNWindowModel& window, Vireo::TNFileUser& file) {
        Lines during;
        m_rt->onStep = [&] {
            // Solves the watches again while the script is running, so they are read in that
            // script's window and under its file's login.
            Watch().Invalidate();
            during = Rows(Watch().GetData(), 2);
            return Vireo::Error();
        };
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(u"Watched");
        // Going to the Appointments layout first gives the unqualified names Diagnosis and Method
        // the same context in both windows.
        script->GetSteps() = { Named(Vireo::ScriptRuntimeBase::kStepGoToLayout, "Appointments"),
            Step(TestRuntime::kTestStep) };
        EXPECT_FALSE(file.GetScriptCatalog().AddScript(script));
        EXPECT_FALSE(m_rt->CallScript(&window, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
        // The hook holds a reference to the local rows, so it is removed before they go out of
        // scope.
        m_rt->onStep = nullptr;
        return during;
    };
    EXPECT_EQ(watched(*m_w, *m_fu), (Lines { "Diagnosis|M54.5", "Patients::LastName|Becker", "Method|Individual" }))
        << "the full account's window";
    // The login is limited only after the set has been committed, and only in the second file; the
    // first keeps its full access.
    fu->SetLogin(u"Desk", set, kRights);
    EXPECT_EQ(watched(*hidden, *fu),
        (Lines { "Diagnosis|<No Access>", "Patients::LastName|<No Access>", "Method|Individual" }))
        << "the other file's limited login";
    m_session.CloseFileUser(other);
}

TEST_F(OpenDataViewerTest, TheCommandOpensAndClosesTheViewerAndMarksIt)
{
    // Stands in for a menu item and records what the update tells it. The initial check value of
    // -1 differs from both 0 and 1, so an update that never sets the mark can't pass.
    struct UpdateUI : CMacCmdUI {
        void Enable(signed char on) override { enabled = on != 0; }
        void SetCheck(int on) override { checked = on; }
        bool enabled = false;
        int checked = -1;
    };
    const auto update = [&] {
        UpdateUI ui;
        ui.m_nID = cmd::kShowDataViewer;
        AppUpdateCommand(m_w, &ui, Scripted::Yes);
        return std::pair(ui.enabled, ui.checked);
    };
    // The fixture has already opened the viewer, so the command starts out marked.
    EXPECT_EQ(update(), std::pair(true, 1));
    // One command does both jobs: this call closes the open viewer, and the same call further down
    // opens a new one.
    EXPECT_TRUE(AppExecuteCommand(m_w, cmd::kShowDataViewer, Scripted::Yes, Confirm::No));
    EXPECT_EQ(m_rt->GetDataViewer(), nullptr);
    EXPECT_EQ(update(), std::pair(true, 0));
    EXPECT_TRUE(AppExecuteCommand(m_w, cmd::kShowDataViewer, Scripted::Yes, Confirm::No));
    ASSERT_NE(m_rt->GetDataViewer(), nullptr);

    // The window's close box closes it once its own handling is over.
    EXPECT_FALSE(Sheet().ShouldWindowClose());
    // The sheet answers no to the window's own closing and is still there when the call returns;
    // its removal waits for the run loop.
    ASSERT_NE(m_rt->GetDataViewer(), nullptr);
    // A limit of the present moment handles what is already due and doesn't wait for more.
    NSRunLoop::currentRunLoop().runModeBeforeDate(NSDefaultRunLoopMode, NSClock::Current().now());
    EXPECT_EQ(m_rt->GetDataViewer(), nullptr);
}
