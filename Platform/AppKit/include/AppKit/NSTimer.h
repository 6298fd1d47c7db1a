#pragma once

#include "AppKit/NSObject.h"
#include "AppKit/NSRunLoop.h"

#include <functional>

// A timer of the run loop. It keeps its target (and user info) until it is
// invalidated; the run loop keeps the timer while it is valid.
class NSTimer : public NSObject {
    NS_DECLARE_CLASS(NSTimer)
public:
    using Block = std::function<void(NSTimer&)>;

    // The selector's action receives the timer as its argument.
    static NSRef<NSTimer> timerWithTimeInterval(NSTimeInterval interval, NSObject* target, SEL selector,
        NSRef<NSObject> userInfo, bool repeats);
    static NSRef<NSTimer> timerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block);
    // The same, added to the current run loop in the default mode.
    static NSRef<NSTimer> scheduledTimerWithTimeInterval(NSTimeInterval interval, NSObject* target, SEL selector,
        NSRef<NSObject> userInfo, bool repeats);
    static NSRef<NSTimer> scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block);

    NSTimeInterval timeInterval() const { return m_interval; }
    double fireDate() const { return m_fireDate; }
    void setFireDate(double date) { m_fireDate = date; }
    NSObject* userInfo() const { return m_userInfo.get(); }
    bool isValid() const { return m_valid; }
    // True while its action runs; a nested run loop does not fire it again.
    bool isFiring() const { return m_firing; }
    bool repeats() const { return m_repeats; }

    // Runs the action now without changing the schedule (a non-repeating
    // timer is invalidated afterwards, as when it fires on its own).
    void fire();
    void invalidate();

private:
    NSTimer() = default;
    friend class NSRunLoop;
    void fireScheduled(double now);

    NSTimeInterval m_interval = 0;
    double m_fireDate = 0;
    bool m_repeats = false;
    bool m_valid = true;
    bool m_firing = false;
    NSRef<NSObject> m_target;
    SEL m_selector;
    NSRef<NSObject> m_userInfo;
    Block m_block;
};
