/*
 * Feeds an NSOutlineView from a tree of SEItem nodes by acting as the view's data source. A new
 * model rebuilds the items, then reloads the view, then runs the didRebuildItems hook. The data
 * source answers map a null item, or one that is not an SEItem, to the root of the tree.
 */
#include "scripts/TNOutlineViewController.h"

#include "AppKit/NSString.h"

NS_DEFINE_CLASS_FACTORY(TNOutlineViewController, NSObject, nullptr)

TNOutlineViewController::~TNOutlineViewController()
{
    if (m_outlineView && m_outlineView->outlineDataSource() == this)
        m_outlineView->setOutlineDataSource(nullptr);
}

// The old view is released only if this controller is still its data source, so a source set by
// someone else stays. Null just detaches.
void TNOutlineViewController::setOutlineView(NSOutlineView* view)
{
    if (m_outlineView && m_outlineView->outlineDataSource() == this)
        m_outlineView->setOutlineDataSource(nullptr);
    m_outlineView = view;
    if (m_outlineView)
        m_outlineView->setOutlineDataSource(this);
}

SETreeController& TNOutlineViewController::treeController()
{
    // Built on first use, so the pointer may still be null elsewhere; go through this method.
    if (!m_treeController)
        m_treeController = NSMake<SETreeController>();
    return *m_treeController;
}

void TNOutlineViewController::setModel(NSObject* model)
{
    if (model == m_model)
        return;
    m_model = model;
    reloadModel();
}

void TNOutlineViewController::reloadModel()
{
    // The items come first because the reload makes the view ask for them again. The hook runs
    // last, with or without a view.
    rebuildItems();
    if (m_outlineView)
        m_outlineView->reloadData();
    didRebuildItems();
}

bool TNOutlineViewController::hasItems() { return treeController().rootNode()->numberOfChildren(true) > 0; }

SEItem* TNOutlineViewController::selectedItem()
{
    SEItem* root = treeController().rootNode();
    // A negative row means nothing is selected; the root then stands in, so callers need no
    // separate case.
    if (!m_outlineView || m_outlineView->selectedRow() < 0)
        return root;
    auto* item = NSDynamicCast<SEItem>(m_outlineView->itemAtRow(m_outlineView->selectedRow()));
    return item ? item : root;
}

SEItem* TNOutlineViewController::itemOrRoot(NSObject* item)
{
    auto* seItem = NSDynamicCast<SEItem>(item);
    return seItem ? seItem : treeController().rootNode();
}

NSInteger TNOutlineViewController::outlineViewNumberOfChildrenOfItem(NSOutlineView&, NSObject* item)
{
    return NSInteger(itemOrRoot(item)->numberOfChildren(false));
}

NSObject* TNOutlineViewController::outlineViewChildOfItem(NSOutlineView&, NSInteger index, NSObject* item)
{
    const std::vector<SEItem*> children = itemOrRoot(item)->sortedChildren(false);
    // With 3 children, index 3 or -1 gives null instead of reading past the vector.
    return index >= 0 && size_t(index) < children.size() ? children[size_t(index)] : nullptr;
}

bool TNOutlineViewController::outlineViewIsItemExpandable(NSOutlineView&, NSObject* item)
{
    SEItem* node = itemOrRoot(item);
    // A node of the expandable type counts as expandable even while it has no children. A null
    // item, meaning the root, does not get that exception.
    return node->numberOfChildren(false) > 0 || (item && node->type() == SEItem::kExpandable);
}

NSRef<NSObject> TNOutlineViewController::outlineViewObjectValueForTableColumnByItem(NSOutlineView&, NSTableColumn*,
    NSObject* item)
{
    return NSString::stringWithUTF8String(itemOrRoot(item)->label());
}
