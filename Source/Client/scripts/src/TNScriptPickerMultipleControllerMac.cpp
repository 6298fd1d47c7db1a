/*
 * Shows a catalog tree with a check box on each script so that several can be chosen for import.
 * The marks live in the model and are set through the table's set-value callback, not through the
 * row selection, which is only recorded in m_rowSelection. hasWriteAccess decides whether a box
 * can be changed, and the model's import count decides whether OK is the default and whether
 * chooseScripts goes ahead. Accepting finalizes the import list first and closes the dialog after
 * that.
 */
#include "scripts/TNScriptPickerMultipleControllerMac.h"

#include "schema/ScriptCatalogTree.h"
#include "scripts/ScriptPickerMultipleModel.h"

#include "Trellis/TNScriptCatalog.h"

#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

namespace {

const char* const kImportColumn = "import";
// Compared for equality with GetScriptAccess, not as a minimum level.
constexpr int16_t kModifiable = 3;

void AddActions(NSClass& cls)
{
    cls.addMethod<TNScriptPickerMultipleControllerMac>("chooseScripts:",
        &TNScriptPickerMultipleControllerMac::chooseScripts);
}

NSRef<NSTableColumn> Column(const std::string& identifier, double width, NSTableCellKind kind = NSTableCellKind::text)
{
    auto column = NSMake<NSTableColumn>(identifier);
    column->setWidth(width);
    column->setCellKind(kind);
    return column;
}

}

NS_DEFINE_CLASS_FACTORY(TNScriptPickerMultipleControllerMac, TNCatalogTreeController, AddActions)

TNScriptPickerMultipleControllerMac::TNScriptPickerMultipleControllerMac() = default;
TNScriptPickerMultipleControllerMac::~TNScriptPickerMultipleControllerMac() = default;

void TNScriptPickerMultipleControllerMac::setModel(void* model)
{
    m_model.reset(static_cast<ScriptPickerMultipleModel*>(model));
    // The tree is built here, before GetTree hands it to the list. A null model leaves the list
    // without a tree.
    if (m_model)
        m_model->NewTree();
    m_rowSelection.clear();
    setCatalogTree(m_model ? m_model->GetTree() : nullptr);
}

void TNScriptPickerMultipleControllerMac::windowDidLoad()
{
    setButtonAction(1, "chooseScripts:");
    if (NSTableView* outline = outlineView()) {
        // The window's own columns are removed from the front until none is left, so the three
        // added below are the only ones and appear in this order.
        while (!outline->tableColumns().empty())
            outline->removeTableColumn(outline->tableColumns().front().get());
        outline->addTableColumn(Column(nameColumnIDString(), 180));
        outline->addTableColumn(Column(kImportColumn, 24, NSTableCellKind::checkBox));
        outline->addTableColumn(Column(pathColumnIDString(), 140));
    }
    TNCatalogTreeController::windowDidLoad();
    // Set after the base class has loaded, so that this setting has the last word.
    if (NSTableView* outline = outlineView())
        outline->setAllowsMultipleSelection(true);
    setOKIsDefault(itemSelectedForImport());
    m_fileName = m_model ? m_model->GetFileTitle().ToUTF8() : std::string();
    if (auto* field = NSDynamicCast<NSTextField>(window()->contentView()->viewWithTag(kFileNameTag)))
        field->setStringValue(m_fileName);
}

void TNScriptPickerMultipleControllerMac::disconnectFromModel()
{
    TNCatalogTreeController::disconnectFromModel();
    m_model.reset();
}

bool TNScriptPickerMultipleControllerMac::itemSelectedForImport() const { return m_model && m_model->ImportCount() > 0; }

// True only for a script whose catalog entry is found and has the modifiable access value.
// Folders, separators, negative rows and a missing model give false, so a true result also tells
// callers that the row has a node.
bool TNScriptPickerMultipleControllerMac::hasWriteAccess(NSInteger row) const
{
    const CatalogTree::Node* node = catalogTree() && row >= 0 ? catalogTree()->GetNode(size_t(row)) : nullptr;
    if (!node || node->type != CatalogTree::kItem || !m_model)
        return false;
    auto script = m_model->GetTree()->GetCatalog()->GetScript(node->key);
    return script && script->GetScriptAccess() == kModifiable;
}

NSRef<NSObject> TNScriptPickerMultipleControllerMac::tableViewObjectValueForTableColumnRow(NSTableView& table,
    NSTableColumn* column, NSInteger row)
{
    const CatalogTree::Node* node = catalogTree() && row >= 0 ? catalogTree()->GetNode(size_t(row)) : nullptr;
    if (!node || !column || !m_model)
        return TNCatalogTreeController::tableViewObjectValueForTableColumnRow(table, column, row);
    // The stored mark is shown only for a script with write access; other rows show an empty box
    // whatever the model holds.
    if (column->identifier() == kImportColumn)
        return NSNumber::numberWithInt(hasWriteAccess(row) && m_model->GetImportValue(node->key) ? 1 : 0);
    if (column->identifier() == pathColumnIDString()) {
        std::string path;
        // Joins the names of the row's parents with slashes, in the order the node lists them:
        // parents Sales and Reports give Sales/Reports. A row at the top level has no parents and
        // gets an empty string.
        for (size_t parent : node->parents)
            path += (path.empty() ? "" : "/") + catalogTree()->GetNode(parent)->name.ToUTF8();
        return NSString::stringWithUTF8String(path);
    }
    return TNCatalogTreeController::tableViewObjectValueForTableColumnRow(table, column, row);
}

void TNScriptPickerMultipleControllerMac::tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject* value,
    NSTableColumn* column, NSInteger row)
{
    auto* number = NSDynamicCast<NSNumber>(value);
    // The guard runs in the data source callback, so a click on a box without write access changes
    // nothing. It also makes the unchecked use of GetNode below valid.
    if (!column || column->identifier() != kImportColumn || !number || !m_model || !hasWriteAccess(row))
        return;
    m_model->SetImportValue(catalogTree()->GetNode(size_t(row))->key, number->intValue() != 0);
    // Each changed mark can move the import count to or from zero, so the default button is set
    // again.
    setOKIsDefault(itemSelectedForImport());
}

void TNScriptPickerMultipleControllerMac::tableViewWillDisplayCellForTableColumnRow(NSTableView& table,
    NSTableCellAppearance& appearance, NSTableColumn* column, NSInteger row)
{
    // The base class sets the appearance first. Grey is only ever added here, so a row it has
    // already greyed stays that way.
    TNCatalogTreeController::tableViewWillDisplayCellForTableColumnRow(table, appearance, column, row);
    if (!hasWriteAccess(row))
        appearance.grey = true;
}

void TNScriptPickerMultipleControllerMac::outlineViewSelectionDidChange()
{
    NSTableView* outline = outlineView();
    m_rowSelection = outline ? outline->selectedRowIndexes() : NSIndexSet {};
}

void TNScriptPickerMultipleControllerMac::chooseScripts(NSObject*)
{
    // Repeats the test behind the default button, because this action can arrive while OK isn't
    // the default.
    if (!itemSelectedForImport())
        return;
    m_model->FinalizeImportList();
    OnOK(nullptr);
}
