/*
 * Draws a focus ring when the document view itself is the key window's first responder. The ring
 * is painted in the outer margin, which the constructor reserves.
 */
#include "cocoa/MFScrollViewWithFocus.h"

#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(MFScrollViewWithFocus, NSScrollView, nullptr)

MFScrollViewWithFocus::MFScrollViewWithFocus() { setOuterMargin(kFocusRingWidth); }

void MFScrollViewWithFocus::drawRect(CGContext& context, CGRect dirtyRect)
{
    NSScrollView::drawRect(context, dirtyRect);
    NSWindow* w = window();
    m_hasFocusDrawn = w && w->isKeyWindow() && documentView() && w->firstResponder() == documentView();
    if (m_hasFocusDrawn)
        MFDrawFocusRing(context, *this);
}

void MFDrawFocusRing(CGContext& context, const NSScrollView& view)
{
    const double margin = view.outerMargin();
    if (margin <= 0)
        return;
    const CGRect b = view.bounds();
    context.SetRGBStrokeColor(0.25, 0.52, 0.95);
    context.SetLineWidth(margin);
    // A stroke is centred on its rectangle; with a margin of 4, the inset of 2 keeps all of it
    // within the bounds.
    context.StrokeRect(
        CGRectMake(b.origin.x + margin / 2, b.origin.y + margin / 2, b.size.width - margin, b.size.height - margin));
}
