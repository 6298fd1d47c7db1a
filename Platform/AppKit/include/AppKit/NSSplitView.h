#pragma once

#include "AppKit/NSView.h"

class NSSplitView;

// What a split view asks about its dividers; coordinates run along the
// split view's width.
class NSSplitViewDelegate {
public:
    virtual bool splitViewCanCollapseSubview(NSSplitView&, NSView*) { return false; }
    virtual bool splitViewShouldCollapseSubviewForDoubleClickOnDividerAtIndex(NSSplitView&, NSView*, NSInteger)
    {
        return true;
    }
    virtual double splitViewConstrainMinCoordinateOfSubviewAt(NSSplitView&, double proposed, NSInteger)
    {
        return proposed;
    }
    virtual double splitViewConstrainMaxCoordinateOfSubviewAt(NSSplitView&, double proposed, NSInteger)
    {
        return proposed;
    }
    // True when the delegate laid the subviews out itself after a resize.
    virtual bool splitViewResizeSubviewsWithOldSize(NSSplitView&, CGSize) { return false; }
    virtual void splitViewDidResizeSubviews(NSSplitView&) {}

protected:
    ~NSSplitViewDelegate() = default;
};

// Subviews side by side, with dividers between them that the user drags. A
// collapsed subview is hidden; its divider stands at the edge.
class NSSplitView : public NSView {
    NS_DECLARE_CLASS(NSSplitView)
public:
    NSSplitViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(NSSplitViewDelegate* delegate) { m_delegate = delegate; }
    double dividerThickness() const { return 1; }

    // The divider's left edge: the right edge of the subview before it.
    double positionOfDividerAtIndex(NSInteger index) const;
    // Moves the divider; the two subviews beside it share the change.
    void setPositionOfDividerAtIndex(double position, NSInteger index);
    bool isSubviewCollapsed(const NSView* subview) const;
    // Fills the width with the visible subviews, the last taking the rest.
    void adjustSubviews();
    // A new frame: the delegate lays the subviews out, or adjustSubviews.
    void resizeToFrame(CGRect frame);

    // The mouse's ways with a divider: a drag within the delegate's limits
    // (past the maximum a collapsible subview after it collapses), and a
    // double click that collapses when the delegate allows.
    void dragDividerToPosition(NSInteger index, double position);
    void doubleClickDivider(NSInteger index);

private:
    void didResize();

    NSSplitViewDelegate* m_delegate = nullptr;
};
