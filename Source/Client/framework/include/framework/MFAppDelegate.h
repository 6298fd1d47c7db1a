/*
 * Receives AppKit's application callbacks and selector-sent actions in one object and links them
 * to a single CMacApp, which has to be attached with setCMacApp because the pointer starts out
 * null. The same object holds the idle timer and the menu bars for the different modes, so menu
 * validation and idling share its lifetime. Foreground and hidden state are plain globals,
 * readable without the delegate.
 */
#pragma once

#include "AppKit/NSApplicationDelegate.h"
#include "AppKit/NSMenuItemValidation.h"
#include "AppKit/NSObject.h"

class CMacApp;
class NSMenu;
class NSMenuItem;
class TimerController;

// A separate variable from gAppInForeground below: setting one leaves the other unchanged.
extern bool gApplicationIsForeground;
// The flag the program's own code reads (idle rate, window list, pop-ups).
extern bool gAppInForeground;
extern bool gApplicationIsHidden;

inline constexpr char kIdleNotification[] = "IdleNotification";

// The application's delegate and the delegate of every installed menu:
// turns launch, activation, hiding, sleep, termination and menu actions
// into calls on the application object.
class MFAppDelegate : public NSObject, public NSApplicationDelegate, public NSMenuItemValidation {
    NS_DECLARE_CLASS(MFAppDelegate)
public:
    MFAppDelegate();
    ~MFAppDelegate() override;

    CMacApp* cMacApp() const { return m_cMacApp; }
    void setCMacApp(CMacApp* app) { m_cMacApp = app; }
    TimerController* idleTimer() const { return m_idleTimer.get(); }

    void applicationWillFinishLaunching(NSNotification&) override;
    void applicationDidFinishLaunching(NSNotification&) override;
    void applicationWillBecomeActive(NSNotification&) override;
    void applicationWillResignActive(NSNotification&) override;
    void applicationDidBecomeActive(NSNotification&) override;
    void applicationDidResignActive(NSNotification&) override;
    void applicationWillHide(NSNotification&) override;
    void applicationDidHide(NSNotification&) override;
    void applicationDidUnhide(NSNotification&) override;
    void applicationDidChangeScreenParameters(NSNotification&) override;
    void applicationWillTerminate(NSNotification&) override;

    // Actions (by selector).
    void dispatchNullEvent(NSObject* timer);
    void HandleIdleNotification(NSObject* notification);
    void receiveSleepNote(NSObject* notification);
    void receiveWakeNote(NSObject* notification);
    void dispatchMenuCommand(NSObject* sender);

    bool validateMenuItem(NSMenuItem& item) const override;
    // Constant false, so the delegate never claims a key equivalent itself.
    bool menuHasKeyEquivalentForEventTargetAction() const { return false; }
    void killIdleTimer();

    // Menu outlets the main nib connects.
    NSMenu* mainMenuBar() const { return m_menus[0].get(); }
    NSMenu* browseModeMenuBar() const { return m_menus[1].get(); }
    NSMenu* findModeMenuBar() const { return m_menus[2].get(); }
    NSMenu* scriptingModeMenuBar() const { return m_menus[3].get(); }
    NSMenu* minimumModeMenuBar() const { return m_menus[4].get(); }
    NSMenu* layoutModeMenuBar() const { return m_menus[5].get(); }
    NSMenu* helpMenu() const { return m_menus[6].get(); }
    NSMenu* scriptingWorkspaceMenuBar() const { return m_menus[7].get(); }

private:
    // A free function that is handed the class object; friendship lets it reach the private menu
    // slots and pointers.
    friend void MFAppDelegateActions(class NSClass&);
    // A plain pointer that this class does not keep alive; null until setCMacApp is called.
    CMacApp* m_cMacApp = nullptr;
    NSRef<TimerController> m_idleTimer;
    // Slot numbers are fixed by the accessors above, for example 0 for the main menu bar, 6 for
    // help and 7 for the scripting workspace. Reordering means changing both together.
    NSRef<NSMenu> m_menus[8];
};
