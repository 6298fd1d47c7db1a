#pragma once

#include "AppKit/NSObject.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Key-value coding and observing of an object whose values bound controls
// read. An observer of a key hears of each change when it is done, and of
// every change of the keys its key depends on.
class NSKeyValueObservable {
public:
    using Observer = std::function<void(const std::string& key)>;

    // Answers a token for removing the observer.
    int addObserverForKeyPath(std::string key, Observer observer);
    void removeObserver(int token);
    void willChangeValueForKey(const std::string& key);
    void didChangeValueForKey(const std::string& key);

    // The keys whose changes are changes of this key too; followed through,
    // so a key may depend on keys that depend on others.
    virtual std::vector<std::string> keyPathsForValuesAffectingValueForKey(const std::string& key) const;
    // Whether the key's setter announces the change itself; NO for keys
    // the object announces only when its source changes.
    virtual bool automaticallyNotifiesObserversForKey(const std::string& key) const;

    // The key's value, null for a key the object does not code.
    virtual NSRef<NSObject> valueForKey(const std::string& key);
    // Sets the key through its setter; false when the key has none.
    bool setValueForKey(const NSRef<NSObject>& value, const std::string& key) { return storeValueForKey(value, key); }
    // May replace the value by the one to use; false refuses it, with the
    // reason in error when the object gives one. Accepts by default.
    virtual bool validateValueForKey(NSRef<NSObject>& value, const std::string& key, std::string* error);

    // Lets a binding learn that the object has gone.
    std::weak_ptr<NSKeyValueObservable*> lifetime() const { return m_self; }

protected:
    NSKeyValueObservable() : m_self(std::make_shared<NSKeyValueObservable*>(this)) {}
    NSKeyValueObservable(const NSKeyValueObservable&) = delete;
    NSKeyValueObservable& operator=(const NSKeyValueObservable&) = delete;
    virtual ~NSKeyValueObservable() = default;

    // The setter behind setValueForKey; false for a key without one.
    virtual bool storeValueForKey(const NSRef<NSObject>& value, const std::string& key);
    // Runs a setter, announcing the key around it when the key notifies
    // automatically.
    template <typename F>
    void changeValueForKey(const std::string& key, F&& set)
    {
        const bool announce = automaticallyNotifiesObserversForKey(key);
        if (announce)
            willChangeValueForKey(key);
        std::forward<F>(set)();
        if (announce)
            didChangeValueForKey(key);
    }

private:
    struct Entry {
        int token;
        std::string key;
        Observer observer;
    };
    bool dependsOn(const std::string& key, const std::string& changed) const;
    bool isObserving(int token) const;

    std::vector<Entry> m_observers;
    std::vector<std::string> m_changing;
    int m_nextToken = 1;
    std::shared_ptr<NSKeyValueObservable*> m_self;
};
