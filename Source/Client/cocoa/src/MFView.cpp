/*
 * Hosts a control that is drawn and driven through callbacks. Attaching an interactive one wraps
 * the view in a scroll view, and the visible size and the drawing's size then decide the frame.
 * Drawing, keys and mouse presses go to the control, while Command shortcuts become command ids
 * for the target. mouseTracker runs its own event loop until the button is released or the control
 * ends the tracking.
 */
#include "cocoa/MFView.h"

#include "cocoa/MFScrollViewWithFocus.h"
#include "MFTextView.h"

#include "framework/CMacGraphicControl.h"
#include "framework/CMacStatic.h"
#include "framework/CocoaCallbacks.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSDrawing.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

NS_DEFINE_CLASS_FACTORY(MFView, NSView, nullptr)
NS_DEFINE_CLASS_FACTORY(MFBox, NSView, nullptr)

void MFView::setCmdTargetSetGraphicCntlIsStaticView(CMacCmdTarget* target, CMacControlBase* control, bool isStatic)
{
    m_cmdTarget = target;
    m_graphicCntl = control;
    m_static = isStatic;
    // Wraps once only. Without a superview nothing happens, and a later call tries again.
    if (interactive() && !m_scrollView)
        putIntoScrollView();
}

void MFView::putIntoScrollView()
{
    NSView* parent = superview();
    if (!parent)
        return;
    // Leaving the superview gives up its reference; this one keeps the view alive until the scroll
    // view holds it.
    NSRef<NSView> keep(this);
    const CGRect f = frame();
    NSRef<MFScrollViewWithFocus> scroll = NSMake<MFScrollViewWithFocus>();
    scroll->setFrame(f);
    scroll->setBorderType(NSLineBorder);
    scroll->setAutoresizingMask(autoresizingMask());
    scroll->setHasVerticalScroller(true);
    scroll->setHasHorizontalScroller(true);
    scroll->setAutohidesScrollers(false);
    // Inserted while this view is still in place, because its position among the siblings is given
    // relative to it.
    parent->addSubviewPositionedRelativeTo(scroll, NSWindowAbove, this);
    removeFromSuperview();
    // The scroll view has taken over the old position, so the view itself starts at zero.
    setFrame(CGRectMake(0, 0, f.size.width, f.size.height));
    scroll->setDocumentView(keep);
    setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    // Must be set before the next call, which does nothing without it.
    m_scrollView = scroll.get();
    fitToScrollView();
}

void MFView::fitToScrollView()
{
    if (!m_scrollView || !interactive())
        return;
    auto* control = static_cast<CMacGraphicControl*>(m_graphicCntl);
    const CGSize visible = m_scrollView->contentSize();
    int width = 0;
    int height = 0;
    CocoaGraphicControlGetDestinationSize(control, width, height);
    // Takes the larger of the visible size, cut to whole numbers, and the drawing's: 300.6 by 200
    // visible and 500 by 150 drawn give 500 by 200. The view thus fills the visible area even when
    // the drawing is small.
    const double w = std::max(double(int(visible.width)), double(width));
    const double h = std::max(double(int(visible.height)), double(height));
    setFrame(CGRectMake(0, 0, w, h));
    m_scrollView->tile();
    CocoaGraphicControlSizeChanged(control);
}

void MFView::resizeWithOldSuperviewSize(CGSize oldSize)
{
    if (interactive())
        fitToScrollView();
    else
        NSView::resizeWithOldSuperviewSize(oldSize);
}

void MFView::scrollAsOffset(bool offset, CGPoint point)
{
    if (!m_scrollView)
        return;
    // An offset counts from what is shown now: 10 with the visible part at 40 scrolls to 50.
    if (offset) {
        const CGRect shown = m_scrollView->documentVisibleRect();
        point = CGPointMake(shown.origin.x + point.x, shown.origin.y + point.y);
    }
    m_scrollView->scrollToPoint(point);
}

bool MFView::autoscroll(NSEvent& event)
{
    if (!m_scrollView)
        return false;
    // The point from the drawing's top left, and the part shown of it.
    const CGPoint p = convertPointFromWindow(event.locationInWindow());
    // The view's y grows upwards but scroll positions count from the top: at a height of 500, y
    // 480 becomes 20.
    const CGPoint fromTop = CGPointMake(p.x, frame().size.height - p.y);
    const CGRect shown = m_scrollView->documentVisibleRect();
    CGPoint to = shown.origin;
    // Scrolls just far enough to bring the pointer to the nearest edge. With 100 to 300 visible, a
    // pointer at 330 moves the origin to 130, and one at 60 moves it to 60; in between it stays.
    if (fromTop.x < shown.origin.x)
        to.x = fromTop.x;
    else if (fromTop.x > shown.origin.x + shown.size.width)
        to.x = fromTop.x - shown.size.width;
    if (fromTop.y < shown.origin.y)
        to.y = fromTop.y;
    else if (fromTop.y > shown.origin.y + shown.size.height)
        to.y = fromTop.y - shown.size.height;
    m_scrollView->scrollToPoint(to);
    const CGRect now = m_scrollView->documentVisibleRect();
    // Compares what is really shown afterwards, so a request that moved nothing returns false.
    return now.origin.x != shown.origin.x || now.origin.y != shown.origin.y;
}

CGPoint MFView::mouseTracker(CMacControlBase* control)
{
    auto* graphic = static_cast<CMacGraphicControl*>(control);
    NSApplication& app = NSApplication::sharedApplication();
    NSRef<NSEvent> kept(app.currentEvent());
    CGPoint where = kept ? convertPointFromWindow(kept->locationInWindow()) : CGPointMake(0, 0);
    NSClock& clock = NSClock::Current();
    // The repeats while the mouse rests: after 0.25 s, then every 0.5 s.
    double nextRepeat = clock.now() + 0.25;
    const NSEventMask mask = NSEventMaskFromType(NSEventTypeLeftMouseUp)
        | NSEventMaskFromType(NSEventTypeLeftMouseDragged);
    for (;;) {
        // Waits at most 0.1 s, or less if a repeat is due sooner, so that the control hears from a
        // resting mouse too.
        NSRef<NSEvent> next = app.nextEventMatchingMask(mask, std::min(clock.now() + 0.1, nextRepeat),
            NSEventTrackingRunLoopMode, true);
        // Taken here, not sent: the pointer's place is noted all the same.
        if (next && window())
            NSEvent::noteMouseLocation(window()->convertBaseToScreen(next->locationInWindow()));
        // The release only sets the returned point; the control gets no tracking call for it.
        if (next && next->type() == NSEventTypeLeftMouseUp) {
            where = convertPointFromWindow(next->locationInWindow());
            break;
        }
        if (next) {
            where = convertPointFromWindow(next->locationInWindow());
            // A false answer from the control ends the tracking, here and in both timed cases
            // below.
            if (!CocoaGraphicControlMouseTrack(graphic, where))
                break;
            if (CocoaGraphicControlMouseAutoScroll(graphic, where))
                autoscroll(*next);
            // The timed repeats have no event of their own, and autoscroll takes its position from
            // this one.
            kept = next;
            continue;
        }
        if (clock.now() < nextRepeat) {
            // Nothing new: the last move again.
            if (!CocoaGraphicControlMouseTrack(graphic, where))
                break;
            continue;
        }
        nextRepeat = clock.now() + 0.5;
        // The mouse from outside the event stream.
        if (NSWindow* w = window())
            where = convertPointFromWindow(w->convertScreenToBase(NSEvent::mouseLocation()));
        if (!CocoaGraphicControlMouseTrack(graphic, where))
            break;
        if (kept && CocoaGraphicControlMouseAutoScroll(graphic, where))
            autoscroll(*kept);
    }
    return where;
}

void MFView::drawRect(CGContext& context, CGRect dirtyRect)
{
    if (!m_graphicCntl)
        return;
    // Static controls are drawn without the white background that the others get.
    if (m_static) {
        CocoaMacStaticDraw(static_cast<CMacStatic*>(m_graphicCntl), context, dirtyRect);
        return;
    }
    context.SetRGBFillColor(1, 1, 1);
    context.FillRect(dirtyRect);
    CocoaGraphicControlDraw(static_cast<CMacGraphicControl*>(m_graphicCntl), context, dirtyRect);
}

void MFView::keyDown(NSEvent& event)
{
    if (interactive()) {
        // Shortcuts come first. Any other key with Command skips the control and goes to the base
        // class.
        if (performKeyEquivalent(event))
            return;
        const bool command = event.modifierFlags() & NSEventModifierFlagCommand;
        if (!command && CocoaGraphicControlKeyDown(static_cast<CMacGraphicControl*>(m_graphicCntl), event))
            return;
    }
    NSView::keyDown(event);
}

void MFView::mouseDown(NSEvent& event)
{
    if (!interactive()) {
        NSView::mouseDown(event);
        return;
    }
    if (NSWindow* w = window())
        w->makeFirstResponder(this);
    // The focus ring is drawn by the scroll view outside this view, so the scroll view must be
    // repainted as a whole.
    if (m_scrollView)
        m_scrollView->setNeedsDisplay(true);
    CGPoint p = convertPointFromWindow(event.locationInWindow());
    CocoaGraphicControlMouseDown(static_cast<CMacGraphicControl*>(m_graphicCntl), p, int(event.clickCount()));
}

bool MFView::performKeyEquivalent(NSEvent& event)
{
    if (!interactive() || event.type() != NSEventTypeKeyDown)
        return false;
    const std::string& typed = event.charactersIgnoringModifiers();
    // Characters of several bytes, such as the arrow keys, drop out here.
    if (typed.size() != 1)
        return false;
    const NSUInteger flags = event.modifierFlags();
    const bool command = flags & NSEventModifierFlagCommand;
    const bool shift = flags & NSEventModifierFlagShift;
    if (!command)
        return false;
    // The cast matters because toupper is undefined for negative char values. Upper case makes the
    // comparisons independent of Shift, which is tested separately.
    const char key = char(std::toupper(static_cast<unsigned char>(typed[0])));
    unsigned id = 0;
    // N and A need Shift and T must come without it, while U and Y work either way. An id left at
    // 0 means no shortcut, and the key stays unhandled.
    if (key == 'N' && shift)
        id = cmd::kViewKeyShiftN;
    else if (key == 'A' && shift)
        id = cmd::kViewKeyShiftA;
    else if (key == 'U')
        id = cmd::kViewKeyU;
    else if (key == 'Y')
        id = cmd::kViewKeyY;
    else if (key == 'T' && !shift)
        id = cmd::kViewKeyT;
    else if ((key == '+' || key == '=') && shift)
        id = cmd::kViewKeyPlus;
    if (id == 0)
        return false;
    CocoaControlEvent(m_cmdTarget, id, 273, 0, nullptr);
    return true;
}

void MFBox::drawRect(CGContext& context, CGRect)
{
    // Draws the whole bezel whatever part is dirty.
    NSDrawBezel(context, bounds(), 0.95, 0.6);
}

// Walks the view tree and turns tooltips that are whole decimal numbers into tags. "1042" becomes
// tag 1042 and the tooltip is cleared, so it is not shown; "12 items" stays, because parsing stops
// at the space.
void MFAdoptToolTipTags(NSView* root)
{
    if (!root)
        return;
    if (root->isKindOfClass(MFView::Class()) || root->isKindOfClass(MFBox::Class())
        || root->isKindOfClass(MFTextView::Class())) {
        const std::string& tip = root->toolTip();
        // strtol sets errno when the number overflows but never resets it, so an old error would
        // reject a good number.
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(tip.c_str(), &end, 10);
        // An empty tooltip would otherwise pass as the number 0 and overwrite the tag.
        if (!tip.empty() && end && *end == '\0' && errno == 0) {
            root->setTag(value);
            root->setToolTip({});
        }
    }
    // Children are visited whatever the class of their parent, so views inside plain containers
    // are found too.
    for (const NSRef<NSView>& v : root->subviews())
        MFAdoptToolTipTags(v.get());
}
