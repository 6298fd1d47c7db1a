#include "Lattice/AccessibilityObject.h"

#include "AppKit/NSAccessibility.h"
#include "AppKit/NSObject.h"

#include <map>

namespace {

std::map<IView::ViewID, AccessibilityObject*>& Objects()
{
    static std::map<IView::ViewID, AccessibilityObject*> objects;
    return objects;
}

AccessibilityObject::EventListener& Listener()
{
    static AccessibilityObject::EventListener listener;
    return listener;
}

}

void AccessibilityObject::setEventListener(EventListener listener)
{
    Listener() = std::move(listener);
}

const char* AccessibilityObject::noticeForEvent(int32_t type)
{
    switch (type) {
    case kSelectedEvent:
        return NSAccessibilitySelectedChildrenChangedNotification;
    case kPageShownEvent:
        return NSAccessibilityLayoutChangedNotification;
    case kFocusChangedEvent:
        return NSAccessibilityFocusedUIElementChangedNotification;
    case kValueChangedEvent:
        return NSAccessibilityValueChangedNotification;
    default:
        return nullptr;
    }
}

void AccessibilityObject::notifyEvent(const IView& view, int32_t type)
{
    if (Listener())
        Listener()(view.GetViewID(), type);
    AccessibilityObject* object = objectForView(view.GetViewID());
    auto* element = object ? dynamic_cast<NSObject*>(object->getWrapper()) : nullptr;
    if (const char* notice = noticeForEvent(type); notice && element)
        NSAccessibilityPostNotification(element, notice);
}

Vireo::RefCountedObjPtr<AccessibilityObject> AccessibilityObject::createObject(IView::ViewID id)
{
    if (!IView::ViewByIDIfExists(id))
        return nullptr;
    if (AccessibilityObject* existing = objectForView(id))
        return Vireo::RefCountedObjPtr<AccessibilityObject>(existing);
    Vireo::RefCountedObjPtr<AccessibilityObject> object(new AccessibilityObject(id));
    Objects()[id] = object.get();
    return object;
}

AccessibilityObject* AccessibilityObject::objectForView(IView::ViewID id)
{
    auto it = Objects().find(id);
    return it == Objects().end() ? nullptr : it->second;
}

AccessibilityObject::~AccessibilityObject()
{
    auto it = Objects().find(m_id);
    if (it != Objects().end() && it->second == this)
        Objects().erase(it);
}
