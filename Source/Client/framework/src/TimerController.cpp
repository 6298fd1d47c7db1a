#include "TimerController.h"

#include "AppKit/NSTimer.h"

NS_DEFINE_CLASS(TimerController, NSObject, nullptr)

TimerController::~TimerController() { kill(); }

void TimerController::createTimerSelectorMillisecondsModes(NSObject* target, SEL selector, unsigned long milliseconds,
    const std::vector<NSRunLoopMode>& modes)
{
    kill();
    NSRef<NSTimer> timer = NSTimer::timerWithTimeInterval(double(milliseconds) * 0.001, target, selector, nullptr, true);
    NSRunLoop& loop = NSRunLoop::currentRunLoop();
    for (const NSRunLoopMode& mode : modes)
        loop.addTimer(timer, mode);
    // Not retained: the run loop holds it while it is valid. A timer added
    // for no mode would be gone with the local reference.
    m_timer = timer->isValid() && !modes.empty() ? timer.get() : nullptr;
}

void TimerController::kill()
{
    if (!m_timer)
        return;
    NSTimer* timer = m_timer;
    m_timer = nullptr;
    timer->invalidate();
}
