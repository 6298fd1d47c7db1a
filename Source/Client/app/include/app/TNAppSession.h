#pragma once

#include "Trellis/TNSession.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The application's session: what the shell needs of it so far (closing
// for a quit, idle work, the time asleep, and work handed to the render
// thread, which is the main thread).
class TNAppSession : public Vireo::TNSession {
public:
    TNAppSession();
    ~TNAppSession() override;

    // Closes every file for a quit: 0 all closed, 104 a file refused,
    // 3000 the close waits for a trigger script.
    virtual int16_t CloseAllFilesForQuit();
    // Idle work of the session; also drains the render-thread queue, with
    // or without a modal window, so a caller waiting on another thread
    // cannot be kept waiting by a modal dialog.
    void OnIdle(bool modal) override;
    virtual void ProcessNotificationsWithDialogs();

    void SetSecondsAsleep(long seconds) { m_secondsAsleep = seconds; }
    long GetSecondsAsleep() const { return m_secondsAsleep; }
    void SetUserName(const Vireo::unistring& name) { m_userName = name; }
    const Vireo::unistring& GetUserName() const { return m_userName; }

    // False on the main thread (the caller runs the work itself); otherwise
    // queues the work and waits until the main thread has run it.
    bool PerformFunctionOnRenderThreadIfNeeded(const std::function<void()>& work);
    size_t QueuedRenderWork() const;
    void DrainRenderQueue();

private:
    struct Work {
        std::function<void()> fn;
        bool done = false;
    };
    std::thread::id m_mainThread;
    mutable std::mutex m_queueLock;
    std::condition_variable m_queueDone;
    std::deque<Work*> m_queue;
    long m_secondsAsleep = 0;
    Vireo::unistring m_userName;
};
