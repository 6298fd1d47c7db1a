#include "AppKit/NSClock.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

class SystemClock : public NSClock {
public:
    double now() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }

    void waitUntil(double time) override
    {
        std::unique_lock guard(m_lock);
        while (!m_woken) {
            if (std::isinf(time)) {
                m_wakeup.wait(guard);
                continue;
            }
            double remaining = time - now();
            if (remaining <= 0)
                break;
            m_wakeup.wait_for(guard, std::chrono::duration<double>(remaining));
        }
        m_woken = false;
    }

    void wake() override
    {
        std::lock_guard guard(m_lock);
        m_woken = true;
        m_wakeup.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wakeup;
    bool m_woken = false;
};

std::shared_ptr<NSClock>& Installed()
{
    static std::shared_ptr<NSClock> clock = std::make_shared<SystemClock>();
    return clock;
}

}

NSClock& NSClock::Current() { return *Installed(); }

void NSClock::Install(std::shared_ptr<NSClock> clock)
{
    Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

void NSVirtualClock::advanceTo(double time)
{
    double now = m_now.load(std::memory_order_acquire);
    while (time > now && !m_now.compare_exchange_weak(now, time, std::memory_order_acq_rel))
        ;
}

void NSVirtualClock::waitUntil(double time)
{
    if (!std::isinf(time))
        advanceTo(time);
}
