#pragma once

#include "Lattice/IEvent.h"

#include <cstdint>

class NSEvent;
class TopLevelViewMacIMESupport;

// What the root views ask of the application around them: the beep, the
// cursor, kiosk mode, the script runtime's idle pass, gestures as window
// commands, accelerator menus and the system's input method. One host
// serves the process; the application installs its own.
class TNTopLevelViewHost {
public:
    virtual ~TNTopLevelViewHost() = default;

    static TNTopLevelViewHost& Get();
    // Null restores the plain host.
    static void Install(TNTopLevelViewHost* host);

    virtual void SysBeep() {}
    virtual bool ShouldUpdateCursor() const { return true; }
    virtual void ForceChangeCursor(int32_t cursor, int32_t flags) { (void)cursor; (void)flags; }
    virtual bool IsKioskModeEnabled() const { return false; }
    virtual void ScriptRuntimeOnIdle() {}
    // Turns a gesture into a command of the top document window.
    virtual void DoGesture(const IGestureEvent& event) { (void)event; }
    // True when an accelerator-menu item took the key.
    virtual bool DispatchAcceleratorMenu(NSEvent& event);
    virtual bool IsSwipeTrackingFromScrollEventsEnabled() const { return true; }
    // The system's input method: interprets the key, calling back the
    // client's insertText, setMarkedText or doCommandBySelector. The plain
    // one inserts printable text and sends every other key as a command.
    virtual void InterpretKeyEvent(TopLevelViewMacIMESupport& client, NSEvent& event);
};
