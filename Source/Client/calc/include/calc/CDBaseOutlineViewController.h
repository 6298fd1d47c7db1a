#pragma once

#include "AppKit/NSTableView.h"
#include "AppKit/NSTextFieldDelegate.h"
#include "Plinth/unistring.h"
#include "calc/CDOutlineItem.h"
#include "cocoa/TNOutlineView.h"

#include <string>
#include <vector>

class CalcModel;
class CalcViewStringSettingProtocol;
class CDSearchField;
class ICalcCompletionResult;
class IFieldResult;
class NSEvent;
class NSTextView;

// A list of the calculation dialog with its search field: rows asked of the
// model, filtered by the search text; a chosen row goes into the formula.
// Category rows hold the rows below them and open and close.
class CDBaseOutlineViewController : public NSObject,
                                    public NSTableViewDataSource,
                                    public NSTableViewDelegate,
                                    public NSTextFieldDelegate,
                                    public TNOutlineViewDelegate {
    NS_DECLARE_CLASS(CDBaseOutlineViewController)
public:
    enum ItemType { kCategoryItem = SEItem::kCategory, kFieldItem = 6, kFunctionItem = 7 };
    using Item = CDOutlineItem;

    CDBaseOutlineViewController();
    ~CDBaseOutlineViewController() override;

    // Connects the list and its search field (the nib's outlets).
    virtual void awakeFromNib(TNOutlineView* outlineView, CDSearchField* searchField);
    virtual void setModel(CalcModel* model) { m_model = model; }
    CalcModel* model() const { return m_model; }
    TNOutlineView* outlineView() const { return m_outlineView; }
    CDSearchField* searchField() const { return m_searchField; }
    NSTextView* calcEdit() const { return m_calcEdit; }
    void setCalcEdit(NSTextView* textView) { m_calcEdit = textView; }
    CalcViewStringSettingProtocol* delegateForCalc() const { return m_delegateForCalc; }
    void setDelegateForCalc(CalcViewStringSettingProtocol* delegate) { m_delegateForCalc = delegate; }
    Vireo::unistring searchText() const;

    // Rebuilds the rows and scrolls to the first.
    void ReloadFromModel();
    void reloadModel();
    void ClearSearchField();

    // The rows shown, category rows followed by their open children.
    const std::vector<Item*>& rows() const { return m_rows; }
    Item* itemAtRow(NSInteger row) const;
    NSInteger rowForItem(const Item* item) const;
    void setItemExpanded(Item& item, bool expanded);
    void setAllExpanded(bool expanded);
    NSInteger numberOfVisibleLeaves() const;
    NSInteger indexOfFirstLeafRow() const;
    void selectFirstLeafRow();

    // The search field's commands; true when handled.
    bool controlTextViewDoCommandBySelector(SEL command);
    // Keys in the list: Return and Enter insert the selected row.
    bool outlineViewKeyDown(TNOutlineView&, NSEvent& event) override;
    void outlineViewDoubleClicked(NSObject* sender);
    virtual void doubleClickActionForRow(NSInteger) {}

    void controlTextDidChange(NSTextField& field) override;
    NSInteger numberOfRowsInTableView(NSTableView&) override;
    NSRef<NSObject> tableViewObjectValueForTableColumnRow(NSTableView&, NSTableColumn*, NSInteger row) override;
    void tableViewWillDisplayCellForTableColumnRow(NSTableView&, NSTableCellAppearance& appearance, NSTableColumn*,
        NSInteger row) override;

protected:
    virtual void rebuildItems() = 0;
    virtual void didRebuildItems() {}
    void invalidateItems();
    // The tree's root; its children are the top rows in their order.
    SEItem& rootItem() { return *m_root; }
    // A new row of the type, last among the parent's children.
    static Item& addItem(SEItem& parent, NSInteger type);
    // Shows the rows anew after items were added, opened or closed.
    void refreshRows();

private:
    CalcModel* m_model = nullptr;
    TNOutlineView* m_outlineView = nullptr;
    CDSearchField* m_searchField = nullptr;
    NSTextView* m_calcEdit = nullptr;
    CalcViewStringSettingProtocol* m_delegateForCalc = nullptr;
    NSRef<SEItem> m_root;
    std::vector<Item*> m_rows;
};
