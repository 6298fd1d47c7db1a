#pragma once

#include "AppKit/NSView.h"

// A view with its origin at the top left that stacks its subviews from the
// top, the vertical padding above the first and below the last; hidden
// subviews take no room.
class FlippedView : public NSView {
public:
    using NSView::NSView;

    bool isFlipped() const override { return true; }
    // Places each subview below the one before and fits the height.
    void resizeAndArrangeSubviews();
    // Appends the view below the others.
    void addSubviewAtBottom(NSRef<NSView> view);
    CGFloat verticalPadding() const { return m_verticalPadding; }
    void setVerticalPadding(CGFloat padding);

private:
    CGFloat m_verticalPadding = 0;
};
