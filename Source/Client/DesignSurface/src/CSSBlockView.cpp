/*
 * Implements a block view that takes its box model from the host's style or from a position source
 * and lays itself out together with its child blocks. Style changes and layout requests only set
 * flags; requests climb the containing blocks and can make the host schedule a layout.
 * LayoutIfNeeded then reuses frames the host has cached for the current state, or runs a full
 * layout and caches the result. Mouse events go to the delegate when delegation is on, otherwise
 * to the parent view.
 */
#include "DesignSurface/CSSBlockView.h"

#include "DesignSurface/RenderStyle.h"
#include "Lattice/IEvent.h"

#include <algorithm>
#include <sstream>

using Vireo::Coord;
using Vireo::CoordRect;
using T = Vireo::TNStyle;

namespace {

// A length type that HasStaticX and HasStaticY accept as static even when the opposite side is
// set.
constexpr int32_t kStaticLength = 4;

bool IsPositionedValue(int32_t p) { return p == 3 || p == 4; }

bool IsAuto(const RenderLength& l) { return l.type == RenderLength::kAuto; }

} // namespace

CSSBlockView::CSSBlockView() = default;

CSSBlockView::~CSSBlockView()
{
    // Shadow views go first, while m_host is still set, because SetShadowView uninstalls an outer
    // shadow through the host.
    SetShadowView(nullptr, nullptr, false);
    UnregisterFromContainers();
    m_positioned_objects.reset();
    m_floats.reset();
    m_host = nullptr;
    if (m_ownsPositionSource)
        delete m_positionSource;
}

void CSSBlockView::Init(IBlockHostView* host, Component component, const CoordRect& frame,
    IBlockViewDelegate* delegate, bool delegateEvents)
{
    m_host = host;
    m_component = component;
    SetEventDelegate(delegate);
    m_frame = m_viewRect = frame;
    // Both overflow arrays hold their edges in the order top, bottom, left, right and start out
    // equal to the frame.
    m_layoutOverflow[0] = m_visualOverflow[0] = frame.top;
    m_layoutOverflow[1] = m_visualOverflow[1] = frame.Bottom();
    m_layoutOverflow[2] = m_visualOverflow[2] = frame.left;
    m_layoutOverflow[3] = m_visualOverflow[3] = frame.Right();
    m_delegateEvents = delegateEvents;
    SetFrame(frame);
}

void CSSBlockView::SetEventDelegate(IBlockViewDelegate* delegate) { m_delegate = delegate; }

void CSSBlockView::SetPositionSource(IBlockPositionSource* source, bool owned)
{
    // Returning here keeps the current source from being deleted and then stored again; the
    // ownership flag also keeps its old value.
    if (source == m_positionSource)
        return;
    if (m_ownsPositionSource)
        delete m_positionSource;
    m_positionSource = source;
    m_ownsPositionSource = owned;
}

void CSSBlockView::AddChildAsContent(IView* child)
{
    AddChild(child);
    child->SetFrame(GetBounds());
    child->SetAutoresizingMask(kWidthSizable | kHeightSizable);
}

void CSSBlockView::WillRemoveFromHost()
{
    // Each block in the subtree drops its own registrations and shadow, as its containing block
    // may lie outside the subtree.
    TraverseViewAndDescendants(this, [](IView* v) {
        if (auto* b = dynamic_cast<CSSBlockView*>(v))
            b->OnWillRemoveFromHost();
    });
}

void CSSBlockView::OnWillRemoveFromHost()
{
    // A positioned block leaving its host leaves its containing block's set,
    // so no pointer to it stays behind.
    UnregisterFromContainers();
    SetShadowView(nullptr, nullptr, false);
}

void CSSBlockView::UnregisterFromContainers()
{
    for (auto& w : m_registeredIn)
        if (CSSBlockView* c = w.get(); c && c->m_positioned_objects)
            c->m_positioned_objects->erase(this);
    m_registeredIn.clear();
}

void CSSBlockView::SetExplicitBounds(const CoordRect& rect)
{
    if (GetBounds() == rect)
        return;
    // The old size must be read before the base call changes the bounds, since the subviews are
    // resized from it.
    Vireo::CoordSize old { GetBounds().width, GetBounds().height };
    IView::SetExplicitBounds(rect);
    ResizeSubviewsWithOldSize(old);
}

// ---- Style access ----

const RenderStyle* CSSBlockView::GetStyle(const State* state) const
{
    // Null is a normal result for a block without a host; the callers that read values fall back
    // to zero or default ones.
    if (!m_host)
        return nullptr;
    // The lookup depends on size, not place: the origin stays 0, and with a parent the size is
    // first converted to the parent's coordinates.
    CoordRect r { 0, 0, m_viewRect.width, m_viewRect.height };
    if (GetParent()) {
        CoordRect mapped = ConvertRectFromView(m_viewRect, GetParent());
        r.width = mapped.width;
        r.height = mapped.height;
    }
    return m_host->GetStyle(r, m_component, state ? *state : m_host->GetState());
}

RenderStyle* CSSBlockView::Style()
{
    CoordRect r { 0, 0, m_viewRect.width, m_viewRect.height };
    return m_host->GetWritableStyle(r, m_component, m_host->GetState());
}

int32_t CSSBlockView::Position() const
{
    // A position source, when set, replaces the style for position, float, clear, box sizing and
    // the six lengths below. Margins, padding and border widths still come from the style.
    if (m_positionSource)
        return m_positionSource->Position();
    const RenderStyle* s = GetStyle();
    return s ? s->BlockLayout().position : 0;
}

int32_t CSSBlockView::FloatValue() const
{
    if (m_positionSource)
        return m_positionSource->FloatValue();
    const RenderStyle* s = GetStyle();
    return s ? s->BlockLayout().floatValue : 0;
}

int32_t CSSBlockView::ClearValue() const
{
    if (m_positionSource)
        return m_positionSource->ClearValue();
    const RenderStyle* s = GetStyle();
    return s ? s->BlockLayout().clear : 1;
}

int32_t CSSBlockView::BoxSizing() const
{
    if (m_positionSource)
        return m_positionSource->BoxSizing();
    const RenderStyle* s = GetStyle();
    return s ? s->BlockLayout().boxSizing : 1;
}

#define TN_LENGTH_ACCESSOR(Name, SourceOp, StyleOp)                 \
    RenderLength CSSBlockView::Name() const                         \
    {                                                               \
        if (m_positionSource)                                       \
            return m_positionSource->SourceOp();                    \
        const RenderStyle* s = GetStyle();                          \
        return s ? s->StyleOp() : RenderLength {};                  \
    }
TN_LENGTH_ACCESSOR(WidthLength, Width, Width)
TN_LENGTH_ACCESSOR(HeightLength, Height, Height)
TN_LENGTH_ACCESSOR(LeftLength, Left, Left)
TN_LENGTH_ACCESSOR(RightLength, Right, Right)
TN_LENGTH_ACCESSOR(TopLength, Top, Top)
TN_LENGTH_ACCESSOR(BottomLength, Bottom, Bottom)
#undef TN_LENGTH_ACCESSOR

bool CSSBlockView::HasStaticX() const
{
    RenderLength l = LeftLength(), r = RightLength();
    return (IsAuto(l) && IsAuto(r)) || l.type == kStaticLength || r.type == kStaticLength;
}

bool CSSBlockView::HasStaticY() const
{
    RenderLength t = TopLength(), b = BottomLength();
    return (IsAuto(t) && IsAuto(b)) || t.type == kStaticLength;
}

RenderLength CSSBlockView::MarginLength(int side) const
{
    const RenderStyle* s = GetStyle();
    if (!m_marginsApply || !s)
        return { 0, RenderLength::kFixed };
    return s->MarginLength(side);
}

Coord CSSBlockView::UsedMargin(int side) const
{
    if (!m_marginsApply)
        return 0;
    const RenderStyle* s = GetStyle();
    return s ? s->BlockLayout().usedMargins[side] : 0;
}

void CSSBlockView::SetUsedMargin(int side, Coord value)
{
    if (RenderStyle* s = Style())
        s->BlockLayout().usedMargins[side] = value;
}

// ---- Box model ----

Coord CSSBlockView::PaddingSide(int side) const
{
    if (!m_paddingApplies)
        return 0;
    const RenderStyle* s = GetStyle();
    if (!s)
        return 0;
    // A percentage refers to the container's content width on all four sides, top and bottom
    // included: 10 percent of 200 gives 20. Lengths that are neither percent nor fixed count as 0.
    const RenderLength& l = s->PaddingLength(side);
    if (l.type == RenderLength::kPercent)
        return l.value * AvailableContainerWidth(this) / 100;
    return l.type == RenderLength::kFixed ? l.value : 0;
}

// Sides are 0 top, 1 right, 2 bottom, 3 left. The width starts at the style's value, or at 0 for a
// suppressed side, and the later steps can only raise it.
Coord CSSBlockView::BorderSide(int side) const
{
    const RenderStyle* s = GetStyle();
    bool suppressed = m_suppressed[side];
    Coord w = 0;
    if (!suppressed && s) {
        const BorderData& b = s->Borders();
        switch (side) {
        case 0: w = b.BorderTopWidth(); break;
        case 1: w = m_rightRepeated ? s->RepeatBorderWidth() : b.BorderRightWidth(); break;
        case 2: w = m_bottomRepeated ? s->RepeatBorderWidth() : b.BorderBottomWidth(); break;
        default: w = b.BorderLeftWidth(); break;
        }
    }
    if (!m_host)
        return w;
    bool reserve = false;
    // For kSelf the left side keeps its reserved point even when that border is suppressed; the
    // other sides keep it only while shown.
    if (m_component == T::kSelf)
        reserve = m_host->ReserveSpaceForOnePtBorder(side == 2) && (!suppressed || side == 3);
    else if (m_component == T::kInnerBorder)
        reserve = m_host->ReserveSpaceForOnePtInnerBorder() && !suppressed;
    if (reserve)
        w = std::max<Coord>(w, 1);
    // In the classic focus layout a thinner focus border does not move the content, as the normal
    // state's width is the minimum: normal 3 and focus 1 gives 3.
    if (!suppressed && m_host->GetState() == T::kFocus && m_host->ShouldUseClassicFocusLayout(m_component)) {
        State normal = T::kNormal;
        if (const RenderStyle* n = GetStyle(&normal)) {
            const BorderData& b = n->Borders();
            Coord nw = side == 0 ? b.BorderTopWidth() : side == 1 ? b.BorderRightWidth()
                : side == 2 ? b.BorderBottomWidth() : b.BorderLeftWidth();
            w = std::max(w, nw);
        }
    }
    return w;
}

Coord CSSBlockView::BorderAndPaddingWidth() const
{
    return PaddingRight() + PaddingLeft() + BorderLeft() + BorderRight();
}

Coord CSSBlockView::BorderAndPaddingHeight() const
{
    return PaddingTop() + PaddingBottom() + BorderTop() + BorderBottom();
}

Coord CSSBlockView::ContentWidth() const
{
    return Width() - BorderLeft() - BorderRight() - PaddingLeft() - PaddingRight();
}

// A block without a containing block measures against the host's bounds, and without a host
// against 0. Since ContentWidth subtracts padding, percentage paddings are resolved up the whole
// chain of containing blocks.
Coord AvailableContainerWidth(const CSSBlockView* block)
{
    if (CSSBlockView* cb = block->ContainingBlock(false))
        return cb->ContentWidth();
    return block->GetHostView() ? block->GetHostView()->GetHostBounds().width : 0;
}

CoordRect CSSBlockView::HostBounds() const { return m_host ? m_host->GetHostBounds() : CoordRect {}; }

bool CSSBlockView::ShrinksToAvoidFloats() const
{
    return m_overflowClip && !m_floating && IsAuto(WidthLength());
}

void CSSBlockView::ForEachChildBlock(const std::function<void(CSSBlockView*)>& f) const
{
    // Children may be added while visiting; iterate over a copy.
    auto children = GetChildren();
    for (auto& c : children)
        if (auto* b = dynamic_cast<CSSBlockView*>(c.get()))
            f(b);
}

// ---- Containing block ----

CSSBlockView* CSSBlockView::ParentBlock() const { return dynamic_cast<CSSBlockView*>(GetParent()); }

// For a block that is not positioned this is the direct parent; a positioned block skips ancestors
// that are not positioned. The walk ends at the first parent that is no CSSBlockView, and the
// result is then null, or the block itself with orSelf.
CSSBlockView* CSSBlockView::ContainingBlock(bool orSelf) const
{
    CSSBlockView* c = ParentBlock();
    if (c && m_positioned) {
        while (c && !c->m_positioned)
            c = c->ParentBlock();
    }
    if (!c && orSelf)
        return const_cast<CSSBlockView*>(this);
    return c;
}

// ---- Layout requests and cached frames ----

bool CSSBlockView::NeedsLayout() const
{
    return m_selfNeedsLayout || m_needsPositionedMovement || m_normalChildNeedsLayout || m_posChildNeedsLayout;
}

// Clearing also drops the child marks and records that the block has been laid out. Setting tells
// the containing blocks only on a change from unmarked to marked, which saves repeated walks.
void CSSBlockView::SetNeedsLayout(bool needs, bool markParents)
{
    bool was = m_selfNeedsLayout;
    m_selfNeedsLayout = needs;
    if (!needs) {
        m_needsPositionedMovement = m_normalChildNeedsLayout = m_posChildNeedsLayout = false;
        m_everLaidOut = true;
        return;
    }
    if (!was && markParents)
        MarkContainingBlocksForLayout(true, nullptr);
}

void CSSBlockView::SetChildNeedsLayout(bool needs, bool markParents)
{
    bool was = m_normalChildNeedsLayout;
    m_normalChildNeedsLayout = needs;
    if (!needs) {
        m_needsPositionedMovement = m_posChildNeedsLayout = false;
        return;
    }
    if (!was && markParents)
        MarkContainingBlocksForLayout(true, nullptr);
}

// Changes inside such a block do not alter its outer size: overflow is clipped, width and height
// are set, and the height does not follow a container. A walk that marks ancestors can therefore
// stop here.
bool CSSBlockView::IsRelayoutBoundary() const
{
    RenderLength w = WidthLength(), h = HeightLength();
    return m_overflowClip && !IsAuto(w) && !IsAuto(h) && h.type != RenderLength::kPercent;
}

// Walks up the containing blocks and marks each one. Which mark is set depends on last, the block
// just below in the walk: a positioned one sets m_posChildNeedsLayout, another
// m_normalChildNeedsLayout. Meeting a mark that is already set ends the walk without scheduling
// again.
void CSSBlockView::MarkContainingBlocksForLayout(bool schedule, CSSBlockView* stop)
{
    CSSBlockView* last = this;
    CSSBlockView* o = ContainingBlock(false);
    bool reachedEnd = true;
    while (o) {
        if (!last->m_positioned) {
            if (o->m_normalChildNeedsLayout) {
                reachedEnd = false;
                break;
            }
            o->m_normalChildNeedsLayout = true;
        } else {
            // A positioned block with a static vertical position depends on where its parent would
            // place it, so the parent is marked too, even if it is not the containing block.
            CSSBlockView* p = last->ParentBlock();
            if (last->HasStaticY() && p && !p->m_normalChildNeedsLayout) {
                p->m_normalChildNeedsLayout = true;
                if (p != stop)
                    p->MarkContainingBlocksForLayout(schedule, stop);
            }
            if (o->m_posChildNeedsLayout) {
                reachedEnd = false;
                break;
            }
            o->m_posChildNeedsLayout = true;
        }
        if (o == stop) {
            reachedEnd = false;
            break;
        }
        last = o;
        // The boundary is marked before the walk stops, and reachedEnd stays true, so the host
        // still schedules a layout.
        if (schedule && o->IsRelayoutBoundary())
            break;
        o = o->ContainingBlock(false);
    }
    if (reachedEnd && schedule && m_host)
        m_host->ScheduleComponentLayout(true, false);
}

void CSSBlockView::LayoutIfNeeded(bool useCache)
{
    if (!NeedsLayout())
        return;
    if (!useCache) {
        Layout();
        return;
    }
    // Cached frames are used only when all blocks of the subtree have one, so a partly filled
    // cache leads to a full layout.
    if (IsCachedFrameValid()) {
        LayoutUsingCachedFrame();
        return;
    }
    Layout();
    if (m_host->ShouldUseCachedLayout(m_component)) {
        m_host->SetCachedFrame(GetFrame(), m_component, m_host->GetState());
        ForEachChildBlock([](CSSBlockView* c) { c->StoreFramesInCache(); });
    }
}

bool CSSBlockView::IsCachedFrameValid() const
{
    // A component that opts out of cached layout also makes the blocks above it invalid, as its
    // answer is combined into theirs.
    if (!m_host->ShouldUseCachedLayout(m_component) || !m_host->GetCachedFrame(m_component, m_host->GetState()))
        return false;
    bool valid = true;
    ForEachChildBlock([&](CSSBlockView* c) { valid = valid && c->IsCachedFrameValid(); });
    return valid;
}

void CSSBlockView::StoreFramesInCache()
{
    if (!m_host->ShouldUseCachedLayout(m_component))
        return;
    m_host->SetCachedFrame(GetFrame(), m_component, m_host->GetState());
    ForEachChildBlock([](CSSBlockView* c) { c->StoreFramesInCache(); });
}

void CSSBlockView::LayoutUsingCachedFrame()
{
    if (!m_boxModelRead)
        ObjectStyleChanged();
    if (const CoordRect* cached = m_host->GetCachedFrame(m_component, m_host->GetState()))
        m_frame = *cached;
    ForEachChildBlock([](CSSBlockView* c) { c->LayoutUsingCachedFrame(); });
    // m_viewRect has to follow the frame before the shadows are updated, because GetStyle and the
    // shadow scale take their size from it.
    m_viewRect = m_frame;
    SetFrame(m_frame);
    // Passing true refreshes the shadow views without reading the box model, so if m_boxModelRead
    // is still false, the next full Layout reads it.
    UpdateObjectStyleInfoIfNeeded(true);
    m_selfNeedsLayout = m_needsPositionedMovement = m_normalChildNeedsLayout = m_posChildNeedsLayout = false;
    m_everLaidOut = true;
}

void CSSBlockView::Layout()
{
    if (!m_boxModelRead)
        ObjectStyleChanged();
    UpdateObjectStyleInfoIfNeeded(false);
    LayoutBlock(false);
}

void CSSBlockView::ObjectStyleChanged()
{
    m_styleChanged = true;
    m_selfNeedsLayout = true;
    ForEachChildBlock([](CSSBlockView* c) { c->ObjectStyleChanged(); });
}

// With fromCache only the shadow views are refreshed. Otherwise the box model is read again here
// and then in the child blocks, which are reached only if this block itself was marked.
void CSSBlockView::UpdateObjectStyleInfoIfNeeded(bool fromCache)
{
    if (!m_styleChanged)
        return;
    m_styleChanged = false;
    if (!fromCache) {
        m_selfNeedsLayout = true;
        m_prefWidthsDirty = true;
        UpdateBoxModelInfoFromStyle();
        ForEachChildBlock([](CSSBlockView* c) { c->UpdateObjectStyleInfoIfNeeded(false); });
    }
    UpdateShadowViews();
}

void CSSBlockView::UpdateBoxModelInfoFromStyle()
{
    m_positioned = IsPositionedValue(Position());
    // Positioning wins over float: a positioned block is not floating, whatever FloatValue
    // returns.
    m_floating = !m_positioned && FloatValue() != 3;
    m_overflowClip = true;
    m_boxModelRead = true;
}

// ---- Events ----

bool CSSBlockView::HitTest(const Vireo::CoordPoint& p) const
{
    if (!m_delegateEvents || !m_delegate)
        return false;
    return IView::HitTest(p);
}

// Button 1 does not go to the delegate but climbs to the parent, as every press does when
// delegation is off. Drags are not filtered by button.
void CSSBlockView::OnMouseDown(const IMouseButtonDownEvent* e)
{
    if (m_delegateEvents && m_delegate && e->button != 1)
        m_delegate->OnMouseDown(this, e);
    else if (GetParent())
        PassEventToView(GetParent(), *e);
}

void CSSBlockView::OnMouseUp(const IMouseButtonUpEvent* e)
{
    if (m_delegateEvents && m_delegate && e->button != 1)
        m_delegate->OnMouseUp(this, e);
    else if (GetParent())
        PassEventToView(GetParent(), *e);
}

void CSSBlockView::OnMouseDrag(const IMouseDragEvent* e)
{
    if (m_delegateEvents && m_delegate)
        m_delegate->OnMouseDrag(this, e);
    else if (GetParent())
        PassEventToView(GetParent(), *e);
}

void CSSBlockView::OnMouseEnter(const IMouseEnterEvent* e)
{
    if (m_delegateEvents && m_delegate)
        m_delegate->OnMouseEnter(this, e);
    else if (GetParent())
        PassEventToView(GetParent(), *e);
}

void CSSBlockView::OnMouseLeave(const IMouseLeaveEvent* e)
{
    if (m_delegateEvents && m_delegate)
        m_delegate->OnMouseLeave(this, e);
    else if (GetParent())
        PassEventToView(GetParent(), *e);
}

void CSSBlockView::OnEndMouseTracking()
{
    if (m_delegateEvents && m_delegate)
        m_delegate->OnEndMouseTracking();
    else if (GetParent())
        GetParent()->OnEndMouseTracking();
}

bool CSSBlockView::IsEnterLeaveEventReceived(const Vireo::CoordPoint&) const
{
    return m_claimsPriority || m_receivesEnterLeave;
}

// A claiming block has priority only for mouse events with a button other than 1, the same ones
// OnMouseDown can delegate. Otherwise the nearest ancestor that is an IEventPriorityView decides,
// and without one the answer is false.
bool CSSBlockView::HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const
{
    if (m_claimsPriority) {
        if (auto* m = dynamic_cast<const IMouseEvent*>(event); m && m->button != 1)
            return true;
    }
    for (IView* v = GetParent(); v; v = v->GetParent())
        if (auto* p = dynamic_cast<IEventPriorityView*>(v))
            return p->HasEventPriority(event, point);
    return false;
}

bool CSSBlockView::DoesDrawContent() const { return m_host ? m_host->DrawContent() : IView::DoesDrawContent(); }

int32_t CSSBlockView::Automation_GetViewType() const { return m_delegate ? m_delegate->GetViewType() : 0; }

bool CSSBlockView::Automation_IsSelected() const { return m_delegate && m_delegate->IsChecked(); }

std::string CSSBlockView::DebugStr() const
{
    std::ostringstream s;
    s << BaseBackedView::DebugStr() << " Component: " << T::ComponentName(m_component);
    if (m_delegate)
        s << " Event Delegate: " << static_cast<const void*>(m_delegate);
    if (NeedsLayout())
        s << " needs layout";
    return s.str();
}
