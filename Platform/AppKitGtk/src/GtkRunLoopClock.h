#pragma once

#include "AppKit/NSClock.h"

#include <atomic>
#include <functional>

// The run loop's clock on a desktop: where AppKit's run loop would sleep,
// GLib's main context runs instead, so GTK's events, drawing and timers are
// served while AppKit waits, and input that GTK hands over wakes AppKit at
// once. Nothing spins: each wait blocks in GLib's poll until a source is
// ready, the wake-up or the deadline.
class GtkRunLoopClock : public NSClock {
public:
    // idle runs when the run loop starts a wait (entering true) and after
    // each GLib dispatch; it answers the earliest time it wants to run again
    // (infinity: not before an event), and may wake the clock to end the wait.
    explicit GtkRunLoopClock(std::function<double(bool entering)> idle) : m_idle(std::move(idle)) {}

    double now() const override;
    void waitUntil(double time) override;
    void wake() override;
    void poll() override;

private:
    std::function<double(bool)> m_idle;
    std::atomic<bool> m_woken { false };
};
