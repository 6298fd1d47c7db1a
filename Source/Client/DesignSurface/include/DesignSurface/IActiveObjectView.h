#pragma once

#include "Trellis/TNStyle.h"

#include <cstdint>

namespace Vireo {
class LayoutObject;
}
class IEvent;
class IMouseButtonDownEvent;
class IView;
class LayoutObjectView;
class PartsView;

// The view that hosts the object being edited in browse and find mode. Object
// views enter their objects only through it; the data-entry layer implements
// it and the layout view controller hands it out.
class IActiveObjectView {
public:
    virtual ~IActiveObjectView() = default;

    // Makes the view's object the window's active object; answers an error
    // code, 0 on success.
    virtual int32_t EnterObject(LayoutObjectView& view, const IEvent* event, int64_t portalRowOffset,
        Vireo::TNStyle::State state) = 0;
    // A click on a parts view beside its objects: leaves the edited object.
    virtual int32_t EnterObject(PartsView& view, const IEvent* event) { (void)view; (void)event; return 0; }
    // A click into a table's empty row: the focus leaves for the new row's
    // place; an error code, 0 on success.
    virtual int32_t EnterTableViewEmptyRowObject(PartsView* view, const IMouseButtonDownEvent* event)
    {
        (void)view;
        (void)event;
        return 0;
    }
    // The object view being edited and the view that edits it (its clone).
    virtual LayoutObjectView* GetOriginalView() const = 0;
    virtual LayoutObjectView* GetInteractiveView() const { return GetOriginalView(); }
    // The view lies inside the editing view.
    virtual bool HostsView(const IView& view) const = 0;
    // Remembers where the edited text is scrolled, before the views are rebuilt.
    virtual void SaveScrollPosition() {}
    // The view that hosts the edit of an object view (overlays over it go there).
    virtual IView* GetHostForView(const IView* view) const { (void)view; return nullptr; }
    // Performs what a pressed button does (its script); nothing by default.
    virtual void DoButtonPress(const Vireo::LayoutObject& button) { (void)button; }
    // Accessibility: the view that has the focus, null for none.
    virtual IView* Automation_GetFocus() const { return nullptr; }
};
