#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSTableView.h"
#include "AppKit/NSWindow.h"

class InsertFromIndexModel;

// The Insert from Index window: the list of index values, the individual
// words switch, OK and Cancel. A double click on a value is OK.
class InsertFromIndexControllerMac : public TNDialogControllerMac, public NSTableViewDataSource,
                                     public NSTableViewDelegate {
    NS_DECLARE_CLASS(InsertFromIndexControllerMac)
public:
    static constexpr int kListTag = 100, kWordsTag = 101;

    void setModel(void* model) override;
    void disconnectFromModel();
    InsertFromIndexModel* indexModel() const { return m_model; }
    void windowDidLoad() override;
    // A row chosen in the list (as a click does).
    void chooseRow(int row);
    void toggleIndividualWords();
    void toggleIndividualWordsAction(NSObject* sender);
    int selectedRow() const { return m_selected; }
    // OK and a double click: the chosen row is pasted, then the window ends with OK.
    void pasteAndClose(NSObject* sender);

    NSInteger numberOfRowsInTableView(NSTableView& table) override;
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView& table, NSTableColumn* column, NSInteger row) override;
    void tableViewSelectionDidChange(NSTableView& table) override;

private:
    NSTableView* list() const;
    // The list and the switch show the model.
    void showModel();

    InsertFromIndexModel* m_model = nullptr;
    int m_selected = -1;
};
