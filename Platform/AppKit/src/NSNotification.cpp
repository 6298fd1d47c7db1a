/*
 * Delivers notifications to registered observers, either at once through a center or later through
 * a queue that holds them until post() is called with a matching style and run loop mode. The
 * center keeps its registrations as shared entries in the order they were added, and posting walks
 * a copy of that list, so a handler may add or remove observers during delivery. The queue hands
 * whatever is ready to its center, so filtering by name and sender happens in one place. A small
 * string-keyed dictionary is defined alongside.
 */
#include "AppKit/NSNotification.h"
#include "AppKit/NSDictionary.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSNotificationQueue.h"

#include <algorithm>

NS_DEFINE_CLASS(NSNotification, NSObject, nullptr)
NS_DEFINE_CLASS(NSDictionary, NSObject, nullptr)

NSRef<NSDictionary> NSDictionary::dictionaryWithObjectForKey(NSRef<NSObject> object, std::string key)
{
    NSRef<NSDictionary> dictionary(new NSDictionary());
    dictionary->setObjectForKey(std::move(object), std::move(key));
    return dictionary;
}

NSObject* NSDictionary::objectForKey(const std::string& key) const
{
    // The result is a borrowed pointer, and an absent key gives null.
    auto it = m_objects.find(key);
    return it == m_objects.end() ? nullptr : it->second.get();
}

NSRef<NSNotification> NSNotification::notificationWithName(NSNotificationName name, NSObject* object,
    NSRef<NSObject> userInfo)
{
    NSRef<NSNotification> note(new NSNotification());
    note->m_name = std::move(name);
    note->m_object = NSRef<NSObject>(object);
    note->m_userInfo = std::move(userInfo);
    return note;
}

NSNotificationCenter& NSNotificationCenter::defaultCenter()
{
    // Never destroyed: objects that static owners destroy at exit still
    // take their observers out.
    static NSNotificationCenter* center = new NSNotificationCenter;
    return *center;
}

void NSNotificationCenter::addObserver(NSObject* observer, SEL selector, const NSNotificationName& name, NSObject* object)
{
    // Without a block, delivery calls the observer with the selector, so an entry lacking either
    // would have nothing to run.
    if (!observer || !selector)
        return;
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->selector = selector;
    entry->name = name;
    entry->object = object;
    m_entries.push_back(std::move(entry));
}

// The new token stands as the entry's observer, so passing it to removeObserver takes the block
// out. The entry holds its own reference, and letting go of the returned one does not end the
// registration.
NSRef<NSObject> NSNotificationCenter::addObserverForName(const NSNotificationName& name, NSObject* object, Block block)
{
    auto entry = std::make_shared<Entry>();
    entry->token = NSMake<NSObject>();
    entry->observer = entry->token.get();
    entry->name = name;
    entry->object = object;
    entry->block = std::move(block);
    // Taken before the push, because the move leaves entry empty.
    NSRef<NSObject> token = entry->token;
    m_entries.push_back(std::move(entry));
    return token;
}

void NSNotificationCenter::removeObserver(NSObject* observer)
{
    std::erase_if(m_entries, [observer](const std::shared_ptr<Entry>& e) {
        if (e->observer != observer)
            return false;
        // A post under way still holds this entry in its snapshot; the flag is what stops delivery
        // there, since erasing it from m_entries does not reach the copy.
        e->removed = true;
        return true;
    });
}

// An empty name or a null object matches anything, so with both given that way all entries of the
// observer go. A name of "A" leaves entries for "B" in place, and also those registered with an
// empty name.
void NSNotificationCenter::removeObserver(NSObject* observer, const NSNotificationName& name, NSObject* object)
{
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& e) {
        if (e->observer != observer || (!name.empty() && e->name != name) || (object && e->object != object))
            return false;
        e->removed = true;
        return true;
    });
}

// Uses the same filters as postNotification. With a null object, only entries that accept any
// sender count.
bool NSNotificationCenter::hasObserver(const NSNotificationName& name, const NSObject* object) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry>& e) {
        return !e->removed && (e->name.empty() || e->name == name) && (!e->object || e->object == object);
    });
}

void NSNotificationCenter::postNotification(NSNotification& notification)
{
    // A handler may drop the last outside reference while later entries still need the
    // notification.
    NSRef<NSNotification> keepAlive(&notification);
    // Copies the pointers, not the entries. With A, B and C registered, if A removes C and adds D,
    // C is skipped through its flag and D first hears the next post.
    std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
    for (const std::shared_ptr<Entry>& e : snapshot) {
        if (e->removed)
            continue;
        if (!e->name.empty() && e->name != notification.name())
            continue;
        if (e->object && e->object != notification.object())
            continue;
        if (e->block)
            e->block(notification);
        else
            e->observer->performSelector(e->selector, &notification);
    }
}

void NSNotificationCenter::postNotificationName(const NSNotificationName& name, NSObject* object)
{
    NSRef<NSNotification> note = NSNotification::notificationWithName(name, object);
    postNotification(*note);
}

NSNotificationQueue& NSNotificationQueue::defaultQueue()
{
    static NSNotificationQueue queue(NSNotificationCenter::defaultCenter());
    return queue;
}

namespace {

// Each bit set in the mask adds a condition. With both bits, "Saved" from two senders stays
// separate; with the name bit alone, the two coalesce.
bool Coalesces(const NSNotification& a, const NSNotification& b, unsigned mask)
{
    if (mask == NSNotificationNoCoalescing)
        return false;
    if ((mask & NSNotificationCoalescingOnName) && a.name() != b.name())
        return false;
    if ((mask & NSNotificationCoalescingOnSender) && a.object() != b.object())
        return false;
    return true;
}

}

void NSNotificationQueue::dequeueNotificationsMatching(const NSNotification& notification, unsigned coalesceMask)
{
    std::erase_if(m_queued, [&](const Entry& e) { return Coalesces(*e.notification, notification, coalesceMask); });
}

void NSNotificationQueue::enqueueNotification(NSRef<NSNotification> notification, NSPostingStyle style,
    unsigned coalesceMask, std::vector<NSRunLoopMode> modes)
{
    if (!notification)
        return;
    // Older matches go first, so the newcomer replaces them and joins at the back. This also
    // applies to NSPostNow, which discards matching queued notifications before posting.
    dequeueNotificationsMatching(*notification, coalesceMask);
    if (style == NSPostNow) {
        m_center.postNotification(*notification);
        return;
    }
    if (modes.empty())
        modes.push_back(NSDefaultRunLoopMode);
    m_queued.push_back({ std::move(notification), style, std::move(modes) });
}

// Ready entries leave the queue before the first handler runs, so a handler can enqueue more
// without disturbing the loop; those wait for another call. An entry queued for the common modes
// is ready in any mode that NSRunLoopModeIsCommon accepts.
bool NSNotificationQueue::post(NSPostingStyle style, const NSRunLoopMode& mode)
{
    std::vector<NSRef<NSNotification>> ready;
    std::erase_if(m_queued, [&](const Entry& e) {
        bool inMode = std::find(e.modes.begin(), e.modes.end(), mode) != e.modes.end()
            || (NSRunLoopModeIsCommon(mode)
                && std::find(e.modes.begin(), e.modes.end(), NSRunLoopCommonModes) != e.modes.end());
        if (e.style != style || !inMode)
            return false;
        // This copied reference keeps the notification alive after its entry is erased.
        ready.push_back(e.notification);
        return true;
    });
    for (const NSRef<NSNotification>& note : ready)
        m_center.postNotification(*note);
    return !ready.empty();
}
