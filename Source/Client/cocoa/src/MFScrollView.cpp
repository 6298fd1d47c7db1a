/*
 * Draws a focus ring while the key window's first responder lies in this view's tree.
 * updateFocusRing asks for a redraw only when the ring appears or goes, and drawRect calls it
 * first so that the ring drawn is current.
 */
#include "cocoa/MFScrollView.h"

#include "cocoa/MFScrollViewWithFocus.h"

#include "AppKit/NSTextView.h"
#include "AppKit/NSWindow.h"

NS_DEFINE_CLASS_FACTORY(MFScrollView, NSScrollView, nullptr)

MFScrollView::MFScrollView() { setOuterMargin(MFScrollViewWithFocus::kFocusRingWidth); }

bool MFScrollView::updateFocusRing()
{
    NSWindow* w = window();
    const bool key = w && w->isKeyWindow();
    const NSResponder* responder = key ? w->firstResponder() : nullptr;
    // Outside the key window the responder counts as null, so losing key status is noticed as a
    // change too.
    if (responder == m_lastResp)
        return false;
    m_lastResp = responder;
    const auto* view = dynamic_cast<const NSView*>(responder);
    bool ring = view && view->isDescendantOf(this);
    if (const auto* text = dynamic_cast<const NSTextView*>(responder); ring && text && !text->isSelectable())
        ring = false;
    const bool changed = ring != m_shouldDrawFocusRing;
    m_shouldDrawFocusRing = ring;
    if (changed)
        setNeedsDisplay(true);
    return changed;
}

void MFScrollView::drawRect(CGContext& context, CGRect dirtyRect)
{
    updateFocusRing();
    NSScrollView::drawRect(context, dirtyRect);
    if (m_shouldDrawFocusRing)
        MFDrawFocusRing(context, *this);
}

void MFScrollView::resizeSubviewsWithOldSize(CGSize oldSize)
{
    // The old ring ran along the old edges, so that area has to be repainted.
    if (m_shouldDrawFocusRing)
        setNeedsDisplayInRect(CGRectMake(0, 0, oldSize.width, oldSize.height));
    NSScrollView::resizeSubviewsWithOldSize(oldSize);
}
