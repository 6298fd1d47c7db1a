#pragma once

#include "AppKit/NSTableView.h"
#include "framework/CMacMessageMap.h"

#include <cstdint>
#include <string>

class CMacCmdTarget;
class CMacListCtrl;

// The notification record a control sends with message 78 and 1529: the
// notification header and the result slot, the two linked through the
// record the message map hands to handlers.
struct CocoaMacExtras {
    int64_t result = 0;
    MacNMHDR header;
    MAC_NOTIFY notify;
};
CocoaMacExtras* InitMacExtras(CocoaMacExtras* record, int64_t id, int code, NSObject* object);

// The data source of a dialog's list table: answers the table from the
// list control's model and reorders rows by drag and drop within the table.
class CocoaTableDataSource : public NSObject, public NSTableViewDataSource {
    NS_DECLARE_CLASS(CocoaTableDataSource)
public:
    CocoaTableDataSource(CMacCmdTarget* target, CMacListCtrl* control);

    CMacCmdTarget* cppCmdTargetPtr() const { return m_target; }
    CMacListCtrl* cppTableCntlPtr() const { return m_control; }
    const std::string& dragString() const { return m_dragString; }
    bool reorderBySwap() const { return m_bySwap; }
    bool allowReorder() const { return m_allowReorder; }
    void setAllowReorderBySwap(bool allow, bool bySwap) { m_allowReorder = allow; m_bySwap = bySwap; }
    bool cellExpansion() const { return m_cellExpansion; }
    void setCellExpansion(bool on) { m_cellExpansion = on; }
    void setPointerRow(int row) { m_pointerRow = row; }

    NSInteger numberOfRowsInTableView(NSTableView& table) override;
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView& table, NSTableColumn* column, NSInteger row) override;
    void tableViewSetObjectValueForTableColumnRow(NSTableView& table, NSObject* value, NSTableColumn* column,
        NSInteger row) override;
    // Bold, italic, grey, indent, the row's image and separator rows.
    void tableViewWillDisplayCellForTableColumnRow(NSTableView& table, NSTableCellAppearance& look,
        NSTableColumn* column, NSInteger row) override;
    bool tableViewWriteRowsWithIndexesToPasteboard(NSTableView& table, const NSIndexSet& rows, NSPasteboard& board) override;
    NSDragOperation tableViewValidateDropProposedRowProposedDropOperation(NSTableView& table, NSDraggingInfo& info,
        NSInteger row, NSTableViewDropOperation operation) override;
    bool tableViewAcceptDropRowDropOperation(NSTableView& table, NSDraggingInfo& info, NSInteger row,
        NSTableViewDropOperation operation) override;

    bool tableViewShouldSelectRow(NSTableView& table, NSInteger row);
    void tableViewDidClickTableColumn(NSTableView& table, NSTableColumn* column);
    // The column-0 text for type-to-select; empty for separators.
    std::string tableViewTypeSelectStringForTableColumnRow(NSTableView& table, NSTableColumn* column, NSInteger row);

private:
    void notifySelection(NSTableView& table);

    CMacCmdTarget* m_target;
    CMacListCtrl* m_control;
    std::string m_dragString;
    bool m_cellExpansion = true;
    bool m_allowReorder = false;
    bool m_bySwap = false;
    int m_pointerRow = 0;
};
