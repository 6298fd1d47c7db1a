#pragma once

#include "schema/CatalogTree.h"
#include "schema/TNCatalogTreeController.h"

class LayoutPickerModel;

// The layout picker: the file's layouts in their folders with their table
// occurrences, OK and Cancel. OK (and a double click) takes the selected
// layout; the default button is OK while a layout is selected, else Cancel.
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

    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger) override;

protected:
    void outlineViewSelectionDidChange() override;

private:
    void updateDefaultButton();

    LayoutPickerModel* m_model = nullptr;
    int m_currentRow = -1;
};
