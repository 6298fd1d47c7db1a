/*
 * Waits by running GLib's default main context one iteration at a time, asking m_idle before each.
 * The wait ends once the deadline passes or m_woken is found set, so a wake() made before the wait
 * ends it before it blocks. poll() serves the same context without blocking and leaves that flag
 * as it is.
 */
#include "GtkRunLoopClock.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

gboolean MarkFired(gpointer data)
{
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

}

double GtkRunLoopClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void GtkRunLoopClock::waitUntil(double time)
{
    for (bool entering = true;; entering = false) {
        double idleAgain = m_idle ? m_idle(entering) : kDistantFuture;
        // Read after m_idle, so a wake made inside that call counts at once; the exchange uses it
        // up.
        if (m_woken.exchange(false))
            return;
        double until = std::min(time, idleAgain);
        double remaining = until - now();
        if (remaining <= 0) {
            if (until >= time)
                return;
            continue;
        }
        bool fired = false;
        GSource* timeout = nullptr;
        if (std::isfinite(remaining)) {
            // Rounded up, so the wait never ends before the deadline.
            double ms = std::ceil(remaining * 1000);
            // 1.2 ms left becomes 2; a wait clamped to G_MAXUINT just goes round the loop again.
            timeout = g_timeout_source_new(guint(std::min(ms, double(G_MAXUINT))));
            g_source_set_callback(timeout, &MarkFired, &fired, nullptr);
            g_source_attach(timeout, nullptr);
        }
        g_main_context_iteration(nullptr, TRUE);
        if (timeout) {
            // Another event may have ended the iteration, and the source must not outlive fired,
            // which it points to.
            g_source_destroy(timeout);
            g_source_unref(timeout);
        }
        if (now() >= time)
            return;
    }
}

void GtkRunLoopClock::wake()
{
    m_woken = true;
    g_main_context_wakeup(nullptr);
}

void GtkRunLoopClock::poll()
{
    // A bounded number of dispatches, so a flood of GTK events cannot keep
    // the program from its own work.
    if (m_idle)
        m_idle(true);
    for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    if (m_idle)
        m_idle(false);
}
