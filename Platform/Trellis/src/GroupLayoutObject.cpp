/*
 * Fits a group's bounds to its children and stores the script attached to the group.
 */
#include "Trellis/GroupLayoutObject.h"

#include "Trellis/LayoutObjectStore.h"

#include <algorithm>

namespace Vireo {

void GroupLayoutObject::UpdateBoundsBasedOnChildren(LayoutObjectStore& store) const
{
    bool any = false;
    XRect bounds {};
    for (LayoutObject::Key child : store.GetChildren(GetKey())) {
        // Each key listed as a child must have an object in the store, as the result is used
        // directly.
        const XRect& b = store.GetObject(child)->GetBounds();
        // The first child sets the bounds, because starting from the zero rectangle would stretch
        // every group to the origin. Children spanning 10 to 50 and 30 to 90 from left to right
        // give 10 to 90.
        bounds = !any ? b
                      : XRect { std::min(bounds.top, b.top), std::min(bounds.left, b.left),
                            std::max(bounds.bottom, b.bottom), std::max(bounds.right, b.right) };
        any = true;
    }
    // A group without children keeps its old bounds.
    if (any)
        store.SetBounds(GetKey(), bounds);
}

void GroupLayoutObject::GetKindAttributes(Attributes& a) const
{
    if (!m_script.empty())
        a.emplace_back("script", LayoutAttr::FromText(m_script));
}

bool GroupLayoutObject::SetKindAttribute(std::string_view name, std::string_view value)
{
    if (name == "script") { m_script = LayoutAttr::ToText(value); return true; }
    return false;
}

}
