/*
 * Wraps a recursive mutex: the thread that holds it may lock again, and must unlock once per lock
 * before another thread gets in.
 */
#pragma once

#include <mutex>

namespace Vireo {

class Mutex {
public:
    void Lock() { m_m.lock(); }
    void Unlock() { m_m.unlock(); }
    bool TryLock() { return m_m.try_lock(); }
    // For std::lock_guard and friends.
    void lock() { m_m.lock(); }
    void unlock() { m_m.unlock(); }
    bool try_lock() { return m_m.try_lock(); }

private:
    std::recursive_mutex m_m;
};

class MutexLocker {
public:
    explicit MutexLocker(Mutex& m) : m_m(m) { m_m.Lock(); }
    ~MutexLocker() { m_m.Unlock(); }
    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

private:
    // Kept by reference, so the mutex must outlive the locker.
    Mutex& m_m;
};

}
