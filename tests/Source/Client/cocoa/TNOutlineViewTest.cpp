/*
 * Drives an outline view in a window with injected mouse and key events and checks what reaches
 * its data source and delegate. The fixture wires one outline to a list of three names and to a
 * recorder. A test clicks, drags or types through the headless app and lets its clock run on, so
 * that a delay started by a click is over before the checks. The last test uses a small item tree
 * to check the leaf functions.
 */
#include "HeadlessApp.h"

#include "cocoa/TNOutlineView.h"
#include "cocoa/TNOutlineViewExtensions.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using tn::test::HeadlessApp;

// A list of names the table edits in place.
class Names : public NSTableViewDataSource {
public:
    std::vector<std::string> rows { "Reports", "Invoices", "Letters" };
    NSInteger numberOfRowsInTableView(NSTableView&) override { return NSInteger(rows.size()); }
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger row) override
    {
        return NSString::stringWithUTF8String(rows[size_t(row)]);
    }
    void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject* value, NSTableColumn*, NSInteger row) override
    {
        if (auto* text = NSDynamicCast<NSString>(value))
            rows[size_t(row)] = text->UTF8String();
    }
    void tableViewWillDisplayCellForTableColumnRow(NSTableView&, NSTableCellAppearance& look, NSTableColumn*,
        NSInteger) override
    {
        look.indent = 16;
        look.disclosure = NSTableCellAppearance::kClosed;
    }
    // Dragged rows go above the row they are dropped at.
    NSIndexSet dragged;
    bool tableViewWriteRowsWithIndexesToPasteboard(NSTableView&, const NSIndexSet& rows, NSPasteboard& board) override
    {
        // The row indexes travel in this member, while the pasteboard gets its declared type and
        // empty data. Accepting a drop therefore relies on this write having come first.
        dragged = rows;
        board.declareTypes({ "names" });
        return board.setDataForType({}, "names");
    }
    NSDragOperation tableViewValidateDropProposedRowProposedDropOperation(NSTableView&, NSDraggingInfo&, NSInteger,
        NSTableViewDropOperation operation) override
    {
        // Refusing drops onto a row lets the accept method treat its row as a gap between names.
        return operation == NSTableViewDropAbove ? NSDragOperationMove : NSDragOperationNone;
    }
    bool tableViewAcceptDropRowDropOperation(NSTableView& table, NSDraggingInfo&, NSInteger row,
        NSTableViewDropOperation) override
    {
        // Moves one name, the first of the dragged rows, so the set must not be empty. The drop
        // row counts gaps in the list before the move; once the name is erased, gaps below it
        // slide up by one. Dragging row 1 to gap 3 erases at 1 and inserts at 2, giving Reports,
        // Letters, Invoices.
        const auto from = size_t(*dragged.begin());
        const std::string name = rows[from];
        rows.erase(rows.begin() + NSInteger(from));
        rows.insert(rows.begin() + (size_t(row) > from ? row - 1 : row), name);
        table.reloadData();
        table.selectRowIndexes({ row > NSInteger(from) ? row - 1 : row }, false);
        return true;
    }
};

// Takes slow clicks (as rows) and hears old selections; renames on a slow click when asked.
class Recorder : public TNOutlineViewDelegate {
public:
    std::vector<NSInteger> slowClicks;
    std::vector<NSIndexSet> oldSelections;
    bool renames = false;
    bool handlesSlowClicks() const override { return true; }
    bool wantsOldSelection() const override { return true; }
    void outlineViewSlowClickedMouseAtColumnRow(TNOutlineView& view, NSEvent&, NSInteger column, NSInteger row) override
    {
        slowClicks.push_back(row);
        if (renames)
            view.editColumnRow(column, row, true);
    }
    void outlineViewSelectionDidChangeFromOldSelection(TNOutlineView&, const NSIndexSet& old) override
    {
        oldSelections.push_back(old);
    }
};

// The members are public because the gesture tables reach them through a reference to this base
// fixture, which protected access would not allow from a test's derived class.
class TNOutlineViewTest : public ::testing::Test {
public:
    void SetUp() override
    {
        NSApplication::sharedApplication();
        m_window = NSMake<NSWindow>(CGRectMake(0, 0, 300, 260));
        m_outline = NSMake<TNOutlineView>();
        // The outline's top edge lies at y 200, from which click positions count down. With rows
        // of 18 points, the middle of row 1 is 27 points under the header.
        m_outline->setFrame(CGRectMake(0, 0, 200, 200));
        m_window->contentView()->addSubview(m_outline);
        m_outline->setDataSource(&m_names);
        m_outline->setOutlineDelegate(&m_delegate);
        m_outline->reloadData();
        m_window->makeKeyAndOrderFront();
    }
    void TearDown() override { m_window->close(); }
    // The middle of the row's name, in the window.
    static CGPoint At(NSInteger row) { return CGPointMake(60, 200 - NSTableView::kHeaderHeight - (double(row) + 0.5) * 18); }
    void Down(NSInteger row, NSInteger count = 1)
    {
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDown, At(row), 0, 0, m_window->windowNumber(), count));
    }
    void Up(NSInteger row, NSInteger count = 1)
    {
        m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseUp, At(row), 0, 0, m_window->windowNumber(), count));
    }
    // A click let go after the time held; then the time passes.
    void Click(NSInteger row, double held = 0.1, double after = 1)
    {
        // The clock moves between the two events, so the hold counts as time between press and
        // release. The default second afterwards outlasts the delay of a slow click.
        Down(row);
        m_app.clock().advance(held);
        Up(row);
        m_app.runFor(after);
    }
    void Key(const std::string& characters) { m_app.keyDown(characters); m_app.runFor(0.1); }

    // Members are destroyed in reverse order, so the outline goes before the list and the recorder
    // whose addresses it was given, and the app goes last.
    HeadlessApp m_app { 600 };
    Names m_names;
    Recorder m_delegate;
    NSRef<NSWindow> m_window;
    NSRef<TNOutlineView> m_outline;
};

// A slow click is a second single click on the one selected row, let go
// within the double-click interval, that nothing follows within it.
TEST_F(TNOutlineViewTest, OnlyASecondSingleClickOnTheSelectedRowIsASlowClick)
{
    const struct {
        const char* gesture;
        std::function<void(TNOutlineViewTest&)> act;
        std::vector<NSInteger> slowClicks;
    } cases[] = {
        { "a click on the selected row", [](TNOutlineViewTest& t) { t.Click(1); }, { 1 } },
        { "a click on another row selects it only", [](TNOutlineViewTest& t) { t.Click(2); }, {} },
        { "then the next click on it is slow", [](TNOutlineViewTest& t) { t.Click(2); t.Click(2); }, { 2 } },
        { "a press held past the interval", [](TNOutlineViewTest& t) { t.Click(1, 0.6); }, {} },
        { "a double click",
            [](TNOutlineViewTest& t) {
                // The click count comes with the event and not from the clock. The second press
                // has to cancel the wait begun by the first release.
                t.Down(1), t.Up(1), t.Down(1, 2), t.Up(1, 2);
                t.m_app.runFor(1);
            },
            {} },
        { "a drag",
            [](TNOutlineViewTest& t) {
                t.Down(1);
                // At is static, so this function can call it without capturing the test.
                t.m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, At(2), 0, 0, t.m_window->windowNumber(), 1));
                t.Up(2);
                t.m_app.runFor(1);
            },
            {} },
        { "a new selection within the interval",
            [](TNOutlineViewTest& t) {
                // Returns a tenth of a second after the release, while the slow click still waits.
                // The new selection must drop it before the next second runs out.
                t.Click(1, 0.1, 0.1);
                t.m_outline->selectRowIndexes({ 0 }, false);
                t.m_app.runFor(1);
            },
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        // If the last case left row 1 selected, this click is itself a slow one. The records are
        // therefore cleared after its wait is over and before the case acts.
        Click(1);
        ASSERT_EQ(m_outline->selectedRowIndexes(), NSIndexSet { 1 });
        ASSERT_EQ(m_window->firstResponder(), m_outline.get());
        m_delegate.slowClicks.clear();
        c.act(*this);
        EXPECT_EQ(m_delegate.slowClicks, c.slowClicks);
        EXPECT_EQ(m_outline->slowClickDelayTimer(), nullptr);
    }
}

// The delegate hears what was selected before a change, and nothing when
// the selection stays.
TEST_F(TNOutlineViewTest, TheDelegateHearsTheOldSelection)
{
    m_outline->selectRowIndexes({ 1 }, false);
    m_outline->selectRowIndexes({ 1 }, false);
    m_outline->selectRowIndexes({ 0, 2 }, false);
    // Three calls give two reports: the first change starts from nothing, the repeat is silent,
    // and the last starts from row 1.
    EXPECT_EQ(m_delegate.oldSelections, (std::vector<NSIndexSet> { {}, { 1 } }));
}

// A click below the last row empties the selection and posts the
// notification, also when nothing was selected.
TEST_F(TNOutlineViewTest, AClickBelowTheRowsEmptiesTheSelection)
{
    int posted = 0;
    // The block refers to the local counter, so the observer has to be removed before the test
    // returns. Passing the outline limits the count to its own notifications.
    NSRef<NSObject> token = NSNotificationCenter::defaultCenter().addObserverForName(
        TNOutlineView::kSelectionDidChangeNotification, m_outline.get(), [&](NSNotification&) { ++posted; });
    Click(1);
    // Three rows take 54 points, and this click lands 99 points under the header, inside the
    // outline but below the names.
    Click(5);
    EXPECT_TRUE(m_outline->selectedRowIndexes().empty());
    Click(5);
    EXPECT_EQ(posted, 2);
    NSNotificationCenter::defaultCenter().removeObserver(token.get());
}

// A slow click that starts editing: Return keeps the typed name, Escape
// restores the old one, and the list has the keyboard again.
TEST_F(TNOutlineViewTest, ANameEditedInPlaceIsKeptByReturnAndDroppedByEscape)
{
    m_delegate.renames = true;
    const struct {
        const char* key;
        const char* stored;
    } cases[] = { { "\r", "Archive" }, { "\x1b", "Invoices" }, { "\t", "Archive" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        m_names.rows[1] = "Invoices";
        m_outline->reloadData();
        // Row 1 stays selected from the case before. Emptying the selection makes the first click
        // select and the second one the slow click.
        m_outline->deselectAll();
        Click(1);
        Click(1);
        ASSERT_EQ(m_outline->editedRow(), 1);
        NSTextField* editor = m_outline->currentEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->stringValue(), "Invoices");
        // The field covers the name, right of the indent and the triangle.
        EXPECT_EQ(editor->frame().origin.x, 16 + NSTableView::kDisclosureWidth);
        // Typing replaces the old name and does not add to it, so Archive alone gets stored.
        Key("Archive");
        EXPECT_EQ(m_names.rows[1], "Invoices") << "nothing is stored while typing";
        Key(c.key);
        EXPECT_EQ(m_names.rows[1], c.stored);
        EXPECT_EQ(m_outline->editedRow(), -1);
        EXPECT_EQ(m_window->firstResponder(), m_outline.get());
    }
}

// In a list whose rows drag, a second click on the selected row still
// renames it after the interval; a drag moves the row and renames nothing,
// and a move within the drag threshold is still a click.
TEST_F(TNOutlineViewTest, RowsThatDragStillRenameOnASlowClickButNotOnADrag)
{
    m_delegate.renames = true;
    m_outline->registerForDraggedTypes({ "names" });
    // Builds a gesture that presses row 1 and lets go elsewhere. The target is measured in row
    // heights from the top of the first row: 1.5 is the middle of row 1, and 2.9 is 52.2 points
    // down, just above the end of row 2 at 54. The arguments are captured by value because the
    // gesture runs after this call has returned.
    auto press = [](double toRow, double x) {
        return [toRow, x](TNOutlineViewTest& t) {
            t.Down(1);
            const CGPoint to = CGPointMake(x, 200 - NSTableView::kHeaderHeight - toRow * 18);
            t.m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, to, 0, 0, t.m_window->windowNumber(), 1));
            t.m_app.clock().advance(0.1);
            t.m_app.inject(NSEvent::mouseEvent(NSEventTypeLeftMouseUp, to, 0, 0, t.m_window->windowNumber(), 1));
            t.m_app.runFor(1);
        };
    };
    // The drop near the lower edge of row 2 counts as gap 3, so Invoices moves to the end. The
    // last case moves 3 points sideways at the same height and still ends in editing.
    const struct {
        const char* gesture;
        std::function<void(TNOutlineViewTest&)> act;
        NSInteger edited;
        std::vector<std::string> rows;
    } cases[] = {
        { "a slow click", [](TNOutlineViewTest& t) { t.Click(1); }, 1, { "Reports", "Invoices", "Letters" } },
        { "a drag to the last row's bottom edge", press(2.9, 60), -1, { "Reports", "Letters", "Invoices" } },
        { "a move within the threshold", press(1.5, 63), 1, { "Reports", "Invoices", "Letters" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        // Undoes the reordering that a drag case leaves behind.
        m_names.rows = { "Reports", "Invoices", "Letters" };
        m_outline->reloadData();
        m_outline->deselectAll();
        Click(1);
        ASSERT_EQ(m_outline->selectedRowIndexes(), NSIndexSet { 1 });
        m_delegate.slowClicks.clear();
        c.act(*this);
        EXPECT_EQ(m_outline->editedRow(), c.edited);
        EXPECT_EQ(m_names.rows, c.rows);
        EXPECT_EQ(m_outline->slowClickDelayTimer(), nullptr);
        // A rename case leaves its editor open, which must close before the rows are reset.
        m_outline->endCellEditing(false);
    }
}

// Hidden triangles give their room, and the indent, to the first column.
TEST_F(TNOutlineViewTest, HiddenTrianglesLeaveTheNameAtTheColumnsStart)
{
    m_outline->setHideDisclosureTriangles(true);
    // The list still asks for an indent of 16 and a triangle on each row, so an x of 0 shows that
    // hiding overrides both.
    m_outline->editColumnRow(0, 0, true);
    ASSERT_NE(m_outline->currentEditor(), nullptr);
    EXPECT_EQ(m_outline->currentEditor()->frame().origin.x, 0);
    m_outline->endCellEditing(false);
}

// Items of an outline data source: folders are no leaves.
class Tree : public NSOutlineViewDataSource {
public:
    // Both lists share one index. The outline gets bare pointers to the items, so the strings must
    // stay here while it uses them.
    std::vector<NSRef<NSString>> items;
    std::vector<bool> folder;
    NSInteger outlineViewNumberOfChildrenOfItem(NSOutlineView&, NSObject* item) override
    {
        // A null item stands for the root. Folders report no children either, so the tree stays
        // one level deep.
        return item ? 0 : NSInteger(items.size());
    }
    NSObject* outlineViewChildOfItem(NSOutlineView&, NSInteger index, NSObject*) override
    {
        return items[size_t(index)].get();
    }
    bool outlineViewIsItemExpandable(NSOutlineView&, NSObject* item) override
    {
        // Matches by address, as several items carry the same text.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].get() == item)
                return folder[i];
        return false;
    }
    NSRef<NSObject> outlineViewObjectValueForTableColumnByItem(NSOutlineView&, NSTableColumn*, NSObject* item) override
    {
        return NSRef<NSObject>(item);
    }
};

TEST_F(TNOutlineViewTest, TheFirstLeafRowIsTheFirstRowNotExpandable)
{
    // Folder, leaf, folder, leaf has its first leaf at row 1 and two in all. With no leaf the
    // index is -1, and selecting returns false and leaves the selection empty.
    const struct {
        std::vector<bool> folders;
        NSInteger firstLeaf;
        NSInteger leaves;
    } cases[] = { { { true, false, true, false }, 1, 2 }, { { true, true }, -1, 0 }, { {}, -1, 0 } };
    for (const auto& c : cases) {
        Tree tree;
        for (bool f : c.folders) {
            tree.items.push_back(NSString::stringWithUTF8String(f ? "folder" : "leaf"));
            tree.folder.push_back(f);
        }
        // Created after the tree and so destroyed before it, while its data source still exists.
        auto outline = NSMake<TNOutlineView>();
        outline->setOutlineDataSource(&tree);
        EXPECT_EQ(TNOutlineIndexOfFirstLeafRow(*outline), c.firstLeaf);
        EXPECT_EQ(TNOutlineNumberOfVisibleLeaves(*outline), c.leaves);
        EXPECT_EQ(TNOutlineSelectFirstLeafRow(*outline), c.firstLeaf >= 0);
        EXPECT_EQ(outline->selectedRowIndexes(), c.firstLeaf >= 0 ? NSIndexSet { c.firstLeaf } : NSIndexSet {});
    }
    // Without an outline data source every row is a leaf.
    EXPECT_EQ(TNOutlineIndexOfFirstLeafRow(*m_outline), 0);
    EXPECT_EQ(TNOutlineNumberOfVisibleLeaves(*m_outline), 3);
}

}
