/*
 * Inserts a view at a position among its siblings. An index at or past the end appends it.
 */
#include "cocoa/TNXViewAdditions.h"

#include "AppKit/NSView.h"

void insertSubviewAtIndex(NSView& parent, NSRef<NSView> view, size_t index)
{
    if (index >= parent.subviews().size()) {
        parent.addSubview(std::move(view));
        return;
    }
    NSRef<NSView> below = parent.subviews()[index];
    parent.addSubviewPositionedRelativeTo(std::move(view), NSView::NSWindowBelow, below.get());
}
