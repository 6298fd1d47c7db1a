/*
 * Serves a table view from a CMacListCtrl: cell values and looks, check boxes, breakpoints,
 * sorting, type selection and drag reordering all go through the bridge callbacks, with column
 * identifiers turned back into numeric ids. A reorder passes through three methods in turn, which
 * write the rows to the pasteboard, validate the drop position and carry out the moves. One mouse
 * press can arrive both as a selection request and as a cell edit, so those two methods share a
 * flag on MFWindow that records that the press has been handled.
 */
#include "cocoa/CocoaTableDataSource.h"

#include "cocoa/MFTableView.h"
#include "cocoa/MFWindow.h"

#include "framework/CMacListCtrl.h"
#include "framework/CocoaCallbacks.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSString.h"

#include <sstream>
#include <vector>

NS_DEFINE_CLASS(CocoaTableDataSource, NSObject, nullptr)

namespace {

int gDragStringID = 0;

// A missing column, or an identifier that is not a number, gives 0.
int ColumnNumber(const NSTableColumn* column)
{
    return column ? std::atoi(column->identifier().c_str()) : 0;
}

std::string EncodeRows(const NSIndexSet& rows)
{
    std::ostringstream out;
    for (NSInteger r : rows)
        out << r << ' ';
    return out.str();
}

// Reads until the first thing that is not a number, so the trailing space written by EncodeRows
// adds no row. Rows 2 and 5 travel as "2 5 ".
std::vector<NSInteger> DecodeRows(const std::string& data)
{
    std::vector<NSInteger> rows;
    std::istringstream in(data);
    NSInteger r;
    while (in >> r)
        rows.push_back(r);
    return rows;
}

}

// Sets up the record so that its notification points into the record itself; it must therefore not
// be copied or moved afterwards, and it has to outlive the event call that uses it. For a table,
// data2 is the id of the clicked column, not its position, or -1 when no column was clicked. For
// an event, data1 is only the address, valid as long as the event lives.
CocoaMacExtras* InitMacExtras(CocoaMacExtras* record, int64_t id, int code, NSObject* object)
{
    record->result = 0;
    record->notify.pResult = &record->result;
    record->notify.pNotify = &record->header;
    record->header = MacNMHDR {};
    record->header.idFrom = id;
    record->header.code = code;
    if (auto* table = NSDynamicCast<NSTableView>(object)) {
        record->header.data1 = table->clickedRow();
        NSInteger column = table->clickedColumn();
        const auto& columns = table->tableColumns();
        record->header.data2 = column >= 0 && column < NSInteger(columns.size())
            ? std::atoi(columns[size_t(column)]->identifier().c_str())
            : -1;
    } else if (auto* event = NSDynamicCast<NSEvent>(object)) {
        record->header.data1 = reinterpret_cast<intptr_t>(event);
    }
    return record;
}

CocoaTableDataSource::CocoaTableDataSource(CMacCmdTarget* target, CMacListCtrl* control)
    : m_target(target), m_control(control)
{
    m_dragString = "TNNovaTableViewDragAndDropDataType " + std::to_string(++gDragStringID);
}

void CocoaTableDataSource::notifySelection(NSTableView& table)
{
    CocoaMacExtras extras;
    InitMacExtras(&extras, table.tag(), 1, nullptr);
    CocoaControlEvent(m_target, unsigned(table.tag()), 1529, 1, &extras.notify);
}

NSInteger CocoaTableDataSource::numberOfRowsInTableView(NSTableView&)
{
    return CocoaGetRowCount(m_control);
}

NSRef<NSObject> CocoaTableDataSource::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn* column,
    NSInteger row)
{
    CocoaCellInfo info;
    // The text is fetched for each kind of column because the same call fills in info, which the
    // check box and breakpoint cases need.
    Vireo::unistring text = CocoaGetCellData(m_control, int(row), ColumnNumber(column), &info);
    if (column && column->cellKind() == NSTableCellKind::checkBox)
        return NSNumber::numberWithInt(info.checked ? 1 : 0);
    if (column && column->cellKind() == NSTableCellKind::breakpoint)
        return NSNumber::numberWithInt(info.breakpoint);
    if (info.separator)
        return NSString::stringWithUTF8String({});
    return NSString::stringWithUTF8String(text.ToUTF8());
}

void CocoaTableDataSource::tableViewWillDisplayCellForTableColumnRow(NSTableView&, NSTableCellAppearance& look,
    NSTableColumn* column, NSInteger row)
{
    CocoaCellInfo info;
    const Vireo::unistring text = CocoaGetCellData(m_control, int(row), ColumnNumber(column), &info);
    // A check box column's object value is its state, so its text has to reach the cell as the
    // title here.
    if (column && column->cellKind() == NSTableCellKind::checkBox)
        look.title = text.ToUTF8();
    look.separator = info.separator;
    look.bold = info.bold;
    look.italic = info.italic;
    look.grey = info.greyed;
    look.indent = info.indent;
    look.image = static_cast<NSImage*>(const_cast<void*>(info.image));
}

void CocoaTableDataSource::tableViewSetObjectValueForTableColumnRow(NSTableView& table, NSObject* value,
    NSTableColumn* column, NSInteger row)
{
    if (!column)
        return;
    auto* window = NSDynamicCast<MFWindow>(table.window());
    if (column->cellKind() == NSTableCellKind::breakpoint) {
        // If tableViewShouldSelectRow has already dealt with this press, going on would call
        // CocoaSetBreakpoint a second time for one click.
        if (window && window->mouseDownHasBeenProcessed())
            return;
        CocoaSetBreakpoint(m_control, int(row));
        if (window)
            window->setMouseDownHasBeenProcessed(true);
        if (table.numberOfSelectedRows() >= 2)
            table.reloadData();
        return;
    }
    if (column->cellKind() != NSTableCellKind::checkBox)
        return;
    auto* number = NSDynamicCast<NSNumber>(value);
    int v = number ? int(number->intValue()) : 0;
    int col = ColumnNumber(column);
    CocoaSetCheck(m_control, int(row), col, v);
    // A check box clicked inside the selection passes its new value to the other selected rows.
    // With rows 1, 3 and 4 selected, clicking row 3 also sets 1 and 4, while clicking row 7 sets
    // only row 7. The target gets a single event after all rows are set.
    bool others = false;
    if (table.isRowSelected(row)) {
        for (NSInteger r : table.selectedRowIndexes()) {
            if (r == row)
                continue;
            CocoaSetCheck(m_control, int(r), col, v);
            others = true;
        }
    }
    CocoaControlEvent(m_target, unsigned(table.tag()), 273, 40, nullptr);
    if (window)
        window->setMouseDownHasBeenProcessed(true);
    if (others)
        table.reloadData();
}

bool CocoaTableDataSource::tableViewWriteRowsWithIndexesToPasteboard(NSTableView&, const NSIndexSet& rows,
    NSPasteboard& board)
{
    if (!m_allowReorder || rows.empty())
        return false;
    // Swap mode handles one row at a time, and tableViewAcceptDropRowDropOperation relies on this
    // when it uses only the first dragged row.
    if (m_bySwap && rows.size() >= 2)
        return false;
    board.declareTypes({ m_dragString });
    board.setDataForType(EncodeRows(rows), m_dragString);
    // One immovable row is enough to refuse the whole drag. The pasteboard is already filled by
    // then; the false result is what stops the drag.
    for (NSInteger r : rows) {
        if (!CocoaListIsItemMoveable(m_control, int(r)))
            return false;
    }
    return true;
}

NSDragOperation CocoaTableDataSource::tableViewValidateDropProposedRowProposedDropOperation(NSTableView& table,
    NSDraggingInfo& info, NSInteger row, NSTableViewDropOperation operation)
{
    if (!m_allowReorder || !info.draggingPasteboard().dataForType(m_dragString))
        return NSDragOperationNone;
    NSInteger n = table.numberOfRows();
    // Swapping needs a drop on an existing row, whereas moving needs a drop in the gap above a
    // row.
    if (m_bySwap)
        return operation == NSTableViewDropOn && row >= 0 && row < n ? NSDragOperationMove : NSDragOperationNone;
    if (operation != NSTableViewDropAbove)
        return NSDragOperationNone;
    if (row >= 0 && row < n) {
        // A gap is allowed if the row on either side of it can be moved: for row 4, rows 4 and 3
        // are asked. The gap after the last row has only one neighbour, handled below.
        bool ok = CocoaListIsItemMoveable(m_control, int(row))
            || (row > 0 && CocoaListIsItemMoveable(m_control, int(row - 1)));
        return ok ? NSDragOperationMove : NSDragOperationNone;
    }
    if (row == n && n > 0)
        return CocoaListIsItemMoveable(m_control, int(n - 1)) ? NSDragOperationMove : NSDragOperationNone;
    return NSDragOperationNone;
}

bool CocoaTableDataSource::tableViewAcceptDropRowDropOperation(NSTableView& table, NSDraggingInfo& info,
    NSInteger row, NSTableViewDropOperation)
{
    const std::string* data = info.draggingPasteboard().dataForType(m_dragString);
    if (!data)
        return false;
    std::vector<NSInteger> dragged = DecodeRows(*data);
    if (dragged.empty())
        return false;
    if (m_bySwap) {
        if (!CocoaListMoveItem(m_control, int(dragged.front()), int(row)))
            return false;
        notifySelection(table);
        table.reloadData();
        table.selectRowIndexes({ row }, false);
        return true;
    }
    // Moves the rows one by one while d + k stays at the current insertion point: d grows with
    // each row, and k drops for each row taken from above the gap, since its removal shifts later
    // rows up. Dragging rows 1 and 4 to the gap at 3 moves 1 to 2, then 4 to 3. k ends at -1, so
    // rows 2 and 3 get selected. This needs the dragged rows in ascending order, as EncodeRows
    // writes them.
    NSInteger k = 0;
    NSInteger d = row;
    for (NSInteger f : dragged) {
        NSInteger from, to;
        if (f < d + k) {
            from = f + k;
            to = d + k - 1;
            --k;
        } else {
            from = f;
            to = d + k;
        }
        // A row already in its place is skipped, such as row 2 dropped in the gap at 3, where both
        // values are 2.
        if (from != to) {
            if (!CocoaListMoveItem(m_control, int(from), int(to)))
                return false;
            notifySelection(table);
        }
        ++d;
    }
    table.reloadData();
    NSIndexSet selection;
    for (NSInteger i = 0; i < NSInteger(dragged.size()); ++i)
        selection.insert(row + k + i);
    table.selectRowIndexes(selection, false);
    return true;
}

bool CocoaTableDataSource::tableViewShouldSelectRow(NSTableView& table, NSInteger row)
{
    auto* window = NSDynamicCast<MFWindow>(table.window());
    bool processed = window && window->mouseDownHasBeenProcessed();
    NSInteger clicked = table.clickedColumn();
    const auto& columns = table.tableColumns();
    // Can be true only when there is an MFWindow, which is why the window is used below without
    // another check.
    bool inBreakpoint = window
        && (window->lastMouseWasInBreakpointColumn()
            || (clicked >= 0 && clicked < NSInteger(columns.size())
                && columns[size_t(clicked)]->cellKind() == NSTableCellKind::breakpoint));
    if (!processed && row >= 0 && inBreakpoint) {
        CocoaSetBreakpoint(m_control, int(row));
        if (table.numberOfSelectedRows() >= 2)
            table.reloadData();
        window->setMouseDownHasBeenProcessed(true);
        return false;
    }
    // A press in the breakpoint column, or one already handled by a cell, must not change the
    // selection.
    if (inBreakpoint || processed || row < 0)
        return false;
    return CocoaCanSelectListRow(m_control, int(row));
}

void CocoaTableDataSource::tableViewDidClickTableColumn(NSTableView&, NSTableColumn* column)
{
    CocoaSortList(m_control, ColumnNumber(column));
}

std::string CocoaTableDataSource::tableViewTypeSelectStringForTableColumnRow(NSTableView& table, NSTableColumn* column,
    NSInteger row)
{
    const auto& columns = table.tableColumns();
    // Only the last column answers, so each row offers one string to type selection. The text
    // comes from column id 0, whichever column asked, with a leading "::" removed: "::main" is
    // matched as "main".
    if (columns.empty() || columns.back().get() != column)
        return {};
    CocoaCellInfo info;
    Vireo::unistring text = CocoaGetCellData(m_control, int(row), 0, &info);
    if (info.separator)
        return {};
    if (text.starts_with(u"::"))
        text = text.substr(2);
    return text.ToUTF8();
}
