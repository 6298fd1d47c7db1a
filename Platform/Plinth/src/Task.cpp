#include "Plinth/Task.h"

namespace Vireo {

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

}
