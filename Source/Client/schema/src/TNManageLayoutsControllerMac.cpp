/*
 * Runs the window for arranging layouts, folders and separators in a tree. m_rowSelection keeps
 * rows as the outline shows them, and selectedNodes turns them into the tree rows that the tree's
 * methods take. A typical command checks that it may run, changes the tree or model, calls
 * selectRows to refresh the list and restore a selection, and reports its error last.
 * updateButtons then brings the buttons into line with the selection. m_model becomes null on
 * disconnecting or closing, and tree() is null with it.
 */
#include "schema/TNManageLayoutsControllerMac.h"

#include "schema/LayoutCatalogTree.h"
#include "schema/ManageLayoutsModel.h"

#include "DesignSurface/DSFileUser.h"
#include "cocoa/TNXKeyEquivalentButton.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNError.h"
#include "framework/XResString.h"
#include "scripts/CEditGroupDlog.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/TNLayoutCatalog.h"

#include <algorithm>

namespace {

constexpr int16_t kStrings = 329, kNewFolderName = 326, kWindowTitle = 1017;
constexpr int16_t kNameTitle = 1441, kTableTitle = 1442, kMenuSetTitle = 1443;
// The layout picker's texts for the search's path column and the folder pop-up.
constexpr int16_t kAllLayoutsTitle = 1951, kPathTitle = 1952;
// Each of the name, table and menu set columns gives the path column this much.
constexpr double kPathColumnShare = 50;
// The New menu's items, by kind.
constexpr int16_t kNewKindTitles[] = { 1018, 1019, 1025 };
// Report stays silent for kCancelled and kDeferred; newItem raises kNoAccess when the file denies
// layout editing.
constexpr int16_t kCancelled = 1, kNoAccess = 9, kDeferred = 3000;

void AddActions(NSClass& cls)
{
    using C = TNManageLayoutsControllerMac;
    cls.addMethod<C>("onNewButton:", &C::onNewButton);
    cls.addMethod<C>("onNewMenu:", &C::onNewMenu);
    cls.addMethod<C>("onEditButton:", &C::onEditButton);
    cls.addMethod<C>("onDeleteButton:", &C::onDeleteButton);
    cls.addMethod<C>("onDuplicateButton:", &C::onDuplicateButton);
    cls.addMethod<C>("onOpenButton:", &C::onOpenButton);
    cls.addMethod<C>("onIncludeInMenuButton:", &C::onIncludeInMenuButton);
    cls.addMethod<C>("onDoubleClick:", &C::onDoubleClick);
    cls.addMethod<C>("onCloseButton:", &C::onCloseButton);
}

void Report(const Vireo::Error& e)
{
    // An empty error shows nothing, so callers can pass their result without testing it.
    if (e && e.Code() != kCancelled && e.Code() != kDeferred)
        TNError::HandleError(TNError(e));
}

NSRef<NSTableColumn> Column(const std::string& identifier, double width, int16_t title,
    NSTableCellKind kind = NSTableCellKind::text)
{
    auto column = NSMake<NSTableColumn>(identifier);
    column->setWidth(width);
    column->setCellKind(kind);
    // A title of 0 leaves the heading unset, as for the check box column.
    if (title)
        column->setTitle(XGetResString(kStrings, title).ToUTF8());
    return column;
}

}

NS_DEFINE_CLASS_FACTORY(TNManageLayoutsControllerMac, TNCatalogTreeController, AddActions)

void TNManageLayoutsControllerMac::setModel(void* model)
{
    m_model = static_cast<ManageLayoutsModel*>(model);
    // Selected rows belong to the old tree and must not be applied to the new one.
    m_rowSelection.clear();
    setCatalogTree(m_model ? m_model->GetTree() : nullptr);
}

LayoutCatalogTree* TNManageLayoutsControllerMac::tree() const
{
    // Row numbers from this tree and from catalogTree() are used interchangeably throughout the
    // class.
    return m_model ? m_model->GetLayoutTree() : nullptr;
}

NSControl* TNManageLayoutsControllerMac::control(NSInteger tag) const
{
    auto* self = const_cast<TNManageLayoutsControllerMac*>(this);
    // The loaded test comes first so that looking for a control does not itself load the window.
    NSView* content = self->isWindowLoaded() ? self->window()->contentView() : nullptr;
    return content ? NSDynamicCast<NSControl>(content->viewWithTag(tag)) : nullptr;
}

void TNManageLayoutsControllerMac::windowDidLoad()
{
    window()->setTitle(windowTitle().ToUTF8());
    for (auto [tag, action] : { std::pair { kNewTag, "onNewButton:" }, { kNewMenuTag, "onNewMenu:" },
             { kEditTag, "onEditButton:" }, { kDuplicateTag, "onDuplicateButton:" }, { kDeleteTag, "onDeleteButton:" },
             { kOpenTag, "onOpenButton:" }, { kInMenuTag, "onIncludeInMenuButton:" }, { kCloseTag, "onCloseButton:" } })
        if (NSControl* c = control(tag)) {
            c->setTarget(this);
            c->setAction(action);
        }
    if (NSTableView* outline = outlineView()) {
        // The outline's existing columns are dropped and rebuilt here, before the base class's
        // loading step.
        while (!outline->tableColumns().empty())
            outline->removeTableColumn(outline->tableColumns().front().get());
        outline->addTableColumn(Column(nameColumnIDString(), 200, kNameTitle));
        outline->addTableColumn(Column("isLayoutEnabled", 30, 0, NSTableCellKind::checkBox));
        outline->addTableColumn(Column("associatedTable", 150, kTableTitle));
        outline->addTableColumn(Column("menuSet", 150, kMenuSetTitle));
        outline->registerForDraggedTypes({ kDraggedType });
        outline->setTarget(this);
        outline->setDoubleAction("onDoubleClick:");
    }
    if (auto* remove = NSDynamicCast<TNXKeyEquivalentButton>(control(kDeleteTag))) {
        remove->setKeyEquivalents({ U'\uF739', U'\uF728', char32_t(127) });
        remove->setIgnoreKeyModifiers(true);
    }
    if (auto* menu = NSDynamicCast<NSPopUpButton>(control(kNewMenuTag))) {
        menu->removeAllItems();
        // The order matters: onNewMenu takes an item's index plus 1 as its kind, and updateButtons
        // finds the layout item at kNewLayout - 1.
        for (int16_t title : kNewKindTitles)
            menu->addItemWithTitle(XGetResString(kStrings, title).ToUTF8());
    }
    if (auto* inMenu = NSDynamicCast<NSButton>(control(kInMenuTag))) {
        // The mixed state stands for a selection partly in the menu. The box starts on, so an item
        // created with nothing selected is included in the menu.
        inMenu->setAllowsMixedState(true);
        inMenu->setState(NSControlStateValueOn);
    }
    TNCatalogTreeController::windowDidLoad();
    if (NSTableView* outline = outlineView())
        outline->setAllowsMultipleSelection(true);
    if (m_model) {
        // A current layout that the tree does not hold has a negative row and leaves the selection
        // alone.
        if (const uint32_t current = m_model->GetCurrentLayoutKey(); tree() && tree()->GetRow(current) >= 0) {
            // The folders holding the layout shown open to show it.
            setSelectedKeys({ current });
            tree()->OpenFoldersToShowSelection();
            selectRows({ size_t(tree()->GetRow(current)) });
        }
    }
    updateButtons();
}

void TNManageLayoutsControllerMac::disconnectFromModel()
{
    // The base class disconnects first; after that the null model makes tree() null too.
    TNCatalogTreeController::disconnectFromModel();
    m_model = nullptr;
}

Vireo::unistring TNManageLayoutsControllerMac::windowTitle() const
{
    Vireo::unistring title = XGetResString(kStrings, kWindowTitle);
    // The placeholder is split into two literals because "\x7F0" would be read as one longer hex
    // escape. Adjacent literals are joined after escapes are read, giving the character 7F
    // followed by "0".
    SetParamText(title, m_model ? m_model->GetFileTitle() : Vireo::unistring(), Vireo::unistring(u"\x7F" u"0"));
    return title;
}

std::vector<size_t> TNManageLayoutsControllerMac::selectedNodes() const
{
    std::vector<size_t> rows;
    // Shown rows without a tree row are left out.
    for (NSInteger row : m_rowSelection)
        if (const int at = treeRow(row); at >= 0)
            rows.push_back(size_t(at));
    // Callers depend on ascending order: onDeleteButton takes front() as the lowest row and
    // newItem takes back() as the highest.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TNManageLayoutsControllerMac::blocked() const
{
    // Without a model this returns false, so it does not say whether a model is present.
    return m_model && (ManageLayoutsModel::IsPauseActive() || m_model->IsModalWindowActive());
}

bool TNManageLayoutsControllerMac::isItemSelected() const { return !blocked() && !selectedNodes().empty(); }

bool TNManageLayoutsControllerMac::isEditBtnEnabled() const
{
    const std::vector<size_t> rows = selectedNodes();
    // A separator has nothing to edit.
    return !blocked() && rows.size() == 1 && catalogTree()->GetNode(rows[0])->type != CatalogTree::kSeparator;
}

bool TNManageLayoutsControllerMac::isDuplicateBtnEnabled() const { return isItemSelected(); }

bool TNManageLayoutsControllerMac::isDeleteBtnEnabled() const
{
    const std::vector<size_t> rows = selectedNodes();
    if (blocked() || rows.empty())
        return false;
    // When the catalog counts a single layout, a lone selected row may be deleted if it is a
    // folder, which keeps that layout from being deleted directly.
    if (rows.size() == 1 && m_model && m_model->GetLayoutCatalog().Count() == 1)
        return catalogTree()->GetNode(rows[0])->type == CatalogTree::kFolder;
    return true;
}

bool TNManageLayoutsControllerMac::isOpenBtnEnabled() const
{
    const std::vector<size_t> rows = selectedNodes();
    // One layout in the selection is enough, since onOpenButton passes over the other rows.
    return std::any_of(rows.begin(), rows.end(),
        [this](size_t row) { return catalogTree()->GetNode(row)->type == CatalogTree::kItem; });
}

bool TNManageLayoutsControllerMac::IsNewLayoutMenuItemAvailable() const
{
    return m_model && m_model->IsNewLayoutMenuItemAvailable();
}

// Sets each button from the current model and selection. The Return key moves between two buttons:
// if Edit is enabled it gets "\r" and New gets an empty string; if not, the comparison reverses
// and New gets "\r".
void TNManageLayoutsControllerMac::updateButtons()
{
    const auto enable = [this](NSInteger tag, bool on) {
        if (NSControl* c = control(tag))
            c->setEnabled(on);
    };
    const bool available = IsNewLayoutMenuItemAvailable();
    // CanCreateLayout is reached when available is true, which also guarantees a model.
    const bool layouts = available && m_model->CanCreateLayout();
    enable(kNewTag, layouts);
    enable(kNewMenuTag, available);
    if (auto* menu = NSDynamicCast<NSPopUpButton>(control(kNewMenuTag)))
        menu->setItemEnabled(kNewLayout - 1, layouts);
    const bool edit = isEditBtnEnabled();
    enable(kEditTag, edit);
    enable(kDuplicateTag, isDuplicateBtnEnabled());
    enable(kDeleteTag, isDeleteBtnEnabled());
    enable(kOpenTag, isOpenBtnEnabled());
    // With nothing selected the box is left as it is, because it then holds the choice for the
    // next new item.
    if (auto* inMenu = NSDynamicCast<NSButton>(control(kInMenuTag)); inMenu && !selectedNodes().empty())
        inMenu->setState(selectionInMenu());
    // Return edits the selection when it can, else makes a layout.
    for (NSInteger tag : { kEditTag, kNewTag })
        if (auto* button = NSDynamicCast<NSButton>(control(tag)))
            button->setKeyEquivalent((tag == kEditTag) == edit ? "\r" : "");
}

void TNManageLayoutsControllerMac::outlineViewSelectionDidChange()
{
    NSTableView* outline = outlineView();
    m_rowSelection = outline ? outline->selectedRowIndexes() : NSIndexSet {};
    // Losing the selection puts the box back on, the default for new items. updateButtons will not
    // change it in that case.
    if (selectedNodes().empty())
        if (auto* inMenu = NSDynamicCast<NSButton>(control(kInMenuTag)))
            inMenu->setState(NSControlStateValueOn);
    updateButtons();
}

// Takes tree rows, not shown rows. The refresh comes before listRow so that the conversion uses
// the list as it now stands; a row that is not shown, such as one in a closed folder, is dropped
// from the outline's selection.
void TNManageLayoutsControllerMac::selectRows(const std::vector<size_t>& rows)
{
    if (LayoutCatalogTree* t = tree())
        t->SetSelectedRows(rows);
    refreshUI();
    NSTableView* outline = outlineView();
    if (!outline)
        return;
    NSIndexSet set;
    for (size_t row : rows)
        if (const NSInteger shown = listRow(int(row)); shown >= 0)
            set.insert(shown);
    outline->selectRowIndexes(set, false);
    if (!set.empty())
        outline->scrollRowToVisible(*set.begin());
    // The stored selection is set directly, so selectedNodes and updateButtons are right whether
    // or not the outline announced the change.
    m_rowSelection = set;
    updateButtons();
}

int TNManageLayoutsControllerMac::selectionInMenu() const
{
    const std::vector<size_t> rows = selectedNodes();
    // With no rows selected the box's own state is the answer, or 1 if there is no box.
    if (rows.empty()) {
        auto* inMenu = NSDynamicCast<NSButton>(control(kInMenuTag));
        return inMenu ? int(inMenu->state()) : 1;
    }
    // Every row is compared with the first. Rows that are in, in and out give -1, which is also
    // AppKit's mixed state, so the result can go straight to setState.
    const bool first = tree()->IsInMenu(rows[0]);
    for (size_t row : rows)
        if (tree()->IsInMenu(row) != first)
            return -1;
    return first ? 1 : 0;
}

void TNManageLayoutsControllerMac::setSelectionInMenu(int state)
{
    const std::vector<size_t> rows = selectedNodes();
    auto* inMenu = NSDynamicCast<NSButton>(control(kInMenuTag));
    // With nothing selected no layout changes; the click just sets the choice that newItem reads
    // later.
    if (rows.empty() || !tree()) {
        if (inMenu)
            inMenu->setState(state ? NSControlStateValueOn : NSControlStateValueOff);
        return;
    }
    // One layout that may not change keeps every one as it is.
    if (std::all_of(rows.begin(), rows.end(), [this](size_t row) { return tree()->IsModifiable(row); }))
        Report(tree()->SetInMenu(rows, state != 0));
    selectRows(rows);
    // The box is set again from the tree, so a change that was refused does not stay showing.
    if (inMenu)
        inMenu->setState(selectionInMenu());
}

bool TNManageLayoutsControllerMac::shouldCreateFolder(Vireo::unistring& name)
{
    CEditGroupDlog dialog(m_model->GetFile(), name);
    // Any result but 1 makes newItem stop without creating a folder.
    return dialog.DoModal() == 1;
}

void TNManageLayoutsControllerMac::newItem(int kind)
{
    if (!IsNewLayoutMenuItemAvailable() || kind < 1)
        return;
    LayoutCatalogTree* t = tree();
    Vireo::Error error;
    const std::vector<size_t> rows = selectedNodes();
    // New items are placed relative to the last selected row; -1 means there is no selection.
    const int at = rows.empty() ? -1 : int(rows.back());
    auto* inMenu = NSDynamicCast<NSButton>(control(kInMenuTag));
    // Only the off state keeps a new item out of the menu; a mixed or absent box includes it.
    const bool includeInMenu = !inMenu || inMenu->state() != NSControlStateValueOff;
    if (!m_model->GetFile().HasAccess(Vireo::DBAccess::kEditLayouts)) {
        error = Vireo::Error(kNoAccess);
    } else if (kind == kNewLayout) {
        const size_t before = m_model->GetLayoutCatalog().Count();
        // The shift applies to this one creation, so it is set back to 0 straight afterwards.
        m_model->SetShiftCount(t->NewItemShift(at));
        error = m_model->CreateNewLayout(includeInMenu);
        m_model->SetShiftCount(0);
        // The layout was made through the model, so the tree must be rebuilt before its row can be
        // looked up.
        t->RebuildTree();
        // The newest layout is taken to have the key just below the next one: if the next key is
        // 12, the new layout is 11. The count must also have grown, or a cancelled creation would
        // select an older layout.
        const uint32_t made = m_model->GetLayoutCatalog().GetNextKey() - 1;
        if (m_model->GetLayoutCatalog().Count() > before && t->GetRow(made) >= 0)
            selectRows({ size_t(t->GetRow(made)) });
        else
            refreshUI();
    } else if (kind == kNewFolder || kind == kNewSeparator) {
        Vireo::unistring name = kind == kNewFolder ? XGetResString(kStrings, kNewFolderName) : Vireo::unistring(u"-");
        if (kind == kNewFolder && !shouldCreateFolder(name))
            return;
        // The fourth argument is the reverse of includeInMenu. A negative row means nothing was
        // created, and the error is reported below.
        const int row = t->CreateNode(at, name, kind == kNewFolder, !includeInMenu, kind == kNewSeparator, error);
        if (row >= 0)
            selectRows({ size_t(row) });
        else
            refreshUI();
    }
    Report(error);
}

void TNManageLayoutsControllerMac::onNewButton(NSObject*) { newItem(kNewLayout); }

void TNManageLayoutsControllerMac::onNewMenu(NSObject* sender)
{
    auto* menu = NSDynamicCast<NSPopUpButton>(sender);
    if (!menu)
        return;
    const NSInteger index = menu->indexOfSelectedItem();
    const NSPopUpButton::Item* item = menu->itemAtIndex(index);
    // A disabled item does nothing. Index 0 becomes kind 1, matching the order in which
    // windowDidLoad fills the menu.
    if (item && item->enabled)
        newItem(int(index) + 1);
}

void TNManageLayoutsControllerMac::onEditButton(NSObject*)
{
    if (!isEditBtnEnabled() || !m_model)
        return;
    const std::vector<size_t> rows = selectedNodes();
    // The node is copied because editing may change the tree and leave a pointer into it dangling.
    const CatalogTree::Node node = *catalogTree()->GetNode(rows[0]);
    const Vireo::Error error = node.type == CatalogTree::kFolder ? m_model->EditFolder(rows[0]) : m_model->EditLayout(node.key);
    // The model is tested again because the window can be disconnected or closed during the edit,
    // which sets m_model to null.
    if (m_model) {
        tree()->RebuildTree();
        selectRows(rows);
    }
    Report(error);
}

void TNManageLayoutsControllerMac::onDoubleClick(NSObject*)
{
    NSTableView* outline = outlineView();
    const int row = outline ? treeRow(outline->clickedRow()) : -1;
    if (row < 0)
        return;
    // A folder opens or closes, as in the pickers; its name is edited by Edit.
    if (catalogTree()->GetNode(size_t(row))->type == CatalogTree::kFolder) {
        toggleFolder(row);
        selectRows({ size_t(row) });
        return;
    }
    // The clicked row has to become the sole selection first, because Edit needs exactly one row.
    // A separator is therefore selected and nothing more.
    selectRows({ size_t(row) });
    if (isEditBtnEnabled())
        onEditButton(nullptr);
}

void TNManageLayoutsControllerMac::onDuplicateButton(NSObject*)
{
    if (!isDuplicateBtnEnabled())
        return;
    Vireo::Error error;
    const std::vector<size_t> copies = tree()->DuplicateNodes(selectedNodes(), error);
    // The copies become the selection; if none were made, the original rows stay selected.
    selectRows(copies.empty() ? selectedNodes() : copies);
    Report(error);
}

void TNManageLayoutsControllerMac::onDeleteButton(NSObject*)
{
    if (!isDeleteBtnEnabled())
        return;
    const std::vector<size_t> rows = selectedNodes();
    Vireo::Error error;
    if (tree()->RemoveNodes(rows, error)) {
        const size_t count = tree()->GetNodes().size();
        // The selection moves to the row that took the first deleted one's place, or to the last
        // row. Deleting rows 3 and 4 of five leaves a count of 3, so min(3, 2) selects row 2.
        // Testing for 0 first keeps count - 1 from wrapping around.
        if (count)
            selectRows({ std::min(rows.front(), count - 1) });
        else
            selectRows({});
    } else {
        // After a failure the list is refreshed and the same rows are selected again.
        refreshUI();
        selectRows(rows);
    }
    Report(error);
}

void TNManageLayoutsControllerMac::onOpenButton(NSObject*)
{
    if (!m_model)
        return;
    std::vector<uint32_t> keys;
    // Folders and separators in the selection are passed over, so a mixed selection opens just its
    // layouts.
    for (size_t row : selectedNodes())
        if (const CatalogTree::Node* node = catalogTree()->GetNode(row); node->type == CatalogTree::kItem)
            keys.push_back(node->key);
    m_model->OpenItems(keys);
}

void TNManageLayoutsControllerMac::onIncludeInMenuButton(NSObject* sender)
{
    // The click has already moved the box to its next state when this action arrives, so the
    // selection itself is also asked whether it is mixed.
    auto* box = NSDynamicCast<NSButton>(sender);
    if (!box)
        return;
    // A click on a mixed box puts every selected layout in the menu.
    if (box->state() == NSControlStateValueMixed || selectionInMenu() == -1)
        box->setState(NSControlStateValueOn);
    setSelectionInMenu(int(box->state()));
}

void TNManageLayoutsControllerMac::onCloseButton(NSObject*)
{
    if (ManageLayoutsModel* model = m_model) {
        // The member is cleared before CloseWindow, so calls that come back during closing find no
        // model. The local copy keeps the pointer for the call itself.
        m_model = nullptr;
        model->CloseWindow();
    } else {
        close();
    }
}

NSRef<NSObject> TNManageLayoutsControllerMac::tableViewObjectValueForTableColumnRow(NSTableView& table,
    NSTableColumn* column, NSInteger row)
{
    const int at = treeRow(row);
    const CatalogTree::Node* node = at >= 0 ? catalogTree()->GetNode(size_t(at)) : nullptr;
    // Rows outside the tree, and a window with no model, are left to the base class.
    if (!node || !column || !m_model)
        return TNCatalogTreeController::tableViewObjectValueForTableColumnRow(table, column, row);
    const std::string& id = column->identifier();
    if (id == "isLayoutEnabled")
        return NSNumber::numberWithInt(tree()->IsInMenu(size_t(at)) ? 1 : 0);
    if (id == "associatedTable" || id == "menuSet") {
        // A table or menu set belongs to a layout, so folders and separators show an empty cell.
        if (node->type != CatalogTree::kItem)
            return NSString::stringWithUTF8String("");
        const Vireo::unistring text
            = id == "associatedTable" ? m_model->GetAssociatedTableName(node->key) : m_model->GetMenuSetName(node->key);
        return NSString::stringWithUTF8String(text.ToUTF8());
    }
    return TNCatalogTreeController::tableViewObjectValueForTableColumnRow(table, column, row);
}

void TNManageLayoutsControllerMac::tableViewSetObjectValueForTableColumnRow(NSTableView& table, NSObject* value,
    NSTableColumn* column, NSInteger row)
{
    auto* number = NSDynamicCast<NSNumber>(value);
    const int at = treeRow(row);
    // Text edits go to the base class; what follows handles the check box column.
    if (column && column->cellKind() == NSTableCellKind::text) {
        TNCatalogTreeController::tableViewSetObjectValueForTableColumnRow(table, value, column, row);
        return;
    }
    if (!column || column->identifier() != "isLayoutEnabled" || !number || !tree() || at < 0)
        return;
    // The box clicked may be on a row outside the selection, so the selection is saved and
    // restored. Restoring it also refreshes the list, so a row that may not be modified shows its
    // stored state again.
    const std::vector<size_t> rows = selectedNodes();
    if (tree()->IsModifiable(size_t(at)))
        Report(tree()->SetInMenu({ size_t(at) }, number->intValue() != 0));
    selectRows(rows);
}

bool TNManageLayoutsControllerMac::mayRenameRow(int row) const
{
    const CatalogTree::Node* node = tree() && row >= 0 ? tree()->GetNode(size_t(row)) : nullptr;
    // Renaming in the list is for folders; a layout goes through onEditButton instead.
    return node && node->type == CatalogTree::kFolder && !blocked() && tree()->IsModifiable(size_t(row));
}

Vireo::Error TNManageLayoutsControllerMac::renameRow(int row, const Vireo::unistring& name)
{
    return tree() ? tree()->RenameFolder(size_t(row), name) : Vireo::Error();
}

void TNManageLayoutsControllerMac::didRenameRow(int row, const Vireo::Error& error)
{
    if (tree()) {
        // The rebuild and reselection happen whether or not the rename worked, so the row shows
        // the name actually stored. The alert comes afterwards.
        tree()->RebuildTree();
        selectRows({ size_t(row) });
    }
    Report(error);
}

std::vector<size_t> TNManageLayoutsControllerMac::moveTreeNodes(const std::vector<size_t>& rows, int target, bool into,
    Vireo::Error& error)
{
    // Without a tree nothing moves, and the empty result says so.
    return tree() ? tree()->MoveNodes(rows, target, into, error) : std::vector<size_t> {};
}

void TNManageLayoutsControllerMac::didMoveTreeNodes(const std::vector<size_t>& rows, const Vireo::Error& error)
{
    selectRows(rows);
    Report(error);
}

std::string TNManageLayoutsControllerMac::pathColumnTitle() const { return XGetResString(kStrings, kPathTitle).ToUTF8(); }

std::string TNManageLayoutsControllerMac::allFoldersTitle() const
{
    return XGetResString(kStrings, kAllLayoutsTitle).ToUTF8();
}

double TNManageLayoutsControllerMac::shrinkColumnsWhenAddingPathColumn()
{
    // The returned width is what the path column can take: three columns giving up 50 each make
    // 150.
    return ResizeNamedColumns(-kPathColumnShare);
}

void TNManageLayoutsControllerMac::expandColumnsWhenRemovingPathColumn() { ResizeNamedColumns(kPathColumnShare); }

double TNManageLayoutsControllerMac::ResizeNamedColumns(double by)
{
    double freed = 0;
    if (NSTableView* outline = outlineView())
        for (const char* id : { "layoutName", "associatedTable", "menuSet" })
            if (NSTableColumn* column = outline->tableColumnWithIdentifier(id)) {
                // A negative amount narrows the columns and yields a positive total; widening by
                // 50 each yields -150, which expandColumnsWhenRemovingPathColumn ignores. A column
                // that is not found adds nothing to the total.
                column->setWidth(column->width() + by);
                freed -= by;
            }
    return freed;
}
