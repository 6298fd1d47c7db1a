/*
 * A borderless, fully transparent window at the shielding level that turns a left mouse press into
 * one action sent to its target and then closes. If the application stops being active first, the
 * window closes without sending anything.
 */
#include "cocoa/ColorSamplerWindow.h"

#include "AppKit/NSApplicationDelegate.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSTimer.h"

namespace {

void Actions(NSClass& cls)
{
    cls.addMethod<ColorSamplerWindow>("applicationDidResignActive:", &ColorSamplerWindow::applicationDidResignActive);
}

}

NS_DEFINE_CLASS(ColorSamplerWindow, NSWindow, Actions)

ColorSamplerWindow::ColorSamplerWindow(CGRect frame, NSObject* target, SEL action)
    : NSWindow(frame), m_target(target), m_action(action)
{
    setStyleMask(NSWindowStyleMaskBorderless);
    setOpaque(false);
    setAlphaValue(0);
    setLevel(CGShieldingWindowLevel());
    NSNotificationCenter::defaultCenter().addObserver(this, "applicationDidResignActive:",
        NSApplicationDidResignActiveNotification, nullptr);
}

// The notification centre was given this object as an observer, so the registration must end
// before the object does.
ColorSamplerWindow::~ColorSamplerWindow() { NSNotificationCenter::defaultCenter().removeObserver(this); }

void ColorSamplerWindow::sendEvent(NSEvent& event)
{
    if (event.type() == NSEventTypeLeftMouseDown) {
        mouseDown(event);
        return;
    }
    NSWindow::sendEvent(event);
}

void ColorSamplerWindow::mouseDown(NSEvent& event)
{
    if (m_target) {
        // The action runs from a timer, after this handler has returned and the window has closed.
        // The lambda therefore holds its own references to the target and the event and uses
        // nothing of the window.
        NSRef<NSObject> target(m_target);
        NSRef<NSEvent> click(&event);
        SEL action = m_action;
        NSTimer::scheduledTimerWithTimeInterval(0, false,
            [target, click, action](NSTimer&) { target->performSelector(action, click.get()); });
    }
    close();
}

void ColorSamplerWindow::applicationDidResignActive(NSObject*) { close(); }
