#include "Lattice/AccessibilityObject.h"
#include "Lattice/AccessibilityWrapper.h"

#include <map>

NS_DEFINE_CLASS(AccessibilityWrapper, NSObject, nullptr)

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

void AccessibilityObject::notifyEvent(const IView& view, int32_t type)
{
    if (Listener())
        Listener()(view.GetViewID(), type);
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

std::vector<NSObject*> AccessibilityWrapper::accessibilityChildren()
{
    std::vector<NSObject*> children;
    IView* view = IView::ViewByIDIfExists(m_id);
    if (!view)
        return children;
    for (const auto& child : view->GetChildren()) {
        AccessibilityObject* object = AccessibilityObject::objectForView(child->GetViewID());
        if (auto* element = object ? dynamic_cast<NSObject*>(object->getWrapper()) : nullptr)
            children.push_back(element);
    }
    return children;
}
