#pragma once

#include "scripts/SETreeController.h"

#include "AppKit/NSTableView.h"

// Serves an item tree to an outline view: only visible children, in
// order; folders of type 1 open even without children. Subclasses build
// the tree in rebuildItems.
class TNOutlineViewController : public NSObject, public NSOutlineViewDataSource {
    NS_DECLARE_CLASS(TNOutlineViewController)
public:
    ~TNOutlineViewController() override;

    NSOutlineView* outlineView() const { return m_outlineView; }
    void setOutlineView(NSOutlineView* view);
    // Made on first use; invalidateItems drops it (the next use starts empty).
    SETreeController& treeController();
    void invalidateItems() { m_treeController = nullptr; }

    NSObject* model() const { return m_model; }
    void setModel(NSObject* model);
    void reloadModel();
    virtual void rebuildItems() {}
    virtual void didRebuildItems() {}

    bool hasItems();
    // The selected row's item, or the root when no row is selected.
    SEItem* selectedItem();
    virtual std::vector<SEItem*> selectedItems() { return {}; }

    NSInteger outlineViewNumberOfChildrenOfItem(NSOutlineView&, NSObject* item) override;
    NSObject* outlineViewChildOfItem(NSOutlineView&, NSInteger index, NSObject* item) override;
    bool outlineViewIsItemExpandable(NSOutlineView&, NSObject* item) override;
    NSRef<NSObject> outlineViewObjectValueForTableColumnByItem(NSOutlineView&, NSTableColumn*, NSObject* item) override;

private:
    SEItem* itemOrRoot(NSObject* item);

    NSOutlineView* m_outlineView = nullptr;
    NSRef<SETreeController> m_treeController;
    NSObject* m_model = nullptr;
};
