/*
 * Tests a table whose first column holds check boxes, toggled by mouse or by the space key. One
 * object is both data source and delegate and keeps a number per row, so a toggle shows as a
 * changed entry. Events go straight to the table's handlers, and keys carry times chosen by the
 * test, so pauses in typing need no waiting.
 */
#include "cocoa/TableView_Private.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Checks : public NSTableViewDataSource, public NSTableViewDelegate, public TNXTableViewDelegate {
public:
    NSInteger numberOfRowsInTableView(NSTableView&) override { return NSInteger(values.size()); }
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger row) override
    {
        return NSNumber::numberWithInt(values[size_t(row)]);
    }
    void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject* v, NSTableColumn*, NSInteger row) override
    {
        values[size_t(row)] = int(NSDynamicCast<NSNumber>(v)->intValue());
    }
    std::optional<bool> tableViewIsRowEnabled(NSTableView&, NSInteger row) override { return row != disabledRow; }
    std::vector<int> values { 0, 1, 0, 0 };
    // The value -1 matches no row, so all rows are enabled until a test names one.
    NSInteger disabledRow = -1;
};

class TNXTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = NSMake<NSWindow>(CGRectMake(0, 0, 200, 120));
        table = NSMake<TNXTableView>();
        table->setFrame(CGRectMake(0, 0, 200, 120));
        table->tableColumns()[0]->setCellKind(NSTableCellKind::checkBox);
        // A width of 20 puts the centre of the box at x 10, where the clicks land.
        table->tableColumns()[0]->setWidth(20);
        table->addTableColumn(NSMake<NSTableColumn>("name"));
        table->setDataSource(&checks);
        table->setDelegate(&checks);
        window->contentView()->addSubview(table);
        table->reloadData();
    }
    // The centre of a cell, in window coordinates (row 0 is at the top).
    CGPoint Cell(NSInteger row, NSInteger column) const
    {
        double y = 120 - NSTableView::kHeaderHeight - (double(row) + 0.5) * table->rowHeight();
        return { column == 0 ? 10.0 : 100.0, y };
    }
    void Click(NSInteger downRow, NSInteger upRow)
    {
        auto down = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, Cell(downRow, 0), 0, 0, window->windowNumber(), 1);
        auto up = NSEvent::mouseEvent(NSEventTypeLeftMouseUp, Cell(upRow, 0), 0, 0, window->windowNumber(), 1);
        table->mouseDown(*down);
        table->mouseUp(*up);
    }
    NSRef<NSEvent> Key(const char* chars, double time)
    {
        return NSEvent::keyEvent(NSEventTypeKeyDown, {}, 0, time, window->windowNumber(), chars, chars, false, 0);
    }

    // Declared first and so destroyed last, as the table was given its address.
    Checks checks;
    NSRef<NSWindow> window;
    NSRef<TNXTableView> table;
};

TEST_F(TNXTableTest, AClickTogglesTheSelectionWhenTheRowIsPartOfIt)
{
    table->selectRowIndexes({ 1, 2 }, false);
    Click(0, 0); // not selected: that row alone
    EXPECT_EQ(checks.values, (std::vector<int> { 1, 1, 0, 0 }));
    Click(2, 2); // selected: the selection takes the opposite of row 2
    // Row 2 holds 0, so both selected rows take 1. They are not flipped one by one: row 1 already
    // holds 1 and keeps it.
    EXPECT_EQ(checks.values, (std::vector<int> { 1, 1, 1, 0 }));
    EXPECT_EQ(table->selectedRowIndexes(), (NSIndexSet { 1, 2 }));
}

TEST_F(TNXTableTest, ReleasingOverAnotherBoxOrOnADisabledRowChangesNothing)
{
    // Press and release have to hit the same box. The second click does, but its row is disabled,
    // and neither click selects a row.
    Click(0, 3);
    checks.disabledRow = 3;
    Click(3, 3);
    EXPECT_EQ(checks.values, (std::vector<int> { 0, 1, 0, 0 }));
    EXPECT_EQ(table->numberOfSelectedRows(), 0);
}

TEST_F(TNXTableTest, SpaceTogglesTheSelectionUnlessItFollowsTypingOrKeyboardAccessIsOff)
{
    table->selectRowIndexes({ 2, 3 }, false);
    NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    ASSERT_TRUE(defaults.setIntegerForKey(0, "AppleKeyboardUIMode"));
    table->keyDown(*Key(" ", 5));
    EXPECT_EQ(checks.values, (std::vector<int> { 0, 1, 0, 0 })) << "without full keyboard access";
    ASSERT_TRUE(defaults.setIntegerForKey(2, "AppleKeyboardUIMode"));
    table->keyDown(*Key(" ", 10));
    EXPECT_EQ(checks.values, (std::vector<int> { 0, 1, 1, 1 }));
    table->keyDown(*Key("k", 20));
    // Half a second after the k, the space counts as typing. At 22, two seconds after the k, it
    // toggles again and both selected rows go from 1 to 0.
    table->keyDown(*Key(" ", 20.5));
    EXPECT_EQ(checks.values, (std::vector<int> { 0, 1, 1, 1 }));
    table->keyDown(*Key(" ", 22));
    EXPECT_EQ(checks.values, (std::vector<int> { 0, 1, 0, 0 }));
    // The defaults object is shared, so the mode set here is taken out again.
    defaults.removeObjectForKey("AppleKeyboardUIMode");
}

}
