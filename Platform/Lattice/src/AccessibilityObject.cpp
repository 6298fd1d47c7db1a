/*
 * Maps view ids to their accessibility objects and turns view events into notices posted on the
 * objects' wrapper elements. createObject enters an object in the map, the destructor takes it out
 * again, and notifyEvent looks it up once the listener has been told. The map holds plain
 * pointers, so an object lives only through the references its users keep.
 */
#include "Lattice/AccessibilityObject.h"

#include "Lattice/AccessibilityWrapper.h"

#include "AppKit/NSAccessibility.h"
#include "AppKit/NSObject.h"

#include <map>
#include <vector>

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
    // A view that gains the focus or a value is often new (an edited copy):
    // once its tree has been read, the path down to it gets its elements.
    if (!object && (type == kFocusChangedEvent || type == kValueChangedEvent)) {
        // Climbs from the view to the nearest ancestor that has an object. If there is none,
        // `reached` ends up null and nothing is built.
        std::vector<const IView*> path;
        const IView* reached = &view;
        for (; reached && !objectForView(reached->GetViewID()); reached = reached->GetParent())
            path.push_back(reached);
        // Goes back down, outermost first: reading an element's children creates the objects of
        // the next level. With only the root known and root > a > b, the path is {b, a}; the
        // root's children bring a, then a's bring b. It stops where a level got no element, for
        // example below a hidden view.
        for (auto it = path.rbegin(); reached && it != path.rend(); ++it) {
            AccessibilityObject* above = objectForView((*it)->GetParent()->GetViewID());
            auto* element = above ? dynamic_cast<AccessibilityWrapper*>(above->getWrapper()) : nullptr;
            if (!element)
                break;
            element->accessibilityChildren();
        }
        object = objectForView(view.GetViewID());
    }
    auto* element = object ? dynamic_cast<NSObject*>(object->getWrapper()) : nullptr;
    if (const char* notice = noticeForEvent(type); notice && element)
        NSAccessibilityPostNotification(element, notice);
}

Vireo::RefCountedObjPtr<AccessibilityObject> AccessibilityObject::createObject(IView::ViewID id)
{
    if (!IView::ViewByIDIfExists(id))
        return nullptr;
    // A view has one object at a time, so a second caller shares the first one's.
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
    // The entry is erased only if it is this object's own, so another object entered under the
    // same id keeps its place.
    if (it != Objects().end() && it->second == this)
        Objects().erase(it);
}
