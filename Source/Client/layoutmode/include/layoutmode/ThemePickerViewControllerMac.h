/*
 * Connects a dialog window to a ThemePickerModel. As the table's data source, the controller
 * supplies the row count and the cell values, and edits come back through the set-value method.
 * The model is held by bare pointer, so it has to outlive the controller's use of it.
 */
#pragma once

#include "cocoa/TNDialogControllerMac.h"

#include "AppKit/NSTableView.h"

class NSButton;
class NSTextField;
class ThemePickerModel;

// The theme picker's window: the label naming the file, the themes with
// their check boxes, and OK, which needs a theme checked.
class ThemePickerViewControllerMac : public TNDialogControllerMac, public NSTableViewDataSource,
                                     public NSTableViewDelegate {
    NS_DECLARE_CLASS(ThemePickerViewControllerMac)
public:
    static constexpr NSInteger kOKTag = 1, kCancelTag = 2, kFileNameTag = 101, kThemesTag = 105;

    // Disconnects while the controller is still whole, since a table that outlived it could
    // otherwise call it as data source or delegate.
    ~ThemePickerViewControllerMac() override { disconnectTableView(); }

    // The parameter carries no type, so the compiler cannot check that it is the ThemePickerModel
    // that m_model expects.
    void setModel(void* model) override;
    void windowDidLoad() override;
    void disconnectTableView();
    void OnOKPressed(NSObject* sender);

    NSButton* okButton() const { return m_ok; }
    NSButton* cancelButton() const { return m_cancel; }
    NSTableView* themesTableView() const { return m_themes; }
    NSTableColumn* importColumn() const { return m_importColumn; }
    NSTableColumn* themeNameColumn() const { return m_nameColumn; }
    NSTextField* fileNameLabel() const { return m_fileName; }

    NSInteger numberOfRowsInTableView(NSTableView& table) override;
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView& table, NSTableColumn* column, NSInteger row) override;
    void tableViewSetObjectValueForTableColumnRow(NSTableView& table, NSObject* value, NSTableColumn* column,
        NSInteger row) override;

private:
    ThemePickerModel* m_model = nullptr;
    NSButton* m_ok = nullptr;
    NSButton* m_cancel = nullptr;
    NSTableView* m_themes = nullptr;
    NSTableColumn* m_importColumn = nullptr;
    NSTableColumn* m_nameColumn = nullptr;
    NSTextField* m_fileName = nullptr;
};
