#pragma once

#include "AppKit/NSCell.h"

class NSImage;
class NSString;

#include "AppKit/NSControl.h"
#include "AppKit/NSDragging.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class NSPasteboard;
class NSTableView;
class NSTextField;

enum NSTextAlignment { NSTextAlignmentLeft = 0, NSTextAlignmentRight = 1, NSTextAlignmentCenter = 2 };
enum NSTableViewDropOperation { NSTableViewDropOn = 0, NSTableViewDropAbove = 1 };

using NSIndexSet = std::set<NSInteger>;

// What kind of cell a column shows.
enum class NSTableCellKind { text, checkBox, breakpoint };

class NSTableColumn : public NSObject {
    NS_DECLARE_CLASS(NSTableColumn)
public:
    explicit NSTableColumn(std::string identifier = {}) : m_identifier(std::move(identifier)) {}
    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    double width() const { return m_width; }
    void setWidth(double width) { m_width = width < m_minWidth ? m_minWidth : width; }
    double minWidth() const { return m_minWidth; }
    void setMinWidth(double width) { m_minWidth = width; }
    bool autoResizing() const { return m_autoResizing; }
    void setAutoResizing(bool on) { m_autoResizing = on; }
    NSTextAlignment alignment() const { return m_alignment; }
    void setAlignment(NSTextAlignment alignment) { m_alignment = alignment; }
    NSTableCellKind cellKind() const { return m_cellKind; }
    void setCellKind(NSTableCellKind kind) { m_cellKind = kind; }
    // The cell of the column's rows: a check box or breakpoint column's
    // click toggles only where the cell's hit test tracks (anywhere
    // without a cell); elsewhere it selects the row.
    NSCell* dataCell() const { return m_dataCell.get(); }
    void setDataCell(NSRef<NSCell> cell) { m_dataCell = std::move(cell); }
    // The image shown in the header (the sort indicator), by name.
    const std::string& indicatorImage() const { return m_indicator; }
    void setIndicatorImage(std::string name) { m_indicator = std::move(name); }

private:
    std::string m_identifier;
    std::string m_title;
    double m_width = 100;
    double m_minWidth = 10;
    bool m_autoResizing = false;
    NSTextAlignment m_alignment = NSTextAlignmentLeft;
    NSTableCellKind m_cellKind = NSTableCellKind::text;
    std::string m_indicator;
    NSRef<NSCell> m_dataCell;
};

// How a text cell shows its row: the data source fills it in before the
// cell is drawn.
struct NSTableCellAppearance {
    NSImage* image = nullptr; // not retained; drawn left of the text
    double indent = 0;        // points before the text (and the image)
    bool bold = false;
    bool italic = false;
    bool grey = false;
    bool separator = false;   // the row is a line, not text
    // A disclosure triangle before the text (and the image): none, or
    // pointing right for a closed item, down for an open one.
    enum Disclosure : uint8_t { kNoDisclosure, kClosed, kOpen };
    Disclosure disclosure = kNoDisclosure;
    std::string title;        // a check box's title, drawn right of it
};

class NSTableViewDataSource {
public:
    virtual NSInteger numberOfRowsInTableView(NSTableView&) = 0;
    // An NSString, an NSNumber (check boxes) or null.
    virtual NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger) = 0;
    virtual void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject*, NSTableColumn*, NSInteger) {}
    virtual void tableViewWillDisplayCellForTableColumnRow(NSTableView&, NSTableCellAppearance&, NSTableColumn*,
        NSInteger)
    {
    }
    virtual bool tableViewWriteRowsWithIndexesToPasteboard(NSTableView&, const NSIndexSet&, NSPasteboard&)
    {
        return false;
    }
    virtual NSDragOperation tableViewValidateDropProposedRowProposedDropOperation(NSTableView&, NSDraggingInfo&,
        NSInteger, NSTableViewDropOperation)
    {
        return NSDragOperationNone;
    }
    virtual bool tableViewAcceptDropRowDropOperation(NSTableView&, NSDraggingInfo&, NSInteger, NSTableViewDropOperation)
    {
        return false;
    }

protected:
    ~NSTableViewDataSource() = default;
};

class NSTableViewDelegate {
public:
    virtual bool tableViewShouldSelectRow(NSTableView&, NSInteger) { return true; }
    virtual bool selectionShouldChangeInTableView(NSTableView&) { return true; }
    virtual void tableViewSelectionDidChange(NSTableView&) {}
    virtual void tableViewDidClickTableColumn(NSTableView&, NSTableColumn*) {}
    // A click on the row's disclosure triangle; the selection stays.
    virtual void tableViewDidClickDisclosureOfRow(NSTableView&, NSInteger) {}

protected:
    ~NSTableViewDelegate() = default;
};

// A table of rows and columns over a data source. Neither the data source
// nor the delegate is retained. A click selects a row through the delegate
// and sends the action; a double click sends the double action; a click
// in a check-box column hands the new value to the data source, and one on
// a disclosure triangle goes to the delegate. In a table registered for
// dragged types, a press on a row moved past the drag threshold drags the
// rows: the drop indicator follows the pointer and the mouse-up drops the
// rows there, as dragRowsToRow does.
class NSTableView : public NSControl {
    NS_DECLARE_CLASS(NSTableView)
public:
    NSTableView();
    ~NSTableView() override;

    NSTableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(NSTableViewDataSource* dataSource) { m_dataSource = dataSource; }
    NSTableViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(NSTableViewDelegate* delegate) { m_delegate = delegate; }
    SEL doubleAction() const { return m_doubleAction; }
    void setDoubleAction(SEL action) { m_doubleAction = action; }

    const std::vector<NSRef<NSTableColumn>>& tableColumns() const { return m_columns; }
    void addTableColumn(NSRef<NSTableColumn> column);
    void removeTableColumn(NSTableColumn* column);
    NSTableColumn* tableColumnWithIdentifier(const std::string& identifier) const;
    NSInteger columnWithIdentifier(const std::string& identifier) const;
    NSTableColumn* highlightedTableColumn() const { return m_highlighted; }
    void setHighlightedTableColumn(NSTableColumn* column) { m_highlighted = column; setNeedsDisplay(true); }
    void sizeLastColumnToFit();

    void reloadData();
    NSInteger numberOfRows() const { return m_rowCount; }

    const NSIndexSet& selectedRowIndexes() const { return m_selection; }
    NSInteger selectedRow() const { return m_selection.empty() ? -1 : *m_selection.begin(); }
    NSInteger numberOfSelectedRows() const { return NSInteger(m_selection.size()); }
    bool isRowSelected(NSInteger row) const { return m_selection.count(row) != 0; }
    // Tells the delegate when the selection changed.
    virtual void selectRowIndexes(const NSIndexSet& rows, bool extend);
    void deselectAll();
    bool allowsMultipleSelection() const { return m_multiple; }
    void setAllowsMultipleSelection(bool on) { m_multiple = on; }

    virtual NSInteger clickedRow() const { return m_clickedRow; }
    virtual NSInteger clickedColumn() const { return m_clickedColumn; }
    void scrollRowToVisible(NSInteger row) { m_lastScrolledRow = row; }
    NSInteger lastScrolledRow() const { return m_lastScrolledRow; }

    // A drag of rows from this table dropped on it: the data source writes,
    // validates and accepts; false when any step refuses.
    bool dragRowsToRow(const NSIndexSet& rows, NSInteger row, NSTableViewDropOperation operation);
    // The drop indicator of a mouse drag under way: the row and how the rows
    // go there, or -1 when the pointer is where no drop is taken.
    NSInteger dropRow() const { return m_dropRow; }
    NSTableViewDropOperation dropOperation() const { return m_dropOperation; }
    // How far the pointer moves from a press before it drags, in points.
    static constexpr double kDragThreshold = 4;

    // The longest time between the clicks of a double click, in seconds.
    static constexpr double kDoubleClickInterval = 0.5;
    double rowHeight() const { return 18; }
    static constexpr double kHeaderHeight = 20;
    // The room a disclosure triangle takes before a cell's text.
    static constexpr double kDisclosureWidth = 14;
    NSInteger rowAtPoint(CGPoint pointInView) const;
    NSInteger columnAtPoint(CGPoint pointInView) const;

    // Clicks the cell as the mouse would (row and column of -1 allowed); x is
    // the click's position in the table, negative when not known.
    void clickRowColumn(NSInteger row, NSInteger column, NSInteger clickCount = 1, double x = -1);
    void mouseDown(NSEvent& event) override;
    void keyDown(NSEvent& event) override;
    virtual bool performKeyEquivalent(NSEvent&) { return false; }

    // Edits the text cell in place: a field over the cell holds its value,
    // selected whole when asked. Return and Tab (or a click into the table)
    // hand the text to the data source, Escape drops it; either way the
    // table is first responder again.
    void editColumnRow(NSInteger column, NSInteger row, bool select);
    NSInteger editedRow() const { return m_editor ? m_editedRow : -1; }
    NSInteger editedColumn() const { return m_editor ? m_editedColumn : -1; }
    NSTextField* currentEditor() const { return m_editor.get(); }
    // Ends editing in place: the text goes to the data source when kept.
    void endCellEditing(bool keep);
    // The frame of the row's cell of the column, in the table.
    CGRect frameOfCellAtColumnRow(NSInteger column, NSInteger row) const;
    bool acceptsFirstResponder() const override { return isEnabled(); }
    void drawRect(CGContext& context, CGRect dirtyRect) override;

protected:
    // What the data source says of the cell's looks; a subclass may change it.
    virtual NSTableCellAppearance cellAppearance(NSTableColumn* column, NSInteger row);
    // What became of a press after its click.
    struct PressOutcome {
        NSRef<NSEvent> up; // null when the tracking ended without one
        bool moved = false; // past the drag threshold
        bool dropped = false; // the rows were dropped and taken
    };
    // Clicks as the press asks, then follows the mouse to its mouse-up when
    // the rows drag or when asked to; a move past the threshold drags the
    // rows where the table takes them.
    PressOutcome trackPress(NSEvent& event, bool followToMouseUp);

private:
    // Whether a press on a row may start a drag of rows.
    bool rowsMayDrag() const;
    // Writes the rows to the drag pasteboard; false when the data source
    // refuses or the table does not take what it wrote.
    bool beginRowDrag(const NSIndexSet& rows);
    bool validatesDrop(NSInteger row, NSTableViewDropOperation operation);
    // Where a drop at the point goes: on the middle of a row, above one near
    // its edges, falling back to the other where the data source refuses.
    bool dropTargetAt(CGPoint pointInView, NSInteger& row, NSTableViewDropOperation& operation);
    void setDropIndicator(NSInteger row, NSTableViewDropOperation operation);
    void drawDropIndicator(CGContext& context);
    void drawTextCell(CGContext& context, CGRect cell, NSTableColumn* column, NSInteger row, NSString* text);
    // Whether a click at x (in the table) on the row's cell of the column tracks.
    bool CellTracks(NSTableColumn& column, NSInteger row, NSInteger index, double x);
    // Whether x (in the view) falls on the row's disclosure triangle.
    bool OnDisclosure(NSTableColumn& column, NSInteger row, NSInteger index, double x);
    NSTableViewDataSource* m_dataSource = nullptr;
    NSTableViewDelegate* m_delegate = nullptr;
    SEL m_doubleAction;
    std::vector<NSRef<NSTableColumn>> m_columns;
    NSTableColumn* m_highlighted = nullptr;
    NSInteger m_rowCount = 0;
    NSIndexSet m_selection;
    bool m_multiple = true;
    NSInteger m_clickedRow = -1;
    NSInteger m_clickedColumn = -1;
    NSInteger m_lastScrolledRow = -1;
    NSRef<NSTextField> m_editor;
    NSInteger m_editedRow = -1;
    NSInteger m_editedColumn = -1;
    NSInteger m_dropRow = -1;
    NSTableViewDropOperation m_dropOperation = NSTableViewDropOn;
};

class NSOutlineView;

// The items of an outline, asked level by level; a null item is the top.
// Items are not retained: the data source keeps them alive.
class NSOutlineViewDataSource {
public:
    virtual NSInteger outlineViewNumberOfChildrenOfItem(NSOutlineView&, NSObject* item) = 0;
    virtual NSObject* outlineViewChildOfItem(NSOutlineView&, NSInteger index, NSObject* item) = 0;
    virtual bool outlineViewIsItemExpandable(NSOutlineView&, NSObject* item) = 0;
    virtual NSRef<NSObject> outlineViewObjectValueForTableColumnByItem(NSOutlineView&, NSTableColumn*, NSObject* item) = 0;
    virtual NSObject* outlineViewPersistentObjectForItem(NSOutlineView&, NSObject* item) { return item; }
    virtual NSObject* outlineViewItemForPersistentObject(NSOutlineView&, NSObject* object) { return object; }

protected:
    ~NSOutlineViewDataSource() = default;
};

// A table whose rows may hold children. Without an outline data source it
// is a plain table over its table data source; with one, its rows are the
// items of the expanded levels in order.
class NSOutlineView : public NSTableView, private NSTableViewDataSource {
    NS_DECLARE_CLASS(NSOutlineView)
public:
    NSOutlineViewDataSource* outlineDataSource() const { return m_outlineSource; }
    void setOutlineDataSource(NSOutlineViewDataSource* source);
    // Rebuilds the rows from the data source, keeping expanded items that remain.
    void reloadData();

    NSObject* itemAtRow(NSInteger row) const;
    NSInteger rowForItem(const NSObject* item) const;
    NSInteger levelForRow(NSInteger row) const;
    bool isExpandable(NSObject* item);
    bool isItemExpanded(const NSObject* item) const { return m_expanded.count(item) != 0; }
    void expandItem(NSObject* item);
    void collapseItem(NSObject* item);

private:
    struct Row {
        NSObject* item;
        NSInteger level;
    };
    void addRows(NSObject* parent, NSInteger level);
    NSInteger numberOfRowsInTableView(NSTableView&) override { return NSInteger(m_rows.size()); }
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn* column, NSInteger row) override;

    NSOutlineViewDataSource* m_outlineSource = nullptr;
    std::vector<Row> m_rows;
    std::set<const NSObject*> m_expanded;
};
