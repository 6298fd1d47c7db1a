#include "HeadlessApp.h"
#include "SurfacePixels.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class Rows : public NSTableViewDataSource, public NSTableViewDelegate {
public:
    NSInteger numberOfRowsInTableView(NSTableView&) override { return NSInteger(checks.size()); }
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn* column, NSInteger row) override
    {
        if (column->cellKind() == NSTableCellKind::checkBox)
            return NSNumber::numberWithInt(checks[size_t(row)]);
        return NSString::stringWithUTF8String("row " + std::to_string(row));
    }
    void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject* value, NSTableColumn*, NSInteger row) override
    {
        checks[size_t(row)] = int(NSDynamicCast<NSNumber>(value)->intValue());
    }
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

    table->clickRowColumn(2, 0);
    EXPECT_EQ(table->selectedRow(), 2);
    table->clickRowColumn(1, 0); // refused by the delegate
    EXPECT_EQ(table->selectedRow(), 2);
    table->clickRowColumn(2, 0); // the same selection: no notice
    EXPECT_EQ(rows.changes, 1);
    table->clickRowColumn(0, 1);
    EXPECT_EQ(rows.checks, (std::vector<int> { 1, 0, 0 }));
    EXPECT_EQ(table->selectedRow(), 2);
    // With a cell that tracks only near the table's left edge, a click
    // further right selects the row instead.
    check->setDataCell(NSMake<LeftEdgeCell>());
    table->clickRowColumn(0, 1, 1, 130);
    EXPECT_EQ(rows.checks, (std::vector<int> { 1, 0, 0 }));
    EXPECT_EQ(table->selectedRow(), 0);
    table->clickRowColumn(2, 1, 1, 110);
    EXPECT_EQ(rows.checks, (std::vector<int> { 1, 0, 0 }));
    // Rows past a reload that shrank the table drop out of the selection.
    rows.checks.resize(2);
    table->reloadData();
    EXPECT_EQ(table->numberOfSelectedRows(), 0);
}

// Names in an order; "Folder" takes rows dropped on it, every row or the
// end takes them above.
class Shelf : public NSTableViewDataSource {
public:
    std::vector<std::string> names { "Alpha", "Folder", "Beta", "Gamma" };
    std::vector<std::pair<NSInteger, NSTableViewDropOperation>> drops;
    NSIndexSet written;
    NSInteger numberOfRowsInTableView(NSTableView&) override { return NSInteger(names.size()); }
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger row) override
    {
        return NSString::stringWithUTF8String(names[size_t(row)]);
    }
    bool tableViewWriteRowsWithIndexesToPasteboard(NSTableView&, const NSIndexSet& rows, NSPasteboard& board) override
    {
        written = rows;
        board.declareTypes({ "shelf" });
        return board.setDataForType({}, "shelf");
    }
    NSDragOperation tableViewValidateDropProposedRowProposedDropOperation(NSTableView&, NSDraggingInfo&, NSInteger row,
        NSTableViewDropOperation operation) override
    {
        if (operation == NSTableViewDropOn)
            return row >= 0 && row < NSInteger(names.size()) && names[size_t(row)] == "Folder" ? NSDragOperationMove
                                                                                               : NSDragOperationNone;
        return row >= 0 && row <= NSInteger(names.size()) ? NSDragOperationMove : NSDragOperationNone;
    }
    bool tableViewAcceptDropRowDropOperation(NSTableView& table, NSDraggingInfo&, NSInteger row,
        NSTableViewDropOperation operation) override
    {
        drops.emplace_back(row, operation);
        if (operation == NSTableViewDropAbove && written.size() == 1) {
            const auto from = size_t(*written.begin());
            const std::string name = names[from];
            names.erase(names.begin() + NSInteger(from));
            names.insert(names.begin() + (size_t(row) > from ? row - 1 : row), name);
            table.reloadData();
        }
        return true;
    }
};

class TableDrag : public ::testing::Test {
public:
    void SetUp() override
    {
        NSApplication::sharedApplication();
        m_window = NSMake<NSWindow>(CGRectMake(0, 0, 300, 260));
        m_table = NSMake<NSTableView>();
        m_table->setFrame(CGRectMake(0, 0, 200, 200));
        m_window->contentView()->addSubview(m_table);
        m_table->setDataSource(&m_shelf);
        m_table->registerForDraggedTypes({ "shelf" });
        m_table->reloadData();
        m_window->makeKeyAndOrderFront();
    }
    void TearDown() override { m_window->close(); }
    // A point of the row, a fraction of its height from its top, in the window.
    static CGPoint At(double row, double x = 60) { return CGPointMake(x, 200 - NSTableView::kHeaderHeight - row * 18); }
    void Mouse(NSEventType type, CGPoint at)
    {
        m_app.inject(NSEvent::mouseEvent(type, at, 0, 0, m_window->windowNumber(), 1));
    }
    // The window's pixel at a point from its top-left corner.
    uint32_t Pixel(int x, int top)
    {
        return tn::test::Pixel(m_window->display().surface(), x, top) & 0xffffff;
    }

    tn::test::HeadlessApp m_app { 600 };
    Shelf m_shelf;
    NSRef<NSWindow> m_window;
    NSRef<NSTableView> m_table;
};

// A press on a row moved past the threshold drops the row where the
// pointer lets go: on a row that takes drops in its middle, above a row
// near its edges or where the row refuses drops on it, after the last row
// below them. A shorter move is a click.
TEST_F(TableDrag, APressedRowMovedPastTheThresholdIsDroppedWhereThePointerLetsGo)
{
    const struct {
        const char* gesture;
        double from; // row and fraction
        CGPoint to;
        bool registered;
        std::vector<std::pair<NSInteger, NSTableViewDropOperation>> drops;
        std::vector<std::string> names;
    } cases[] = {
        { "into the folder's middle", 0.5, At(1.5), true, { { 1, NSTableViewDropOn } },
            { "Alpha", "Folder", "Beta", "Gamma" } },
        { "near the bottom edge of a row", 0.5, At(2.9), true, { { 3, NSTableViewDropAbove } },
            { "Folder", "Beta", "Alpha", "Gamma" } },
        { "near the top edge of the folder", 3.5, At(1.1), true, { { 1, NSTableViewDropAbove } },
            { "Alpha", "Gamma", "Folder", "Beta" } },
        { "the middle of a row that takes no drops on it", 0.5, At(2.4), true, { { 2, NSTableViewDropAbove } },
            { "Folder", "Alpha", "Beta", "Gamma" } },
        { "below the last row", 0.5, At(6), true, { { 4, NSTableViewDropAbove } },
            { "Folder", "Beta", "Gamma", "Alpha" } },
        { "a move within the threshold", 2.5, At(2.5, 63), true, {}, { "Alpha", "Folder", "Beta", "Gamma" } },
        { "a table not registered for the type", 0.5, At(2.9), false, {}, { "Alpha", "Folder", "Beta", "Gamma" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        m_shelf = Shelf();
        m_table->registerForDraggedTypes(
            c.registered ? std::vector<std::string> { "shelf" } : std::vector<std::string> {});
        m_table->reloadData();
        const CGPoint from = At(c.from);
        Mouse(NSEventTypeLeftMouseDown, from);
        Mouse(NSEventTypeLeftMouseDragged, CGPointMake((from.x + c.to.x) / 2, (from.y + c.to.y) / 2));
        Mouse(NSEventTypeLeftMouseDragged, c.to);
        Mouse(NSEventTypeLeftMouseUp, c.to);
        m_app.runFor(0.5);
        EXPECT_EQ(m_shelf.drops, c.drops);
        EXPECT_EQ(m_shelf.names, c.names);
        EXPECT_EQ(m_table->dropRow(), -1) << "no indicator is left";
        if (c.drops.empty())
            EXPECT_EQ(m_table->selectedRow(), NSInteger(c.from)) << "the press selected its row";
    }
}

// While the rows are dragged the table frames the row they would drop on
// and draws a line where they would go between rows; outside the table
// there is neither, and letting go there drops nothing.
TEST_F(TableDrag, TheDropIndicatorShowsWhereTheRowsWouldGo)
{
    // The table's rows start below the window's top, its frame's top and its header.
    const int firstRow = 260 - 200 + int(NSTableView::kHeaderHeight);
    const int folderTop = firstRow + 18, belowGamma = firstRow + 4 * 18;
    auto blue = [this](int x, int top) {
        const uint32_t p = Pixel(x, top);
        const int r = int(p >> 16 & 0xff), g = int(p >> 8 & 0xff), b = int(p & 0xff);
        return b > r + 100 && b > g + 60;
    };
    auto indicator = [this] {
        const NSInteger row = m_table->dropRow();
        return row < 0 ? std::string("none")
                       : std::to_string(row) + (m_table->dropOperation() == NSTableViewDropOn ? " on" : " above");
    };
    std::vector<std::string> seen;
    m_app.at(1, [&] {
        seen.push_back(indicator());
        // The frame's top and left edges, not the folder's name between them.
        EXPECT_TRUE(blue(100, folderTop));
        EXPECT_TRUE(blue(0, folderTop + 9));
        EXPECT_FALSE(blue(100, folderTop + 9));
        EXPECT_FALSE(blue(100, belowGamma));
        Mouse(NSEventTypeLeftMouseDragged, At(3.9));
    });
    m_app.at(2, [&] {
        seen.push_back(indicator());
        EXPECT_TRUE(blue(100, belowGamma));
        EXPECT_FALSE(blue(100, folderTop));
        Mouse(NSEventTypeLeftMouseDragged, At(0.5, 250));
    });
    m_app.at(3, [&] {
        seen.push_back(indicator());
        EXPECT_FALSE(blue(100, belowGamma));
        Mouse(NSEventTypeLeftMouseUp, At(0.5, 250));
    });
    Mouse(NSEventTypeLeftMouseDown, At(0.5));
    Mouse(NSEventTypeLeftMouseDragged, At(1.5));
    m_app.runFor(4);
    EXPECT_EQ(seen, (std::vector<std::string> { "1 on", "4 above", "none" }));
    EXPECT_TRUE(m_shelf.drops.empty()) << "let go outside the table";
    EXPECT_EQ(m_table->dropRow(), -1);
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
    EXPECT_EQ(board.dataForType("a"), nullptr);
    NSPasteboard::releaseAll();
}

}
