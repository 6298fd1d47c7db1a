/*
 * Reports the progress of long work and lets it be cancelled, and runs work that is cut into
 * steps. A Task announces itself to its TaskHandler between Begin and End; the handler counts the
 * nested tasks, and Continue tells the work whether to go on.
 */
#include "Plinth/Task.h"

#include <algorithm>
#include <vector>

namespace Vireo {

namespace {

std::function<void(TaskStep)>& StepScheduler()
{
    static std::function<void(TaskStep)> scheduler;
    return scheduler;
}

}

int32_t TaskData::PercentDone() const
{
    if (maximum <= 0)
        return 0;
    // The result is in thousandths, not hundredths: 1 of 3 gives 333, and values outside the range
    // are held to 0 and 1000.
    return int32_t(std::clamp<int64_t>(current * 1000 / maximum, 0, 1000));
}

void RunTaskSteps(TaskStep step)
{
    if (!step)
        return;
    // A scheduler takes over the step and decides when it runs, so the work need not be finished
    // on return. Without one, the step is repeated here until it returns false.
    if (StepScheduler()) {
        StepScheduler()(std::move(step));
        return;
    }
    while (step()) {
    }
}

void SetTaskStepScheduler(std::function<void(TaskStep)> scheduler) { StepScheduler() = std::move(scheduler); }

Task::Task(TaskHandler* handler, int32_t type, bool abortable, int64_t minimum, int64_t maximum)
    : m_handler(handler)
    , m_type(type)
    , m_abortable(abortable)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
}

Task::~Task() { End(); }

void Task::Begin(const unistring* text)
{
    if (m_begun || !m_handler)
        return;
    m_begun = true;
    m_handler->Begin(this, text);
}

void Task::Reset(const unistring* text)
{
    if (m_begun && m_handler)
        m_handler->Reset(this, text);
}

bool Task::Continue()
{
    if (!m_begun || !m_handler)
        return true;
    return m_handler->Continue(this);
}

void Task::End()
{
    if (!m_begun)
        return;
    // Cleared first, so that the destructor's End after an explicit one does not lower the
    // handler's count twice.
    m_begun = false;
    m_handler->End(this);
}

void TaskHandler::Begin(Task* task, const unistring*)
{
    ++m_running;
    m_abortable = task && task->IsAbortable();
}

void TaskHandler::Reset(Task*, const unistring*) {}

void TaskHandler::End(Task*)
{
    // The outermost end clears the abort, so that the next task starts afresh.
    if (--m_running > 0)
        return;
    m_running = 0;
    ClearAbort();
    m_abortable = false;
}

bool TaskHandler::Continue(Task* task)
{
    // The asking task's own answer: a nested task that cannot be cancelled
    // ends without clearing the abort its enclosing task is to see.
    return !(IsAborted() && (task ? task->IsAbortable() : IsAbortable()));
}

bool TaskHandler::AddUpdateFunction(const void* key, UpdateFunction function)
{
    if (!IsRunning() || !function)
        return false;
    // The same key replaces its earlier function. Functions stay until they are removed by key;
    // End does not drop them.
    m_updates[key] = std::move(function);
    return true;
}

void TaskHandler::RemoveUpdateFunction(const void* key) { m_updates.erase(key); }

void TaskHandler::ReportProgress(const TaskData& data)
{
    // Works on a copy, so a function may add or remove entries while it is called.
    std::vector<UpdateFunction> functions;
    for (const auto& [key, function] : m_updates)
        functions.push_back(function);
    for (const UpdateFunction& function : functions)
        function(data);
}

}
