#pragma once

#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSRunLoop.h"

#include <functional>
#include <memory>
#include <string>

class NSWindow;

namespace tn::test {

// A headless application on a virtual clock. Construction gives the
// stand-in a fresh process state and a virtual clock at 0; destruction
// resets the state and restores the system clock. Input goes in through
// NSApplication's one injection entry. Past the horizon (virtual seconds)
// modal sessions are aborted and the application is stopped, so a test
// never hangs.
class HeadlessApp {
public:
    explicit HeadlessApp(double horizonSeconds = 3600);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    NSVirtualClock& clock() { return *m_clock; }
    double now() const { return m_clock->now(); }
    bool horizonReached() const { return m_horizonReached; }

    void inject(NSRef<NSEvent> event);
    // Key events go to the key window; window 0 means the key window's number.
    void keyDown(const std::string& characters, unsigned short keyCode = 0, NSUInteger modifierFlags = 0,
        const std::string& charactersIgnoringModifiers = {});
    void keyUp(const std::string& characters, unsigned short keyCode = 0, NSUInteger modifierFlags = 0);
    void mouseDown(const NSWindow& window, CGPoint location, NSUInteger modifierFlags = 0);
    void mouseUp(const NSWindow& window, CGPoint location, NSUInteger modifierFlags = 0);
    void applicationDefined(short subtype, NSInteger data1 = 0, NSInteger data2 = 0);

    // Processes events and runs timers in the mode until the condition holds
    // or the virtual time has passed; answers the condition.
    bool runUntil(const std::function<bool()>& condition, double maxSeconds,
        const NSRunLoopMode& mode = NSDefaultRunLoopMode);
    void runFor(double seconds, const NSRunLoopMode& mode = NSDefaultRunLoopMode);

    // Runs the action at a virtual time from now, in every common mode (so
    // also inside a modal session or the application's own run).
    void at(double secondsFromNow, std::function<void()> action);

    // The next modal window, panel or alert takes this answer.
    void answerModal(NSModalAnswer answer);

    // Renders the window and writes its pixels.
    static bool writePNG(NSWindow& window, const std::string& path, std::string* error = nullptr);
    // Draws again only what the window's views marked, then the whole
    // window, and describes where the two images differ: empty when they
    // agree, so a view that changed without marking itself shows.
    static std::string partialRepaintDifference(NSWindow& window);

private:
    std::shared_ptr<NSVirtualClock> m_clock;
    bool m_horizonReached = false;
};

}
