#pragma once

#include "Lattice/IView.h"

#include "AppKit/NSAccessibility.h"
#include "AppKit/NSObject.h"

// The native element of a view of the tree: answers for the view by its id,
// so it outlives the view harmlessly. Its children are the elements of the
// view's children that have accessibility objects.
class AccessibilityWrapper : public NSObject, public NSAccessibilityElement {
    NS_DECLARE_CLASS(AccessibilityWrapper)
public:
    // The parent (the native view of a root, or the parent's element) is not retained.
    AccessibilityWrapper(IView::ViewID id, int32_t viewType, NSObject* parent)
        : m_id(id), m_viewType(viewType), m_parent(parent)
    {
    }

    IView::ViewID viewID() const { return m_id; }
    int32_t viewType() const { return m_viewType; }
    NSObject* accessibilityParent() const { return m_parent; }

    bool accessibilityIsIgnored() const override { return false; }
    std::vector<NSObject*> accessibilityChildren() override;
    NSObject* accessibilityHitTest(CGPoint) override { return this; }

private:
    IView::ViewID m_id;
    int32_t m_viewType;
    NSObject* m_parent;
};
