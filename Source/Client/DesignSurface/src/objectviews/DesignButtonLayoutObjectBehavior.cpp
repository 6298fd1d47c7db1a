#include "DesignSurface/DesignButtonLayoutObjectBehavior.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "Lattice/IEvent.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/ButtonLayoutObject.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNWindowModel.h"

#include <stdexcept>

namespace {

DesignButtonLayoutObjectBehavior::LabelEntryHandler& LabelEntry()
{
    static DesignButtonLayoutObjectBehavior::LabelEntryHandler handler;
    return handler;
}

}

void DesignButtonLayoutObjectBehavior::SetLabelEntryHandler(LabelEntryHandler handler)
{
    LabelEntry() = std::move(handler);
}

ButtonLayoutObjectView* DesignButtonLayoutObjectBehavior::GetButtonView() const
{
    auto* button = dynamic_cast<ButtonLayoutObjectView*>(GetLayoutObjectView());
    if (!button)
        throw std::bad_cast();
    return button;
}

bool DesignButtonLayoutObjectBehavior::CanMakeTextActive() const
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(GetLayoutObject());
    return button && button->GetIconPosition() != Vireo::ButtonLayoutObject::kIconOnly;
}

bool DesignButtonLayoutObjectBehavior::MakeTextActive(const IEvent*)
{
    if (!CanMakeTextActive() || !LabelEntry())
        return false;
    // Showing the edit activates the view again: the label is already being edited.
    if (IsActiveObject(false))
        return true;
    if (Vireo::Error e = LabelEntry()(GetWindow(), GetObjectKey())) {
        ReportError(GetWindow(), e.Code());
        return false;
    }
    return IsActiveObject(false);
}

bool DesignButtonLayoutObjectBehavior::BecomeActive(const IEvent* event)
{
    return DesignLayoutObjectBehavior::BecomeActive(event) && MakeTextActive(event);
}

bool DesignButtonLayoutObjectBehavior::IgnoreMouseClick(const Vireo::CoordPoint& point) const
{
    if (!GetLayoutObject() || GetCurrentTool(GetWindow()) == kTextTool)
        return false;
    return DesignLayoutObjectBehavior::IgnoreMouseClick(point);
}

bool DesignButtonLayoutObjectBehavior::CanAcceptEvent(const IEvent* event) const
{
    if (GetCurrentTool(GetWindow()) != kTextTool)
        return false;
    // Its own label being edited keeps taking presses.
    return IsActiveObject(false) || DesignLayoutObjectBehavior::CanAcceptEvent(event);
}

void DesignButtonLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
    const auto* button = dynamic_cast<const Vireo::ButtonLayoutObject*>(GetLayoutObject());
    if (event && button && !button->IsSegment() && GetCurrentTool(GetWindow()) == kTextTool) {
        if (!IsActiveObject(false))
            BecomeActive(event);
        if (IsActiveObject(false)) {
            LayoutObjectView* view = GetLayoutObjectView();
            ILayoutObjectViewDelegate* delegate = view ? view->GetDelegate() : nullptr;
            const LayoutView* lv = GetLayoutView();
            if (event->button == 1 && delegate)
                delegate->ObjectContextClicked(*view, lv ? view->ConvertPointToView(event->location, lv) : event->location);
            return;
        }
    }
    const Vireo::LayoutObject* object = GetLayoutObject();
    const Vireo::LayoutObject* bar = object ? object->GetContainerObject() : nullptr;
    LayoutView* lv = GetLayoutView();
    if (bar && bar->GetKind() == Vireo::LayoutObject::kSegmentedBar && lv) {
        auto* popover = dynamic_cast<PopoverLayoutObjectView*>(lv->GetActivePopoverView());
        const ButtonLayoutObjectView* owner = popover ? popover->GetTargetView() : nullptr;
        const Vireo::LayoutObject* ownerObject = owner ? owner->GetLayoutObject() : nullptr;
        if (popover && popover->IsVisible() && ownerObject && ownerObject->GetKey() != object->GetKey()
            && ownerObject->GetContainer() == bar->GetKey())
            popover->DismissPopover();
    }
    DesignLayoutObjectBehavior::OnMouseDown(event);
}
