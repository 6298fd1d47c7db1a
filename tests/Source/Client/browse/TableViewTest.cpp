// The table view's commands on the primary file's appointments: enabling,
// sorting by columns, groups and grand summaries, hiding columns, new and
// deleted fields, each read back from the file.
#include "DialogControls.h"
#include "DocWindowFixture.h"
#include "HeadlessApp.h"

#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "browse/BRWSContextMenu.h"
#include "browse/CModifyTableViewDlog.h"
#include "browse/TableViewCommands.h"
#include "browse/TableViewAttrs.h"
#include "browse/TableViewMenus.h"
#include "dialogs/CSpecifyFieldDialog.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/ActiveColumnHeaderInfo.h"
#include "docwindow/CVColumnHeaderCellView.h"
#include "docwindow/CVColumnHeaderView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindowCocoa.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowTopLevelView.h"
#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "docwindow/NovaColumnHeaderCellView.h"
#include "docwindow/NovaColumnHeaderView.h"
#include "docwindow/ColumnHeaderViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TableHeaderViewController.h"
#include "docwindow/TableViewHeaderDesc.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/ScrollView.h"
#include "framework/CMacCmdTarget.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/CMacMenuBar.h"
#include "framework/CocoaBridge.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "framework/XDoColorDialog.h"
#include "layoutmode/ColorGridViewMac.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/LAY.h"
#include "layoutmode/SelectionPropMgr.h"
#include "layoutmode/TSelectionAttrs.h"
#include "layoutmode/SwatchPaletteView.h"
#include "text/XInteractiveText.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSColor.h"
#include "AppKit/NSColorPanel.h"
#include "AppKit/NSColorWell.h"
#include "AppKit/NSControl.h"
#include "AppKit/NSEvent.h"
#include "CoreGraphics/CGContext.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSModalAnswers.h"
#include "Stratum/DBMenuAccess.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "Trellis/TNScript.h"
#include <functional>
#include "Stratum/DBData.h"
#include "Stratum/DBField.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TableLayoutBuilder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using DEV = Vireo::DataEntryView;
using Key = Vireo::LayoutObject::Key;

// Columns of the Appointments layout.
constexpr uint32_t kHideColumnsCommand = 50244;
// Each constant is a layout object key, which is what SelectTableColumn() and GetObject() take;
// fields are found by name through Field(). The layout has nine columns with the keys 1 to 9, so
// the counts 9, 8 and 7 in the tests mean none, one or two columns hidden.
constexpr Key kDate = 1, kPatientId = 3, kTherapistId = 4, kServiceCode = 5, kQuantity = 6, kDiagnosis = 8;

// Gives each test a window on Appointments in table view. Tests send a command to the window, then
// look at its live layout and sort, at the layout in the file through Stored(), or at the database
// through HasColumn(). Many calls return an error object that is empty on success, hence the many
// ASSERT_FALSE around calls that should work.
class TableViewTest : public tn::test::DocWindowTest {
protected:
    void SetUp() override
    {
        // The application object and the browse code are set up before the base fixture and before
        // the window opens, so the window is created with both in place.
        NSApplication::sharedApplication();
        BRWS_Install(false);
        tn::test::DocWindowTest::SetUp();
        m_w = Open(u"Appointments");
        ASSERT_NE(m_w, nullptr);
        ASSERT_FALSE(m_w->SetViewStyle(DEV::kTableView));
        m_w->UpdateWindow();
    }
    void TearDown() override
    {
        // The delete check and the queued answers are static state that outlives a test. The check
        // may also hold references to locals of the test that set it, so it has to go before
        // another test deletes a field.
        Vireo::DBSchema::SetDeleteFieldCheck({});
        NSModalAnswers::clear();
        tn::test::DocWindowTest::TearDown();
        TNDocWindow::SetDataEntryHooks({});
    }
    void Select(std::initializer_list<Key> keys)
    {
        // The order of the keys matters: columns are added one after another, and sorting takes
        // its fields in the order they were selected. An empty list just clears the selection.
        m_w->ClearTableColumnSelection();
        for (Key k : keys)
            m_w->SelectTableColumn(k, true);
    }
    bool Enabled(uint32_t id)
    {
        // Asks the same question a menu update asks, with a UI object that carries nothing but the
        // command number. The command itself does not run, so a test can ask about one that would
        // open a dialog.
        CMacTestCmdUI ui;
        ui.m_nID = id;
        return TABLE_IsCommandAvaliable(*m_w, ui);
    }
    // The reference belongs to the window's live row set, so tests call this again after each
    // command instead of keeping it. The cast to a reference throws if the window has another kind
    // of row set.
    const Vireo::DBSortSpec& Sort() { return dynamic_cast<Vireo::TNEngineRowSet&>(*m_w->GetRowSet()).GetDBRowSet().GetSortSpec(); }
    uint64_t Table() { return m_fu->GetSchema().GetAliasTable(m_fu->GetSchema().FindTableAlias(u"Appointments")); }
    // Gives 0 for a name the table does not have, which tests use to show that a field is gone. A
    // test that deletes a field must therefore take its number beforehand.
    uint64_t Field(const char16_t* name) { return m_fu->GetSchema().FindField(Table(), name); }
    // The Appointments layout as a second session reads it from the file.
    Vireo::RefCountedObjPtr<Vireo::TNLayout> Stored()
    {
        // A session of its own reads the layout from the file, so a change that was made in the
        // window but not committed does not show up here.
        tn::test::DocSession other;
        Vireo::DBFileUserPtr file;
        EXPECT_FALSE(other.OpenFileUser(file, { m_fu->GetFile().GetPath() }));
        auto* fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        auto stored = fu ? fu->GetLayoutCatalog().FindLayoutByName(u"Appointments") : nullptr;
        // The layout is copied before the file user is closed, so the result can be used after the
        // second session has ended. It is null when the file did not open or has no such layout.
        Vireo::RefCountedObjPtr<Vireo::TNLayout> copy;
        if (stored)
            copy = Vireo::MakeRefCounted<Vireo::TNLayout>(*stored);
        other.CloseFileUser(file);
        return copy;
    }
    // The column names of the field's table in the file.
    std::vector<std::string> Columns()
    {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        // The database is read directly through SQLite, past the engine's schema, so a column
        // counts just when the table in the file has it. The connection is read-only and cannot
        // disturb the file.
        EXPECT_EQ(sqlite3_open_v2(m_fu->GetFile().GetPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT name FROM pragma_table_info('" + Vireo::DBSchema::TableName(Table()) + "')";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // The statement is finalized first, because sqlite3_close() refuses to close a connection
        // that still has unfinished statements.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    bool HasColumn(uint64_t field)
    {
        // Works from the field's number, not its name, so it can still be asked about a field that
        // the schema no longer knows.
        const std::vector<std::string> columns = Columns();
        return std::find(columns.begin(), columns.end(), Vireo::DBSchema::ColumnName(field)) != columns.end();
    }
    // The questions about fields show Cancel first.
    static constexpr NSModalResponse kCancel = NSAlertFirstButtonReturn, kGoAhead = NSAlertSecondButtonReturn;
    // Answers the next questions, noting their messages.
    void Answer(std::initializer_list<NSModalResponse> responses)
    {
        // Answers are used up in the order they are pushed. A count of 0 after a command therefore
        // shows that as many questions came up as were expected. The other two parts are a delay
        // and an action to run on the dialog's window; plain questions need neither.
        for (NSModalResponse r : responses)
            NSModalAnswers::push({ r, 0, nullptr });
    }
    // The message of the last alert.
    static std::string LastMessage()
    {
        // The last request stays recorded until it is cleared or replaced. A test that must tell
        // "no alert" from an older one calls ClearLastRequest() before the step it looks at.
        const auto& last = sAlert.GetLastRequest();
        return last ? last->params[0].ToUTF8() : std::string();
    }
    static const Vireo::LayoutObject* ObjectOf(const Vireo::TNLayout& layout, const Vireo::unistring& field)
    {
        const auto& store = layout.GetObjectStore();
        // Gives the first match in store order, so a field that is both a column and a summary
        // object yields whichever comes first. Names are qualified, as in "Appointments::Date".
        // The kind is checked before the cast, which would be invalid for an object that is not a
        // field. No match gives null.
        for (size_t i = 0; i < store.Count(); ++i) {
            const auto& o = store.GetObjectAt(i);
            if (o.GetKind() == Vireo::LayoutObject::kField
                && static_cast<const Vireo::FieldLayoutObject&>(o).GetFieldName() == field)
                return &o;
        }
        return nullptr;
    }

    // The window laid out that wide: its header row's cells.
    std::vector<CVColumnHeaderCellView*> HeaderCells(double width)
    {
        // The frame decides how much room the header has, and the forced layout and update make
        // the cells exist before they are read. The pointers are the header view's own cells, so
        // they are fetched again after a command that changes the columns.
        m_w->GetScrollerViewController()->SetFrame({ 0, 0, width, 200 });
        m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
        m_w->UpdateWindow();
        TableHeaderViewController& table = *m_w->GetDocViewController()->GetTableHeaderViewController();
        return table.GetColumnHeaderViewController()->GetHeaderView()->GetCells();
    }

    // Set by SetUp() and used throughout the test. The window stays the same while its layout may
    // be read again after a refused change, so objects are best looked up afresh through
    // GetLayout().
    TNDocWindow* m_w = nullptr;
};

// The first half walks a table of independent cases. The second half builds up state, first a
// sort, then a group and a grand summary, then reduced access and find mode, so the order of its
// steps matters.
TEST_F(TableViewTest, EachCommandIsEnabledByItsRule)
{
    struct Case {
        const char* what;
        std::vector<Key> selection;
        int16_t view;
        uint32_t id;
        bool enabled;
    };
    // Numbers such as 50207 are plain commands. The 0x8004 and 0x8017 ones carry an index in the
    // low half: 0x80040001 is the value list at index 1, and 0x80170000 the first of the fields
    // that have no column.
    const Case cases[] = {
        { "sorting without a selection", {}, DEV::kTableView, 50207, false },
        { "sorting by a column", { kDate }, DEV::kTableView, 50207, true },
        { "sorting down by a column", { kDate }, DEV::kListView, 50208, true },
        { "the last field decides removing from the sort", { kDate }, DEV::kTableView, 50255, false },
        { "a group needs a selected field", {}, DEV::kTableView, 50238, false },
        { "a group by a number field", { kTherapistId }, DEV::kTableView, 50238, true },
        { "a trailing group", { kTherapistId }, DEV::kTableView, 50239, true },
        { "removing a group that is not there", { kDate }, DEV::kTableView, 50240, false },
        { "a grand summary", { kDate }, DEV::kTableView, 50290, true },
        { "removing a grand summary that is not there", { kDate }, DEV::kTableView, 50293, false },
        { "hiding a column in the table", { kDate }, DEV::kTableView, 50244, true },
        { "hiding needs a selected column", {}, DEV::kTableView, 50244, false },
        { "hiding columns only in the table", { kDate }, DEV::kListView, 50244, false },
        { "sorting by a value list", { kDate }, DEV::kTableView, 0x80040001, true },
        { "a field not in the table", {}, DEV::kTableView, 0x80170000, true },
        { "a new field in the table", {}, DEV::kTableView, 50253, true },
        { "a new field only in the table", {}, DEV::kListView, 50253, false },
        { "deleting needs a selected field", {}, DEV::kTableView, 50245, false },
        { "deleting the layout's own field", { kDiagnosis }, DEV::kTableView, 50245, true },
        { "a column width", { kDate }, DEV::kTableView, 50206, true },
        { "a column width needs a selected column", {}, DEV::kTableView, 50206, false },
        { "column widths only in the table", { kDate }, DEV::kListView, 50206, false },
        { "a reset of the table", {}, DEV::kTableView, 50250, true },
        { "a reset only in the table", {}, DEV::kListView, 50250, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // View and selection are both set from scratch, so no case depends on what the one before
        // it left behind.
        ASSERT_FALSE(m_w->SetViewStyle(c.view));
        m_w->ClearTableColumnSelection();
        for (Key k : c.selection)
            m_w->SelectTableColumn(k, true);
        EXPECT_EQ(Enabled(c.id), c.enabled) << c.id;
    }
    ASSERT_FALSE(m_w->SetViewStyle(DEV::kTableView));
    Select({ kDate });
    TABLE_HandleCommand(*m_w, 50207);
    EXPECT_TRUE(Enabled(50255)) << "the sort holds the field";
    // Date is in the sort and Diagnosis is not. One sorted field among the selected ones is enough
    // to enable the removal.
    Select({ kDate, kDiagnosis });
    EXPECT_TRUE(Enabled(50255)) << "the first field in the sort ends the walk";
    EXPECT_FALSE(TNDocWindow::IsTableCommand(50205)) << "only built commands are routed here";
    Select({ kTherapistId });
    // Puts in a leading group and a trailing grand summary. The two sides count separately: the
    // leading group disables adding another leading one (50238) but leaves the trailing one
    // (50239) enabled, and the grand summaries behave likewise.
    TABLE_HandleCommand(*m_w, 50238);
    TABLE_HandleCommand(*m_w, 50291);
    for (auto [id, enabled] : { std::pair { 50238u, false }, { 50240u, true }, { 50239u, true }, { 50291u, false },
             { 50293u, true }, { 50290u, true } })
        EXPECT_EQ(Enabled(id), enabled) << id << " once the leading group and trailing grand summary are there";
    // The commands listed here all change the layout, so view-only access turns them off. The
    // command for the fields without a column is among them, since it adds one.
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kViewOnly);
    for (uint32_t id : { 50238u, 50240u, 50290u, 50244u, 0x80170000u })
        EXPECT_FALSE(Enabled(id)) << id << " needs the right to change the layout";
    // Full access is given back first, so the refusal that follows can come from find mode alone.
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kFullAccess);
    ASSERT_FALSE(m_w->SetUserMode(DEV::kFindMode));
    EXPECT_FALSE(Enabled(50207)) << "no sort in find mode";
}

TEST_F(TableViewTest, SortingByTheSelectedColumnsOrdersTheFoundSetAndRemovingTakesThemOut)
{
    const uint64_t date = Field(u"Date"), therapist = Field(u"TherapistId");
    Vireo::DBTableProxy proxy(*m_fu, m_fu->GetSchema().FindTableAlias(u"Appointments"));
    // Reads the dates in the order of the window's found set, so the list shows whether the
    // records themselves were reordered and not just whether the sort was recorded.
    auto dates = [&] {
        std::vector<std::string> out;
        for (int64_t i = 0; i < m_w->GetRowSet()->GetRowCount(); ++i) {
            Vireo::DBData v;
            EXPECT_FALSE(proxy.GetField(m_w->GetRowSet()->GetRowAt(i), date, 1, v));
            out.push_back(v.GetAsText().ToUTF8());
        }
        return out;
    };
    // With a single record both directions would give the same list, and comparing them would say
    // nothing.
    ASSERT_GT(m_w->GetRowSet()->GetRowCount(), 2);
    Select({ kDate });
    TABLE_HandleCommand(*m_w, 50207);
    ASSERT_EQ(Sort().GetEntryCount(), 1u);
    EXPECT_EQ(Sort().GetEntries()[0].field, date);
    EXPECT_EQ(Sort().GetEntries()[0].order, Vireo::DBSortSpec::kAscending);
    const std::vector<std::string> up = dates();
    // The selection from the ascending sort still stands, so this command sorts the same field
    // again and turns its entry to descending.
    TABLE_HandleCommand(*m_w, 50208);
    EXPECT_EQ(Sort().GetEntries()[0].order, Vireo::DBSortSpec::kDescending);
    std::vector<std::string> down = dates();
    EXPECT_NE(up, down);
    // TherapistId has the larger key and stands further right, but it is selected first and so
    // becomes the first sort field. Sorting by columns replaces the old sort: Date, alone before,
    // is now the second of two entries.
    Select({ kTherapistId, kDate });
    TABLE_HandleCommand(*m_w, 50207);
    ASSERT_EQ(Sort().GetEntryCount(), 2u);
    EXPECT_EQ(Sort().GetEntries()[0].field, therapist) << "in the order the columns were selected";
    Select({ kTherapistId });
    // Takes out just the selected field. Date, which was second, moves up to be the first and sole
    // entry.
    TABLE_HandleCommand(*m_w, 50255);
    ASSERT_EQ(Sort().GetEntryCount(), 1u);
    EXPECT_EQ(Sort().GetEntries()[0].field, date);
}

TEST_F(TableViewTest, GroupsAndGrandSummariesAreStoredPartsAndAGroupSortsByItsField)
{
    // A plain number taken before the layout changes. It is compared twice: with the height of one
    // summary part added while the group is there, and unchanged once the group has been removed.
    const int16_t bodyTop = m_w->GetLayout()->GetObjectStore().GetObject(kDate)->GetBounds().top;
    Select({ kDate });
    // The sort by Date comes first so that the group meets a sort that already exists. The group's
    // field must go in front, giving TherapistId, Date, because records of one group have to stand
    // together.
    TABLE_HandleCommand(*m_w, 50207);
    Select({ kTherapistId });
    TABLE_HandleCommand(*m_w, 50238);
    // The command opens the layout, changes it and commits it by itself. A layout left open would
    // block the next change to the table.
    EXPECT_FALSE(m_w->IsLayoutOpen());
    ASSERT_EQ(Sort().GetEntryCount(), 2u) << "the group's field first, the sort kept after it";
    EXPECT_EQ(Sort().GetEntries()[0].field, Field(u"TherapistId"));
    EXPECT_EQ(Sort().GetEntries()[1].field, Field(u"Date"));
    TableColumnField therapist;
    // The selection survives the grouping command, so the same field can be asked about. The last
    // argument of DoesGroupExist() picks the side: a leading group was made and no trailing one.
    ASSERT_TRUE(TABLE_GetSelectedField(*m_w, therapist));
    EXPECT_TRUE(DoesGroupExist(*m_w, therapist, true));
    EXPECT_FALSE(DoesGroupExist(*m_w, therapist, false));
    auto stored = Stored();
    ASSERT_TRUE(stored);
    // A group is found by its kind together with its break field. The result is an index into the
    // part list, and a negative one means there is no such part, which is how the removal is
    // checked below.
    const int group = Vireo::TableLayoutBuilder::FindPart(stored->GetPartList(), Vireo::LayoutPart::kLeadingSubSummary,
        u"Appointments::TherapistId");
    ASSERT_GE(group, 0) << "kept in the file";
    EXPECT_EQ(stored->GetObjectStore().GetObject(kDate)->GetBounds().top,
        bodyTop + Vireo::TableLayoutBuilder::kSummaryPartHeight)
        << "the body moved down under the new part";

    TABLE_HandleCommand(*m_w, 50290);
    EXPECT_TRUE(DoesGrandSummaryExist(*m_w, true));
    // 50292 takes away the leading grand summary that 50290 has just added, and 50240 the leading
    // group. With both parts gone the body is back at its first position.
    TABLE_HandleCommand(*m_w, 50292);
    TABLE_HandleCommand(*m_w, 50240);
    EXPECT_FALSE(DoesGrandSummaryExist(*m_w, true));
    stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_LT(Vireo::TableLayoutBuilder::FindPart(stored->GetPartList(), Vireo::LayoutPart::kLeadingSubSummary,
                  u"Appointments::TherapistId"),
        0);
    EXPECT_EQ(stored->GetObjectStore().GetObject(kDate)->GetBounds().top, bodyTop);

    // Without a selected field the opened layout is given up again.
    m_w->ClearTableColumnSelection();
    // Calling the function directly passes by the check that would disable the command. Without a
    // field it returns false and also closes the layout it had opened.
    Vireo::DBSortSpec sort;
    EXPECT_FALSE(TABLE_DoAddRemoveGroupsBy(*m_w, sort, true, Vireo::LayoutPart::kLeadingSubSummary));
    EXPECT_FALSE(m_w->IsLayoutOpen());
    // Here true means an error: the builder itself refuses a group without a field, so the rule
    // does not rest on the command alone.
    EXPECT_TRUE(Vireo::TableLayoutBuilder::AddPart(*m_w->GetLayout(), Vireo::LayoutPart::kLeadingSubSummary, {}))
        << "a group needs its field";
}

TEST_F(TableViewTest, HiddenColumnsLeaveTheTableButStayOnTheLayout)
{
    // Two of the nine columns are hidden by one command, which leaves seven. A hidden column
    // cannot stay selected, so the selection is empty afterwards.
    Select({ kQuantity, kPatientId });
    TABLE_HandleCommand(*m_w, 50244);
    std::vector<Key> columns = m_w->GetTableColumns();
    EXPECT_EQ(std::count(columns.begin(), columns.end(), kQuantity), 0);
    EXPECT_EQ(std::count(columns.begin(), columns.end(), kPatientId), 0);
    EXPECT_EQ(columns.size(), 7u);
    EXPECT_TRUE(m_w->GetTableColumnSelection().empty());
    auto stored = Stored();
    ASSERT_TRUE(stored);
    const Vireo::LayoutObject* quantity = stored->GetObjectStore().GetObject(kQuantity);
    ASSERT_NE(quantity, nullptr) << "still on the layout";
    // Hiding is a flag on the object. The object itself stays in the file, and that is what lets
    // the reset bring the column back.
    EXPECT_TRUE(quantity->HasFlag(Vireo::LayoutObject::kHiddenInTable));

    // Reset Table View asks first; declining keeps the table and the selection.
    Select({ kDate });
    EXPECT_TRUE(Enabled(50250));
    // The alert's first button goes on.
    Answer({ NSAlertSecondButtonReturn });
    // The buttons of this alert stand the other way round from the questions about fields: the
    // first goes on and the second declines. kCancel and kGoAhead would mean the opposite here.
    TABLE_HandleCommand(*m_w, 50250);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(LastMessage(), "The selection will be cleared. Continue?");
    EXPECT_EQ(m_w->GetTableColumns().size(), 7u);
    EXPECT_EQ(m_w->GetTableColumnSelection(), std::vector<Key> { kDate });
    Answer({ NSAlertFirstButtonReturn });
    TABLE_HandleCommand(*m_w, 50250);
    EXPECT_EQ(m_w->GetTableColumns().size(), 9u) << "the hidden columns are back";
    EXPECT_TRUE(m_w->GetTableColumnSelection().empty());
    stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->GetObjectStore().GetObject(kQuantity)->HasFlag(Vireo::LayoutObject::kHiddenInTable));

    // The command is sent without asking first whether it is enabled, so this shows that the
    // handler itself refuses the change and does not rely on a disabled menu item.
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kNoAccess);
    Select({ kDate });
    TABLE_HandleCommand(*m_w, 50244);
    EXPECT_EQ(m_w->GetTableColumns().size(), 9u) << "no layout access hides nothing";
}

TEST_F(TableViewTest, ANewFieldGetsItsColumnAndAFreeName)
{
    // The number in the new name comes from the count of fields. With 10 fields the next would be
    // "Field 11"; the test takes that name, so the command has to arrive at "Field 12", which is
    // before + 2.
    const size_t before = m_fu->GetSchema().GetFields(Table()).size();
    // The name the new field would get is taken.
    const Vireo::unistring taken = u"Field " + Vireo::unistring::FromUTF8(std::to_string(before + 1));
    uint64_t existing = 0;
    Vireo::DBFieldDefinition def;
    ASSERT_FALSE(m_fu->GetSchema().CreateField(Table(), taken, def, existing));
    const size_t columns = m_w->GetTableColumns().size();
    TABLE_HandleCommand(*m_w, 50253);
    EXPECT_FALSE(m_w->IsLayoutOpen());
    const Vireo::unistring name = u"Field " + Vireo::unistring::FromUTF8(std::to_string(before + 2));
    // A number other than 0 shows that the schema knows the field. The check after it looks into
    // the database table itself, as a field needs both.
    const uint64_t field = Field(name.c_str());
    ASSERT_NE(field, 0u) << "the next free name";
    EXPECT_TRUE(HasColumn(field));
    // No dialog asks for a type, so the new field gets the default, text.
    Vireo::DBFieldDefinition made;
    ASSERT_FALSE(m_fu->GetSchema().GetFieldDefinition(Table(), field, made));
    EXPECT_EQ(made.dataType, Vireo::DBDataType::kText);
    EXPECT_EQ(m_w->GetTableColumns().size(), columns + 1);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    const Vireo::LayoutObject* column = ObjectOf(*stored, u"Appointments::" + name);
    ASSERT_NE(column, nullptr) << "the column is kept in the file";
    // Object 9 is the last of the layout's own nine columns. The new one has to lie to its right
    // and at the same top, or it would not stand in the same row.
    const Vireo::LayoutObject* last = stored->GetObjectStore().GetObject(9);
    EXPECT_GT(column->GetBounds().left, last->GetBounds().left) << "at the right end";
    EXPECT_EQ(column->GetBounds().top, last->GetBounds().top);

    // Asked for no column, the field is made alone and given back.
    Vireo::DBFieldSpec spec;
    // The last argument asks for no column. The field is still made in the schema and in the
    // table, and its table occurrence and number come back in spec, while the count of columns
    // stays as it was.
    ASSERT_FALSE(CreateNewField(*m_w, spec, false));
    EXPECT_EQ(spec.alias, m_fu->GetSchema().FindTableAlias(u"Appointments"));
    EXPECT_NE(spec.field, field);
    EXPECT_TRUE(HasColumn(spec.field));
    EXPECT_EQ(m_w->GetTableColumns().size(), columns + 1);
    EXPECT_FALSE(m_w->IsLayoutOpen());
}

// Tab from an edited header walks the columns once round at most and stops
// only at a column without a field, never reading before the first.
TEST_F(TableViewTest, TabFromAHeaderStopsOnlyAtAColumnWithoutAField)
{
    // Builds just enough of a header description for the walk, a field name per column. An empty
    // name stands for a column without a field.
    const auto desc = [](std::initializer_list<const char16_t*> fields) {
        auto out = std::make_unique<TableViewHeaderDesc>();
        for (const char16_t* f : fields) {
            auto column = std::make_unique<TableViewHeaderDesc::ColumnHeaderDesc>();
            column->fieldName = f;
            out->AddColumnHeaderDesc(std::move(column));
        }
        return out;
    };
    // The result is a column index, or -1 for no stop. In the third case Shift-Tab from column 0
    // of four goes to 2, then to 1, which has no field, so the result is 1. In the fourth, the
    // free column 3 is the last one; it is passed over and the walk ends with -1.
    const struct {
        const char* what;
        std::initializer_list<const char16_t*> fields;
        int from;
        bool backwards;
        int stop;
    } cases[] = {
        { "Tab past the last column", { u"A", u"B", u"C" }, 2, false, -1 },
        { "Tab reaches the empty column", { u"A", u"B", u"" }, 0, false, 2 },
        { "Shift-Tab from the first goes on at the one before the last", { u"A", u"", u"C", u"D" }, 0, true, 1 },
        { "Shift-Tab skips the last column", { u"A", u"B", u"C", u"" }, 0, true, -1 },
        { "once round without an empty column", { u"A", u"B", u"C" }, 1, true, -1 },
        { "one column", { u"A" }, 0, true, -1 },
        { "no edited header", { u"", u"B" }, -1, false, -1 },
        { "an index beyond the columns", { u"A", u"" }, 5, true, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TABLE_ColumnHeaderTabStop(*desc(c.fields), c.from, c.backwards), c.stop) << c.what;

    // The window's columns all show fields: Tab clears the selection and
    // makes no field.
    const size_t fields = m_fu->GetSchema().GetFields(Table()).size();
    Select({ kDate });
    // All columns have a field, so the walk finds no stop. The handler then has nothing to enter,
    // and it must not take that as a request for a new field.
    TABLE_ColumnHeaderTabKeyDown(*m_w, 0, true);
    EXPECT_TRUE(m_w->GetTableColumnSelection().empty());
    EXPECT_EQ(m_fu->GetSchema().GetFields(Table()).size(), fields);
}

namespace {

// A key as the window gets it: its text and key code (0 for none).
class TypedKey : public CMacKeyDownEvent {
public:
    // A code of 0 means that the key has no virtual key code. The text may hold several
    // characters, so a whole name can be typed with one event.
    explicit TypedKey(std::u16string text, unsigned code = 0, uint16_t modifiers = 0)
        : m_text(std::move(text)), m_code(code), m_modifiers(modifiers) {}
    Vireo::unistring GetInputText() const override { return m_text; }
    // Gives just the first character, or 0 for no text. A handler that used this in place of
    // GetInputText() would enter "V" for "Visits".
    char16_t GetInputChar() const override { return m_text.empty() ? 0 : m_text[0]; }
    bool GetVirtualKeyCode(unsigned int& code) const override
    {
        // The code is written even when the result is false, so a caller has to look at the
        // result. Return, Escape and Tab are sent without a code below and must be recognised by
        // their text; Enter is sent with both.
        code = m_code;
        return m_code != 0;
    }
    // There is no native event behind this key, so a handler must work from the text, code and
    // modifiers alone.
    bool GetCocoaEvent(void**) const override { return false; }
    uint16_t GetModifiers() const override { return m_modifiers; }
    // A complete copy with its own text, so whoever keeps the key does not depend on the temporary
    // passed to HandleKeyDown().
    std::unique_ptr<CMacKeyDownEvent> Duplicate() const override { return std::make_unique<TypedKey>(*this); }

private:
    std::u16string m_text;
    unsigned m_code;
    uint16_t m_modifiers;
};

}

// A field made from the header has its title entered with its name
// selected: typing and Return (Enter, Tab) rename it in the file and on
// the layout, Escape keeps the made name, and a name the engine refuses is
// reported and keeps the header edited under its old name. Columns of
// other fields are never entered.
TEST_F(TableViewTest, TheTitleOfANewFieldIsEnteredAndCommittedAsTheFieldsName)
{
    // The cells are not needed here; the call lays the window out wide enough for the header to
    // exist and for the columns added below to have room.
    HeaderCells(1600);
    TableHeaderViewController& table = *m_w->GetDocViewController()->GetTableHeaderViewController();
    const auto cells = [&] { return table.GetColumnHeaderViewController()->GetHeaderView()->GetCells(); };
    // Null both when nothing is active and when something other than a header title is. It asks
    // the window again at each call, because Return, Tab and Escape end the editing and the old
    // pointer should not be used after them.
    const auto edited = [&]() -> ActiveObject* {
        ActiveObject* active = BRWS_GetActive(*m_w);
        return active && active->IsColumnHeaderText() ? active : nullptr;
    };
    // The field's name as a second session reads it from the file.
    const auto storedName = [&](uint64_t field) {
        tn::test::DocSession other;
        Vireo::DBFileUserPtr file;
        EXPECT_FALSE(other.OpenFileUser(file, { m_fu->GetFile().GetPath() }));
        Vireo::unistring name;
        // An error from the lookup is dropped on purpose: the name then stays empty and the
        // comparison with the expected name fails.
        if (file)
            (void)Vireo::DBField(*file, Table(), Vireo::HBAbstractKey::Serial(field)).GetName(name);
        other.CloseFileUser(file);
        return name.ToUTF8();
    };

    // The cases share one file, so their order counts. The first one names its field "Visits", and
    // that makes the name typed in the third case already used once the spaces around it are
    // trimmed.
    const struct {
        const char* what;
        std::u16string typed;
        std::u16string key;
        unsigned code;
        const char* name; // null: the made name stays
        bool stillEdited;
    } cases[] = {
        { "Return", u"Visits", u"\r", 0, "Visits", false },
        { "Escape", u"Ignored", u"\x1b", 0, nullptr, false },
        { "a name in use, spaces around it", u"  Visits ", u"\r", 0, nullptr, true },
        { "no name", u"   ", u"\r", 0, nullptr, true },
        { "Enter", u"Seen", u"\x03", 76, "Seen", false },
        { "Tab", u"Tabbed", u"\t", 0, "Tabbed", false },
    };
    for (const auto& c : cases) {
        const size_t before = m_fu->GetSchema().GetFields(Table()).size();
        TABLE_HandleCommand(*m_w, 50253);
        ASSERT_EQ(m_fu->GetSchema().GetFields(Table()).size(), before + 1) << c.what;
        // The window's active header info names the field that was just made, so the test does not
        // have to guess its name or number.
        const uint64_t field = m_w->GetActiveColumnHeaderInfo().GetFieldSpec().field;
        const std::string made = storedName(field);
        ActiveObject* active = edited();
        ASSERT_NE(active, nullptr) << c.what << ": the new column is entered";
        ASSERT_NE(active->GetText(), nullptr);
        EXPECT_EQ(active->GetText()->GetString().ToUTF8(), made) << c.what;
        // The whole made name has to be selected, since otherwise the typed text would be added to
        // it instead of replacing it.
        EXPECT_EQ(active->GetText()->GetSelectionEnd() - active->GetText()->GetSelectionStart(),
            active->GetText()->GetLength()) << c.what << ": all of the name selected";
        // Without this, the alert of an earlier case would be taken for a refusal in this one.
        sAlert.ClearLastRequest();
        // The first event types the whole text, the second is the key that commits or gives up.
        m_w->HandleKeyDown(TypedKey(c.typed));
        m_w->HandleKeyDown(TypedKey(c.key, c.code));
        const std::string expected = c.name ? c.name : made;
        EXPECT_EQ(storedName(field), expected) << c.what;
        EXPECT_EQ(edited() != nullptr, c.stillEdited) << c.what;
        EXPECT_EQ(sAlert.GetLastRequest().has_value(), c.stillEdited) << c.what << ": the refusal is reported";
        // A refused name leaves the header in editing. Escape ends it, so the next case starts
        // with no edited header, and it must bring back the made name.
        if (c.stillEdited) {
            m_w->HandleKeyDown(TypedKey(u"\x1b"));
            EXPECT_EQ(edited(), nullptr) << c.what;
            EXPECT_EQ(storedName(field), made) << c.what;
        }
        auto stored = Stored();
        ASSERT_TRUE(stored);
        EXPECT_NE(ObjectOf(*stored, u"Appointments::" + Vireo::unistring::FromUTF8(expected)), nullptr)
            << c.what << ": the column shows the field under its name";
        // The cells are read again, because the command in this round has added a column to the
        // header.
        const auto shown = cells();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](CVColumnHeaderCellView* cell) {
            return cell->GetDisplayedTitle().ToUTF8() == expected;
        })) << c.what << ": the header shows the name";
    }

    // A column of a field that was not just made stays as it is.
    for (CVColumnHeaderCellView* cell : cells())
        if (cell->GetColumn().objectKey == kDate) {
            // Date has a title view like the others, but it may not be entered. EnterActiveText()
            // is then called in spite of that, and must do nothing by itself.
            ASSERT_NE(cell->GetTitleView(), nullptr);
            EXPECT_FALSE(cell->GetTitleView()->CanEnterActiveText());
            cell->GetTitleView()->EnterActiveText(nullptr);
        }
    EXPECT_EQ(edited(), nullptr);
}

// Columns the table view adds mark the layout's flags; the flags decide
// whether columns may be resized and moved.
TEST_F(TableViewTest, AddedColumnsMarkTheLayoutWhoseFlagsAllowResizingAndMoving)
{
    using L = Vireo::TNLayout;
    // The flags are committed, not just set, so that Stored() can compare them in the file. A
    // failed ASSERT in a lambda leaves just the lambda, not the test.
    const auto setFlags = [&](uint32_t flags) {
        ASSERT_FALSE(m_w->OpenTableLayout());
        m_w->GetLayout()->SetLayoutFlags(flags, false);
        ASSERT_FALSE(m_w->CommitTableLayout());
    };
    // The flags before and after a new column. A layout without flags receives a whole set at
    // once; one that already has kTableHeader keeps it and gains kTableColumnsAdded.
    const struct {
        uint32_t flags, added;
    } marks[] = {
        { 0, 0x04F30801 },
        { L::kTableHeader, L::kTableHeader | L::kTableColumnsAdded },
    };
    const Vireo::unistring date
        = static_cast<const Vireo::FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kDate))->GetFieldName();
    // The list is asked for again after each change, because AddExistingField() takes an index
    // into it and the indexes shift when a column is hidden or comes back.
    const auto missing = [&] {
        std::vector<Vireo::unistring> out;
        TABLE_GetListOfFieldsNotInTableLayout(*m_w, out);
        return out;
    };
    for (const auto& c : marks) {
        setFlags(c.flags);
        // Hiding Date puts it on the list of fields without a column. Adding it from there shows
        // the old object again, so the flags must stay as they were.
        Select({ kDate });
        TABLE_HandleCommand(*m_w, kHideColumnsCommand);
        std::vector<Vireo::unistring> list = missing();
        // The position doubles as the index for AddExistingField(). If Date were not in the list
        // it would equal the list's size, which the check after it catches.
        const size_t hidden = size_t(std::find(list.begin(), list.end(), date) - list.begin());
        ASSERT_LT(hidden, list.size());
        ASSERT_FALSE(AddExistingField(*m_w, hidden));
        EXPECT_EQ(Stored()->GetLayoutFlags(), c.flags) << "a hidden column comes back without a new one";
        list = missing();
        ASSERT_FALSE(list.empty());
        // Date has left the list, so the first entry is now another field. It gets a new object,
        // and this is what changes the flags.
        ASSERT_FALSE(AddExistingField(*m_w, 0));
        EXPECT_EQ(Stored()->GetLayoutFlags(), c.added) << std::hex << c.flags;
    }

    // With no flags both actions are allowed. As soon as kTableHeader is set, each of them needs
    // its own flag, so a layout with just kTableHeader allows neither.
    const struct {
        uint32_t flags;
        bool resize, move;
    } rights[] = {
        { 0, true, true },
        { L::kTableHeader, false, false },
        { L::kTableHeader | L::kTableResizeColumns, true, false },
        { L::kTableHeader | L::kTableReorderColumns, false, true },
    };
    for (const auto& c : rights) {
        setFlags(c.flags);
        Select({ kDate });
        // Read at the start of each round, since a round that may resize leaves the column 10
        // points wider. From 100 the width becomes 110 if resizing is allowed and stays 100 if
        // not.
        const int16_t width = m_w->GetLayout()->GetObjectStore().GetObject(kDate)->GetBounds().Width();
        EXPECT_EQ(m_w->CanResizeTableColumns(), c.resize) << std::hex << c.flags;
        EXPECT_EQ(Enabled(50206), c.resize) << std::hex << c.flags;
        EXPECT_EQ(m_w->ResizeTableColumns(width + 10, kDate), c.resize) << std::hex << c.flags;
        EXPECT_EQ(Stored()->GetObjectStore().GetObject(kDate)->GetBounds().Width(), c.resize ? width + 10 : width);
        // Works on the selected column, which is why Date was selected above; kQuantity names the
        // place to move it to.
        EXPECT_EQ(m_w->ReorderTableColumns(kQuantity, false), c.move) << std::hex << c.flags;
        EXPECT_FALSE(m_w->IsLayoutOpen());
    }
    // A layout already open for another change is not changed under it.
    setFlags(0);
    // The test holds the layout open itself. The resize has to return false instead of joining the
    // open change, and the abort then gives the layout up.
    ASSERT_FALSE(m_w->OpenTableLayout());
    EXPECT_FALSE(m_w->ResizeTableColumns(50, kDate));
    m_w->AbortTableLayout();
}

// The empty column for a new field stands at the right end and is no
// column of the table; at 16 points its header shows only the icon.
TEST_F(TableViewTest, TheEmptyColumnForANewFieldIsNoColumnOfTheTable)
{
    // Copied before the empty column is added, so the later comparison shows that neither the
    // number nor the order of the real columns has changed.
    const std::vector<Key> columns = m_w->GetTableColumns();
    EXPECT_EQ(m_w->GetLayout()->GetCreateNewFieldColumnWidth(), 0);
    EXPECT_FALSE(TABLE_ShowCreateNewFieldColumnHeaderAsIcon(*m_w->GetLayout()));
    ASSERT_FALSE(m_w->OpenTableLayout());
    // It takes the theme's look for new objects, not the last column's.
    using S = Vireo::TNStyle;
    // Gives the last column a font size of its own. If the new column copied its neighbour, the
    // size would turn up there, and the lookup below expects null.
    m_w->GetLayout()->GetObjectStore().GetObject(columns.back())->GetStyle().local.Set(S::kSelf, S::kNormal,
        S::kFontSize, S::Length { 30, S::Length::kPoints });
    // The layout has to be open for this and is committed straight after, which is how the column
    // gets into the copy that Stored() reads.
    ASSERT_FALSE(TABLE_AddEmptyColumn(*m_w->GetLayout(), m_w->GetFileUser().GetFile()));
    ASSERT_FALSE(m_w->CommitTableLayout());
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetCreateNewFieldColumnWidth(), 16);
    EXPECT_TRUE(TABLE_ShowCreateNewFieldColumnHeaderAsIcon(*stored));
    EXPECT_EQ(m_w->GetTableColumns(), columns);
    TableViewHeaderDesc desc;
    m_w->GetTableViewHeaderDesc(desc);
    EXPECT_EQ(desc.GetCount(), columns.size());
    std::vector<Vireo::unistring> missing;
    TABLE_GetListOfFieldsNotInTableLayout(*m_w, missing);
    EXPECT_TRUE(std::none_of(missing.begin(), missing.end(), [](const Vireo::unistring& f) { return f.empty(); }));
    // The object for the new-field column is found by its empty field name. The pointer lies in
    // the separate copy held by stored, so aborting the window's layout below does not affect it.
    const Vireo::LayoutObject* empty = ObjectOf(*stored, {});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetStyle().local.Get(S::kSelf, S::kNormal, S::kFontSize), nullptr);
    for (Key k : columns)
        EXPECT_GE(empty->GetBounds().left, stored->GetObjectStore().GetObject(k)->GetBounds().right);

    // The empty column never widens the layout, where a column of a field
    // does; the layout's load-table-layout state is as it was.
    for (bool loading : { false, true }) {
        SCOPED_TRACE(loading);
        ASSERT_FALSE(m_w->OpenTableLayout());
        Vireo::TNLayout& layout = *m_w->GetLayout();
        // Ends the layout just where the empty column begins, so there is no room for another
        // column. Adding an empty one must leave the width alone, while a field column 40 wide
        // must push it beyond the column's 16.
        layout.SetLayoutWidth(int16_t(empty->GetBounds().left));
        // Both values are tried. The function has to leave the state as it found it, whichever
        // that was.
        layout.SetLoadTableLayout(loading);
        ASSERT_FALSE(TABLE_AddEmptyColumn(layout, m_w->GetFileUser().GetFile()));
        EXPECT_EQ(layout.GetLayoutWidth(), empty->GetBounds().left);
        EXPECT_EQ(layout.GetLoadTableLayout(), loading);
        layout.SetLoadTableLayout(false);
        ASSERT_FALSE(Vireo::TableLayoutBuilder::AddColumns(layout, { u"Appointments::Id" }, 40));
        EXPECT_GT(layout.GetLayoutWidth(), empty->GetBounds().left + 16);
        // Gives up everything done in this round, so the second one starts from the committed
        // layout again.
        m_w->AbortTableLayout();
    }
}

// A header names its field alone when the field is of the layout's own
// table occurrence, else with the occurrence.
TEST_F(TableViewTest, AHeaderNamesTheOccurrenceOfARelatedField)
{
    ASSERT_FALSE(m_w->OpenTableLayout());
    ASSERT_FALSE(TABLE_AddColumn(*m_w, { u"Patients::LastName" }));
    ASSERT_FALSE(m_w->CommitTableLayout());
    TableViewHeaderDesc desc;
    m_w->GetTableViewHeaderDesc(desc);
    ASSERT_GE(desc.GetCount(), 2u);
    // Titles are kept by field name, so the check does not depend on the order of the columns.
    // Looking up a name that is not there gives an empty title, which fails the comparison.
    std::map<std::string, std::string> titles;
    for (size_t i = 0; i < desc.GetCount(); ++i)
        titles[desc[i]->fieldName.ToUTF8()] = desc[i]->title.ToUTF8();
    EXPECT_EQ(titles["Appointments::Date"], "Date");
    EXPECT_EQ(titles["Patients::LastName"], "Patients::LastName");
}

// New columns take the window's stored defaults and the theme's field
// style, not the look of the column before them; a body column's own
// attributes are found by its field.
TEST_F(TableViewTest, NewColumnsTakeTheDefaultAttributesAndColumnsGiveTheirOwn)
{
    using S = Vireo::TNStyle;
    SelectionPropMgr& manager = m_w->GetSelectionPropMgr();
    manager.LoadDefaultSelectionAttrs();
    // These two values, 4 decimal digits and a 30-point text, are saved as the defaults and then
    // looked for in what the table view hands out.
    manager.GetSelectionAttrs().GetExtendedAttrs().number.decimalDigits = 4;
    Vireo::CharacterStyle large = manager.GetSelectionAttrs().GetTextStyle();
    large.size = 30;
    manager.GetSelectionAttrs().SetTextStyle(large);
    ASSERT_TRUE(manager.SaveDefaultSelectionAttrs());
    // Changed after the save and not saved. A result of 1 below would mean that the defaults came
    // from the manager's current values instead of the stored ones.
    manager.GetSelectionAttrs().GetExtendedAttrs().number.decimalDigits = 1;

    ASSERT_FALSE(m_w->OpenTableLayout());
    Vireo::TNLayout& layout = *m_w->GetLayout();
    const Vireo::LayoutObject* date = ObjectOf(layout, u"Appointments::Date");
    ASSERT_NE(date, nullptr);
    const S::Color red { 1, 0, 0, 1 };
    // Paints all the columns red, so that a look taken over from a neighbouring column could not
    // go unnoticed in the new one.
    for (Key k : m_w->GetTableColumns())
        layout.GetObjectStore().GetObject(k)->GetStyle().local.Set(S::kSelf, S::kNormal, S::kBackgroundColor, red);

    Vireo::TLayoutObjectAttrs column;
    // Finds the column by its qualified field name and fills in its style and attributes. For a
    // field without a column it returns false.
    ASSERT_TRUE(TABLE_GetColumnObjAttrs(layout, u"Appointments::Date", column));
    EXPECT_EQ(column.GetObjectStyle(), date->GetStyle());
    EXPECT_EQ(column.GetExtendedAttrs(), date->GetBaseExtendedAttrs());
    EXPECT_FALSE(TABLE_GetColumnObjAttrs(layout, u"Appointments::NoSuchField", column));

    const Vireo::TLayoutObjectAttrs defaults = TABLE_GetDefaultObjAttrs(*m_w);
    EXPECT_EQ(defaults.GetExtendedAttrs().number.decimalDigits, 4) << "read afresh from the file";
    EXPECT_EQ(defaults.GetObjectStyle(), Vireo::ObjectStyle()) << "the theme's field style";
    EXPECT_GT(defaults.GetLineHeight(), 30) << "the line of a 30-point text";

    std::vector<Key> added;
    // Gets the defaults by pointer and gives back the keys of the objects it made, which is how
    // the new column is found without knowing its key.
    ASSERT_FALSE(Vireo::TableLayoutBuilder::AddColumns(layout, { u"Patients::LastName" },
        Vireo::TableLayoutBuilder::kNewColumnWidth, &added, &defaults));
    ASSERT_EQ(added.size(), 1u);
    const Vireo::LayoutObject* fresh = layout.GetObjectStore().GetObject(added.front());
    ASSERT_NE(fresh, nullptr);
    // No local background at all, which is stricter than "not red": the colour is left to the
    // theme.
    EXPECT_FALSE(fresh->GetStyle().local.Has(S::kSelf, S::kNormal, S::kBackgroundColor));
    EXPECT_EQ(fresh->GetBaseExtendedAttrs().number.decimalDigits, 4);
    EXPECT_TRUE(fresh->HasFlag(Vireo::TableLayoutBuilder::kAddedInTable));
    m_w->AbortTableLayout();
}

TEST_F(TableViewTest, DeletingAsksAndACancelledOrRefusedDeletionChangesNothing)
{
    const uint64_t diagnosis = Field(u"Diagnosis"), therapist = Field(u"TherapistId");
    // Deleting one field brings up one question at least. The answer queue shows how many came: it
    // is empty when the expected ones were asked.
    Select({ kDiagnosis });
    Answer({ kCancel });
    TABLE_HandleCommand(*m_w, 50245);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(LastMessage(), "The 1 listed fields will be deleted from this table. Continue?");
    EXPECT_TRUE(HasColumn(diagnosis)) << "cancelled";

    // A relationship matches on the field: the second question.
    Select({ kTherapistId });
    // The first answer agrees to the deletion and the second declines to change a match field.
    // Declining at the second question must leave the field alone just as at the first.
    Answer({ kGoAhead, kCancel });
    TABLE_HandleCommand(*m_w, 50245);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(LastMessage(), "The field “TherapistId” is a match field of “Therapists”. Change it anyway?");
    EXPECT_TRUE(HasColumn(therapist));

    // A script names the field: asked too.
    auto script = m_fu->GetScriptCatalog().FindScriptByName(u"New Appointment");
    ASSERT_TRUE(script);
    Vireo::TNScriptStep step;
    step.id = 76;
    step.SetFieldSpec(Vireo::TNScriptStep::kField, { u"Appointments", u"Diagnosis", 1 });
    // Added to the script in memory, so the check finds a step that names Diagnosis and asks a
    // further question.
    script->GetSteps().push_back(step);
    Select({ kDiagnosis });
    Answer({ kGoAhead, kCancel });
    TABLE_HandleCommand(*m_w, 50245);
    EXPECT_EQ(LastMessage(), "The field “Diagnosis” is used by the script “New Appointment”. Continue anyway?");
    EXPECT_TRUE(HasColumn(diagnosis));
    // Takes the step out again. The deletions below push a single go-ahead, and the question about
    // the script would need another.
    script->GetSteps().pop_back();

    // Cancelled while the fields are checked, or half-way through deleting.
    TNTaskHandler& tasks = TNTaskHandler::GetDefaultHandler();
    // Set before the command runs, so the task is found cancelled while the fields are still being
    // checked. The handler is shared, so the flag has to be cleared afterwards or the next
    // deletion would stop at once.
    tasks.SetAbort();
    Answer({ kGoAhead });
    TABLE_HandleCommand(*m_w, 50245);
    EXPECT_TRUE(HasColumn(diagnosis));
    EXPECT_FALSE(tasks.IsAborted()) << "the task's end cleared it";
    // Called for a field as it is about to be deleted; 0 allows it. Cancelling from in here lets
    // the first field go and stops the work before the second, so the first one has to be
    // restored.
    Vireo::DBSchema::SetDeleteFieldCheck([&](uint64_t, uint64_t) -> int16_t {
        tasks.SetAbort();
        return 0;
    });
    Select({ kServiceCode, kDiagnosis });
    Answer({ kGoAhead });
    TABLE_HandleCommand(*m_w, 50245);
    EXPECT_TRUE(HasColumn(Field(u"ServiceCode"))) << "the deleted one came back";
    EXPECT_TRUE(HasColumn(diagnosis));

    // A field held elsewhere for good: nothing is deleted.
    Vireo::DBSchema::SetDeleteFieldCheck([&](uint64_t, uint64_t f) -> int16_t { return f == diagnosis ? 13 : 0; });
    // Diagnosis is refused at every attempt while ServiceCode is allowed. ServiceCode must survive
    // as well, because the deletion counts as a whole or not at all.
    Select({ kServiceCode, kDiagnosis });
    // The first answer agrees to the deletion, the other two are there for the alerts about the
    // refusal. What is left over is cleared after the command so that it cannot answer a later
    // dialog.
    Answer({ kGoAhead, NSAlertFirstButtonReturn, NSAlertFirstButtonReturn });
    TABLE_HandleCommand(*m_w, 50245);
    NSModalAnswers::clear();
    EXPECT_TRUE(HasColumn(diagnosis));
    EXPECT_TRUE(HasColumn(Field(u"ServiceCode"))) << "the schema was given up";
    // The layout follows the schema: the field that came back still has its column in the window.
    EXPECT_NE(m_w->GetLayout()->GetObjectStore().GetObject(kServiceCode), nullptr);
}

TEST_F(TableViewTest, AFieldHeldUntilAnotherIsGoneIsDeletedInTheNextPass)
{
    // The numbers are taken first, since Field() gives 0 for both once they are deleted and
    // HasColumn() needs the old ones.
    const uint64_t diagnosis = Field(u"Diagnosis"), service = Field(u"ServiceCode");
    // Diagnosis is refused for as long as the table has ServiceCode. Selected first, it fails in
    // the first pass while ServiceCode is deleted; in the second pass the check returns 0 and
    // Diagnosis goes too. A single pass would leave it behind.
    Vireo::DBSchema::SetDeleteFieldCheck([&](uint64_t table, uint64_t f) -> int16_t {
        return f == diagnosis && m_fu->GetSchema().FindField(table, u"ServiceCode") ? 13 : 0;
    });
    Select({ kDiagnosis, kServiceCode });
    // One answer is enough: a refusal that a later pass resolves must not bring up an alert.
    Answer({ kGoAhead });
    TABLE_HandleCommand(*m_w, 50245);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_FALSE(HasColumn(diagnosis));
    EXPECT_FALSE(HasColumn(service));
    EXPECT_EQ(Field(u"Diagnosis"), 0u);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(ObjectOf(*stored, u"Appointments::Diagnosis"), nullptr) << "its column went with it";
    EXPECT_EQ(stored->GetObjectStore().GetObject(kServiceCode), nullptr);
}


class TestBar : public XMenuBar {};

// A menu as lines "title command mark"; a submenu's items follow indented.
void Dump(const XMenu& menu, std::vector<std::string>& out, const std::string& indent = {})
{
    for (int i = 0; i < menu.GetItemCount(); ++i) {
        // The mark and the separator are read from the native item, the title and the command from
        // the menu object.
        NSMenuItem* item = menu.GetNativeMenu()->itemAtIndex(i);
        if (item->isSeparatorItem()) {
            out.push_back(indent + "-");
            continue;
        }
        Vireo::unistring title;
        menu.GetItemText(short(i), title);
        // Commands are written in hexadecimal without a prefix, so 50207 appears as "C41F". Eight
        // digits and the end of the string fit well within the 16 characters.
        char command[16];
        std::snprintf(command, sizeof command, "%X", menu.GetCommand(i));
        out.push_back(indent + title.ToUTF8() + " " + command + (item->state() ? " marked" : ""));
        // A submenu follows its own line, with two more spaces for each level. An item without an
        // XMenu below it ends there.
        if (auto* sub = dynamic_cast<const XMenu*>(menu.GetSubMenu(i)))
            Dump(*sub, out, indent + "  ");
    }
}

// Adds a menu bar and an application that can deliver mouse clicks. A test that needs a bar calls
// InstallBar() before it asks for a menu.
class TableMenuTest : public TableViewTest {
protected:
    void TearDown() override
    {
        // The bar is taken out of use before it is destroyed, so the current bar is never one that
        // no longer exists. Tests that installed none skip this.
        if (m_bar) {
            CMacMenuBar::SetCurrentMenuBar(nullptr);
            m_bar->Destroy();
        }
        TableViewTest::TearDown();
    }
    // The menu bar holds one menu of the commands.
    void InstallBar(std::initializer_list<uint32_t> commands)
    {
        // A second call replaces the first bar, with the same order as in TearDown(): out of use
        // first, then destroyed.
        if (m_bar) {
            CMacMenuBar::SetCurrentMenuBar(nullptr);
            m_bar->Destroy();
        }
        m_bar = new TestBar;
        XMenu* menu = XMenu::Create(3, u"Commands");
        for (uint32_t c : commands)
            menu->InsertCommand(Vireo::unistring::FromUTF8("Command " + std::to_string(c)), c, short(menu->GetItemCount()));
        // From here the menu belongs to the bar. The fixture destroys just the bar and does not
        // touch the menu again.
        m_bar->InstallMenu(menu, 0, nullptr);
        CMacMenuBar::SetCurrentMenuBar(m_bar);
    }
    std::vector<std::string> Lines(XMenu* menu)
    {
        // Takes the menu over: it is destroyed once its lines are read, so the caller must not use
        // it afterwards. A null menu is reported as a failure and gives no lines.
        std::vector<std::string> out;
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return out;
        Dump(*menu, out);
        menu->Destroy();
        return out;
    }

    void Press(NSWindow& window, NSInteger tag)
    {
        // Finds the control by its tag; in these dialogs 1 is the button that confirms and 2 the
        // one that cancels.
        NSView* view = window.contentView()->viewWithTag(tag);
        ASSERT_NE(view, nullptr);
        // The frame is in the coordinates of the parent view, so the point is right for controls
        // that lie directly in the content view. Five points in from the corner is inside the
        // button.
        const CGPoint p { view->frame().origin.x + 5, view->frame().origin.y + 5 };
        m_app.mouseDown(window, p);
        m_app.mouseUp(window, p);
    }

    tn::test::HeadlessApp m_app;
    CMacMenuBar* m_bar = nullptr;
};

TEST_F(TableMenuTest, AColumnsMenuOffersSortingGroupsSummariesAndTheTableViewItems)
{
    const std::vector<std::string> table = { "Table View 0", "  Modify Table View… C46B", "  Reset Table View C44A",
        "  -", "  Column Width… C41E" };
    // No summary of TherapistId yet: the sub-totals carry no commands.
    std::vector<std::string> subtotals;
    // Ten functions in menu order. 80280000 stands where the command would be for an entry that
    // cannot be chosen. The same ten lines follow under both the leading and the trailing heading.
    for (const char* f : { "Total", "Average", "Minimum", "Count", "List", "Maximum", "Standard Deviation",
             "Standard Deviation of Population", "Fraction of Total", "Running Total" })
        subtotals.push_back(std::string("  ") + f + " 80280000");
    std::vector<std::string> summaries = { "Add Leading Grand Summary C472", "Add Leading Group by “TherapistId” C43E",
        "Leading Sub-totals C442" };
    summaries.insert(summaries.end(), subtotals.begin(), subtotals.end());
    for (const char* line : { "-", "Add Trailing Grand Summary C473", "Add Trailing Group by “TherapistId” C43F",
             "Trailing Sub-totals C443" })
        summaries.push_back(line);
    summaries.insert(summaries.end(), subtotals.begin(), subtotals.end());
    for (const char* line : { "-", "Hide Column C444", "-" })
        summaries.push_back(line);
    // The value lists are numbered in the low half of the command: "Carriers" is 80040000 and the
    // sixth, "Therapists", 80040005. The whole menu is compared, so an extra, lost or moved line
    // fails the test.
    std::vector<std::string> expected = { "Sort Ascending C41F", "Sort Descending C420", "Sort by Value List 0",
        "  Carriers 80040000", "  Methods 80040001", "  Transfer Status 80040002", "  Paid 80040003",
        "  Service Codes 80040004", "  Therapists 80040005", "-",
        "Remove “TherapistId” from Sort C44F", "Unsort C425", "-" };
    expected.insert(expected.end(), summaries.begin(), summaries.end());
    expected.insert(expected.end(), table.begin(), table.end());
    InstallBar({ 50196 });
    Select({ kTherapistId });
    EXPECT_EQ(Lines(TABLE_GetContextMenu(*m_w)), expected);

    // The standard menu set counts every command as present, so the sort
    // items stay also with a bar that lacks Sort Records (only a custom
    // set leaves them out).
    InstallBar({ 50157 });
    EXPECT_EQ(Lines(TABLE_GetContextMenu(*m_w)), expected);

    // Two columns, and the group now there.
    InstallBar({ 50196 });
    TABLE_HandleCommand(*m_w, 50238);
    // Two selected columns change the wording of the removal from the sort to "Selected Fields".
    // The group entry still names TherapistId, the first of the two.
    Select({ kTherapistId, kDate });
    const std::vector<std::string> lines = Lines(TABLE_GetContextMenu(*m_w));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Remove Selected Fields from Sort C44F"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Remove Leading Group by “TherapistId” C440"), lines.end());
}

// A sub-total from the column's menu creates its summary field and puts it
// in the grand summary; the menu then marks it and takes it out again.
TEST_F(TableMenuTest, SubTotalsCreateSummaryFieldsAndShowThemInTheGrandSummary)
{
    // Picks the sub-totals menu by its command, 50242 for leading and 50243 for trailing. A new
    // menu is built for each call, so its titles, commands and marks show the state at that
    // moment.
    auto subtotals = [&](bool leading) {
        XMenu* menu = TABLE_GetContextMenu(*m_w);
        std::vector<std::string> out;
        for (int i = 0; menu && i < menu->GetItemCount(); ++i)
            if (menu->GetCommand(i) == (leading ? 50242u : 50243u))
                Dump(*dynamic_cast<const XMenu*>(menu->GetSubMenu(i)), out);
        if (menu)
            menu->Destroy();
        return out;
    };
    const std::vector<std::string> none = { "Total 80280000", "Average 80280000", "Minimum 80280000",
        "Count 80280000", "List 80280000", "Maximum 80280000", "Standard Deviation 80280000",
        "Standard Deviation of Population 80280000", "Fraction of Total 80280000", "Running Total 80280000" };
    // The file's TotalUnits is Quantity's total.
    std::vector<std::string> expected = none;
    // The title gives the existing summary field in brackets. The command's low half is the place
    // of the function in the list, 0 for the total, and 0x800E asks to show it in the leading
    // grand summary.
    expected[0] = "Total  (TotalUnits) 800E0000";
    Select({ kQuantity });
    EXPECT_EQ(subtotals(true), expected);

    const size_t fields = m_fu->GetSchema().GetFields(Table()).size();
    // The low half is 1, the second function, the average. Quantity has no such summary yet, so
    // the command makes the field, the leading grand summary and the object in it.
    TABLE_HandleCommand(*m_w, 0x800E0001);
    const uint64_t total = Field(u"Quantity Average");
    ASSERT_NE(total, 0u) << "named from the field and the function";
    Vireo::DBFieldDefinition def;
    ASSERT_FALSE(m_fu->GetSchema().GetFieldDefinition(Table(), total, def));
    EXPECT_EQ(def.kind, Vireo::DBFieldDefinition::kSummary);
    EXPECT_EQ(def.summaryField, Field(u"Quantity"));
    EXPECT_TRUE(DoesGrandSummaryExist(*m_w, true));
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(Vireo::TableLayoutBuilder::IsFieldInPart(*stored, u"Appointments::Quantity Average",
        Vireo::LayoutPart::kLeadingGrandSummary))
        << "kept in the file";
    const auto* object = ObjectOf(*stored, u"Appointments::Quantity Average");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetBounds().left, stored->GetObjectStore().GetObject(kQuantity)->GetBounds().left)
        << "under its column";
    {
        // The summary field as another session reads it from the file.
        tn::test::DocSession other;
        Vireo::DBFileUserPtr file;
        ASSERT_FALSE(other.OpenFileUser(file, { m_fu->GetFile().GetPath() }));
        Vireo::DBSchema& schema = file->GetSchema();
        // Table and field are looked up by name in the second session, which shows that the
        // definition can be read from the file without the first session's numbers.
        const uint64_t table = schema.GetAliasTable(schema.FindTableAlias(u"Appointments"));
        Vireo::DBFieldDefinition read;
        EXPECT_FALSE(schema.GetFieldDefinition(table, schema.FindField(table, u"Quantity Average"), read));
        EXPECT_EQ(read.kind, Vireo::DBFieldDefinition::kSummary);
        EXPECT_EQ(read.summaryOp, def.summaryOp);
        EXPECT_EQ(read.summaryField, schema.FindField(table, u"Quantity"));
        other.CloseFileUser(file);
    }

    // Once shown, the average changes its command from the 0x800E to the 0x8010 range, where
    // choosing it takes it out again. The mark says that it is there.
    expected[1] = "Average  (Quantity Average) 80100001 marked";
    EXPECT_EQ(subtotals(true), expected);
    std::vector<std::string> trailing = none;
    trailing[0] = "Total  (TotalUnits) 800F0000";
    trailing[1] = "Average  (Quantity Average) 800F0001";
    EXPECT_EQ(subtotals(false), trailing) << "not in the trailing grand summary";

    // An existing summary is only shown; again, or a slot that holds no
    // function, adds nothing.
    TABLE_HandleCommand(*m_w, 0x800E0000);
    const auto* units = ObjectOf(*m_w->GetLayout(), u"Appointments::TotalUnits");
    const auto* average = ObjectOf(*m_w->GetLayout(), u"Appointments::Quantity Average");
    ASSERT_TRUE(units && average);
    // Both summaries belong to Quantity's column. The second is stacked below the first so that
    // they do not cover each other.
    EXPECT_GT(units->GetBounds().top, average->GetBounds().top) << "below the summary already there";
    // Three commands that must do nothing: an average that is already shown, slot 10 (0xA), one
    // past the last of the ten functions numbered 0 to 9, and slot 64 (0x40), far beyond them.
    TABLE_HandleCommand(*m_w, 0x800E0001);
    TABLE_HandleCommand(*m_w, 0x800E000A);
    TABLE_HandleCommand(*m_w, 0x800E0040);
    // One more than before in all: of the commands so far just the first average made a field,
    // since TotalUnits was in the file already.
    EXPECT_EQ(m_fu->GetSchema().GetFields(Table()).size(), fields + 1);

    // A locked summary stays.
    const auto* shown = ObjectOf(*m_w->GetLayout(), u"Appointments::Quantity Average");
    ASSERT_TRUE(shown);
    // The key is kept instead of the pointer, because the lambda below opens and commits the
    // layout and looks the object up anew.
    const Key key = shown->GetKey();
    auto lock = [&](bool on) {
        ASSERT_FALSE(m_w->OpenTableLayout());
        Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
        const uint32_t flags = store.GetObject(key)->GetFlags();
        // Sets or clears the one bit and leaves the object's other flags as they are.
        store.SetFlags(key, on ? flags | Vireo::LayoutObject::kLocked : flags & ~uint32_t(Vireo::LayoutObject::kLocked));
        ASSERT_FALSE(m_w->CommitTableLayout());
    };
    lock(true);
    // TotalUnits is shown by now, so its line has changed to the removing command too. The locked
    // average keeps its mark but gets the command of an entry that cannot be chosen.
    expected[0] = "Total  (TotalUnits) 80100000 marked";
    expected[1] = "Average  (Quantity Average) (locked) 80280000 marked";
    EXPECT_EQ(subtotals(true), expected);
    // The removing command is sent all the same, so the handler has to respect the lock by itself.
    TABLE_HandleCommand(*m_w, 0x80100001);
    EXPECT_TRUE(ObjectOf(*m_w->GetLayout(), u"Appointments::Quantity Average"));

    lock(false);
    TABLE_HandleCommand(*m_w, 0x80100001);
    stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(ObjectOf(*stored, u"Appointments::Quantity Average")) << "taken out of the layout";
    // Taking a summary out of the layout removes its object, not the field it shows.
    EXPECT_EQ(Field(u"Quantity Average"), total) << "the field stays";

    // A text field offers only a count and a list.
    Select({ kServiceCode });
    // Slot 3 is the count. It makes "ServiceCode Count" and shows it at once, so its line has the
    // removing command and the mark while the others cannot be chosen.
    TABLE_HandleCommand(*m_w, 0x800E0003);
    EXPECT_NE(Field(u"ServiceCode Count"), 0u);
    expected = none;
    expected[3] = "Count  (ServiceCode Count) 80100003 marked";
    EXPECT_EQ(subtotals(true), expected);
}

TEST_F(TableMenuTest, TheNewFieldColumnsMenuOffersTheFieldsWithoutAColumn)
{
    // Hiding Quantity first gives the list both kinds of entry: fields that had no object here and
    // one whose object is just hidden.
    Select({ kQuantity });
    TABLE_HandleCommand(*m_w, 50244);
    EXPECT_EQ(Lines(TABLE_GetCreateNewFieldColumnContextMenu(*m_w)),
        (std::vector<std::string> { "New Field C44D", "-", "Fields Not in the Table C0AD", "  Id 80170000",
            "  Quantity 80170001", "  AppointmentCount 80170002", "  TotalUnits 80170003" }));
    // Index 1 is Quantity, whose object is shown again. The list then closes up, but Id stood
    // before it and keeps index 0 for the next command.
    TABLE_HandleCommand(*m_w, 0x80170001);
    std::vector<Key> columns = m_w->GetTableColumns();
    EXPECT_EQ(std::count(columns.begin(), columns.end(), kQuantity), 1) << "the hidden column came back";
    TABLE_HandleCommand(*m_w, 0x80170000);
    // Nine columns with Quantity back, and one more for Id makes ten.
    EXPECT_EQ(m_w->GetTableColumns().size(), 10u) << "a new column for Id";
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_NE(ObjectOf(*stored, u"Appointments::Id"), nullptr);
    TABLE_HandleCommand(*m_w, 0x80170009);
    EXPECT_EQ(m_w->GetTableColumns().size(), 10u) << "an index beyond the list does nothing";
}

TEST_F(TableMenuTest, AValueListOrdersTheSortAndAnIndexBeyondTheListsDoesNothing)
{
    Select({ kDiagnosis });
    // Index 1 in the file's lists is "Methods". The sort entry stores the list's own key, so that
    // is what the check compares, not the index.
    TABLE_HandleCommand(*m_w, 0x80040001);
    ASSERT_EQ(Sort().GetEntryCount(), 1u);
    EXPECT_EQ(Sort().GetEntries()[0].order, Vireo::DBSortSpec::kByValueList);
    EXPECT_EQ(Sort().GetEntries()[0].valueList, m_fu->GetSchema().GetValueListCatalog().FindByName(u"Methods").GetSerialKeyValue());
    // The file has six lists, so index 9 names none. The command has to leave the sort as it is
    // instead of clearing it or falling back to another list.
    TABLE_HandleCommand(*m_w, 0x80040009);
    EXPECT_EQ(Sort().GetEntries()[0].order, Vireo::DBSortSpec::kByValueList) << "unchanged";
}


// A run of lines the menu shows in this order.
bool ShowsRun(const std::vector<std::string>& lines, const std::vector<std::string>& run)
{
    // The lines must follow one another without a gap, so a run also shows that nothing stands
    // between them. An empty run would be found in any menu.
    return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

// A column's menu as (title, command, mark) over what changes it: the
// column's field, a locked summary and the file's value lists. Each case
// keeps the state the cases before it left.
TEST_F(TableMenuTest, AColumnsMenuFollowsItsFieldTheFileAndTheMenuSet)
{
    // Needs the count that the case of the text column has made, so it cannot run before that one.
    const auto lockCount = [&] {
        const auto* count = ObjectOf(*m_w->GetLayout(), u"Appointments::ServiceCode Count");
        ASSERT_TRUE(count);
        ASSERT_FALSE(m_w->OpenTableLayout());
        Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
        store.SetFlags(count->GetKey(), count->GetFlags() | Vireo::LayoutObject::kLocked);
        ASSERT_FALSE(m_w->CommitTableLayout());
    };
    const auto dropValueLists = [&] {
        Vireo::DBCatalog& lists = m_fu->GetSchema().GetValueListCatalog();
        // The keys are collected first and deleted afterwards, so the iterator does not walk a
        // catalog that is changing under it.
        std::vector<Vireo::HBAbstractKey> keys;
        auto it = lists.MakeIterator(Vireo::DBCatalog::kByCreation);
        for (Vireo::HBAbstractKey key; it->Next(key);)
            keys.push_back(key);
        for (const Vireo::HBAbstractKey& key : keys)
            ASSERT_FALSE(lists.DeleteMember(key));
    };
    // Each entry of runs has to appear as an unbroken sequence; a line in absent must not appear
    // at all.
    const struct Case {
        const char* name;
        std::function<void()> setUp;
        Key column;
        std::vector<std::vector<std::string>> runs;
        std::vector<std::string> absent;
    } cases[] = {
        { "a number column", [] {}, kQuantity,
            { { "Sort by Value List 0", "  Carriers 80040000", "  Methods 80040001" },
                { "Remove “Quantity” from Sort C44F", "Unsort C425", "-", "Add Leading Grand Summary C472",
                    "Add Leading Group by “Quantity” C43E", "Leading Sub-totals C442", "  Total  (TotalUnits) 800E0000",
                    "  Average 80280000", "  Minimum 80280000" } },
            {} },
        // Only a count and a list apply to text: the total made over it
        // anyway gets neither a command nor a mark.
        { "a text column",
            [&] {
                // Makes a total and a count over a text field. The count is then offered for
                // removal, while the total made here stays an entry that cannot be chosen.
                Select({ kServiceCode });
                TABLE_HandleCommand(*m_w, 0x800E0000);
                TABLE_HandleCommand(*m_w, 0x800E0003);
            },
            kServiceCode,
            { { "Leading Sub-totals C442", "  Total 80280000", "  Average 80280000", "  Minimum 80280000",
                  "  Count  (ServiceCode Count) 80100003 marked", "  List 80280000", "  Maximum 80280000" },
                { "Trailing Sub-totals C443", "  Total 80280000", "  Average 80280000", "  Minimum 80280000",
                    "  Count  (ServiceCode Count) 800F0003", "  List 80280000" } },
            {} },
        { "a locked summary", lockCount, kServiceCode,
            { { "  Count  (ServiceCode Count) (locked) 80280000 marked", "  List 80280000" } }, {} },
        { "a file without value lists", dropValueLists, kServiceCode,
            { { "Sort Ascending C41F", "Sort Descending C420", "Sort by Value List 0", "  No value list 0", "-",
                "Remove “ServiceCode” from Sort C44F" } },
            { "  Carriers 80040000" } },
    };
    InstallBar({ 50196 });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the column is selected, because a set-up may change the selection itself.
        c.setUp();
        Select({ c.column });
        const std::vector<std::string> lines = Lines(TABLE_GetContextMenu(*m_w));
        for (const auto& run : c.runs)
            EXPECT_TRUE(ShowsRun(lines, run)) << ::testing::PrintToString(lines);
        for (const std::string& line : c.absent)
            EXPECT_EQ(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

// The empty row for a new record: browse mode's table view, and only for
// an account with every menu.
TEST_F(TableViewTest, TheEmptyRowNeedsTheTableInBrowseModeAndEveryMenu)
{
    Vireo::DBFileUser& user = *m_fu;
    const struct {
        int16_t mode, view;
        Vireo::DBMenuAccess access;
        bool shown;
    } cases[] = {
        { DEV::kBrowseMode, DEV::kTableView, Vireo::DBMenuAccess::kAll, true },
        { DEV::kBrowseMode, DEV::kTableView, Vireo::DBMenuAccess::kEditing, false },
        { DEV::kBrowseMode, DEV::kTableView, Vireo::DBMenuAccess::kMinimal, false },
        { DEV::kFindMode, DEV::kTableView, Vireo::DBMenuAccess::kAll, false },
        { DEV::kBrowseMode, DEV::kListView, Vireo::DBMenuAccess::kAll, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.view << " " << int(c.access));
        // Access, mode and view are all set in each round, so that a case tests its own
        // combination and not what is left of the last one.
        ASSERT_FALSE(Vireo::SetMenuAccess(user.GetFile(), user.GetPrivilegesKey(), c.access));
        ASSERT_FALSE(m_w->SetUserMode(c.mode));
        ASSERT_FALSE(m_w->SetViewStyle(c.view));
        EXPECT_EQ(m_w->HasAllMenuAccess(), c.access == Vireo::DBMenuAccess::kAll);
        EXPECT_EQ(TABLE_ShowEmptyRow(*m_w), c.shown);
    }
    // The access is stored with the file's privileges, not with the window, so it is put back at
    // the end.
    ASSERT_FALSE(Vireo::SetMenuAccess(user.GetFile(), user.GetPrivilegesKey(), Vireo::DBMenuAccess::kAll));
}


// Modify Table View: the check box of a row shows or hides its column at
// once; OK keeps the changes in the file, Cancel gives them up.
TEST_F(TableMenuTest, ModifyTableViewShowsAHiddenColumnAgainAndCancelChangesNothing)
{
    Select({ kQuantity });
    TABLE_HandleCommand(*m_w, 50244);
    ASSERT_EQ(m_w->GetTableColumns().size(), 8u);
    // Sets the check box of the row of the column as the list's own click does.
    auto check = [](NSWindow* window, size_t row, bool on, std::vector<bool>* shown) {
        // The value goes straight to the list's data source for the row and the first table
        // column, which holds the check boxes. The nine rows include the hidden column, so row
        // numbers match the layout's columns.
        ASSERT_NE(window, nullptr);
        auto* table = NSDynamicCast<NSTableView>(window->contentView()->viewWithTag(100));
        ASSERT_NE(table, nullptr);
        ASSERT_NE(table->dataSource(), nullptr);
        ASSERT_EQ(table->numberOfRows(), 9) << "hidden columns are listed too";
        NSTableColumn* box = table->tableColumns().front().get();
        table->dataSource()->tableViewSetObjectValueForTableColumnRow(*table, NSNumber::numberWithInt(on ? 1 : 0).get(),
            box, NSInteger(row));
        // Without a list to fill, the call just sets the box; otherwise the state of all the rows
        // is read back after the change.
        if (!shown)
            return;
        for (NSInteger r = 0; r < table->numberOfRows(); ++r) {
            auto value = table->dataSource()->tableViewObjectValueForTableColumnRow(*table, box, r);
            auto* number = NSDynamicCast<NSNumber>(value.get());
            shown->push_back(number && number->intValue() != 0);
        }
    };
    // Quantity is the sixth column from the left.
    std::vector<bool> shown;
    size_t during = 0;
    // The action runs while the dialog is open, inside the command below. The count is taken
    // before OK is pressed and so shows that the table changes with the check box and not with OK.
    NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* window) {
        check(window, 5, true, &shown);
        during = m_w->GetTableColumns().size();
        Press(*window, 1);
    } });
    TABLE_HandleCommand(*m_w, 50283);
    EXPECT_EQ(during, 9u) << "the table followed at once";
    EXPECT_EQ(shown, std::vector<bool>(9, true));
    EXPECT_FALSE(m_w->IsLayoutOpen());
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->GetObjectStore().GetObject(kQuantity)->HasFlag(Vireo::LayoutObject::kHiddenInTable));

    // Unchecks Date, row 0, and finds eight columns while the dialog is still open. Cancel then
    // has to undo a change that the window already shows.
    NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow* window) {
        check(window, 0, false, nullptr);
        EXPECT_EQ(m_w->GetTableColumns().size(), 8u);
        Press(*window, 2);
    } });
    TABLE_HandleCommand(*m_w, 50283);
    EXPECT_EQ(m_w->GetTableColumns().size(), 9u) << "Cancel gave the hidden Date up";
    stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->GetObjectStore().GetObject(kDate)->HasFlag(Vireo::LayoutObject::kHiddenInTable));
}


// Modify Table View's Add, Remove and drag: a field chosen with Add
// becomes the last column; only columns the table view added can be
// removed (Remove stays off for the layout's own ones); a drag moves a
// column; OK keeps it all in the file.
TEST_F(TableMenuTest, ModifyTableViewAddsRemovesAndMovesColumnsAndOKKeepsThem)
{
    // The order before the dialog, against which the moved and added columns are compared at the
    // end.
    const std::vector<Key> own = m_w->GetTableColumns();
    ASSERT_EQ(own.size(), 9u);
    auto list = [](NSWindow& w) -> NSTableView& { return *NSDynamicCast<NSTableView>(tn::test::DialogControl(w, 100)); };
    // Reads the field names from the third column of the list, row by row. A value that is not a
    // string gives an empty name, which fails the comparison.
    auto names = [&](NSWindow& w) {
        std::vector<std::string> out;
        NSTableView& t = list(w);
        for (NSInteger r = 0; r < t.numberOfRows(); ++r) {
            auto value = t.dataSource()->tableViewObjectValueForTableColumnRow(t, t.tableColumns()[2].get(), r);
            auto* text = NSDynamicCast<NSString>(value.get());
            out.push_back(text ? text->UTF8String() : "");
        }
        return out;
    };
    // Whether the Remove button can be pressed for the rows selected at that moment.
    auto removable = [](NSWindow& w) { return NSDynamicCast<NSControl>(tn::test::DialogControl(w, 118))->isEnabled(); };
    auto addId = [&](NSWindow& w) {
        // The answer for the picker is queued before Add is clicked, because the picker runs
        // within that click. The dialog's own answer is already used up, so an empty queue
        // afterwards means that the picker came up.
        NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* picker) {
            ASSERT_NE(picker, nullptr);
            tn::test::DialogPickRow(*picker, CSpecifyFieldDialog::kFieldList, "Id");
            CocoaPerformClick(tn::test::DialogControl(*picker, 1));
        } });
        CocoaPerformClick(tn::test::DialogControl(w, CModifyTableViewDlog::kAdd));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the field picker came up";
    };
    std::vector<std::string> initial, added, removed, moved;
    bool ownRemovable = true, addedRemovable = false;
    size_t withId = 0, withoutId = 0;
    NSIndexSet clicked, afterRemove;
    // Just records what it sees at each step. The values are compared after the command has
    // returned, when the dialog is closed.
    NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* window) {
        ASSERT_NE(window, nullptr);
        initial = names(*window);
        list(*window).clickRowColumn(0, 2);
        clicked = list(*window).selectedRowIndexes();
        ownRemovable = removable(*window);
        addId(*window);
        added = names(*window);
        withId = m_w->GetTableColumns().size();
        // The new last row and one of the layout's own, removed by the Delete key.
        list(*window).selectRowIndexes({ 0, 9 }, false);
        // Rows 0 and 9 are selected together. One removable row is enough to turn Remove on, yet
        // the removal must take row 9 alone and leave the layout's own column in row 0.
        addedRemovable = removable(*window);
        list(*window).keyDown(*NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, 0, 0, "\x7f", "\x7f", false, 51));
        removed = names(*window);
        // The selection of both rows shrinks to row 0, the first place that had been selected,
        // which still exists.
        afterRemove = list(*window).selectedRowIndexes();
        withoutId = m_w->GetTableColumns().size();
        // Date goes after the next column; Id comes again and stays.
        EXPECT_TRUE(list(*window).dragRowsToRow({ 0 }, 2, NSTableViewDropAbove));
        addId(*window);
        moved = names(*window);
        Press(*window, 1);
    } });
    TABLE_HandleCommand(*m_w, 50283);
    EXPECT_EQ(clicked, (NSIndexSet { 0 })) << "a click selects a row";
    EXPECT_FALSE(ownRemovable);
    ASSERT_EQ(initial.size(), 9u);
    std::vector<std::string> expected = initial;
    expected.push_back("Id");
    EXPECT_EQ(added, expected);
    EXPECT_EQ(withId, 10u) << "the table followed at once";
    EXPECT_TRUE(addedRemovable);
    EXPECT_EQ(removed, initial) << "only the added column went";
    EXPECT_EQ(afterRemove, (NSIndexSet { 0 })) << "the row at the first selected place";
    EXPECT_EQ(withoutId, 9u);
    expected = initial;
    // Dropping row 0 above row 2 puts it between the old rows 1 and 2. Of A, B, C this makes B, A,
    // C, the same as swapping the first two names.
    std::swap(expected[0], expected[1]);
    expected.push_back("Id");
    EXPECT_EQ(moved, expected);

    auto stored = Stored();
    ASSERT_TRUE(stored);
    // Read from the file, so the order checked below is the one that OK has kept: the old second
    // column, Date, the other seven unchanged and Id last.
    const std::vector<Key> columns = Vireo::TableLayoutBuilder::GetColumns(*stored, true);
    ASSERT_EQ(columns.size(), 10u);
    EXPECT_EQ(columns[0], own[1]);
    EXPECT_EQ(columns[1], kDate);
    EXPECT_EQ(std::vector<Key>(columns.begin() + 2, columns.begin() + 9), std::vector<Key>(own.begin() + 2, own.end()));
    EXPECT_EQ(static_cast<const Vireo::FieldLayoutObject*>(stored->GetObjectStore().GetObject(columns[9]))->GetFieldName().ToUTF8(),
        "Appointments::Id");
    EXPECT_EQ(m_w->GetTableColumns(), columns) << "the window shows the stored order";
}

// Opened with the automatic add, the field picker comes up once, a sixth
// of a second after the dialog. A layout whose flags leave out reordering
// gives its rows no drag.
TEST_F(TableMenuTest, ModifyTableViewWithTheAutomaticAddOpensThePickerOnceAndFlagsCanForbidDrags)
{
    ASSERT_FALSE(m_w->OpenTableLayout());
    // With kTableHeader set and no flag for reordering, moving columns is forbidden, and the list
    // has to refuse the drag.
    m_w->GetLayout()->SetLayoutFlags(Vireo::TNLayout::kTableHeader, false);
    ASSERT_FALSE(m_w->CommitTableLayout());
    const std::vector<Key> before = m_w->GetTableColumns();
    int pickers = 0;
    bool dragged = true;
    // This answer is for the dialog, which comes up first. The delay of 0.5 keeps it open well
    // beyond the sixth of a second after which the picker appears; closing it at once would leave
    // no time for that.
    NSModalAnswers::push({ NSModalResponseCancel, 0.5, [&](NSWindow* window) {
        ASSERT_NE(window, nullptr);
        auto* table = NSDynamicCast<NSTableView>(tn::test::DialogControl(*window, 100));
        dragged = table->dragRowsToRow({ 0 }, 2, NSTableViewDropAbove);
        Press(*window, 2);
    } });
    // The second answer is for the picker. It counts and cancels, so no column is added and the
    // columns stay the same in the end.
    NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow* picker) {
        ++pickers;
        Press(*picker, 2);
    } });
    TABLE_RebuildTableView(*m_w, true);
    EXPECT_EQ(pickers, 1);
    EXPECT_FALSE(dragged);
    EXPECT_EQ(m_w->GetTableColumns(), before);
}

// Column Width: the width of the first selected column in the window's
// ruler units; a confirmed width goes to every selected column when the
// widths were mixed or it changed; numbers beyond the unit's range are
// refused; the unit chosen stays with the window.
TEST_F(TableMenuTest, ColumnWidthSetsTheSelectedColumnsInTheChosenUnit)
{
    const auto widthOf = [](const Vireo::TNLayout& layout, Key key) {
        return int(layout.GetObjectStore().GetObject(key)->GetBounds().Width());
    };
    // Two different widths make the selection mixed, which is the case where confirming the shown
    // width still has to change a column.
    ASSERT_TRUE(m_w->ResizeTableColumns(100, kDate));
    ASSERT_TRUE(m_w->ResizeTableColumns(120, kQuantity));
    // Units are numbered as in the dialog's pop-up: 0 inches, 1 centimetres, 2 points.
    m_w->SetRulerUnits(2);
    // Quantity is selected first, but the dialog shows the width of Date, 100, because it goes by
    // the order in the layout.
    Select({ kQuantity, kDate });
    struct Shown {
        std::string count, width, units;
    } first, inInches, backInPoints;
    // Takes the count, the width and the unit as the dialog shows them. A control that is not
    // found reads as "?", so the comparison fails instead of the test crashing.
    auto read = [](NSWindow* window) {
        NSView& content = *window->contentView();
        auto text = [&](NSInteger tag) {
            auto* control = NSDynamicCast<NSControl>(content.viewWithTag(tag));
            return control ? control->stringValue() : std::string("?");
        };
        auto* popup = NSDynamicCast<NSPopUpButton>(content.viewWithTag(102));
        const std::string units = popup && popup->indexOfSelectedItem() >= 0
            ? popup->itemAtIndex(popup->indexOfSelectedItem())->title : std::string("?");
        return Shown { text(100), text(101), units };
    };
    auto setText = [](NSWindow* window, const char* text) {
        auto* field = NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(101));
        ASSERT_NE(field, nullptr);
        field->setStringValue(text);
    };
    auto chooseUnit = [](NSWindow* window, NSInteger item) {
        auto* popup = NSDynamicCast<NSPopUpButton>(window->contentView()->viewWithTag(102));
        ASSERT_NE(popup, nullptr);
        popup->selectItemAtIndex(item);
        // Selecting an item in code does not send the pop-up's action. It is sent by hand so that
        // the dialog converts the number as after a choice by the user.
        popup->sendAction(popup->action(), popup->target());
    };
    // Mixed widths: confirming the first one's width still sets both.
    NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* window) {
        // The number is converted when the unit changes: 72 points become 1.000 inch and then
        // 72.000 points again. The text is set to 100 before OK, which is Date's old width, so
        // just Quantity really changes, from 120.
        first = read(window);
        setText(window, "72");
        chooseUnit(window, 0);
        inInches = read(window);
        chooseUnit(window, 2);
        backInPoints = read(window);
        setText(window, "100");
        Press(*window, 1);
    } });
    TABLE_HandleCommand(*m_w, 50206);
    EXPECT_EQ(first.count, "2");
    EXPECT_EQ(first.width, "100.000") << "the first selected column in the layout's order";
    EXPECT_EQ(first.units, "Points");
    EXPECT_EQ(inInches.width, "1.000") << "72 points are an inch at 72 dots an inch";
    EXPECT_EQ(inInches.units, "Inches");
    EXPECT_EQ(backInPoints.width, "72.000");
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(widthOf(*stored, kDate), 100);
    EXPECT_EQ(widthOf(*stored, kQuantity), 100);
    EXPECT_EQ(widthOf(*m_w->GetLayout(), kQuantity), 100) << "the window's table follows";

    // Beyond the unit's largest value the number is refused and the dialog
    // stays; a width in centimetres is stored in whole points.
    std::vector<std::string> refused;
    // Everything happens in one opening of the dialog: two refused numbers leave it open, and the
    // third closes it.
    NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* window) {
        auto* ok = NSDynamicCast<NSButton>(window->contentView()->viewWithTag(1));
        ASSERT_NE(ok, nullptr);
        auto confirm = [&](const char* text) {
            // The alert about the number runs within the click on OK, so its answer is queued
            // first. Its message is then noted, or an empty one if the number was accepted.
            setText(window, text);
            sAlert.ClearLastRequest();
            NSModalAnswers::push({ NSModalResponseOK, 0, nullptr });
            ok->performClick(nullptr);
            const auto& last = sAlert.GetLastRequest();
            refused.push_back(last ? last->params[0].ToUTF8() : std::string());
        };
        confirm("31999.5");
        chooseUnit(window, 1);
        // The limit of 31999 points is 31999 / 72 * 2.54 = 1128.8536 cm, shown rounded as
        // 1128.854. Typed in as shown, the number lies just above the exact limit and is refused.
        confirm("1128.854");
        NSModalAnswers::clear();
        // 2.54 cm are one inch, so 72 whole points are stored. The queue was cleared before, since
        // no alert is due for this click.
        setText(window, "2.54");
        ok->performClick(nullptr);
    } });
    // Just Date is selected this time, so Quantity has to keep its 100 in the file.
    Select({ kDate });
    TABLE_HandleCommand(*m_w, 50206);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], "Please enter a value between 0.000 and 31999.000.");
    EXPECT_EQ(refused[1], "Please enter a value between 0.000 and 1128.854.");
    EXPECT_EQ(widthOf(*m_w->GetLayout(), kDate), 72);
    EXPECT_EQ(m_w->GetRulerUnits(), 1) << "the unit chosen stays with the window";
    stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(widthOf(*stored, kDate), 72);
    EXPECT_EQ(widthOf(*stored, kQuantity), 100);

    // Cancel changes nothing.
    NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow* window) {
        setText(window, "5");
        Press(*window, 2);
    } });
    TABLE_HandleCommand(*m_w, 50206);
    EXPECT_EQ(widthOf(*m_w->GetLayout(), kDate), 72);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

// A secondary click on a part row of the table makes it the window's
// selected part for the menu's commands; outside the table view none is.
TEST_F(TableMenuTest, APartsMenuSelectsThePartWhileItIsOpen)
{
    const Vireo::LayoutPartList& parts = m_w->GetLayout()->GetPartList();
    int16_t body = -1;
    for (size_t i = 0; i < parts.Count(); ++i)
        if (parts.GetPart(i).GetType() == Vireo::LayoutPart::kBody)
            body = int16_t(i);
    // The index of the body is needed both as a valid part and as the one that a list view must
    // not select.
    ASSERT_GE(body, 0);
    InstallBar({ 50196 });
    struct Case {
        const char* what;
        int16_t view;
        int16_t part;
        int16_t selected;
    } cases[] = {
        { "the body of the table", DEV::kTableView, body, body },
        { "a part beyond the list", DEV::kTableView, int16_t(parts.Count()), -1 },
        { "a list view", DEV::kListView, body, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(m_w->SetViewStyle(c.view));
        // Neither -1 nor a part index, so the value afterwards shows that the function really set
        // it.
        int16_t selected = -2;
        XMenu* menu = BRWS_CreateContextMenu(*m_w, c.part, false, selected);
        ASSERT_NE(menu, nullptr);
        menu->Destroy();
        EXPECT_EQ(selected, c.selected);
        // Another part is chosen beforehand. The -1 at the end therefore shows that closing the
        // menu clears the selection, whatever it was.
        m_w->SetSelectedPartIndex(0);
        // A response of 0 closes the menu without a choice. That it was used up shows that a menu
        // opened.
        NSModalAnswers::push({ NSModalResponse(0), 0, nullptr });
        BRWS_TrackContextMenu(*m_w, { 10, 10 }, int16_t(Vireo::LayoutPart::kBody), c.part, false);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "a menu was shown";
        EXPECT_EQ(m_w->GetSelectedPartIndex(), -1) << "and let go when it closed";
    }
}

namespace {

// The number under which the test puts its own step into a script; the handler is registered for
// it just while the test runs.
constexpr int16_t kContextProbeStep = 998;
// The step handler is passed as a plain function and cannot carry captures, so the test hands over
// its work through this variable. It has to be set before the step runs, since calling an empty
// std::function throws.
std::function<void()> gContextProbe;

Vireo::Error ContextProbeStep(DSScriptRuntimeBase&, const Vireo::TNScriptStep&)
{
    gContextProbe();
    return {};
}

}

// While a script runs, a context click opens a menu only in the script's
// own window; a click beside every part opens the body's.
TEST_F(TableMenuTest, WhileAScriptRunsOnlyItsOwnWindowOpensAContextMenu)
{
    InstallBar({ 50196 });
    // A second window on the same layout and the same file, so the two differ just in which of
    // them the script runs in.
    TNDocWindow* other = Open(u"Appointments");
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->SetViewStyle(DEV::kTableView));
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(m_w->GetScriptRuntime());
    ASSERT_NE(runtime, nullptr);
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(Vireo::unistring::FromUTF8("Context probe"));
    // A script of a single step, the probe, so the clicks happen while the script is running in
    // the first window.
    script->GetSteps() = { Vireo::TNScriptStep(kContextProbeStep, true) };
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
    // Whether a context click in the window showed a menu.
    auto shows = [](TNDocWindow& window) {
        // Old answers are cleared so that exactly one is waiting. If it is gone after the click, a
        // menu was shown; if not, it is cleared so that it cannot answer a later dialog.
        NSModalAnswers::clear();
        NSModalAnswers::push({ NSModalResponse(0), 0, nullptr });
        window.DoContextMenu({ 10, 10 }, -1, -1);
        const bool shown = NSModalAnswers::count() == 0;
        NSModalAnswers::clear();
        return shown;
    };
    // Both start with the opposite of what is expected, so the test also fails if the probe does
    // not run.
    bool ownWindow = false, otherWindow = true;
    gContextProbe = [&] {
        ownWindow = shows(*m_w);
        otherWindow = shows(*other);
    };
    DSScriptRuntimeBase::SetStepHandler(kContextProbeStep, ContextProbeStep);
    EXPECT_FALSE(runtime->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
    // The handler and the probe are global, and the probe refers to locals of this test. Both are
    // removed before the test ends.
    DSScriptRuntimeBase::SetStepHandler(kContextProbeStep, nullptr);
    gContextProbe = nullptr;
    EXPECT_TRUE(ownWindow);
    EXPECT_FALSE(otherWindow);
    EXPECT_TRUE(shows(*other)) << "once the script has ended";
}

// A group row's menu offers to show its break field in the row, then to
// leave it out again; each is stored with the layout.
TEST_F(TableMenuTest, AGroupRowShowsOrLeavesOutItsBreakField)
{
    Select({ kTherapistId });
    TABLE_HandleCommand(*m_w, 50238);
    const Vireo::unistring field = u"Appointments::TherapistId";
    const int group = Vireo::TableLayoutBuilder::FindPart(m_w->GetLayout()->GetPartList(),
        Vireo::LayoutPart::kLeadingSubSummary, field);
    // A leading group stands above the body, so its index has to be the smaller one.
    const int body = m_w->GetLayout()->GetPartList().FindPart(Vireo::LayoutPart::kBody);
    ASSERT_GE(group, 0);
    ASSERT_GT(body, group);
    // The break-field items of the part's menu as "title command"; showing
    // it selects the part, so the commands act on it.
    auto breakItems = [&](int part) {
        // Besides listing the items this selects the part it was asked about. The Enabled() and
        // TABLE_HandleCommand() calls further down act on the part of the latest call, so their
        // order matters.
        int16_t selected = -1;
        XMenu* menu = BRWS_CreateContextMenu(*m_w, int16_t(part), false, selected);
        std::vector<std::string> items;
        if (!menu)
            return items;
        for (int i = 0; i < menu->GetItemCount(); ++i) {
            const uint32_t command = menu->GetCommand(i);
            if (command != 50251 && command != 50252)
                continue;
            Vireo::unistring title;
            menu->GetItemText(short(i), title);
            items.push_back(title.ToUTF8() + " " + std::to_string(command));
        }
        menu->Destroy();
        return items;
    };
    // Takes any copy of the layout, as the index of the group is the same in the window and in the
    // file.
    auto shownIn = [&](const Vireo::TNLayout& layout) {
        return Vireo::TableLayoutBuilder::DoesPartShowField(layout, size_t(group), field);
    };
    EXPECT_TRUE(breakItems(body).empty()) << "the body has no break field";
    // The body was selected by the call just before it. The next call selects the group, and then
    // the command is enabled.
    EXPECT_FALSE(Enabled(50251)) << "not for the body";
    EXPECT_EQ(breakItems(group), std::vector<std::string> { "Show Break Field “TherapistId” 50251" });
    EXPECT_TRUE(Enabled(50251));
    EXPECT_TRUE(Enabled(50252));
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kViewOnly);
    EXPECT_FALSE(Enabled(50251)) << "needs the right to change the layout";
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kFullAccess);

    TABLE_HandleCommand(*m_w, 50251);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(shownIn(*stored));
    // Under the field's column, as wide.
    std::vector<std::pair<int, int>> spans;
    const auto& objects = stored->GetObjectStore();
    // The field appears twice in the layout now, as the column in the body and as the object in
    // the group row. Both are collected, and the two spans must have the same left edge and width.
    for (size_t i = 0; i < objects.Count(); ++i) {
        const auto& o = objects.GetObjectAt(i);
        if (o.GetKind() == Vireo::LayoutObject::kField && static_cast<const Vireo::FieldLayoutObject&>(o).GetFieldName() == field)
            spans.emplace_back(o.GetBounds().left, o.GetBounds().Width());
    }
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0], spans[1]);
    EXPECT_EQ(stored->GetPartList().GetPart(size_t(group)).GetFlags() & Vireo::LayoutPart::kBreakFieldLeftOut, 0u);
    EXPECT_EQ(breakItems(group), std::vector<std::string> { "Hide Break Field “TherapistId” 50252" });
    // Sent again while the break field is already shown. Two objects would leave one behind when
    // the field is taken out below.
    TABLE_HandleCommand(*m_w, 50251);
    EXPECT_EQ(breakItems(group).size(), 1u) << "showing it twice adds no second object";

    TABLE_HandleCommand(*m_w, 50252);
    stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(shownIn(*stored));
    // Leaving the field out removes its object from the group row and also sets a flag on the
    // part, which showing it had left clear.
    EXPECT_NE(stored->GetPartList().GetPart(size_t(group)).GetFlags() & Vireo::LayoutPart::kBreakFieldLeftOut, 0u);
    EXPECT_NE(ObjectOf(*stored, field), nullptr) << "the body's column stays";
    EXPECT_EQ(breakItems(group), std::vector<std::string> { "Show Break Field “TherapistId” 50251" });
}

TEST_F(TableMenuTest, ASecondaryClickOnAHeaderSelectsItsColumnAndShowsItsMenu)
{
    std::vector<CVColumnHeaderCellView*> cells = HeaderCells(900);
    ASSERT_GE(cells.size(), 4u);
    InstallBar({ 50196 });
    // Date is selected first, so the selection of TherapistId at the end can come from the click
    // alone.
    Select({ kDate });
    IView* root = m_w->GetScrollerViewController()->GetScrollView()->GetRootView();
    // The fourth cell is the column of TherapistId. The point is ten points inside it and is
    // converted to the coordinates in which the event system takes its events.
    const Vireo::CoordPoint p = cells[3]->ConvertPointToView({ 10, 10 }, nullptr);
    NSModalAnswers::push({ NSModalResponse(0), 0, nullptr });
    EventSystem::Get().SystemEventRelativeToView_MouseDown(root, p, 0, 1, 0, 1, true);
    EventSystem::Get().SystemEventRelativeToView_MouseUp(root, p, 0, 1, 0, 1, true);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "a menu was shown";
    EXPECT_EQ(m_w->GetTableColumnSelection(), std::vector<Key> { kTherapistId });
}

}

namespace {

struct ShownTable {
    // One rectangle per column from left to right, in the same coordinates as the views, so
    // headers and cells can be compared directly.
    std::vector<Vireo::CoordRect> headers;
    // Frames of the object views, in the scroll view's coordinates, by key.
    std::map<Key, std::vector<Vireo::CoordRect>> views;
};

void CollectObjectViews(const IView& view, const IView* root, ShownTable& out)
{
    // The header row's titles show the columns' fields too; only the rows count here.
    if (dynamic_cast<const CVColumnHeaderView*>(&view))
        return;
    // A field has a view in each record's row, so one key collects several frames. They are
    // converted to the root's coordinates because the rows have different parents.
    if (auto* object = dynamic_cast<const LayoutObjectView*>(&view); object && object->GetLayoutObject())
        out.views[object->GetLayoutObject()->GetKey()].push_back(view.ConvertRectToView(view.GetBounds(), root));
    for (const auto& child : view.GetChildren())
        CollectObjectViews(*child, root, out);
}

ShownTable ShowTable(TNDocWindow& w)
{
    ScrollerViewController& scroller = *w.GetScrollerViewController();
    // Wide and high enough for the columns of a form and at least two records, which the checks on
    // the row height need.
    scroller.SetFrame({ 0, 0, 1600, 300 });
    w.GetDocViewController()->LayoutViewNeedsUpdate(true);
    w.UpdateWindow();
    ShownTable out;
    IView* root = scroller.GetScrollView()->GetRootView();
    TableHeaderViewController& table = *w.GetDocViewController()->GetTableHeaderViewController();
    for (CVColumnHeaderCellView* cell : table.GetColumnHeaderViewController()->GetHeaderView()->GetCells())
        out.headers.push_back(cell->ConvertRectToView(cell->GetBounds(), root));
    CollectObjectViews(*root, root, out);
    // Views come in the order of the tree. Sorted by their top, index 0 is the first record's cell
    // and index 1 the second's.
    for (auto& [key, frames] : out.views)
        std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.top < b.top; });
    return out;
}

}

// Each field of the body is a column under its header, side by side in
// one row whatever the form's places; labels, the header part's objects
// and the form's other objects are left out.
TEST_F(TableViewTest, TheTableViewLaysOutOneColumnPerFieldUnderItsHeader)
{
    // For each layout the columns in the order expected from left to right, the place and height
    // from the builder, and the objects that must not appear in any row.
    struct Case {
        const char16_t* layout;
        std::vector<Key> columns;
        double firstLeft;
        double rowHeight;
        std::vector<Key> leftOut;
    };
    const Case cases[] = {
        // The Contact popover's label and field stay with the popover.
        { u"Patient Form", { 4, 6, 8, 10, 12, 37, 35 }, 20, 24, { 1, 3, 5, 13, 16, 30, 33, 34, 36 } },
        { u"Patient List", { 4, 5, 6 }, 10, 24, { 1, 2, 3 } },
        { u"Appointments", { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 10, 24, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Vireo::unistring(c.layout).ToUTF8());
        // Appointments is open already, and its window is used again; the other layouts get a
        // window of their own.
        TNDocWindow* w = c.layout == std::u16string_view(u"Appointments") ? m_w : Open(c.layout);
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->SetViewStyle(DEV::kTableView));
        const ShownTable shown = ShowTable(*w);
        ASSERT_EQ(shown.headers.size(), c.columns.size());
        const auto& store = w->GetLayout()->GetObjectStore();
        double right = 0;
        for (size_t i = 0; i < c.columns.size(); ++i) {
            SCOPED_TRACE(i);
            const Vireo::CoordRect& header = shown.headers[i];
            EXPECT_GE(header.left, right) << "headers overlap";
            EXPECT_EQ(header.width, store.GetObject(c.columns[i])->GetBounds().Width());
            // Keeps the right edge of this header, so that the next one may start there but not
            // before it.
            right = header.Right();
            auto found = shown.views.find(c.columns[i]);
            ASSERT_NE(found, shown.views.end());
            ASSERT_GE(found->second.size(), 2u) << "a cell in each record's row";
            const Vireo::CoordRect& cell = found->second[0];
            // The cell has exactly the left edge and width of its header, or the titles would not
            // stand over their values.
            EXPECT_DOUBLE_EQ(cell.left, header.left);
            EXPECT_DOUBLE_EQ(cell.width, header.width);
            EXPECT_DOUBLE_EQ(cell.top - header.Bottom(), Vireo::TableLayoutBuilder::kRowMargin)
                << "the rows start under the headers";
            // The distance between the first and the second record's cell is the height of a row,
            // the same as the builder reports below.
            EXPECT_DOUBLE_EQ(found->second[1].top - cell.top, c.rowHeight);
            EXPECT_DOUBLE_EQ(cell.top, shown.views.at(c.columns[0])[0].top) << "one row";
        }
        const auto table = Vireo::TableLayoutBuilder::GetTableLayout(*w->GetLayout());
        ASSERT_FALSE(table.columns.empty());
        EXPECT_EQ(table.columns[0].cell.left, c.firstLeft);
        EXPECT_EQ(table.rowHeight, c.rowHeight);
        for (Key k : c.leftOut)
            EXPECT_EQ(shown.views.count(k), 0u) << "object " << k;
    }
    // A wider column of a form moves none of the form's other fields; their
    // order in the table is their places on the form.
    TNDocWindow* form = Open(u"Patient Form");
    ASSERT_NE(form, nullptr);
    ASSERT_FALSE(form->SetViewStyle(DEV::kTableView));
    const auto& store = form->GetLayout()->GetObjectStore();
    // A copy of the bounds, taken before the width of object 4 changes, as the form's own
    // arrangement has to stay.
    const Vireo::XRect firstName = store.GetObject(6)->GetBounds();
    ASSERT_TRUE(form->ResizeTableColumns(300, 4));
    EXPECT_EQ(store.GetObject(4)->GetBounds().Width(), 300);
    EXPECT_EQ(store.GetObject(6)->GetBounds(), firstName);
    form->SelectTableColumn(6, true);
    // On a form the order of the columns follows from where the fields stand, so moving one would
    // mean moving the field. The request is refused.
    EXPECT_FALSE(form->ReorderTableColumns(4, true));
    // The refused change gave the layout up: it is read again.
    EXPECT_EQ(form->GetLayout()->GetObjectStore().GetObject(6)->GetBounds(), firstName);
}

namespace {

// Stands in as the target of a palette's menu item and records the commands it is sent, so a test
// can see what a click would do without running it.
class PaletteChoice : public NSObject {
    NS_DECLARE_CLASS(PaletteChoice)
public:
    void act(NSObject* sender)
    {
        // The item carries its command in its tag. Anything else that sends the action is ignored.
        if (auto* item = dynamic_cast<NSMenuItem*>(sender))
            commands.push_back(uint32_t(item->tag()));
    }
    std::vector<uint32_t> commands;
};

// Registers the method under the name "act:", by which the menu item calls it.
void PaletteChoiceActions(NSClass& cls) { cls.addMethod<PaletteChoice>("act:", &PaletteChoice::act); }
NS_DEFINE_CLASS(PaletteChoice, NSObject, PaletteChoiceActions)

XMenu* SubMenuWithID(const XMenu& menu, short id)
{
    // Looks just at the direct submenus. Null if none has the number, or if the one found is not
    // an XMenu.
    for (CMacMenu* sub : menu.GetSubMenus())
        if (sub->GetMenuID() == id)
            return dynamic_cast<XMenu*>(sub);
    return nullptr;
}

// The command a click on the standard palette cell of a palette menu
// performs.
uint32_t ChooseFromPalette(XMenu& paletteMenu, int cell)
{
    // A palette is the view of the menu's first item. Without one there is nothing to click, and 0
    // is returned.
    auto* palette = dynamic_cast<SwatchPaletteView*>(paletteMenu.GetNativeMenu()->itemAtIndex(0)->view());
    if (!palette)
        return 0;
    auto choice = NSMake<PaletteChoice>();
    NSMenuItem* item = paletteMenu.GetNativeMenu()->itemAtIndex(0);
    item->setTarget(choice.get());
    item->setAction("act:");
    ColorGridViewMac& grid = palette->standardColorsGrid();
    const CGRect r = grid.rectForIndex(cell);
    // Seven points into the cell. The cell's rectangle is measured from the top and the event from
    // the bottom, so y is turned over: in a grid 100 high, a cell that begins at 20 is clicked at
    // 100 - 27 = 73.
    const CGPoint base { r.origin.x + 7, grid.frame().size.height - (r.origin.y + 7) };
    grid.mouseDown(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, base, 0, 0, 0, 1));
    grid.mouseUp(*NSEvent::mouseEvent(NSEventTypeLeftMouseUp, base, 0, 0, 0, 1));
    // Exactly one command has to arrive. None at all, or one for the press and another for the
    // release, gives 0, which matches no palette command.
    return choice->commands.size() == 1 ? choice->commands.front() : 0;
}

// Rows of the window's image, top to bottom, as the letters of the two
// colours they show ('b' the body's, 'a' the alternate rows'), repeats
// dropped.
std::string RowColours(NSWindow& window, uint32_t body, uint32_t alternate)
{
    CGContext& image = window.display();
    std::string out;
    for (int y = 0; y < image.Height(); ++y) {
        char row = 0;
        for (int x = 0; x < image.Width() && !row; ++x) {
            // The mask drops the top byte, leaving the colour in the form that Rgb() produces.
            const uint32_t p = image.PixelAt(x, y) & 0xFFFFFF;
            // The first pixel in either colour decides for its line, and a line without one leaves
            // no letter. Since repeats are dropped, rows of any height shorten to one letter each,
            // as in "baba".
            row = p == body ? 'b' : p == alternate ? 'a' : 0;
        }
        if (row && (out.empty() || out.back() != row))
            out += row;
    }
    return out;
}

// Updates table commands as the application's update does past its
// general checks.
class TableUpdateTarget : public CMacCmdTarget {
public:
    explicit TableUpdateTarget(TNDocWindow& window) : m_window(window) {}
    bool OnCmdMsg(unsigned int, int code, void* extra, MAC_CMDHANDLERINFO* info) override
    {
        // Handles the update of a command and nothing else. Other messages are turned away, so a
        // command cannot be run through this target by accident.
        if (code != -1 || !extra || info)
            return false;
        auto* ui = static_cast<CMacCmdUI*>(extra);
        // Enables the item by the same rule that Enabled() asks for, and the rule may set a mark
        // or a colour on the UI object as well.
        ui->Enable(TABLE_IsCommandAvaliable(m_window, *ui));
        return true;
    }

private:
    TNDocWindow& m_window;
};

uint32_t Rgb(const Vireo::TNStyle::Color& c)
{
    // Turns parts between 0 and 1 into 0xRRGGBB by rounding: red 1, green 0.5 and blue 0 give
    // 0xFF8000.
    return uint32_t(std::lround(c.red * 255)) << 16 | uint32_t(std::lround(c.green * 255)) << 8 | uint32_t(std::lround(c.blue * 255));
}

}

// A body row's menu offers the part colour and the alternate row colour as
// palettes; a chosen cell colours the body and its alternate rows, stored
// with the layout and drawn in the table.
TEST_F(TableMenuTest, APaletteColourFillsTheBodyAndItsAlternateRows)
{
    const int body = m_w->GetLayout()->GetPartList().FindPart(Vireo::LayoutPart::kBody);
    ASSERT_GE(body, 0);
    InstallBar({ 50196 });
    EXPECT_FALSE(Enabled(50248)) << "no part chosen";
    int16_t selected = -1;
    // Building the menu also makes the body the selected part. The same commands that had no part
    // before are enabled after it.
    XMenu* menu = BRWS_CreateContextMenu(*m_w, int16_t(body), false, selected);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> lines;
    Dump(*menu, lines);
    for (const char* line : { "Part Colour (None) 0 marked", "  Other Colour… C448", "Alternate Row Colour (None) 0 marked",
             "  Other Colour… C449" })
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // The two palettes are told apart by their menu numbers, 206 for the part colour and 207 for
    // the alternate rows.
    XMenu* fill = SubMenuWithID(*menu, 206);
    XMenu* alternate = SubMenuWithID(*menu, 207);
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(alternate, nullptr);
    EXPECT_TRUE(Enabled(0x80150000));
    EXPECT_TRUE(Enabled(0x80160000));
    EXPECT_FALSE(Enabled(50254)) << "no alternate rows yet";

    // A palette command is a base plus the number of the cell, so cell 101 of the first gives
    // 0x80150065. The clicks yield the numbers; the commands are run further down.
    const uint32_t fillCommand = ChooseFromPalette(*fill, 101), alternateCommand = ChooseFromPalette(*alternate, 66);
    EXPECT_EQ(fillCommand, 0x80150000u + 101);
    EXPECT_EQ(alternateCommand, 0x80160000u + 66);
    menu->Destroy();
    // Each runs from its part's menu, which chooses the part.
    for (uint32_t command : { fillCommand, alternateCommand }) {
        m_w->SetSelectedPartIndex(int16_t(body));
        TABLE_HandleCommand(*m_w, command);
    }
    m_w->SetSelectedPartIndex(int16_t(body));

    auto stored = Stored();
    ASSERT_TRUE(stored);
    const Vireo::LayoutPart& part = stored->GetPartList().GetPart(size_t(body));
    EXPECT_TRUE(IColorPalette::AreColorsEqual(Vireo::LayoutPart::GetFillColor(part.GetStyle()), IColorPalette::ColorForIndex(101)));
    // Choosing a colour for the alternate rows also turns alternate styling on, without a command
    // of its own.
    EXPECT_TRUE(part.GetUseAltStyling());
    EXPECT_TRUE(IColorPalette::AreColorsEqual(Vireo::LayoutPart::GetFillColor(part.GetAlternateStyle()), IColorPalette::ColorForIndex(66)));
    EXPECT_TRUE(Enabled(50254));
    CMacTestCmdUI ui;
    ui.m_nID = 50248;
    EXPECT_TRUE(TABLE_IsCommandAvaliable(*m_w, ui));

    menu = BRWS_CreateContextMenu(*m_w, int16_t(body), false, selected);
    lines.clear();
    Dump(*menu, lines);
    // The update before the menu shows gives each palette its colour.
    TableUpdateTarget target(*m_w);
    // Runs the menu's update through the target, as nothing else here would tell the palettes
    // their colour. The marked cell then has to be the one that was chosen.
    menu->DoUpdateMenus(&target);
    for (auto [id, cell] : { std::pair { short(206), 101 }, { short(207), 66 } }) {
        auto* palette = dynamic_cast<SwatchPaletteView*>(SubMenuWithID(*menu, id)->GetNativeMenu()->itemAtIndex(0)->view());
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->standardColorsGrid().markedCellIndex(), cell) << id;
        EXPECT_TRUE(palette->isEnabled()) << id;
    }
    menu->Destroy();
    for (const char* line : { "Part Colour 0", "Alternate Row Colour 0" })
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    m_w->SetSelectedPartIndex(int16_t(body));

    // The table draws its rows in the two colours by turns.
    NSWindow& native = *m_w->GetWindowController()->GetNativeWindowPtr();
    // The window gets a fixed size that leaves room for several rows before its image is read.
    native.setContentSize(CGSize { 900, 400 });
    m_w->GetDocViewController()->LayoutViewNeedsUpdate(true);
    m_w->UpdateWindow();
    const std::string rows = RowColours(native, Rgb(IColorPalette::ColorForIndex(101)), Rgb(IColorPalette::ColorForIndex(66)));
    // Repeats are dropped, so four letters mean four rows that change colour from one to the next.
    EXPECT_GE(rows.size(), 4u) << "two rows of each at least: " << rows;

    // Without alternate styling every row takes the body's colour.
    m_w->SetSelectedPartIndex(int16_t(body));
    TABLE_HandleCommand(*m_w, 50254);
    stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->GetPartList().GetPart(size_t(body)).GetUseAltStyling());
    EXPECT_FALSE(Enabled(50254));
    m_w->UpdateWindow();
    // The alternate colour must not appear anywhere in the image, so a single "b" is left.
    EXPECT_EQ(RowColours(native, Rgb(IColorPalette::ColorForIndex(101)), Rgb(IColorPalette::ColorForIndex(66))), "b");
}

// The colour dialog starts on the part's colour; a cancelled dialog, or a
// palette menu closed without a choice, changes nothing.
TEST_F(TableMenuTest, ThePartColourDialogSetsAColourAndCancelChangesNothing)
{
    const int body = m_w->GetLayout()->GetPartList().FindPart(Vireo::LayoutPart::kBody);
    ASSERT_GE(body, 0);
    InstallBar({ 50196 });
    m_w->SetSelectedPartIndex(int16_t(body));
    // Gives the body a known colour from the palette. The dialog must start on it, and the
    // cancelled dialog must leave it.
    TABLE_HandleCommand(*m_w, 0x80150000u + 37);
    m_w->SetSelectedPartIndex(int16_t(body));
    auto before = Stored();
    ASSERT_TRUE(before);

    double startRed = -1;
    bool panelEditsTheWell = false;
    // The start colour is read before the well is changed. The change is made so that the
    // cancelled dialog has something to throw away.
    NSModalAnswers::push({ NSModalResponseCancel, 0, [&](NSWindow* w) {
        auto* well = NSDynamicCast<NSColorWell>(w->contentView()->viewWithTag(kColorWellTag));
        startRed = well->color()->redComponent();
        NSColorPanel* colors = NSColorPanel::sharedColorPanel();
        panelEditsTheWell = colors->isVisible() && colors->target() == well && !colors->showsAlpha();
        well->setColor(NSColor::colorWithDeviceRed(0.1, 0.2, 0.3, 1));
    } });
    TABLE_HandleCommand(*m_w, 50248);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the dialog ran";
    NSModalAnswers::clear();
    EXPECT_TRUE(panelEditsTheWell) << "the colour panel, without opacity, edits the dialog's well";
    // The colour panel is shared by the whole application, so it has to be closed and let go of
    // the well, which disappears with the dialog.
    EXPECT_FALSE(NSColorPanel::sharedColorPanel()->isVisible());
    EXPECT_EQ(NSColorPanel::sharedColorPanel()->target(), nullptr);
    // The tolerance is one step of a colour stored in eight bits.
    EXPECT_NEAR(startRed, IColorPalette::ColorForIndex(37).red, 1 / 255.0);
    auto after = Stored();
    ASSERT_TRUE(after);
    // The whole part list is compared, so any other change to a part would be noticed as well.
    EXPECT_TRUE(after->GetPartList() == before->GetPartList()) << "cancelled";
    EXPECT_TRUE(m_w->GetLayout()->GetPartList() == before->GetPartList());
    EXPECT_FALSE(m_w->IsLayoutOpen());

    int16_t selected = -1;
    NSModalAnswers::push({ NSModalResponse(0), 0, nullptr });
    BRWS_TrackContextMenu(*m_w, { 10, 10 }, int16_t(Vireo::LayoutPart::kBody), int16_t(body), false);
    (void)selected;
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "a menu was shown";
    after = Stored();
    EXPECT_TRUE(after->GetPartList() == before->GetPartList()) << "a menu closed without a choice";

    // The same dialog serves the part colour and the alternate row colour. The part is chosen
    // again before each, as its menu would do.
    for (uint32_t id : { 50248u, 50249u }) {
        m_w->SetSelectedPartIndex(int16_t(body));
        NSModalAnswers::push({ NSModalResponseOK, 0, [](NSWindow* w) {
            NSDynamicCast<NSColorWell>(w->contentView()->viewWithTag(kColorWellTag))
                ->setColor(NSColor::colorWithDeviceRed(0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1));
        } });
        TABLE_HandleCommand(*m_w, id);
    }
    after = Stored();
    const Vireo::LayoutPart& part = after->GetPartList().GetPart(size_t(body));
    // This form has blue in the high byte and red in the low one, so red 0x12, green 0x34 and blue
    // 0x56 make 0x563412.
    const Vireo::TNStyle::Color picked = ColorRefToStyleColor(0x563412);
    EXPECT_TRUE(IColorPalette::AreColorsEqual(Vireo::LayoutPart::GetFillColor(part.GetStyle()), picked));
    EXPECT_TRUE(IColorPalette::AreColorsEqual(Vireo::LayoutPart::GetFillColor(part.GetAlternateStyle()), picked));
    EXPECT_TRUE(part.GetUseAltStyling());
    m_w->SetSelectedPartIndex(int16_t(body));
    // The check mark tells a colour of no swatch.
    struct CheckUI : CMacTestCmdUI {
        void SetCheck(int mark) override { check = mark; }
        // Starts at -1, so a check mark that was not set at all can be told from one that was set
        // to 0.
        int check = -1;
    } check;
    check.m_nID = 50248;
    EXPECT_TRUE(TABLE_IsCommandAvaliable(*m_w, check));
    EXPECT_EQ(check.check, 1);
    m_w->SetSelectedPartIndex(-1);
    EXPECT_FALSE(Enabled(50248)) << "no part chosen";
    EXPECT_FALSE(Enabled(50249));
}

// A group of the sorted field that the table view colours takes a palette
// colour or the dialog's as its fill; a cancelled dialog changes nothing.
TEST_F(TableMenuTest, AGroupTakesAPaletteOrDialogColourAsItsFill)
{
    constexpr uint32_t kLeadingColor = 50246, kTrailingColor = 50247, kLeadingPalette = 0x80130000;
    const Vireo::unistring therapist
        = static_cast<const Vireo::FieldLayoutObject*>(m_w->GetLayout()->GetObjectStore().GetObject(kTherapistId))
              ->GetFieldName();
    // Finds the group in whichever layout it is given. Without the group it returns a default
    // colour, so the comparisons below fail instead of reading past the list.
    const auto fill = [&](const Vireo::TNLayout& layout) {
        const int at = Vireo::TableLayoutBuilder::FindPart(layout.GetPartList(), Vireo::LayoutPart::kLeadingSubSummary, therapist);
        return at < 0 ? Vireo::TNStyle::Color {} : Vireo::LayoutPart::GetFillColor(layout.GetPartList().GetPart(size_t(at)).GetStyle());
    };
    struct CheckUI : CMacTestCmdUI {
        void SetCheck(int mark) override { check = mark; }
        int check = -1;
    };
    // The update is run just for the mark it sets; whether the command is enabled does not matter
    // here.
    const auto mark = [&] {
        CheckUI ui;
        ui.m_nID = kLeadingColor;
        TABLE_IsCommandAvaliable(*m_w, ui);
        return ui.check;
    };
    Select({ kTherapistId });
    EXPECT_FALSE(Enabled(kLeadingColor)) << "no group yet";
    TABLE_HandleCommand(*m_w, 50238);
    Select({ kTherapistId });
    EXPECT_FALSE(Enabled(kLeadingColor)) << "a group the table view does not colour";
    ASSERT_FALSE(m_w->OpenTableLayout());
    Vireo::LayoutPartList& parts = m_w->GetLayout()->GetPartList();
    const int group = Vireo::TableLayoutBuilder::FindPart(parts, Vireo::LayoutPart::kLeadingSubSummary, therapist);
    ASSERT_GE(group, 0);
    // Having the group is not enough: the colour commands work on a part that carries kTableFill.
    // The flag is added to those the part already has and committed.
    parts.GetPart(size_t(group)).SetFlags(parts.GetPart(size_t(group)).GetFlags() | Vireo::LayoutPart::kTableFill);
    ASSERT_FALSE(m_w->CommitTableLayout());

    Select({ kTherapistId });
    EXPECT_TRUE(Enabled(kLeadingColor));
    EXPECT_TRUE(Enabled(kLeadingPalette + 101));
    EXPECT_FALSE(Enabled(kTrailingColor)) << "no trailing group";
    TABLE_HandleCommand(*m_w, kLeadingPalette + 101);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(IColorPalette::AreColorsEqual(fill(*stored), IColorPalette::ColorForIndex(101)));
    Select({ kTherapistId });
    // The colour of a swatch is marked in the palette, so the dialog's own item stays unmarked; a
    // colour that no swatch has marks the item instead.
    EXPECT_EQ(mark(), 0) << "a colour of the palette";

    NSModalAnswers::push({ NSModalResponseOK, 0, [](NSWindow* w) {
        NSDynamicCast<NSColorWell>(w->contentView()->viewWithTag(kColorWellTag))
            ->setColor(NSColor::colorWithDeviceRed(0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1));
    } });
    TABLE_HandleCommand(*m_w, kLeadingColor);
    stored = Stored();
    EXPECT_TRUE(IColorPalette::AreColorsEqual(fill(*stored), ColorRefToStyleColor(0x563412)));
    Select({ kTherapistId });
    EXPECT_EQ(mark(), 1) << "a colour of no swatch";

    // The cancelled dialog holds a clearly different colour, so a value that slipped through would
    // show up in the file.
    NSModalAnswers::push({ NSModalResponseCancel, 0, [](NSWindow* w) {
        NSDynamicCast<NSColorWell>(w->contentView()->viewWithTag(kColorWellTag))
            ->setColor(NSColor::colorWithDeviceRed(0.9, 0.1, 0.1, 1));
    } });
    TABLE_HandleCommand(*m_w, kLeadingColor);
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the dialog ran";
    EXPECT_TRUE(IColorPalette::AreColorsEqual(fill(*Stored()), ColorRefToStyleColor(0x563412))) << "cancelled";
    EXPECT_FALSE(m_w->IsLayoutOpen());
}

TEST_F(TableViewTest, APressOnTheNewFieldColumnMakesAFieldAndEntersItOnlyWithThePrimaryButton)
{
    HeaderCells(1600);
    // The Date column stands in for the new-field column, which this build does not show.
    const auto markDate = [&] {
        // Adds the flag to the live layout without opening or committing it, as just the behaviour
        // of the view depends on it here.
        Vireo::LayoutObjectStore& store = m_w->GetLayout()->GetObjectStore();
        store.SetFlags(kDate, store.GetObject(kDate)->GetFlags() | Vireo::LayoutObject::kNewFieldColumn);
    };
    const auto dateView = [&]() -> LayoutObjectView* {
        LayoutObjectView* found = nullptr;
        IView::TraverseViewAndDescendants(
            m_w->GetWindowController()->GetCocoaController()->getTopLevelCocoaView()->backEnd(), [&](IView* v) {
                auto* o = dynamic_cast<LayoutObjectView*>(v);
                // Takes the first view of Date that has the browse behaviour. The title in the
                // header shows the same field, and the kind of behaviour tells the cell from it.
                if (!found && o && dynamic_cast<BrowseFieldLayoutObjectBehavior*>(o->GetBehavior()) && o->GetLayoutObject()
                    && o->GetLayoutObject()->GetKey() == kDate)
                    found = o;
            });
        return found;
    };
    const struct {
        int button;
        // The press that must do nothing comes first, so a field it made would be noticed before
        // the other press adds its own.
        bool makesField;
    } cases[] = { { 1, false }, { 0, true } };
    for (const auto& c : cases) {
        markDate();
        LayoutObjectView* view = dateView();
        ASSERT_NE(view, nullptr);
        const size_t before = m_fu->GetSchema().GetFields(Table()).size();
        IMouseButtonDownEvent down;
        down.button = c.button;
        down.location = { 2, 2 };
        // The press is given to the behaviour directly, without the event system, so the result
        // does not depend on where the column is on the screen.
        view->GetBehavior()->OnMouseDown(&down);
        ASSERT_EQ(m_fu->GetSchema().GetFields(Table()).size(), before + (c.makesField ? 1 : 0)) << c.button;
        if (!c.makesField)
            continue;
        const auto fields = m_fu->GetSchema().GetFields(Table());
        // Taken as the field with the highest number, which holds as long as new fields are
        // numbered upwards.
        const uint64_t made = *std::max_element(fields.begin(), fields.end());
        Vireo::unistring fieldName;
        m_fu->GetSchema().GetFieldCatalog(Table()).GetMemberName(Vireo::HBAbstractKey::Serial(made), fieldName);
        const Vireo::unistring name = u"Appointments::" + fieldName;
        ASSERT_NE(ObjectOf(*Stored(), name), nullptr) << "its column is stored";
        const Vireo::ActiveObjectBase* active = m_w->GetDataEntryModel().GetActiveObject();
        ASSERT_NE(active, nullptr) << "the new field is entered";
        // The active object has to be the new column itself, not the Date column that was pressed.
        EXPECT_EQ(active->GetObjectKey(), ObjectOf(*m_w->GetLayout(), name)->GetKey());
    }
}

TEST_F(TableViewTest, AnUnknownFieldSpecTakesTheLayoutsTable)
{
    Vireo::DBFieldSpec unknown;
    // Fills in the table occurrence of the layout and leaves the field at 0, so the spec then says
    // which table but not which field.
    m_w->InitDefaultFieldSpec(unknown);
    EXPECT_EQ(unknown.alias, m_fu->GetSchema().FindTableAlias(u"Appointments"));
    EXPECT_EQ(unknown.field, 0u);
    // Numbers picked for the test. A spec that already names a field is left as it is, down to its
    // third part.
    const Vireo::DBFieldSpec known { 7, 9, 2 };
    Vireo::DBFieldSpec kept = known;
    m_w->InitDefaultFieldSpec(kept);
    EXPECT_EQ(kept, known);
}
