#include "DesignSurface/DesignFieldLayoutObjectBehavior.h"

#include "DesignSurface/FieldLayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "Trellis/FieldLayoutObject.h"

namespace FLOB = FieldLayoutObjectBehavior;

DesignFieldLayoutObjectBehavior::DesignFieldLayoutObjectBehavior(LayoutObjectView& view, Vireo::TNWindowModel& window,
    const Vireo::LayoutObject& object, int16_t repetition)
    : DesignLayoutObjectBehavior(view, window, object), m_repetition(repetition)
{
}

const Vireo::FieldLayoutObject* DesignFieldLayoutObjectBehavior::GetFieldLayoutObject() const
{
    return dynamic_cast<const Vireo::FieldLayoutObject*>(GetLayoutObject());
}

Vireo::CoordRect DesignFieldLayoutObjectBehavior::GetLayoutObjectFrame() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    if (!field)
        return DesignLayoutObjectBehavior::GetLayoutObjectFrame();
    const LayoutObjectView* view = GetLayoutObjectView();
    const bool global = view && (view->GetFlags() & LayoutObjectView::kUseGlobalBounds);
    return FLOB::GetFieldLayoutObjectFrame(*this, *field, m_repetition, global, true);
}

Vireo::CoordRect DesignFieldLayoutObjectBehavior::GetLayoutObjectUnrotatedBounds() const
{
    const Vireo::FieldLayoutObject* field = GetFieldLayoutObject();
    if (!field)
        return DesignLayoutObjectBehavior::GetLayoutObjectUnrotatedBounds();
    return FLOB::GetFieldLayoutObjectFrame(*this, *field, m_repetition, false, false);
}

void DesignFieldLayoutObjectBehavior::SetLayoutObjectBoundsForViewFrame(const Vireo::CoordRect& rect, bool option)
{
    if (const Vireo::FieldLayoutObject* field = GetFieldLayoutObject())
        FLOB::SetFieldLayoutObjectBoundsForViewFrame(*this, *field, rect);
    else
        DesignLayoutObjectBehavior::SetLayoutObjectBoundsForViewFrame(rect, option);
}

bool DesignFieldLayoutObjectBehavior::IsRepetition() const { return FLOB::IsRepetition(GetFieldLayoutObject()); }
bool DesignFieldLayoutObjectBehavior::IsHorizontalRepetition() const
{
    return FLOB::IsHorizontalRepetition(GetFieldLayoutObject());
}
bool DesignFieldLayoutObjectBehavior::IsPrimaryRepetition() const
{
    return FLOB::IsPrimaryRepetition(GetFieldLayoutObject(), m_repetition);
}
bool DesignFieldLayoutObjectBehavior::IsFinalRepetition() const
{
    return FLOB::IsFinalRepetition(GetFieldLayoutObject(), m_repetition);
}
