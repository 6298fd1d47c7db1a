#include "schema/TNCatalogTreeController.h"

#include "schema/CatalogTree.h"

#include "dialogs/TNError.h"
#include "framework/XResString.h"

#include "AppKit/NSBeep.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSImage.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSString.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <algorithm>

namespace {

// The longest name of a folder.
constexpr size_t kMaxFolderName = 100;
constexpr int kStrings = 329, kNoFolders = 882, kSearchToolTip = 1943;

void AddTreeActions(NSClass& cls)
{
    cls.addMethod<TNCatalogTreeController>("onFolderMenu:", &TNCatalogTreeController::onFolderMenu);
}

}

NS_DEFINE_CLASS(TNCatalogTreeController, TNDialogControllerMac, AddTreeActions)

NSControl* TNCatalogTreeController::taggedControl(NSInteger tag) const
{
    if (!isWindowLoaded())
        return nullptr;
    NSView* content = const_cast<TNCatalogTreeController*>(this)->window()->contentView();
    return content ? NSDynamicCast<NSControl>(content->viewWithTag(tag)) : nullptr;
}

void TNCatalogTreeController::SearchListener::controlTextDidChange(NSTextField& field)
{
    m_owner.setSearchText(Vireo::unistring(field.text()));
    m_owner.searchDidChange();
}

void TNCatalogTreeController::rebuildFolderMenu()
{
    auto* menu = followsFolderStates() ? NSDynamicCast<NSPopUpButton>(taggedControl(kFolderMenuTag)) : nullptr;
    if (!menu)
        return;
    menu->removeAllItems();
    menu->addItemWithTitle(allFoldersTitle());
    const std::vector<NSRef<NodeAdp>> groups = m_adapter ? m_adapter->groupNodes() : std::vector<NSRef<NodeAdp>> {};
    for (const NSRef<NodeAdp>& group : groups) {
        int depth = 0;
        for (NSRef<NodeAdp> up = group->parent(); up && up->row() >= 0; up = up->parent())
            ++depth;
        menu->addItemWithTitle(std::string(size_t(depth) * 3, ' ') + group->title());
    }
    // A tree without folders says so in an item that cannot be chosen.
    if (groups.empty()) {
        menu->addItemWithTitle(XGetResString(kStrings, kNoFolders).ToUTF8());
        menu->setItemEnabled(menu->numberOfItems() - 1, false);
    }
    const int filter = m_adapter ? m_adapter->groupFilterIndex() : -1;
    menu->selectItemAtIndex(filter < 0 ? 0 : filter + 1);
}

void TNCatalogTreeController::onFolderMenu(NSObject* sender)
{
    auto* menu = NSDynamicCast<NSPopUpButton>(sender);
    if (!menu || !m_adapter)
        return;
    const NSInteger item = menu->indexOfSelectedItem();
    const NSPopUpButton::Item* chosen = menu->itemAtIndex(item);
    m_adapter->setGroupFilterIndex(chosen && chosen->enabled ? int(item) - 1 : -1);
    refreshUI();
    outlineViewSelectionDidChange();
}

NSTableView* TNCatalogTreeController::outlineView() const
{
    if (!isWindowLoaded())
        return nullptr;
    NSView* content = const_cast<TNCatalogTreeController*>(this)->window()->contentView();
    return content ? NSDynamicCast<NSTableView>(content->viewWithTag(kOutlineTag)) : nullptr;
}

void TNCatalogTreeController::dropTreeAdapter()
{
    m_items.clear();
    m_itemsRead = false;
    if (!m_adapter)
        return;
    m_adapter->setRootDidChange({});
    m_adapter->destroyNotificationObserver();
    m_adapter = nullptr;
}

void TNCatalogTreeController::setCatalogTree(CatalogTree* tree)
{
    dropTreeAdapter();
    m_tree = tree;
    if (m_tree) {
        m_adapter = NSMake<TNTreeAdp>(m_tree);
        m_adapter->setImages(NSImage::imageNamed("IDB_DEFINE_SCRIPTS_GROUP"),
            NSImage::imageNamed("IDB_DEFINE_SCRIPTS_SCRIPT"));
        // A tree read again after a change elsewhere shows at once.
        m_adapter->setRootDidChange([this]() {
            if (!m_refreshing)
                refreshUI();
        });
    }
    // A new tree searches what the field holds.
    if (auto* search = followsFolderStates() ? NSDynamicCast<NSTextField>(taggedControl(kSearchTag)) : nullptr;
        search && m_tree)
        m_tree->SetSearchFilter(Vireo::unistring(search->text()));
    refreshUI();
}

void TNCatalogTreeController::windowDidLoad()
{
    if (NSTableView* outline = outlineView()) {
        if (outline->tableColumns().empty())
            outline->addTableColumn(NSMake<NSTableColumn>(nameColumnIDString()));
        // A lone column of names takes the list's width.
        if (outline->tableColumns().size() == 1)
            outline->sizeLastColumnToFit();
        outline->setAllowsMultipleSelection(false);
        outline->setDataSource(this);
        outline->setDelegate(this);
        if (auto* tn = NSDynamicCast<TNOutlineView>(outline))
            tn->setOutlineDelegate(this);
    }
    if (followsFolderStates()) {
        if (auto* search = NSDynamicCast<NSTextField>(taggedControl(kSearchTag))) {
            search->setDelegate(&m_search);
            search->setToolTip(XGetResString(kStrings, kSearchToolTip).ToUTF8());
        }
        if (NSControl* menu = taggedControl(kFolderMenuTag)) {
            menu->setTarget(this);
            menu->setAction("onFolderMenu:");
        }
    }
    TNDialogControllerMac::windowDidLoad();
    refreshUI();
}

void TNCatalogTreeController::setSelectedKeys(const std::vector<uint32_t>& keys)
{
    if (m_tree)
        m_tree->SetSelectedKeys(keys);
}

void TNCatalogTreeController::refreshUI()
{
    NSTableView* outline = outlineView();
    if (!outline)
        return;
    m_refreshing = true;
    outline->reloadData();
    NSIndexSet rows;
    if (m_tree)
        for (uint32_t key : m_tree->GetSelectedKeys())
            if (const NSInteger row = listRow(m_tree->GetRow(key)); row >= 0)
                rows.insert(row);
    outline->selectRowIndexes(rows, false);
    if (!rows.empty())
        outline->scrollRowToVisible(*rows.begin());
    m_refreshing = false;
    rebuildFolderMenu();
}

void TNCatalogTreeController::disconnectFromModel()
{
    if (auto* search = NSDynamicCast<NSTextField>(taggedControl(kSearchTag)))
        search->setDelegate(nullptr);
    if (NSTableView* outline = outlineView()) {
        outline->setDataSource(nullptr);
        outline->setDelegate(nullptr);
    }
    dropTreeAdapter();
    m_tree = nullptr;
}

const std::vector<TNCatalogTreeController::ListItem>& TNCatalogTreeController::listItems() const
{
    if (!m_tree || !m_adapter || !m_adapter->catalogTree()) {
        m_items.clear();
        return m_items;
    }
    // Items let go by a rebuild or a removal answer without node.
    const bool current = m_itemsRead && m_itemsGeneration == m_tree->GetShownGeneration()
        && std::all_of(m_items.begin(), m_items.end(), [](const ListItem& i) { return i.item->hasNode(); });
    if (current)
        return m_items;
    m_items.clear();
    if (NSRef<NodeAdp> root = m_adapter->root())
        addListItems(*root, 0);
    m_itemsGeneration = m_tree->GetShownGeneration();
    m_itemsRead = true;
    return m_items;
}

void TNCatalogTreeController::addListItems(NodeAdp& parent, int level) const
{
    const int count = parent.numberOfChildren();
    for (int i = 0; i < count; ++i) {
        NSRef<NodeAdp> child = parent.childAtIndex(size_t(i));
        if (!child)
            continue;
        m_items.push_back({ child, level });
        // A search's folders hold only what it found, shown whether open or not.
        if (child->isGroup() && (!followsFolderStates() || !m_tree->GetSearchFilter().empty() || child->isExpanded()))
            addListItems(*child, level + 1);
    }
}

NodeAdp* TNCatalogTreeController::itemAtRow(NSInteger row) const
{
    const std::vector<ListItem>& items = listItems();
    return row >= 0 && size_t(row) < items.size() ? items[size_t(row)].item.get() : nullptr;
}

int TNCatalogTreeController::treeRow(NSInteger row) const
{
    const NodeAdp* item = itemAtRow(row);
    return item && item->row() >= 0 ? item->row() : -1;
}

NSInteger TNCatalogTreeController::listRow(int row) const
{
    if (row < 0)
        return -1;
    const std::vector<ListItem>& items = listItems();
    const auto at = std::find_if(items.begin(), items.end(), [row](const ListItem& i) { return i.item->row() == row; });
    return at == items.end() ? -1 : NSInteger(at - items.begin());
}

void TNCatalogTreeController::toggleFolder(int row)
{
    if (!m_tree || !followsFolderStates() || row < 0)
        return;
    NSRef<NodeAdp> item = m_adapter ? m_adapter->nodeFor(row) : NSRef<NodeAdp>();
    if (!item || !item->isGroup())
        return;
    if (Vireo::Error e = item->setIsExpanded(!item->isExpanded()))
        TNError::HandleError(TNError(e));
    refreshUI();
}

void TNCatalogTreeController::setSearchText(const Vireo::unistring& text)
{
    if (!m_tree || !followsFolderStates())
        return;
    m_tree->SetSearchFilter(text);
    if (NSTableView* outline = outlineView()) {
        NSTableColumn* path = outline->tableColumnWithIdentifier(kPathColumnID);
        if (!text.empty() && !path && !outline->tableColumns().empty()) {
            const double width = shrinkColumnsWhenAddingPathColumn();
            auto column = NSMake<NSTableColumn>(kPathColumnID);
            column->setTitle(pathColumnTitle());
            outline->addTableColumn(column);
            // At least what the others gave, and what the list has left.
            outline->sizeLastColumnToFit();
            if (column->width() < width)
                column->setWidth(width);
        } else if (text.empty() && path) {
            outline->removeTableColumn(path);
            expandColumnsWhenRemovingPathColumn();
        }
    }
    refreshUI();
    // The selection the search hides stays in the tree; the list tells its own.
    outlineViewSelectionDidChange();
}

double TNCatalogTreeController::shrinkColumnsWhenAddingPathColumn()
{
    // The columns share the width with the paths until the search ends.
    NSTableView* outline = outlineView();
    m_savedWidths.clear();
    if (!outline)
        return 0;
    const double share = outline->frame().size.width / double(outline->tableColumns().size() + 1);
    for (const NSRef<NSTableColumn>& column : outline->tableColumns()) {
        m_savedWidths.push_back(column->width());
        column->setWidth(share);
    }
    return 0;
}

void TNCatalogTreeController::expandColumnsWhenRemovingPathColumn()
{
    NSTableView* outline = outlineView();
    for (size_t i = 0; outline && i < m_savedWidths.size() && i < outline->tableColumns().size(); ++i)
        outline->tableColumns()[i]->setWidth(m_savedWidths[i]);
}

NSInteger TNCatalogTreeController::numberOfRowsInTableView(NSTableView&) { return NSInteger(listItems().size()); }

NSRef<NSObject> TNCatalogTreeController::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn* column,
    NSInteger row)
{
    const NodeAdp* item = itemAtRow(row);
    if (!item || !item->hasNode())
        return nullptr;
    if (column && column->identifier() == kPathColumnID)
        return NSString::stringWithUTF8String(item->path());
    return NSString::stringWithUTF8String(item->title());
}

void TNCatalogTreeController::outlineViewSlowClickedMouseAtColumnRow(TNOutlineView& outline, NSEvent&,
    NSInteger column, NSInteger row)
{
    const int at = treeRow(row);
    const auto& columns = outline.tableColumns();
    if (at < 0 || column < 0 || size_t(column) >= columns.size() || !isNameColumn(outline, columns[size_t(column)].get())
        || !mayRenameRow(at))
        return;
    outline.editColumnRow(column, row, true);
}

bool TNCatalogTreeController::isNameColumn(NSTableView& table, NSTableColumn* column) const
{
    if (!column)
        return false;
    if (column->identifier() == nameColumnIDString())
        return true;
    // A list of the window's description names its one column by position.
    return table.columnWithIdentifier(nameColumnIDString()) < 0 && !table.tableColumns().empty()
        && table.tableColumns().front().get() == column;
}

void TNCatalogTreeController::tableViewSetObjectValueForTableColumnRow(NSTableView& table, NSObject* value,
    NSTableColumn* column, NSInteger row)
{
    auto* text = NSDynamicCast<NSString>(value);
    const int at = treeRow(row);
    const CatalogTree::Node* node = at >= 0 && m_tree ? m_tree->GetNode(size_t(at)) : nullptr;
    if (!text || !node || !isNameColumn(table, column) || !mayRenameRow(at))
        return;
    const Vireo::unistring name = Vireo::unistring::FromUTF8(text->UTF8String());
    // An empty name, or a separator's, keeps the old one.
    if (name == node->name || name.empty() || name == Vireo::unistring::FromASCII("-"))
        return;
    if (name.size() > kMaxFolderName) {
        NSBeep();
        return;
    }
    const Vireo::Error error = renameRow(at, name);
    didRenameRow(at, error);
}

void TNCatalogTreeController::didRenameRow(int, const Vireo::Error& error)
{
    refreshUI();
    TNError::HandleError(TNError(error));
}

bool TNCatalogTreeController::tableViewWriteRowsWithIndexesToPasteboard(NSTableView&, const NSIndexSet& rows,
    NSPasteboard& board)
{
    m_dragged.clear();
    const std::string type = draggedType();
    if (!m_tree || type.empty() || !mayDragRows())
        return false;
    for (NSInteger row : rows)
        if (const int at = treeRow(row); at >= 0)
            m_dragged.push_back(size_t(at));
    if (m_dragged.empty())
        return false;
    board.declareTypes({ type });
    return board.setDataForType({}, type);
}

NSDragOperation TNCatalogTreeController::tableViewValidateDropProposedRowProposedDropOperation(NSTableView&,
    NSDraggingInfo&, NSInteger row, NSTableViewDropOperation operation)
{
    if (m_dragged.empty() || !m_tree)
        return NSDragOperationNone;
    const int at = treeRow(row);
    const CatalogTree::Node* target = at >= 0 ? m_tree->GetNode(size_t(at)) : nullptr;
    if (operation == NSTableViewDropOn && (!target || target->type != CatalogTree::kFolder))
        return NSDragOperationNone;
    return NSDragOperationMove;
}

bool TNCatalogTreeController::tableViewAcceptDropRowDropOperation(NSTableView&, NSDraggingInfo&, NSInteger row,
    NSTableViewDropOperation operation)
{
    const std::vector<size_t> dragged = std::move(m_dragged);
    m_dragged.clear();
    if (!m_tree || dragged.empty() || !mayDragRows())
        return false;
    // Past the last row of the list is the end of the tree.
    const int at = treeRow(row);
    const int target = at >= 0 ? at : int(m_tree->GetNodes().size());
    Vireo::Error error;
    const std::vector<size_t> moved = moveTreeNodes(dragged, target, operation == NSTableViewDropOn, error);
    didMoveTreeNodes(moved.empty() ? dragged : moved, error);
    return !moved.empty();
}

std::vector<size_t> TNCatalogTreeController::moveTreeNodes(const std::vector<size_t>&, int, bool, Vireo::Error&)
{
    return {};
}

void TNCatalogTreeController::didMoveTreeNodes(const std::vector<size_t>&, const Vireo::Error& error)
{
    refreshUI();
    TNError::HandleError(TNError(error));
}

void TNCatalogTreeController::tableViewWillDisplayCellForTableColumnRow(NSTableView& table,
    NSTableCellAppearance& appearance, NSTableColumn* column, NSInteger row)
{
    const std::vector<ListItem>& items = listItems();
    if (row < 0 || size_t(row) >= items.size() || !items[size_t(row)].item->hasNode())
        return;
    const NodeAdp& item = *items[size_t(row)].item;
    appearance.separator = item.isSeparator();
    // The names are the outline: indented, folders in bold with their
    // triangles (a search lists matches flat), each with its icon.
    if (!isNameColumn(table, column))
        return;
    appearance.indent = kIndentPerLevel * items[size_t(row)].level;
    appearance.bold = item.isGroup();
    if (followsFolderStates() && item.isGroup() && m_tree->GetSearchFilter().empty())
        appearance.disclosure = item.isExpanded() ? NSTableCellAppearance::kOpen : NSTableCellAppearance::kClosed;
    if (!appearance.separator)
        appearance.image = item.image();
}

void TNCatalogTreeController::tableViewDidClickDisclosureOfRow(NSTableView&, NSInteger row) { toggleFolder(treeRow(row)); }

bool TNCatalogTreeController::tableViewShouldSelectRow(NSTableView&, NSInteger row)
{
    return treeRow(row) >= 0;
}

void TNCatalogTreeController::tableViewSelectionDidChange(NSTableView& table)
{
    if (m_refreshing || !m_tree)
        return;
    std::vector<size_t> rows;
    for (NSInteger row : table.selectedRowIndexes())
        if (const int at = treeRow(row); at >= 0)
            rows.push_back(size_t(at));
    m_tree->SetSelectedRows(rows);
    outlineViewSelectionDidChange();
}

void TNCatalogTreeController::setOKIsDefault(bool ok)
{
    NSView* content = isWindowLoaded() ? window()->contentView() : nullptr;
    if (!content)
        return;
    for (NSInteger tag : { 1, 2 })
        if (auto* button = NSDynamicCast<NSButton>(content->viewWithTag(tag)))
            button->setKeyEquivalent((tag == 1) == ok ? "\r" : "");
}
