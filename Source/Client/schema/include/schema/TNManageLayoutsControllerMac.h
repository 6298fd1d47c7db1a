#pragma once

#include "schema/TNCatalogTreeController.h"

#include "AppKit/NSDragging.h"
#include "AppKit/NSTableView.h"

#include <cstdint>
#include <string>
#include <vector>

class ManageLayoutsModel;
class LayoutCatalogTree;

// The Manage Layouts window: the file's layouts, folders and separators
// with the table occurrence and menu set of each layout; buttons to
// create, edit, duplicate, delete and open, a check box and a column that
// keep layouts in the Layouts menu, and reordering by drag. The model is
// the file's manager's; the window holds it until it closes.
class TNManageLayoutsControllerMac : public TNCatalogTreeController {
    NS_DECLARE_CLASS(TNManageLayoutsControllerMac)
public:
    enum : NSInteger { kNewTag = 101, kNewMenuTag = 102, kEditTag = 103, kDuplicateTag = 104, kDeleteTag = 105,
        kOpenTag = 106, kInMenuTag = 107, kCloseTag = 108 };
    // The kinds the New menu makes, as its items' positions from 1.
    enum NewKind : int { kNewLayout = 1, kNewFolder = 2, kNewSeparator = 3 };
    static constexpr const char* kDraggedType = "ManageLayoutsOutlineViewPboardType";

    void setModel(void* model) override;
    ManageLayoutsModel* manageModel() const { return m_model; }
    std::string nameColumnIDString() const override { return "layoutName"; }
    void windowDidLoad() override;
    void disconnectFromModel() override;

    // The selected rows, ascending.
    std::vector<size_t> selectedNodes() const;
    bool isItemSelected() const;
    bool isEditBtnEnabled() const;
    bool isDuplicateBtnEnabled() const;
    bool isDeleteBtnEnabled() const;
    bool isOpenBtnEnabled() const;
    bool IsNewLayoutMenuItemAvailable() const;
    // 1 in the menu, 0 not, -1 mixed; the check box's state without selection.
    int selectionInMenu() const;
    void setSelectionInMenu(int state);
    Vireo::unistring windowTitle() const;

    void newItem(int kind);
    void onNewButton(NSObject* sender);
    void onNewMenu(NSObject* sender);
    void onEditButton(NSObject* sender);
    void onDeleteButton(NSObject* sender);
    void onDuplicateButton(NSObject* sender);
    void onOpenButton(NSObject* sender);
    void onIncludeInMenuButton(NSObject* sender);
    void onDoubleClick(NSObject* sender);
    void onCloseButton(NSObject* sender);
    // The buttons follow the selection, the script state and modal windows.
    void updateButtons();

    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger) override;
    void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject*, NSTableColumn*, NSInteger) override;

    std::string pathColumnTitle() const override;
    std::string allFoldersTitle() const override;

protected:
    // Folders are renamed in place while no script or modal window blocks.
    bool mayRenameRow(int treeRow) const override;
    Vireo::Error renameRow(int treeRow, const Vireo::unistring& name) override;
    void didRenameRow(int treeRow, const Vireo::Error& error) override;
    std::string draggedType() const override { return kDraggedType; }
    bool mayDragRows() const override { return tree() && !blocked(); }
    std::vector<size_t> moveTreeNodes(const std::vector<size_t>& rows, int target, bool into,
        Vireo::Error& error) override;
    void didMoveTreeNodes(const std::vector<size_t>& rows, const Vireo::Error& error) override;
    void outlineViewSelectionDidChange() override;
    bool followsFolderStates() const override { return true; }
    double shrinkColumnsWhenAddingPathColumn() override;
    void expandColumnsWhenRemovingPathColumn() override;

private:
    // Widens (or narrows) the name, table and menu set columns; the width
    // the others lost.
    double ResizeNamedColumns(double by);
    LayoutCatalogTree* tree() const;
    NSControl* control(NSInteger tag) const;
    bool blocked() const;
    // Reloads the list with these rows selected.
    void selectRows(const std::vector<size_t>& rows);
    bool shouldCreateFolder(Vireo::unistring& name);

    ManageLayoutsModel* m_model = nullptr;
    NSIndexSet m_rowSelection;
};
