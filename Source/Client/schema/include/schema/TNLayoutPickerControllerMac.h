#pragma once

#include "schema/CatalogTree.h"
#include "schema/TNCatalogTreeController.h"

class LayoutPickerModel;

// The layout picker: the file's layouts in their folders with their table
// occurrences, OK and Cancel. OK (and a double click) takes the selected
// layout; a double click on a folder opens or closes it. The search field
// and the folder pop-up narrow the list. The default button is OK while a
// layout is selected, else Cancel.
class TNLayoutPickerControllerMac : public TNCatalogTreeController {
    NS_DECLARE_CLASS(TNLayoutPickerControllerMac)
public:
    // The model (a LayoutPickerModel) stays the caller's.
    void setModel(void* model) override;
    std::string nameColumnIDString() const override { return "layoutName"; }
    void windowDidLoad() override;
    void disconnectFromModel() override;

    bool isLayoutSelected() const;
    bool isSeparatorNode(const CatalogTree::Node& node) const;
    int currentRow() const { return m_currentRow; }
    void OnOKAction(NSObject* sender);
    void onDoubleClick(NSObject* sender);
    std::string pathColumnTitle() const override;
    std::string allFoldersTitle() const override;

    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger) override;

protected:
    bool followsFolderStates() const override { return true; }
    void outlineViewSelectionDidChange() override;
    void searchDidChange() override { updateDefaultButton(); }

private:
    void updateDefaultButton();

    LayoutPickerModel* m_model = nullptr;
    int m_currentRow = -1;
};
