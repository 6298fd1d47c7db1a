/*
 * Lets list control code drive an NSTableView that it knows only as an NSView: setup and teardown,
 * columns, selection, reloading, drag reordering and the sort indicator. Each public function
 * casts the view first and does nothing, or returns -1, 0 or false, when it is not a table.
 * CocoaInitializeListControl attaches the CocoaTableDataSource that CocoaTableSelectItem and
 * CocoaSetSort later fetch back from the table, so it has to run before them for selectability
 * checks and reordering to take effect.
 */
#include "framework/CocoaBridge.h"

#include "cocoa/CocoaDialog.h"
#include "cocoa/CocoaTableDataSource.h"
#include "cocoa/MFBreakpointCell.h"
#include "cocoa/MFButtonCell.h"
#include "cocoa/MFTableView.h"

#include "framework/CocoaCallbacks.h"

#include <algorithm>

namespace {

NSTableView* Table(NSView* view) { return NSDynamicCast<NSTableView>(view); }

NSTextAlignment Alignment(int align)
{
    if (align == 1)
        return NSTextAlignmentRight;
    if (align == 2)
        return NSTextAlignmentCenter;
    return NSTextAlignmentLeft;
}

}

void CocoaInitializeListControl(CMacListCtrl* control, CMacCmdTarget* target, CocoaDialog* cocoaDialog, NSView* view)
{
    NSTableView* table = Table(view);
    if (!table)
        return;
    if (cocoaDialog)
        cocoaDialog->hooktableviewdblclick(table);
    auto source = NSMake<CocoaTableDataSource>(target, control);
    table->setDataSource(source.get());
    if (auto* mf = NSDynamicCast<MFTableView>(table))
        mf->setOwnedDataSource(source);
}

void CocoaUninitializeListControl(NSView* view)
{
    NSTableView* table = Table(view);
    if (!table)
        return;
    // The table's plain pointer is cleared before the owned reference is given up, so the table is
    // not left pointing at a source that the second call may release.
    table->setDataSource(nullptr);
    if (auto* mf = NSDynamicCast<MFTableView>(table))
        mf->setOwnedDataSource(nullptr);
}

void CocoaAddColumn(NSView* view, const CocoaColumnSpec& spec)
{
    NSTableView* table = Table(view);
    if (!table)
        return;
    // The identifier is the column id in decimal. CocoaTableDataSource parses it back to a number
    // and CocoaHighlightColumn looks columns up by it, so neither depends on a column's position.
    std::string identifier = std::to_string(spec.columnId);
    NSTableColumn* column;
    if (spec.append) {
        auto made = NSMake<NSTableColumn>(identifier);
        column = made.get();
        table->addTableColumn(made);
    } else {
        // Without append the call starts a new column set: all but the first column are removed
        // and the first is reused, or created if there is none. The first column therefore has to
        // be added this way before the appended ones, since a later call would remove them.
        while (table->tableColumns().size() > 1)
            table->removeTableColumn(table->tableColumns().back().get());
        if (table->tableColumns().empty())
            table->addTableColumn(NSMake<NSTableColumn>());
        column = table->tableColumns().front().get();
        column->setIdentifier(identifier);
    }
    if (spec.checkBox) {
        column->setCellKind(NSTableCellKind::checkBox);
        column->setDataCell(NSMake<MFButtonCell>());
    } else if (spec.breakpoint) {
        column->setCellKind(NSTableCellKind::breakpoint);
        column->setDataCell(NSMake<MFBreakpointCell>());
    } else {
        column->setCellKind(NSTableCellKind::text);
    }
    column->setTitle(spec.title.ToUTF8());
    // A width above 2 is taken as fixed, with a minimum of at most 40 so that narrow columns stay
    // possible: 25 gives a minimum of 25, 120 gives 40. Width 2 or less makes the column resize
    // automatically.
    if (spec.width > 2) {
        column->setMinWidth(std::min(spec.width, 40));
        column->setWidth(spec.width);
        column->setAutoResizing(false);
    } else {
        column->setMinWidth(40);
        column->setAutoResizing(true);
        table->sizeLastColumnToFit();
    }
    column->setAlignment(Alignment(spec.alignment));
}

void CocoaSetColumnWidth(NSView* view, int index, int width)
{
    NSTableView* table = Table(view);
    if (!table || index < 0 || index >= int(table->tableColumns().size()))
        return;
    NSTableColumn* column = table->tableColumns()[size_t(index)].get();
    if (width >= 0) {
        column->setWidth(width);
        return;
    }
    // The filler takes what the other columns leave of the table's width.
    column->setAutoResizing(true);
    // For example, in a table 300 wide whose other columns take 80 and 100, the filler gets 120.
    // If the others took 280 it would get 40, not 20.
    double others = 0;
    for (size_t i = 0; i < table->tableColumns().size(); ++i)
        if (int(i) != index)
            others += table->tableColumns()[i]->width();
    column->setWidth(std::max(40.0, table->frame().size.width - others));
}

int CocoaGetColumnWidth(NSView* view, int index)
{
    NSTableView* table = Table(view);
    if (!table || index < 0 || index >= int(table->tableColumns().size()))
        return 0;
    return int(table->tableColumns()[size_t(index)]->width());
}

// Finds the lowest selected row above the given one. To visit the whole selection, start with -1
// and pass each result back in until -1 is returned. This relies on the index set running in
// ascending order.
int CocoaTableGetNextSelection(NSView* view, int after)
{
    NSTableView* table = Table(view);
    if (!table)
        return -1;
    for (NSInteger row : table->selectedRowIndexes()) {
        if (after < 0 || row > after)
            return int(row);
    }
    return -1;
}

// Works out the complete new selection first and applies it in one call. Without extend it starts
// from an empty set, so deselecting in that mode clears the whole selection, whatever the range.
void CocoaTableSelectItem(NSView* view, int first, bool select, bool extend, int count)
{
    NSTableView* table = Table(view);
    if (!table)
        return;
    auto* source = dynamic_cast<CocoaTableDataSource*>(table->dataSource());
    NSIndexSet next = extend ? table->selectedRowIndexes() : NSIndexSet {};
    NSInteger firstAdded = -1;
    if (select) {
        for (int row = first; row < first + count; ++row) {
            if (row < 0 || row >= table->numberOfRows())
                continue;
            // Rows that the list refuses to have selected are skipped silently. The check needs
            // the data source; with another kind of source, or none, each row in range is
            // accepted.
            if (source && !CocoaCanSelectListRow(source->cppTableCntlPtr(), row))
                continue;
            if (firstAdded < 0)
                firstAdded = row;
            next.insert(row);
        }
    } else {
        for (int row = first + count - 1; row >= first; --row)
            next.erase(row);
    }
    // An unchanged selection ends here, so the table neither gets a redundant selection call nor
    // scrolls.
    if (next == table->selectedRowIndexes())
        return;
    table->selectRowIndexes(next, false);
    if (firstAdded >= 0)
        table->scrollRowToVisible(firstAdded);
    else if (!next.empty())
        table->scrollRowToVisible(*next.rbegin());
}

// Renumbers the selection to follow rows inserted or removed at row. With rows 2, 5 and 8
// selected, inserting two rows at 4 gives 2, 7 and 10; removing two rows at 4 gives 2 and 6,
// because row 5 was among those removed.
void CocoaAdjustSelection(NSView* view, int row, int count, bool inserted)
{
    NSTableView* table = Table(view);
    if (!table)
        return;
    NSIndexSet next;
    for (NSInteger r : table->selectedRowIndexes()) {
        if (inserted)
            next.insert(r >= row ? r + count : r);
        else if (r < row)
            next.insert(r);
        else if (r >= row + count)
            next.insert(r - count);
    }
    table->selectRowIndexes(next, false);
}

bool CocoaIsItemSelected(NSView* view, int row)
{
    NSTableView* table = Table(view);
    return table && table->isRowSelected(row);
}

int CocoaGetSelectedCount(NSView* view)
{
    NSTableView* table = Table(view);
    return table ? int(table->numberOfSelectedRows()) : 0;
}

void CocoaReloadData(NSView* view, bool scrollToTop)
{
    NSTableView* table = Table(view);
    if (!table)
        return;
    table->reloadData();
    if (scrollToTop)
        table->scrollRowToVisible(0);
}

void CocoaSetSort(NSView* view, bool allow, bool bySwap)
{
    NSTableView* table = Table(view);
    if (!table)
        return;
    auto* source = dynamic_cast<CocoaTableDataSource*>(table->dataSource());
    if (source)
        source->setAllowReorderBySwap(allow, bySwap);
    // Only the source's own drag type is registered, and each source has a different one, so rows
    // can be dropped only on the table they came from.
    if (allow && source)
        table->registerForDraggedTypes({ source->dragString() });
    else
        table->unregisterDraggedTypes();
}

void CocoaHighlightColumn(NSView* view, int index, bool ascending)
{
    NSTableView* table = Table(view);
    if (!table)
        return;
    // The old indicator has to go before the highlight moves, as afterwards the table no longer
    // tells which column carried it. The index is a column id; if no column has it, the table is
    // left without a highlight.
    if (NSTableColumn* old = table->highlightedTableColumn())
        old->setIndicatorImage({});
    NSTableColumn* column = table->tableColumnWithIdentifier(std::to_string(index));
    table->setHighlightedTableColumn(column);
    if (column)
        column->setIndicatorImage(ascending ? "NSAscendingSortIndicator" : "NSDescendingSortIndicator");
}
