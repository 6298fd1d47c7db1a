#pragma once

#include <functional>

// Work handed from one thread to the other. Blocks queued for the main
// thread wait until it drains the queue.
class NSThread {
public:
    static void queueBlockForOppositeThread(std::function<void()> block);
    // Runs the queued blocks in the order they came, those queued meanwhile
    // included.
    static void performOnOppositeThreadQueuedBlocks();
};
