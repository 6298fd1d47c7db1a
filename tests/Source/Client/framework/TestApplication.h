/*
 * Lets a test steer start-up and see afterwards what the run loop did. Flags make single start-up
 * steps report failure, most hooks leave a name in one log in call order, and null events are kept
 * apart with their clock times.
 */
#pragma once

#include "framework/CMacApp.h"
#include "framework/XApp.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSMenu.h"

#include <functional>
#include <string>
#include <vector>

// An application object that records the hooks the run loop calls.
class TestApplication : public XApp {
public:
    std::vector<std::string> log;
    bool minimumOK = true;
    bool initApplicationOK = true;
    bool initInstanceOK = true;
    // Handed to the timer in InitInstance, so a test has to change it before start-up.
    unsigned long idleRate = 50;
    std::vector<double> nullEvents;
    std::vector<bool> switches;
    std::function<void()> onNullEvent;

    bool MinimumSystemEnvironment() override { return note("MinimumSystemEnvironment", minimumOK); }
    // With the flag false the base class step is skipped, yet the hook is still logged.
    bool InitApplication() override { return note("InitApplication", initApplicationOK && XApp::InitApplication()); }
    bool InitInstance() override
    {
        // The timer is set before the base class step runs, and left alone when this step is to
        // fail.
        if (initInstanceOK)
            CMacApp_SetTimer(idleRate);
        return note("InitInstance", initInstanceOK && XApp::InitInstance());
    }
    bool ExitInstance() override { return note("ExitInstance", XApp::ExitInstance()); }
    void DispatchNullEvent() override
    {
        nullEvents.push_back(NSClock::Current().now());
        if (onNullEvent)
            onNullEvent();
    }
    void DispatchApplicationSwitch() override { log.push_back("Switch"); }
    void DispatchApplicationWillSwitch(bool toFront) override { switches.push_back(toFront); }
    void DispatchApplicationWillHide() override { log.push_back("WillHide"); }
    void DispatchApplicationDidUnhide() override { log.push_back("DidUnhide"); }
    void HandleSleepEvent() override { log.push_back("Sleep"); }
    void HandleWakeEvent() override { log.push_back("Wake"); }
    void SwitchToNextWindow(bool backwards) override { log.push_back(backwards ? "Previous" : "Next"); }
    void ShowHelpFor(const Vireo::unistring&) const override {}
    void KludgeUpdateDisplayForTableView() override {}
    TNAppSession* GetSession() override { return nullptr; }

    // Both ends are excluded: of events at 1, 2 and 3, the span from 1 to 3 counts one.
    int NullEventsBetween(double from, double to) const
    {
        int n = 0;
        for (double t : nullEvents)
            n += t > from && t < to;
        return n;
    }

private:
    // The result is worked out before this runs, so whatever the base class step logs comes ahead
    // of the hook's own name.
    bool note(const char* what, bool result)
    {
        log.push_back(what);
        return result;
    }
};

// Chooses the Quit item of the main menu, as a click on it would.
inline bool ChooseQuit()
{
    NSMenu* main = NSApp ? NSApp->mainMenu() : nullptr;
    if (!main)
        return false;
    for (const auto& top : main->itemArray()) {
        if (NSMenu* sub = top->submenu()) {
            // Looks one level below the main menu and stops at the first item with this tag. False
            // can mean that no such item was found or that the action was not taken.
            if (NSMenuItem* quit = sub->itemWithTag(57665))
                return NSApp->sendAction(quit->action(), quit->target(), quit);
        }
    }
    return false;
}
