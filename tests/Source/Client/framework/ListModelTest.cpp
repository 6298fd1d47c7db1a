/*
 * Tests the list data models together with the list control and the native table behind it. A
 * model holds rows and tells its attached controls about changes; the control asks the model for
 * cell text, style and permission to select or move; drags, arrow keys and header clicks travel
 * back from the table through the control to the model. Most tests share a fixture that opens a
 * dialog with two lists, attach a local model, act on one side and check the other.
 */
#include "DialogFixture.h"

#include "framework/CMacListCtrl.h"
#include "framework/CocoaBridge.h"
#include "framework/CocoaCallbacks.h"
#include "framework/XListDataSpec.h"

#include "cocoa/CocoaTableDataSource.h"
#include "cocoa/MFTableView.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Vireo::unistring;

unistring U(const char* text) { return unistring::FromUTF8(text); }

// A model that keeps its own texts and lets every row move.
class NamesModel : public XListDataSpec {
public:
    explicit NamesModel(std::vector<std::string> names)
    {
        for (const std::string& name : names)
            Add(name);
    }
    // The text is stored before InsertItem announces the row, because an attached control may ask
    // for it at once and GetItemText throws for an index without a text.
    void Add(const std::string& name)
    {
        m_names.push_back(U(name.c_str()));
        InsertItem(GetItemCount(), -2, {}, false);
    }
    unistring GetItemText(int row, int) const override { return m_names.at(size_t(row)); }
    // The target is the index after the row has been taken out: in "abcd", moving 0 to 3 gives
    // "bcda". The names change before the base class does its part and notifies, so a control that
    // redraws reads the new order. The indices are not checked.
    bool MoveItem(int from, int to) override
    {
        unistring moved = m_names[size_t(from)];
        m_names.erase(m_names.begin() + from);
        m_names.insert(m_names.begin() + to, moved);
        return XListDataSpec::MoveItem(from, to);
    }
    // With m_fixedRow at its default of -1 no row matches, so the whole list can move.
    bool IsItemMoveable(int row) const override { return row != m_fixedRow; }
    // Joins the names without a separator, which stays readable because the reorder tests use
    // one-letter names.
    std::string Order() const
    {
        std::string s;
        for (const unistring& n : m_names)
            s += n.ToUTF8();
        return s;
    }
    int m_fixedRow = -1;

private:
    std::vector<unistring> m_names;
};

class KindRecorder : public XObserver {
public:
    void OnNotify(XAspect* aspect) override
    {
        // A failed ASSERT returns from the function, so the cast below runs only on a list
        // notification.
        ASSERT_EQ(aspect->GetSignature(), XListDataNotification::kSignature);
        kinds.push_back(static_cast<XListDataNotification*>(aspect)->GetKind());
    }
    std::vector<int> kinds;
};

class ListDialog : public XDialog {
public:
    // The two IDs are tied to the list class before the dialog is created, so that GetDlgItem
    // hands back a CMacListCtrl for them.
    ListDialog() : XDialog(kNumberDialog, nullptr, nullptr)
    {
        AddCtlDynamic(1030, MAC_RUNTIME_CLASS(CMacListCtrl));
        AddCtlDynamic(1031, MAC_RUNTIME_CLASS(CMacListCtrl));
    }
    // List gives the framework's control and Table the native view with the same ID. Either
    // returns null if the object is of another class, which SetUp checks for the first list.
    CMacListCtrl* List(unsigned id) { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(id)); }
    MFTableView* Table(NSInteger id) { return NSDynamicCast<MFTableView>(ControlOf(*this, id)); }
};

class ListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use list and
        // table without checking them again.
        ASSERT_EQ(dialog.CreateDialog(), 1);
        list = dialog.List(1030);
        ASSERT_NE(list, nullptr);
        table = dialog.Table(1030);
        ASSERT_NE(table, nullptr);
    }
    void TearDown() override { dialog.DestroyWindow(); }

    // Declared before the dialog, so it is constructed first and destroyed last.
    DialogFixture fixture;
    ListDialog dialog;
    CMacListCtrl* list = nullptr;
    MFTableView* table = nullptr;
};

TEST(ListModelTest, ModelsNotifyOnlyWhileAControlIsAttached)
{
    NamesModel model({ "a", "b", "c" });
    KindRecorder recorder;
    model.AddObserver(&recorder);
    // Each of these three calls would reach a recorder if a list were attached; here they change
    // the model in silence.
    model.SetItemCount(4);
    model.SetSortSubItem(2, false);
    model.MoveItem(0, 1);
    EXPECT_TRUE(recorder.kinds.empty());
    // After the move the sort sub-item reads 4 and no longer the 2 set above.
    EXPECT_EQ(model.GetSortSubItem(), 4);
    model.RemoveObserver(&recorder);
}

TEST_F(ListTest, ModelsNotifyTheirControlsWithTheKindOfChange)
{
    NamesModel model({ "a", "b", "c" });
    KindRecorder recorder;
    model.AddObserver(&recorder);
    // The recorder is already listening, yet attaching the list adds no entry: the expected kinds
    // start with the sort change below.
    model.AddListCtrl(list);
    EXPECT_EQ(table->numberOfRows(), 3);

    model.SetSortSubItem(2, false);  // 0
    model.SetSortSubItem(2, false);  // unchanged: nothing
    model.SetSortSubItem(2, true);   // 0 again, forced
    model.NotifyDependents(kListRowsRebuilt); // 1
    model.Add("d");                  // 2
    model.MoveItem(0, 3);            // 0 (back to its own order), then 3
    model.SetCheck(1, 0, true, true); // 4
    model.SetBreakpoint(1, false);   // 5
    model.DeleteItem(0, 1);          // 2
    // Nine calls give nine entries: the repeated sort call adds none, while MoveItem adds two,
    // because it first gives up the sort column.
    EXPECT_EQ(recorder.kinds, (std::vector<int> { 0, 0, 1, 2, 0, 3, 4, 5, 2 }));
    EXPECT_EQ(model.GetSortSubItem(), 4);
    model.RemoveObserver(&recorder);
}

TEST_F(ListTest, FindItemSkipsGreyedRowsAndWrapsOnRequest)
{
    XListData model(list);
    for (const char* text : { "::Name", "Nickname", "Age", "name" })
        model.InsertItem(model.GetItemCount(), U(text), -2, {}, false);
    EXPECT_EQ(model.GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(2, 0), U("Age"));
    // Matches "::Name": the leading colons and the case are ignored, and the start row itself is
    // included. "Nickname" would not match, since the third argument asks for a prefix.
    EXPECT_EQ(model.FindItem(U("na"), 0, true, false), 0);
    model.EnableItem(0, false);
    // Row 0 is disabled now, so the search goes on to "name" in row 3.
    EXPECT_EQ(model.FindItem(U("na"), 0, true, false), 3);
    EXPECT_EQ(model.FindItem(U("NAME"), 0, false, false), 3);
    // "Age" is in row 2, before the start; it is found only when the last argument allows
    // wrapping. A start row past the end finds nothing.
    EXPECT_EQ(model.FindItem(U("age"), 3, false, false), -1);
    EXPECT_EQ(model.FindItem(U("age"), 3, false, true), 2);
    EXPECT_EQ(model.FindItem(U("age"), 9, false, false), -1);
    // New rows are enabled, unchecked and not greyed; counted rows are neither.
    EXPECT_TRUE(model.IsItemEnabled(1));
    EXPECT_FALSE(model.GetCheck(1, 0));
    // Raises the count from 4 to 6 without inserting rows, so row 5 has no data of its own.
    model.SetItemCount(6);
    EXPECT_FALSE(model.IsItemEnabled(5));
    EXPECT_FALSE(model.IsItemInGray(5, 0));
}

TEST_F(ListTest, CellsComeFromTheModelWithStylesAndChecks)
{
    NamesModel model({ "one\rtwo", "b" });
    model.AddListCtrl(list);
    list->InsertColumn(0, U("Name"), kListAlignLeft, 120, 0, false);
    list->InsertColumn(1, U("Use"), kListAlignCenter, 30, 1, true);
    ASSERT_EQ(table->tableColumns().size(), 2u);
    // The run of 5 goes past the model's two rows, and row 1 still takes the style.
    model.SetItemStyle(0, { 0x0100, 12 }, 5);
    CocoaCellInfo info;
    // The carriage return in the model's text becomes a space, so the cell stays on one line.
    EXPECT_EQ(CocoaGetCellData(list, 0, 0, &info), U("one two"));
    EXPECT_TRUE(info.bold);
    EXPECT_FALSE(info.italic);
    EXPECT_EQ(info.indent, 12);
    EXPECT_EQ(model.GetItemStyle(1).style, 0x0100);
    // Inserting column 0 again leaves one column.
    list->InsertColumn(0, U("Only"), kListAlignLeft, 1, 7, false);
    EXPECT_EQ(table->tableColumns().size(), 1u);
    // The identifier comes from the sub-item passed to InsertColumn, 7 here, not from the column's
    // position.
    EXPECT_EQ(table->tableColumns()[0]->identifier(), "7");
}

TEST_F(ListTest, SelectionSkipsRowsTheModelDisables)
{
    XListData model(list);
    for (const char* text : { "a", "b", "c", "d" })
        model.InsertItem(model.GetItemCount(), U(text), -2, {}, false);
    model.EnableItem(1, false);
    EXPECT_EQ(list->GetNextSelection(-1), -1);
    // Asks for three rows from row 0. Row 1 is disabled and left out, so two are selected and the
    // next one after 0 is 2.
    list->SelectItem(0, true, false, 3);
    EXPECT_EQ(list->GetSelectedCount(), 2);
    EXPECT_FALSE(list->IsItemSelected(1));
    EXPECT_EQ(list->GetNextSelection(0), 2);
    // Selecting the same set again does not scroll.
    table->scrollRowToVisible(-1);
    // The -1 planted above is a marker; a scroll during this call would overwrite it with a real
    // row.
    list->SelectItem(0, true, false, 3);
    EXPECT_EQ(table->lastScrolledRow(), -1);
    list->SelectNone();
    EXPECT_EQ(list->GetSelectedCount(), 0);
}

TEST_F(ListTest, DraggingRowsOneAndTwoAboveRowFiveReordersAndSelectsThem)
{
    NamesModel model({ "0", "1", "2", "3", "4", "5" });
    model.AddListCtrl(list);
    list->EnableReorder(true, 0, CMacListCtrl::kReorderByInsert, false);
    table->selectRowIndexes({ 1, 2 }, false);
    // Both dragged rows lie above the target, so taking them out shifts it from 5 to 3. They land
    // at 3 and 4, in front of "5", and the selection follows them there.
    ASSERT_TRUE(table->dragRowsToRow({ 1, 2 }, 5, NSTableViewDropAbove));
    EXPECT_EQ(model.Order(), "034125");
    EXPECT_EQ(table->selectedRowIndexes(), (NSIndexSet { 3, 4 }));
}

TEST_F(ListTest, ControlArrowsReorderAsADragAndAreAlwaysConsumed)
{
    NamesModel model({ "a", "b", "c" });
    model.AddListCtrl(list);
    list->EnableReorder(true, 0, CMacListCtrl::kReorderByInsert, false);
    // The key code is 0 for both arrows, so the function-key character has to tell them apart.
    auto key = [&](const char* chars) {
        return NSEvent::keyEvent(NSEventTypeKeyDown, {}, NSEventModifierFlagControl, 0, 0, chars, chars, false, 0);
    };
    table->selectRowIndexes({ 1 }, false);
    EXPECT_TRUE(table->performKeyEquivalent(*key("\xEF\x9C\x80"))); // up
    EXPECT_EQ(model.Order(), "bac");
    EXPECT_EQ(table->selectedRowIndexes(), (NSIndexSet { 0 }));
    table->selectRowIndexes({ 2 }, false);
    // The last row can't go further down. The key still counts as handled, so it isn't passed on
    // as an unused shortcut.
    EXPECT_TRUE(table->performKeyEquivalent(*key("\xEF\x9C\x81"))); // down on the last row
    EXPECT_EQ(model.Order(), "bac");
}

TEST_F(ListTest, TablesNeverTakeEachOthersDragsAndSwapModeDragsOneRow)
{
    NamesModel first({ "a", "b", "c" });
    NamesModel second({ "x", "y" });
    first.AddListCtrl(list);
    second.AddListCtrl(dialog.List(1031));
    list->EnableReorder(true, 0, CMacListCtrl::kReorderBySwap, false);
    dialog.List(1031)->EnableReorder(true, 0, CMacListCtrl::kReorderByInsert, false);
    MFTableView* other = dialog.Table(1031);
    NSPasteboard& board = NSPasteboard::pasteboardWithName("drag");
    // Two rows cannot be dragged by swap.
    EXPECT_FALSE(table->tableDataSource()->tableViewWriteRowsWithIndexesToPasteboard(*table, { 0, 1 }, board));
    ASSERT_TRUE(table->tableDataSource()->tableViewWriteRowsWithIndexesToPasteboard(*table, { 0 }, board));
    // Offers the pasteboard the first table has just written to, so the second table sees a real
    // row drag that isn't its own.
    struct Info : NSDraggingInfo {
        NSPasteboard& draggingPasteboard() override { return NSPasteboard::pasteboardWithName("drag"); }
    } info;
    // The second list accepts reordering and row 1 is a valid target, so the refusal is due to the
    // drag's source.
    EXPECT_EQ(other->tableDataSource()->tableViewValidateDropProposedRowProposedDropOperation(*other, info, 1,
                  NSTableViewDropAbove),
        NSDragOperationNone);
    // Row 0 is dropped on row 2, not between rows. "a" ends at index 2 while "b" and "c" move up
    // one, which gives "bca".
    ASSERT_TRUE(table->dragRowsToRow({ 0 }, 2, NSTableViewDropOn));
    EXPECT_EQ(first.Order(), "bca");
    EXPECT_EQ(second.Order(), "xy");
}

TEST_F(ListTest, HeaderClicksReverseTheDirectionOfTheSortColumn)
{
    struct SortingModel : NamesModel {
        using NamesModel::NamesModel;
        // Stores the column and direction in the base model and records the pair, without
        // reordering the names.
        bool Sort(int column, signed char ascending, signed char force) override
        {
            SetSortSubItem(column, force);
            SetSortAscending(ascending, force);
            sorts.emplace_back(column, ascending != 0);
            return true;
        }
        std::vector<std::pair<int, bool>> sorts;
    } model({ "a", "b" });
    model.AddListCtrl(list);
    list->InsertColumn(0, U("A"), kListAlignLeft, 50, 0, false);
    list->InsertColumn(1, U("B"), kListAlignLeft, 50, 1, false);
    // A new column starts ascending and each further click on it flips the direction, so three
    // clicks on column 1 give up, down, up. Column 0 then starts ascending again.
    CocoaSortList(list, 1);
    CocoaSortList(list, 1);
    CocoaSortList(list, 1);
    CocoaSortList(list, 0);
    EXPECT_EQ(model.sorts, (std::vector<std::pair<int, bool>> { { 1, true }, { 1, false }, { 1, true }, { 0, true } }));
    EXPECT_EQ(table->highlightedTableColumn()->identifier(), "0");
}

}

namespace {

// Row 0 bold, row 1 a separator, row 2 plain.
class StyledModel : public NamesModel {
public:
    // The style run of 1 keeps bold to row 0. Row 1 has dashes as its text, so the drawing test
    // can tell a line from drawn text.
    StyledModel() : NamesModel({ "Bold", "----", "Bold" }) { SetItemStyle(0, { 0x0100, 0 }, 1); }
    bool IsItemSeparator(int row) const override { return row == 1; }
};

// Pixels of one row of the table's picture darker than the level, from the
// top of the table.
int Ink(const CGContext& image, int rowTop, int rowHeight, int width, uint32_t level = 0x80)
{
    int ink = 0;
    // The lowest byte of a pixel is its blue part, which for grey equals the brightness. A higher
    // level therefore counts paler pixels too.
    for (int y = rowTop; y < rowTop + rowHeight; ++y)
        for (int x = 0; x < width; ++x)
            if ((image.PixelAt(x, y) & 0xFF) < level)
                ++ink;
    return ink;
}

}

TEST_F(ListTest, RowsDrawInTheirFontsAndSeparatorsAsALine)
{
    StyledModel model;
    model.AddListCtrl(list);
    list->InsertColumn(0, U("Name"), kListAlignLeft, 200, 0, false);
    // The table is drawn straight into an image of its own size, so the result doesn't depend on
    // the window.
    CGRect b = table->bounds();
    CGContextRef image = CGContext::CreateImage(int(b.size.width), int(b.size.height));
    table->drawRect(*image, b);
    // Row n starts at the header height plus n row heights; 200 is the width of the one column.
    int header = int(NSTableView::kHeaderHeight), row = int(table->rowHeight()), width = 200;
    int bold = Ink(*image, header, row, width);
    // The level is raised to 0xE0 so that a pale line counts as well.
    int separator = Ink(*image, header + row, row, width, 0xE0);
    EXPECT_GT(bold, 0);
    // The separator is one thin line across the row, not the row's text.
    EXPECT_GT(separator, 0);
    // Fewer than 400 dark pixels means less than two full pixel rows across the 200-wide column.
    EXPECT_LT(separator, 2 * width);
    // Looks at three pixel rows around the middle of row 1 and wants more than 100 of its 200
    // columns' worth of ink there.
    EXPECT_GT(Ink(*image, header + row + row / 2 - 1, 3, width, 0xE0), width / 2) << "the line runs through the middle";

    // The same text without the bold style has less ink.
    model.SetItemStyle(0, { 0, 0 }, 1);
    // A second image is used because drawing over the first could leave the bold pixels behind.
    CGContextRef plainImage = CGContext::CreateImage(int(b.size.width), int(b.size.height));
    table->drawRect(*plainImage, b);
    EXPECT_LT(Ink(*plainImage, header, row, width), bold);
}
