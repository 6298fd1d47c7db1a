#pragma once

#include "Lattice/IView.h"
#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <functional>

// The accessibility element the view system keeps for a view of a tree.
// Its wrapper is the native element that assistive applications see; the
// object retains it. One object at a time per view.
class AccessibilityObject : public Vireo::RefCountedObj {
public:
    // A new object for the view, or the one it has; null when no view has the id.
    static Vireo::RefCountedObjPtr<AccessibilityObject> createObject(IView::ViewID id);
    // The object the view has now, or null.
    static AccessibilityObject* objectForView(IView::ViewID id);

    // A view tells assistive applications that something of it changed.
    // The listener (a test) hears every event; a view that has an element
    // also has the element's notice posted for the types that have one. A
    // view without one that gains the focus or a value gets its element
    // when an element above it stands in a tree already read.
    static constexpr int32_t kSelectedEvent = 2;
    static constexpr int32_t kInvokedEvent = 3;
    static constexpr int32_t kPageShownEvent = 12;
    static constexpr int32_t kFocusChangedEvent = 20;
    static constexpr int32_t kValueChangedEvent = 21;
    // The notice an event type posts, or null.
    static const char* noticeForEvent(int32_t type);
    using EventListener = std::function<void(IView::ViewID view, int32_t type)>;
    static void setEventListener(EventListener listener);
    static void notifyEvent(const IView& view, int32_t type);

    AccessibilityObject(const AccessibilityObject&) = delete;
    AccessibilityObject& operator=(const AccessibilityObject&) = delete;

    IView::ViewID getViewID() const { return m_id; }
    // Null once the view has gone.
    IView* getView() const { return IView::ViewByIDIfExists(m_id); }
    Vireo::RefCountedObj* getWrapper() const { return m_wrapper.get(); }
    void setWrapper(Vireo::RefCountedObjPtr<Vireo::RefCountedObj> wrapper) { m_wrapper = std::move(wrapper); }

protected:
    ~AccessibilityObject() override;

private:
    explicit AccessibilityObject(IView::ViewID id) : m_id(id) {}

    IView::ViewID m_id;
    Vireo::RefCountedObjPtr<Vireo::RefCountedObj> m_wrapper;
};
