/*
 * Resizes a window to a content size while its top left corner stays in place.
 */
#include "cocoa/TNXWindowResizingAdditions.h"

#include "cocoa/TNXWindowAdditions.h"

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

CGRect contentRectForContentSizePinningToTopLeft(const NSWindow& window, CGSize size)
{
    CGRect content = contentRect(&window);
    // The size is given in the content view's units and is converted to the window's.
    if (const NSView* view = window.contentView())
        size = view->convertRectToView(CGRectMake(0, 0, size.width, size.height), nullptr).size;
    // Since y grows upward, shrinking has to raise the origin. With y 100, going from height 400
    // to 300 gives y 200, and the top stays at 500.
    content.origin.y += content.size.height - size.height;
    content.size = size;
    return content;
}

void setContentViewSizePinningTopLeft(NSWindow& window, CGSize size)
{
    setContentRect(window, contentRectForContentSizePinningToTopLeft(window, size));
}
