/*
 * Fills a scrolling viewport with stacked views and reuses those that leave it. m_viewportStack
 * lists the shown entries from top to bottom, m_documentViews finds a placed view by its instance,
 * and m_pool keeps retired views by type. A change of viewport or document rectangle retires what
 * fell outside and then asks the provider for neighbours at both ends until the viewport is
 * covered. In deferred mode the setters only store the rectangle, and the caller has to start the
 * rebuild.
 */
#include "DesignSurface/ScrollableViewStackManager.h"

#include "DesignSurface/IScrollableViewStackProvider.h"
#include "DesignSurface/IStackedViewObject.h"
#include "Lattice/BaseBackedView.h"

#include <set>

namespace {

// Touching edges do not overlap.
bool Overlaps(const Vireo::CoordRect& f, const Vireo::CoordRect& r)
{
    return !(r.left >= f.Right() || r.top >= f.Bottom() || f.left >= r.Right() || f.top >= r.Bottom());
}

}

void ScrollableViewStackManager::StackedView::SetView(IView* v)
{
    if (v == view.get())
        return;
    view = IViewReference(v);
    // Kept beside the view to save later casts; null when the view does not implement the
    // interface.
    object = dynamic_cast<IStackedViewObject*>(v);
}

ScrollableViewStackManager::ScrollableViewStackManager(bool deferred)
    : m_documentView(Vireo::MakeRefCounted<BaseBackedView>()), m_deferred(deferred)
{
}

ScrollableViewStackManager::~ScrollableViewStackManager() = default;

void ScrollableViewStackManager::SetViewProvider(IScrollableViewStackProvider* provider)
{
    // Views made by the old provider must be gone before the new one is asked for any.
    ClearDocumentViews();
    ClearPool();
    m_provider = provider;
}

void ScrollableViewStackManager::SetDocumentRect(const Vireo::CoordRect& rect)
{
    if (rect == m_documentRect)
        return;
    m_documentRect = rect;
    if (!m_deferred)
        ReEvaluateViewsInDocument();
}

void ScrollableViewStackManager::SetViewport(const Vireo::CoordRect& rect)
{
    // Unlike SetDocumentRect, an unchanged rectangle still leads to a new evaluation.
    m_viewport = rect;
    if (!m_deferred)
        ReEvaluateViewsInDocument();
}

void ScrollableViewStackManager::RebuildMinimally()
{
    // Only the stack is emptied. m_documentViews still holds the views, so ObtainView finds them
    // again, and removal comes last because with an empty stack every view would count as
    // unneeded.
    m_viewportStack.clear();
    AddViewsMissingFromViewport();
    RemoveOrRetireUnneededViews();
}

void ScrollableViewStackManager::BuildWithinRect(const Vireo::CoordRect& rect)
{
    const Vireo::CoordRect savedViewport = m_viewport;
    std::deque<StackedView> savedStack;
    // Starts from an empty stack so that filling begins at the top of rect. The views built stay
    // in m_documentViews after the old stack returns, until a later cleanup retires them.
    savedStack.swap(m_viewportStack);
    m_viewport = rect;
    AddViewsMissingFromViewport();
    m_viewport = savedViewport;
    m_viewportStack.swap(savedStack);
}

void ScrollableViewStackManager::UpdateWidthForViewsInViewport(double width)
{
    for (auto& v : m_viewportStack) {
        Vireo::CoordRect f = v.view->GetFrame();
        // Changes the frame only; the entry's info keeps its size, which applies again when the
        // view is repositioned.
        f.width = width;
        v.view->SetFrame(f);
    }
}

std::vector<IView*> ScrollableViewStackManager::GetViewsInViewport() const
{
    std::vector<IView*> out;
    out.reserve(m_viewportStack.size());
    // Plain pointers that do not keep the views alive.
    for (const auto& v : m_viewportStack)
        out.push_back(v.view.get());
    return out;
}

void ScrollableViewStackManager::ClearPool()
{
    // Retired views are only hidden and are still children of the document view, so they have to
    // be detached here.
    for (auto& [key, v] : m_pool)
        v.view->RemoveFromParent();
    m_pool.clear();
}

void ScrollableViewStackManager::ClearDocumentViews()
{
    for (auto& [key, v] : m_documentViews)
        v.view->RemoveFromParent();
    m_viewportStack.clear();
    m_documentViews.clear();
}

void ScrollableViewStackManager::ClearAll(bool retire)
{
    if (!retire) {
        ClearDocumentViews();
        ClearPool();
        return;
    }
    for (const auto& v : m_viewportStack)
        RetireView(v);
    m_viewportStack.clear();
    m_documentViews.clear();
}

bool ScrollableViewStackManager::ViewInDocument(const StackedView& v) const
{
    return Overlaps(v.view->GetFrame(), m_documentRect);
}

bool ScrollableViewStackManager::ViewInViewport(const StackedView& v) const
{
    return Overlaps(v.view->GetFrame(), m_viewport);
}

void ScrollableViewStackManager::RetireView(const StackedView& v)
{
    // Copied first: the entry may be the one erased below.
    StackedView entry = v;
    // Hidden even if the provider refuses retirement. Such a view stays in m_documentViews and can
    // be shown again for the same instance.
    entry.view->SetVisible(false);
    if (!m_provider || !m_provider->ShouldRetireView(*entry.info.GetInstanceInfo()))
        return;
    m_documentViews.erase(entry.info.GetInstanceInfo());
    if (entry.object)
        entry.object->SetRetiredToPool(true);
    m_pool.emplace(entry.info.GetTypeKey(), std::move(entry));
}

// Prefers the view already placed for this instance, then a pooled one of the same type, and
// creates one only when both are missing. The view in the result can be null, so callers check it.
// The frame is not touched until InsertOrRepositionIViewIntoDocumentView.
ScrollableViewStackManager::StackedView ScrollableViewStackManager::ObtainView(const StackedScrollableViewInfo& info,
    double y)
{
    StackedView result;
    if (auto it = m_documentViews.find(info.GetInstanceInfo()); it != m_documentViews.end()) {
        result = it->second;
    } else if (auto p = m_pool.find(info.GetTypeKey()); p != m_pool.end()) {
        result = std::move(p->second);
        m_pool.erase(p);
    } else {
        result.SetView(m_provider->CreateView(*info.GetTypeKey()).get());
    }
    result.info = info;
    result.position = y;
    return result;
}

void ScrollableViewStackManager::InsertOrRepositionIViewIntoDocumentView(StackedView& v)
{
    IView* view = v.view.get();
    if (!view)
        return;
    const Vireo::CoordSize& size = v.info.GetSize();
    // Read before SetFrame, or the size would never seem changed.
    const Vireo::CoordRect old = view->GetFrame();
    const bool sizeChanged = old.width != size.width || old.height != size.height;
    view->SetFrame({ 0, v.Top(), size.width, size.height });
    view->SetVisible(true);
    if (v.object)
        v.object->SetRetiredToPool(false);
    auto it = m_documentViews.find(v.info.GetInstanceInfo());
    if (it == m_documentViews.end()) {
        m_documentViews.emplace(v.info.GetInstanceInfo(), v);
        // A view from the pool is usually still a child and must not be added twice.
        if (view->GetParent() != m_documentView.get())
            m_documentView->AddChild(view);
        // An instance new to the map needs a full setup; one already there is only refreshed, and
        // its entry takes the new position and info.
        m_provider->SetupView(view, *v.info.GetTypeKey(), *v.info.GetInstanceInfo(), sizeChanged);
    } else {
        it->second = v;
        m_provider->RefreshView(view, *v.info.GetTypeKey(), *v.info.GetInstanceInfo());
    }
}

void ScrollableViewStackManager::AddFirstViewAtTopOfViewport()
{
    StackedScrollableViewInfo info;
    if (!m_provider->GetViewAt(info, m_viewport.top))
        return;
    // The first view starts exactly at the top of the viewport, and all others are placed from it.
    StackedView v = ObtainView(info, m_viewport.top);
    if (!v.view)
        return;
    m_viewportStack.push_back(v);
    InsertOrRepositionIViewIntoDocumentView(m_viewportStack.back());
}

void ScrollableViewStackManager::AddViewsMissingFromViewport()
{
    if (!m_provider)
        return;
    if (m_viewportStack.empty())
        AddFirstViewAtTopOfViewport();
    if (m_viewportStack.empty())
        return;
    m_topExhausted = false;
    // Grows upwards from the first entry. With the viewport at 100 and the first entry at 120, a
    // view 50 high goes to 70 and the loop ends.
    while (m_viewport.top < m_viewportStack.front().Top()) {
        StackedScrollableViewInfo info;
        if (!m_provider->GetViewBefore(info, *m_viewportStack.front().info.GetInstanceInfo())) {
            m_topExhausted = true;
            break;
        }
        StackedView v = ObtainView(info, m_viewportStack.front().Top() - info.GetSize().height);
        // Going on without a view would ask for the same neighbour again and never end.
        if (!v.view)
            break;
        m_viewportStack.push_front(v);
        InsertOrRepositionIViewIntoDocumentView(m_viewportStack.front());
    }
    m_bottomExhausted = false;
    // Grows downwards in the same way, each new top being the last entry's top plus its height.
    while (m_viewport.Bottom() > m_viewportStack.back().Top() + m_viewportStack.back().info.GetSize().height) {
        StackedScrollableViewInfo info;
        const StackedView& last = m_viewportStack.back();
        if (!m_provider->GetViewAfter(info, *last.info.GetInstanceInfo())) {
            m_bottomExhausted = true;
            break;
        }
        StackedView v = ObtainView(info, last.Top() + last.info.GetSize().height);
        if (!v.view)
            break;
        m_viewportStack.push_back(v);
        InsertOrRepositionIViewIntoDocumentView(m_viewportStack.back());
    }
}

// Removes one unbroken run per call, so the caller repeats it until it returns false. A stack with
// one entry outside at each end takes two removing calls and a third that finds nothing.
bool ScrollableViewStackManager::RemoveOrRetireViewsNotInViewportAndReturnIfWeRemovedAny()
{
    auto first = m_viewportStack.begin();
    while (first != m_viewportStack.end() && ViewInBothDocumentAndViewport(*first))
        ++first;
    if (first == m_viewportStack.end())
        return false;
    auto last = first;
    while (last != m_viewportStack.end() && !ViewInBothDocumentAndViewport(*last))
        ++last;
    for (auto it = first; it != last; ++it)
        RetireView(*it);
    m_viewportStack.erase(first, last);
    return true;
}

void ScrollableViewStackManager::RemoveOrRetireUnneededViews()
{
    std::set<StackedScrollableViewInfo::InstancePtr, InstanceLess> onStack;
    for (const auto& v : m_viewportStack)
        onStack.insert(v.info.GetInstanceInfo());
    // Collected first because RetireView erases from m_documentViews, which would break a loop
    // over that map.
    std::vector<StackedView> unneeded;
    for (const auto& [key, v] : m_documentViews)
        if (!onStack.count(key))
            unneeded.push_back(v);
    for (const auto& v : unneeded)
        RetireView(v);
}

void ScrollableViewStackManager::ReEvaluateViewsInDocument()
{
    // Retiring comes before adding so that views just scrolled out can be reused from the pool for
    // those scrolling in.
    while (RemoveOrRetireViewsNotInViewportAndReturnIfWeRemovedAny()) {
    }
    RemoveOrRetireUnneededViews();
    AddViewsMissingFromViewport();
}
