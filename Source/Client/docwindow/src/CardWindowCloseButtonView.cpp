/*
 * Draws a grey round close button and turns a mouse release inside the circle into a close
 * request. A document window's controller is asked first through windowShouldClose(); if it
 * declines, the window stays open and only the mouse capture is given up.
 */
#include "docwindow/CardWindowCloseButtonView.h"

#include "docwindow/TNDocWindowCocoa.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IView.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(CardWindowCloseButtonView, NSView, nullptr)

void CardWindowCloseButtonView::mouseDown(NSEvent&)
{
    // Swallowed: the button tracks nothing.
}

// The radius is half the width less 1, the same inset drawRect uses, so a view 14 by 14 takes
// clicks up to 6 from its centre.
bool CardWindowCloseButtonView::IsInsideCircle(CGPoint p) const
{
    const CGRect b = bounds();
    if (p.x < 0 || p.y < 0 || p.x >= b.size.width || p.y >= b.size.height)
        return false;
    const double radius = b.size.width * 0.5 - 1;
    const double dx = p.x - b.size.width * 0.5;
    const double dy = p.y - b.size.height * 0.5;
    return dx * dx + dy * dy <= radius * radius;
}

void CardWindowCloseButtonView::mouseUp(NSEvent& event)
{
    NSWindow* w = window();
    if (!w || !IsInsideCircle(convertPointFromWindow(event.locationInWindow())))
        return;
    // A window of another class, or one with no controller, leaves delegate null and closes
    // unasked.
    auto* doc = dynamic_cast<TNDocWindowCocoa*>(w);
    TNDocWindowControllerCocoa* delegate = doc ? doc->docWindowControllerCocoa() : nullptr;
    if (!delegate || delegate->windowShouldClose()) {
        w->close();
        return;
    }
    // The close went to the document window; the view that took the mouse
    // down may be gone with it.
    if (IView::m_pEventSystem)
        IView::m_pEventSystem->CaptureMouseForView(nullptr, false);
}

void CardWindowCloseButtonView::drawRect(CGContext& context, CGRect)
{
    const CGRect b = bounds();
    context.SetRGBFillColor(0.45, 0.45, 0.45);
    context.AddEllipseInRect(CGRectMake(1, 1, b.size.width - 2, b.size.height - 2));
    context.FillPath();
}
