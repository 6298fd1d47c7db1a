/*
 * Chooses the view class and the behavior for a layout object. External objects and fields are
 * handled here, and other kinds go to the base factory. Fields are sorted by data type first and
 * display type second, with the text view as the last resort. In each case the view is made first,
 * the behavior is built on a reference to it, and both are handed to Finish, which gives the view
 * that is returned.
 */
#include "DesignSurface/NovaLayoutObjectViewFactory.h"

#include "DesignSurface/BrowseFieldLayoutObjectBehavior.h"
#include "DesignSurface/ContainerBrowseLayoutObjectBehavior.h"
#include "DesignSurface/ContainerLayoutObjectView.h"
#include "DesignSurface/DesignFieldLayoutObjectBehavior.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/ExternalBrowseLayoutObjectBehavior.h"
#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "DesignSurface/FieldTextView.h"
#include "DesignSurface/NovaExternalLayoutObjectView.h"
#include "DesignSurface/OptionFieldLayoutObjectView.h"
#include "Stratum/DBField.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNWindowModel.h"

#include <stdexcept>

namespace {

// The design behaviour in layout mode, else a browse behaviour of the field's kind.
template <class Browse, class... More>
std::unique_ptr<LayoutObjectBehavior> FieldBehavior(bool layoutMode, LayoutObjectView& view, Vireo::TNWindowModel& window,
    const Vireo::LayoutObject& object, int16_t repetition, More... more)
{
    // The extra arguments are for the browse behavior; the design behavior does without them.
    if (layoutMode)
        return std::make_unique<DesignFieldLayoutObjectBehavior>(view, window, object, repetition);
    return std::make_unique<Browse>(view, window, object, repetition, more...);
}

}

Vireo::RefCountedObjPtr<LayoutObjectView> NovaLayoutObjectViewFactory::CreateView(Vireo::TNWindowModel& window,
    LayoutView& layoutView, const Vireo::LayoutObject& object, ILayoutObjectViewDelegate* delegate, int16_t repetition,
    bool emptyRow, LayoutObjectRenderProxyManager& manager)
{
    const bool layoutMode = window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    if (object.GetKind() == Vireo::LayoutObject::kExternal) {
        auto view = Vireo::MakeRefCounted<NovaExternalLayoutObjectView>();
        std::unique_ptr<LayoutObjectBehavior> behavior;
        // An external object has the same view class in both modes; just the behavior differs.
        if (layoutMode)
            behavior = std::make_unique<DesignLayoutObjectBehavior>(*view, window, object);
        else
            behavior = std::make_unique<ExternalBrowseLayoutObjectBehavior>(*view, window, object, repetition);
        return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
    }
    if (object.GetKind() != Vireo::LayoutObject::kField)
        return LayoutObjectViewFactory::CreateView(window, layoutView, object, delegate, repetition, emptyRow, manager);
    const auto* field = dynamic_cast<const Vireo::FieldLayoutObject*>(&object);
    // The kind promises a field, and the code below uses the pointer without further tests, so a
    // mismatch stops here.
    if (!field)
        throw std::logic_error("a field layout object of another class");
    Vireo::DBFieldDefinition def;
    // The definition is filled in before its type is read. A field whose definition cannot be
    // found counts as no container and gets an option or text view.
    const bool container
        = FieldLayoutObjectBehavior::GetFieldDefinition(window, *field, def) && def.dataType == Vireo::DBDataType::kContainer;
    // A container of one repetition shown as web content is browsed as an external object.
    if (container && !layoutMode && field->ShowsInteractiveContent() && field->GetRepetitionCount() <= 1) {
        auto view = Vireo::MakeRefCounted<NovaExternalLayoutObjectView>();
        auto behavior = std::make_unique<ExternalBrowseLayoutObjectBehavior>(*view, window, object, repetition);
        return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
    }
    if (container) {
        auto view = Vireo::MakeRefCounted<ContainerLayoutObjectView>();
        // The behavior needs *view, so it is built before the pointer is moved into Finish.
        auto behavior = FieldBehavior<ContainerBrowseLayoutObjectBehavior>(layoutMode, *view, window, object, repetition);
        return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
    }
    // The display type is looked at only after containers are dealt with, so a container never
    // becomes an option or text view.
    const uint8_t display = field->GetDisplayType();
    if (display == Vireo::FieldLayoutObject::kCheckBoxSet || display == Vireo::FieldLayoutObject::kRadioButtonSet) {
        auto view = Vireo::MakeRefCounted<OptionFieldLayoutObjectView>();
        auto behavior = FieldBehavior<BrowseFieldLayoutObjectBehavior>(layoutMode, *view, window, object, repetition, emptyRow);
        return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
    }
    // Takes the remaining display types, not just plain edit boxes.
    auto view = Vireo::MakeRefCounted<FieldTextView>();
    // The flag is set before the behavior and Finish get to see the view.
    view->SetFlag(LayoutObjectView::kLayoutModeText, layoutMode);
    auto behavior = FieldBehavior<BrowseFieldLayoutObjectBehavior>(layoutMode, *view, window, object, repetition, emptyRow);
    return Finish(std::move(view), std::move(behavior), delegate, manager, layoutMode);
}
