/*
 * Checks which thread runs the work given to a DBSession and when. Work from another thread waits
 * in a queue until the test's thread calls ProcessFunctions, and a caller that asked to wait is
 * released only after that. HoldingSession adds a switch that keeps the queue from running, and
 * counts the attempts.
 */
#include "Stratum/DBSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Vireo;

namespace {

// A session whose queue runs only while it is not held, as the shell's does
// while a modal window is open.
class HoldingSession : public DBSession {
public:
    class Context : public ShouldExecuteContext {
    public:
        explicit Context(const HoldingSession& s) : m_s(s) {}
        // Read through the reference at each call, so a change of held takes effect at once; the
        // session must outlive the context.
        bool ShouldProcessFunctions() const override { return !m_s.held; }

    private:
        const HoldingSession& m_s;
    };
    std::unique_ptr<ShouldExecuteContext> CreateExecuteContext(FunctionType) override
    {
        return std::make_unique<Context>(*this);
    }
    void ProcessFunctionsImpl(const ShouldExecuteContext& context) override
    {
        // Counted before the base class looks at the context, so a held attempt counts too.
        ++batches;
        DBSession::ProcessFunctionsImpl(context);
    }
    bool held = false;
    int batches = 0;
};

void WaitForQueue(const DBSession& s, size_t n)
{
    // Ends only if another thread queues enough work, and nothing may drain the queue meanwhile.
    while (s.GetQueuedFunctionCount() < n)
        std::this_thread::yield();
}

TEST(DBSessionQueue, MainThreadRunsWorkItselfOtherThreadsQueueIt)
{
    DBSession s;
    EXPECT_FALSE(s.PerformFunctionOnRenderThreadIfNeeded(true, [] {}));
    EXPECT_EQ(s.GetQueuedFunctionCount(), 0u);

    std::thread::id ranOn;
    std::atomic<bool> answered = false, queued = false;
    std::thread worker([&] {
        queued = s.PerformFunctionOnRenderThreadIfNeeded(true, [&] { ranOn = std::this_thread::get_id(); });
        answered = true;
    });
    WaitForQueue(s, 1);
    // Only this thread processes the queue and it has not done so yet, so the worker must still be
    // blocked.
    EXPECT_FALSE(answered) << "a waiting caller is held until the work ran";
    s.ProcessFunctions();
    worker.join();
    EXPECT_TRUE(queued);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(s.GetQueuedFunctionCount(), 0u);
}

TEST(DBSessionQueue, HeldContextKeepsWorkQueuedInOrder)
{
    HoldingSession s;
    std::vector<int> order;
    std::thread worker([&] {
        // Passing false lets the worker finish without waiting; with true, the join below would
        // never return, as nothing has processed the queue yet.
        for (int i = 1; i <= 3; ++i)
            s.PerformFunctionOnRenderThreadIfNeeded(false, [&order, i] { order.push_back(i); });
    });
    worker.join();
    s.held = true;
    s.ProcessFunctions();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(s.GetQueuedFunctionCount(), 3u);
    s.held = false;
    s.ProcessFunctions();
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
    // One held attempt and one that ran all three functions.
    EXPECT_EQ(s.batches, 2);
}

TEST(DBSessionQueue, WaitingOnTheMainThreadRunsAtOnce)
{
    DBSession s;
    bool ran = false;
    // Queueing this would block for good, since the waiting thread is the one that would have to
    // process the queue.
    s.PerformFunction(true, [&] { ran = true; }, std::this_thread::get_id());
    EXPECT_TRUE(ran);
    EXPECT_EQ(s.GetQueuedFunctionCount(), 0u);
}

}
