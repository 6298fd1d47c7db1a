#pragma once

#include <atomic>
#include <limits>
#include <memory>

// The one clock of the run loop and of every timer, in seconds. The system
// clock is monotonic; tests install a virtual clock whose time moves only
// when the run loop waits or the test advances it.
class NSClock {
public:
    static constexpr double kDistantFuture = std::numeric_limits<double>::infinity();

    virtual ~NSClock() = default;
    virtual double now() const = 0;
    // Blocks until the time or until Wake(); a virtual clock jumps to the
    // time (when finite) and returns at once.
    virtual void waitUntil(double time) = 0;
    // Ends a waitUntil early; any thread may call it.
    virtual void wake() = 0;
    // The run loop passes without waiting (input is due, or the caller
    // only polls): a clock that serves other event sources while it waits
    // serves them here too, without blocking.
    virtual void poll() {}
    virtual bool isVirtual() const { return false; }

    static NSClock& Current();
    // Replaces the clock; null restores the system clock.
    static void Install(std::shared_ptr<NSClock> clock);
};

// Any thread may read it while the main thread moves it on.
class NSVirtualClock : public NSClock {
public:
    explicit NSVirtualClock(double start = 0) : m_now(start) {}
    double now() const override { return m_now.load(std::memory_order_acquire); }
    void waitUntil(double time) override;
    void wake() override {}
    bool isVirtual() const override { return true; }

    void advance(double seconds) { if (seconds > 0) m_now.fetch_add(seconds, std::memory_order_acq_rel); }
    void advanceTo(double time);

private:
    std::atomic<double> m_now;
};
