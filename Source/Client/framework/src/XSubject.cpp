#include "framework/XSubject.h"

#include "framework/XObserver.h"

#include <algorithm>

XSubject::~XSubject()
{
    RemoveAllObservers();
}

void XSubject::AddObserver(XObserver* observer)
{
    m_observers.push_back(observer);
}

void XSubject::RemoveObserver(XObserver* observer)
{
    std::erase(m_observers, observer);
}

void XSubject::RemoveAllObservers()
{
    m_observers.clear();
}

void XSubject::NotifyAllObservers(XObserver* except, XAspect* aspect)
{
    // Observers may remove themselves, or others, while being notified:
    // walk a copy and skip any that are no longer registered.
    const std::vector<XObserver*> snapshot = m_observers;
    for (XObserver* observer : snapshot) {
        if (!observer || observer == except)
            continue;
        if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
            continue;
        observer->OnNotify(aspect);
    }
}
