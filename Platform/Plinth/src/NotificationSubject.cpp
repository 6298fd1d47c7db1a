#include "Plinth/NotificationSubject.h"

#include <algorithm>

namespace Vireo {

void NotificationSubject::Register(NotificationObserver* observer, bool flag, void* data)
{
    if (observer)
        m_entries.push_back({ observer, flag, data });
}

void NotificationSubject::UnRegister(NotificationObserver* observer)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [observer](const Entry& e) { return e.observer == observer; });
    if (it != m_entries.end())
        m_entries.erase(it);
}

void NotificationSubject::Notify()
{
    // A copy: observers may unregister while they are told.
    std::vector<Entry> entries = m_entries;
    for (const Entry& e : entries) {
        bool still = std::any_of(m_entries.begin(), m_entries.end(),
            [&e](const Entry& current) { return current.observer == e.observer; });
        if (still)
            e.observer->Update(this, e.data);
    }
}

}
