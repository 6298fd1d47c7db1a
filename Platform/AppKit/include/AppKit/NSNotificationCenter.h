#pragma once

#include "AppKit/NSNotification.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Delivers notifications to observers registered by name and object (an
// empty name or a null object matches any). Observers are not retained; an
// observer removed while a notification is being delivered gets no more.
class NSNotificationCenter {
public:
    using Block = std::function<void(NSNotification&)>;

    static NSNotificationCenter& defaultCenter();

    // The selector's action receives the notification.
    void addObserver(NSObject* observer, SEL selector, const NSNotificationName& name, NSObject* object);
    // Returns the token that removeObserver takes.
    NSRef<NSObject> addObserverForName(const NSNotificationName& name, NSObject* object, Block block);
    void removeObserver(NSObject* observer);
    void removeObserver(NSObject* observer, const NSNotificationName& name, NSObject* object);

    // Whether a notification of the name from the object would reach anyone.
    bool hasObserver(const NSNotificationName& name, const NSObject* object) const;
    void postNotification(NSNotification& notification);
    void postNotificationName(const NSNotificationName& name, NSObject* object = nullptr);

    size_t observerCount() const { return m_entries.size(); }
    void reset() { m_entries.clear(); }

private:
    struct Entry {
        NSObject* observer = nullptr;
        SEL selector;
        NSNotificationName name;
        NSObject* object = nullptr;
        Block block;
        NSRef<NSObject> token;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
};
