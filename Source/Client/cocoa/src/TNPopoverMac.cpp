/*
 * Shows a popover that closes when the user turns elsewhere: a press outside its frame, Escape,
 * use of the main menu or the application resigning active state. Showing it installs a local
 * event monitor and notification observers. performClose and close both lead to popoverWillClose
 * once the popover is gone, and that call takes the monitor and observers away again.
 */
#include "cocoa/TNPopoverMac.h"

#include "cocoa/TNXEventAdditions.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSApplicationDelegate.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotification.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSWindow.h"

namespace {

void Actions(NSClass& cls)
{
    cls.addMethod<TNPopoverMac>("cancelOperation:", &TNPopoverMac::cancelOperation);
    // The observers are registered under this selector name, so the two strings must stay the
    // same.
    cls.addMethod<TNPopoverMac>("onNotificationReceived:", &TNPopoverMac::onNotificationReceived);
}

constexpr NSEventMask kMouseDowns = NSEventMaskFromType(NSEventTypeLeftMouseDown)
    | NSEventMaskFromType(NSEventTypeRightMouseDown) | NSEventMaskFromType(NSEventTypeOtherMouseDown);

// The main menu or one of its submenus.
bool InMainMenu(const NSObject* object)
{
    // The search climbs from the given menu through its supermenus. An object that isn't a menu,
    // or an application without a main menu, gives false.
    NSMenu* main = NSApp ? NSApp->mainMenu() : nullptr;
    for (auto* menu = NSDynamicCast<NSMenu>(const_cast<NSObject*>(object)); main && menu; menu = menu->supermenu())
        if (menu == main)
            return true;
    return false;
}

}

NS_DEFINE_CLASS_FACTORY(TNPopoverMac, NSPopover, Actions)

TNPopoverMac::~TNPopoverMac() { popoverWillClose(nullptr); }

void TNPopoverMac::showRelativeToRect(CGRect rect, NSView& view, int)
{
    // Showing the popover again while a monitor is installed keeps that one, so a press isn't
    // handled twice.
    if (!m_monitor && NSApp) {
        m_monitor = NSApp->addLocalMonitorForEventsMatchingMask(
            kMouseDowns | NSEventMaskFromType(NSEventTypeKeyDown), [this](NSEvent& event) -> NSEvent* {
                NSWindow* shown = window();
                if (!shown)
                    return &event;
                if (event.type() == NSEventTypeKeyDown) {
                    // Escape in the popover is its cancel operation.
                    if (event.characters() == "\x1b" && NSApp->keyWindow() == shown) {
                        cancelOperation(nullptr);
                        // A null result ends the event here; returning the event lets it travel on
                        // to its normal target.
                        return nullptr;
                    }
                    return &event;
                }
                // The press may belong to another window, so both sides are compared in screen
                // coordinates. The event is still passed on, and a press that closes the popover
                // also acts where it lands.
                if (!shown->frame().contains(locationOnScreen(event))) {
                    // Must be cleared before performClose, which copies it into m_closedAnimated.
                    m_animates = false;
                    performClose(nullptr);
                }
                return &event;
            });
    }
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    for (const NSNotificationName& name :
        { NSMenuDidBeginTrackingNotification, NSMenuWillSendActionNotification,
            NSNotificationName(NSApplicationWillResignActiveNotification) })
        center.addObserver(this, "onNotificationReceived:", name, nullptr);
    m_closedAnimated = false;
    NSPopover::showRelativeToRect(rect, view);
}

void TNPopoverMac::showRelativeToView(NSView& view, int preferredEdge)
{
    showRelativeToRect(view.bounds(), view, preferredEdge);
}

void TNPopoverMac::performClose(NSObject* sender)
{
    if (!isShown())
        return;
    m_closedAnimated = m_animates;
    NSPopover::performClose(sender);
    // If the popover is still shown after the request, its monitor and observers have to stay.
    if (!isShown())
        popoverWillClose(nullptr);
}

void TNPopoverMac::close()
{
    m_closedAnimated = m_animates;
    NSPopover::close();
    popoverWillClose(nullptr);
}

void TNPopoverMac::cancelOperation(NSObject*)
{
    // Cancelling closes without animation.
    m_animates = false;
    performClose(nullptr);
}

void TNPopoverMac::onNotificationReceived(NSObject* object)
{
    auto* note = NSDynamicCast<NSNotification>(object);
    if (!note)
        return;
    const NSNotificationName& name = note->name();
    if (name == NSMenuDidBeginTrackingNotification || name == NSMenuWillSendActionNotification) {
        // Tracking in other menus, such as a context menu, leaves the popover open.
        if (InMainMenu(note->object()))
            performClose(nullptr);
    } else if (name == NSApplicationWillResignActiveNotification) {
        performClose(nullptr);
    }
}

void TNPopoverMac::popoverWillClose(NSNotification*)
{
    // The monitor's lambda holds a bare pointer to this object, so it must be removed before the
    // object dies; the destructor therefore calls this too. Clearing the token makes a repeated
    // call skip the removal.
    if (m_monitor && NSApp)
        NSApp->removeMonitor(m_monitor.get());
    m_monitor = nullptr;
    NSNotificationCenter::defaultCenter().removeObserver(this);
}
