/*
 * Draws the formatting bar and hides the controls that its width has no room for. Each draw also
 * runs sizeChanged, so the fit is checked again whenever the bar is repainted. User mode changes
 * go to the delegate, if there is one.
 */
#include "docwindow/TNFormattingView.h"

#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

NS_DEFINE_CLASS_FACTORY(TNFormattingView, NSView, nullptr)

namespace {

constexpr NSUInteger kFlexibleLeftMargin = 1;

void SetHidden(NSView* view, bool hidden)
{
    // Leaves a view alone when nothing changes, since this runs during drawing.
    if (view && view->isHidden() != hidden)
        view->setHidden(hidden);
}

}

void TNFormattingView::drawRect(CGContext& context, CGRect dirtyRect)
{
    const bool main = window() && window()->isMainWindow();
    const double background = main ? 0.8 : 0.965, line = main ? 0.682 : 0.8;
    context.SetRGBFillColor(background, background, background, 1);
    context.FillRect(dirtyRect);
    context.SetRGBFillColor(line, line, line, 1);
    context.FillRect({ bounds().origin, { bounds().size.width, 1 } });
    sizeChanged();
}

void TNFormattingView::sizeChanged(NSObject*)
{
    double limit = bounds().size.width;
    if (firstRightAlignedControl && !firstRightAlignedControl->isHidden())
        limit = firstRightAlignedControl->frame().origin.x;
    for (const NSRef<NSView>& view : subviews()) {
        // Controls with a flexible left margin keep to the right edge, so the limit does not apply
        // to them.
        if (view->autoresizingMask() & kFlexibleLeftMargin)
            continue;
        const CGRect f = view->frame();
        // With a limit of 340, a control at 300 that is 50 wide ends at 350 and is hidden; at 40
        // wide it just fits.
        SetHidden(view.get(), f.origin.x + f.size.width > limit);
    }
    // Must follow the loop, which sets the subviews one by one from their own frames. A group that
    // has lost its last button is then hidden whole instead of being cut in the middle.
    if (alignJustify && alignJustify->isHidden())
        for (NSView* v : { alignLeft, alignCenter, alignRight })
            SetHidden(v, true);
    if (styleUnderline && styleUnderline->isHidden())
        for (NSView* v : { styleItalic, styleBold })
            SetHidden(v, true);
}

void TNFormattingView::userModeChanged()
{
    if (m_delegate)
        m_delegate->formattingViewUserModeChanged(this);
}
