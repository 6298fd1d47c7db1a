/*
 * Sends the button's action on a short click and opens a menu when the button is held or dragged.
 * mouseDown starts a timer; when that fires, a made-up drag to just below the button goes through
 * mouseDragged, so holding and dragging share one way to open the menu. A mouse-up that comes
 * first cancels the timer and sends the action.
 */
#include "cocoa/TNXDelayedPopupMenuButton.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPopUpButtonCell.h"
#include "AppKit/NSWindow.h"

#include <cmath>

NS_DEFINE_CLASS_FACTORY(TNXDelayedPopupMenuButton, NSButton, nullptr)

namespace {

constexpr double kDragSlop = 4;
constexpr double kBelow = 3;

}

TNXDelayedPopupMenuButton::~TNXDelayedPopupMenuButton() { CancelTimer(); }

void TNXDelayedPopupMenuButton::CancelTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer = nullptr;
}

CGPoint TNXDelayedPopupMenuButton::BelowInWindow() const
{
    // The view's origin in the window: convertPointFromWindow moves by minus it.
    CGPoint origin = convertPointFromWindow({ 0, 0 });
    // For a button at (100, 50) in the window the conversion yields (-100, -50), and the result is
    // (100, 47).
    return { -origin.x, -origin.y - kBelow };
}

void TNXDelayedPopupMenuButton::mouseDown(NSEvent& event)
{
    if (event.type() != NSEventTypeLeftMouseDown || !isEnabled()) {
        m_mouseDown = false;
        return;
    }
    NSWindow* w = window();
    // Only a press in the active application's key and main window arms the action that mouseUp
    // sends.
    if (w && w->isKeyWindow() && w->isMainWindow() && NSApp && NSApp->isActive()) {
        m_mouseDown = true;
        m_highlighted = true;
        m_mouseDownLocation = event.locationInWindow();
    }
    CancelTimer();
    // The destructor cancels the timer, so the button outlives it.
    m_timer = NSTimer::scheduledTimerWithTimeInterval(kMenuDelay, false, [this](NSTimer&) { timerBasedMenuAction(); });
}

void TNXDelayedPopupMenuButton::timerBasedMenuAction()
{
    m_timer = nullptr;
    NSWindow* w = window();
    NSRef<NSEvent> drag = NSEvent::mouseEvent(NSEventTypeLeftMouseDragged, BelowInWindow(), 0,
        NSClock::Current().now(), w ? w->windowNumber() : 0, 1);
    mouseDragged(*drag);
}

void TNXDelayedPopupMenuButton::mouseDragged(NSEvent& event)
{
    if (event.type() == NSEventTypeLeftMouseDragged && isEnabled() && !m_menuPopped) {
        CGPoint at = event.locationInWindow();
        // Sideways movement counts in both directions, vertical movement only downward. From (100,
        // 50), a drag to (102, 60) does nothing, while (100, 46) reaches the limit of 4 and opens
        // the menu.
        if (std::fabs(at.x - m_mouseDownLocation.x) < kDragSlop && m_mouseDownLocation.y - at.y < kDragSlop)
            return;
        CancelTimer();
        // Keeps a drag that arrives while the menu is open from opening a second one.
        m_menuPopped = true;
        if (m_popupMenu) {
            auto cell = NSMake<NSPopUpButtonCell>("", true);
            cell->setMenu(m_popupMenu);
            cell->performClickWithFrameInView({ { 0, -kBelow }, { frame().size.width, 0 } }, this);
        }
        m_menuPopped = false;
        // Disarms mouseUp, so a press that opened the menu doesn't send the action as well.
        m_mouseDown = false;
        m_highlighted = false;
    }
    NSButton::mouseDragged(event);
}

void TNXDelayedPopupMenuButton::mouseUp(NSEvent& event)
{
    if (event.type() != NSEventTypeLeftMouseUp || !m_mouseDown)
        return;
    m_mouseDown = false;
    CancelTimer();
    m_highlighted = false;
    sendAction(action(), target());
}
