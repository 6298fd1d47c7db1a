/*
 * Runs the program's event loop and routes what comes out of it. Posted events wait in a locked
 * queue; nextEventMatchingMask alternates run loop passes, which fire timers, with looks into that
 * queue, and the main and modal loops pass events on to sendEvent. There monitors come first, then
 * menu keys and the key window for keys, or the addressed window for the mouse. Modal sessions
 * form a stack with the innermost last; stopping or aborting one sets flags that its loop checks.
 * The shared instance is hooked into the run loop and is unhooked by destroySharedApplication.
 */
#include "AppKit/NSApplication.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSWindowNotifications.h"

#include "AppKit/NSClock.h"
#include "AppKit/NSKeyboardState.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSMenuItemValidation.h"
#include "AppKit/NSTimer.h"
#include "AppKit/NSWindow.h"
#include "Plinth/Task.h"

#include <algorithm>
#include <cstdio>

NSApplication* NSApp = nullptr;

// State of one modal session; its address is the NSModalSession handle. The records are held by
// unique_ptr, so the handle stays good while the stack grows, until endModalSession. Both window
// pointers are unowned and windowWillGo clears them.
struct NSModalSessionRecord {
    NSWindow* window = nullptr;
    NSWindow* previousKeyWindow = nullptr;
    bool stopRequested = false;
    bool aborted = false;
    NSModalResponse stopCode = NSModalResponseStop;
    NSRef<NSTimer> answerTimer;
};

namespace {

NSRef<NSApplication>& Shared()
{
    static NSRef<NSApplication> shared;
    return shared;
}

// An engine task's steps run one a timer on the run loop, in every common
// mode, so that events and drawing come between them.
void ScheduleTaskStep(Vireo::TaskStep step)
{
    NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(0, false, [step = std::move(step)](NSTimer&) {
        // True asks for another turn. A new one-shot timer gets a copy of the step, as this lambda
        // belongs to the timer now firing.
        if (step())
            ScheduleTaskStep(step);
    });
    NSRunLoop::currentRunLoop().addTimer(timer, NSRunLoopCommonModes);
}

void AddApplicationActions(NSClass& cls)
{
    cls.addMethod<NSApplication>("stop:", &NSApplication::stop);
    cls.addMethod<NSApplication>("terminate:", &NSApplication::terminate);
    cls.addMethod<NSApplication>("hide:", &NSApplication::hide);
    cls.addMethod<NSApplication>("unhide:", &NSApplication::unhide);
    cls.addAction("setHelpMenu:", [](NSObject& self, NSObject* menu) {
        static_cast<NSApplication&>(self).setHelpMenu(NSRef<NSMenu>(NSDynamicCast<NSMenu>(menu)));
    });
}

// Application-defined events carry wake-ups and main-thread work, so a modal session must let them
// through whatever window is in front.
bool IsUserInput(const NSEvent& event)
{
    switch (event.type()) {
    case NSEventTypeApplicationDefined:
        return false;
    default:
        return true;
    }
}

bool IsKeyEvent(const NSEvent& event)
{
    return event.type() == NSEventTypeKeyDown || event.type() == NSEventTypeKeyUp
        || event.type() == NSEventTypeFlagsChanged;
}

// An event with no effect of its own: its subtype is not kMainThreadWork, so sendEvent drops it.
// It only makes a waiting nextEventMatchingMask return, so that the loop looks at its flags again.
NSRef<NSEvent> WakeEvent()
{
    return NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, NSClock::Current().now(), 0, 0, 0, 0);
}

using DelegateMethod = void (NSApplicationDelegate::*)(NSNotification&);
struct DelegateRoute {
    const char* name;
    DelegateMethod method;
};

// connectDelegate registers one observer per row. applicationShouldTerminate is not here because
// its answer is needed; terminate calls it directly.
constexpr DelegateRoute kDelegateRoutes[] = {
    { NSApplicationWillFinishLaunchingNotification, &NSApplicationDelegate::applicationWillFinishLaunching },
    { NSApplicationDidFinishLaunchingNotification, &NSApplicationDelegate::applicationDidFinishLaunching },
    { NSApplicationWillTerminateNotification, &NSApplicationDelegate::applicationWillTerminate },
    { NSApplicationWillBecomeActiveNotification, &NSApplicationDelegate::applicationWillBecomeActive },
    { NSApplicationDidBecomeActiveNotification, &NSApplicationDelegate::applicationDidBecomeActive },
    { NSApplicationWillResignActiveNotification, &NSApplicationDelegate::applicationWillResignActive },
    { NSApplicationDidResignActiveNotification, &NSApplicationDelegate::applicationDidResignActive },
    { NSApplicationWillHideNotification, &NSApplicationDelegate::applicationWillHide },
    { NSApplicationDidHideNotification, &NSApplicationDelegate::applicationDidHide },
    { NSApplicationWillUnhideNotification, &NSApplicationDelegate::applicationWillUnhide },
    { NSApplicationDidUnhideNotification, &NSApplicationDelegate::applicationDidUnhide },
    { NSApplicationDidChangeScreenParametersNotification, &NSApplicationDelegate::applicationDidChangeScreenParameters },
};

}

NS_DEFINE_CLASS(NSApplication, NSResponder, AddApplicationActions)

NSApplication::NSApplication() = default;

NSApplication::~NSApplication()
{
    // The observers hold a bare pointer to the delegate, so they must not outlive this object's
    // care of it.
    disconnectDelegate();
    if (NSApp == this)
        NSApp = nullptr;
}

NSApplication& NSApplication::sharedApplication()
{
    if (!Shared())
        installSharedApplication(NSMake<NSApplication>());
    return *Shared();
}

// The first application wins: with one installed, or given null, this returns false. A subclass
// must therefore be installed before anything calls sharedApplication, which would create a plain
// NSApplication.
bool NSApplication::installSharedApplication(NSRef<NSApplication> application)
{
    if (Shared() || !application)
        return false;
    Shared() = application;
    NSApp = application.get();
    NSApplication* app = application.get();
    // Lets the run loop see that an event is queued. The bare pointer is good until
    // destroySharedApplication removes the source.
    NSRunLoop::currentRunLoop().setInputSource([app](const NSRunLoopMode&) { return app->hasEvent(NSEventMaskAny); });
    Vireo::SetTaskStepScheduler(ScheduleTaskStep);
    return true;
}

void NSApplication::destroySharedApplication()
{
    // The local reference keeps the application alive while the delegate, the input source and the
    // task scheduler are unhooked; it may be destroyed on return.
    NSRef<NSApplication> app = std::move(Shared());
    if (!app)
        return;
    app->setDelegate(nullptr);
    NSRunLoop::currentRunLoop().setInputSource(nullptr);
    Vireo::SetTaskStepScheduler(nullptr);
    NSApp = nullptr;
}

void NSApplication::setDelegate(NSObject* delegate)
{
    disconnectDelegate();
    // Not owned: clear it with setDelegate(nullptr) before the delegate goes.
    m_delegate = delegate;
    connectDelegate();
}

void NSApplication::connectDelegate()
{
    // A delegate without this protocol gets no notifications, but targetForAction still offers it
    // actions.
    auto* protocol = dynamic_cast<NSApplicationDelegate*>(m_delegate);
    if (!protocol)
        return;
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    for (const DelegateRoute& route : kDelegateRoutes) {
        DelegateMethod method = route.method;
        m_delegateTokens.push_back(center.addObserverForName(route.name, this,
            [protocol, method](NSNotification& note) { (protocol->*method)(note); }));
    }
}

void NSApplication::disconnectDelegate()
{
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    // The tokens are the only way to find these observers again, so each is removed before the
    // list is emptied.
    for (const NSRef<NSObject>& token : m_delegateTokens)
        center.removeObserver(token.get());
    m_delegateTokens.clear();
}

void NSApplication::postAppNotification(const char* name)
{
    NSNotificationCenter::defaultCenter().postNotificationName(name, this);
}

void NSApplication::run()
{
    NSRef<NSApplication> keepAlive(this);
    m_running = true;
    m_stopRequested = false;
    // Clears m_running on each way out, the early returns and exceptions included.
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done { m_running };

    if (!m_launched) {
        // Set before posting, so the launch notifications go out once even if run is called again,
        // also from within one of them.
        m_launched = true;
        postAppNotification(NSApplicationWillFinishLaunchingNotification);
        // A delegate may stop or terminate the program while it launches; the loop is then never
        // entered.
        if (m_stopRequested)
            return;
        postAppNotification(NSApplicationDidFinishLaunchingNotification);
        if (m_stopRequested)
            return;
        activateIgnoringOtherApps(true);
    }
    while (!m_stopRequested) {
        NSRef<NSEvent> event = nextEventMatchingMask(NSEventMaskAny, NSClock::kDistantFuture, NSDefaultRunLoopMode, true);
        if (!event) {
            // Only a virtual clock with no timer and no event gets here.
            std::fprintf(stderr, "NSApplication: the run loop has nothing left to wait for; run returns\n");
            return;
        }
        sendEvent(*event);
        updateWindows();
    }
}

// During a modal session this ends only the innermost session; the main loop goes on.
void NSApplication::stop(NSObject*)
{
    if (!m_modalSessions.empty()) {
        stopModal();
        return;
    }
    m_stopRequested = true;
}

void NSApplication::terminate(NSObject*)
{
    if (m_terminating)
        return;
    auto* protocol = dynamic_cast<NSApplicationDelegate*>(m_delegate);
    // Any answer but NSTerminateNow leaves the program running, and terminate may be called again
    // later.
    if (protocol && protocol->applicationShouldTerminate(*this) != NSTerminateNow)
        return;
    m_terminating = true;
    // Every session is aborted, not just the innermost, so nested modal loops unwind one after the
    // other until run sees m_stopRequested. The wake event below ends a wait already going on.
    for (const auto& session : m_modalSessions)
        session->aborted = true;
    m_stopRequested = true;
    postEvent(WakeEvent(), false);
}

void NSApplication::injectEvent(NSRef<NSEvent> event)
{
    if (!event)
        return;
    // A timestamp of 0 counts as not set and becomes the current time.
    if (event->timestamp() == 0)
        event->setTimestamp(NSClock::Current().now());
    postEvent(std::move(event), false);
}

// Null events are ignored. The lock is released before the clock is woken, so the woken loop does
// not run straight into it.
void NSApplication::postEvent(NSRef<NSEvent> event, bool atStart)
{
    if (!event)
        return;
    {
        std::lock_guard guard(m_queueLock);
        if (atStart)
            m_queue.push_front(std::move(event));
        else
            m_queue.push_back(std::move(event));
    }
    NSClock::Current().wake();
}

namespace {

// The application-defined event that carries work for the main thread.
constexpr short kMainThreadWork = 0x4E57;

}

// The work waits in its own queue and one event is posted for it. sendEvent takes the oldest piece
// for each such event, so work runs in the order given, between other events.
void NSApplication::performOnMainThread(std::function<void()> work)
{
    if (!work)
        return;
    {
        std::lock_guard guard(m_workLock);
        m_work.push_back(std::move(work));
    }
    // Posted after the work is queued, so the main thread cannot meet the event and find nothing
    // to run.
    postEvent(NSEvent::otherEvent(NSEventTypeApplicationDefined, {}, 0, 0, 0, kMainThreadWork, 0, 0), false);
}

bool NSApplication::hasEvent(NSEventMask mask) const
{
    std::lock_guard guard(m_queueLock);
    return std::any_of(m_queue.begin(), m_queue.end(), [mask](const NSRef<NSEvent>& e) { return e->matchesMask(mask); });
}

size_t NSApplication::queuedEventCount() const
{
    std::lock_guard guard(m_queueLock);
    return m_queue.size();
}

// Takes the oldest event that matches; the others keep their places. Without `dequeue` it is only
// looked at and will be found again.
NSRef<NSEvent> NSApplication::takeEvent(NSEventMask mask, bool dequeue)
{
    std::lock_guard guard(m_queueLock);
    auto it = std::find_if(m_queue.begin(), m_queue.end(), [mask](const NSRef<NSEvent>& e) { return e->matchesMask(mask); });
    if (it == m_queue.end())
        return nullptr;
    NSRef<NSEvent> event = *it;
    if (dequeue)
        m_queue.erase(it);
    return event;
}

void NSApplication::discardEventsMatchingMask(NSEventMask mask)
{
    std::lock_guard guard(m_queueLock);
    std::erase_if(m_queue, [mask](const NSRef<NSEvent>& e) { return e->matchesMask(mask); });
}

// Looks at the innermost session only: an outer one has to wait until those above it have ended.
bool NSApplication::modalAbortPending() const
{
    return !m_modalSessions.empty() && m_modalSessions.back()->aborted;
}

// Returns the next matching event, or null when the time is up, the innermost session is aborted
// or the run loop has nothing to wait for. With the present time as `untilDate` it makes one pass
// and does not wait for later events.
NSRef<NSEvent> NSApplication::nextEventMatchingMask(NSEventMask mask, double untilDate, const NSRunLoopMode& mode,
    bool dequeue)
{
    NSClock& clock = NSClock::Current();
    NSRunLoop& loop = NSRunLoop::currentRunLoop();
    // Each call runs at least one pass, so due timers fire between events.
    for (;;) {
        if (modalAbortPending())
            return nullptr;
        bool mayContinue = loop.runModeBeforeDate(mode, untilDate);
        // The queue is looked at before `mayContinue`, because the pass just made may have queued
        // an event even if it was the last one possible.
        if (NSRef<NSEvent> event = takeEvent(mask, dequeue)) {
            // An event only looked at does not become the current event.
            if (dequeue)
                m_currentEvent = event;
            return event;
        }
        if (!mayContinue || clock.now() >= untilDate)
            return nullptr;
    }
}

NSRef<NSObject> NSApplication::addLocalMonitorForEventsMatchingMask(NSEventMask mask, EventMonitor handler)
{
    // The token is a fresh object that serves only as identity; removeMonitor finds the monitor by
    // its address.
    auto monitor = std::make_shared<Monitor>(Monitor { mask, std::move(handler), NSMake<NSObject>() });
    m_monitors.push_back(monitor);
    return monitor->token;
}

void NSApplication::removeMonitor(NSObject* token)
{
    std::erase_if(m_monitors, [token](const std::shared_ptr<Monitor>& m) { return m->token.get() == token; });
}

// Delivers one event, ending at the first stage that consumes it.
void NSApplication::sendEvent(NSEvent& event)
{
    // A monitor may remove itself or others while it runs.
    for (const std::shared_ptr<Monitor>& monitor : std::vector<std::shared_ptr<Monitor>>(m_monitors)) {
        // The loop walks a copy, so a monitor removed by an earlier handler is still in it;
        // looking it up in the live list keeps it from being called.
        if (!event.matchesMask(monitor->mask) || std::find(m_monitors.begin(), m_monitors.end(), monitor) == m_monitors.end())
            continue;
        // False from a handler swallows the event: later monitors, the keyboard state and the
        // windows do not see it.
        if (!monitor->handler(event))
            return;
    }
    NSKeyboardState::noteEvent(event);
    if (IsKeyEvent(event)) {
        // Menu keys come before the key window, so a window does not see a key press that a menu
        // item handled. Key releases and modifier changes go straight to the window.
        if (event.type() == NSEventTypeKeyDown && performKeyEquivalent(event))
            return;
        if (m_keyWindow)
            m_keyWindow->sendEvent(event);
        return;
    }
    if (event.type() == NSEventTypeApplicationDefined) {
        if (event.subtype() != kMainThreadWork)
            return;
        std::function<void()> work;
        {
            std::lock_guard guard(m_workLock);
            if (m_work.empty())
                return;
            // Taken out under the lock but run after it is released, so the work may itself call
            // performOnMainThread.
            work = std::move(m_work.front());
            m_work.pop_front();
        }
        work();
        return;
    }
    NSWindow* window = windowWithWindowNumber(event.windowNumber());
    // Every event left here is a mouse or scroll event.
    CGPoint at = event.locationInWindow();
    if (window) {
        // Window to screen coordinates: a point at (10, 20) in a window at (100, 50) is noted as
        // (110, 70). Without a window the location is used as it is.
        at.x += window->frame().origin.x;
        at.y += window->frame().origin.y;
    }
    NSEvent::noteMouseLocation(at);
    if (window)
        window->sendEvent(event);
}

// Finds who handles an action that names no target: the key window's responder chain, then the
// main window's if it is another window, then the application, then its delegate. The first that
// responds wins, so a focused view can override the application.
NSObject* NSApplication::targetForAction(SEL action) const
{
    auto searchChain = [action](NSResponder* first) -> NSObject* {
        for (NSResponder* r = first; r; r = r->nextResponder()) {
            if (r->respondsToSelector(action))
                return r;
        }
        return nullptr;
    };
    if (m_keyWindow) {
        if (NSObject* t = searchChain(m_keyWindow->firstResponder()))
            return t;
    }
    if (m_mainWindow && m_mainWindow != m_keyWindow) {
        if (NSObject* t = searchChain(m_mainWindow->firstResponder()))
            return t;
    }
    if (respondsToSelector(action))
        return const_cast<NSApplication*>(this);
    if (m_delegate && m_delegate->respondsToSelector(action))
        return m_delegate;
    return nullptr;
}

namespace {

// The editing keys that work in every window, the modal ones too: what the
// standard Edit menu sends to the key window's text.
SEL EditingAction(const NSEvent& event)
{
    // Any of these beside Command rules the key out, so Command-Shift-V is no paste here. An
    // upper-case letter still counts as the same key.
    constexpr NSUInteger kOthers = NSEventModifierFlagShift | NSEventModifierFlagOption | NSEventModifierFlagControl;
    if (!(event.modifierFlags() & NSEventModifierFlagCommand) || (event.modifierFlags() & kOthers))
        return SEL();
    const std::string key = event.charactersIgnoringModifiers();
    if (key == "a" || key == "A")
        return SEL("selectAll:");
    if (key == "c" || key == "C")
        return SEL("copy:");
    if (key == "x" || key == "X")
        return SEL("cut:");
    if (key == "v" || key == "V")
        return SEL("paste:");
    return SEL();
}

}

// True means the key is used up; false lets sendEvent pass it to the key window.
bool NSApplication::performKeyEquivalent(NSEvent& event)
{
    // Modal windows and sheets keep their keys to themselves, but for the
    // editing keys, which go to their text.
    const bool sheetAbove = m_keyWindow && m_keyWindow->attachedSheet();
    if (modalWindow() || sheetAbove) {
        const SEL action = EditingAction(event);
        // A sheet gets even the editing keys through normal delivery, not through the chain of the
        // window below it.
        if (action == SEL() || !m_keyWindow || sheetAbove)
            return false;
        for (NSResponder* r = m_keyWindow->firstResponder(); r; r = r->nextResponder())
            if (r->respondsToSelector(action))
                return r->performSelector(action, this);
        return false;
    }
    if (!(event.modifierFlags() & NSEventModifierFlagCommand) || !m_mainMenu)
        return false;
    NSMenuItem* item = m_mainMenu->itemWithKeyEquivalent(event.charactersIgnoringModifiers(), event.modifierFlags());
    if (!item || !item->action())
        return false;
    // Validation or the action may change the menu; the reference keeps the item alive until the
    // action returns.
    NSRef<NSMenuItem> keepAlive(item);
    // An item's own target is final; only an item without one goes through the responder chains.
    NSObject* target = item->target() ? item->target() : targetForAction(item->action());
    if (!target)
        return false;
    auto* validation = dynamic_cast<NSMenuItemValidation*>(target);
    // A target that validates decides alone; the item's enabled flag counts only when the target
    // has no say.
    if (!(validation ? validation->validateMenuItem(*item) : item->isEnabled()))
        return false;
    NSMenu::postWillSendAction(*item);
    return sendAction(item->action(), target, item);
}

// A given target gets the action itself, with no search elsewhere if it fails. A null target means
// whoever targetForAction finds; false also covers finding nobody.
bool NSApplication::sendAction(SEL action, NSObject* target, NSObject* sender)
{
    if (!action)
        return false;
    if (target)
        return target->performSelector(action, sender);
    NSObject* found = targetForAction(action);
    return found && found->performSelector(action, sender);
}

NSModalSession NSApplication::beginModalSessionForWindow(NSWindow* window)
{
    NSModalSession session = m_modalSessions.emplace_back(std::make_unique<NSModalSessionRecord>()).get();
    session->window = window;
    // Taken before makeKeyAndOrderFront can change the key window, so that endModalSession can
    // give the status back.
    session->previousKeyWindow = m_keyWindow;
    if (window)
        window->makeKeyAndOrderFront(nullptr);
    // A queued answer plays the user: after its delay it runs its action on the window and ends
    // the session with its response. The timer is added for the modal mode only.
    if (std::optional<NSModalAnswer> answer = NSModalAnswers::pop()) {
        session->answerTimer = NSTimer::timerWithTimeInterval(answer->after, false,
            [this, session, answer = std::move(*answer)](NSTimer&) {
                if (answer.action)
                    answer.action(session->window);
                // Set on this very session rather than through stopModal, which would stop the
                // innermost one, perhaps a session the action has just begun.
                session->stopRequested = true;
                session->stopCode = answer.response;
                // runModalForWindow checks for a stop only after an event, so the timer has to
                // supply one.
                postEvent(WakeEvent(), false);
            });
        NSRunLoop::currentRunLoop().addTimer(session->answerTimer, NSModalPanelRunLoopMode);
    }
    return session;
}

// Keeps user input away from windows outside the session. Key events are judged by the key window,
// the others by the window they name; input for another window is dropped unless that window works
// when modal. A session without a window filters nothing.
void NSApplication::dispatchModalEvent(NSModalSession session, NSEvent& event)
{
    if (IsUserInput(event) && session->window) {
        NSWindow* to = IsKeyEvent(event) ? m_keyWindow : windowWithWindowNumber(event.windowNumber());
        // Panels that work while a window runs modally take their own input.
        if (to != session->window && !(to && to->worksWhenModal()))
            return;
    }
    sendEvent(event);
}

// Handles the events that are ready and returns NSModalResponseContinue when there are none left,
// so the caller can do work between calls. It does not end the session: that takes
// endModalSession.
NSModalResponse NSApplication::runModalSession(NSModalSession session)
{
    NSClock& clock = NSClock::Current();
    for (;;) {
        if (session->aborted)
            return NSModalResponseAbort;
        if (session->stopRequested)
            return session->stopCode;
        NSRef<NSEvent> event = nextEventMatchingMask(NSEventMaskAny, clock.now(), NSModalPanelRunLoopMode, true);
        if (!event)
            return session->aborted ? NSModalResponseAbort : NSModalResponseContinue;
        dispatchModalEvent(session, *event);
        if (session->stopRequested)
            return session->stopCode;
    }
}

// Blocks until the session is stopped or aborted, and ends the session itself. With nothing left
// to wait for, the result is NSModalResponseAbort.
NSModalResponse NSApplication::runModalForWindow(NSWindow* window)
{
    NSRef<NSApplication> keepAlive(this);
    NSModalSession session = beginModalSessionForWindow(window);
    NSModalResponse result = NSModalResponseAbort;
    for (;;) {
        if (session->aborted)
            break;
        NSRef<NSEvent> event = nextEventMatchingMask(NSEventMaskAny, NSClock::kDistantFuture, NSModalPanelRunLoopMode, true);
        // Asked again because a timer or a closing window may have aborted the session during the
        // wait; the event, if any, is then not delivered.
        if (session->aborted)
            break;
        if (!event) {
            std::fprintf(stderr, "NSApplication: a modal session has nothing left to wait for; it is aborted\n");
            break;
        }
        dispatchModalEvent(session, *event);
        if (session->stopRequested) {
            result = session->stopCode;
            break;
        }
    }
    endModalSession(session);
    return result;
}

void NSApplication::endModalSession(NSModalSession session)
{
    // Found by address, so a session already ended or unknown is ignored, and one below the top
    // can be ended too.
    auto it = std::find_if(m_modalSessions.begin(), m_modalSessions.end(),
        [session](const auto& s) { return s.get() == session; });
    if (it == m_modalSessions.end())
        return;
    // Off the stack before setKeyWindow posts its notifications, so observers see the session as
    // over, while the record lives on until the return.
    std::unique_ptr<NSModalSessionRecord> record = std::move(*it);
    m_modalSessions.erase(it);
    // The timer's block holds the bare session pointer and must not fire once the record is gone.
    if (record->answerTimer)
        record->answerTimer->invalidate();
    // previousKeyWindow is cleared when that window goes.
    if (record->previousKeyWindow)
        setKeyWindow(record->previousKeyWindow);
}

void NSApplication::stopModal() { stopModalWithCode(NSModalResponseStop); }

// Only marks the innermost session; its loop returns the code once it sees the flag. The last code
// set before that wins.
void NSApplication::stopModalWithCode(NSModalResponse code)
{
    if (m_modalSessions.empty())
        return;
    m_modalSessions.back()->stopRequested = true;
    m_modalSessions.back()->stopCode = code;
}

void NSApplication::abortModal()
{
    if (m_modalSessions.empty())
        return;
    m_modalSessions.back()->aborted = true;
    NSClock::Current().wake();
}

void NSApplication::modalWindowDidClose(NSWindow* window)
{
    bool ended = false;
    for (const auto& session : m_modalSessions) {
        // A session already stopped is left alone: a button that calls stopModalWithCode and then
        // closes the window still gets its code returned, not an abort.
        if (window && session->window == window && !session->stopRequested && !session->aborted) {
            session->aborted = true;
            ended = true;
        }
    }
    if (ended)
        NSClock::Current().wake();
}

// True for a session at any depth, whereas modalWindow gives only the innermost one's window.
bool NSApplication::runsModalSessionFor(const NSWindow* window) const
{
    return window && std::any_of(m_modalSessions.begin(), m_modalSessions.end(),
        [window](const auto& session) { return session->window == window; });
}

NSWindow* NSApplication::modalWindow() const { return m_modalSessions.empty() ? nullptr : m_modalSessions.back()->window; }

namespace {

// A window gaining or losing key, main or active status looks different:
// it is drawn again in full.
void RedrawWindows(std::initializer_list<NSWindow*> windows)
{
    for (NSWindow* w : windows)
        if (w)
            w->setViewsNeedDisplay(true);
}

}

void NSApplication::setKeyWindow(NSWindow* window)
{
    if (window == m_keyWindow)
        return;
    RedrawWindows({ m_keyWindow, window });
    // Holds the old window through the notifications, whose observers might release it.
    NSRef<NSWindow> previous(m_keyWindow);
    // Changed before either notification, so observers of the resign already see the new key
    // window. Setting the same window again posts nothing.
    m_keyWindow = window;
    if (previous)
        NSNotificationCenter::defaultCenter().postNotificationName(NSWindowDidResignKeyNotification, previous.get());
    if (window)
        NSNotificationCenter::defaultCenter().postNotificationName(NSWindowDidBecomeKeyNotification, window);
}

void NSApplication::setMainWindow(NSWindow* window)
{
    if (window == m_mainWindow)
        return;
    RedrawWindows({ m_mainWindow, window });
    NSRef<NSWindow> previous(m_mainWindow);
    // Same order as in setKeyWindow: the new state first, then the resign, then the become
    // notification.
    m_mainWindow = window;
    if (previous)
        NSNotificationCenter::defaultCenter().postNotificationName(NSWindowDidResignMainNotification, previous.get());
    if (window)
        NSNotificationCenter::defaultCenter().postNotificationName(NSWindowDidBecomeMainNotification, window);
}

std::vector<NSWindow*> NSApplication::windows() const { return NSWindow::allWindows(); }
NSWindow* NSApplication::windowWithWindowNumber(NSInteger number) const { return NSWindow::windowWithNumber(number); }

// Drops the pointers to a window that is leaving. Its session keeps it unless it is destroyed,
// while as previousKeyWindow it is forgotten either way, so ending a session does not make a
// departed window key.
void NSApplication::windowWillGo(NSWindow* window, bool destroyed)
{
    if (m_keyWindow == window)
        m_keyWindow = nullptr;
    if (m_mainWindow == window)
        m_mainWindow = nullptr;
    for (const auto& session : m_modalSessions) {
        if (session->previousKeyWindow == window)
            session->previousKeyWindow = nullptr;
        if (destroyed && session->window == window)
            session->window = nullptr;
    }
}

// The argument is ignored. The flag changes between the two notifications: observers of the first
// still see the old state, those of the second the new one.
void NSApplication::activateIgnoringOtherApps(bool)
{
    if (m_active)
        return;
    postAppNotification(NSApplicationWillBecomeActiveNotification);
    m_active = true;
    for (NSWindow* w : NSWindow::allWindows())
        w->setViewsNeedDisplay(true);
    postAppNotification(NSApplicationDidBecomeActiveNotification);
}

void NSApplication::deactivate()
{
    if (!m_active)
        return;
    postAppNotification(NSApplicationWillResignActiveNotification);
    m_active = false;
    for (NSWindow* w : NSWindow::allWindows())
        w->setViewsNeedDisplay(true);
    postAppNotification(NSApplicationDidResignActiveNotification);
}

// Hiding changes only the flag and tells observers; it does not touch the windows itself. A second
// call in the same state posts nothing.
void NSApplication::hide(NSObject*)
{
    if (m_hidden)
        return;
    postAppNotification(NSApplicationWillHideNotification);
    m_hidden = true;
    postAppNotification(NSApplicationDidHideNotification);
}

void NSApplication::unhide(NSObject*)
{
    if (!m_hidden)
        return;
    postAppNotification(NSApplicationWillUnhideNotification);
    m_hidden = false;
    postAppNotification(NSApplicationDidUnhideNotification);
}

void NSApplication::setMainMenu(NSRef<NSMenu> menu) { m_mainMenu = std::move(menu); }
void NSApplication::setHelpMenu(NSRef<NSMenu> menu) { m_helpMenu = std::move(menu); }
