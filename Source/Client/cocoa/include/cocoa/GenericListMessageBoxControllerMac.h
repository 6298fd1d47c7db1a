/*
 * Declares the controller that puts a GenericListMessageBoxModel on screen. It is both data source
 * and delegate for a table, so rows are asked from it and selection changes are reported to it.
 */
#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSTableView.h"

class GenericListMessageBoxModel;
class NSButton;
class NSTextField;

// The window of a list message box: the preamble, the list, OK and the
// alternate button. A double click is OK where items can be chosen.
class GenericListMessageBoxControllerMac : public TNDialogControllerMac, public NSTableViewDataSource,
                                           public NSTableViewDelegate {
    NS_DECLARE_CLASS(GenericListMessageBoxControllerMac)
public:
    static constexpr NSInteger kListTag = 100, kPreambleTag = 101, kOKTag = 1, kAlternateTag = 3;

    // The pointer is untyped, so the compiler cannot check that a caller passes the
    // GenericListMessageBoxModel that m_model expects.
    void setModel(void* model) override;
    void windowDidLoad() override;
    void Disconnect();

    void OnOKPressed(NSObject* sender);
    void OnAlternate(NSObject* sender);
    void OnTableDoubleClick(NSObject* sender);

    NSTableView* tableView() const { return m_table; }
    NSButton* okButton() const { return m_ok; }
    NSButton* alternateButton() const { return m_alternate; }
    NSTextField* preambleText() const { return m_preamble; }
    Vireo::unistring helpContextID() const override;

    NSInteger numberOfRowsInTableView(NSTableView& table) override;
    // Table rows count from 0, as the model's do: with 3 items, RowIsValid accepts 0 to 2.
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView& table, NSTableColumn* column, NSInteger row) override;
    // NSTableView reports selection changes made in code as well as by the user, so selecting rows
    // from the model can lead back here.
    void tableViewSelectionDidChange(NSTableView& table) override;

private:
    void SetupButtons();
    void SyncListboxSelectionToModel();
    void SyncModelToListboxSelection();
    void MaintainSelectionEnablements();

    GenericListMessageBoxModel* m_model = nullptr;
    NSTableView* m_table = nullptr;
    NSTextField* m_preamble = nullptr;
    NSButton* m_ok = nullptr;
    NSButton* m_alternate = nullptr;
    bool m_keepSyncingModelToSelection = false;
};
