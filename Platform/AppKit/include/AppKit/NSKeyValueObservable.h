#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Change notices for the keys of an object that bound controls read: an
// observer of a key hears of each change when it is done.
class NSKeyValueObservable {
public:
    using Observer = std::function<void(const std::string& key)>;

    // Answers a token for removing the observer.
    int addObserverForKeyPath(std::string key, Observer observer);
    void removeObserver(int token);
    void willChangeValueForKey(const std::string& key);
    void didChangeValueForKey(const std::string& key);

protected:
    ~NSKeyValueObservable() = default;

private:
    struct Entry {
        int token;
        std::string key;
        Observer observer;
    };
    std::vector<Entry> m_observers;
    std::vector<std::string> m_changing;
    int m_nextToken = 1;
};
