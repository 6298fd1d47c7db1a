#include "AppKit/NSRunLoop.h"

#include "AppKit/NSClock.h"
#include "AppKit/NSNotificationQueue.h"
#include "AppKit/NSTimer.h"

#include <algorithm>
#include <cmath>

bool NSRunLoopModeIsCommon(const NSRunLoopMode& mode)
{
    return mode == NSDefaultRunLoopMode || mode == NSModalPanelRunLoopMode || mode == NSEventTrackingRunLoopMode;
}

NSRunLoop& NSRunLoop::currentRunLoop()
{
    static NSRunLoop loop;
    return loop;
}

void NSRunLoop::addTimer(NSRef<NSTimer> timer, const NSRunLoopMode& mode)
{
    if (!timer || !timer->isValid())
        return;
    for (const Entry& e : m_timers) {
        if (e.timer == timer && e.mode == mode)
            return;
    }
    m_timers.push_back({ std::move(timer), mode, m_sequence++ });
}

void NSRunLoop::removeTimer(NSTimer* timer)
{
    std::erase_if(m_timers, [timer](const Entry& e) { return e.timer.get() == timer; });
}

const NSRunLoopMode& NSRunLoop::currentMode() const
{
    static const NSRunLoopMode none;
    return m_modeStack.empty() ? none : m_modeStack.back();
}

bool NSRunLoop::timerRunsInMode(const Entry& entry, const NSRunLoopMode& mode) const
{
    if (entry.mode == mode)
        return true;
    return entry.mode == NSRunLoopCommonModes && NSRunLoopModeIsCommon(mode);
}

double NSRunLoop::nextTimerDate(const NSRunLoopMode& mode) const
{
    double next = NSClock::kDistantFuture;
    for (const Entry& e : m_timers) {
        if (e.timer->isValid() && !e.timer->isFiring() && timerRunsInMode(e, mode))
            next = std::min(next, e.timer->fireDate());
    }
    return next;
}

size_t NSRunLoop::timerCount() const { return m_timers.size(); }

void NSRunLoop::fireDueTimers(const NSRunLoopMode& mode)
{
    double now = NSClock::Current().now();
    std::vector<std::pair<NSRef<NSTimer>, uint64_t>> due;
    for (const Entry& e : m_timers) {
        if (e.timer->isValid() && !e.timer->isFiring() && timerRunsInMode(e, mode) && e.timer->fireDate() <= now) {
            bool seen = std::any_of(due.begin(), due.end(), [&](const auto& d) { return d.first == e.timer; });
            if (!seen)
                due.emplace_back(e.timer, e.sequence);
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        if (a.first->fireDate() != b.first->fireDate())
            return a.first->fireDate() < b.first->fireDate();
        return a.second < b.second;
    });
    for (auto& [timer, sequence] : due) {
        // An earlier timer's action may have invalidated or moved this one.
        if (timer->isValid() && !timer->isFiring() && timer->fireDate() <= now)
            timer->fireScheduled(now);
    }
}

bool NSRunLoop::runModeBeforeDate(const NSRunLoopMode& mode, double limitDate)
{
    m_modeStack.push_back(mode);
    struct Pop {
        std::vector<NSRunLoopMode>& stack;
        ~Pop() { stack.pop_back(); }
    } pop { m_modeStack };

    fireDueTimers(mode);
    NSNotificationQueue& queue = NSNotificationQueue::defaultQueue();
    queue.postASAP(mode);
    if (m_hasInput && m_hasInput(mode))
        return true;
    if (queue.postWhenIdle(mode))
        return true;

    NSClock& clock = NSClock::Current();
    double wakeAt = std::min(limitDate, nextTimerDate(mode));
    if (std::isinf(wakeAt) && (clock.isVirtual() || !m_hasInput))
        return false;
    if (wakeAt > clock.now())
        clock.waitUntil(wakeAt);
    else
        clock.poll();
    fireDueTimers(mode);
    return true;
}

void NSRunLoop::runUntilDate(double limitDate)
{
    NSClock& clock = NSClock::Current();
    do {
        if (!runModeBeforeDate(NSDefaultRunLoopMode, limitDate))
            return;
    } while (clock.now() < limitDate);
}

void NSRunLoop::reset()
{
    std::vector<Entry> timers;
    timers.swap(m_timers);
    for (Entry& e : timers)
        e.timer->invalidate();
    m_hasInput = nullptr;
}
