/*
 * Looks for the view that claims an event, asking the target first and then walking the tree from
 * the top view. Both ways work from the event's root location, converted into the coordinates of
 * each view that is asked.
 */
#include "EventPriorityViewVisitor.h"

#include "DesignSurface/IBlockHostView.h"
#include "Lattice/IEvent.h"
#include "Lattice/IView.h"

namespace {

bool InBounds(const IView& view, const Vireo::CoordPoint& local)
{
    const Vireo::CoordRect b = view.GetBounds();
    // The right and bottom edges are outside, so a point on the border of two adjoining views
    // belongs to one of them.
    return local.x >= b.left && local.x < b.Right() && local.y >= b.top && local.y < b.Bottom();
}

}

EventPriorityViewVisitor::EventPriorityViewVisitor(const IEvent& event)
    : m_event(event)
    , m_root(event.rootLocation)
{
}

bool EventPriorityViewVisitor::Claims(IView* view) const
{
    const auto* claimant = dynamic_cast<const IEventPriorityView*>(view);
    return claimant && claimant->HasEventPriority(&m_event, view->ConvertPointFromView(m_root, nullptr));
}

// Front to back, as hit testing goes: children a view does not clip stand
// in front of it and reach beyond it.
IView* EventPriorityViewVisitor::Visit(IView* view) const
{
    // A hidden view rules out its whole subtree.
    if (!view->IsVisible())
        return nullptr;
    const Vireo::CoordPoint local = view->ConvertPointFromView(m_root, nullptr);
    const bool inside = InBounds(*view, local);
    const auto& children = view->GetChildren();
    // Unclipped children are tried first, even when the point is outside this view; clipped ones
    // only when it is inside. Each pass runs backwards because the last child is in front.
    for (bool clipped : { false, true }) {
        if (clipped && !inside)
            break;
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if ((*it)->IsClippedByParent() == clipped)
                if (IView* found = Visit(it->get()))
                    return found;
    }
    // The view itself comes after its children, so a claiming child wins over its parent.
    return inside && view->HitTest(local) && Claims(view) ? view : nullptr;
}

IView* EventPriorityViewVisitor::FindClaimingView(IView* target, IView* top) const
{
    if (target && Claims(target))
        return target;
    return top ? Visit(top) : nullptr;
}
