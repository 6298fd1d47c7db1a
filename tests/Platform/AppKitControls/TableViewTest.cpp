/*
 * Drives a table view with simulated clicks against an in-memory model, and checks that a
 * pasteboard keeps data only for its declared types. Rows is both data source and delegate: the
 * table reads cell values from it, writes toggled check boxes back, asks which rows may be
 * selected and reports selection changes. The row count is the size of the checks vector, so a
 * test changes the table by resizing that vector and calling reloadData.
 */
#include "AppKit/NSEvent.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTableView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Rows : public NSTableViewDataSource, public NSTableViewDelegate {
public:
    NSInteger numberOfRowsInTableView(NSTableView&) override { return NSInteger(checks.size()); }
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn* column, NSInteger row) override
    {
        // A check box column gets a number as its value; a column of another kind gets text.
        if (column->cellKind() == NSTableCellKind::checkBox)
            return NSNumber::numberWithInt(checks[size_t(row)]);
        return NSString::stringWithUTF8String("row " + std::to_string(row));
    }
    void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject* value, NSTableColumn*, NSInteger row) override
    {
        checks[size_t(row)] = int(NSDynamicCast<NSNumber>(value)->intValue());
    }
    // Row 1 is the one row that refuses selection.
    bool tableViewShouldSelectRow(NSTableView&, NSInteger row) override { return row != 1; }
    void tableViewSelectionDidChange(NSTableView&) override { ++changes; }

    std::vector<int> checks { 0, 0, 0 };
    int changes = 0;
};

// Tracks only in the first 18 points of the table.
class LeftEdgeCell : public NSButtonCell {
public:
    NSUInteger hitTestForEventInRectOfView(NSEvent& event, CGRect frame, NSView* view) override
    {
        // The event carries window coordinates, so the point is converted to the view's before it
        // is compared. Beyond 18 the answer is a plain content hit without tracking, which leaves
        // the click to the row.
        if (view->convertPointFromWindow(event.locationInWindow()).x > 18)
            return NSCellHitContentArea;
        return NSButtonCell::hitTestForEventInRectOfView(event, frame, view);
    }
};

TEST(TableViewTest, ClicksSelectAllowedRowsAndToggleCheckBoxes)
{
    auto table = NSMake<NSTableView>();
    table->setFrame(CGRectMake(0, 0, 200, 100));
    Rows rows;
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    auto check = NSMake<NSTableColumn>("1");
    check->setCellKind(NSTableCellKind::checkBox);
    table->addTableColumn(check);
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(), 3);

    // The check box column answers to 1 in these calls. Clicks on 0 only concern the selection and
    // leave the checks alone.
    table->clickRowColumn(2, 0);
    EXPECT_EQ(table->selectedRow(), 2);
    table->clickRowColumn(1, 0); // refused by the delegate
    EXPECT_EQ(table->selectedRow(), 2);
    table->clickRowColumn(2, 0); // the same selection: no notice
    // Three clicks make one notice: the first selects row 2, the second is refused and the third
    // changes nothing.
    EXPECT_EQ(rows.changes, 1);
    table->clickRowColumn(0, 1);
    EXPECT_EQ(rows.checks, (std::vector<int> { 1, 0, 0 }));
    // Toggling the box in row 0 does not move the selection from row 2.
    EXPECT_EQ(table->selectedRow(), 2);
    // With a cell that tracks only near the table's left edge, a click
    // further right selects the row instead.
    check->setDataCell(NSMake<LeftEdgeCell>());
    // 130 lies past the 18 points the cell tracks, so row 0 is selected and its check stays 1.
    table->clickRowColumn(0, 1, 1, 130);
    EXPECT_EQ(rows.checks, (std::vector<int> { 1, 0, 0 }));
    EXPECT_EQ(table->selectedRow(), 0);
    table->clickRowColumn(2, 1, 1, 110);
    EXPECT_EQ(rows.checks, (std::vector<int> { 1, 0, 0 }));
    // Rows past a reload that shrank the table drop out of the selection.
    rows.checks.resize(2);
    table->reloadData();
    // The last click selected row 2, and with two rows left only 0 and 1 exist.
    EXPECT_EQ(table->numberOfSelectedRows(), 0);
}

TEST(PasteboardTest, DataIsKeptOnlyForDeclaredTypes)
{
    NSPasteboard& board = NSPasteboard::pasteboardWithName("test");
    board.declareTypes({ "a" });
    EXPECT_TRUE(board.setDataForType("1", "a"));
    EXPECT_FALSE(board.setDataForType("2", "b"));
    ASSERT_NE(board.dataForType("a"), nullptr);
    EXPECT_EQ(*board.dataForType("a"), "1");
    board.declareTypes({ "b" });
    // A new declaration replaces the old one and drops its data, so "1" is no longer found under
    // "a".
    EXPECT_EQ(board.dataForType("a"), nullptr);
    NSPasteboard::releaseAll();
}

}
