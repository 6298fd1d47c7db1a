/*
 * Gathers the areas of a view tree that need repainting and repaints them in one pass.
 * ScheduleDisplayRect keeps a short list of dirty rectangles; DisplayIfNeeded takes that list and
 * draws the tree from the root once per rectangle. Views that want to hear of the display are kept
 * by ID and told once for each registration.
 */
#include "Lattice/ITopLevelViewBackEnd.h"

#include "Lattice/IGraphics.h"
#include "Lattice/IView.h"

#include <algorithm>

namespace {

bool OverlapsOrTouches(const Vireo::CoordRect& a, const Vireo::CoordRect& b)
{
    return a.left <= b.Right() && b.left <= a.Right() && a.top <= b.Bottom() && b.top <= a.Bottom();
}

}

void ITopLevelViewBackEnd::ScheduleDisplayRect(const Vireo::CoordRect& rect)
{
    if (rect.IsEmpty())
        return;
    // After the merge no two listed rectangles overlap or touch. With {0,0,10,10} and {20,0,10,10}
    // listed, adding {10,0,10,10} first grows to {0,0,20,10}, then reaches the other and ends as
    // {0,0,30,10}.
    Vireo::CoordRect merged = rect;
    // A merged rectangle may now reach others, so merge until none is left.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = m_dirty.begin(); it != m_dirty.end(); ++it) {
            if (OverlapsOrTouches(*it, merged)) {
                merged = merged.Union(*it);
                m_dirty.erase(it);
                changed = true;
                break;
            }
        }
    }
    m_dirty.push_back(merged);
    if (m_dirty.size() <= kMaxDirtyRects)
        return;
    Vireo::CoordRect all;
    for (const auto& r : m_dirty)
        all = all.Union(r);
    m_dirty.assign(1, all);
}

bool ITopLevelViewBackEnd::DisplayIfNeeded(IGraphics& graphics)
{
    DoPreUpdateBehavior();
    if (m_dirty.empty())
        return false;
    IView* root = GetRootIView();
    // Taken out before drawing, so a rectangle scheduled while drawing waits for the next display.
    std::vector<Vireo::CoordRect> dirty = std::move(m_dirty);
    m_dirty.clear();
    if (!root)
        return false;
    IViewReference keep(root);
    for (const auto& r : dirty)
        root->DrawTree(graphics, r);
    return true;
}

void ITopLevelViewBackEnd::RegisterViewForDisplayNotification(IView* view, const Vireo::CoordRect& rect)
{
    ScheduleRectForPresentation(rect);
    if (!view || std::find(m_displayNotified.begin(), m_displayNotified.end(), view->GetViewID()) != m_displayNotified.end())
        return;
    // An ID, not a pointer, so a view destroyed before the display is simply skipped.
    m_displayNotified.push_back(view->GetViewID());
}

void ITopLevelViewBackEnd::NotifyRegisteredViewsAfterBackBufferDisplay()
{
    // A view told may register again for the display after this one.
    std::vector<uint64_t> registered;
    registered.swap(m_displayNotified);
    for (uint64_t id : registered)
        if (IView* view = IView::ViewByIDIfExists(id))
            view->OnDisplayNotification();
}
