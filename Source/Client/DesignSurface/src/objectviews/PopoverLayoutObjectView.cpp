/*
 * Shows a popover beside its button: works out whether it is open, places its box and arrow, fades
 * it in and out and scrolls its contents. The open state lives in the layout's object store and is
 * changed through the data entry model; IsPopoverActive reads it, and the view adds only
 * visibility and the fade. MakePopoverActive opens in the model, then PositionPopover places the
 * view and MakePopoverVisible starts a fade that OnTimer steps and FinishAnimation ends.
 * InstallComponentViews builds the title, the scrolled contents and a layer that does not scroll,
 * and AddChild sorts objects between those two. Objects in both use the box as origin, while m_box
 * itself is in this view's coordinates.
 */
#include "DesignSurface/PopoverLayoutObjectView.h"

#include "DesignSurface/BasicBlockPositionSource.h"
#include "DesignSurface/ButtonLayoutObjectView.h"
#include "DesignSurface/CSSBlockViewClipView.h"
#include "DesignSurface/DesignLayoutObjectBehavior.h"
#include "DesignSurface/IActiveObjectView.h"
#include "DesignSurface/ILayoutObjectViewDelegate.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/ObjectLabelView.h"
#include "DesignSurface/OpenPopoverByKeyDownAction.h"
#include "DesignSurface/PopoverBlockView.h"
#include "DesignSurface/PopoverBoxRenderer.h"
#include "DesignSurface/PopoverCloseButtonView.h"
#include "PopoverContentsClipView.h"
#include "PopoverImageCacheEntryDelegate.h"
#include "DesignSurface/PopoverLabelView.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/RenderStyle.h"
#include "Lattice/Animation.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/PopoverLayoutObject.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TriggerAction.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace {

// Used twice and must agree: TitleHeight adds it above and below the text, and
// AdjustContentViewsBasedOnSelfComponent takes it off again to place the label.
constexpr Vireo::Coord kTitlePadding = 4;

// Holds views of the popover's objects with the popover's box as origin.
// The scrolled one takes the clicks between its objects; the one over the
// title band lets them through to the popover.
class PopoverContentsView : public IView {
public:
    explicit PopoverContentsView(bool hit) : m_hit(hit) {}
    bool HitTest(const Vireo::CoordPoint& p) const override
    {
        const Vireo::CoordRect b = GetBounds();
        return m_hit && p.x >= b.left && p.y >= b.top && p.x < b.Right() && p.y < b.Bottom();
    }
    std::string DebugStr() const override { return m_hit ? "PopoverContentsView" : "PopoverFixedContentsView"; }

private:
    bool m_hit;
};

// Touching edges do not count. With a title band from 0 to 24, an object whose top is 24 does not
// overlap it and is scrolled with the contents.
bool Overlaps(const Vireo::CoordRect& a, const Vireo::CoordRect& b)
{
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// Opens a popover once the trigger script that held its opening back has
// run: through its view when that still exists, else in the model only.
class OpenPopoverByViewActivation : public Vireo::TriggerAction {
public:
    OpenPopoverByViewActivation(Vireo::LayoutObject::Key key, int64_t row, IView::ViewID view)
        : m_key(key), m_row(row), m_view(view) {}
    void PerformAction(Vireo::TNWindowModel& window) override
    {
        // The final false marks an opening that did not come from a key, so if it is held back
        // once more the same kind of action is queued again.
        PopoverLayoutObjectView::OpenDeferred(window, m_key, m_row, m_view, false);
    }

private:
    // A key and a view ID instead of pointers, because the view may be gone by the time the script
    // has run. OpenDeferred looks both up again.
    Vireo::LayoutObject::Key m_key;
    int64_t m_row;
    IView::ViewID m_view;
};

}

PopoverLayoutObjectView::PopoverLayoutObjectView()
{
    // Starts hidden. SetTargetView, AddedToLayoutView or MakePopoverVisible shows it once the
    // model has it open.
    SetVisible(false);
}

PopoverLayoutObjectView::~PopoverLayoutObjectView() = default;

Vireo::RefCountedObjPtr<CSSBlockView> PopoverLayoutObjectView::CreateSelfBlock() const
{
    return Vireo::MakeRefCounted<PopoverBlockView>();
}

void PopoverLayoutObjectView::SetTargetView(ButtonLayoutObjectView* button)
{
    // The button is held by ID, so GetTargetView gives null for a button that no longer exists and
    // callers must check for that.
    m_target = button ? button->GetViewID() : kNullViewID;
    // Its button's row decides whether it is open.
    if (GetParent() && m_animation == kIdle)
        SetVisible(IsPopoverActive());
}

ButtonLayoutObjectView* PopoverLayoutObjectView::GetTargetView() const
{
    return dynamic_cast<ButtonLayoutObjectView*>(IView::ViewByIDIfExists(m_target));
}

// The popover is built outside any row: its button's row is its own.
const LayoutObjectView& PopoverLayoutObjectView::GetRowView() const
{
    // Without a button the view stands in for its own row, so callers always get a usable
    // reference.
    const ButtonLayoutObjectView* button = GetTargetView();
    return button ? static_cast<const LayoutObjectView&>(*button) : *this;
}

// Derived from the model and not from IsVisible, so the two can differ while a fade is running. A
// popover is never active in a layout view that is printing.
bool PopoverLayoutObjectView::IsPopoverActive() const
{
    const LayoutObjectBehavior* behavior = GetBehavior();
    const LayoutView* lv = GetLayoutView();
    if (!behavior || !lv || lv->IsPrinting())
        return false;
    Vireo::TNWindowModel& window = behavior->GetWindow();
    const auto& layout = window.GetLayout();
    if (!layout || layout->GetObjectStore().GetActivePopover() != behavior->GetObjectKey())
        return false;
    // Rows of a list show the popover of the current record only.
    const LayoutObjectView& row = GetRowView();
    // Layout mode has no current record to compare with, so the test is skipped there.
    if (!IsLayoutMode() && row.GetBehavior() && !row.GetBehavior()->IsCurrentRecord())
        return false;
    // In a portal only the row that opened it.
    const int64_t offset = row.GetPortalRowOffset();
    if (offset == 0)
        return true;
    const bool browse = behavior->GetMode() == Vireo::DataEntryView::kBrowseMode;
    // In browse mode, if the model's popover row is 3, a button at row offset 3 has the open
    // popover and one at offset 2 does not. In the other modes only the row at offset 1 qualifies.
    return offset == (browse ? window.GetDataEntryModel().GetPopoverRow() : 1);
}

// Opens the popover in the model first and shows the view only when that succeeds. On error 3000
// the opening is packed into a trigger action for the script runtime, which comes back through
// OpenDeferred.
void PopoverLayoutObjectView::MakePopoverActive(bool byKey)
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    LayoutView* lv = GetLayoutView();
    ButtonLayoutObjectView* button = GetTargetView();
    if (!object || !lv || IsPopoverActive())
        return;
    // A button that itself belongs to a popover opens nothing here, so popovers do not nest.
    if (const Vireo::LayoutObject* b = button ? button->GetLayoutObject() : nullptr; b && b->GetOwningPopover())
        return;
    Vireo::TNWindowModel& window = GetBehavior()->GetWindow();
    // Read before the active view is replaced below, so the branch for a held back opening can put
    // it back.
    IViewReference previous(lv->GetLastActivePopoverView());
    // The store knows a single active popover, so another one that is open is closed before this
    // one opens.
    if (auto* open = dynamic_cast<PopoverLayoutObjectView*>(lv->GetActivePopoverView()); open && open != this)
        open->DismissPopover();
    lv->SetActivePopoverView(this);
    const int64_t row = GetRowView().GetPortalRowOffset();
    const Vireo::Error error = window.GetDataEntryModel().OpenPopover(object->GetKey(), row);
    if (!error) {
        // Placed before it is shown, because the button or the visible area may have moved since
        // the last time.
        PositionPopover();
        // Each opening starts with the contents at the top, whatever the scroll position was when
        // it was last closed.
        if (m_scroll)
            m_scroll->ScrollTo({ 0, 0 }, true);
        MakePopoverVisible(true);
        return;
    }
    if (error.Code() == 3000) {
        // Both kinds of action carry the object key, the row and the view ID. The one for keys
        // also needs the layout's key, so without a layout the other kind is used even for a key.
        std::unique_ptr<Vireo::TriggerAction> deferred;
        if (byKey && window.GetLayout())
            deferred = std::make_unique<OpenPopoverByKeyDownAction>(window.GetLayout()->GetKey(), object->GetKey(), row,
                GetViewID());
        else
            deferred = std::make_unique<OpenPopoverByViewActivation>(object->GetKey(), row, GetViewID());
        // Ownership of the action passes to the runtime. Without a runtime the action is destroyed
        // at the end of this block and the popover stays closed.
        if (Vireo::ScriptRuntimeBase* runtime = GetScriptRuntime())
            runtime->CaptureTriggerAction(std::move(deferred), nullptr, true);
        lv->SetActivePopoverView(previous.get());
    }
}

// Resumes an opening that was held back. Everything is looked up again, since the script may have
// switched layouts, deleted the object or rebuilt the views in the meantime.
void PopoverLayoutObjectView::OpenDeferred(Vireo::TNWindowModel& window, uint32_t key, int64_t row,
    IView::ViewID viewID, bool byKey)
{
    const auto& layout = window.GetLayout();
    const Vireo::LayoutObject* object = layout ? layout->GetObjectStore().GetObject(key) : nullptr;
    if (!object || object->GetKind() != Vireo::LayoutObject::kPopover)
        return;
    auto* view = dynamic_cast<PopoverLayoutObjectView*>(IView::ViewByIDIfExistsAndIsNotInOrphanedHierarchy(viewID));
    // The ID may lead to a view that now shows another object, so the object is compared too. If
    // no fitting view is left, only the model is opened, and a view built later picks that state
    // up in AddedToLayoutView.
    if (view && view->GetLayoutObject() == object) {
        view->MakePopoverActive(byKey);
        return;
    }
    (void)window.GetDataEntryModel().OpenPopover(key, row);
}

void PopoverLayoutObjectView::DismissPopover()
{
    if (!IsPopoverActive())
        return;
    // A result other than zero ends the call here and leaves the view shown, so the view is hidden
    // only after the model has gone through with the exit.
    if (GetBehavior()->GetWindow().GetDataEntryModel().ExitPopover(false))
        return;
    MakePopoverVisible(false);
}

void PopoverLayoutObjectView::MakePopoverVisible(bool show)
{
    // A change, or the reversal of the fade under way.
    const bool reverse = (m_animation == kShowing && !show) || (m_animation == kHiding && show);
    // Requests that change nothing are dropped: showing while already fading in, or while idle and
    // visible. A reversal keeps the current alpha, so a fade in turned round at 0.4 fades out from
    // 0.4 without a jump.
    if (!reverse && !(m_animation == kIdle && IsVisible() != show))
        return;
    // Done before the animation test below, which needs the self component to exist. The layout is
    // forced so that the first frame shown is up to date.
    if (show) {
        InstallComponentViewsIfNeeded();
        LayoutComponentsIfNeeded(true);
    }
    m_animation = show ? kShowing : kHiding;
    if (Animation::IsAnimationShown() && GetSelfComponent()) {
        // Alpha is set to 0 before the view becomes visible, otherwise it could appear fully
        // opaque for a moment. A view caught while fading out is still visible and keeps its
        // alpha.
        if (show && !IsVisible()) {
            SetAlphaValue(0);
            SetVisible(true);
        }
        // After a reversal the timer is still running and is reused; acquiring another would lose
        // the ID needed to release the first.
        if (!m_animationTimer)
            m_animationTimer = AcquireTimer(kAnimationStep);
    } else {
        // Goes straight to the end state. FinishAnimation takes the target from m_animation, so
        // that has to be set before this call.
        FinishAnimation();
    }
    ButtonLayoutObjectView* button = GetTargetView();
    // A segment button shows itself as checked for as long as its popover is up.
    if (button && button->IsSegment() && !IsLayoutMode())
        if (LayoutObjectBehavior* b = button->GetBehavior())
            b->SetState(Vireo::TNStyle::kChecked, show);
}

// Ends a fade at its target, however far it has got: releases the timer, restores full alpha and
// sets the final visibility. When no fade is under way the current visibility is kept.
void PopoverLayoutObjectView::FinishAnimation()
{
    // The ID is zeroed as it is handed over, so a later fade acquires a new timer and OnTimer no
    // longer takes a tick as its own.
    if (m_animationTimer)
        ReleaseTimer(std::exchange(m_animationTimer, 0));
    // Read before m_animation is reset on the next line, since that field is the only record of
    // the direction.
    const bool show = m_animation == kIdle ? IsVisible() : m_animation == kShowing;
    m_animation = kIdle;
    // Also restored after hiding, so that a later showing without animation is opaque.
    SetAlphaValue(1);
    SetVisible(show);
    // The parent has to repaint as well, because a view that has just been hidden leaves its area
    // to whatever lies beneath.
    if (IView* parent = GetParent())
        parent->NeedsDisplay();
    NeedsDisplay();
}

void PopoverLayoutObjectView::OnTimer(uint64_t timerID)
{
    // The second test matters when no fade is running: m_animationTimer is then 0, and a timer ID
    // of 0 would otherwise match it.
    if (timerID != m_animationTimer || !m_animationTimer) {
        LayoutObjectView::OnTimer(timerID);
        return;
    }
    // One tick changes alpha by the share of the duration that a step takes. If a step were a
    // tenth of the duration, a fade in would pass 0.1, 0.2 and so on, and a fade out would run the
    // same way down.
    const double step = kAnimationStep / kAnimationDuration;
    const double alpha = GetAlphaValue() + (m_animation == kShowing ? step : -step);
    // Reaching or passing either limit ends the fade, so alpha is never set outside the range from
    // 0 to 1.
    if (m_animation == kIdle || alpha >= 1 || alpha <= 0) {
        FinishAnimation();
        return;
    }
    SetAlphaValue(alpha);
    // The view is translucent during the fade, so the parent repaints the area under it at each
    // step.
    if (IView* parent = GetParent())
        parent->NeedsDisplayInRect(GetFrame());
}

void PopoverLayoutObjectView::NeedsToBeRemoved()
{
    // Called while the button's tree is being orphaned: the view leaves
    // its layout view on the message, not inside that walk.
    if (LayoutView* lv = GetLayoutView(); lv && lv->GetLastActivePopoverView() == this)
        lv->SetActivePopoverView(nullptr);
    // Setting the direction by hand makes FinishAnimation hide the view at once and release a
    // running timer, with no fade.
    m_animation = kHiding;
    FinishAnimation();
    m_removed = true;
    // From here on GetTargetView gives null, so nothing reaches for the button while the message
    // is on its way.
    m_target = kNullViewID;
    PostMessage(GetViewID(), {}, kRemoveView);
}

void PopoverLayoutObjectView::OnViewOrphanedFromTopLevelHierarchy()
{
    // Looked up before the base call, so the lookup does not depend on what that call leaves of
    // the hierarchy.
    LayoutView* lv = GetLayoutView();
    LayoutObjectView::OnViewOrphanedFromTopLevelHierarchy();
    if (lv && lv->GetLastActivePopoverView() == this)
        lv->SetActivePopoverView(nullptr);
}

// The area in which the popover may be placed, in the parent's coordinates: the whole layout view
// in layout mode, otherwise only the part scrolled into view.
Vireo::CoordRect PopoverLayoutObjectView::GetRectAvailableForPopoverPositioning() const
{
    const LayoutView* lv = GetLayoutView();
    if (!lv)
        return {};
    Vireo::CoordRect area = IsLayoutMode() ? Vireo::CoordRect { 0, 0, lv->GetBounds().width, lv->GetBounds().height }
                                           : lv->GetVisibleBounds();
    if (const IView* parent = GetParent(); parent && parent != lv)
        area = lv->ConvertRectToView(area, parent);
    // Inset last, so the margin is measured in the coordinates that the placement uses.
    area.Inset(PopoverPlacement::kAreaInset, PopoverPlacement::kAreaInset);
    return area;
}

// Gives the button's rectangle in the parent's coordinates, fitted to the available area. With an
// edge pointer, that edge is the starting value and the resulting one is written back; with null,
// a copy of m_edge is used and the member stays untouched. The result is empty without a button or
// a parent.
Vireo::CoordRect PopoverLayoutObjectView::CalculatePositioningRect(int32_t* edge) const
{
    const ButtonLayoutObjectView* button = GetTargetView();
    const IView* parent = GetParent();
    if (!button || !parent)
        return {};
    const Vireo::CoordRect bounds = button->ConvertRectToView(button->GetBounds(), parent);
    int32_t e = edge ? *edge : m_edge;
    const Vireo::CoordRect anchor = PopoverPlacement::AnchorInArea(bounds, GetRectAvailableForPopoverPositioning(), e);
    if (edge)
        *edge = e;
    return anchor;
}

void PopoverLayoutObjectView::UpdateFrame()
{
    // The flag stays set while there is no parent, and LayoutComponentsIfNeeded then does the
    // placing later.
    m_framePending = true;
    if (GetParent())
        PositionPopover();
}

// Places frame, box and arrow from the object's size, its preferred edge and the button's
// position. If something changed, it redraws the old and new areas, lays out the components and
// then fits the content views to them.
void PopoverLayoutObjectView::PositionPopover()
{
    const auto* object = dynamic_cast<const Vireo::PopoverLayoutObject*>(GetLayoutObject());
    if (!object)
        return;
    // Cleared before the layout further down, because LayoutComponentsIfNeeded would otherwise
    // call back into this method.
    m_framePending = false;
    // Starts from the preferred edge each time and not from m_edge, so a move to another side for
    // lack of room does not stick.
    int32_t edge = object->GetPreferredEdge();
    const Vireo::CoordRect anchor = CalculatePositioningRect(&edge);
    const Vireo::XRect& b = object->GetBounds();
    // Only the size is taken from the model: bounds from 100 to 340 across and 50 to 200 down give
    // 240 by 150. Where the box goes is up to the placement.
    const Vireo::CoordSize size { double(b.right - b.left), double(b.bottom - b.top) };
    const PopoverPlacement::Result r
        = PopoverPlacement::Place(GetRectAvailableForPopoverPositioning(), anchor, edge, size);
    // Has to be compared before the members are overwritten just below.
    const bool changed = !(r.frame == m_lastFrame) || !(r.box == m_box) || !(r.arrow == m_arrow) || r.edge != m_edge
        || r.noAnchor != m_noAnchor;
    m_edge = r.edge;
    m_noAnchor = r.noAnchor;
    m_arrow = r.arrow;
    m_box = r.box;
    m_lastFrame = r.frame;
    // Nothing moved, so the redraw and the layout are spared. This method runs on each opening and
    // often finds the same place.
    if (!changed)
        return;
    // The close button stands out of the bounds: its old and new places are redrawn too.
    IView* parent = GetParent();
    if (parent)
        parent->NeedsDisplayInRect(ConvertRectToView(GetDisplayRect(), parent));
    // The host bounds are the box alone, in which the components are laid out; the frame also
    // covers the arrow.
    SetHostBounds(r.box);
    LayoutObjectView::SetFrame(r.frame);
    if (parent)
        parent->NeedsDisplayInRect(ConvertRectToView(GetDisplayRect(), parent));
    if (auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(GetBehavior())) {
        ILayoutObjectViewDelegate* delegate = IsSelected() ? GetDelegate() : nullptr;
        // Reported twice on purpose: once while the old selection frame is still cached, and again
        // after it is dropped, so both the old and the new knobs are redrawn.
        if (delegate)
            delegate->SelectionDirty();
        design->ClearCachedSelectionFrame();
        if (delegate)
            delegate->SelectionDirty();
    }
    // The order counts: the blocks are laid out first, and the content views then take their
    // frames from those blocks.
    ScheduleComponentLayout(true, false);
    LayoutComponentsIfNeeded(false);
    AdjustContentViewsBasedOnSelfComponent();
    NeedsDisplay();
}

bool PopoverLayoutObjectView::HasTitle() const
{
    const auto* object = dynamic_cast<const Vireo::PopoverLayoutObject*>(GetLayoutObject());
    return object && object->ShowsTitleBar();
}

Vireo::Coord PopoverLayoutObjectView::TitleHeight() const
{
    const std::unique_ptr<IGraphicsTextStyle> style = ObjectLabelView::LabelStyle(*this, Vireo::TNStyle::kNormal);
    // A 12 point style gives 12 * 1.2 + 2 * 4 = 22.4, rounded up to 23. The same 12 is assumed
    // when there is no style.
    return std::ceil((style ? style->GetPointSize() : 12) * 1.2 + 2 * kTitlePadding);
}

Vireo::Coord PopoverLayoutObjectView::SelfBorderTop() const
{
    const Vireo::CoordRect box = GetHostBounds();
    // Asks for the normal state and not the current one, so the title band keeps its height when
    // the popover's state changes.
    const RenderStyle* style = GetStyle({ 0, 0, box.width, box.height }, Vireo::TNStyle::kSelf, Vireo::TNStyle::kNormal);
    return style ? style->Borders().BorderTopWidth() : 0;
}

// The band across the top of the box, in box coordinates, including the top border. A border of 1
// and a title of 23 make it 24 high. It is empty without a title, and AddChild then scrolls every
// object.
Vireo::CoordRect PopoverLayoutObjectView::GetTitleBand() const
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object || !HasTitle())
        return {};
    const Vireo::XRect& b = object->GetBounds();
    return { 0, 0, double(b.right - b.left), SelfBorderTop() + TitleHeight() };
}

PopoverLabelView* PopoverLayoutObjectView::GetLabelView() const
{
    // The cast holds because InstallComponentViews puts only a PopoverLabelView in m_label. The
    // result is null before that and for a popover without a title.
    return static_cast<PopoverLabelView*>(m_label.get());
}

IView* PopoverLayoutObjectView::GetContentsViewFor(const IView& view) const
{
    // A view that is not inside the fixed layer gets the scrolled contents, even when it is in
    // neither; before installation the result is null.
    return m_fixed && view.IsDescendantOf(m_fixed.get()) ? m_fixed.get() : m_contents.get();
}

// Builds the blocks that take part in styling and layout, then the views that hold the popover's
// objects. Its own part runs once, with m_contents as the marker, and waits until a self component
// exists.
CSSBlockView* PopoverLayoutObjectView::InstallComponentViews()
{
    CSSBlockView* inner = LayoutObjectView::InstallComponentViews();
    CSSBlockView* self = GetSelfComponent();
    if (m_contents || !self)
        return inner;
    // The title on top, the contents below it, both across the box.
    const Vireo::Coord title = HasTitle() ? TitleHeight() : 0;
    if (HasTitle()) {
        m_titleBlock = Vireo::MakeRefCounted<CSSBlockView>();
        m_titleBlock->Init(this, Vireo::TNStyle::kText, GetHostBounds(), nullptr, true);
        auto* place = new BasicBlockPositionSource;
        place->SetLeft(BasicBlockPositionSource::Fixed(0));
        place->SetRight(BasicBlockPositionSource::Fixed(0));
        place->SetTop(BasicBlockPositionSource::Fixed(0));
        place->SetHeight(BasicBlockPositionSource::Fixed(title));
        m_titleBlock->SetPositionSource(place, true);
        self->AddChild(m_titleBlock.get());
    }
    m_contentsBlock = Vireo::MakeRefCounted<CSSBlockView>();
    LayoutObjectBehavior* behavior = GetBehavior();
    // Only the contents block gets an event delegate from the behavior; the title block was given
    // none.
    m_contentsBlock->Init(this, Vireo::TNStyle::kContents, GetHostBounds(),
        behavior ? behavior->GetEventDelegate(Vireo::TNStyle::kContents) : nullptr, true);
    auto* place = new BasicBlockPositionSource;
    place->SetLeft(BasicBlockPositionSource::Fixed(0));
    place->SetRight(BasicBlockPositionSource::Fixed(0));
    // Without a title this is 0 and the contents start at the very top.
    place->SetTop(BasicBlockPositionSource::Fixed(title));
    place->SetBottom(BasicBlockPositionSource::Fixed(0));
    m_contentsBlock->SetPositionSource(place, true);
    self->AddChild(m_contentsBlock.get());

    // The scrolled objects, clipped to the inside of the contents block.
    m_scroll = Vireo::MakeRefCounted<ScrollView>();
    m_scroll->Init(this, false, nullptr, true);
    auto clip = Vireo::MakeRefCounted<PopoverContentsClipView>();
    clip->Init(m_contentsBlock.get(), m_scroll.get());
    m_contentsClip = clip;
    // The qualified call passes by this class's own AddChild, which is there to sort layout
    // objects into the content views built here.
    IView::AddChild(clip.get());
    clip->AddChild(m_scroll.get());
    auto contents = Vireo::MakeRefCounted<PopoverContentsView>(true);
    m_contents = contents;
    // The contents view sits in the document view, so it moves with the scroll position while its
    // objects keep their own frames.
    m_scroll->GetDocumentView()->AddChild(contents.get());

    if (HasTitle()) {
        auto label = Vireo::MakeRefCounted<PopoverLabelView>(*this);
        m_label = label;
        IView::AddChild(label.get());
    }
    // The objects across the title band, clipped to the box, never scrolled.
    auto fixedClip = Vireo::MakeRefCounted<CSSBlockViewClipView>();
    auto fixed = Vireo::MakeRefCounted<PopoverContentsView>(false);
    // Clipped to the self component and not to the contents block, since these objects may reach
    // from the title band into the contents.
    fixedClip->Init(self, fixed.get());
    fixedClip->SetAlwaysClip(true);
    m_fixedClip = fixedClip;
    m_fixed = fixed;
    IView::AddChild(fixedClip.get());
    fixedClip->AddChild(fixed.get());

    if (IsLayoutMode()) {
        // Exists only in layout mode. It reaches out of the bounds, so clipping is off and
        // GetDisplayRect adds its frame to the area to redraw.
        auto close = Vireo::MakeRefCounted<PopoverCloseButtonView>(*this);
        close->SetFrame(PopoverCloseButtonView::kFrame);
        close->SetClippedByParent(false);
        m_closeButton = close;
        IView::AddChild(close.get());
    }
    AdjustContentViewsBasedOnSelfComponent();
    return inner;
}

void PopoverLayoutObjectView::AdjustContentViewsBasedOnSelfComponent()
{
    // PositionPopover may come here before the components are installed, and there is nothing to
    // fit then.
    if (!m_contentsBlock || !m_scroll)
        return;
    if (PopoverLabelView* label = GetLabelView(); label && m_titleBlock) {
        Vireo::CoordRect r = m_titleBlock->ConvertRectToView(m_titleBlock->GetBounds(), this);
        // Takes off the padding that TitleHeight added: a block 23 high leaves 15 for the text.
        r.Inset(kTitlePadding, kTitlePadding);
        label->RecalcLayout(r);
    }
    const Vireo::CoordRect c = m_contentsBlock->ConvertRectToView(m_contentsBlock->GetBounds(), this);
    m_contentsClip->SetFrame(c);
    // The scroll view fills its clip view, so its origin is 0, 0 in there.
    m_scroll->SetFrame({ 0, 0, c.width, c.height });
    m_fixedClip->SetFrame(GetBounds());
    // Giving the layer the box as its frame is what makes its children's coordinates relative to
    // the box.
    m_fixed->SetFrame(m_box);
    // Must come last, because it reads the frame just given to the contents clip.
    RecalcLayout();
}

void PopoverLayoutObjectView::HandleMessage(int32_t message)
{
    LayoutObjectView::HandleMessage(message);
    // A title may show field data.
    if (message == kFieldDataChanged)
        if (PopoverLabelView* label = GetLabelView(); label && label->GetTextView())
            label->GetTextView()->NeedsDisplay();
}

std::string PopoverLayoutObjectView::CreateImageCacheKey() const
{
    std::ostringstream s;
    // The arrow and box are part of the key because the same object looks different when it opens
    // on another side or its arrow moves. Without them a cached image of the wrong shape could be
    // used.
    s << LayoutObjectView::CreateImageCacheKey() << " edge:" << GetArrowEdge() << " arrow:" << m_arrow.x << ","
      << m_arrow.y << " box:" << m_box.left << "," << m_box.top << "," << m_box.width << "," << m_box.height;
    return s.str();
}

std::unique_ptr<IImageCacheEntryDelegate> PopoverLayoutObjectView::CreateCacheEntryDelegate()
{
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!object)
        return nullptr;
    return std::make_unique<PopoverImageCacheEntryDelegate>(*object, *this);
}

void PopoverLayoutObjectView::OnScrollWheel(const IScrollWheelEvent* event)
{
    // Equal minimum and maximum positions mean that everything fits. The event then goes to the
    // base class instead of being swallowed here.
    const bool scrolls = m_scroll && AllowInteractiveScrolling()
        && !(m_scroll->GetMaxScrollPosition() == m_scroll->GetMinScrollPosition());
    if (!event || !scrolls) {
        LayoutObjectView::OnScrollWheel(event);
        return;
    }
    const Vireo::CoordSize line = GetLineScroll();
    // The deltas are negated: with a line height of 10, a deltaY of 1 scrolls by -10, towards the
    // top.
    m_scroll->ScrollBy(-event->deltaX * line.width, -event->deltaY * line.height);
}

void PopoverLayoutObjectView::OnGesture(const IGestureEvent* event)
{
    // Events in phase 0 are dropped altogether; they neither scroll nor reach the base class.
    if (event && event->phase == 0)
        return;
    const bool scrolls = event && (event->kind == 1 || event->kind == 2 || event->kind == 5) && m_scroll
        && !(m_scroll->GetMaxScrollPosition() == m_scroll->GetMinScrollPosition());
    if (!scrolls) {
        LayoutObjectView::OnGesture(event);
        return;
    }
    const Vireo::CoordPoint at = m_scroll->GetScrollPosition();
    // Subtracting the delta makes the contents follow the movement: from position 50, a delta of 8
    // leads to 42.
    m_scroll->ScrollTo({ at.x - event->delta.x, at.y - event->delta.y }, true);
}

void PopoverLayoutObjectView::RecalcLayout()
{
    if (!m_scroll || !m_contents || !m_contentsClip)
        return;
    // The scroll view relative to the box, grown to hold every scrolled
    // object (and a point more); the objects keep the box as origin.
    const Vireo::CoordRect f = m_contentsClip->GetFrame();
    // Example: a box at 0, 10 and a clip frame of 1, 34, 298, 175 give 1, 24, 298, 175 here. An
    // object whose bottom is at 260 raises the height to 261 - 24 = 237, so the document is 298 by
    // 237 and can scroll by 62.
    const Vireo::CoordRect s { f.left - m_box.left, f.top - m_box.top, f.width, f.height };
    // Starting from the visible part keeps the document at least as large as the scroll view, even
    // with no objects.
    Vireo::CoordRect r = s;
    for (const auto& child : m_contents->GetChildren()) {
        if (!dynamic_cast<const LayoutObjectView*>(child.get()))
            continue;
        const Vireo::CoordRect o = child->GetFrame();
        if (o.Right() + 1 > r.Right())
            r.width = o.Right() + 1 - r.left;
        if (o.Bottom() + 1 > r.Bottom())
            r.height = o.Bottom() + 1 - r.top;
    }
    // The negative origin cancels the distance from the box to the scroll view. In the example
    // above the contents start at -1, -24, so an object at 1, 24 in the box lands at the
    // document's corner.
    m_contents->SetFrame({ -s.left, -s.top, r.Right(), r.Bottom() });
    m_scroll->SetDocumentBounds({ 0, 0, r.width, r.height });
}

void PopoverLayoutObjectView::AddChild(IView* child)
{
    auto* view = dynamic_cast<LayoutObjectView*>(child);
    if (!view) {
        LayoutObjectView::AddChild(child);
        return;
    }
    // Objects may arrive before the components were installed, and they need the content views to
    // go into.
    if (!m_contents)
        InstallComponentViews();
    // An object placed across the title band stays with it.
    const Vireo::LayoutObject* object = view->GetLayoutObject();
    const Vireo::LayoutObject* popover = GetLayoutObject();
    const Vireo::CoordRect band = GetTitleBand();
    if (object && popover && m_fixed && !band.IsEmpty()) {
        // Taken from the model's bounds less the popover's origin. With the popover's top at 50
        // and a band 24 high, an object from 60 to 80 lies at 10 to 30 and goes to the fixed
        // layer, while one starting at 80 lies at 30 and is scrolled.
        const Vireo::XRect& b = object->GetBounds();
        const Vireo::XRect& p = popover->GetBounds();
        const Vireo::CoordRect at { double(b.left - p.left), double(b.top - p.top), double(b.right - b.left),
            double(b.bottom - b.top) };
        if (Overlaps(at, band)) {
            // No RecalcLayout is needed here, since the fixed objects do not count towards the
            // scrolled extent.
            m_fixed->AddChild(child);
            return;
        }
    }
    m_contents->AddChild(child);
    RecalcLayout();
}

void PopoverLayoutObjectView::LayoutComponentsIfNeeded(bool force)
{
    // A frame left pending for want of a parent is settled first, because the components are laid
    // out inside the box it determines.
    if (m_framePending && GetParent())
        PositionPopover();
    LayoutObjectView::LayoutComponentsIfNeeded(force);
}

void PopoverLayoutObjectView::AddedToLayoutView(bool newObject, bool forceComponents)
{
    LayoutObjectView::AddedToLayoutView(newObject, forceComponents);
    InstallComponentViewsIfNeeded();
    // The model may already have it open (a rebuilt layout view).
    SetVisible(IsPopoverActive());
}

// Dragging with the pointer tool in layout mode does not move the popover; it chooses the side of
// the button on which it opens. Everything else is left to the base class.
bool PopoverLayoutObjectView::HandleDrag(const Vireo::CoordPoint& start, const Vireo::CoordPoint& current,
    uint64_t modifiers)
{
    const ButtonLayoutObjectView* button = GetTargetView();
    const LayoutObjectBehavior* behavior = GetBehavior();
    const auto& layout = behavior ? behavior->GetWindow().GetLayout() : nullptr;
    const Vireo::LayoutObject* object = GetLayoutObject();
    if (!IsLayoutMode() || !button || !layout || !object
        || DesignLayoutObjectBehavior::GetCurrentTool(behavior->GetWindow()) != DesignLayoutObjectBehavior::kPointerTool)
        return LayoutObjectView::HandleDrag(start, current, modifiers);
    // GetLayoutObject gives a const object, so the one to be changed is fetched from the store by
    // its key.
    auto* popover = dynamic_cast<Vireo::PopoverLayoutObject*>(layout->GetObjectStore().GetObject(object->GetKey()));
    if (!popover)
        return LayoutObjectView::HandleDrag(start, current, modifiers);
    const Vireo::CoordRect b = button->ConvertRectToView(button->GetBounds(), this);
    const Vireo::CoordPoint& p = current;
    int32_t edge;
    // Over or under the button the nearer half decides. For a button from 100 to 180 across, with
    // top 20 and height 30, the middle is 35: a pointer at 140, 10 gives above and one at 140, 60
    // gives below. A pointer at x 90 gives left and one at 200 gives right.
    if (b.left < p.x && p.x < b.Right())
        edge = b.top + b.height / 2 > p.y ? Vireo::PopoverLayoutObject::kEdgeAbove : Vireo::PopoverLayoutObject::kEdgeBelow;
    else
        edge = p.x < b.left ? Vireo::PopoverLayoutObject::kEdgeLeft : Vireo::PopoverLayoutObject::kEdgeRight;
    // A drag sends many moves, and only those that change the side cause a new placement.
    if (edge != popover->GetPreferredEdge()) {
        popover->SetPreferredEdge(edge);
        UpdateFrame();
    }
    return true;
}

// The box, and the arrow that stands out of it.
bool PopoverLayoutObjectView::HitTest(const Vireo::CoordPoint& p) const
{
    if (!IsVisible())
        return false;
    if (p.x >= m_box.left && p.y >= m_box.top && p.x < m_box.Right() && p.y < m_box.Bottom())
        return true;
    // The arrow test works relative to the box: with a box at 0, 10, the point 50, 4 becomes 50,
    // -6, which is above the box.
    return PopoverBoxRenderer::PointInArrow(*this, { p.x - m_box.left, p.y - m_box.top });
}

bool PopoverLayoutObjectView::HasEventPriority(const IEvent* event, const Vireo::CoordPoint&) const
{
    if (!event || IsLayoutMode())
        return false;
    // Claims the event only when the view it would go to is this popover or something inside it.
    const IView* hit = GetEventView(*event);
    return hit && (hit == this || hit->IsDescendantOf(this));
}

Vireo::CoordRect PopoverLayoutObjectView::GetDisplayRect() const
{
    Vireo::CoordRect rect = GetBounds();
    if (const IView* close = m_closeButton.get(); close && IsLayoutMode())
        rect = rect.Union(close->GetFrame());
    return rect;
}

Vireo::CoordRect PopoverLayoutObjectView::GetSelectionKnobFrame() const
{
    auto* design = dynamic_cast<DesignLayoutObjectBehavior*>(GetBehavior());
    const IView* parent = GetParent();
    if (!design || !parent)
        return LayoutObjectView::GetSelectionKnobFrame();
    // The box without its arrow, and nothing while the popover is closed.
    if (GetLayoutObject() && !IsPopoverActive()) {
        // Dropped while closed, so that reopening cannot bring back an old frame.
        design->ClearCachedSelectionFrame();
        return {};
    }
    // An empty cached frame stands for one not yet worked out. PositionPopover clears it after
    // each move, and it is filled again here on demand.
    if (design->GetCachedSelectionFrame().IsEmpty())
        design->SetCachedSelectionFrame(ConvertRectToView(GetHostBounds(), parent));
    return design->GetCachedSelectionFrame();
}

void PopoverLayoutObjectView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    // The base handler may let go of the last other reference to this view. This one keeps it
    // alive until the end of the method, so that the orphan test can still be made.
    Vireo::RefCountedObjPtr<PopoverLayoutObjectView> keep(this);
    if (event->button != 1 || IsLayoutMode())
        LayoutObjectView::OnMouseDown(event);
    if (!IsInOrphanedHierarchy())
        HandleEmptySpaceMouseDown(event, false);
}

// Gives the field being edited the press, then shows the field frames unless it was button 1. It
// does nothing for a button in a portal row, and without force it acts only for a row in a part
// outside the main scroll view.
void PopoverLayoutObjectView::HandleEmptySpaceMouseDown(const IMouseButtonDownEvent* event, bool force)
{
    LayoutObjectBehavior* behavior = GetBehavior();
    const LayoutObjectView& row = GetRowView();
    PartsView* parts = row.GetPartsView();
    LayoutView* lv = GetLayoutView();
    if (!behavior || !parts || !lv || IsLayoutMode() || behavior->GetMode() == Vireo::DataEntryView::kPreviewMode)
        return;
    if (row.GetPortalRowOffset() != 0)
        return;
    const LayoutObjectBehavior* rowBehavior = row.GetBehavior();
    if (!force && !(rowBehavior ? rowBehavior : behavior)->IsInPartOutsideOfMainScrollView())
        return;
    // A press beside the popover's objects leaves the field being edited.
    auto* active = dynamic_cast<IActiveObjectView*>(lv->GetActiveObjectView());
    if (!active)
        return;
    // An error other than zero is reported and ends the handling, so no field frames appear.
    if (const int32_t error = active->EnterObject(*parts, event)) {
        LayoutObjectBehavior::ReportError(behavior->GetWindow(), error);
        return;
    }
    // For the other buttons the frames stay up until HideFieldFrames, which runs on mouse up and
    // at the end of tracking.
    if (event && event->button == 1)
        return;
    parts->SetShowFieldFrames(true);
}

void PopoverLayoutObjectView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    HideFieldFrames();
    LayoutObjectView::OnMouseUp(event);
}

void PopoverLayoutObjectView::OnEndMouseTracking()
{
    LayoutObjectView::OnEndMouseTracking();
    // Repeated here because tracking can end without a mouse up, which would leave the frames
    // showing.
    HideFieldFrames();
}

void PopoverLayoutObjectView::HideFieldFrames()
{
    // Goes through the row view, so it reaches the same part on which HandleEmptySpaceMouseDown
    // turned the frames on.
    if (PartsView* parts = GetRowView().GetPartsView(); parts && !IsLayoutMode())
        parts->SetShowFieldFrames(false);
}

bool PopoverLayoutObjectView::ShouldEventBeginMarquee(const IMouseButtonDownEvent* event) const
{
    if (!event || event->clickCount > 1)
        return false;
    // A locked popover cannot be dragged, so a press anywhere on it may start a marquee, even in
    // the title.
    if (IsLocked())
        return true;
    const Vireo::Coord y = ConvertPointFromView(event->rootLocation, nullptr).y;
    // The strip from the top of the box to the top of the contents is kept for dragging. With
    // these at 10 and 34, a press at y 20 starts no marquee and one at 40 does. Without a clip
    // view the strip is empty.
    const Vireo::Coord bandBottom = m_contentsClip ? m_contentsClip->GetFrame().top : GetHostBounds().top;
    return !(y >= GetHostBounds().top && y < bandBottom);
}

int32_t PopoverLayoutObjectView::GetArrowEdge() const
{
    // m_edge keeps its value even without an anchor, so callers that want to know about the arrow
    // should ask here.
    return m_noAnchor ? int32_t(kNoArrow) : m_edge;
}

Vireo::CoordPoint PopoverLayoutObjectView::GetAnchorPoint() const
{
    // Snapped to the nearest pixel corner of the window (one pixel a point).
    const Vireo::CoordPoint atRoot = ConvertPointToView({ m_arrow.x + m_box.left, m_arrow.y + m_box.top }, nullptr);
    // Rounded in window coordinates and converted back. If the view's left edge is at 100.4 and
    // the arrow at 20 in a box at 0, the point 120.4 becomes 120 and the result is 19.6, again
    // relative to the box.
    const Vireo::CoordPoint snapped = ConvertPointFromView({ std::round(atRoot.x), std::round(atRoot.y) }, nullptr);
    return { snapped.x - m_box.left, snapped.y - m_box.top };
}

std::array<Vireo::CoordSize, 4> PopoverLayoutObjectView::GetCornerRadii(const Vireo::CoordRect& rect) const
{
    const RenderStyle* style = GetStyle(rect, Vireo::TNStyle::kSelf, GetState());
    if (!style)
        return {};
    const auto& r = style->Borders().radii;
    // The last two change places: stored radii 1, 2, 3, 4 are returned as 1, 2, 4, 3.
    return { r[0], r[1], r[3], r[2] };
}

Vireo::CoordRect PopoverLayoutObjectView::GetContainingViewBounds() const
{
    // The whole view as seen from the box: with the box at 0, 10 in a frame of 300 by 210 this is
    // 0, -10, 300, 210.
    return { -m_box.left, -m_box.top, GetFrame().width, GetFrame().height };
}

std::string PopoverLayoutObjectView::DebugStr() const
{
    return "PopoverLayoutObjectView " + LayoutObjectView::DebugStr() + (IsPopoverActive() ? " active" : "");
}

std::string PopoverLayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String() const
{
    // The three automation methods here ask the label first, so a popover with a title and its
    // label give the same answers. The base class answers for a popover without one.
    const PopoverLabelView* label = GetLabelView();
    return label ? label->Automation_GetMeaningfulTitleForUserAsUTF8String()
                 : LayoutObjectView::Automation_GetMeaningfulTitleForUserAsUTF8String();
}

std::string PopoverLayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    const PopoverLabelView* label = GetLabelView();
    // The number in this string is the label's view ID, not the popover's.
    return label ? label->Automation_GetAutomationIdentificationAsUTF8String()
                 : LayoutObjectView::Automation_GetAutomationIdentificationAsUTF8String();
}

std::string PopoverLayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String() const
{
    const PopoverLabelView* label = GetLabelView();
    return label ? label->Automation_GetAutomationDescriptionAsUTF8String()
                 : LayoutObjectView::Automation_GetAutomationDescriptionAsUTF8String();
}
