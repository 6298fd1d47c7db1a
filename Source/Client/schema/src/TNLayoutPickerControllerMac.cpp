/*
 * Lets the user pick one layout from a tree of folders and layouts. The model supplies the tree
 * and the starting key, and gets the chosen key back when OnOKAction accepts. m_currentRow holds
 * the selected tree row, or -1 for none; treeRow and listRow convert between tree rows and the
 * rows shown in the outline. Folders and separators can be selected but not chosen.
 */
#include "schema/TNLayoutPickerControllerMac.h"

#include "schema/LayoutCatalogTree.h"
#include "LayoutPickerModel.h"

#include "framework/XResString.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

void AddPickerActions(NSClass& cls)
{
    cls.addMethod<TNLayoutPickerControllerMac>("chooseLayout:", &TNLayoutPickerControllerMac::OnOKAction);
    cls.addMethod<TNLayoutPickerControllerMac>("onDoubleClick:", &TNLayoutPickerControllerMac::onDoubleClick);
}

}

NS_DEFINE_CLASS_FACTORY(TNLayoutPickerControllerMac, TNCatalogTreeController, AddPickerActions)

void TNLayoutPickerControllerMac::setModel(void* model)
{
    m_model = static_cast<LayoutPickerModel*>(model);
    // A row number from an earlier tree means nothing in the new one.
    m_currentRow = -1;
    setCatalogTree(m_model ? m_model->NewTree() : nullptr);
}

void TNLayoutPickerControllerMac::windowDidLoad()
{
    setButtonAction(1, "chooseLayout:");
    if (NSTableView* outline = outlineView()) {
        // The columns already in the outline are replaced by the two built here, before the base
        // class's own loading step.
        while (!outline->tableColumns().empty())
            outline->removeTableColumn(outline->tableColumns().front().get());
        auto name = NSMake<NSTableColumn>(nameColumnIDString());
        name->setWidth(220);
        outline->addTableColumn(name);
        auto table = NSMake<NSTableColumn>("associatedTable");
        table->setWidth(160);
        outline->addTableColumn(table);
        outline->setTarget(this);
        outline->setDoubleAction("onDoubleClick:");
    }
    TNCatalogTreeController::windowDidLoad();
    // A key of 0 means there is no layout to preselect. The folders around the layout are opened
    // before the refresh so that its row can be shown.
    if (m_model && m_model->GetLayoutKey() && catalogTree()) {
        setSelectedKeys({ m_model->GetLayoutKey() });
        catalogTree()->OpenFoldersToShowSelection();
        refreshUI();
        m_currentRow = catalogTree()->GetRow(m_model->GetLayoutKey());
    }
    updateDefaultButton();
}

void TNLayoutPickerControllerMac::disconnectFromModel()
{
    TNCatalogTreeController::disconnectFromModel();
    m_model = nullptr;
}

bool TNLayoutPickerControllerMac::isSeparatorNode(const CatalogTree::Node& node) const
{
    return LayoutPickerModel::IsSeparator(node.name);
}

bool TNLayoutPickerControllerMac::isLayoutSelected() const
{
    const CatalogTree::Node* node = catalogTree() && m_currentRow >= 0 ? catalogTree()->GetNode(size_t(m_currentRow)) : nullptr;
    // A separator is recognised by its name here, so the item type alone is not enough to accept a
    // row.
    return node && node->type == CatalogTree::kItem && !isSeparatorNode(*node);
}

void TNLayoutPickerControllerMac::OnOKAction(NSObject* sender)
{
    if (!isLayoutSelected() || !m_model)
        return;
    // The key goes into the model before OnOK ends the dialog, so the caller can read it
    // afterwards.
    m_model->SetLayoutKey(catalogTree()->GetNode(size_t(m_currentRow))->key);
    OnOK(sender);
}

void TNLayoutPickerControllerMac::outlineViewSelectionDidChange()
{
    NSTableView* outline = outlineView();
    // The outline reports shown rows, so the first selected one is converted to a tree row.
    m_currentRow = outline && !outline->selectedRowIndexes().empty() ? treeRow(*outline->selectedRowIndexes().begin()) : -1;
    updateDefaultButton();
}

void TNLayoutPickerControllerMac::onDoubleClick(NSObject* sender)
{
    const CatalogTree::Node* node = catalogTree() && m_currentRow >= 0 ? catalogTree()->GetNode(size_t(m_currentRow)) : nullptr;
    // A double-click on anything but a folder acts like OK, and OnOKAction ignores it if the row
    // is a separator.
    if (!node || node->type != CatalogTree::kFolder) {
        OnOKAction(sender);
        return;
    }
    // The row is copied because a selection change during the toggle would overwrite m_currentRow.
    // The folder is then selected again at its shown row.
    const int row = m_currentRow;
    toggleFolder(row);
    if (NSTableView* outline = outlineView())
        if (const NSInteger shown = listRow(row); shown >= 0)
            outline->selectRowIndexes(NSIndexSet { shown }, false);
}

std::string TNLayoutPickerControllerMac::pathColumnTitle() const { return XGetResString(329, 1952).ToUTF8(); }

std::string TNLayoutPickerControllerMac::allFoldersTitle() const { return XGetResString(329, 1951).ToUTF8(); }

void TNLayoutPickerControllerMac::updateDefaultButton() { setOKIsDefault(isLayoutSelected()); }

NSRef<NSObject> TNLayoutPickerControllerMac::tableViewObjectValueForTableColumnRow(NSTableView& table,
    NSTableColumn* column, NSInteger row)
{
    const int at = treeRow(row);
    const CatalogTree::Node* node = at >= 0 ? catalogTree()->GetNode(size_t(at)) : nullptr;
    // Folders and other nodes that are not items get an empty table name; the remaining columns
    // are left to the base class.
    if (node && column && column->identifier() == "associatedTable" && m_model)
        return NSString::stringWithUTF8String(
            node->type == CatalogTree::kItem ? m_model->GetAssociatedTableName(node->key).ToUTF8() : std::string());
    return TNCatalogTreeController::tableViewObjectValueForTableColumnRow(table, column, row);
}
