/*
 * Keeps observers by key and tells them of changes that are bracketed by willChangeValueForKey and
 * didChangeValueForKey. A change also reaches observers of keys that depend on the changed one,
 * found by following keyPathsForValuesAffectingValueForKey. The defaults at the end know no values
 * or dependencies, accept any value in validation and store none.
 */
#include "AppKit/NSKeyValueObservable.h"

#include <algorithm>
#include <set>

int NSKeyValueObservable::addObserverForKeyPath(std::string key, Observer observer)
{
    // Removing an observer does not free its token for reuse, so a stale token does not hit a
    // later observer.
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

bool NSKeyValueObservable::dependsOn(const std::string& key, const std::string& changed) const
{
    // Walks from key to whatever affects it, directly or through other keys. If "total" is
    // affected by "price" and "price" by "rate", asking whether "total" depends on "rate" queues
    // "price" and then finds "rate". The seen set ends the walk when keys affect each other in a
    // circle.
    std::set<std::string> seen { key };
    std::vector<std::string> pending { key };
    while (!pending.empty()) {
        const std::string next = std::move(pending.back());
        pending.pop_back();
        for (std::string& affecting : keyPathsForValuesAffectingValueForKey(next)) {
            if (affecting == changed)
                return true;
            if (seen.insert(affecting).second)
                pending.push_back(std::move(affecting));
        }
    }
    return false;
}

void NSKeyValueObservable::didChangeValueForKey(const std::string& key)
{
    // Nested changes pair up from the innermost outwards, and a call without a matching
    // willChangeValueForKey tells nobody.
    auto it = std::find(m_changing.rbegin(), m_changing.rend(), key);
    if (it == m_changing.rend())
        return;
    // The base of a reverse iterator lies one past its element, so stepping on once gives the
    // forward iterator to erase.
    m_changing.erase(std::next(it).base());
    // The key's own observers first, then those of the keys that depend on it,
    // each key in the order it was first observed.
    std::vector<std::string> dependents;
    for (const Entry& e : m_observers)
        if (e.key != key && std::find(dependents.begin(), dependents.end(), e.key) == dependents.end()
            && dependsOn(e.key, key))
            dependents.push_back(e.key);
    // An observer may remove others (or itself) while it is told.
    const std::vector<Entry> observers = m_observers;
    auto tell = [&](const std::string& observed) {
        // The loop runs over the copy, while isObserving asks the live list, so an observer
        // removed during the round is skipped and one added during it waits for the next change.
        for (const Entry& e : observers)
            if (e.key == observed && isObserving(e.token))
                e.observer(e.key);
    };
    tell(key);
    for (const std::string& dependent : dependents)
        tell(dependent);
}

bool NSKeyValueObservable::isObserving(int token) const
{
    return std::any_of(m_observers.begin(), m_observers.end(), [token](const Entry& e) { return e.token == token; });
}

std::vector<std::string> NSKeyValueObservable::keyPathsForValuesAffectingValueForKey(const std::string&) const
{
    return {};
}

bool NSKeyValueObservable::automaticallyNotifiesObserversForKey(const std::string&) const
{
    return true;
}

NSRef<NSObject> NSKeyValueObservable::valueForKey(const std::string&)
{
    return {};
}

bool NSKeyValueObservable::validateValueForKey(NSRef<NSObject>&, const std::string&, std::string*)
{
    return true;
}

bool NSKeyValueObservable::storeValueForKey(const NSRef<NSObject>&, const std::string&)
{
    return false;
}
