/*
 * Passes blocks between threads through one shared, locked queue, which runs them in the order
 * they came.
 */
#include "AppKit/NSThread.h"

#include <deque>
#include <mutex>

namespace {

std::mutex& QueueLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::function<void()>>& Queue()
{
    static std::deque<std::function<void()>> queue;
    return queue;
}

}

void NSThread::queueBlockForOppositeThread(std::function<void()> block)
{
    if (!block)
        return;
    std::lock_guard<std::mutex> guard(QueueLock());
    Queue().push_back(std::move(block));
}

void NSThread::performOnOppositeThreadQueuedBlocks()
{
    for (;;) {
        std::function<void()> block;
        {
            std::lock_guard<std::mutex> guard(QueueLock());
            if (Queue().empty())
                return;
            block = std::move(Queue().front());
            Queue().pop_front();
        }
        // Run with the lock released, so a block may queue another without deadlock; the loop then
        // picks that one up too.
        block();
    }
}
