/*
 * Ties the document view to its controller's window and widens scroll requests, so that an item
 * scrolled into view sideways doesn't end up right at the edge.
 */
#include "docwindow/NDSDocumentView.h"

#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"

#include <algorithm>

namespace {

constexpr double kScrollMargin = 26;

}

void NDSDocumentView::ConnectToDocViewController(DocViewController* controller)
{
    m_controller = controller;
    ConnectToDocWindowProxyAndContentViewController(controller ? &controller->GetWindow() : nullptr, nullptr);
}

void NDSDocumentView::AdjustScrollRectOfDescendent(Vireo::CoordRect& scrollRect, const Vireo::CoordRect& visibleRect,
    const IView* descendant) const
{
    CVNDSBridgeDocView::AdjustScrollRectOfDescendent(scrollRect, visibleRect, descendant);
    // The margin is at most 26 and never more than the spare width, so the widened rectangle still
    // fits: 290 shown in 300 gets 10, and one wider than the view gets none.
    const double margin = std::min(std::max(visibleRect.width - scrollRect.width, 0.0), kScrollMargin);
    if (visibleRect.left > scrollRect.left) {
        // Moving left and widening by the same amount keeps the right edge in place.
        scrollRect.left -= margin;
        scrollRect.width += margin;
    } else if (scrollRect.Right() > visibleRect.Right()) {
        scrollRect.width += margin;
    }
}
