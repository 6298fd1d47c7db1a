#pragma once

#include "AppKit/NSObject.h"
#include "Plinth/NotificationSubject.h"

#include <memory>
#include <vector>

// Turns the notifications of support-library subjects into selector calls
// on objects. Targets are not retained: the owner destroys the bridge
// before its targets go. The data given at registration must be an
// NSObject or null; it is the selector's argument.
class NotificationObserverBridge : public Vireo::NotificationObserver {
public:
    NotificationObserverBridge() = default;
    ~NotificationObserverBridge() override;
    NotificationObserverBridge(const NotificationObserverBridge&) = delete;
    NotificationObserverBridge& operator=(const NotificationObserverBridge&) = delete;

    void Register(Vireo::NotificationSubject* subject, NSObject* target, SEL selector, bool flag, NSObject* data);
    void Update(Vireo::NotificationSubject* subject, void* data) override;
    size_t EntryCount() const { return m_entries.size(); }

private:
    struct STA {
        Vireo::NotificationSubject* subject;
        NSObject* target;
        SEL selector;
    };
    std::vector<std::unique_ptr<STA>> m_entries;
    size_t m_cursor = 0;
};
