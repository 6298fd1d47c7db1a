#pragma once

#include "scripts/TriggerDialogModel.h"

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSTableView.h"

class NSButton;

// The trigger setup window: the events with a check box each, the selected
// event's texts and script, and its browse and find mode check boxes.
class TNScriptTriggerSetupControllerMac : public TNDialogControllerMac, public NSTableViewDataSource,
                                          public NSTableViewDelegate {
    NS_DECLARE_CLASS(TNScriptTriggerSetupControllerMac)
public:
    enum Tag : NSInteger { kTable = 100, kEventName = 101, kEventDescription = 102, kResultDescription = 103,
        kScriptName = 104, kSelectButton = 105, kBrowseCheckbox = 106, kFindCheckbox = 107 };

    ~TNScriptTriggerSetupControllerMac() override;

    // The model stays its creator's.
    void setModel(void* model) override;
    TriggerDialogModel* triggerModel() const { return m_triggerModel; }
    void disconnectFromModel();
    void windowDidLoad() override;
    int currentRow() const { return m_currentRow; }

    NSInteger numberOfRowsInTableView(NSTableView& table) override;
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView& table, NSTableColumn* column, NSInteger row) override;
    // A click into a row's check box.
    void tableViewSetObjectValueForTableColumnRow(NSTableView& table, NSObject* value, NSTableColumn* column,
        NSInteger row) override;
    // The event of a row that cannot be used is grey.
    void tableViewWillDisplayCellForTableColumnRow(NSTableView& table, NSTableCellAppearance& appearance,
        NSTableColumn* column, NSInteger row) override;
    bool tableViewShouldSelectRow(NSTableView& table, NSInteger row) override;
    void tableViewSelectionDidChange(NSTableView& table) override;

    bool isOnPanelSwitchDisabled(int row) const;
    bool eventIsSelected() const { return m_currentRow >= 0; }
    Vireo::unistring eventName() const { return currentText(&TriggerDialogModel::EventNameForIndex); }
    Vireo::unistring eventDescription() const { return currentText(&TriggerDialogModel::EventDescriptionForIndex); }
    Vireo::unistring resultDescription() const { return currentText(&TriggerDialogModel::ResultDescriptionForIndex); }
    Vireo::unistring scriptName() const { return currentText(&TriggerDialogModel::ScriptNameForIndex); }

    void OnListCheckbox(NSObject* sender);
    void OnBrowseCheckbox(NSObject* sender);
    void OnFindCheckbox(NSObject* sender);
    void OnSelectButton(NSObject* sender);
    void OnTableDoubleClick(NSObject* sender);
    void PutUpSelectScriptDialogForRow(int row);

private:
    using RowText = void (TriggerDialogModel::*)(int, Vireo::unistring&) const;
    Vireo::unistring currentText(RowText text) const;
    NSTableView* tableView() const;
    NSButton* button(NSInteger tag) const;
    // The texts and check boxes show the current row.
    void showSelection();
    void toggleTriggerFlag(uint32_t flag);

    TriggerDialogModel* m_triggerModel = nullptr;
    int m_currentRow = -1;
};
