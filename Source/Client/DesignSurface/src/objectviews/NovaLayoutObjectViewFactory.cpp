#include "DesignSurface/NovaLayoutObjectViewFactory.h"

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/BrowseLayoutObjectBehavior.h"
#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/DesignFieldLayoutObjectBehavior.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/NovaExternalLayoutObjectView.h"
#include "DesignSurface/OptionFieldLayoutObjectView.h"
#include "Stratum/DBField.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNWindowModel.h"

#include <stdexcept>

Vireo::RefCountedObjPtr<LayoutObjectView> NovaLayoutObjectViewFactory::CreateView(Vireo::TNWindowModel& window,
    LayoutView& layoutView, const Vireo::LayoutObject& object, ILayoutObjectViewDelegate* delegate, int16_t repetition,
    bool emptyRow, LayoutObjectRenderProxyManager& manager)
{
    if (object.GetKind() == Vireo::LayoutObject::kExternal) {
        const bool layoutMode = window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
        auto view = Vireo::MakeRefCounted<NovaExternalLayoutObjectView>();
        std::unique_ptr<LayoutObjectBehavior> behavior;
        if (layoutMode)
            behavior = std::make_unique<DesignLayoutObjectBehavior>(*view, window, object);
        else
            behavior = std::make_unique<BrowseLayoutObjectBehavior>(*view, window, object);
        return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
    }
    if (object.GetKind() != Vireo::LayoutObject::kField)
        return LayoutObjectViewFactory::CreateView(window, layoutView, object, delegate, repetition, emptyRow, manager);
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    if (!field)
        throw std::logic_error("a field layout object of another class");
    const bool layoutMode = window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    Vireo::DBFieldDefinition def;
    if (FieldLayoutObjectBehavior::GetFieldDefinition(window, *field, def) && def.dataType == Vireo::DBDataType::kContainer) {
        auto view = Vireo::MakeRefCounted<ContainerLayoutObjectView>();
        std::unique_ptr<LayoutObjectBehavior> behavior;
        if (layoutMode)
            behavior = std::make_unique<DesignFieldLayoutObjectBehavior>(*view, window, object, repetition);
        else
            behavior = std::make_unique<ContainerBrowseLayoutObjectBehavior>(*view, window, object, repetition);
        return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
    }
    const uint8_t display = field->GetDisplayType();
    if (display == Vireo::FieldLayoutObject::kCheckBoxSet || display == Vireo::FieldLayoutObject::kRadioButtonSet) {
        auto options = Vireo::MakeRefCounted<OptionFieldLayoutObjectView>();
        std::unique_ptr<LayoutObjectBehavior> behavior;
        if (layoutMode)
            behavior = std::make_unique<DesignFieldLayoutObjectBehavior>(*options, window, object, repetition);
        else
            behavior = std::make_unique<BrowseFieldLayoutObjectBehavior>(*options, window, object, repetition, emptyRow);
        return Finish(std::move(options), std::move(behavior), delegate, manager, layoutMode);
    }
    auto view = Vireo::MakeRefCounted<FieldTextView>();
    std::unique_ptr<LayoutObjectBehavior> behavior;
    if (layoutMode) {
        view->SetFlag(LayoutObjectView::kLayoutModeText, true);
        behavior = std::make_unique<DesignFieldLayoutObjectBehavior>(*view, window, object, repetition);
    } else {
        behavior = std::make_unique<BrowseFieldLayoutObjectBehavior>(*view, window, object, repetition, emptyRow);
    }
    return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
}
