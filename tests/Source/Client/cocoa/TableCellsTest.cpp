/*
 * Sends mouse events to a table and reads the outcome from three places: the data source's vector,
 * the table's selected row and the pixels of the window's image. One Rows object is both data
 * source and delegate, so a click ends in its setter and a title starts from its delegate method.
 * The last test leaves the table out and calls a breakpoint cell's hit test directly, watching the
 * mark it sets on the window.
 */
#include "cocoa/MFBreakpointCell.h"
#include "cocoa/MFButtonCell.h"
#include "cocoa/MFWindow.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTableView.h"
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Rows : public NSTableViewDataSource, public NSTableViewDelegate {
public:
    NSInteger numberOfRowsInTableView(NSTableView&) override { return NSInteger(checks.size()); }
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn* column, NSInteger row) override
    {
        // Both columns ask through this one method, so the cell kind picks the object: the state
        // as a number for the check box, a string such as "row 1" for the text column.
        if (column->cellKind() != NSTableCellKind::text)
            return NSNumber::numberWithInt(checks[size_t(row)]);
        return NSString::stringWithUTF8String("row " + std::to_string(row));
    }
    void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject* value, NSTableColumn*, NSInteger row) override
    {
        checks[size_t(row)] = int(NSDynamicCast<NSNumber>(value)->intValue());
    }
    void tableViewWillDisplayCellForTableColumnRow(NSTableView&, NSTableCellAppearance& look, NSTableColumn* column,
        NSInteger row) override
    {
        // The titles start empty and may be fewer than the rows, so the row is compared with their
        // count before indexing; a row beyond them keeps the title it came with.
        if (column->cellKind() == NSTableCellKind::checkBox && size_t(row) < titles.size())
            look.title = titles[size_t(row)];
    }
    std::vector<int> checks { 0, 0, 0 };
    std::vector<std::string> titles;
};

// A list table in a dialog window: a check box column 100 points wide at
// the left, then a text column.
class TableCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = NSMake<MFWindow>();
        m_window->setContentView(NSMake<NSView>(CGRectMake(0, 0, 300, 200)));
        m_table = NSMake<NSTableView>();
        m_table->setFrame(CGRectMake(0, 0, 300, 200));
        // A table starts with one column.
        NSTableColumn* check = m_table->tableColumns()[0].get();
        check->setWidth(100);
        check->setCellKind(NSTableCellKind::checkBox);
        check->setDataCell(NSMake<MFButtonCell>());
        m_table->addTableColumn(NSMake<NSTableColumn>("name"));
        m_table->setDataSource(&m_rows);
        m_table->setDelegate(&m_rows);
        m_window->contentView()->addSubview(m_table);
        m_table->reloadData();
    }
    void Click(NSInteger row, double x)
    {
        // Window points count up from the bottom while rows count down from the top, so the row's
        // middle is subtracted from the table's height of 200: row 1 lies one and a half row
        // heights below the header.
        double y = 200 - NSTableView::kHeaderHeight - (double(row) + 0.5) * m_table->rowHeight();
        m_table->mouseDown(*NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { x, y }, 0, 0, m_window->windowNumber(), 1));
    }

    tn::test::HeadlessApp m_app { 60 };
    // Declared before the window and the table, so it is destroyed after them; the table gets its
    // plain address as data source and delegate.
    Rows m_rows;
    NSRef<MFWindow> m_window;
    NSRef<NSTableView> m_table;
};

TEST_F(TableCells, ACheckBoxTogglesNearTheLeftEdgeAndFurtherRightTheClickSelectsTheRow)
{
    Click(1, 10);
    EXPECT_EQ(m_rows.checks, (std::vector<int> { 0, 1, 0 }));
    EXPECT_EQ(m_table->selectedRow(), -1);
    Click(2, 30);
    EXPECT_EQ(m_rows.checks, (std::vector<int> { 0, 1, 0 })) << "30 points in: no toggle";
    EXPECT_EQ(m_table->selectedRow(), 2);
    // 18 points in still toggles and 30 does not, so the edge of the box's area lies between them.
    Click(2, 18);
    EXPECT_EQ(m_rows.checks, (std::vector<int> { 0, 1, 1 }));
}

// A check box that has a title shows it right of the box; one without
// shows only the box.
TEST_F(TableCells, ACheckBoxsTitleIsDrawnRightOfTheBox)
{
    auto inked = [&](int row) {
        CGContext& image = m_window->display();
        // The table fills the bottom 200 points of the window's image.
        const double top = m_window->frame().size.height - 200;
        // Image rows count down from the top, so the offset that Click subtracts is added here.
        const int y = int(top + NSTableView::kHeaderHeight + (double(row) + 0.5) * m_table->rowHeight());
        int dark = 0;
        // The scan starts right of the box and ends before the text column at 100, so the ink it
        // counts is the title's.
        for (int x = 22; x < 98; ++x)
            if ((image.PixelAt(x, y) & 0xFF) < 0x80)
                ++dark;
        return dark;
    };
    EXPECT_EQ(inked(0), 0);
    m_rows.titles = { "OnRecordLoad", "" };
    m_table->reloadData();
    EXPECT_GT(inked(0), 3) << "the title's letters";
    EXPECT_EQ(inked(1), 0) << "an empty title draws nothing";
}

TEST_F(TableCells, ABreakpointHitMarksTheWindowAndAProcessedMouseDownDoesNotHitAgain)
{
    MFBreakpointCell cell;
    auto down = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, { 5, 150 }, 0, 0, m_window->windowNumber(), 1);
    // The point (5, 150) lies inside this frame, which spans x 0 to 20 and y 140 to 158.
    CGRect frame = CGRectMake(0, 140, 20, 18);
    EXPECT_NE(cell.hitTestForEventInRectOfView(*down, frame, m_table.get()) & NSCellHitTrackableArea, 0u);
    EXPECT_TRUE(m_window->lastMouseWasInBreakpointColumn());
    m_window->setMouseDownHasBeenProcessed(true);
    EXPECT_EQ(cell.hitTestForEventInRectOfView(*down, frame, m_table.get()), NSCellHitNone);
    // The processed flag is still set here, so a hit shows that the flag holds back the mouse-down
    // but not a mouse-up at the same point.
    auto up = NSEvent::mouseEvent(NSEventTypeLeftMouseUp, { 5, 150 }, 0, 0, m_window->windowNumber(), 1);
    EXPECT_NE(cell.hitTestForEventInRectOfView(*up, frame, m_table.get()), NSCellHitNone) << "only a mouse-down";
}

}
