/*
 * Stacks subviews from top to bottom and fits its own height to them, with the same padding above
 * and below. With padding 10 and heights 20 and 30, the views stand at 10 and 30 and the height
 * becomes 70.
 */
#include "layoutmode/FlippedView.h"

void FlippedView::resizeAndArrangeSubviews()
{
    CGFloat y = m_verticalPadding;
    for (const NSRef<NSView>& view : subviews()) {
        const CGRect f = view->frame();
        view->setFrame(CGRectMake(f.origin.x, y, f.size.width, f.size.height));
        // A hidden view is placed but takes no room, so the next one gets the same position.
        if (!view->isHidden())
            y += f.size.height;
    }
    const CGRect own = frame();
    setFrame(CGRectMake(own.origin.x, own.origin.y, own.size.width, m_verticalPadding + y));
}

void FlippedView::addSubviewAtBottom(NSRef<NSView> view)
{
    if (!view)
        return;
    // An empty view is arranged first so that its height already holds both paddings, which the
    // placement below counts on.
    if (subviews().empty())
        resizeAndArrangeSubviews();
    const CGRect f = view->frame();
    view->setFrame(CGRectMake(f.origin.x, bounds().size.height - m_verticalPadding, f.size.width, f.size.height));
    const bool shown = !view->isHidden();
    addSubview(std::move(view));
    if (shown) {
        const CGRect own = frame();
        setFrame(CGRectMake(own.origin.x, own.origin.y, own.size.width, own.size.height + f.size.height));
    }
}

void FlippedView::setVerticalPadding(CGFloat padding)
{
    if (padding == m_verticalPadding)
        return;
    m_verticalPadding = padding;
    resizeAndArrangeSubviews();
}
