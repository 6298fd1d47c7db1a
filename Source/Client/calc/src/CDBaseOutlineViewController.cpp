/*
 * Shows a searchable list of items, at most two levels deep, in an outline view. The items form a
 * tree under m_root, which owns them, and refreshRows flattens the part in view into m_rows, the
 * raw pointers that the table callbacks read by row number. A reload runs rebuildItems,
 * refreshRows and didRebuildItems in that order, so subclasses fill the tree first and act on
 * finished rows last. Keys and double clicks from the search field and the list end in
 * doubleClickActionForRow, where a subclass says what a row does.
 */
#include "calc/CDBaseOutlineViewController.h"

#include "cocoa/TNOutlineView.h"
#include "calc/CDSearchField.h"

#include "AppKit/NSBeep.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSString.h"
#include "AppKit/NSWindow.h"

namespace {

void AddActions(NSClass& cls)
{
    // The name has to match the string awakeFromNib passes to setDoubleAction.
    cls.addMethod(SEL("outlineViewDoubleClicked:"), &CDBaseOutlineViewController::outlineViewDoubleClicked);
}

constexpr double kChildIndent = 12;

}

NS_DEFINE_CLASS(CDBaseOutlineViewController, NSObject, AddActions)

CDBaseOutlineViewController::CDBaseOutlineViewController() : m_root(SEItem::itemWithType(SEItem::kRoot)) {}

CDBaseOutlineViewController::Item& CDBaseOutlineViewController::addItem(SEItem& parent, NSInteger type)
{
    NSRef<Item> item = SEItem::itemWithType<Item>(type);
    // Taken before the move empties the NSRef; the reference stays good only while the parent
    // keeps the item, so until the next invalidateItems.
    Item& added = *item;
    parent.insertItem(std::move(item));
    return added;
}

CDBaseOutlineViewController::~CDBaseOutlineViewController()
{
    // Takes back the links made in awakeFromNib, so that neither view calls a controller that is
    // gone.
    if (m_outlineView) {
        m_outlineView->setTarget(nullptr);
        m_outlineView->setDelegate(nullptr);
        m_outlineView->setDataSource(nullptr);
        m_outlineView->setOutlineDelegate(nullptr);
    }
    if (m_searchField) {
        m_searchField->setDelegate(nullptr);
        m_searchField->setCommandTarget(nullptr);
    }
}

void CDBaseOutlineViewController::awakeFromNib(TNOutlineView* outlineView, CDSearchField* searchField)
{
    // Cleared here, so setCalcEdit has to be called after this method. Either view may be null,
    // and the other methods test for that.
    m_calcEdit = nullptr;
    m_outlineView = outlineView;
    m_searchField = searchField;
    if (m_searchField) {
        m_searchField->setDelegate(this);
        m_searchField->setCommandTarget(this);
    }
    if (m_outlineView) {
        m_outlineView->setTarget(this);
        m_outlineView->setDataSource(this);
        m_outlineView->setDelegate(this);
        m_outlineView->setOutlineDelegate(this);
        m_outlineView->setDoubleAction("outlineViewDoubleClicked:");
        m_outlineView->setAllowsMultipleSelection(false);
        if (m_outlineView->tableColumns().empty())
            m_outlineView->addTableColumn(NSMake<NSTableColumn>("name"));
        m_outlineView->sizeLastColumnToFit();
    }
}

Vireo::unistring CDBaseOutlineViewController::searchText() const
{
    return m_searchField ? Vireo::unistring(m_searchField->text()) : Vireo::unistring();
}

void CDBaseOutlineViewController::ReloadFromModel()
{
    reloadModel();
    // Runs after didRebuildItems, so the first row is what ends up in view. Callers that want the
    // scroll position left alone use reloadModel.
    if (m_outlineView && !m_rows.empty())
        m_outlineView->scrollRowToVisible(0);
}

void CDBaseOutlineViewController::reloadModel()
{
    rebuildItems();
    refreshRows();
    didRebuildItems();
}

void CDBaseOutlineViewController::invalidateItems()
{
    // The rows point into the tree, so they go before the items do. A row asked for in between
    // gets null from itemAtRow.
    m_rows.clear();
    m_root->removeAllItems();
}

// Flattens the tree without rebuilding it, so item pointers survive. With category A open on three
// functions and category B closed, the rows are A, its three functions and B, five in all. The
// casts rely on addItem having made the items.
void CDBaseOutlineViewController::refreshRows()
{
    m_rows.clear();
    for (SEItem* top : m_root->sortedChildren(true)) {
        m_rows.push_back(static_cast<Item*>(top));
        if (top->expanded())
            for (SEItem* child : top->sortedChildren(true))
                m_rows.push_back(static_cast<Item*>(child));
    }
    if (m_outlineView)
        m_outlineView->reloadData();
}

void CDBaseOutlineViewController::ClearSearchField()
{
    // Empties the text only; the caller reloads the list.
    if (m_searchField)
        m_searchField->setStringValue({});
}

CDBaseOutlineViewController::Item* CDBaseOutlineViewController::itemAtRow(NSInteger row) const
{
    // A selected row of -1, meaning no selection, gives null here, so callers can pass it
    // unchecked.
    return row >= 0 && row < NSInteger(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

NSInteger CDBaseOutlineViewController::rowForItem(const Item* item) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i] == item)
            return NSInteger(i);
    }
    return -1;
}

void CDBaseOutlineViewController::setItemExpanded(Item& item, bool expanded)
{
    // Leaves and unchanged categories return early, which spares a reload of the view.
    if (item.type() != kCategoryItem || item.expanded() == expanded)
        return;
    item.setExpanded(expanded);
    refreshRows();
}

void CDBaseOutlineViewController::setAllExpanded(bool expanded)
{
    for (SEItem* item : m_root->children(true))
        if (item->type() == kCategoryItem)
            item->setExpanded(expanded);
    refreshRows();
}

// Counts rows in view, not items in the tree: functions inside a closed category don't count.
NSInteger CDBaseOutlineViewController::numberOfVisibleLeaves() const
{
    NSInteger count = 0;
    for (const Item* item : m_rows)
        count += item->type() != kCategoryItem;
    return count;
}

NSInteger CDBaseOutlineViewController::indexOfFirstLeafRow() const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->type() != kCategoryItem)
            return NSInteger(i);
    }
    return -1;
}

void CDBaseOutlineViewController::selectFirstLeafRow()
{
    NSInteger row = indexOfFirstLeafRow();
    if (!m_outlineView || row < 0)
        return;
    m_outlineView->selectRowIndexes({ row }, false);
    m_outlineView->scrollRowToVisible(row);
}

bool CDBaseOutlineViewController::controlTextViewDoCommandBySelector(SEL command)
{
    if (command == SEL("moveDown:")) {
        if (m_outlineView && m_outlineView->window())
            m_outlineView->window()->makeFirstResponder(m_outlineView);
        selectFirstLeafRow();
        // True tells the search field that the command is used up, even when there was no leaf to
        // select.
        return true;
    }
    if (command == SEL("insertNewline:")) {
        // Return inserts the only match.
        if (numberOfVisibleLeaves() != 1) {
            NSBeep();
            return true;
        }
        // Can't be -1 here, since exactly one leaf is in view.
        NSInteger row = indexOfFirstLeafRow();
        if (m_outlineView)
            m_outlineView->selectRowIndexes({ row }, false);
        doubleClickActionForRow(row);
        return true;
    }
    return false;
}

bool CDBaseOutlineViewController::outlineViewKeyDown(TNOutlineView&, NSEvent& event)
{
    const std::string& chars = event.characters();
    // The keypad's Enter sends \x03 and Return sends \r. Other keys, and either key on a category
    // row, are declined and go on to the view's own handling.
    if (chars.empty() || (chars[0] != '\x03' && chars[0] != '\r') || !m_outlineView)
        return false;
    NSInteger row = m_outlineView->selectedRow();
    Item* item = itemAtRow(row);
    if (!item || item->type() == kCategoryItem)
        return false;
    doubleClickActionForRow(row);
    return true;
}

void CDBaseOutlineViewController::outlineViewDoubleClicked(NSObject*)
{
    if (!m_outlineView)
        return;
    NSInteger row = m_outlineView->clickedRow();
    // A click outside the rows or columns reports -1, which must not act on a row.
    if (row >= 0 && row < NSInteger(m_rows.size()) && m_outlineView->clickedColumn() >= 0)
        doubleClickActionForRow(row);
}

void CDBaseOutlineViewController::controlTextDidChange(NSTextField& field)
{
    if (&field != m_searchField)
        return;
    reloadModel();
    // Selects the first match only while there is search text; emptying the field just brings the
    // full list back.
    if (!searchText().empty() && m_outlineView && !m_rows.empty())
        m_outlineView->selectRowIndexes({ 0 }, false);
}

NSInteger CDBaseOutlineViewController::numberOfRowsInTableView(NSTableView&)
{
    return NSInteger(m_rows.size());
}

NSRef<NSObject> CDBaseOutlineViewController::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*,
    NSInteger row)
{
    const Item* item = itemAtRow(row);
    return item ? NSString::stringWithUTF8String(item->label()) : nullptr;
}

void CDBaseOutlineViewController::tableViewWillDisplayCellForTableColumnRow(NSTableView&,
    NSTableCellAppearance& appearance, NSTableColumn*, NSInteger row)
{
    const Item* item = itemAtRow(row);
    if (!item)
        return;
    appearance.italic = item->italic();
    appearance.bold = item->type() == kCategoryItem;
    // Items directly under the root get 0 and those under a category 12 * 1 = 12.
    appearance.indent = kChildIndent * item->level();
}
