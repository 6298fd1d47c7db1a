/*
 * Calls a handler at a fixed interval from a repeating timer; Start replaces a timer already
 * running, and Stop or the destructor ends it.
 */
#include "framework/CMacPeriodical.h"

#include "AppKit/NSTimer.h"

CMacPeriodical::~CMacPeriodical() { Stop(); }

unsigned int CMacPeriodical::Start(TickHandler handler, unsigned int id, unsigned long ticks)
{
    Stop();
    m_id = id;
    // Ticks are sixtieths of a second, so 30 ticks give 0.5 seconds.
    m_timer = NSTimer::timerWithTimeInterval(double(ticks) / 60.0, true,
        [handler = std::move(handler), id](NSTimer&) {
            if (handler)
                handler(id);
        });
    NSRunLoop& loop = NSRunLoop::currentRunLoop();
    // The timer joins both modes so that it also fires while a modal panel runs.
    loop.addTimer(m_timer, NSDefaultRunLoopMode);
    loop.addTimer(m_timer, NSModalPanelRunLoopMode);
    return id;
}

void CMacPeriodical::Stop()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    m_timer.reset();
}
