#include "AppKit/NSKeyValueObservable.h"

#include <algorithm>

int NSKeyValueObservable::addObserverForKeyPath(std::string key, Observer observer)
{
    int token = m_nextToken++;
    m_observers.push_back({ token, std::move(key), std::move(observer) });
    return token;
}

void NSKeyValueObservable::removeObserver(int token)
{
    std::erase_if(m_observers, [token](const Entry& e) { return e.token == token; });
}

void NSKeyValueObservable::willChangeValueForKey(const std::string& key)
{
    m_changing.push_back(key);
}

void NSKeyValueObservable::didChangeValueForKey(const std::string& key)
{
    auto it = std::find(m_changing.rbegin(), m_changing.rend(), key);
    if (it == m_changing.rend())
        return;
    m_changing.erase(std::next(it).base());
    std::vector<Entry> observers = m_observers;
    for (const Entry& e : observers) {
        if (e.key == key)
            e.observer(key);
    }
}
