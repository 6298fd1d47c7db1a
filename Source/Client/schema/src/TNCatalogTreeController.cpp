#include "schema/TNCatalogTreeController.h"

#include "schema/CatalogTree.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

NS_DEFINE_CLASS(TNCatalogTreeController, TNDialogControllerMac, nullptr)

NSTableView* TNCatalogTreeController::outlineView() const
{
    if (!isWindowLoaded())
        return nullptr;
    NSView* content = const_cast<TNCatalogTreeController*>(this)->window()->contentView();
    return content ? NSDynamicCast<NSTableView>(content->viewWithTag(kOutlineTag)) : nullptr;
}

void TNCatalogTreeController::setCatalogTree(CatalogTree* tree)
{
    m_tree = tree;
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
            if (const int row = m_tree->GetRow(key); row >= 0)
                rows.insert(row);
    outline->selectRowIndexes(rows, false);
    if (!rows.empty())
        outline->scrollRowToVisible(*rows.begin());
    m_refreshing = false;
}

void TNCatalogTreeController::disconnectFromModel()
{
    if (NSTableView* outline = outlineView()) {
        outline->setDataSource(nullptr);
        outline->setDelegate(nullptr);
    }
    m_tree = nullptr;
}

NSInteger TNCatalogTreeController::numberOfRowsInTableView(NSTableView&)
{
    return m_tree ? NSInteger(m_tree->GetNodes().size()) : 0;
}

NSRef<NSObject> TNCatalogTreeController::tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*,
    NSInteger row)
{
    const CatalogTree::Node* node = m_tree && row >= 0 ? m_tree->GetNode(size_t(row)) : nullptr;
    return node ? NSString::stringWithUTF8String(node->name.ToUTF8()) : nullptr;
}

void TNCatalogTreeController::tableViewWillDisplayCellForTableColumnRow(NSTableView&,
    NSTableCellAppearance& appearance, NSTableColumn*, NSInteger row)
{
    const CatalogTree::Node* node = m_tree && row >= 0 ? m_tree->GetNode(size_t(row)) : nullptr;
    if (!node)
        return;
    appearance.indent = kIndentPerLevel * node->depth;
    appearance.bold = node->type == CatalogTree::kFolder;
    appearance.separator = node->type == CatalogTree::kSeparator;
}

bool TNCatalogTreeController::tableViewShouldSelectRow(NSTableView&, NSInteger row)
{
    return m_tree && m_tree->GetNode(size_t(row));
}

void TNCatalogTreeController::tableViewSelectionDidChange(NSTableView& table)
{
    if (m_refreshing || !m_tree)
        return;
    std::vector<size_t> rows(table.selectedRowIndexes().begin(), table.selectedRowIndexes().end());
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
