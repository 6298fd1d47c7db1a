#include "app/TNAppSession.h"

TNAppSession::TNAppSession()
    : m_mainThread(std::this_thread::get_id())
{
}

TNAppSession::~TNAppSession() { DrainRenderQueue(); }

int16_t TNAppSession::CloseAllFilesForQuit()
{
    CloseAllFileUsers();
    return 0;
}

void TNAppSession::OnIdle(bool modal)
{
    DrainRenderQueue();
    Vireo::TNSession::OnIdle(modal);
}

void TNAppSession::ProcessNotificationsWithDialogs() { ProcessNotifications(); }

bool TNAppSession::PerformFunctionOnRenderThreadIfNeeded(const std::function<void()>& work)
{
    if (std::this_thread::get_id() == m_mainThread)
        return false;
    Work item { work };
    std::unique_lock lock(m_queueLock);
    m_queue.push_back(&item);
    m_queueDone.wait(lock, [&] { return item.done; });
    return true;
}

size_t TNAppSession::QueuedRenderWork() const
{
    std::lock_guard lock(m_queueLock);
    return m_queue.size();
}

void TNAppSession::DrainRenderQueue()
{
    for (;;) {
        Work* item = nullptr;
        {
            std::lock_guard lock(m_queueLock);
            if (m_queue.empty())
                return;
            item = m_queue.front();
            m_queue.pop_front();
        }
        item->fn();
        {
            std::lock_guard lock(m_queueLock);
            item->done = true;
        }
        m_queueDone.notify_all();
    }
}
