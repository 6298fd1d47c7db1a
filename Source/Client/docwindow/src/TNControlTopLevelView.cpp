/*
 * Hosts a tree of library views inside a native view. Drawing, mouse and key events come in from
 * AppKit, are turned into the tree's terms where needed and are handed to the top-level view. A
 * frame change travels the same way: it arrives as a notification, resizes the tree and its back
 * buffer, and asks for a redraw. Mouse presses also hold the window's cursor rectangles off until
 * the buttons are up again. Once the top-level view is gone, the handlers skip the tree.
 */
#include "docwindow/TNControlTopLevelView.h"

#include "AppKit/NSColor.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSWindow.h"
#include "Lattice/IView.h"

namespace {

void Actions(NSClass& cls)
{
    cls.addAction("awakeFromNib", [](NSObject& self, NSObject*) { static_cast<TNControlTopLevelView&>(self).awakeFromNib(); });
    cls.addMethod<TNControlTopLevelView>("onFrameDidChange:", &TNControlTopLevelView::onFrameDidChange);
}

}

NS_DEFINE_CLASS_FACTORY(TNControlTopLevelView, TNBaseTopLevelView, Actions)

TNControlTopLevelView::TNControlTopLevelView(CGRect frame) : TNBaseTopLevelView(frame)
{
    // The tree gets the start size here, as the frame notification is registered further down and
    // reports later changes.
    m_topLevelView = NSRef<ControlTopLevelView>(new ControlTopLevelView(this));
    m_topLevelView->InitWithPositionAndSize({ 0, 0 }, { frame.size.width, frame.size.height });
    // Mouse entered, exited and moved over the visible rectangle.
    addTrackingArea(NSTrackingMouseEnteredAndExited | NSTrackingMouseMoved | NSTrackingInVisibleRect
        | (trackingActiveAlways() ? NSTrackingActiveAlways : NSTrackingActiveInKeyWindow));
    // AppKit posts the frame notification for views that ask for it; without this line
    // onFrameDidChange would not be called and the tree would keep its first size.
    setPostsFrameChangedNotifications(true);
    NSNotificationCenter::defaultCenter().addObserver(this, "onFrameDidChange:", NSViewFrameDidChangeNotification, this);
}

// The top-level view was given a pointer to this view. It is detached before the reference is
// dropped, because another holder could keep it alive longer than this view.
TNControlTopLevelView::~TNControlTopLevelView()
{
    if (m_topLevelView)
        m_topLevelView->DetachNativeView();
    m_topLevelView = nullptr;
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

// Null once the top-level view is gone; the base class then skips its resize work.
IView* TNControlTopLevelView::getTopLevelView() const
{
    return m_topLevelView ? m_topLevelView->GetRootIView() : nullptr;
}

// Falls back to a light grey when the system gives no control colour, so drawing has a background
// in either case.
igColor TNControlTopLevelView::windowBackgroundColor() const
{
    NSRef<NSColor> c = NSColor::controlColor();
    if (!c)
        return { 0.9294f, 0.9294f, 0.9294f, 1 };
    return { float(c->redComponent()), float(c->greenComponent()), float(c->blueComponent()),
        float(c->alphaComponent()) };
}

void TNControlTopLevelView::drawRect(CGContext& context, CGRect dirtyRect)
{
    if (!m_topLevelView)
        return;
    // The dirty rectangle comes y up; the tree's runs down from the top.
    const CGFloat height = bounds().size.height;
    // Flips the rectangle: in a view 100 high, a dirty area at y 10 with height 20 starts 100 - 10
    // - 20 = 70 below the top.
    const Vireo::CoordRect dirty { dirtyRect.origin.x, height - dirtyRect.origin.y - dirtyRect.size.height,
        dirtyRect.size.width, dirtyRect.size.height };
    m_topLevelView->DrawTopLevelView(context, dirty, frame(), windowBackgroundColor());
}

// Counts the pressed buttons. With the left and then the right button down the level is 2, but the
// cursor rectangles were turned off just once, at level 1.
void TNControlTopLevelView::grabExclusiveCursorControl()
{
    if (++m_cursorGrabLevel == 1)
        if (NSWindow* w = window())
            w->disableCursorRects();
}

void TNControlTopLevelView::releaseExclusiveCursorControl()
{
    // A release without its press only lowers the count.
    if (--m_cursorGrabLevel == 0)
        if (NSWindow* w = window()) {
            // Turning the rectangles back on does not refresh them, so they are also worked out
            // anew for what lies under the mouse now.
            w->enableCursorRects();
            w->resetCursorRects();
        }
}

// The common way into the tree for mouse events. The type number comes from the handler, so each
// handler must pass the number of its own event.
void TNControlTopLevelView::dispatchMouse(NSEvent& event, unsigned type)
{
    if (m_topLevelView)
        m_topLevelView->DispatchMouseEvent(event, type);
}

// The cursor is grabbed before the tree sees the press. Without a tree neither step happens, and
// mouseUp skips its release by the same test, so that a press and its release are treated alike.
void TNControlTopLevelView::mouseDown(NSEvent& event)
{
    if (!m_topLevelView)
        return;
    grabExclusiveCursorControl();
    dispatchMouse(event, 1);
}

void TNControlTopLevelView::rightMouseDown(NSEvent& event)
{
    if (!m_topLevelView)
        return;
    grabExclusiveCursorControl();
    dispatchMouse(event, 3);
}

void TNControlTopLevelView::otherMouseDown(NSEvent& event)
{
    if (!m_topLevelView)
        return;
    grabExclusiveCursorControl();
    dispatchMouse(event, 25);
}

// Gives the cursor back before the tree handles the release. With a second button still down the
// level stays above zero and the rectangles stay off.
void TNControlTopLevelView::mouseUp(NSEvent& event)
{
    if (!m_topLevelView)
        return;
    releaseExclusiveCursorControl();
    dispatchMouse(event, 2);
}

void TNControlTopLevelView::rightMouseUp(NSEvent& event)
{
    if (!m_topLevelView)
        return;
    releaseExclusiveCursorControl();
    dispatchMouse(event, 4);
}

void TNControlTopLevelView::otherMouseUp(NSEvent& event)
{
    if (!m_topLevelView)
        return;
    releaseExclusiveCursorControl();
    dispatchMouse(event, 26);
}

// Moves, drags, wheel turns and crossings of the edge go straight through and leave the cursor
// count alone.
void TNControlTopLevelView::mouseMoved(NSEvent& event) { dispatchMouse(event, 5); }
void TNControlTopLevelView::mouseDragged(NSEvent& event) { dispatchMouse(event, 6); }
void TNControlTopLevelView::rightMouseDragged(NSEvent& event) { dispatchMouse(event, 7); }
void TNControlTopLevelView::otherMouseDragged(NSEvent& event) { dispatchMouse(event, 27); }
void TNControlTopLevelView::scrollWheel(NSEvent& event) { dispatchMouse(event, 22); }
void TNControlTopLevelView::mouseEntered(NSEvent& event) { dispatchMouse(event, 8); }
void TNControlTopLevelView::mouseExited(NSEvent& event) { dispatchMouse(event, 9); }

// A key that the tree does not take goes to the base class, so it can still travel up the
// responder chain. The same holds for keyUp and flagsChanged.
void TNControlTopLevelView::keyDown(NSEvent& event)
{
    if (!m_topLevelView || !m_topLevelView->DispatchKeyEvent(event, 10))
        TNBaseTopLevelView::keyDown(event);
}

void TNControlTopLevelView::keyUp(NSEvent& event)
{
    if (!m_topLevelView || !m_topLevelView->DispatchKeyEvent(event, 11))
        TNBaseTopLevelView::keyUp(event);
}

void TNControlTopLevelView::flagsChanged(NSEvent& event)
{
    if (!m_topLevelView || !m_topLevelView->DispatchKeyEvent(event, 12))
        TNBaseTopLevelView::flagsChanged(event);
}

// Lays out the tree first, then fits the back buffer, then asks for a redraw. The buffer is
// measured in physical pixels: a frame of 200 by 100 at a ratio of 2 needs 400 by 200.
void TNControlTopLevelView::setTopLevelViewFrame(CGRect rect)
{
    if (!m_topLevelView)
        return;
    onChangeInHostFrameOrBackingSize(rect.size);
    const double ratio = m_topLevelView->GetPhysicalToLogicalPixelRatio();
    m_topLevelView->UpdateBackBufferToSize({ rect.size.width * ratio, rect.size.height * ratio }, false);
    setNeedsDisplayInRect({ { 0, 0 }, rect.size });
}

// Reads the frame from the view itself, so the notification object is not needed.
void TNControlTopLevelView::onFrameDidChange(NSObject*)
{
    setTopLevelViewFrame(frame());
}
