/*
 * Passes a subject's notifications on to target and selector pairs. The destructor unregisters
 * from the subject of each entry, so the subjects must outlive the bridge.
 */
#include "cocoa/NotificationObserverBridge.h"

NotificationObserverBridge::~NotificationObserverBridge()
{
    for (const auto& entry : m_entries)
        entry->subject->UnRegister(this);
    m_entries.clear();
}

void NotificationObserverBridge::Register(Vireo::NotificationSubject* subject, NSObject* target, SEL selector,
    bool flag, NSObject* data)
{
    if (!subject)
        return;
    subject->Register(this, flag, data);
    m_entries.push_back(std::make_unique<STA>(STA { subject, target, selector }));
}

void NotificationObserverBridge::Update(Vireo::NotificationSubject* subject, void* data)
{
    // Entries appended by a callback are visited in the same pass.
    for (m_cursor = 0; m_cursor < m_entries.size(); ++m_cursor) {
        // Entries are held by pointer, so this reference stays valid when a callback registers
        // another and the vector reallocates.
        STA& entry = *m_entries[m_cursor];
        if (entry.subject == subject && entry.target)
            entry.target->performSelector(entry.selector, static_cast<NSObject*>(data));
    }
}
