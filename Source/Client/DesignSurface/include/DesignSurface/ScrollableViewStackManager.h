/*
 * Keeps the bookkeeping for a stack of views inside one document view, working from two
 * rectangles, the document's and the viewport's. Each entry joins a provider's description to a
 * stack position and a view. Entries are held by value in three containers: a map by instance, a
 * deque for the viewport and a pool by type. BuildAsNeeded is the public way into the private
 * re-evaluation pass.
 */
#pragma once

#include "DesignSurface/StackedScrollableViewInfo.h"
#include "Lattice/IView.h"

#include <deque>
#include <map>
#include <vector>

class IScrollableViewStackProvider;
class IStackedViewObject;

// Keeps real views only for the visible stretch of a tall document: stacks
// them top to bottom in one document view, creates or reuses them as the
// viewport moves, and pools those that scroll away by type key.
class ScrollableViewStackManager {
public:
    struct StackedView {
        StackedScrollableViewInfo info;
        double position = 0;
        IViewReference view;
        IStackedViewObject* object = nullptr;

        void SetView(IView* v);
        // The offset shifts the real top without moving the stack position: position 100 with
        // offset -8 gives 92.
        double Top() const { return position + info.GetYPosOffset(); }
    };

    explicit ScrollableViewStackManager(bool deferred);
    ~ScrollableViewStackManager();
    ScrollableViewStackManager(const ScrollableViewStackManager&) = delete;
    ScrollableViewStackManager& operator=(const ScrollableViewStackManager&) = delete;

    void SetViewProvider(IScrollableViewStackProvider* provider);
    // The manager keeps its own reference; the caller gets a plain pointer.
    IView* GetDocumentView() const { return m_documentView.get(); }
    const Vireo::CoordRect& GetDocumentRect() const { return m_documentRect; }
    void SetDocumentRect(const Vireo::CoordRect& rect);
    const Vireo::CoordRect& GetViewport() const { return m_viewport; }
    void SetViewport(const Vireo::CoordRect& rect);

    void BuildAsNeeded() { ReEvaluateViewsInDocument(); }
    void RebuildMinimally();
    // Makes views exist for rect without changing what is on screen.
    void BuildWithinRect(const Vireo::CoordRect& rect);
    void UpdateWidthForViewsInViewport(double width);
    std::vector<IView*> GetViewsInViewport() const;
    void ClearPool();
    void ClearDocumentViews();
    void ClearAll(bool retire);

    size_t GetDocumentViewCount() const { return m_documentViews.size(); }
    size_t GetPoolCount() const { return m_pool.size(); }
    bool IsTopExhausted() const { return m_topExhausted; }
    bool IsBottomExhausted() const { return m_bottomExhausted; }

private:
    // Orders by the pointed-to instance, not the address, so separate clones of equal instances
    // find the same entry. Neither pointer may be null, as both are dereferenced unchecked.
    struct InstanceLess {
        bool operator()(const StackedScrollableViewInfo::InstancePtr& a,
            const StackedScrollableViewInfo::InstancePtr& b) const { return *a < *b; }
    };
    struct TypeLess {
        bool operator()(const StackedScrollableViewInfo::TypeKeyPtr& a,
            const StackedScrollableViewInfo::TypeKeyPtr& b) const { return *a < *b; }
    };

    bool ViewInDocument(const StackedView& v) const;
    bool ViewInViewport(const StackedView& v) const;
    bool ViewInBothDocumentAndViewport(const StackedView& v) const { return ViewInDocument(v) && ViewInViewport(v); }
    void RetireView(const StackedView& v);
    StackedView ObtainView(const StackedScrollableViewInfo& info, double y);
    void InsertOrRepositionIViewIntoDocumentView(StackedView& v);
    void AddFirstViewAtTopOfViewport();
    void AddViewsMissingFromViewport();
    bool RemoveOrRetireViewsNotInViewportAndReturnIfWeRemovedAny();
    void RemoveOrRetireUnneededViews();
    void ReEvaluateViewsInDocument();

    // One entry per instance: inserting an equal key again leaves the first in place.
    std::map<StackedScrollableViewInfo::InstancePtr, StackedView, InstanceLess> m_documentViews;
    // Holds its own StackedView copies, so a position or info changed here does not reach the
    // map's entry.
    std::deque<StackedView> m_viewportStack;
    // A multimap, because several pooled views may share one type.
    std::multimap<StackedScrollableViewInfo::TypeKeyPtr, StackedView, TypeLess> m_pool;
    Vireo::CoordRect m_documentRect {};
    Vireo::CoordRect m_viewport {};
    IViewReference m_documentView;
    IScrollableViewStackProvider* m_provider = nullptr;
    // Has no default here, so the constructor must set it.
    bool m_deferred;
    bool m_topExhausted = false;
    bool m_bottomExhausted = false;
};
