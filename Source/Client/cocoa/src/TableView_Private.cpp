/*
 * Check box handling shared by the table and outline views. Each view offers its mouse and key
 * events to TableView_Private first and falls back to its base class when the answer is false. A
 * press remembers the cell, and a release on the same cell toggles it, while the space key toggles
 * the selected rows. Values are read and written through the delegate, and the view is reloaded
 * afterwards.
 */
#include "cocoa/TableView_Private.h"

#include "cocoa/TNXWindowAdditions.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSNumber.h"

#include <cctype>

NS_DEFINE_CLASS(TableView_Private, NSObject, nullptr)
NS_DEFINE_CLASS_FACTORY(TNXTableView, NSTableView, nullptr)
NS_DEFINE_CLASS_FACTORY(TNXOutlineView, NSOutlineView, nullptr)

namespace {

NSRef<NSNumber> Opposite(NSObject* value)
{
    auto* number = NSDynamicCast<NSNumber>(value);
    // Any non-zero number turns into 0. Zero, null and objects that are not numbers turn into 1.
    return NSNumber::numberWithInt(number && number->intValue() != 0 ? 0 : 1);
}

}

TNXTableViewDelegate* TableView_Private::delegate() const
{
    // Null when the delegate is of another type. Check boxes then read as off, and writes are
    // dropped.
    return dynamic_cast<TNXTableViewDelegate*>(m_tableView->delegate());
}

bool TableView_Private::cellUnder(NSEvent& event, NSInteger& row, NSInteger& column) const
{
    CGPoint p = m_tableView->convertPointFromWindow(event.locationInWindow());
    row = m_tableView->rowAtPoint(p);
    column = m_tableView->columnAtPoint(p);
    // Both outputs are set even when the result is false, and one of them is then negative.
    return row >= 0 && column >= 0;
}

bool TableView_Private::handleMouseDown(NSEvent& event)
{
    if (!m_tableView->isEnabled())
        return false;
    NSInteger row, column;
    bool hit = cellUnder(event, row, column);
    // Forgets the previous press first, so a release can only match the latest one.
    m_lastRow = m_lastColumn = -1;
    if (!hit)
        return false;
    if (m_tableView->tableColumns()[size_t(column)]->cellKind() != NSTableCellKind::checkBox)
        return false;
    TNXTableViewDelegate* d = delegate();
    std::optional<bool> enabled = d ? d->tableViewIsRowEnabled(*m_tableView, row) : std::nullopt;
    // No answer from the delegate counts as enabled. A press on a disabled row is swallowed
    // without being remembered, so its release toggles nothing.
    if (!enabled || *enabled) {
        m_lastRow = row;
        m_lastColumn = column;
    }
    // A press on a check box never reaches the table's own handling.
    return true;
}

bool TableView_Private::handleMouseUp(NSEvent& event)
{
    if (!m_tableView->isEnabled())
        return false;
    NSInteger row, column;
    // The release has to be on the pressed cell, so dragging away cancels the click. A remembered
    // -1 never matches, because cellUnder has already ruled out negative values.
    if (!cellUnder(event, row, column) || row != m_lastRow || column != m_lastColumn)
        return false;
    NSTableColumn* col = m_tableView->tableColumns()[size_t(column)].get();
    NSRef<NSNumber> value = Opposite(checkboxValueForTableColumnRow(col, row).get());
    // A click inside the selection changes all selected rows to the opposite of the clicked one.
    // With rows 2, 3 and 5 selected, clicking row 3 sets all three, while clicking row 7 changes
    // only row 7.
    NSIndexSet rows = m_tableView->isRowSelected(row) ? m_tableView->selectedRowIndexes() : NSIndexSet { row };
    setCheckboxValueForTableColumnRowIndexes(value.get(), col, rows);
    m_tableView->reloadData();
    m_lastRow = m_lastColumn = -1;
    return true;
}

bool TableView_Private::handleKeyDown(NSEvent& event)
{
    if (!m_tableView->isEnabled() || event.characters().empty() || !isFullKeyboardAccessEnabled())
        return false;
    if (event.characters() == " ") {
        // A space within a second of a letter or digit is taken as part of typed text and passed
        // on. After a letter at 10.0, a space at 10.6 goes to the table and one at 11.5 toggles. A
        // time of 0 means that nothing has been typed yet.
        if (event.timestamp() - m_lastKeyDownTime <= 1.0 && m_lastKeyDownTime != 0)
            return false;
        handleSpaceKey();
        return true;
    }
    // isalnum is undefined for negative values, which a plain char can hold for bytes above 127.
    unsigned char c = static_cast<unsigned char>(event.characters()[0]);
    if (std::isalnum(c))
        m_lastKeyDownTime = event.timestamp();
    // Typed characters are only timed here, and the view still handles them itself.
    return false;
}

void TableView_Private::handleSpaceKey()
{
    int column = firstColumnWithCheckBoxes();
    if (m_tableView->selectedRowIndexes().empty() || column < 0)
        return;
    NSTableColumn* col = m_tableView->tableColumns()[size_t(column)].get();
    // The value comes from selectedRow alone, so a mixed selection ends up uniform.
    NSRef<NSNumber> value = Opposite(checkboxValueForTableColumnRow(col, m_tableView->selectedRow()).get());
    setCheckboxValueForTableColumnRowIndexes(value.get(), col, m_tableView->selectedRowIndexes());
    m_tableView->reloadData();
}

int TableView_Private::firstColumnWithCheckBoxes() const
{
    const auto& columns = m_tableView->tableColumns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i]->cellKind() == NSTableCellKind::checkBox)
            return int(i);
    }
    // Callers take -1 to mean that no column has check boxes.
    return -1;
}

NSRef<NSObject> TableView_Private::checkboxValueForTableColumnRow(NSTableColumn* column, NSInteger row)
{
    TNXTableViewDelegate* d = delegate();
    return d ? d->tableViewObjectValueForTableColumnRow(*m_tableView, column, row) : nullptr;
}

void TableView_Private::setCheckboxValueForTableColumnRowIndexes(NSObject* value, NSTableColumn* column,
    const NSIndexSet& rows)
{
    TNXTableViewDelegate* d = delegate();
    if (!d)
        return;
    // Several rows are first offered to the delegate in one call. If it declines, or there is only
    // one row, they are set one by one.
    if (rows.size() > 1 && d->tableViewSetObjectValueForTableColumnRowIndexes(*m_tableView, value, column, rows))
        return;
    for (NSInteger row : rows)
        d->tableViewSetObjectValueForTableColumnRow(*m_tableView, value, column, row);
}

void TNXTableView::mouseDown(NSEvent& event)
{
    if (!m_private->handleMouseDown(event))
        NSTableView::mouseDown(event);
}

void TNXTableView::mouseUp(NSEvent& event)
{
    if (!m_private->handleMouseUp(event))
        NSTableView::mouseUp(event);
}

void TNXTableView::keyDown(NSEvent& event)
{
    if (!m_private->handleKeyDown(event))
        NSTableView::keyDown(event);
}

// The outline view repeats the table's forwarding because the two have different base classes to
// fall back on.
void TNXOutlineView::mouseDown(NSEvent& event)
{
    if (!m_private->handleMouseDown(event))
        NSOutlineView::mouseDown(event);
}

void TNXOutlineView::mouseUp(NSEvent& event)
{
    if (!m_private->handleMouseUp(event))
        NSOutlineView::mouseUp(event);
}

void TNXOutlineView::keyDown(NSEvent& event)
{
    if (!m_private->handleKeyDown(event))
        NSOutlineView::keyDown(event);
}
