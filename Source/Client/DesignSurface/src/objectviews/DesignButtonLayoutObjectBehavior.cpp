#include "DesignSurface/DesignButtonLayoutObjectBehavior.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PopoverLayoutObjectView.h"
#include "Trellis/ButtonLayoutObject.h"

#include <stdexcept>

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

void DesignButtonLayoutObjectBehavior::OnMouseDown(const IMouseButtonDownEvent* event)
{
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
