#pragma once

#include "schema/TNCatalogTreeController.h"

#include <memory>
#include <string>

class ScriptPickerMultipleModel;

// Ticking scripts of a file in their folder tree: the column "import"
// holds a check box for each script. OK (the default button while a
// script is ticked) writes the ticked scripts to the caller's list. It
// owns its model.
class TNScriptPickerMultipleControllerMac : public TNCatalogTreeController {
    NS_DECLARE_CLASS(TNScriptPickerMultipleControllerMac)
public:
    static constexpr NSInteger kFileNameTag = 130;

    TNScriptPickerMultipleControllerMac();
    ~TNScriptPickerMultipleControllerMac() override;

    // Takes ownership of a ScriptPickerMultipleModel.
    void setModel(void* model) override;
    ScriptPickerMultipleModel* pickerModel() const { return m_model.get(); }
    std::string nameColumnIDString() const override { return "script"; }
    std::string pathColumnIDString() const { return "path"; }
    void windowDidLoad() override;
    void disconnectFromModel() override;

    bool itemSelectedForImport() const;
    const std::string& fileName() const { return m_fileName; }
    const NSIndexSet& rowSelection() const { return m_rowSelection; }

    void chooseScripts(NSObject* sender);

    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger) override;
    void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject*, NSTableColumn*, NSInteger) override;
    void tableViewWillDisplayCellForTableColumnRow(NSTableView&, NSTableCellAppearance&, NSTableColumn*,
        NSInteger) override;

protected:
    void outlineViewSelectionDidChange() override;

private:
    // A script this account may change: the only rows with a tick.
    bool hasWriteAccess(NSInteger row) const;

    std::unique_ptr<ScriptPickerMultipleModel> m_model;
    NSIndexSet m_rowSelection;
    std::string m_fileName;
};
