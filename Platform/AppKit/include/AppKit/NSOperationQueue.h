#pragma once

#include "AppKit/NSObject.h"

#include <functional>

// The main thread's queue of operations. A block added to it runs on a
// later pass of the run loop, after the current event, in any common mode.
class NSOperationQueue : public NSObject {
    NS_DECLARE_CLASS(NSOperationQueue)
public:
    static NSOperationQueue& mainQueue();
    // Everything runs on the main thread: the current queue is the main one.
    static NSOperationQueue& currentQueue() { return mainQueue(); }

    void addOperationWithBlock(std::function<void()> block);
    // Blocks added and not yet run.
    size_t operationCount() const { return m_pending; }

private:
    NSOperationQueue() = default;
    size_t m_pending = 0;
};
