#pragma once

#include "Plinth/unistring.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>

namespace Vireo {

class TaskHandler;

// One long operation reporting to a task handler: begins (with an optional
// text), steps through a range and ends. The value and range may be changed
// from the working thread while the handler reads them from another.
class Task {
public:
    Task(TaskHandler* handler, int32_t type, bool abortable, int64_t minimum = 0, int64_t maximum = 0);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    void Begin(const unistring* text = nullptr);
    void Reset(const unistring* text = nullptr);
    // False when the work should stop.
    bool Continue();
    bool Step(int64_t current) { SetCurrentValue(current); return Continue(); }
    // Ends a begun task; the destructor ends it too.
    void End();
    bool IsBegun() const { return m_begun; }

    int32_t GetType() const { return m_type; }
    bool IsAbortable() const { return m_abortable; }
    void SetAbortable(bool abortable) { m_abortable = abortable; }
    int64_t GetMinimum() const { return m_minimum; }
    int64_t GetMaximum() const { return m_maximum; }
    void SetRange(int64_t minimum, int64_t maximum) { m_minimum = minimum; m_maximum = maximum; }
    int64_t GetCurrentValue() const { return m_current; }
    void SetCurrentValue(int64_t current) { m_current = current; }
    // Milliseconds from the begin to nowMs (the handler's clock).
    uint32_t GetElapsedTime(uint32_t nowMs) const { return nowMs - m_beginMs; }
    void SetBeginTime(uint32_t nowMs) { m_beginMs = nowMs; }

private:
    TaskHandler* m_handler;
    const int32_t m_type;
    std::atomic<bool> m_abortable;
    std::atomic<int64_t> m_minimum;
    std::atomic<int64_t> m_maximum;
    std::atomic<int64_t> m_current {0};
    std::atomic<uint32_t> m_beginMs {0};
    bool m_begun = false;
};

// One progress report of a running task.
struct TaskData {
    int32_t type = 0;
    int64_t current = 0;
    int64_t maximum = 0;
    // Milliseconds since the task began.
    uint32_t elapsedMs = 0;
    // Tenths of a percent of the range done, 0 to 1000.
    int32_t PercentDone() const;
};

// Work done a step at a time on the main thread. The application installs
// a scheduler whose run loop calls the step again while it answers true;
// without one the steps all run at once.
using TaskStep = std::function<bool()>;
void RunTaskSteps(TaskStep step);
void SetTaskStepScheduler(std::function<void(TaskStep)> scheduler);

inline void AtomicBool32Set(std::atomic<uint32_t>& flag) { flag.store(1); }
inline void AtomicBool32Clear(std::atomic<uint32_t>& flag) { flag.store(0); }
inline bool AtomicBool32Test(const std::atomic<uint32_t>& flag) { return flag.load() != 0; }

// Receives the calls of its tasks. The base keeps the count of running
// tasks, the abort flag and whether the running task may be cancelled; any
// thread may call it.
class TaskHandler {
public:
    virtual ~TaskHandler() = default;

    virtual bool CanPresentUI() const { return false; }
    virtual void Begin(Task* task, const unistring* text);
    virtual void Reset(Task* task, const unistring* text);
    virtual void End(Task* task);
    // False when the task should stop: aborted and abortable.
    virtual bool Continue(Task* task);
    virtual void OnStartNetworkingActivity() {}
    virtual void OnEndNetworkingActivity() {}

    int GetRunningCount() const { return m_running.load(); }
    bool IsRunning() const { return m_running.load() > 0; }
    bool IsAborted() const { return AtomicBool32Test(m_abort); }
    void SetAbort() { AtomicBool32Set(m_abort); }
    void ClearAbort() { AtomicBool32Clear(m_abort); }
    bool IsAbortable() const { return m_abortable.load(); }

    // Functions that receive the progress reports of the running task, by
    // key. Adding answers false, and keeps nothing, when no task runs.
    using UpdateFunction = std::function<void(const TaskData&)>;
    bool AddUpdateFunction(const void* key, UpdateFunction function);
    void RemoveUpdateFunction(const void* key);
    // Calls every update function; they may add or remove functions.
    void ReportProgress(const TaskData& data);
    // A cancelled handler's task stops at its next step and its end is no
    // completion.
    void Cancel() { m_cancelled = true; SetAbort(); }
    bool IsCancelled() const { return m_cancelled.load(); }

private:
    std::atomic<int> m_running {0};
    std::atomic<uint32_t> m_abort {0};
    std::atomic<bool> m_abortable {false};
    std::atomic<bool> m_cancelled {false};
    std::map<const void*, UpdateFunction> m_updates;
};

}
