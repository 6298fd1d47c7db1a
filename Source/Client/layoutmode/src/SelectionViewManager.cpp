#include "layoutmode/SelectionViewManager.h"

#include "docwindow/DocViewController.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/LMU_Command.h"

#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/LayoutView.h"
#include "Lattice/IEvent.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <cmath>

SelectionViewManager::SelectionViewManager(TNDocWindow& window) : m_window(window)
{
    if (Vireo::LayoutObjectStore* store = GetStore())
        for (size_t i = 0; i < store->Count(); ++i)
            if (store->GetObjectAt(i).HasFlag(Vireo::LayoutObject::kSelected))
                m_selected.insert(store->GetObjectAt(i).GetKey());
}

SelectionViewManager::~SelectionViewManager() = default;

LayoutView* SelectionViewManager::GetLayoutView() const
{
    DocViewController* doc = m_window.GetDocViewController();
    return doc ? doc->GetLayoutView() : nullptr;
}

Vireo::LayoutObjectStore* SelectionViewManager::GetStore() const
{
    const auto& layout = m_window.GetLayout();
    return layout ? &layout->GetObjectStore() : nullptr;
}

std::vector<Vireo::LayoutObject::Key> SelectionViewManager::ClearSelectedFlags(Vireo::LayoutObjectStore& store)
{
    std::vector<Vireo::LayoutObject::Key> keys;
    for (size_t i = 0; i < store.Count(); ++i) {
        const Vireo::LayoutObject& object = store.GetObjectAt(i);
        if (object.HasFlag(Vireo::LayoutObject::kSelected))
            keys.push_back(object.GetKey());
    }
    for (Vireo::LayoutObject::Key key : keys)
        store.GetObject(key)->SetFlags(store.GetObject(key)->GetFlags() & ~uint32_t(Vireo::LayoutObject::kSelected));
    return keys;
}

void SelectionViewManager::SetSelectedFlags(Vireo::LayoutObjectStore& store,
    const std::vector<Vireo::LayoutObject::Key>& keys)
{
    for (Vireo::LayoutObject::Key key : keys)
        if (Vireo::LayoutObject* object = store.GetObject(key))
            object->SetFlags(object->GetFlags() | Vireo::LayoutObject::kSelected);
}

LayoutObjectView* SelectionViewManager::ViewOf(Vireo::LayoutObject::Key key) const
{
    LayoutObjectView* found = nullptr;
    IView::TraverseViewAndDescendants(GetLayoutView(), [&](IView* v) {
        auto* view = dynamic_cast<LayoutObjectView*>(v);
        if (found || !view || !view->GetBehavior() || !view->GetBehavior()->IsPrimaryRepetition())
            return;
        const Vireo::LayoutObject* object = view->GetLayoutObject();
        if (object && object->GetKey() == key)
            found = view;
    });
    return found;
}

void SelectionViewManager::SetSelected(Vireo::LayoutObject::Key key, bool selected)
{
    if (LayoutObjectView* view = ViewOf(key)) {
        view->SelectObject(selected, false);
        return;
    }
    Vireo::LayoutObjectStore* store = GetStore();
    Vireo::LayoutObject* object = store ? store->GetObject(key) : nullptr;
    if (!object)
        return;
    const uint32_t flags = object->GetFlags();
    store->SetFlags(key, selected ? (flags | Vireo::LayoutObject::kSelected) : (flags & ~uint32_t(Vireo::LayoutObject::kSelected)));
    if (selected)
        m_selected.insert(key);
    else
        m_selected.erase(key);
}

void SelectionViewManager::ClearSelection()
{
    const std::set<Vireo::LayoutObject::Key> keys = m_selected;
    for (Vireo::LayoutObject::Key key : keys)
        SetSelected(key, false);
    m_selected.clear();
    if (Vireo::LayoutObjectStore* store = GetStore())
        ClearSelectedFlags(*store);
}

void SelectionViewManager::ForgetSelection()
{
    m_selected.clear();
    m_marqueeStart.clear();
    m_marqueeActive = false;
    m_moving.clear();
}

void SelectionViewManager::SelectionRestored()
{
    ForgetSelection();
    if (Vireo::LayoutObjectStore* store = GetStore())
        for (size_t i = 0; i < store->Count(); ++i)
            if (store->GetObjectAt(i).HasFlag(Vireo::LayoutObject::kSelected))
                m_selected.insert(store->GetObjectAt(i).GetKey());
}

Vireo::CoordRect SelectionViewManager::GetSelectionBoundingRect() const
{
    Vireo::CoordRect result;
    bool any = false;
    const Vireo::LayoutObjectStore* store = GetStore();
    for (Vireo::LayoutObject::Key key : m_selected) {
        const Vireo::LayoutObject* object = store ? store->GetObject(key) : nullptr;
        if (!object)
            continue;
        const Vireo::XRect& b = object->GetBounds();
        const Vireo::CoordRect r { double(b.left), double(b.top), double(b.Width()), double(b.Height()) };
        result = any ? result.Union(r) : r;
        any = true;
    }
    return result;
}

bool SelectionViewManager::WillSelectObject(LayoutObjectView& view, bool exclusive, bool force)
{
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    if (!object || (!force && object->GetOwningGroup()))
        return false;
    if (exclusive)
        ClearSelection();
    m_selected.insert(object->GetKey());
    return true;
}

void SelectionViewManager::WillDeselectObject(LayoutObjectView& view)
{
    if (const Vireo::LayoutObject* object = view.GetLayoutObject())
        m_selected.erase(object->GetKey());
}

bool SelectionViewManager::WillModifyLayout()
{
    return !m_window.OpenLayout(true);
}

std::vector<LayoutObjectView*> SelectionViewManager::ViewsHit(const Vireo::CoordRect& rect) const
{
    std::vector<LayoutObjectView*> hit;
    LayoutView* lv = GetLayoutView();
    IView::TraverseViewAndDescendants(lv, [&](IView* v) {
        auto* view = dynamic_cast<LayoutObjectView*>(v);
        if (!view || !view->IsVisibleInHierarchy() || !view->IsSelectable())
            return;
        const Vireo::LayoutObject* object = view->GetLayoutObject();
        if (!object || !object->IsTopLevelObject())
            return;
        const Vireo::CoordRect frame = view->ConvertRectToView(view->GetBounds(), lv);
        if (!frame.Intersect(rect).IsEmpty())
            hit.push_back(view);
    });
    return hit;
}

void SelectionViewManager::StartMarqueeSelection(const Vireo::CoordPoint& point)
{
    m_marqueeStart = m_selected;
    m_marqueeActive = true;
    m_marqueeOrigin = point;
}

void SelectionViewManager::UpdateMarqueeSelection(const Vireo::CoordRect& rect)
{
    if (!m_marqueeActive)
        return;
    std::set<Vireo::LayoutObject::Key> hit;
    for (LayoutObjectView* view : ViewsHit(rect))
        hit.insert(view->GetLayoutObject()->GetKey());
    // The start selection with every hit object toggled.
    std::set<Vireo::LayoutObject::Key> wanted = m_marqueeStart;
    for (Vireo::LayoutObject::Key key : hit)
        if (!wanted.erase(key))
            wanted.insert(key);
    const std::set<Vireo::LayoutObject::Key> current = m_selected;
    for (Vireo::LayoutObject::Key key : current)
        if (!wanted.count(key))
            SetSelected(key, false);
    for (Vireo::LayoutObject::Key key : wanted)
        if (!m_selected.count(key))
            SetSelected(key, true);
}

void SelectionViewManager::EndMarqueeSelection()
{
    m_marqueeActive = false;
    m_marqueeStart.clear();
    m_window.GetSelectionPropMgr().AnalyzeSelection(false);
}

void SelectionViewManager::WillMoveSelection(const Vireo::CoordPoint&)
{
    m_moving.clear();
    m_moveOffset = {};
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    for (Vireo::LayoutObject::Key key : m_selected) {
        const Vireo::LayoutObject* object = store->GetObject(key);
        if (!object || object->HasFlag(Vireo::LayoutObject::kLocked))
            continue;
        m_moving[key] = object->GetBounds();
        if (LayoutObjectView* view = ViewOf(key))
            m_movingFrames[key] = view->GetFrame();
    }
}

void SelectionViewManager::PlaceMoved(const Vireo::CoordPoint& offset)
{
    Vireo::LayoutObjectStore* store = GetStore();
    if (!store)
        return;
    const int16_t dx = int16_t(std::lround(offset.x)), dy = int16_t(std::lround(offset.y));
    for (const auto& [key, start] : m_moving) {
        if (!store->GetObject(key))
            continue;
        store->SetBounds(key, { int16_t(start.top + dy), int16_t(start.left + dx), int16_t(start.bottom + dy),
            int16_t(start.right + dx) });
        if (LayoutObjectView* view = ViewOf(key))
            view->UpdateFrame();
    }
}

void SelectionViewManager::ShowMoved(const Vireo::CoordPoint& offset)
{
    // While the mouse is down only the views move; the layout takes the
    // move when it ends.
    for (const auto& [key, start] : m_movingFrames)
        if (LayoutObjectView* view = ViewOf(key))
            view->SetFrame({ start.left + std::round(offset.x), start.top + std::round(offset.y), start.width,
                start.height });
}

void SelectionViewManager::MoveSelection(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current,
    uint64_t modifiers)
{
    if (m_moving.empty())
        return;
    Vireo::CoordPoint offset { current.x - start.x, current.y - start.y };
    // Shift keeps the move on the axis it went furthest along.
    if (modifiers & IEvent::kShiftKey) {
        if (std::fabs(offset.x) >= std::fabs(offset.y))
            offset.y = 0;
        else
            offset.x = 0;
    }
    m_moveOffset = offset;
    ShowMoved(offset);
}

void SelectionViewManager::DidMovedSelection()
{
    if (m_moving.empty())
        return;
    const Vireo::CoordPoint offset = m_moveOffset;
    const bool moved = std::lround(offset.x) != 0 || std::lround(offset.y) != 0;
    // The snapshot takes the layout as it was before the drag.
    if (moved && !LMU_Command::SnapShotCommand(m_window, Vireo::kUndoMove, Vireo::kSnapshotPlain, true, false))
        PlaceMoved(offset);
    else
        ShowMoved({});
    m_moving.clear();
    m_movingFrames.clear();
    m_moveOffset = {};
}
