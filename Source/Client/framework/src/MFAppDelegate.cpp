/*
 * Connects AppKit's application, menu, idle and power events to the CMacApp program object.
 * Launch, activation, hiding, sleep and wake are forwarded to it when m_cMacApp is set, and the
 * foreground and hidden flags are updated on the way. Idle work takes two steps: dispatchNullEvent
 * queues a notification, and HandleIdleNotification passes it on once the run loop is idle. Menu
 * items carry their command number as tag, which dispatchMenuCommand runs and validateMenuItem
 * checks.
 */
#include "framework/MFAppDelegate.h"

#include "framework/CMacApp.h"
#include "framework/CMacMenuBar.h"
#include "TimerController.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNotificationQueue.h"
#include "AppKit/NSWorkspace.h"
#include "Plinth/CommandIds.h"

#include <cstdint>

// These flags are written by the activation and hide callbacks below, before the program object is
// told.
bool gApplicationIsForeground = false;
bool gAppInForeground = false;
bool gApplicationIsHidden = false;

// Methods are found by these selector strings, so the names given to addObserver in the
// constructor must match them exactly.
void MFAppDelegateActions(NSClass& cls)
{
    cls.addMethod<MFAppDelegate>("dispatchNullEvent:", &MFAppDelegate::dispatchNullEvent);
    cls.addMethod<MFAppDelegate>("HandleIdleNotification:", &MFAppDelegate::HandleIdleNotification);
    cls.addMethod<MFAppDelegate>("receiveSleepNote:", &MFAppDelegate::receiveSleepNote);
    cls.addMethod<MFAppDelegate>("receiveWakeNote:", &MFAppDelegate::receiveWakeNote);
    cls.addMethod<MFAppDelegate>("dispatchMenuCommand:", &MFAppDelegate::dispatchMenuCommand);
    // The position in this table is the index into m_menus: "setHelpMenu:" fills slot 6.
    // Reordering the names moves the menus to other slots.
    static const char* const kOutlets[8] = { "setMainMenuBar:", "setBrowseModeMenuBar:", "setFindModeMenuBar:",
        "setScriptingModeMenuBar:", "setMinimumModeMenuBar:", "setLayoutModeMenuBar:", "setHelpMenu:",
        "setScriptingWorkspaceMenuBar:" };
    for (int i = 0; i < 8; ++i) {
        // An object that is not an NSMenu casts to null and so empties the slot.
        cls.addAction(kOutlets[i], [i](NSObject& self, NSObject* menu) {
            static_cast<MFAppDelegate&>(self).m_menus[i] = NSRef<NSMenu>(NSDynamicCast<NSMenu>(menu));
        });
    }
}

NS_DEFINE_CLASS(MFAppDelegate, NSObject, MFAppDelegateActions)

namespace {

constexpr int32_t kNeverEnabledCommand = int32_t(0x80280000u);

}

MFAppDelegate::MFAppDelegate()
    : m_idleTimer(NSMake<TimerController>())
{
    NSNotificationCenter::defaultCenter().addObserver(this, "HandleIdleNotification:", kIdleNotification, nullptr);
    // Sleep and wake are posted on the workspace's own notification centre, not on the default
    // one.
    NSNotificationCenter& workspace = NSWorkspace::sharedWorkspace().notificationCenter();
    workspace.addObserver(this, "receiveSleepNote:", NSWorkspaceWillSleepNotification, nullptr);
    workspace.addObserver(this, "receiveWakeNote:", NSWorkspaceDidWakeNotification, nullptr);
}

MFAppDelegate::~MFAppDelegate()
{
    m_idleTimer.reset();
    // The constructor registered with two centres, so the observer has to be removed from both.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    NSWorkspace::sharedWorkspace().notificationCenter().removeObserver(this);
}

void MFAppDelegate::applicationWillFinishLaunching(NSNotification&)
{
    // A false result from the program's initialization ends the application; without a program
    // object launching simply goes on.
    if (m_cMacApp && !CMacAPP_WillInitApplication(m_cMacApp))
        NSApp->terminate(this);
}

void MFAppDelegate::applicationDidFinishLaunching(NSNotification&)
{
    if (m_cMacApp && !CMacAPP_DidInitApplication(m_cMacApp))
        NSApp->terminate(this);
    NSMenu* mainMenu = NSApp->mainMenu();
    if (!mainMenu || !NSApp->respondsToSelector("setHelpMenu:"))
        return;
    // The help menu is found by position, as the submenu of the last item in the main menu. A menu
    // placed after it would be taken instead.
    if (NSMenuItem* last = mainMenu->itemAtIndex(mainMenu->numberOfItems() - 1))
        NSApp->performSelector("setHelpMenu:", last->submenu());
}

void MFAppDelegate::applicationWillBecomeActive(NSNotification&)
{
    // The flag gives the direction: true for becoming active, false for resigning.
    if (m_cMacApp)
        DispatchApplicationWillSwitch(m_cMacApp, true);
}

void MFAppDelegate::applicationWillResignActive(NSNotification&)
{
    if (m_cMacApp)
        DispatchApplicationWillSwitch(m_cMacApp, false);
}

void MFAppDelegate::applicationDidBecomeActive(NSNotification&)
{
    // Both flags change before the dispatch, which carries no direction itself, so code it reaches
    // already reads the new state.
    gApplicationIsForeground = true;
    gAppInForeground = true;
    if (m_cMacApp)
        DispatchApplicationSwitch(m_cMacApp);
}

void MFAppDelegate::applicationDidResignActive(NSNotification&)
{
    gApplicationIsForeground = false;
    gAppInForeground = false;
    if (m_cMacApp)
        DispatchApplicationSwitch(m_cMacApp);
}

void MFAppDelegate::applicationWillHide(NSNotification&)
{
    if (m_cMacApp)
        DispatchApplicationWillHide(m_cMacApp);
}

void MFAppDelegate::applicationDidHide(NSNotification&)
{
    // Set before the dispatch, so that code it reaches sees the application as hidden.
    gApplicationIsHidden = true;
    if (m_cMacApp)
        DispatchApplicationDidHide(m_cMacApp);
}

void MFAppDelegate::applicationDidUnhide(NSNotification&)
{
    gApplicationIsHidden = false;
    if (m_cMacApp)
        DispatchApplicationDidUnhide(m_cMacApp);
}

void MFAppDelegate::applicationDidChangeScreenParameters(NSNotification&) { HandleScreenParametersDidChange(); }

void MFAppDelegate::applicationWillTerminate(NSNotification&)
{
    // Termination runs the ordinary quit command, as an unscripted call with confirmation, just as
    // a menu choice would.
    CMacAPP_AppExecuteCommand(m_cMacApp, nullptr, cmd::kQuitTablinumNova, Scripted::No, Confirm::Yes);
}

void MFAppDelegate::dispatchNullEvent(NSObject*)
{
    // Coalescing on the name turns several requests made before the loop is idle into one
    // notification. The modal panel mode is listed so that idle work continues while a modal panel
    // runs.
    NSNotificationQueue::defaultQueue().enqueueNotification(NSNotification::notificationWithName(kIdleNotification),
        NSPostWhenIdle, NSNotificationCoalescingOnName, { NSDefaultRunLoopMode, NSModalPanelRunLoopMode });
}

void MFAppDelegate::HandleIdleNotification(NSObject*)
{
    if (m_cMacApp)
        DispatchNullEvent(m_cMacApp);
}

void MFAppDelegate::receiveSleepNote(NSObject*)
{
    if (m_cMacApp)
        DispatchSleepEvent(m_cMacApp);
}

void MFAppDelegate::receiveWakeNote(NSObject*)
{
    if (m_cMacApp)
        DispatchWakeEvent(m_cMacApp);
}

void MFAppDelegate::dispatchMenuCommand(NSObject* sender)
{
    auto* item = NSDynamicCast<NSMenuItem>(sender);
    if (!item)
        return;
    // An open value list or calendar goes before the command runs.
    ClosePopupWindow();
    CMacAPP_AppExecuteCommand(m_cMacApp, nullptr, uint32_t(item->tag()), Scripted::No, Confirm::Yes);
    // A desktop menu's choice reaches the program as no event of its own:
    // what the command changed is validated again as after a click.
    if (m_cMacApp)
        m_cMacApp->NoteUserEvent();
}

bool MFAppDelegate::validateMenuItem(NSMenuItem& item) const
{
    // Narrowed to 32 bits because kNeverEnabledCommand is negative as an int32_t; the comparison
    // then holds whether the upper half of the tag was sign-extended or zero.
    int32_t tag = int32_t(item.tag());
    // Tested before the submenu, so this tag disables an item even when its submenu has entries.
    if (tag == kNeverEnabledCommand)
        return false;
    // An item that opens a submenu runs no command, so its tag is not looked up: it is enabled as
    // long as the submenu has something to show.
    if (item.hasSubmenu())
        return item.submenu()->numberOfItems() > 0;
    // An item without a submenu and with tag 0 names no command.
    if (tag == 0)
        return false;
    return IsEnabledApplicationCommand(uint32_t(tag));
}

void MFAppDelegate::killIdleTimer()
{
    // The timer object itself stays owned until the destructor releases it.
    if (m_idleTimer)
        m_idleTimer->kill();
}
