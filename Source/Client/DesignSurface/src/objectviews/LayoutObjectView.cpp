/*
 * Shows one layout object on screen and links it to its behavior, delegate and render proxy. Init
 * supplies these; AddedToLayoutView then finds the parts view, places the frame and either builds
 * the component blocks or waits until the view becomes visible. Later changes go through
 * ScheduleComponentLayout, which only marks work, and LayoutComponentsIfNeeded, which does it.
 * Input events are mostly filtered and handed to the behavior or the parent view, while selecting
 * and moving write to the layout's object store and then notify the proxy manager.
 */
#include "DesignSurface/LayoutObjectView.h"

#include "Lattice/EventSystem.h"

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/GroupLayoutObjectView.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/ILayoutObjectBadgeView.h"
#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/ImageCacheEntryStore.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutObjectRenderProxy.h"
#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "text/XInteractiveText.h"

#include <cmath>
#include <sstream>

LayoutObjectView::LayoutObjectView() = default;

void LayoutObjectView::SetInteractiveTextForInactiveObject(std::unique_ptr<XInteractiveText>) {}

// Labeling state 1 is reset first, while the behavior is still at hand. The runtime registration
// is undone last and only if this view registered, because the freeze subject would otherwise keep
// a pointer to a destroyed view.
LayoutObjectView::~LayoutObjectView()
{
    if (auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(m_behavior.get());
        design && design->GetLabelingState() == 1)
        design->SetLabelingState(0);
    Uninstall();
    if (m_observingRuntime)
        if (Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime(); runtime && runtime->GetFreezeSubject())
            runtime->GetFreezeSubject()->UnRegister(this);
}

void LayoutObjectView::Init(std::shared_ptr<LayoutObjectBehavior> behavior, ILayoutObjectViewDelegate* delegate,
    LayoutObjectRenderProxyManager& manager)
{
    // A null behavior leaves the current one in place, so Init can be called again just to change
    // the delegate or manager.
    if (behavior)
        m_behavior = std::move(behavior);
    m_delegate = delegate;
    m_manager = &manager;
    // The proxy is made once, and only when a behavior exists to supply the repetition number.
    // Without a proxy, ScheduleComponentLayout does nothing and the style getters return null.
    if (m_behavior && !m_proxy)
        m_proxy = manager.CreateProxy(*this, uint32_t(m_behavior->GetRepetition()));
}

void LayoutObjectView::Uninstall()
{
    ReleaseCaches();
    // The blocks are reference counted and may outlive this view, so their pointer back to it is
    // cleared here.
    if (m_self)
        m_self->SetHostView(nullptr);
    if (m_innerBorder)
        m_innerBorder->SetHostView(nullptr);
    if (m_manager && m_proxy)
        m_manager->DestroyProxy(m_proxy);
    // Clearing the pointer keeps a second call, such as the destructor's after an explicit
    // Uninstall, from destroying the proxy twice.
    m_proxy = nullptr;
}

// Identity and queries

const Vireo::LayoutObject* LayoutObjectView::GetLayoutObject() const
{
    return m_behavior ? m_behavior->GetLayoutObject() : nullptr;
}

const Vireo::LayoutObject* LayoutObjectView::GetLayoutObjectFresh() const
{
    return GetLayoutObject();
}

const Vireo::ObjectStyle* LayoutObjectView::GetLayoutObjectStyle() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    return object ? &object->GetStyle() : nullptr;
}

uint8_t LayoutObjectView::GetObjectKind() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    return object ? object->GetKind() : 0;
}

int16_t LayoutObjectView::GetRepetition() const
{
    return m_behavior ? m_behavior->GetRepetition() : 1;
}

// The record of the enclosing parts view wins over the window's current row, so an object drawn in
// a list row works with that row's record. CalcObjectText evaluates tooltips against this key.
uint64_t LayoutObjectView::GetMainRow() const
{
    if (const PartsView* parts = GetPartsView())
        return parts->GetRow().recordID;
    return m_behavior ? m_behavior->GetWindow().GetCurrentRowKey() : 0;
}

bool LayoutObjectView::IsLayoutMode() const
{
    return m_behavior && m_behavior->GetMode() == Vireo::DataEntryView::kLayoutMode;
}

bool LayoutObjectView::IsTableView() const
{
    return m_behavior && m_behavior->IsTableView();
}

bool LayoutObjectView::IsCoreTableView() const
{
    return m_behavior && m_behavior->GetViewStyle() == Vireo::DataEntryView::kTableView;
}

bool LayoutObjectView::IsInHeaderOrFooterOrNav() const
{
    return m_behavior && (m_behavior->IsInHeaderOrFooter() || m_behavior->IsInNavPart());
}

// Repetitions and the empty objects of a table view are excluded from the cached layout; a view
// without a behavior may use it.
bool LayoutObjectView::ShouldUseCachedLayout(Component) const
{
    return !(m_behavior && (m_behavior->IsTableViewEmptyObject() || m_behavior->IsRepetition()));
}

// The lock flag counts in layout mode only; in other modes a locked object reports false here, and
// MoveView and HandleDrag do not refuse it.
bool LayoutObjectView::IsLocked() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    return IsLayoutMode() && object && object->HasFlag(Vireo::LayoutObject::kLocked);
}

bool LayoutObjectView::IsSelected() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    return object && object->HasFlag(Vireo::LayoutObject::kSelected);
}

bool LayoutObjectView::IsSelectable() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // A non-null object implies a behavior, since GetLayoutObject reads it from there, so
    // m_behavior needs no test of its own. Objects owned by a group and repetitions other than the
    // primary one cannot be selected by themselves.
    return object && !IsActiveView(false) && !object->GetOwningGroup() && m_behavior->IsPrimaryRepetition();
}

// True when the active object view hosts this view. With orOriginal it is also true for the view
// that the active one was opened from.
bool LayoutObjectView::IsActiveView(bool orOriginal) const
{
    IActiveObjectView* active = m_behavior ? m_behavior->GetActiveObjectView() : nullptr;
    if (!active)
        return false;
    if (active->HostsView(*this))
        return true;
    return orOriginal && active->GetOriginalView() == this;
}

// The parts view is kept as an ID and looked up at each call, so no pointer to it is stored here.
// The result can be null, and callers have to test it.
PartsView* LayoutObjectView::GetPartsView() const
{
    return static_cast<PartsView*>(IView::ViewByIDIfExists(m_partsView));
}

LayoutView* LayoutObjectView::GetLayoutView() const
{
    if (const PartsView* parts = GetPartsView(); parts && parts->GetLayoutView())
        return parts->GetLayoutView();
    return dynamic_cast<LayoutView*>(GetAncestorView([](IView* v) { return dynamic_cast<LayoutView*>(v) != nullptr; }));
}

LayoutObjectView* LayoutObjectView::GetParentLayoutObjectView() const
{
    return dynamic_cast<LayoutObjectView*>(
        GetAncestorView([](IView* v) { return dynamic_cast<LayoutObjectView*>(v) != nullptr; }));
}

// Returns -1 when the question does not apply, that is, without a design behavior or outside
// layout mode. This keeps it apart from the real states, of which 0 is one.
int LayoutObjectView::GetLabelingState() const
{
    const auto* design = dynamic_cast<const DesignLayoutObjectBehavior*>(m_behavior.get());
    return design && IsLayoutMode() ? design->GetLabelingState() : -1;
}

bool LayoutObjectView::IsRetiredToPool() const
{
    const PartsView* parts = GetPartsView();
    return parts && m_behavior && m_behavior->GetViewStyle() != Vireo::DataEntryView::kFormView
        && parts->GetRetiredToPool();
}

Vireo::unistring LayoutObjectView::GetToolTipUnistring() const { return CalcObjectText(kObjectTextTooltip); }

bool LayoutObjectView::HasToolTip() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || !object->GetTooltip().empty())
        return true;
    // What shows through a transparent object keeps its own tooltip.
    const CSSBlockView* self = GetSelfComponent();
    const RenderStyle* style = self ? self->GetStyle() : nullptr;
    // An object without a tooltip of its own still answers true when its self block has a fill,
    // either a color with alpha above 0 or at least one fill layer.
    return style && (style->Background().color.alpha > 0 || !style->Background().GetFillLayers().empty());
}

double LayoutObjectView::GetRotationDegrees() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    // The object stores tenths of a degree, so 900 gives 90.0. The active view is reported as
    // unrotated.
    return object && !IsActiveView(false) ? object->GetRotation() / 10.0 : 0;
}

// Frames

Vireo::CoordRect LayoutObjectView::CalculateFrame() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return GetFrame();
    Vireo::CoordRect frame = m_behavior->GetLayoutObjectFrame();
    // Objects inside a container are placed in its view; top-level objects in
    // the parts view, below the parts above theirs.
    if (const LayoutObjectView* parent = GetParentLayoutObjectView(); parent && !(m_flags & kUseGlobalBounds)
        && parent->GetLayoutObject() && !object->IsTopLevelObject()) {
        // Both rectangles are in layout coordinates here, so subtracting the parent's origin gives
        // a position inside the parent: an object at left 120 in a container at left 100 lands at
        // 20.
        const Vireo::XRect& pb = parent->GetLayoutObject()->GetBounds();
        frame.left -= pb.left;
        frame.top -= pb.top;
    } else if (const PartsView* parts = GetPartsView()) {
        // With a part offset of 250, an object at top 300 on the layout lands at 50 in the parts
        // view.
        frame.top -= parts->GetLayoutPartOffset();
    }
    if (object->GetKind() == Vireo::LayoutObject::kLine && m_proxy) {
        const Vireo::CoordRect origin { 0, 0, frame.width, frame.height };
        if (auto style = m_proxy->GetRenderStyle(&origin, Vireo::TNStyle::kSelf, GetState())) {
            // Thick diagonal lines need room beyond the bounds.
            const double grow = style->Borders().BorderTopWidth() / std::sqrt(2.0);
            // A negative inset enlarges the frame on every side. A border width of 2 gives 2 /
            // 1.414, about 1.41, in each direction.
            frame.Inset(-grow, -grow);
        }
    }
    return frame;
}

void LayoutObjectView::UpdateFrame()
{
    if (!GetLayoutObject())
        return;
    // The comparison must come before SetFrame, which overwrites the old frame. The delegate is
    // told about a selected object in advance as well, while the view still stands at its old
    // place.
    const Vireo::CoordRect frame = CalculateFrame();
    const bool changed = !(frame == GetFrame());
    auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(m_behavior.get());
    if (design && changed && IsSelected() && m_delegate)
        m_delegate->SelectionDirty();
    SetFrame(frame);
    // Cleared even when the frame is unchanged.
    if (design)
        design->ClearCachedSelectionFrame();
}

void LayoutObjectView::SetFrame(const Vireo::CoordRect& frame)
{
    // The old bounds are taken before the base class changes them, and the blocks are scheduled
    // for layout only if the bounds differ afterwards.
    const Vireo::CoordRect old = GetBounds();
    IView::SetFrame(frame);
    if (!(old == GetBounds()))
        ScheduleComponentLayout(true, false);
    // The copy holds its own references, so the loop stays valid if resizing a badge changes the
    // list of children.
    const std::vector<Vireo::RefCountedObjPtr<IView>> children = GetChildren();
    for (const auto& child : children)
        if (auto* badges = dynamic_cast<ILayoutObjectBadgeView*>(child.get()))
            badges->Resize();
}

// Bounds set explicitly for the host replace the view's own; the component blocks are created with
// this rectangle.
Vireo::CoordRect LayoutObjectView::GetHostBounds() const
{
    return m_hasHostBounds ? m_hostBounds : GetBounds();
}

// Joining the tree

void LayoutObjectView::InitClone(LayoutObjectView& clone) const
{
    // Only these three flags carry over. kComponentsInstalled is left out on purpose of
    // correctness: the clone has no blocks yet and must build its own, and kComponentsNeedLayout
    // makes sure they are laid out.
    clone.m_flags = uint8_t((m_flags & (kLayoutModeText | kUseGlobalBounds | kDynamicGuides)) | kComponentsNeedLayout);
    clone.m_scrollBar = m_scrollBar;
    clone.m_partsView = m_partsView;
    clone.m_portalRecord = m_portalRecord;
    clone.m_portalRowOffset = m_portalRowOffset;
    // The clone shares the behavior and delegate but gets a proxy of its own through Init. Without
    // a manager it is left for the caller to initialize.
    if (m_manager)
        clone.Init(m_behavior, m_delegate, *m_manager);
}

void LayoutObjectView::AddedToLayoutView(bool newObject, bool forceComponents, PartsView* partsView)
{
    AddedToLayoutView(newObject, forceComponents);
    // The passed parts view is a fallback for when the search among the ancestors found none. The
    // frame is computed again because the part offset depends on it.
    if (partsView && !GetPartsView()) {
        m_partsView = partsView->GetViewID();
        UpdateFrame();
    }
}

void LayoutObjectView::AddedToLayoutView(bool newObject, bool forceComponents)
{
    IView* parts = GetAncestorView([](IView* v) { return dynamic_cast<PartsView*>(v) != nullptr; });
    // Must be set before UpdateFrame, as CalculateFrame reads the part offset through this ID.
    m_partsView = parts ? parts->GetViewID() : IView::kNullViewID;
    SetFlag(kUseBlockViewCache, false);
    UpdateFrame();
    DoSetObjectVisible(!IsActiveView(false));
    // Blocks are built right away only for views that are visible, active, selected or forced. The
    // others ask for a notice and put off that cost until they come into view.
    if (forceComponents || HasAccuratelyVisibleArea() || (m_behavior && m_behavior->IsActiveObject(false))
        || IsSelected()) {
        InstallComponentViewsIfNeeded();
        LayoutComponentsIfNeeded(false);
    } else {
        RequestVisibilityNotice();
    }
    if (m_behavior)
        m_behavior->UpdateIfActiveView();
    // A new object that is selected is reported even if it is not selectable at the moment; an
    // existing one must be selectable.
    if (m_delegate && IsSelected() && (newObject || IsSelectable()))
        m_delegate->WillSelectObject(*this, false, newObject);
}

bool LayoutObjectView::CanCreateChildLayoutObjectViews() const
{
    return HasAccuratelyVisibleArea() || (m_behavior && m_behavior->IsActiveObject(false));
}

bool LayoutObjectView::HasAccuratelyVisibleArea() const
{
    if (!IsVisibleInHierarchy())
        return false;
    // An ancestor with empty bounds would clip everything away, so the visible bounds say nothing
    // useful in that case. The view then counts as visible rather than being put off.
    for (const IView* v = GetParent(); v; v = v->GetParent())
        if (v->GetBounds().IsEmpty())
            return true;
    return !GetVisibleBounds().IsEmpty();
}

// Components

bool LayoutObjectView::ShouldHidePadding() const
{
    // Padding is dropped only in table views, and even there it stays for layouts with the classic
    // theme and for parts outside the main scroll view.
    if (!m_behavior || !IsTableView())
        return false;
    const auto& layout = m_behavior->GetWindow().GetLayout();
    if (layout && layout->IsClassicTheme())
        return false;
    return !m_behavior->IsInPartOutsideOfMainScrollView();
}

CSSBlockView* LayoutObjectView::InstallBaseComponentViews()
{
    // Set before the blocks exist, so a nested call to InstallComponentViewsIfNeeded returns at
    // once instead of building a second set.
    SetFlag(kComponentsInstalled, true);
    const bool padding = !ShouldHidePadding();
    m_self = CreateSelfBlock();
    m_self->SetPaddingApplies(padding);
    m_self->SetMarginsApply(padding);
    m_self->Init(this, Vireo::TNStyle::kSelf, GetHostBounds(),
        m_behavior ? m_behavior->GetEventDelegate(Vireo::TNStyle::kSelf) : nullptr, true);
    AddChild(m_self.get());
    // The self block carries the other blocks and goes behind this view's remaining children, so
    // that it does not cover them.
    SendChildViewToBack(m_self.get());
    m_innerBorder = Vireo::MakeRefCounted<CSSBlockView>();
    m_innerBorder->SetPaddingApplies(padding);
    m_innerBorder->SetMarginsApply(padding);
    m_innerBorder->Init(this, Vireo::TNStyle::kInnerBorder, GetHostBounds(),
        m_behavior ? m_behavior->GetEventDelegate(Vireo::TNStyle::kInnerBorder) : nullptr, true);
    // The inner border is a child of the self block, not of this view, so it moves with that
    // block. It is also what this method returns, as the innermost block built here.
    m_self->AddChild(m_innerBorder.get());
    return m_innerBorder.get();
}

Vireo::RefCountedObjPtr<CSSBlockView> LayoutObjectView::InstallContentsComponent()
{
    auto contents = Vireo::MakeRefCounted<CSSBlockView>();
    contents->Init(this, Vireo::TNStyle::kContents, GetHostBounds(),
        m_behavior ? m_behavior->GetEventDelegate(Vireo::TNStyle::kContents) : nullptr, true);
    // Without a self block the contents block is still returned, but has no parent; the caller
    // then holds the reference to it.
    if (m_self)
        m_self->AddChild(contents.get());
    return contents;
}

Vireo::CoordRect LayoutObjectView::GetContentsFrame() const
{
    // The content rectangle of the self block's style is used once it is filled in. Until then, or
    // if it is empty, the whole host bounds serve instead.
    if (m_self && m_self->GetStyle() && !m_self->GetStyle()->GetContentRect().IsEmpty())
        return m_self->GetStyle()->GetContentRect();
    return GetHostBounds();
}

Vireo::RefCountedObjPtr<CSSBlockView> LayoutObjectView::CreateSelfBlock() const
{
    return Vireo::MakeRefCounted<CSSBlockView>();
}

CSSBlockView* LayoutObjectView::InstallComponentViews()
{
    return InstallBaseComponentViews();
}

void LayoutObjectView::InstallComponentViewsIfNeeded()
{
    if (m_flags & kComponentsInstalled)
        return;
    InstallComponentViews();
    ScheduleComponentLayout(true, false);
}

CSSBlockView* LayoutObjectView::GetBorderComponent() const
{
    return m_innerBorder && GetLayoutObject() ? m_innerBorder.get() : m_self.get();
}

// Printing is exempt: a manager for printing keeps scheduling layouts even while proxies are
// disabled.
bool LayoutObjectView::LayoutViewAwaitsRebuild() const
{
    return m_manager && !m_manager->IsForPrinting() && m_manager->IsProxiesDisabled();
}

// Marks the work and registers the proxy with the manager, but lays nothing out itself. Passing
// false for layoutNeeded clears the pending flag. The call is dropped when there is no proxy or
// while the layout view awaits its rebuild.
void LayoutObjectView::ScheduleComponentLayout(bool layoutNeeded, bool styleChanged)
{
    if (!m_proxy || LayoutViewAwaitsRebuild())
        return;
    if (m_self) {
        m_self->SetHostView(this);
        m_self->SetNeedsLayout(true, true);
        if (styleChanged)
            m_self->ObjectStyleChanged();
    }
    SetFlag(kComponentsNeedLayout, layoutNeeded);
    if (m_manager)
        m_manager->SetProxyNeedsComponentLayout(*m_proxy);
}

void LayoutObjectView::LayoutComponentsIfNeeded(bool force)
{
    // Forcing goes through the normal scheduling, so it too has no effect while that is blocked,
    // unless a layout was already pending.
    if (force)
        ScheduleComponentLayout(true, true);
    if (!m_self || !(m_flags & kComponentsNeedLayout))
        return;
    m_self->SetHostView(this);
    // A layout may ask for another; repeat until it settles.
    for (int guard = 0; (m_flags & kComponentsNeedLayout) && guard < 8; ++guard) {
        // Cleared before the layout runs, so that a request made during it sets the flag again and
        // causes another round. The limit of 8 rounds ends the loop if the blocks never settle.
        SetFlag(kComponentsNeedLayout, false);
        m_self->LayoutIfNeeded(false);
    }
    // Content views follow the self block, so they are adjusted only after its layout has settled.
    AdjustContentViewsBasedOnSelfComponent();
    RecalcLayout(GetBounds());
    // The boxes may stand elsewhere now: images of them are made again.
    if (m_manager && m_behavior)
        m_manager->GetImageCacheEntryStore().InvalidateFor(m_behavior->GetObjectKey());
}

RenderStyle* LayoutObjectView::GetWritableStyle(const Vireo::CoordRect& rect, Component component, State state)
{
    if (!m_proxy)
        return nullptr;
    return m_proxy->GetRenderStyle(&rect, component, state).get();
}

const RenderStyle* LayoutObjectView::GetStyle(const Vireo::CoordRect& rect, Component component, State state) const
{
    return const_cast<LayoutObjectView*>(this)->GetWritableStyle(rect, component, state);
}

std::shared_ptr<RenderStyle> LayoutObjectView::GetRenderStyle() const
{
    if (!m_proxy)
        return nullptr;
    Component component = Vireo::TNStyle::kSelf;
    // In layout mode a selected object answers with the style of the component chosen in the
    // selection; otherwise the self component is used.
    if (IsLayoutMode() && IsSelected() && m_delegate)
        component = m_delegate->GetComponentOfSelection();
    const Vireo::CoordRect bounds = GetBounds();
    return m_proxy->GetRenderStyle(&bounds, component, GetState());
}

IBlockHostView::State LayoutObjectView::GetState() const
{
    return m_behavior ? m_behavior->GetState() : Vireo::TNStyle::kNormal;
}

bool LayoutObjectView::DrawActiveBorders() const
{
    return m_behavior && m_behavior->ShouldDrawActiveBorders(true);
}

// Without a behavior nothing holds drawing back, so the answer is true. The shadow and icon
// queries below follow the same rule, whereas active borders and the reserved one-point border
// need a behavior to ask for them.
bool LayoutObjectView::DrawBordersAndBackground(Component c) const
{
    return !m_behavior || m_behavior->ShouldDrawBordersAndBackground(c);
}

bool LayoutObjectView::DrawInnerShadow(Component c) const
{
    return !m_behavior || m_behavior->ShouldDrawInnerShadow(c);
}

bool LayoutObjectView::DrawOuterShadow(Component c) const
{
    return !m_behavior || m_behavior->ShouldDrawOuterShadow(c);
}

bool LayoutObjectView::DrawIconOrScrollbar() const
{
    return !m_behavior || m_behavior->ShouldDrawIconOrScrollbar();
}

bool LayoutObjectView::ReserveSpaceForOnePtBorder(bool isBottom) const
{
    return m_behavior && m_behavior->ShouldReserveSpaceForOnePtBorder(isBottom);
}

bool LayoutObjectView::DrawContent() const
{
    // Content already shown by an image must not be painted a second time on top of it.
    return DoesDrawContent() && GetLayoutObject() && !m_drawnFromImage;
}

// Selection and editing

bool LayoutObjectView::SelectObject(bool select, bool extend)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return false;
    // Tab panels are let through even when the general rule says they cannot be selected.
    if (!IsSelectable() && object->GetKind() != Vireo::LayoutObject::kTabPanel)
        return false;
    // Asking for the state the object already has returns false, and neither the delegate nor the
    // manager hears of it.
    if (IsSelected() == select)
        return false;
    if (select) {
        // The delegate can refuse a selection, and nothing has changed by then. A deselection is
        // only announced to it.
        if (m_delegate && !m_delegate->WillSelectObject(*this, extend, false))
            return false;
    } else if (m_delegate) {
        m_delegate->WillDeselectObject(*this);
    }
    // Read before the flags change, so that the manager is notified only if the behavior's state
    // really differs afterwards.
    const State before = GetState();
    const auto& layout = m_behavior->GetWindow().GetLayout();
    const uint32_t flags = object->GetFlags();
    // The flags are written as a whole, so the other bits are carried along: only the selected bit
    // is set or removed.
    layout->GetObjectStore().SetFlags(object->GetKey(),
        select ? (flags | Vireo::LayoutObject::kSelected) : (flags & ~uint32_t(Vireo::LayoutObject::kSelected)));
    if (before != GetState() && m_manager)
        m_manager->NotifyChangeInLayoutObjectState(object->GetKey());
    return true;
}

void LayoutObjectView::MoveView(const Vireo::CoordPoint& offset, const double* grid)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || IsLocked())
        return;
    // Repetitions share one object, so only the primary one writes the new bounds. The others just
    // refresh their frame, which keeps a move from being applied several times.
    if (m_behavior->IsPrimaryRepetition()) {
        Vireo::XRect b = object->GetBounds();
        double left = b.left + offset.x, top = b.top + offset.y;
        if (grid && *grid > 0) {
            // Snaps the resulting position, not the offset: left 13 moved by 4 is 17, which on a
            // grid of 5 rounds to 3 steps and gives 15.
            left = std::round(left / *grid) * *grid;
            top = std::round(top / *grid) * *grid;
        }
        // Size is taken before the edges change and added back to the new origin, so snapping
        // never alters width or height. Without a grid the cast drops any fraction, so 17.6
        // becomes 17.
        const int w = b.Width(), h = b.Height();
        b.left = int16_t(left);
        b.top = int16_t(top);
        b.right = int16_t(b.left + w);
        b.bottom = int16_t(b.top + h);
        m_behavior->GetWindow().GetLayout()->GetObjectStore().SetBounds(object->GetKey(), b);
    }
    UpdateFrame();
    if (auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(m_behavior.get()))
        design->ClearCachedSelectionFrame();
    if (m_manager)
        m_manager->NotifyChangeInLayoutObjectPosition(object->GetKey());
}

void LayoutObjectView::ResizeView(const Vireo::CoordRect& rect, bool, bool, bool keepObject, bool option)
{
    if (!GetLayoutObject())
        return;
    // With keepObject the stored bounds stay as they are and only the view side is refreshed.
    // Repetitions other than the primary one never write them.
    if (!keepObject && m_behavior->IsPrimaryRepetition())
        m_behavior->SetLayoutObjectBoundsForViewFrame(rect, option);
    if (auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(m_behavior.get()))
        design->ClearCachedSelectionFrame();
    SendSizeChangedNotification();
}

void LayoutObjectView::SendSizeChangedNotification()
{
    if (auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(m_behavior.get()))
        design->ClearCachedSelectionFrame();
    // The frame is brought up to date before the group and the manager are told, so that they see
    // the new size.
    UpdateFrame();
    for (IView* p = GetParent(); p; p = p->GetParent())
        if (auto* group = dynamic_cast<GroupLayoutObjectView*>(p)) {
            // Only the nearest enclosing group is told from here; passing the news further up is
            // left to that group.
            group->SendSizeChangedNotification();
            break;
        }
    ViewSystem::PostAutomationNotification(*this, 7);
    if (m_manager && GetLayoutObject())
        m_manager->NotifyChangeInLayoutObjectSize(GetLayoutObject()->GetKey());
}

bool LayoutObjectView::ShouldEventBeginMarquee(const IMouseButtonDownEvent* event) const
{
    // A single click on a locked object may start a marquee, as the object itself cannot be
    // dragged. A double click does not.
    return event && event->clickCount <= 1 && IsLocked();
}

// Events

bool LayoutObjectView::HasEventPriority(const IEvent*, const Vireo::CoordPoint&) const
{
    return false;
}

// Climbs to the root of the view tree and hit-tests from there, because the event's location is
// given in root coordinates. The result may be a view other than this one.
IView* LayoutObjectView::GetEventView(const IEvent& event) const
{
    IView* root = const_cast<LayoutObjectView*>(this);
    while (root->GetParent())
        root = root->GetParent();
    return EventSystem::HitTestFrom(root, event.rootLocation);
}

bool LayoutObjectView::CanAcceptEvent(const IEvent* event) const
{
    return m_behavior && m_behavior->CanAcceptEvent(event);
}

void LayoutObjectView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    DragHandlerView::OnMouseDown(event);
    if (!m_behavior || !event)
        return;
    // Clicks the behavior wants ignored go to the parent, so what lies around this object can
    // react. The base class has already seen the event by then.
    if (m_behavior->IgnoreMouseClick(event->location)) {
        if (GetParent())
            PassEventToView(GetParent(), *event);
        return;
    }
    m_behavior->OnMouseDown(event);
}

void LayoutObjectView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    DragHandlerView::OnMouseUp(event);
    if (!m_behavior || !event)
        return;
    if (m_behavior->IgnoreMouseClick(event->location)) {
        if (GetParent())
            PassEventToView(GetParent(), *event);
        return;
    }
    m_behavior->OnMouseUp(event);
}

void LayoutObjectView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    // The null tests stand first because the later conditions read the event. A drag that is not
    // taken here is offered to the parent.
    if (!m_behavior || !event || !TakesDrag(event) || m_behavior->IgnoreMouseClick(event->location)) {
        if (GetParent() && event)
            PassEventToView(GetParent(), *event);
        return;
    }
    m_behavior->OnMouseDragBegin(event);
}

void LayoutObjectView::OnMouseDrag(const IMouseDragEvent* event)
{
    // A drag the system takes over ends here; otherwise the base class carries on with its own
    // tracking.
    if (m_behavior && m_behavior->HandleSystemDrag(*this, event))
        return;
    DragHandlerView::OnMouseDrag(event);
}

bool LayoutObjectView::OnDragSourceDataRequest(uint32_t flavor, XInternalDragReference* drag)
{
    return m_delegate && m_delegate->OnDragSourceDataRequest(*this, flavor, drag);
}

void LayoutObjectView::OnMouseDragEnd(const IMouseDragEvent* event)
{
    DragHandlerView::OnMouseDragEnd(event);
    if (!m_behavior || !event || m_behavior->IgnoreMouseClick(event->location))
        return;
    m_behavior->OnMouseDragEnd(event);
}

// Returns true only if the behavior received the drag. A locked object refuses it in layout mode.
bool LayoutObjectView::HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current, uint64_t modifiers)
{
    if (!m_behavior || m_behavior->IgnoreMouseClick(current) || IsLocked())
        return false;
    m_behavior->HandleDrag(start, current, modifiers);
    return true;
}

void LayoutObjectView::OnMouseEnter(const IMouseEnterEvent* event)
{
    if (!m_behavior || !event || m_behavior->IgnoreMouseHover(event->location))
        return;
    m_behavior->OnMouseEnter(event);
}

void LayoutObjectView::OnMouseLeave(const IMouseLeaveEvent* event)
{
    // Unlike entering, leaving is not filtered by location, so a hover that began on an accepted
    // point also ends when the pointer goes out over an ignored one.
    if (m_behavior)
        m_behavior->OnMouseLeave(event);
}

void LayoutObjectView::OnEndMouseTracking()
{
    DragHandlerView::OnEndMouseTracking();
    if (m_behavior)
        m_behavior->OnEndMouseTracking();
}

bool LayoutObjectView::OnKeyModifiersChanged(const IKeyModifiersChangedEvent* event)
{
    DragHandlerView::OnKeyModifiersChanged(event);
    // The behavior is asked about the point 0,0 here. True is returned only when the event went on
    // to the parent.
    if (m_behavior && event && m_behavior->IgnoreMouseClick({ 0, 0 }) && GetParent()) {
        PassEventToView(GetParent(), *event);
        return true;
    }
    return false;
}

bool LayoutObjectView::IsEnterLeaveEventReceived(const Vireo::CoordPoint& point) const
{
    return m_behavior ? m_behavior->IsEnterLeaveEventReceived(point) : IView::IsEnterLeaveEventReceived(point);
}

IView::CursorType LayoutObjectView::GetDefaultCursor() const
{
    return m_behavior ? m_behavior->GetDefaultCursor() : IView::GetDefaultCursor();
}

void LayoutObjectView::ResignActive(const IEvent* event)
{
    // The behavior resigns first, and the view's own hook runs after it, also when there is no
    // behavior.
    if (m_behavior)
        m_behavior->ResignActive(event);
    OnResignActive();
}

// Gives a line such as "[LayoutObjectView key: 42 rowOffset: 3 hidden]"; the row offset appears
// only with a parts view, and the key is 0 without a behavior.
std::string LayoutObjectView::DebugStr() const
{
    std::ostringstream s;
    s << "[LayoutObjectView key: " << (m_behavior ? m_behavior->GetObjectKey() : 0);
    if (const PartsView* parts = GetPartsView())
        s << " rowOffset: " << parts->GetRecOffset();
    if (m_flags & kComponentsNeedLayout)
        s << " componentNeedsLayout";
    if (!IsVisible())
        s << " hidden";
    s << "]";
    return s.str();
}
