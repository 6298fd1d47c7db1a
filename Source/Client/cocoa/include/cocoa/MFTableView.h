#pragma once

#include "AppKit/NSMenuItemValidation.h"
#include "AppKit/NSTableView.h"

#include <vector>

class CocoaTableDataSource;

// The list table of the dialogs: focus and keys reach the dialog as
// notifications, Control-Up and Control-Down reorder the selection as a
// drag would, Control-Space acts as a double click. Copy and Paste are the
// dialog's commands, enabled as its update handlers say.
class MFTableView : public NSTableView, public NSMenuItemValidation {
    NS_DECLARE_CLASS(MFTableView)
public:
    NSInteger clickedRow() const override;
    NSInteger clickedColumn() const override;
    NSInteger firstSelectedRow() const { return selectedRow(); }
    bool incrementRecursiveCount() { return m_recursion++ > 0; }
    void decrementRecursiveCount() { --m_recursion; }
    CocoaTableDataSource* tableDataSource() const;

    // Keeps the data source alive as long as the table (the associated object).
    void setOwnedDataSource(NSRef<NSObject> dataSource) { m_ownedDataSource = std::move(dataSource); }

    bool becomeFirstResponder();
    void keyDown(NSEvent& event) override;
    bool performKeyEquivalent(NSEvent& event) override;
    bool validateMenuItem(NSMenuItem& item) const override;
    void copy(NSObject*);
    void paste(NSObject*);

private:
    bool reorderByKey(bool up);

    bool m_forceClickedToSelection = false;
    int m_recursion = 0;
    NSRef<NSObject> m_ownedDataSource;
};
