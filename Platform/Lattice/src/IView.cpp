/*
 * Keeps a tree of views and does the geometry, drawing and event passing that run over it. A
 * parent holds references to its children and a child holds a plain pointer back, so code that
 * cuts a link keeps its own reference while it works. Coordinates go through matrices up to the
 * root, whose local space is the common one for conversions, repaint requests and events. Changes
 * to a view mark rectangles with the root's back end, and DrawTree later paints them. A registry
 * maps IDs to live views, so a message can name a view that may be gone.
 */
#include "Lattice/IView.h"

#include "Lattice/EventSystem.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ITopLevelViewBackEnd.h"
#include "Lattice/ScrollView.h"
#include "Lattice/ViewSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

using Vireo::Coord3x3Matrix;
using Vireo::CoordPoint;
using Vireo::CoordRect;

EventSystem* IView::m_pEventSystem = &EventSystem::Get();

namespace {

std::unordered_map<IView::ViewID, IView*>& Registry()
{
    static std::unordered_map<IView::ViewID, IView*> registry;
    return registry;
}

IView::ViewID g_nextViewID = 1;

// A matrix without an inverse, such as a zero scale, gives the default matrix instead of a
// division by zero. For scale 2 on both axes and a shift of 10 in x, det is 4, ia is 0.5 and the
// new shift is -5, so 30 maps back to 10.
Coord3x3Matrix Inverse(const Coord3x3Matrix& m)
{
    double det = m.a * m.d - m.b * m.c;
    if (det == 0)
        return {};
    double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    return { ia, ib, ic, id, -(ia * m.e + ic * m.f), -(ib * m.e + id * m.f) };
}

// The upright box around the four mapped corners. After a rotation it can be larger than the shape
// itself, so a rectangle mapped there and back may grow.
CoordRect MapRect(const Coord3x3Matrix& m, const CoordRect& r)
{
    CoordPoint corners[4] = { m.Apply({ r.left, r.top }), m.Apply({ r.Right(), r.top }),
        m.Apply({ r.left, r.Bottom() }), m.Apply({ r.Right(), r.Bottom() }) };
    double l = corners[0].x, t = corners[0].y, rr = l, b = t;
    for (const CoordPoint& c : corners) {
        l = std::min(l, c.x);
        t = std::min(t, c.y);
        rr = std::max(rr, c.x);
        b = std::max(b, c.y);
    }
    return { l, t, rr - l, b - t };
}

// Left and top edges are inside, right and bottom are not, so a point on the edge shared by two
// neighbors falls in just one of them.
bool Contains(const CoordRect& r, const CoordPoint& p)
{
    return p.x >= r.left && p.x < r.Right() && p.y >= r.top && p.y < r.Bottom();
}

// The matrix from `from`'s coordinates to `to`'s (null: the root).
Coord3x3Matrix MatrixBetween(const IView* from, const IView* to)
{
    Coord3x3Matrix toRoot = from->GetLocalToRootMatrix();
    if (!to)
        return toRoot;
    // The right-hand matrix applies first: up from `from` to the root, then down into `to`. Both
    // views must lie in the same tree, as the root is their common ground.
    return Inverse(to->GetLocalToRootMatrix()) * toRoot;
}

}

IEvent::NativeEvent IEvent::AdoptNativeEvent(void* event, DestroyFunction destroy)
{
    if (!event)
        return {};
    // Without a destroy function the event is only borrowed, and its owner must keep it alive as
    // long as the result is used.
    if (!destroy)
        return NativeEvent(event, [](void*) {});
    return NativeEvent(event, destroy);
}

IView::IView() : m_viewID(g_nextViewID++)
{
    Registry()[m_viewID] = this;
}

// A child that something else still holds lives on as the root of its own tree, so its pointer to
// this view has to be cleared. The ID leaves the registry too, and later lookups give null.
IView::~IView()
{
    Registry().erase(m_viewID);
    ViewSystem::ReleaseTimersOfView(m_viewID);
    for (auto& child : m_children)
        child->m_parent = nullptr;
}

IView* IView::ViewByIDIfExists(ViewID id)
{
    if (id == kNullViewID)
        return nullptr;
    auto it = Registry().find(id);
    return it == Registry().end() ? nullptr : it->second;
}

IView* IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(ViewID id)
{
    IView* view = ViewByIDIfExists(id);
    return view && !view->IsInOrphanedHierarchy() ? view : nullptr;
}

// Puts the child last, which draws it over siblings clipped the same way. Null, the view itself
// and its ancestors are refused, since an ancestor as a child would close a loop in the tree. A
// child already here goes through the full detach and comes back at the end.
void IView::AddChild(IView* child)
{
    if (!child || child == this || IsDescendantOf(child))
        return;
    // The old parent may hold the last reference, so take one before leaving it.
    IViewReference keep(child);
    child->RemoveFromParent();
    child->m_parent = this;
    m_children.push_back(keep);
    child->NeedsDisplay();
}

// Only reorders: the child never loses its parent, so no orphan callbacks run and the event system
// is not told to forget it.
void IView::SendChildViewToBack(IView* child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const IViewReference& c) { return c.get() == child; });
    if (it == m_children.end())
        return;
    IViewReference keep = *it;
    m_children.erase(it);
    m_children.insert(m_children.begin(), keep);
    child->NeedsDisplay();
}

void IView::InsertChildViewBelowChildView(IView* child, IView* sibling)
{
    if (!child || child == this || IsDescendantOf(child))
        return;
    IViewReference keep(child);
    child->RemoveFromParent();
    // Looked up after the removal, which may have shifted the list. Moving C below A in [A, B, C]
    // leaves [A, B], finds A at 0 and gives [C, A, B]. A sibling not in the list yields end(), so
    // the child goes last.
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const IViewReference& c) { return c.get() == sibling; });
    child->m_parent = this;
    m_children.insert(it, keep);
    child->NeedsDisplay();
}

void IView::DetachChild(IView* child)
{
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const IViewReference& c) { return c.get() == child; });
    if (it == m_children.end())
        return;
    IViewReference keep = *it;
    bool wasInTopLevel = !IsInOrphanedHierarchy();
    // The area must be marked while the child is still linked, because the conversion walks its
    // parent pointers.
    if (wasInTopLevel)
        NeedsDisplayInRect(child->ConvertRectToView(child->GetBounds(), this), true);
    m_children.erase(it);
    child->m_parent = nullptr;
    m_pEventSystem->ForgetSubtree(child);
    if (wasInTopLevel)
        TraverseViewAndDescendants(child, [](IView* v) { v->OnViewOrphanedFromTopLevelHierarchy(); });
}

void IView::RemoveFromParent()
{
    if (m_parent)
        m_parent->DetachChild(this);
}

void IView::RemoveAllChildren()
{
    // Each child must point back to this view: DetachChild is what shortens the list, and the loop
    // ends only when it is empty.
    while (!m_children.empty())
        m_children.back()->RemoveFromParent();
}

IView* IView::GetRootView()
{
    IView* v = this;
    while (v->m_parent)
        v = v->m_parent;
    return v;
}

const IView* IView::GetRootView() const
{
    return const_cast<IView*>(this)->GetRootView();
}

bool IView::IsDescendantOf(const IView* ancestor) const
{
    for (const IView* v = m_parent; v; v = v->m_parent) {
        if (v == ancestor)
            return true;
    }
    return false;
}

IView* IView::GetAncestorView(const std::function<bool(IView*)>& accept) const
{
    for (IView* v = m_parent; v; v = v->m_parent) {
        if (accept(v))
            return v;
    }
    return nullptr;
}

// Visits a view before its children. The child list is copied after the visit, so children the
// visitor adds to or removes from that view count, while later changes to the list do not alter
// the walk.
void IView::TraverseViewAndDescendants(IView* view, const std::function<void(IView*)>& visit)
{
    if (!view)
        return;
    IViewReference keep(view);
    visit(view);
    std::vector<IViewReference> children = view->m_children;
    for (auto& child : children)
        TraverseViewAndDescendants(child.get(), visit);
}

ITopLevelViewBackEnd* IView::GetTopLevelBackEnd() const
{
    return GetRootView()->m_backEnd;
}

bool IView::IsInOrphanedHierarchy() const
{
    return GetRootView()->m_orphaned;
}

void IView::SetFrame(const CoordRect& frame)
{
    if (frame == m_frame)
        return;
    // Mark the old place first; once m_frame changes, the conversion gives the new one.
    if (m_parent)
        m_parent->NeedsDisplayInRect(ConvertRectToView(GetBounds(), m_parent), true);
    Vireo::CoordSize oldSize { GetBounds().width, GetBounds().height };
    m_frame = frame;
    if (!m_hasExplicitBounds && (oldSize.width != frame.width || oldSize.height != frame.height))
        ResizeSubviewsWithOldSize(oldSize);
    NeedsDisplay();
}

CoordRect IView::GetBounds() const
{
    if (m_hasExplicitBounds)
        return { m_boundsOrigin.x, m_boundsOrigin.y, m_explicitSize.width, m_explicitSize.height };
    return { m_boundsOrigin.x, m_boundsOrigin.y, m_frame.width, m_frame.height };
}

// From here on the bounds no longer follow the frame's size. Only their origin enters the matrix
// to the parent, so a size different from the frame's does not scale the content.
void IView::SetExplicitBounds(const CoordRect& bounds)
{
    // The same bounds again change nothing to draw.
    if (m_hasExplicitBounds && bounds == GetBounds())
        return;
    m_boundsOrigin = { bounds.left, bounds.top };
    m_explicitSize = { bounds.width, bounds.height };
    m_hasExplicitBounds = true;
    NeedsDisplay();
}

// Cuts the bounds by each ancestor in turn and brings the rest back to local coordinates. A 100 by
// 100 view at (0, 80) in a 100 by 100 parent keeps {0, 0, 100, 20}. Visibility flags play no part.
CoordRect IView::GetVisibleBounds() const
{
    CoordRect visible = GetBounds();
    const IView* child = this;
    for (const IView* v = m_parent; v; child = v, v = v->m_parent) {
        CoordRect inAncestor = ConvertRectToView(visible, v).Intersect(v->GetBounds());
        if (inAncestor.IsEmpty())
            return {};
        visible = ConvertRectFromView(inAncestor, v).Intersect(GetBounds());
    }
    (void)child;
    return visible;
}

// Gives a sizable child the whole change, not a share of it: a parent going from 100 to 150 wide
// takes a child from 40 to 90. Sizes stop at 0 and positions stay. SetFrame carries the change on
// to the child's own children.
void IView::ResizeSubviewsWithOldSize(const Vireo::CoordSize& oldSize)
{
    CoordRect b = GetBounds();
    double dw = b.width - oldSize.width, dh = b.height - oldSize.height;
    for (auto& child : m_children) {
        uint32_t mask = child->GetAutoresizingMask();
        CoordRect f = child->GetFrame();
        if (mask & kWidthSizable)
            f.width = std::max(0.0, f.width + dw);
        if (mask & kHeightSizable)
            f.height = std::max(0.0, f.height + dh);
        child->SetFrame(f);
    }
}

void IView::SetAffineTransform(const Coord3x3Matrix& transform)
{
    // The old area is worked out with the old transform, so it has to be marked before the
    // assignment.
    if (m_parent)
        m_parent->NeedsDisplayInRect(ConvertRectToView(GetBounds(), m_parent), true);
    m_transform = transform;
    NeedsDisplay();
}

// Read from the right: move the bounds origin to zero, apply the transform, then move to the
// frame's position. With frame origin (10, 20), bounds origin (0, 100) and no transform, local (5,
// 130) becomes (5, 30) and then (15, 50).
Coord3x3Matrix IView::GetLocalToParentMatrix() const
{
    return Coord3x3Matrix::Translation(m_frame.left, m_frame.top) * m_transform
        * Coord3x3Matrix::Translation(-m_boundsOrigin.x, -m_boundsOrigin.y);
}

Coord3x3Matrix IView::GetLocalToRootMatrix() const
{
    Coord3x3Matrix m;
    // Stops below the root, whose own frame and transform are left out; root coordinates are the
    // root's local ones.
    for (const IView* v = this; v->m_parent; v = v->m_parent)
        m = v->GetLocalToParentMatrix() * m;
    return m;
}

CoordPoint IView::ConvertPointToView(const CoordPoint& p, const IView* to) const
{
    return MatrixBetween(this, to).Apply(p);
}

CoordPoint IView::ConvertPointFromView(const CoordPoint& p, const IView* from) const
{
    if (!from)
        return Inverse(GetLocalToRootMatrix()).Apply(p);
    return from->ConvertPointToView(p, this);
}

CoordRect IView::ConvertRectToView(const CoordRect& r, const IView* to) const
{
    return MapRect(MatrixBetween(this, to), r);
}

CoordRect IView::ConvertRectFromView(const CoordRect& r, const IView* from) const
{
    if (!from)
        return MapRect(Inverse(GetLocalToRootMatrix()), r);
    return from->ConvertRectToView(r, this);
}

CoordPoint IView::GetScreenCoordinatesFromLocal(const CoordPoint& p) const
{
    CoordPoint inRoot = ConvertPointToView(p, nullptr);
    ITopLevelViewBackEnd* backEnd = GetTopLevelBackEnd();
    return backEnd ? backEnd->GetScreenCoordinatesFromLocal(inRoot) : inRoot;
}

CoordPoint IView::GetLocalCoordinatesFromScreen(const CoordPoint& p) const
{
    ITopLevelViewBackEnd* backEnd = GetTopLevelBackEnd();
    CoordPoint inRoot = backEnd ? backEnd->GetLocalCoordinatesFromScreenPoint(p) : p;
    return ConvertPointFromView(inRoot, nullptr);
}

CoordRect IView::GetScreenBoundingRectFromLocal(const CoordRect& r) const
{
    CoordRect inRoot = ConvertRectToView(r, nullptr);
    CoordPoint tl = GetRootView()->GetScreenCoordinatesFromLocal({ inRoot.left, inRoot.top });
    CoordPoint br = GetRootView()->GetScreenCoordinatesFromLocal({ inRoot.Right(), inRoot.Bottom() });
    // The mapped corners come out swapped if an axis is flipped on the way. Corner heights of 700
    // and 650 give top 650 and height 50.
    return { std::min(tl.x, br.x), std::min(tl.y, br.y), std::abs(br.x - tl.x), std::abs(br.y - tl.y) };
}

CoordRect IView::GetWindowBoundingRectFromLocal(const CoordRect& r) const
{
    CoordRect inRoot = ConvertRectToView(r, nullptr);
    ITopLevelViewBackEnd* backEnd = GetTopLevelBackEnd();
    if (!backEnd)
        return inRoot;
    CoordPoint tl = backEnd->GetWindowCoordinatesFromLocal({ inRoot.left, inRoot.top });
    CoordPoint br = backEnd->GetWindowCoordinatesFromLocal({ inRoot.Right(), inRoot.Bottom() });
    return { std::min(tl.x, br.x), std::min(tl.y, br.y), std::abs(br.x - tl.x), std::abs(br.y - tl.y) };
}

void IView::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    // NeedsDisplayInRect ignores a hidden view, so ask while the flag still says visible.
    if (!visible)
        NeedsDisplay();
    m_visible = visible;
    if (visible)
        NeedsDisplay();
}

bool IView::IsVisibleInHierarchy() const
{
    for (const IView* v = this; v; v = v->m_parent) {
        if (!v->m_visible)
            return false;
    }
    return true;
}

void IView::NeedsDisplayInRect(const CoordRect& rect, bool fromChild)
{
    (void)fromChild;
    if (rect.IsEmpty() || !IsVisibleInHierarchy())
        return;
    ITopLevelViewBackEnd* backEnd = GetTopLevelBackEnd();
    if (!backEnd)
        return;
    IView* root = GetRootView();
    // Cut to the view's bounds first, then to the root's after conversion, so the back end gets
    // root coordinates. Views between the two do not cut it, which at worst repaints more than
    // needed.
    CoordRect inRoot = ConvertRectToView(rect.Intersect(GetBounds()), nullptr).Intersect(root->GetBounds());
    if (!inRoot.IsEmpty())
        backEnd->ScheduleRectForPresentation(inRoot);
}

void IView::DrawView(IGraphics& graphics, const CoordRect& dirty)
{
    (void)graphics;
    (void)dirty;
}

void IView::SetAlphaValue(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    NeedsDisplay();
}

void IView::DrawTree(IGraphics& graphics, const CoordRect& dirty)
{
    if (!m_visible || m_alpha <= 0)
        return;
    // The layer fades the finished subtree as one picture; applying alpha to each view separately
    // would let overlapped ones show through.
    if (m_alpha < 1) {
        graphics.BeginTransparencyLayer(m_alpha);
        DrawTreeOpaque(graphics, dirty);
        graphics.EndTransparencyLayer();
        return;
    }
    DrawTreeOpaque(graphics, dirty);
}

void IView::DrawTreeOpaque(IGraphics& graphics, const CoordRect& dirty)
{
    // DrawView may change the tree, so the view and a copy of its list are held until drawing
    // ends.
    IViewReference keep(this);
    std::vector<IViewReference> children = m_children;
    auto drawChild = [&graphics](IView& child, const CoordRect& area) {
        Coord3x3Matrix toChild = Inverse(child.GetLocalToParentMatrix());
        graphics.SaveState();
        graphics.ConcatCTM(child.GetLocalToParentMatrix());
        child.DrawTree(graphics, MapRect(toChild, area));
        graphics.RestoreState();
    };
    // When no part of the bounds is dirty, the content and the clipped children are skipped.
    // Unclipped children may still reach into the dirty area, so they are drawn either way, after
    // the clipped ones whatever their place in the list.
    CoordRect local = dirty.Intersect(GetBounds());
    if (!local.IsEmpty()) {
        graphics.SaveState();
        graphics.ClipToRect(local);
        if (DoesDrawContent())
            DrawView(graphics, local);
        for (auto& child : children)
            if (child->IsClippedByParent())
                drawChild(*child, local);
        graphics.RestoreState();
    }
    // Children the view does not clip draw over it, as far as the dirty area reaches.
    for (auto& child : children)
        if (!child->IsClippedByParent())
            drawChild(*child, dirty);
}

bool IView::HitTest(const CoordPoint& localPoint) const
{
    return Contains(GetBounds(), localPoint);
}

bool IView::IsEnterLeaveEventReceived(const CoordPoint& localPoint) const
{
    (void)localPoint;
    return false;
}

bool IView::OnHookedEvent(IView* target, const IEvent& event)
{
    (void)target;
    (void)event;
    return false;
}

void IView::SynthesizeMouseButtonDown(const CoordPoint& localPoint, int32_t button, uint32_t modifiers, int32_t clickCount)
{
    IViewReference keep(this);
    EventSystem::Get().SynthesizeMouseEvent(GetRootView(), ConvertPointToView(localPoint, nullptr), modifiers, button,
        clickCount, true);
}

void IView::SynthesizeMouseButtonUp(const CoordPoint& localPoint, int32_t button, uint32_t modifiers, int32_t clickCount)
{
    IViewReference keep(this);
    EventSystem::Get().SynthesizeMouseEvent(GetRootView(), ConvertPointToView(localPoint, nullptr), modifiers, button,
        clickCount, false);
}

// The search starts at the root, so the result can lie outside this view.
IView* IView::GetViewHit(const CoordPoint& localPoint)
{
    return EventSystem::HitTestFrom(GetRootView(), ConvertPointToView(localPoint, nullptr));
}

bool IViewVisitor::Accept(IView& view, const CoordRect& rect, bool)
{
    return !rect.Intersect(view.GetBounds()).IsEmpty();
}

// Lists parents before their children. A view the visitor refuses does not stop the walk; a hidden
// one does, and so does ShouldVisitChildren. The result holds plain pointers, so it does not keep
// the views alive.
void IView::GetAllViewsHit(const CoordRect& rect, IViewVisitor& visitor, bool flag, std::vector<IView*>& hit)
{
    if (!IsVisible())
        return;
    if (visitor.Accept(*this, rect, flag))
        hit.push_back(this);
    if (!visitor.ShouldVisitChildren(*this))
        return;
    // A copy: a visitor may change the tree.
    const std::vector<IViewReference> children = m_children;
    for (const IViewReference& child : children)
        child->GetAllViewsHit(child->ConvertRectFromView(rect, this), visitor, flag, hit);
}

bool IView::ScrollRectToVisible(const CoordRect& rect, bool alsoEnclosing)
{
    bool scrolled = false;
    // r is in the coordinates of from, so the two must change together.
    const IView* from = this;
    CoordRect r = rect;
    for (IView* v = m_parent; v; v = v->GetParent()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll)
            continue;
        scrolled |= scroll->ScrollRectOfDescendentViewToVisible(r, from);
        if (!alsoEnclosing)
            break;
        // What shows of the rectangle is what the outer scroll views bring in.
        r = from->ConvertRectToView(r, scroll).Intersect(scroll->GetBounds());
        from = scroll;
        if (r.IsEmpty())
            break;
    }
    return scrolled;
}

bool IView::OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag)
{
    (void)flavor;
    (void)drag;
    return false;
}

IView* IView::GetViewForDrop(const CoordPoint& localPoint)
{
    // Climbs from the view hit to the nearest one that takes drops, testing this view last when
    // the hit lies inside it.
    for (IView* v = GetViewHit(localPoint); v; v = v->GetParent()) {
        if (v->CanBeDragTarget())
            return v;
        if (v == this)
            break;
    }
    return nullptr;
}

// Hands over a copy of the event with its location in the receiver's coordinates. The location is
// worked out anew from rootLocation at each hop, so climbing through several parents adds up no
// rounding errors. The copy lives only for the call, so a handler must not keep the pointer.
void IView::PassEventToView(IView* view, const IEvent& event)
{
    if (!view)
        return;
    IViewReference keep(view);
    auto converted = [&](auto copy) {
        copy.location = view->ConvertPointFromView(copy.rootLocation, nullptr);
        return copy;
    };
    // The type must match the event's class, as the static casts below rely on it.
    switch (event.GetType()) {
    case IEvent::kMouseDown: {
        auto e = converted(static_cast<const IMouseButtonDownEvent&>(event));
        view->OnMouseDown(&e);
        return;
    }
    case IEvent::kMouseUp: {
        auto e = converted(static_cast<const IMouseButtonUpEvent&>(event));
        view->OnMouseUp(&e);
        return;
    }
    case IEvent::kMouseMove: {
        auto e = converted(static_cast<const IMouseMoveEvent&>(event));
        view->OnMouseMove(&e);
        return;
    }
    case IEvent::kMouseDragBegin:
    case IEvent::kMouseDrag:
    case IEvent::kMouseDragEnd: {
        auto e = converted(static_cast<const IMouseDragEvent&>(event));
        if (e.rootDownLocation)
            e.downLocation = view->ConvertPointFromView(*e.rootDownLocation, nullptr);
        if (event.GetType() == IEvent::kMouseDragBegin)
            view->OnMouseDragBegin(&e);
        else if (event.GetType() == IEvent::kMouseDrag)
            view->OnMouseDrag(&e);
        else
            view->OnMouseDragEnd(&e);
        return;
    }
    case IEvent::kMouseEnter: {
        auto e = converted(static_cast<const IMouseEnterEvent&>(event));
        view->OnMouseEnter(&e);
        return;
    }
    case IEvent::kMouseLeave: {
        auto e = converted(static_cast<const IMouseLeaveEvent&>(event));
        view->OnMouseLeave(&e);
        return;
    }
    case IEvent::kScrollWheel: {
        auto e = converted(static_cast<const IScrollWheelEvent&>(event));
        view->OnScrollWheel(&e);
        return;
    }
    case IEvent::kGesture: {
        auto e = converted(static_cast<const IGestureEvent&>(event));
        view->OnGesture(&e);
        return;
    }
    default:
        return;
    }
}

// By default these events climb to the parent until an override takes them or the root is passed,
// where PassEventToView drops the null view. Enter and leave go no further than the view that got
// them.
void IView::OnMouseDown(const IMouseButtonDownEvent* event) { PassEventToView(m_parent, *event); }
void IView::OnMouseUp(const IMouseButtonUpEvent* event) { PassEventToView(m_parent, *event); }
void IView::OnMouseMove(const IMouseMoveEvent* event) { PassEventToView(m_parent, *event); }
void IView::OnMouseDragBegin(const IMouseDragEvent* event) { PassEventToView(m_parent, *event); }
void IView::OnMouseDrag(const IMouseDragEvent* event) { PassEventToView(m_parent, *event); }
void IView::OnMouseDragEnd(const IMouseDragEvent* event) { PassEventToView(m_parent, *event); }
void IView::OnMouseEnter(const IMouseEnterEvent* event) { (void)event; }
void IView::OnMouseLeave(const IMouseLeaveEvent* event) { (void)event; }
void IView::OnEndMouseTracking() {}
void IView::OnScrollWheel(const IScrollWheelEvent* event) { PassEventToView(m_parent, *event); }
void IView::OnGesture(const IGestureEvent* event) { PassEventToView(m_parent, *event); }
// Key and text events go up unchanged, without a copy. The climb stops at the first override that
// does not pass the event on, and false comes back if the root is passed.
bool IView::OnKeyDown(const IKeyDownEvent* event) { return m_parent && m_parent->OnKeyDown(event); }
bool IView::OnKeyUp(const IKeyUpEvent* event) { return m_parent && m_parent->OnKeyUp(event); }
bool IView::OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event)
{
    return m_parent && m_parent->OnKeyModifiersChanged(event);
}
bool IView::OnTextInsertion(const ITextInputInsertEvent* event) { return m_parent && m_parent->OnTextInsertion(event); }
bool IView::OnSetMarkedText(const ITextInputSetMarkedTextEvent* event)
{
    return m_parent && m_parent->OnSetMarkedText(event);
}
bool IView::OnUnmarkText(const ITextInputUnmarkTextEvent* event) { return m_parent && m_parent->OnUnmarkText(event); }
void IView::OnKeyboardFocusChanged(bool hasFocus) { (void)hasFocus; }

int32_t IView::GetTextContentInRange(std::string& text, int32_t first, int32_t last) const
{
    (void)first;
    (void)last;
    text.clear();
    return 0;
}

CoordRect IView::GetRectForFirstLineInCharacterRange(int32_t first, int32_t last) const
{
    (void)first;
    (void)last;
    return {};
}

int32_t IView::CharacterIndexAtPoint(const CoordPoint& localPoint) const
{
    (void)localPoint;
    return 0;
}

void IView::AdjustScrollRectOfDescendent(CoordRect& scrollRect, const CoordRect& visibleRect, const IView* descendant) const
{
    (void)scrollRect;
    (void)visibleRect;
    (void)descendant;
}

void IView::AbandonIMETextInput()
{
    if (m_parent)
        m_parent->AbandonIMETextInput();
}

void IView::BeginForceRomanInputSourcesOnly()
{
    if (m_parent)
        m_parent->BeginForceRomanInputSourcesOnly();
}

void IView::EndForceRomanInputSourcesOnly()
{
    if (m_parent)
        m_parent->EndForceRomanInputSourcesOnly();
}

IView* IView::GetKeyboardCapture() { return m_pEventSystem->GetKeyboardCaptureView(); }
IView* IView::GetMouseCapture() { return m_pEventSystem->GetMouseCaptureView(); }
bool IView::AnyMouseButtonDown() { return m_pEventSystem->AnyMouseButtonDown(); }

void IView::OnMessage(int32_t message, const std::vector<uint8_t>& data)
{
    (void)message;
    (void)data;
}

// Immediately means inside this call and with empty data; otherwise the message goes to
// ViewSystem's queue under the view's ID. A message sent at once to an ID without a live view is
// dropped.
void IView::SendMessage(ViewID id, int32_t message, bool immediately)
{
    if (!immediately) {
        ViewSystem::QueueImmediateMessage(id, message);
        return;
    }
    IView* view = ViewByIDIfExists(id);
    if (!view)
        return;
    IViewReference keep(view);
    view->OnMessage(message, {});
}

void IView::PostMessage(ViewID id, std::vector<uint8_t> data, int32_t message, double delaySeconds)
{
    ViewSystem::PostMessage(id, std::move(data), message, delaySeconds);
}

// Tied to the view's ID, by which the destructor releases the view's timers.
uint64_t IView::AcquireTimer(double seconds)
{
    return ViewSystem::AcquireTimer(m_viewID, seconds);
}

void IView::ReleaseTimer(uint64_t timerID)
{
    ViewSystem::ReleaseTimer(timerID);
}

void IView::OnTimer(uint64_t timerID)
{
    (void)timerID;
}
