#pragma once

#include "AppKit/NSTableView.h"

#include <optional>

class NSEvent;

// What a table or outline with toggling check boxes asks its delegate:
// the check box values by row, whether a row is enabled (none: all are),
// and optionally one call for several rows.
class TNXTableViewDelegate {
public:
    virtual NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger) = 0;
    virtual void tableViewSetObjectValueForTableColumnRow(NSTableView&, NSObject*, NSTableColumn*, NSInteger) = 0;
    // False when the delegate does not take several rows at once.
    virtual bool tableViewSetObjectValueForTableColumnRowIndexes(NSTableView&, NSObject*, NSTableColumn*,
        const NSIndexSet&)
    {
        return false;
    }
    virtual std::optional<bool> tableViewIsRowEnabled(NSTableView&, NSInteger) { return std::nullopt; }

protected:
    ~TNXTableViewDelegate() = default;
};

// The companion of a TNXTableView or TNXOutlineView: toggles a check box
// for the whole selection by a click or by the space bar.
class TableView_Private : public NSObject {
    NS_DECLARE_CLASS(TableView_Private)
public:
    explicit TableView_Private(NSTableView* table) : m_tableView(table) {}

    bool handleMouseDown(NSEvent& event);
    bool handleMouseUp(NSEvent& event);
    bool handleKeyDown(NSEvent& event);
    void handleSpaceKey();
    int firstColumnWithCheckBoxes() const;
    NSRef<NSObject> checkboxValueForTableColumnRow(NSTableColumn* column, NSInteger row);
    void setCheckboxValueForTableColumnRowIndexes(NSObject* value, NSTableColumn* column, const NSIndexSet& rows);

private:
    TNXTableViewDelegate* delegate() const;
    bool cellUnder(NSEvent& event, NSInteger& row, NSInteger& column) const;

    NSTableView* m_tableView;
    NSInteger m_lastRow = -1;
    NSInteger m_lastColumn = -1;
    double m_lastKeyDownTime = 0;
};

class TNXTableView : public NSTableView {
    NS_DECLARE_CLASS(TNXTableView)
public:
    TNXTableView() : m_private(NSMake<TableView_Private>(this)) {}
    void mouseDown(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    void keyDown(NSEvent& event) override;

private:
    NSRef<TableView_Private> m_private;
};

class TNXOutlineView : public NSOutlineView {
    NS_DECLARE_CLASS(TNXOutlineView)
public:
    TNXOutlineView() : m_private(NSMake<TableView_Private>(this)) {}
    void mouseDown(NSEvent& event) override;
    void mouseUp(NSEvent& event) override;
    void keyDown(NSEvent& event) override;

private:
    NSRef<TableView_Private> m_private;
};
