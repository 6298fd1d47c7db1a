/*
 * Makes timers that run a block or send a selector to a target. The scheduled factories also add
 * the timer to the current run loop, while the plain ones leave that to the caller. fireScheduled
 * advances a repeating timer's date and calls fire, which invalidates a timer that doesn't repeat
 * once its action is done.
 */
#include "AppKit/NSTimer.h"

#include "AppKit/NSClock.h"

#include <cmath>

NS_DEFINE_CLASS(NSTimer, NSObject, nullptr)

namespace {

// Cocoa treats a non-positive interval as a tenth of a millisecond.
NSTimeInterval SaneInterval(NSTimeInterval interval) { return interval > 0 ? interval : 0.0001; }

}

NSRef<NSTimer> NSTimer::timerWithTimeInterval(NSTimeInterval interval, NSObject* target, SEL selector,
    NSRef<NSObject> userInfo, bool repeats)
{
    NSRef<NSTimer> timer(new NSTimer());
    timer->m_interval = SaneInterval(interval);
    timer->m_fireDate = NSClock::Current().now() + timer->m_interval;
    timer->m_repeats = repeats;
    timer->m_target = NSRef<NSObject>(target);
    timer->m_selector = selector;
    timer->m_userInfo = std::move(userInfo);
    return timer;
}

NSRef<NSTimer> NSTimer::timerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block)
{
    NSRef<NSTimer> timer = timerWithTimeInterval(interval, nullptr, SEL(), nullptr, repeats);
    timer->m_block = std::move(block);
    return timer;
}

NSRef<NSTimer> NSTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval, NSObject* target, SEL selector,
    NSRef<NSObject> userInfo, bool repeats)
{
    NSRef<NSTimer> timer = timerWithTimeInterval(interval, target, selector, std::move(userInfo), repeats);
    NSRunLoop::currentRunLoop().addTimer(timer, NSDefaultRunLoopMode);
    return timer;
}

NSRef<NSTimer> NSTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Block block)
{
    NSRef<NSTimer> timer = timerWithTimeInterval(interval, repeats, std::move(block));
    NSRunLoop::currentRunLoop().addTimer(timer, NSDefaultRunLoopMode);
    return timer;
}

void NSTimer::fire()
{
    if (!m_valid)
        return;
    NSRef<NSTimer> keepAlive(this);
    bool wasFiring = m_firing;
    m_firing = true;
    // The action may invalidate this timer, which drops the block and target.
    if (m_block) {
        // A copy is called, since invalidating the timer from within the block clears m_block
        // while it is still running.
        Block block = m_block;
        block(*this);
    } else if (NSRef<NSObject> target = m_target) {
        target->performSelector(m_selector, this);
    }
    // Restores the earlier value instead of false, so a nested fire doesn't end the outer one's
    // firing state.
    m_firing = wasFiring;
    if (!m_repeats)
        invalidate();
}

void NSTimer::fireScheduled(double now)
{
    if (m_repeats) {
        // A late timer fires once and keeps its phase: the next date is the
        // first multiple of the interval after now.
        double missed = std::floor((now - m_fireDate) / m_interval) + 1;
        // With an interval of 10 and a date of 100, firing at 137 gives floor(3.7) + 1 = 4 and a
        // next date of 140. At least one interval is added, even when called early.
        m_fireDate += (missed > 1 ? missed : 1) * m_interval;
    }
    fire();
}

void NSTimer::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    // Removal from the run loop may drop the last other reference, and the members are still reset
    // after it.
    NSRef<NSTimer> keepAlive(this);
    NSRunLoop::currentRunLoop().removeTimer(this);
    m_target.reset();
    m_userInfo.reset();
    m_block = nullptr;
}
