#pragma once

#include "schema/TNCatalogTreeController.h"

#include <memory>

class ScriptPickerModel;

// The script picker: the file's scripts in their folders, OK and Cancel.
// OK (and a double click) takes the selected script; the default button
// is OK while a script is selected, else Cancel. It owns its model.
class TNScriptPickerControllerMac : public TNCatalogTreeController {
    NS_DECLARE_CLASS(TNScriptPickerControllerMac)
public:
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

    void onDoubleClick(NSObject* sender);
    void chooseScript(NSObject* sender);
    // What OK does once a script is selected.
    virtual void confirmChoice();

protected:
    void outlineViewSelectionDidChange() override;
    void updateDefaultButton();
    void setCurrentRow(int row) { m_currentRow = row; }

private:
    std::unique_ptr<ScriptPickerModel> m_model;
    int m_currentRow = -1;
};
