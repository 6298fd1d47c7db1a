/*
 * Shows rows and columns whose values come from a data source, and handles selection, check cells,
 * editing in place and dragging of rows. The table keeps only a row count and row numbers, so
 * reloadData has to run when the source's rows change. A mouse press goes to trackPress, which
 * delivers the click and then, if the row may be dragged, follows the mouse to its release. Rows
 * are counted from the top while y grows upwards, so positions are taken from the view's height
 * less the header. The outline view flattens its tree into a list of rows and acts as the table's
 * own data source.
 */
#include "AppKit/NSTableView.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <algorithm>
#include <cmath>

NS_DEFINE_CLASS(NSTableColumn, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(NSTableView, NSControl, nullptr)
NS_DEFINE_CLASS_FACTORY(NSOutlineView, NSTableView, nullptr)

namespace {

// Tells the data source where a drag comes from. It is made on the stack for one call or a few, so
// a data source must not keep a pointer to it.
class DragInfo final : public NSDraggingInfo {
public:
    explicit DragInfo(NSObject* source) : m_source(source) {}
    NSPasteboard& draggingPasteboard() override { return NSPasteboard::pasteboardWithName("drag"); }
    NSObject* draggingSource() override { return m_source; }

private:
    NSObject* m_source;
};

// The field of a cell edited in place: Return and Tab keep its text,
// Escape drops it.
class CellEditor final : public NSTextField {
public:
    CellEditor(NSTableView& table, CGRect frame) : NSTextField(frame), m_table(&table) {}
    // Once detached, the field no longer calls the table, and its keys go the way of a plain text
    // field.
    void detach() { m_table = nullptr; }
    void keyDown(NSEvent& event) override
    {
        const std::string& chars = event.characters();
        if (m_table && (chars == "\r" || chars == "\x03" || chars == "\t")) {
            // The table gives up its hold on this field during the call, so nothing of the field
            // is touched afterwards.
            m_table->endCellEditing(true);
            return;
        }
        NSTextField::keyDown(event);
    }
    bool doCommandBySelector(SEL command) override
    {
        if (!m_table || command != SEL("cancelOperation:"))
            return false;
        // Escape arrives as a command and not as a character, so it is caught here; false leaves
        // other commands to the usual handling.
        m_table->endCellEditing(false);
        return true;
    }

private:
    NSTableView* m_table;
};

}

NSTableView::NSTableView()
{
    // A table of a window description starts with one column.
    addTableColumn(NSMake<NSTableColumn>("0"));
}

NSTableView::~NSTableView() = default;

void NSTableView::addTableColumn(NSRef<NSTableColumn> column)
{
    if (column)
        m_columns.push_back(std::move(column));
}

void NSTableView::removeTableColumn(NSTableColumn* column)
{
    // The highlight must not go on naming a column that the table has let go.
    if (m_highlighted == column)
        m_highlighted = nullptr;
    std::erase_if(m_columns, [column](const NSRef<NSTableColumn>& c) { return c.get() == column; });
}

NSTableColumn* NSTableView::tableColumnWithIdentifier(const std::string& identifier) const
{
    NSInteger index = columnWithIdentifier(identifier);
    return index < 0 ? nullptr : m_columns[size_t(index)].get();
}

NSInteger NSTableView::columnWithIdentifier(const std::string& identifier) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i]->identifier() == identifier)
            return NSInteger(i);
    }
    return -1;
}

void NSTableView::sizeLastColumnToFit()
{
    if (m_columns.empty())
        return;
    double used = 0;
    for (size_t i = 0; i + 1 < m_columns.size(); ++i)
        used += m_columns[i]->width();
    // In a table 300 wide with columns of 100 and 80 before it, the last one gets 120.
    m_columns.back()->setWidth(frame().size.width - used);
}

void NSTableView::reloadData()
{
    // The rows may be others now: an edit in place is dropped.
    endCellEditing(false);
    setNeedsDisplay(true);
    m_rowCount = m_dataSource ? m_dataSource->numberOfRowsInTableView(*this) : 0;
    if (m_rowCount < 0)
        m_rowCount = 0;
    // Rows past the new end leave the selection without a call to the delegate. The count has to
    // be settled first.
    std::erase_if(m_selection, [this](NSInteger row) { return row >= m_rowCount; });
}

void NSTableView::selectRowIndexes(const NSIndexSet& rows, bool extend)
{
    setNeedsDisplay(true);
    // With rows 0 to 4 and row 1 selected, extending by 3 and 7 gives 1 and 3, as 7 is out of
    // range.
    NSIndexSet next = extend ? m_selection : NSIndexSet {};
    for (NSInteger row : rows) {
        if (row >= 0 && row < m_rowCount)
            next.insert(row);
    }
    // The delegate hears of real changes only, so selecting the same rows again is silent.
    if (next == m_selection)
        return;
    m_selection = std::move(next);
    // The delegate may release the table while it is being told.
    NSRef<NSTableView> keepAlive(this);
    if (m_delegate)
        m_delegate->tableViewSelectionDidChange(*this);
}

void NSTableView::deselectAll()
{
    selectRowIndexes({}, false);
}

// Has the data source write the rows to the drag pasteboard and reports whether a drag can start.
// One type on the board that the table registered for is enough.
bool NSTableView::beginRowDrag(const NSIndexSet& rows)
{
    if (!m_dataSource || rows.empty())
        return false;
    NSPasteboard& board = NSPasteboard::pasteboardWithName("drag");
    if (!m_dataSource->tableViewWriteRowsWithIndexesToPasteboard(*this, rows, board))
        return false;
    // A table takes only the types it registered for.
    bool registered = false;
    for (const std::string& type : board.types()) {
        for (const std::string& mine : registeredDraggedTypes())
            registered = registered || type == mine;
    }
    return registered;
}

bool NSTableView::validatesDrop(NSInteger row, NSTableViewDropOperation operation)
{
    DragInfo info(this);
    // Only a move is taken as consent; any other operation the source answers with counts as a
    // refusal.
    return m_dataSource
        && m_dataSource->tableViewValidateDropProposedRowProposedDropOperation(*this, info, row, operation)
        == NSDragOperationMove;
}

// Does a whole drag in one call without the mouse, with the same steps as trackPress: write the
// rows, validate the place, accept the drop. The first step has already made sure of a data
// source.
bool NSTableView::dragRowsToRow(const NSIndexSet& rows, NSInteger row, NSTableViewDropOperation operation)
{
    if (!beginRowDrag(rows) || !validatesDrop(row, operation))
        return false;
    DragInfo info(this);
    return m_dataSource->tableViewAcceptDropRowDropOperation(*this, info, row, operation);
}

bool NSTableView::rowsMayDrag() const { return m_dataSource && isEnabled() && !registeredDraggedTypes().empty(); }

// Finds the drop place under a point and writes row and operation only for a place it has worked
// out; the result says whether the data source agrees to it. The header and points outside the
// view are refused at once.
bool NSTableView::dropTargetAt(CGPoint p, NSInteger& row, NSTableViewDropOperation& operation)
{
    const double fromTop = frame().size.height - kHeaderHeight - p.y;
    if (fromTop < 0 || p.y < 0 || p.x < 0 || p.x >= frame().size.width)
        return false;
    const double rows = fromTop / rowHeight();
    const auto over = NSInteger(rows);
    if (over >= m_rowCount) {
        // Below the last row: after it.
        row = m_rowCount;
        operation = NSTableViewDropAbove;
        return validatesDrop(row, operation);
    }
    const double within = rows - double(over);
    // The row's middle half drops on it, its edges above it or the next.
    const NSInteger edge = within < 0.5 ? over : over + 1;
    const bool middle = within >= 0.25 && within < 0.75;
    // Two places are tried, the nearer in meaning first. At 2.6 rows from the top that is on row
    // 2, then above row 3; at 2.9 it is above row 3, then on row 2; at 2.1 above row 2, then on
    // row 2.
    const struct {
        NSInteger row;
        NSTableViewDropOperation operation;
    } tries[] = { { middle ? over : edge, middle ? NSTableViewDropOn : NSTableViewDropAbove },
        { middle ? edge : over, middle ? NSTableViewDropAbove : NSTableViewDropOn } };
    for (const auto& t : tries) {
        if (validatesDrop(t.row, t.operation)) {
            row = t.row;
            operation = t.operation;
            return true;
        }
    }
    return false;
}

void NSTableView::setDropIndicator(NSInteger row, NSTableViewDropOperation operation)
{
    // Mouse moves come often, so a redraw is asked for only when the mark changes. With no row the
    // operation doesn't matter.
    if (row == m_dropRow && (row < 0 || operation == m_dropOperation))
        return;
    m_dropRow = row;
    m_dropOperation = operation;
    setNeedsDisplay(true);
}

// Delivers a press as a click, then follows the mouse if a drag is possible or the caller wants
// the mouse-up. The outcome tells whether the mouse moved beyond the threshold, which event ended
// the press and whether a drop was accepted.
NSTableView::PressOutcome NSTableView::trackPress(NSEvent& event, bool followToMouseUp)
{
    NSRef<NSTableView> keepAlive(this);
    PressOutcome outcome;
    const CGPoint p = convertPointFromWindow(event.locationInWindow());
    const NSInteger column = columnAtPoint(p);
    const bool inHeader = p.y >= frame().size.height - kHeaderHeight;
    const NSInteger row = inHeader ? -1 : rowAtPoint(p);
    // A press on a triangle or a cell that tracks is no press on the row.
    NSTableColumn* col = column >= 0 ? m_columns[size_t(column)].get() : nullptr;
    // Worked out before the click is delivered, because the delegate or the action may change the
    // columns, after which col could no longer be used. Only a single click on a triangle is left
    // out; a double click there still counts as on the row.
    const bool onRow = row >= 0 && col && !(event.clickCount() == 1 && OnDisclosure(*col, row, column, p.x))
        && !(col->cellKind() != NSTableCellKind::text && CellTracks(*col, row, column, p.x));
    clickRowColumn(row, column, event.clickCount(), p.x);
    // The click selected the row, unless the delegate refused it; a click
    // whose action ran a loop of its own (a modal window) has had its
    // mouse-up taken there.
    const bool mayDrag = onRow && event.clickCount() == 1 && window() && rowsMayDrag() && isRowSelected(row) && NSApp
        && NSApp->currentEvent() == &event;
    // Without a drag or a caller waiting for the release, the later events are left in the queue.
    if (!NSApp || (!mayDrag && !followToMouseUp))
        return outcome;
    const NSEventMask follow = NSEventMaskFromType(NSEventTypeLeftMouseDragged)
        | NSEventMaskFromType(NSEventTypeLeftMouseUp);
    bool dragging = false;
    for (;;) {
        NSRef<NSEvent> next = NSApp->nextEventMatchingMask(follow, NSClock::kDistantFuture, NSEventTrackingRunLoopMode,
            true);
        if (!next)
            break;
        const CGPoint at = convertPointFromWindow(next->locationInWindow());
        // Measured from the press, not from the last event, so a slow drag counts too. The flag
        // turns once, so the rows are written to the pasteboard at most once in a press.
        if (!outcome.moved && std::hypot(at.x - p.x, at.y - p.y) > kDragThreshold) {
            outcome.moved = true;
            // The selected rows go, the pressed one among them.
            dragging = mayDrag && beginRowDrag(selectedRowIndexes());
        }
        NSInteger dropRow = -1;
        NSTableViewDropOperation operation = NSTableViewDropOn;
        // Runs for the mouse-up as well, before the loop ends, so the drop goes to the place
        // validated at the release.
        if (dragging && !dropTargetAt(at, dropRow, operation))
            dropRow = -1;
        setDropIndicator(dropRow, operation);
        if (next->type() == NSEventTypeLeftMouseUp) {
            outcome.up = next;
            break;
        }
    }
    // Read before the mark is cleared, as these two fields also hold the drop's target.
    const NSInteger dropRow = m_dropRow;
    const NSTableViewDropOperation operation = m_dropOperation;
    setDropIndicator(-1, NSTableViewDropOn);
    // A loop that ended without a mouse-up drops nothing.
    if (dragging && outcome.up && dropRow >= 0 && m_dataSource) {
        DragInfo info(this);
        outcome.dropped = m_dataSource->tableViewAcceptDropRowDropOperation(*this, info, dropRow, operation);
    }
    return outcome;
}

NSInteger NSTableView::rowAtPoint(CGPoint p) const
{
    double fromTop = frame().size.height - kHeaderHeight - p.y;
    if (fromTop < 0)
        return -1;
    // With rows 20 high, 45 points below the header is row 2; if the table has only two rows the
    // answer is -1.
    auto row = NSInteger(fromTop / rowHeight());
    return row < m_rowCount ? row : -1;
}

NSInteger NSTableView::columnAtPoint(CGPoint p) const
{
    double x = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // The left edge belongs to the column and the right one to the next: with widths 50 and
        // 70, x 50 is column 1 and x 120 is none.
        if (p.x >= x && p.x < x + m_columns[i]->width())
            return NSInteger(i);
        x += m_columns[i]->width();
    }
    return -1;
}

// Asks the column's cell whether a click at x would hit its trackable part, by building a mouse
// event at the middle of the row's height. Without a cell or a usable position the whole cell is
// taken to track.
bool NSTableView::CellTracks(NSTableColumn& column, NSInteger row, NSInteger index, double x)
{
    NSCell* cell = column.dataCell();
    if (!cell || x < 0 || row < 0)
        return true;
    double left = 0;
    for (NSInteger i = 0; i < index; ++i)
        left += m_columns[size_t(i)]->width();
    CGRect cellFrame = CGRectMake(left, frame().size.height - kHeaderHeight - (row + 1) * rowHeight(), column.width(),
        rowHeight());
    // The click in the window: the view's origin there moves by minus
    // what convertPointFromWindow takes off.
    CGPoint origin = convertPointFromWindow({ 0, 0 });
    // For a view at 30, 40 in the window, origin is -30, -40, so taking it off adds 30 and 40.
    CGPoint where { x - origin.x, cellFrame.origin.y + rowHeight() / 2 - origin.y };
    NSRef<NSEvent> click = NSEvent::mouseEvent(NSEventTypeLeftMouseDown, where, 0, 0, window() ? window()->windowNumber() : 0, 1);
    return (cell->hitTestForEventInRectOfView(*click, cellFrame, this) & NSCellHitTrackableArea) != 0;
}

NSTableCellAppearance NSTableView::cellAppearance(NSTableColumn* column, NSInteger row)
{
    NSTableCellAppearance look;
    // The data source changes the defaults in place; without one the cell keeps the plain look.
    if (m_dataSource)
        m_dataSource->tableViewWillDisplayCellForTableColumnRow(*this, look, column, row);
    return look;
}

CGRect NSTableView::frameOfCellAtColumnRow(NSInteger column, NSInteger row) const
{
    if (column < 0 || column >= NSInteger(m_columns.size()) || row < 0)
        return {};
    double left = 0;
    for (NSInteger i = 0; i < column; ++i)
        left += m_columns[size_t(i)]->width();
    // The frame's origin is its lower edge, hence row + 1: row 0 starts one row height below the
    // header. The row isn't held against the row count, so callers check that themselves.
    return CGRectMake(left, frame().size.height - kHeaderHeight - double(row + 1) * rowHeight(),
        m_columns[size_t(column)]->width(), rowHeight());
}

void NSTableView::editColumnRow(NSInteger column, NSInteger row, bool select)
{
    // An edit already under way is stored first. That calls the data source, so the bounds are
    // checked after it.
    if (m_editor)
        endCellEditing(true);
    if (!m_dataSource || row < 0 || row >= m_rowCount || column < 0 || column >= NSInteger(m_columns.size())
        || m_columns[size_t(column)]->cellKind() != NSTableCellKind::text)
        return;
    NSTableColumn* col = m_columns[size_t(column)].get();
    CGRect cell = frameOfCellAtColumnRow(column, row);
    // The field starts where the text does.
    const NSTableCellAppearance look = cellAppearance(col, row);
    // Adds up the same parts as drawTextCell. An indent of 16 and an image 16 wide, with no
    // triangle, give 16 + 16 + 4 = 36, so a cell of 100 leaves a field of 64.
    double inset = look.indent + (look.disclosure != NSTableCellAppearance::kNoDisclosure ? kDisclosureWidth : 0);
    if (look.image)
        inset += look.image->size().width + 4;
    // A narrow cell ends up with a field of no width, not a negative one.
    inset = std::min(inset, cell.size.width);
    cell.origin.x += inset;
    cell.size.width -= inset;
    NSRef<NSObject> value = m_dataSource->tableViewObjectValueForTableColumnRow(*this, col, row);
    auto* text = NSDynamicCast<NSString>(value.get());
    NSRef<NSTextField> editor(new CellEditor(*this, cell));
    // A value that isn't a string opens as an empty field.
    editor->setStringValue(text ? text->UTF8String() : std::string());
    m_editor = editor;
    m_editedRow = row;
    m_editedColumn = column;
    addSubview(editor);
    if (NSWindow* w = window()) {
        if (select)
            editor->selectText();
        else
            w->makeFirstResponder(editor.get());
    }
    setNeedsDisplay(true);
}

// Takes the field away and, if keep is set, hands its text to the data source. Without an edit
// under way it does nothing, so callers needn't ask first.
void NSTableView::endCellEditing(bool keep)
{
    if (!m_editor)
        return;
    NSRef<NSTableView> keepAlive(this);
    // The local reference keeps the field alive until its text has been read and it has left the
    // view.
    NSRef<NSTextField> editor = std::move(m_editor);
    // Ending the edit and moving the focus can send the field more commands, which must not come
    // back to the table.
    static_cast<CellEditor*>(editor.get())->detach();
    // Kept aside because the fields are reset before the value is stored.
    const NSInteger row = m_editedRow, column = m_editedColumn;
    m_editedRow = m_editedColumn = -1;
    editor->endEditing();
    const std::string text = editor->stringValue();
    NSWindow* w = window();
    // Asked before the field is removed, while it can still be the first responder. The focus goes
    // back to the table only if the field had it, so a click elsewhere keeps its own focus.
    const bool focused = w && w->firstResponder() == editor.get();
    editor->removeFromSuperview();
    if (focused)
        w->makeFirstResponder(this);
    setNeedsDisplay(true);
    // The value is stored last, when the table no longer has an editor, so the source may reload
    // or start another edit. The bounds are tested again in case the table has shrunk since the
    // edit began.
    if (keep && m_dataSource && row < m_rowCount && column < NSInteger(m_columns.size()))
        m_dataSource->tableViewSetObjectValueForTableColumnRow(*this, NSString::stringWithUTF8String(text).get(),
            m_columns[size_t(column)].get(), row);
}

bool NSTableView::OnDisclosure(NSTableColumn& column, NSInteger row, NSInteger index, double x)
{
    if (x < 0 || row < 0 || !m_dataSource || column.cellKind() != NSTableCellKind::text)
        return false;
    const NSTableCellAppearance look = cellAppearance(&column, row);
    if (look.disclosure == NSTableCellAppearance::kNoDisclosure || look.separator)
        return false;
    double left = 0;
    for (NSInteger i = 0; i < index; ++i)
        left += m_columns[size_t(i)]->width();
    // Counted from where the indent ends: in a column starting at 100 with an indent of 16, x 120
    // is 4 points into the triangle's strip.
    const double at = x - left - look.indent;
    return at >= 0 && at < kDisclosureWidth;
}

// Handles one click in a fixed order: header, triangle, check cell, then selection. The first two
// go to the delegate and send no action; the others end in the action or the double action. A
// negative x means that no position is known, so no triangle is hit and a check cell toggles.
void NSTableView::clickRowColumn(NSInteger row, NSInteger column, NSInteger clickCount, double x)
{
    if (!isEnabled())
        return;
    NSRef<NSTableView> keepAlive(this);
    // Storing the edit calls the data source, which may change the columns, so the column is
    // looked up only after this.
    endCellEditing(true);
    // Set before the callbacks, so that a delegate or target can ask what was clicked.
    m_clickedRow = row;
    m_clickedColumn = column;
    NSTableColumn* col = column >= 0 && column < NSInteger(m_columns.size()) ? m_columns[size_t(column)].get() : nullptr;
    if (row < 0 && col) {
        if (m_delegate)
            m_delegate->tableViewDidClickTableColumn(*this, col);
        return;
    }
    if (col && clickCount == 1 && OnDisclosure(*col, row, column, x)) {
        if (m_delegate)
            m_delegate->tableViewDidClickDisclosureOfRow(*this, row);
        return;
    }
    bool toggles = col && col->cellKind() != NSTableCellKind::text && CellTracks(*col, row, column, x);
    if (toggles && row >= 0 && m_dataSource) {
        NSRef<NSObject> value = m_dataSource->tableViewObjectValueForTableColumnRow(*this, col, row);
        auto* number = NSDynamicCast<NSNumber>(value.get());
        // A missing value or one that is no number counts as off, so the first click turns it on.
        long next = number && number->intValue() != 0 ? 0 : 1;
        // A toggle leaves the selection as it was.
        m_dataSource->tableViewSetObjectValueForTableColumnRow(*this, NSNumber::numberWithInt(next).get(), col, row);
    } else if (row >= 0) {
        // Both questions must be answered with yes; the second isn't asked if the first says no.
        bool may = !m_delegate || (m_delegate->selectionShouldChangeInTableView(*this)
                                     && m_delegate->tableViewShouldSelectRow(*this, row));
        if (may)
            selectRowIndexes({ row }, false);
    }
    // Sent even when the delegate refused the selection or the click hit no row and no column.
    if (clickCount >= 2)
        sendAction(m_doubleAction, target());
    else
        sendAction(action(), target());
}

void NSTableView::mouseDown(NSEvent& event) { trackPress(event, false); }

void NSTableView::keyDown(NSEvent& event)
{
    if (performKeyEquivalent(event))
        return;
    NSControl::keyDown(event);
}

void NSTableView::drawRect(CGContext& context, CGRect)
{
    CGRect b = bounds();
    NSDrawBezel(context, b, 1, 0.5);
    double x = 0;
    double top = b.size.height - kHeaderHeight;
    for (const NSRef<NSTableColumn>& column : m_columns) {
        CGRect header = CGRectMake(x, top, column->width(), kHeaderHeight);
        NSDrawBezel(context, header, column.get() == m_highlighted ? 0.8 : 0.9, 0.5);
        NSDrawText(context, column->title(), header, 11);
        for (NSInteger row = 0; row < m_rowCount; ++row) {
            CGRect cell = CGRectMake(x, top - double(row + 1) * rowHeight(), column->width(), rowHeight());
            // Stops at the first row that doesn't fit whole: with 90 points below the header and
            // rows of 20, rows 0 to 3 are drawn.
            if (cell.origin.y < 0)
                break;
            // Filled before the contents, which would otherwise be covered.
            if (isRowSelected(row)) {
                context.SetRGBFillColor(0.72, 0.82, 0.96);
                context.FillRect(cell);
            }
            NSRef<NSObject> value = m_dataSource ? m_dataSource->tableViewObjectValueForTableColumnRow(*this, column.get(), row)
                                                 : nullptr;
            if (column->cellKind() != NSTableCellKind::text) {
                auto* number = NSDynamicCast<NSNumber>(value.get());
                NSDrawBezel(context, CGRectMake(cell.origin.x + 3, cell.origin.y + 3, 12, 12), 1, 0.3);
                if (number && number->intValue() != 0) {
                    context.SetRGBFillColor(0.1, 0.1, 0.1);
                    context.FillRect(CGRectMake(cell.origin.x + 6, cell.origin.y + 6, 6, 6));
                }
                const NSTableCellAppearance look = cellAppearance(column.get(), row);
                if (!look.title.empty()) {
                    const double inset = 20;
                    CGRect rest = CGRectMake(cell.origin.x + inset, cell.origin.y, std::max(0.0, cell.size.width - inset),
                        cell.size.height);
                    NSDrawText(context, look.title, rest, 12, false, look.grey || !isEnabled() ? 0.6 : 0);
                }
            } else {
                drawTextCell(context, cell, column.get(), row, NSDynamicCast<NSString>(value.get()));
            }
        }
        x += column->width();
    }
    // Comes last so that the mark lies over the cells.
    drawDropIndicator(context);
}

void NSTableView::drawDropIndicator(CGContext& context)
{
    if (m_dropRow < 0)
        return;
    const double top = bounds().size.height - kHeaderHeight;
    const double width = bounds().size.width;
    context.SetRGBFillColor(0.15, 0.4, 0.85);
    if (m_dropOperation == NSTableViewDropOn) {
        // A frame two points wide round the row.
        const double y = top - double(m_dropRow + 1) * rowHeight();
        context.FillRect(CGRectMake(0, y, width, 2));
        context.FillRect(CGRectMake(0, y + rowHeight() - 2, width, 2));
        context.FillRect(CGRectMake(0, y, 2, rowHeight()));
        context.FillRect(CGRectMake(width - 2, y, 2, rowHeight()));
        return;
    }
    // A line two points thick between the rows.
    const double y = top - double(m_dropRow) * rowHeight();
    // Dropping after the last row puts the line under it; the lower bound keeps the line inside
    // the view.
    context.FillRect(CGRectMake(0, std::max(0.0, y - 1), width, 2));
}

// Draws from left to right and moves x on past each part: indent, triangle, image, text.
// OnDisclosure and editColumnRow work out the same places, so a change of spacing here has to be
// made there too.
void NSTableView::drawTextCell(CGContext& context, CGRect cell, NSTableColumn* column, NSInteger row, NSString* text)
{
    const NSTableCellAppearance look = cellAppearance(column, row);
    // A separator takes the whole cell, and its text and image are passed over.
    if (look.separator) {
        context.SetRGBFillColor(0.3, 0.3, 0.3);
        context.FillRect(CGRectMake(cell.origin.x + 5, cell.origin.y + cell.size.height / 2, cell.size.width - 10, 0.5));
        return;
    }
    double x = cell.origin.x + look.indent;
    if (look.disclosure != NSTableCellAppearance::kNoDisclosure) {
        // Right for a closed item, down for an open one, 8 points across.
        const double cx = x + kDisclosureWidth / 2, cy = cell.origin.y + cell.size.height / 2;
        context.SetRGBFillColor(0.35, 0.35, 0.35);
        context.BeginPath();
        if (look.disclosure == NSTableCellAppearance::kOpen) {
            context.MoveToPoint(cx - 4, cy + 2.5);
            context.AddLineToPoint(cx + 4, cy + 2.5);
            context.AddLineToPoint(cx, cy - 3.5);
        } else {
            context.MoveToPoint(cx - 2.5, cy + 4);
            context.AddLineToPoint(cx + 3.5, cy);
            context.AddLineToPoint(cx - 2.5, cy - 4);
        }
        context.ClosePath();
        context.FillPath();
        x += kDisclosureWidth;
    }
    if (look.image) {
        CGSize size = look.image->size();
        NSDrawImage(context, *look.image, CGPointMake(x + 2, cell.origin.y + (cell.size.height - size.height) / 2));
        x += size.width + 4;
    }
    if (!text)
        return;
    // Parts that fill the cell leave the text a width of 0.
    CGRect rest = CGRectMake(x, cell.origin.y, std::max(0.0, cell.origin.x + cell.size.width - x), cell.size.height);
    double grey = look.grey || !isEnabled() ? 0.6 : 0;
    // The column's alignment counts only for plain text; a styled or indented cell, or one with an
    // image, is drawn without it.
    if (look.bold || look.italic || look.image || look.indent != 0 || look.disclosure)
        NSDrawStyledText(context, text->UTF8String(), rest, 12, look.bold, look.italic, grey);
    else
        NSDrawText(context, text->UTF8String(), rest, 12, column->alignment() == NSTextAlignmentCenter, grey);
}

void NSOutlineView::setOutlineDataSource(NSOutlineViewDataSource* source)
{
    m_outlineSource = source;
    // Items are known by their address, so those of the old source mean nothing to the new one.
    m_expanded.clear();
    // The outline answers the table's questions itself and passes them on to the outline source.
    // This has to be in place before the reload asks for the rows.
    setDataSource(source ? this : nullptr);
    reloadData();
}

// Adds the children of parent, each followed at once by its own children if it is expanded; null
// stands for the root. With A open over A1 and A2 and B beside it, the rows are A at level 0, A1
// and A2 at level 1, and B at level 0. It needs an outline source.
void NSOutlineView::addRows(NSObject* parent, NSInteger level)
{
    const NSInteger count = m_outlineSource->outlineViewNumberOfChildrenOfItem(*this, parent);
    for (NSInteger i = 0; i < count; ++i) {
        NSObject* item = m_outlineSource->outlineViewChildOfItem(*this, i, parent);
        m_rows.push_back({ item, level });
        if (item && m_expanded.count(item))
            addRows(item, level + 1);
    }
}

void NSOutlineView::reloadData()
{
    setNeedsDisplay(true);
    if (m_outlineSource) {
        m_rows.clear();
        addRows(nullptr, 0);
        // Only items that have a row stay expanded. If A holds an open A1 and A is collapsed, A1
        // is forgotten and shows closed when A is opened again. The source must return the same
        // object for an item each time, or the item closes on reload.
        std::set<const NSObject*> kept;
        for (const Row& row : m_rows)
            if (m_expanded.count(row.item))
                kept.insert(row.item);
        m_expanded = std::move(kept);
    }
    // The table counts its rows through its data source, so the list is rebuilt before this.
    NSTableView::reloadData();
}

NSObject* NSOutlineView::itemAtRow(NSInteger row) const
{
    return row >= 0 && row < NSInteger(m_rows.size()) ? m_rows[size_t(row)].item : nullptr;
}

NSInteger NSOutlineView::rowForItem(const NSObject* item) const
{
    // A search through the rows: an item inside a closed parent has no row and gives -1.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].item == item)
            return NSInteger(i);
    return -1;
}

NSInteger NSOutlineView::levelForRow(NSInteger row) const
{
    return row >= 0 && row < NSInteger(m_rows.size()) ? m_rows[size_t(row)].level : -1;
}

bool NSOutlineView::isExpandable(NSObject* item)
{
    return m_outlineSource && item && m_outlineSource->outlineViewIsItemExpandable(*this, item);
}

void NSOutlineView::expandItem(NSObject* item)
{
    // An item without a row can't be expanded, since the reload would drop it from the set again.
    if (!isExpandable(item) || isItemExpanded(item) || rowForItem(item) < 0)
        return;
    m_expanded.insert(item);
    reloadData();
}

void NSOutlineView::collapseItem(NSObject* item)
{
    // Nothing erased means that the item wasn't expanded, and the reload is saved.
    if (!m_expanded.erase(item))
        return;
    reloadData();
}

NSRef<NSObject> NSOutlineView::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn* column, NSInteger row)
{
    NSObject* item = itemAtRow(row);
    // A row outside the list has no item and so gives no value.
    return m_outlineSource && item ? m_outlineSource->outlineViewObjectValueForTableColumnByItem(*this, column, item)
                                   : nullptr;
}
