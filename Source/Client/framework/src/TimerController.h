#pragma once

#include "AppKit/NSObject.h"
#include "AppKit/NSRunLoop.h"

#include <vector>

class NSTimer;

// Holds one repeating timer. The timer is not retained here: the run loop
// keeps it until it is invalidated.
class TimerController : public NSObject {
    NS_DECLARE_CLASS(TimerController)
public:
    ~TimerController() override;

    // Replaces the current timer by one sending the selector to the target
    // every interval, in each of the modes.
    void createTimerSelectorMillisecondsModes(NSObject* target, SEL selector, unsigned long milliseconds,
        const std::vector<NSRunLoopMode>& modes);
    void kill();
    NSTimer* timer() const { return m_timer; }

private:
    NSTimer* m_timer = nullptr;
};
