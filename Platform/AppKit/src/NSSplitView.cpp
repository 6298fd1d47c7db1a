/*
 * Lays out subviews from left to right with a divider's thickness between them, and moves,
 * collapses and resizes them. A drag or double click on a divider first asks the delegate for
 * limits or for leave to collapse, then either moves the one divider or lays out the whole row
 * again. A collapsed subview is simply a hidden one. Each finished layout is reported to the
 * delegate.
 */
#include "AppKit/NSSplitView.h"

#include <algorithm>

NS_DEFINE_CLASS_FACTORY(NSSplitView, NSView, nullptr)

double NSSplitView::positionOfDividerAtIndex(NSInteger index) const
{
    if (index < 0 || size_t(index) >= subviews().size())
        return 0;
    CGRect frame = subviews()[size_t(index)]->frame();
    return frame.origin.x + frame.size.width;
}

void NSSplitView::setPositionOfDividerAtIndex(double position, NSInteger index)
{
    setNeedsDisplay(true);
    // The divider needs a subview on both sides, so the last subview's index is refused.
    if (index < 0 || size_t(index) + 1 >= subviews().size())
        return;
    NSView& before = *subviews()[size_t(index)];
    NSView& after = *subviews()[size_t(index) + 1];
    CGRect left = before.frame();
    CGRect right = after.frame();
    // A hidden neighbour has no useful right edge of its own, so the view's edge stands in for it.
    double rightEdge = after.isHidden() ? bounds().size.width : right.origin.x + right.size.width;
    // With the left subview at 0, a right edge of 300 and a divider of 10, a position of 350
    // becomes 290, and the right subview starts at 300 with width 0.
    position = std::clamp(position, left.origin.x, rightEdge - dividerThickness());
    left.size.width = position - left.origin.x;
    right.origin.x = position + dividerThickness();
    right.size.width = std::max(0.0, rightEdge - right.origin.x);
    before.setFrame(left);
    after.setFrame(right);
    didResize();
}

bool NSSplitView::isSubviewCollapsed(const NSView* subview) const
{
    return subview && subview->isHidden();
}

void NSSplitView::adjustSubviews()
{
    double x = 0;
    double width = bounds().size.width;
    // The last visible subview takes up the slack, so it has to be known before the layout starts.
    NSView* lastVisible = nullptr;
    for (const NSRef<NSView>& view : subviews()) {
        if (!view->isHidden())
            lastVisible = view.get();
    }
    for (const NSRef<NSView>& view : subviews()) {
        CGRect frame = view->frame();
        frame.origin.y = 0;
        frame.size.height = bounds().size.height;
        if (view->isHidden()) {
            // Hidden subviews are parked at the right edge with no width and take no divider
            // space.
            frame.origin.x = width;
            frame.size.width = 0;
        } else {
            frame.origin.x = x;
            // With 300 points, a divider of 10 and widths of 100 and 150, the second starts at 110
            // and grows to 190. If it is hidden, the first gets all 300.
            if (view.get() == lastVisible)
                frame.size.width = std::max(0.0, width - x);
            x = frame.origin.x + frame.size.width + dividerThickness();
        }
        view->setFrame(frame);
    }
    didResize();
}

void NSSplitView::resizeToFrame(CGRect frame)
{
    CGSize old = this->frame().size;
    setFrame(frame);
    // A delegate that returns true has placed the subviews itself, so only the report is left to
    // do.
    if (m_delegate && m_delegate->splitViewResizeSubviewsWithOldSize(*this, old)) {
        didResize();
        return;
    }
    adjustSubviews();
}

void NSSplitView::dragDividerToPosition(NSInteger index, double position)
{
    if (index < 0 || size_t(index) + 1 >= subviews().size())
        return;
    NSView* after = subviews()[size_t(index) + 1].get();
    double minimum = subviews()[size_t(index)]->frame().origin.x;
    double maximum = bounds().size.width - dividerThickness();
    if (m_delegate) {
        minimum = m_delegate->splitViewConstrainMinCoordinateOfSubviewAt(*this, minimum, index);
        maximum = m_delegate->splitViewConstrainMaxCoordinateOfSubviewAt(*this, maximum, index);
    }
    // Tested with the raw position, before the limits apply; a delegate's maximum could otherwise
    // keep the drag from ever reaching the edge.
    if (position >= bounds().size.width - dividerThickness() && m_delegate
        && m_delegate->splitViewCanCollapseSubview(*this, after)) {
        after->setHidden(true);
        adjustSubviews();
        return;
    }
    // The inner max keeps the range valid when the delegate's limits cross; the minimum then wins.
    setPositionOfDividerAtIndex(std::clamp(position, minimum, std::max(minimum, maximum)), index);
}

void NSSplitView::doubleClickDivider(NSInteger index)
{
    if (index < 0 || size_t(index) + 1 >= subviews().size() || !m_delegate)
        return;
    NSView* after = subviews()[size_t(index) + 1].get();
    if (!m_delegate->splitViewCanCollapseSubview(*this, after)
        || !m_delegate->splitViewShouldCollapseSubviewForDoubleClickOnDividerAtIndex(*this, after, index))
        return;
    after->setHidden(true);
    adjustSubviews();
}

void NSSplitView::didResize()
{
    if (m_delegate)
        m_delegate->splitViewDidResizeSubviews(*this);
}
