#pragma once

#include "AppKit/NSApplicationDelegate.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSResponder.h"
#include "AppKit/NSRunLoop.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class NSMenu;
class NSWindow;

struct NSModalSessionRecord;
using NSModalSession = NSModalSessionRecord*;

class NSApplication;
// The shared application (not owning); null before sharedApplication.
extern NSApplication* NSApp;

// The application: its event queue, the main run loop's event processing,
// modal sessions, windows, menus, activation and the delegate.
class NSApplication : public NSResponder {
    NS_DECLARE_CLASS(NSApplication)
public:
    NSApplication();
    ~NSApplication() override;

    // The shared instance, made of this class when none exists.
    static NSApplication& sharedApplication();
    // Makes the application (a subclass) the shared one; fails when one exists.
    static bool installSharedApplication(NSRef<NSApplication> application);
    // Drops the shared instance (tests, and the end of the process).
    static void destroySharedApplication();

    // The delegate is not retained; the object should implement
    // NSApplicationDelegate to receive the application's notifications.
    NSObject* delegate() const { return m_delegate; }
    void setDelegate(NSObject* delegate);

    // Launches (will-finish, did-finish, activation) and processes events in
    // the default mode until stopped or terminated.
    virtual void run();
    bool isRunning() const { return m_running; }
    // Run returns after the event being processed (post an event to wake it).
    void stop(NSObject* sender);
    // Asks the delegate; when it agrees, run returns at the next event. The
    // process is not ended: the caller of run finishes shutting down.
    void terminate(NSObject* sender);
    bool isTerminating() const { return m_terminating; }

    // The one entry for input from outside the program (the harness, a
    // presenter): any thread; a zero timestamp is set from the clock.
    void injectEvent(NSRef<NSEvent> event);
    // The queue the program itself posts to; any thread.
    void postEvent(NSRef<NSEvent> event, bool atStart);
    // Work from any thread, run on the main thread when the event posted
    // for it is sent (in a modal session's loop too), in the order given.
    void performOnMainThread(std::function<void()> work);
    // The first queued event of the mask; otherwise runs the run loop in the
    // mode until one arrives or the date passes (null then).
    NSRef<NSEvent> nextEventMatchingMask(NSEventMask mask, double untilDate, const NSRunLoopMode& mode, bool dequeue);
    void discardEventsMatchingMask(NSEventMask mask);
    // The event taken from the queue last (null before the first).
    NSEvent* currentEvent() const { return m_currentEvent.get(); }
    size_t queuedEventCount() const;
    virtual void sendEvent(NSEvent& event);

    // Sends the action to the target, or with a null target along the key
    // window's responder chain, then the main window's, the application and
    // its delegate; false when nobody answers it.
    bool sendAction(SEL action, NSObject* target, NSObject* sender);
    NSObject* targetForAction(SEL action) const;
    // A key press with Command held that is the key equivalent of an item
    // of the main menu performs the item when its target validates it;
    // false leaves the key to the key window.
    bool performKeyEquivalent(NSEvent& event);

    // Modal windows. Events for other windows are dropped while one runs.
    NSModalResponse runModalForWindow(NSWindow* window);
    NSModalSession beginModalSessionForWindow(NSWindow* window);
    NSModalResponse runModalSession(NSModalSession session);
    void endModalSession(NSModalSession session);
    // Take effect when the next event has been processed.
    void stopModal();
    void stopModalWithCode(NSModalResponse code);
    // Takes effect at once, also from a timer.
    void abortModal();
    // A modal window closed (by its frame, say) before its session was
    // stopped: that session ends with NSModalResponseAbort.
    void modalWindowDidClose(NSWindow* window);
    NSWindow* modalWindow() const;
    // Whether a modal session, the innermost or one below it, runs for the window.
    bool runsModalSessionFor(const NSWindow* window) const;

    NSWindow* keyWindow() const { return m_keyWindow; }
    NSWindow* mainWindow() const { return m_mainWindow; }
    void setKeyWindow(NSWindow* window);
    void setMainWindow(NSWindow* window);
    std::vector<NSWindow*> windows() const;
    NSWindow* windowWithWindowNumber(NSInteger number) const;
    virtual void updateWindows() {}
    // A window is ordered out or destroyed: it stops being key or main.
    void windowWillGo(NSWindow* window, bool destroyed);

    NSMenu* mainMenu() const { return m_mainMenu.get(); }
    void setMainMenu(NSRef<NSMenu> menu);
    NSMenu* helpMenu() const { return m_helpMenu.get(); }
    void setHelpMenu(NSRef<NSMenu> menu);

    // A local monitor sees the events of its mask before they are sent; it
    // answers null to drop the event. The token removes it.
    using EventMonitor = std::function<NSEvent*(NSEvent&)>;
    NSRef<NSObject> addLocalMonitorForEventsMatchingMask(NSEventMask mask, EventMonitor handler);
    void removeMonitor(NSObject* token);

    bool isActive() const { return m_active; }
    void activateIgnoringOtherApps(bool ignore);
    void deactivate();
    bool isHidden() const { return m_hidden; }
    void hide(NSObject* sender);
    void unhide(NSObject* sender);
    // Headless there are no other applications: the request is recorded.
    void hideOtherApplications(NSObject* sender) { (void)sender; m_othersHidden = true; }
    bool otherApplicationsHidden() const { return m_othersHidden; }

private:
    struct DelegateLink;
    void postAppNotification(const char* name);
    void connectDelegate();
    void disconnectDelegate();
    bool modalAbortPending() const;
    NSRef<NSEvent> takeEvent(NSEventMask mask, bool dequeue);
    bool hasEvent(NSEventMask mask) const;
    void dispatchModalEvent(NSModalSession session, NSEvent& event);

    NSObject* m_delegate = nullptr;
    std::vector<NSRef<NSObject>> m_delegateTokens;
    bool m_launched = false;
    bool m_running = false;
    bool m_stopRequested = false;
    bool m_terminating = false;
    bool m_active = false;
    bool m_hidden = false;
    bool m_othersHidden = false;

    mutable std::mutex m_queueLock;
    std::mutex m_workLock;
    std::deque<std::function<void()>> m_work;
    std::deque<NSRef<NSEvent>> m_queue;
    NSRef<NSEvent> m_currentEvent;

    std::vector<std::unique_ptr<NSModalSessionRecord>> m_modalSessions;
    NSWindow* m_keyWindow = nullptr;
    NSWindow* m_mainWindow = nullptr;
    NSRef<NSMenu> m_mainMenu;
    NSRef<NSMenu> m_helpMenu;
    struct Monitor {
        NSEventMask mask;
        EventMonitor handler;
        NSRef<NSObject> token;
    };
    std::vector<std::shared_ptr<Monitor>> m_monitors;
};
