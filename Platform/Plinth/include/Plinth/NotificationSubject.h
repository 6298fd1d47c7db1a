#pragma once

#include <cstddef>
#include <vector>

namespace Vireo {

class NotificationSubject;

// Receives the notifications of the subjects it registered with.
class NotificationObserver {
public:
    virtual ~NotificationObserver() = default;
    virtual void Update(NotificationSubject* subject, void* data) = 0;
};

// Notifies its registered observers, in the order they registered, with
// the data each gave when registering. An observer may register more than
// once; each registration is notified. A registration with the flag true
// is called before Notify returns; the others are held, once each, until
// ProcessDelayedNotifications.
class NotificationSubject {
public:
    NotificationSubject() = default;
    NotificationSubject(const NotificationSubject&) = delete;
    NotificationSubject& operator=(const NotificationSubject&) = delete;
    virtual ~NotificationSubject();

    void Register(NotificationObserver* observer, bool immediate, void* data);
    // Removes one registration of the observer, and what is held for it.
    void UnRegister(NotificationObserver* observer);
    void Notify();
    size_t RegistrationCount() const { return m_entries.size(); }

    // Delivers the held notifications in the order they were held; those
    // held while delivering wait for the next call.
    static void ProcessDelayedNotifications();
    static size_t DelayedNotificationCount();

private:
    struct Entry {
        NotificationObserver* observer;
        bool flag;
        void* data;
    };
    std::vector<Entry> m_entries;
};

// A value that notifies its observers when it changes.
template <typename T>
class Subject : public NotificationSubject {
public:
    explicit Subject(T value = T()) : m_value(value) {}
    const T& Get() const { return m_value; }
    void Set(const T& value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Notify();
    }

private:
    T m_value;
};

}
