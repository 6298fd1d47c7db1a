/*
 * Tells registered observers about changes in a subject, either at once or later from one queue
 * shared by all subjects. Notify fills the queue and ProcessDelayedNotifications empties it.
 * Destroying a subject, or removing an observer's last registration, also takes their waiting
 * entries out of the queue and out of a batch being delivered.
 */
#include "Plinth/NotificationSubject.h"

#include <algorithm>

namespace Vireo {

namespace {

struct Held {
    NotificationSubject* subject;
    NotificationObserver* observer;
    void* data;
    // Notify uses this to hold equal notifications once, however often the subject changes before
    // delivery.
    friend bool operator==(const Held&, const Held&) = default;
};

// Main thread only, as the subjects are. Never destroyed: subjects with
// static storage may outlive any other static.
std::vector<Held>& HeldNotifications()
{
    static auto* held = new std::vector<Held>;
    return *held;
}

// The batch being delivered; a subject that goes away or an observer that
// leaves is blanked out of it.
std::vector<Held>* sDelivering = nullptr;

// Entries in the running batch are blanked, not erased, because the delivery loop is walking it by
// index.
template <typename Pred>
void Drop(Pred pred)
{
    std::erase_if(HeldNotifications(), pred);
    if (sDelivering)
        for (Held& h : *sDelivering)
            if (h.subject && pred(h))
                h.subject = nullptr;
}

}

NotificationSubject::~NotificationSubject()
{
    Drop([this](const Held& h) { return h.subject == this; });
}

void NotificationSubject::Register(NotificationObserver* observer, bool immediate, void* data)
{
    if (observer)
        m_entries.push_back({ observer, immediate, data });
}

void NotificationSubject::UnRegister(NotificationObserver* observer)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [observer](const Entry& e) { return e.observer == observer; });
    if (it == m_entries.end())
        return;
    // One call removes one registration. An observer registered twice keeps its held notifications
    // until the second call.
    m_entries.erase(it);
    if (std::none_of(m_entries.begin(), m_entries.end(), [observer](const Entry& e) { return e.observer == observer; }))
        Drop([this, observer](const Held& h) { return h.subject == this && h.observer == observer; });
}

void NotificationSubject::Notify()
{
    // A copy: observers may unregister while they are told.
    std::vector<Entry> entries = m_entries;
    for (const Entry& e : entries) {
        // An observer told earlier in this loop may have unregistered this one, so the live list
        // is asked again.
        bool still = std::any_of(m_entries.begin(), m_entries.end(),
            [&e](const Entry& current) { return current.observer == e.observer; });
        if (!still)
            continue;
        if (e.flag) {
            e.observer->Update(this, e.data);
            continue;
        }
        auto& held = HeldNotifications();
        const Held h { this, e.observer, e.data };
        if (std::find(held.begin(), held.end(), h) == held.end())
            held.push_back(h);
    }
}

void NotificationSubject::ProcessDelayedNotifications()
{
    // A nested call from an observer does nothing; the outer loop goes on with the batch.
    if (sDelivering)
        return;
    std::vector<Held> batch;
    // Notifications held during delivery land in the emptied queue and wait for the next call, so
    // observers that trigger each other cannot keep this loop running.
    batch.swap(HeldNotifications());
    sDelivering = &batch;
    // Clears the pointer even if an observer throws, and before batch itself is destroyed.
    struct Done {
        ~Done() { sDelivering = nullptr; }
    } done;
    for (size_t i = 0; i < batch.size(); ++i) {
        const Held h = batch[i];
        if (h.subject)
            h.observer->Update(h.subject, h.data);
    }
}

size_t NotificationSubject::DelayedNotificationCount() { return HeldNotifications().size(); }

}
