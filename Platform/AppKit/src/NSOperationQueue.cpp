/*
 * Defers blocks to the main run loop, wrapping each in a zero-second timer and counting those that
 * have not started.
 */
#include "AppKit/NSOperationQueue.h"

#include "AppKit/NSRunLoop.h"
#include "AppKit/NSTimer.h"

NS_DEFINE_CLASS(NSOperationQueue, NSObject, nullptr)

NSOperationQueue& NSOperationQueue::mainQueue()
{
    static NSOperationQueue* queue = new NSOperationQueue();
    return *queue;
}

void NSOperationQueue::addOperationWithBlock(std::function<void()> block)
{
    ++m_pending;
    // The run loop's 0-second timer fires on its next pass.
    NSRunLoop::mainRunLoop().addTimer(NSTimer::timerWithTimeInterval(0, false,
                                          [this, block = std::move(block)](NSTimer&) {
                                              // Lowered before the call, so a block that reads the
                                              // count does not find itself in it.
                                              --m_pending;
                                              block();
                                          }),
        NSRunLoopCommonModes);
}
