#pragma once

#include "AppKit/NSObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class NSTimer;

using NSRunLoopMode = std::string;
inline constexpr char NSDefaultRunLoopMode[] = "kCFRunLoopDefaultMode";
inline constexpr char NSModalPanelRunLoopMode[] = "NSModalPanelRunLoopMode";
inline constexpr char NSEventTrackingRunLoopMode[] = "NSEventTrackingRunLoopMode";
// A timer added for the common modes runs in each of the three above.
inline constexpr char NSRunLoopCommonModes[] = "kCFRunLoopCommonModes";

// The run loop of the main thread: timers by mode, the notification queue's
// idle and as-soon-as-possible posting, and one input source (the
// application's event queue) that it waits on.
class NSRunLoop {
public:
    static NSRunLoop& currentRunLoop();
    static NSRunLoop& mainRunLoop() { return currentRunLoop(); }

    // The run loop keeps the timer until it is invalidated.
    void addTimer(NSRef<NSTimer> timer, const NSRunLoopMode& mode);
    // The mode of the innermost pass running now; empty outside a pass.
    const NSRunLoopMode& currentMode() const;

    // One pass in the mode: fires the timers due now (in fire order), posts
    // the queue's as-soon-as-possible notifications, then, when no input is
    // waiting, posts the idle notifications, and waits for input, the next
    // timer or the limit, whichever comes first. False, at once, when the
    // mode has nothing that could ever end a wait (no timer, no input source,
    // no limit).
    bool runModeBeforeDate(const NSRunLoopMode& mode, double limitDate);
    // Passes in the default mode until the date.
    void runUntilDate(double limitDate);

    // The fire date of the earliest valid timer of the mode, or infinity.
    double nextTimerDate(const NSRunLoopMode& mode) const;
    size_t timerCount() const;

    // The application's event queue: answers whether input for the mode is
    // waiting. Input arriving from any thread calls NSClock::wake.
    void setInputSource(std::function<bool(const NSRunLoopMode&)> hasInput) { m_hasInput = std::move(hasInput); }

    // Drops every timer and the input source.
    void reset();

private:
    struct Entry {
        NSRef<NSTimer> timer;
        NSRunLoopMode mode;
        uint64_t sequence;
    };
    friend class NSTimer;
    void removeTimer(NSTimer* timer);
    bool timerRunsInMode(const Entry& entry, const NSRunLoopMode& mode) const;
    void fireDueTimers(const NSRunLoopMode& mode);

    std::vector<Entry> m_timers;
    std::vector<NSRunLoopMode> m_modeStack;
    std::function<bool(const NSRunLoopMode&)> m_hasInput;
    uint64_t m_sequence = 0;
};

bool NSRunLoopModeIsCommon(const NSRunLoopMode& mode);
