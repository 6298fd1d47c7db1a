#pragma once

#include "schema/TNCatalogTreeController.h"

#include <memory>

class NSControl;
class ScriptPickerModel;

// The script picker: the file's scripts in their folders, OK and Cancel.
// OK (and a double click) takes the selected script; the default button
// is OK while a script is selected, else Cancel. New makes a script (from
// its menu one with the default window's steps), Edit renames a folder,
// Delete deletes the selection. It owns its model.
class TNScriptPickerControllerMac : public TNCatalogTreeController {
    NS_DECLARE_CLASS(TNScriptPickerControllerMac)
public:
    static constexpr NSInteger kNewTag = 120, kNewMenuTag = 121, kEditTag = 122, kDeleteTag = 124;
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

protected:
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
