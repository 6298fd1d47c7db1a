#pragma once

#include "schema/TNCatalogTreeController.h"

#include <memory>
#include <vector>

class NSControl;
class ScriptPickerModel;

// The script picker: the file's scripts in their folders, OK and Cancel.
// OK (and a double click) takes the selected script; the default button
// is OK while a script is selected, else Cancel. New makes a script (from
// its menu one with the default window's steps), Edit renames a folder,
// Delete deletes the selection, Duplicate copies it after itself; rows are
// dragged into place. A double click on a folder opens or closes it; the
// search field above the list finds scripts by name (with their paths
// beside them) and the folder pop-up narrows it to a folder. It owns its
// model.
class TNScriptPickerControllerMac : public TNCatalogTreeController {
    NS_DECLARE_CLASS(TNScriptPickerControllerMac)
public:
    static constexpr NSInteger kNewTag = 120, kNewMenuTag = 121, kEditTag = 122, kDeleteTag = 124,
                               kDuplicateTag = 125;
    static constexpr const char* kDraggedType = "ScriptPickerOutlineViewPboardType";
    // The New menu's items, by position.
    enum NewKind : int { kNewScript = 1, kNewDefaultScript = 2 };
    TNScriptPickerControllerMac();
    ~TNScriptPickerControllerMac() override;

    // Takes ownership of a ScriptPickerModel.
    void setModel(void* model) override;
    ScriptPickerModel* pickerModel() const { return m_model.get(); }
    std::string nameColumnIDString() const override { return "script"; }
    void windowDidLoad() override;
    void disconnectFromModel() override;

    bool scriptIsSelected() const;
    bool isItemSelected() const { return m_currentRow >= 0; }
    bool scriptOrFolderIsSelected() const;
    int currentRow() const { return m_currentRow; }

    std::string NewBtnToolTip() const;
    std::string DeleteBtnToolTip() const;

    void onDoubleClick(NSObject* sender);
    void chooseScript(NSObject* sender);
    // What OK does once a script is selected.
    virtual void confirmChoice();
    void onNewButton(NSObject* sender);
    void onNewMenu(NSObject* sender);
    void onEditButton(NSObject* sender);
    void onDeleteButton(NSObject* sender);
    void onDuplicateButton(NSObject* sender);
    std::string pathColumnTitle() const override;
    std::string allFoldersTitle() const override;

protected:
    // Folders of the file's own scripts are renamed in place.
    bool mayRenameRow(int treeRow) const override;
    Vireo::Error renameRow(int treeRow, const Vireo::unistring& name) override;
    void didRenameRow(int treeRow, const Vireo::Error& error) override;
    std::string draggedType() const override { return kDraggedType; }
    bool mayDragRows() const override;
    std::vector<size_t> moveTreeNodes(const std::vector<size_t>& rows, int target, bool into,
        Vireo::Error& error) override;
    void didMoveTreeNodes(const std::vector<size_t>& rows, const Vireo::Error& error) override;
    bool followsFolderStates() const override { return true; }
    void searchDidChange() override { updateDefaultButton(); }
    void outlineViewSelectionDidChange() override;
    void updateDefaultButton();
    void setCurrentRow(int row) { m_currentRow = row; }
    NSControl* control(NSInteger tag) const;
    // Whether a double click edits: with the option key down.
    virtual bool doubleClickEdits() const;
    virtual void rebuildDataSourceMenu() {}
    void newItem(int kind);
    void editScriptAsNew(uint32_t key, bool asNew);
    // Selects the row (none for -1) in the list and the tree.
    void selectRow(int row);

private:
    std::unique_ptr<ScriptPickerModel> m_model;
    int m_currentRow = -1;
};
