/*
 * Runs a dialog that lists scripts and folders from a catalog tree, lets the user pick one script,
 * and offers new, edit, delete and duplicate while the model has an editable tree. The shared
 * state is m_currentRow, a row of the tree and not of the visible list, with -1 for no selection.
 * List clicks set it through outlineViewSelectionDidChange; commands that change the tree call
 * selectRow afterwards, which brings tree, list, row and buttons back into step. Choosing runs
 * from chooseScript through confirmChoice to OnOK. The model has to be set before the window
 * loads, or the current script isn't preselected.
 */
#include "scripts/TNScriptPickerControllerMac.h"

#include "cocoa/TNXKeyEquivalentButton.h"
#include "dialogs/TNError.h"
#include "framework/XResString.h"
#include "schema/ScriptCatalogTree.h"
#include "scripts/ScriptPickerModel.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <algorithm>

namespace {

// kStrings is the first argument to XGetResString and the other numbers are entries within it, so
// none of them means anything without kStrings.
constexpr int16_t kStrings = 329, kNewScriptName = 327, kNewToolTip = 1945, kDeleteToolTip = 1953;
constexpr int16_t kAllScripts = 1948, kDuplicateToolTip = 1949, kPathTitle = 1950;
// The New menu's items, by kind.
constexpr int16_t kNewMenuTitles[] = { 1946, 1947 };

// Actions are bound by text, colon included. A name here and the same name passed to setAction,
// setButtonAction or setDoubleAction have to change together, because the compiler can't notice a
// mismatch.
void AddPickerActions(NSClass& cls)
{
    using C = TNScriptPickerControllerMac;
    cls.addMethod<C>("onDoubleClick:", &C::onDoubleClick);
    cls.addMethod<C>("chooseScript:", &C::chooseScript);
    cls.addMethod<C>("onNewButton:", &C::onNewButton);
    cls.addMethod<C>("onNewMenu:", &C::onNewMenu);
    cls.addMethod<C>("onEditButton:", &C::onEditButton);
    cls.addMethod<C>("onDeleteButton:", &C::onDeleteButton);
    cls.addMethod<C>("onDuplicateButton:", &C::onDuplicateButton);
}

}

NS_DEFINE_CLASS_FACTORY(TNScriptPickerControllerMac, TNCatalogTreeController, AddPickerActions)

TNScriptPickerControllerMac::TNScriptPickerControllerMac() = default;
TNScriptPickerControllerMac::~TNScriptPickerControllerMac() = default;

// Takes ownership of the model. The pointer must have been a ScriptPickerModel* before it became
// void*, since the cast back can't check it. Null is accepted and leaves the dialog without a
// tree. The row restarts at -1 because an index into an earlier tree says nothing about the new
// one.
void TNScriptPickerControllerMac::setModel(void* model)
{
    m_model.reset(static_cast<ScriptPickerModel*>(model));
    m_currentRow = -1;
    setCatalogTree(m_model ? m_model->GetTree() : nullptr);
}

// Gives null when the window isn't loaded, the tag isn't found or the view is no NSControl, so
// callers test each result and a window may leave out buttons. isWindowLoaded is asked first
// because an AppKit window controller loads its window when asked for it.
NSControl* TNScriptPickerControllerMac::control(NSInteger tag) const
{
    auto* self = const_cast<TNScriptPickerControllerMac*>(this);
    NSView* content = self->isWindowLoaded() ? self->window()->contentView() : nullptr;
    return content ? NSDynamicCast<NSControl>(content->viewWithTag(tag)) : nullptr;
}

std::string TNScriptPickerControllerMac::NewBtnToolTip() const { return XGetResString(kStrings, kNewToolTip).ToUTF8(); }

std::string TNScriptPickerControllerMac::DeleteBtnToolTip() const
{
    return XGetResString(kStrings, kDeleteToolTip).ToUTF8();
}

void TNScriptPickerControllerMac::windowDidLoad()
{
    // This button goes to chooseScript and not straight to OnOK, so the dialog can't be accepted
    // while a folder or nothing is selected.
    setButtonAction(1, "chooseScript:");
    for (auto [tag, action] : { std::pair { kNewTag, "onNewButton:" }, { kNewMenuTag, "onNewMenu:" },
             { kEditTag, "onEditButton:" }, { kDeleteTag, "onDeleteButton:" },
             { kDuplicateTag, "onDuplicateButton:" } })
        if (NSControl* c = control(tag)) {
            c->setTarget(this);
            c->setAction(action);
        }
    if (NSControl* button = control(kNewTag))
        button->setToolTip(NewBtnToolTip());
    if (NSControl* button = control(kDuplicateTag))
        button->setToolTip(XGetResString(kStrings, kDuplicateToolTip).ToUTF8());
    if (auto* menu = NSDynamicCast<NSPopUpButton>(control(kNewMenuTag))) {
        menu->removeAllItems();
        for (int16_t title : kNewMenuTitles)
            menu->addItemWithTitle(XGetResString(kStrings, title).ToUTF8());
        menu->setToolTip(NewBtnToolTip());
    }
    if (auto* remove = NSDynamicCast<TNXKeyEquivalentButton>(control(kDeleteTag))) {
        // These are AppKit's clear-line and forward-delete function keys and the delete character,
        // so each of the three keys triggers the button.
        remove->setKeyEquivalents({ U'\uF739', U'\uF728', char32_t(127) });
        remove->setIgnoreKeyModifiers(true);
        remove->setToolTip(DeleteBtnToolTip());
    }
    if (NSTableView* outline = outlineView()) {
        outline->setTarget(this);
        outline->setDoubleAction("onDoubleClick:");
        outline->registerForDraggedTypes({ kDraggedType });
    }
    TNCatalogTreeController::windowDidLoad();
    // Preselection follows the base class's loading. The key is selected before the folders are
    // opened, because the opening works from the tree's selection, and refreshUI comes after both.
    // A key of zero means that no script is current.
    if (m_model && m_model->GetScriptKey()) {
        setSelectedKeys({ m_model->GetScriptKey() });
        // The current script is shown in its folders.
        if (CatalogTree* tree = catalogTree())
            tree->OpenFoldersToShowSelection();
        refreshUI();
        if (CatalogTree* tree = catalogTree())
            m_currentRow = tree->GetRow(m_model->GetScriptKey());
    }
    // Runs with or without a current script, so that the buttons start in the right state even
    // when nothing is selected.
    updateDefaultButton();
}

void TNScriptPickerControllerMac::disconnectFromModel()
{
    // The base class disconnects while the model and its tree still exist; the reset after it
    // gives up the model.
    TNCatalogTreeController::disconnectFromModel();
    m_model.reset();
}

bool TNScriptPickerControllerMac::scriptIsSelected() const
{
    // The sign is tested before the cast, because -1 as a size_t would be the largest possible
    // index.
    const CatalogTree::Node* node = catalogTree() && m_currentRow >= 0 ? catalogTree()->GetNode(size_t(m_currentRow)) : nullptr;
    return node && node->type == CatalogTree::kItem;
}

bool TNScriptPickerControllerMac::scriptOrFolderIsSelected() const
{
    const CatalogTree::Node* node = catalogTree() && m_currentRow >= 0 ? catalogTree()->GetNode(size_t(m_currentRow)) : nullptr;
    return node && node->type != CatalogTree::kSeparator;
}

bool TNScriptPickerControllerMac::doubleClickEdits() const
{
    // Reads the modifier from the event being handled, so the answer holds only during that event.
    // With no application object or no event it is false.
    const NSEvent* event = NSApp ? NSApp->currentEvent() : nullptr;
    return event && (event->modifierFlags() & NSEventModifierFlagOption);
}

void TNScriptPickerControllerMac::onDoubleClick(NSObject* sender)
{
    const CatalogTree::Node* node = catalogTree() && m_currentRow >= 0 ? catalogTree()->GetNode(size_t(m_currentRow)) : nullptr;
    // A plain double-click on a folder opens or closes it. The row is kept in a local because
    // toggling may move the list's selection, and selectRow then restores it. With Option held, a
    // folder goes on to onEditButton instead.
    if (node && node->type == CatalogTree::kFolder && !doubleClickEdits()) {
        const int row = m_currentRow;
        toggleFolder(row);
        selectRow(row);
        return;
    }
    if (doubleClickEdits())
        onEditButton(sender);
    else
        chooseScript(sender);
}

void TNScriptPickerControllerMac::chooseScript(NSObject*)
{
    if (scriptIsSelected())
        confirmChoice();
}

// Needs a model and a valid m_currentRow, neither of which it tests; chooseScript has established
// through scriptIsSelected that the row holds a script.
void TNScriptPickerControllerMac::confirmChoice()
{
    m_model->SetScriptKey(catalogTree()->GetNode(size_t(m_currentRow))->key);
    OnOK(nullptr);
}

void TNScriptPickerControllerMac::outlineViewSelectionDidChange()
{
    NSTableView* outline = outlineView();
    // The list counts only visible rows, so its index is converted to a tree row before it is
    // stored.
    m_currentRow = outline ? treeRow(outline->selectedRow()) : -1;
    updateDefaultButton();
}

void TNScriptPickerControllerMac::updateDefaultButton()
{
    // OK is the default only for a script, whereas the management buttons depend on
    // GetEditableTree: a null editable tree disables all of them whatever is selected.
    setOKIsDefault(scriptIsSelected());
    const bool manage = m_model && m_model->GetEditableTree();
    if (NSControl* c = control(kNewTag))
        c->setEnabled(manage);
    if (NSControl* c = control(kNewMenuTag))
        c->setEnabled(manage);
    // Scripts open in the script workspace, which this build lacks: Edit
    // renames folders only.
    if (NSControl* c = control(kEditTag))
        c->setEnabled(manage && m_currentRow >= 0 && m_model->IsFolder(size_t(m_currentRow)));
    if (NSControl* c = control(kDeleteTag))
        c->setEnabled(manage && isItemSelected());
    if (NSControl* c = control(kDuplicateTag))
        c->setEnabled(manage && isItemSelected());
}

// Selects a tree row everywhere at once. A row with no node, such as -1 or one past the end,
// becomes -1 and clears the selection. Folders are opened to show the row only when the tree isn't
// filtered. The list is refreshed before listRow is used, since opening folders changes which rows
// are visible.
void TNScriptPickerControllerMac::selectRow(int row)
{
    CatalogTree* tree = catalogTree();
    if (!tree || !tree->GetNode(size_t(row)))
        row = -1;
    if (tree) {
        tree->SetSelectedRows(row >= 0 ? std::vector<size_t> { size_t(row) } : std::vector<size_t> {});
        if (!tree->IsFiltered())
            tree->OpenFoldersToShowSelection();
    }
    refreshUI();
    if (NSTableView* outline = outlineView()) {
        const NSInteger shown = listRow(row);
        outline->selectRowIndexes(shown >= 0 ? NSIndexSet { shown } : NSIndexSet {}, false);
        if (shown >= 0)
            outline->scrollRowToVisible(shown);
    }
    // Stored after the list's selection is set, so that this row wins over whatever a selection
    // notification wrote meanwhile, even when the row isn't visible and listRow gave a negative
    // result.
    m_currentRow = row;
    updateDefaultButton();
}

void TNScriptPickerControllerMac::newItem(int kind)
{
    ScriptCatalogTree* tree = m_model ? m_model->GetEditableTree() : nullptr;
    if (!tree)
        return;
    Vireo::Error error;
    // A key of zero reports failure. The error is then shown and the former row selected again;
    // otherwise the row is looked up by key, as the new script's position isn't known beforehand.
    const uint32_t key = tree->CreateScript(m_currentRow, XGetResString(kStrings, kNewScriptName), error);
    if (!key) {
        TNError::HandleError(TNError(error));
        selectRow(m_currentRow);
        return;
    }
    selectRow(tree->GetRow(key));
    // If the default steps can't be made, the script isn't opened for editing.
    if (kind == kNewDefaultScript && !m_model->CreateDefaultScriptSteps(key))
        return;
    editScriptAsNew(key, true);
}

void TNScriptPickerControllerMac::editScriptAsNew(uint32_t key, bool asNew)
{
    setSelectedKeys({ key });
    refreshUI();
    (void)m_model->EditScript(key, asNew);
    rebuildDataSourceMenu();
}

void TNScriptPickerControllerMac::onNewButton(NSObject*)
{
    newItem(kNewScript);
    rebuildDataSourceMenu();
}

void TNScriptPickerControllerMac::onNewMenu(NSObject* sender)
{
    auto* menu = NSDynamicCast<NSPopUpButton>(sender);
    if (!menu)
        return;
    // Menu positions count from 0 and kinds from 1, so the first item gives kind 1 and the second
    // kind 2. The order of kNewMenuTitles therefore has to follow the kinds.
    newItem(int(menu->indexOfSelectedItem()) + 1);
    rebuildDataSourceMenu();
}

void TNScriptPickerControllerMac::onEditButton(NSObject*)
{
    if (!m_model || m_currentRow < 0 || !m_model->GetEditableTree())
        return;
    const CatalogTree::Node* node = catalogTree()->GetNode(size_t(m_currentRow));
    if (!node || node->type != CatalogTree::kFolder)
        return;
    const int row = m_currentRow;
    (void)m_model->EditGroup(size_t(row));
    selectRow(row);
}

void TNScriptPickerControllerMac::onDeleteButton(NSObject*)
{
    ScriptCatalogTree* tree = m_model ? m_model->GetEditableTree() : nullptr;
    if (!tree || !isItemSelected())
        return;
    const int row = m_currentRow;
    // A script this account may not change stays, and so does the rest.
    const CatalogTree::Node& node = *tree->GetNode(size_t(row));
    if (node.type == CatalogTree::kItem)
        if (Vireo::Error e = m_model->CanDeleteMember(node.key)) {
            TNError::HandleError(TNError(e));
            return;
        }
    Vireo::Error error;
    if (tree->RemoveNodes({ size_t(row) }, error)) {
        // The count is taken after the removal. With five rows, deleting row 4 leaves four, and
        // min(4, 3) selects row 3; deleting row 1 selects the row that moved up into 1. An empty
        // tree gives -1.
        const int count = int(tree->GetNodes().size());
        selectRow(count ? std::min(row, count - 1) : -1);
    } else {
        selectRow(row);
    }
    TNError::HandleError(TNError(error));
}

void TNScriptPickerControllerMac::onDuplicateButton(NSObject*)
{
    ScriptCatalogTree* tree = m_model ? m_model->GetEditableTree() : nullptr;
    if (!tree || !isItemSelected())
        return;
    const int row = m_currentRow;
    Vireo::Error error;
    const std::vector<size_t> copies = tree->DuplicateNodes({ size_t(row) }, error);
    // The first copy becomes the selection; when nothing was copied, the original row stays
    // selected.
    selectRow(copies.empty() ? row : int(copies.front()));
    TNError::HandleError(TNError(error));
    rebuildDataSourceMenu();
}


// Only folders can be renamed in the list, and only in an editable tree.
bool TNScriptPickerControllerMac::mayRenameRow(int row) const
{
    return m_model && m_model->GetEditableTree() && row >= 0 && m_model->IsFolder(size_t(row));
}

Vireo::Error TNScriptPickerControllerMac::renameRow(int row, const Vireo::unistring& name)
{
    ScriptCatalogTree* tree = m_model ? m_model->GetEditableTree() : nullptr;
    return tree ? tree->RenameFolder(size_t(row), name) : Vireo::Error();
}

void TNScriptPickerControllerMac::didRenameRow(int row, const Vireo::Error& error)
{
    selectRow(row);
    TNError::HandleError(TNError(error));
}

bool TNScriptPickerControllerMac::mayDragRows() const { return m_model && m_model->GetEditableTree(); }

std::vector<size_t> TNScriptPickerControllerMac::moveTreeNodes(const std::vector<size_t>& rows, int target, bool into,
    Vireo::Error& error)
{
    ScriptCatalogTree* tree = m_model ? m_model->GetEditableTree() : nullptr;
    return tree ? tree->MoveNodes(rows, target, into, error) : std::vector<size_t> {};
}

void TNScriptPickerControllerMac::didMoveTreeNodes(const std::vector<size_t>& rows, const Vireo::Error& error)
{
    selectRow(int(rows.front()));
    TNError::HandleError(TNError(error));
}

std::string TNScriptPickerControllerMac::pathColumnTitle() const { return XGetResString(kStrings, kPathTitle).ToUTF8(); }

std::string TNScriptPickerControllerMac::allFoldersTitle() const { return XGetResString(kStrings, kAllScripts).ToUTF8(); }
