/*
 * Connects a column title to in-place editing. Activation runs the base behaviour first and then
 * starts editing in the title view's text. The title counts as active when the window's active
 * object has both this object's key and the column header as its owner.
 */
#include "CVColumnHeaderObjectBehavior.h"

#include "docwindow/CVColumnHeaderCellView.h"
#include "docwindow/CVColumnHeaderLayoutObjectView.h"
#include "docwindow/CVColumnHeaderView.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNWindowModel.h"

#include <cstdlib>

CVColumnHeaderObjectBehavior::CVColumnHeaderObjectBehavior(CVColumnHeaderLayoutObjectView& view,
    Vireo::TNWindowModel& window, const Vireo::LayoutObject& object)
    : LayoutObjectBehavior(view, window, object)
{
}

CVColumnHeaderLayoutObjectView& CVColumnHeaderObjectBehavior::GetHeaderObjectView() const
{
    auto* view = dynamic_cast<CVColumnHeaderLayoutObjectView*>(GetLayoutObjectView());
    // Only column title views are made with this behaviour.
    if (!view)
        std::abort();
    return *view;
}

Vireo::CoordRect CVColumnHeaderObjectBehavior::GetLayoutObjectUnrotatedBounds() const
{
    const CVColumnHeaderView* header = m_cell ? m_cell->GetHeaderView() : nullptr;
    // Reports the bounds of the whole header, not of the single cell, and an empty rectangle while
    // no cell or header is known.
    return header ? header->GetBounds() : Vireo::CoordRect {};
}

bool CVColumnHeaderObjectBehavior::BecomeActive(const IEvent* event)
{
    LayoutObjectBehavior::BecomeActive(event);
    GetHeaderObjectView().EnterActiveText(event);
    // Reports success whatever the base call returned.
    return true;
}

bool CVColumnHeaderObjectBehavior::IsActiveObject(bool) const
{
    const Vireo::ActiveObjectBase* active = GetWindow().GetDataEntryModel().GetActiveObject();
    // The key by itself would also match the same layout object being active outside the header,
    // so the owner is compared too.
    return active && active->GetObjectKey() == GetObjectKey()
        && active->GetActiveOwner() == Vireo::ActiveObjectBase::kOwnerColumnHeader;
}
