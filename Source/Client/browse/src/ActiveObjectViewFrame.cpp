// Frame, growth and scrolling of the active object view.
#include "browse/ActiveObjectView.h"

#include "browse/ActiveObject.h"
#include "browse/FieldBoundaryView.h"

#include "browse/ActiveTextView.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PanelLabelView.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/PortalLayoutObjectView.h"
#include "DesignSurface/TabLayoutObjectView.h"
#include "DesignSurface/TabPanelLayoutObjectView.h"
#include "DesignSurface/TextLayoutObjectView.h"
#include "docwindow/NotificationConsolidator.h"
#include "docwindow/TNDocWindow.h"

#include "text/TextView.h"
#include "text/XInteractiveText.h"

#include "Lattice/NativeViewHost.h"
#include "Lattice/ScrollView.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <cmath>

namespace {

using DEV = Vireo::DataEntryView;
// A size closer than this to the current one leaves the frame as it is.
constexpr double kGrowthThreshold = double(0.9f);
constexpr int kJustifyCentre = 2;
constexpr int kJustifyRight = 3;
constexpr int32_t kNoticeValueChanged = 7;
constexpr int32_t kNoticeScrolled = 8;

// Null when no ancestor is a ScrollView. The callers test for that, since a view outside a scroll
// view is a normal case here.
ScrollView* AncestorScrollView(const IView& view)
{
    return dynamic_cast<ScrollView*>(view.GetAncestorView([](IView* v) { return dynamic_cast<ScrollView*>(v) != nullptr; }));
}

// Scrolls the nearest scroll view so that the view's bounds can be seen.
void ScrollToVisible(IView& view)
{
    ScrollView* scroll = AncestorScrollView(view);
    IView* document = scroll ? scroll->GetDocumentView() : nullptr;
    if (!document)
        return;
    // The rect is converted to the document view's coordinates so that it can be compared with the
    // scroll position. From the scroll view's bounds only the size is used.
    const Vireo::CoordRect r = view.ConvertRectToView(view.GetBounds(), document);
    const Vireo::CoordRect visible = scroll->GetBounds();
    Vireo::CoordPoint at = scroll->GetScrollPosition();
    // The far edge is tested before the near one, so a view larger than the visible area ends up
    // showing its top left. With a top of 100, a bottom of 500, a visible height of 300 and a
    // position of 0, the first test gives 200 and the second brings it back to 100.
    if (r.Bottom() > at.y + visible.height)
        at.y = r.Bottom() - visible.height;
    if (r.top < at.y)
        at.y = r.top;
    if (r.Right() > at.x + visible.width)
        at.x = r.Right() - visible.width;
    if (r.left < at.x)
        at.x = r.left;
    if (!(at == scroll->GetScrollPosition()))
        scroll->ScrollTo(at, true);
}

}

// Places the view and its clone for an object whose own box is frame. That box is kept in
// m_objectFrame because the view's frame may be widened below, and the growth methods must
// calculate from the box alone.
void SetActiveViewFrame(ActiveObjectView& view, const Vireo::CoordRect& frame)
{
    view.m_objectFrame = frame;
    const Vireo::CoordRect local { 0, 0, frame.width, frame.height };
    LayoutObjectView* clone = view.m_clone.get();
    view.SetFrame(frame);
    // Bounds that an earlier shadow widened go back to the frame's.
    if (view.m_explicitBounds)
        view.SetExplicitBounds(local);
    if (!clone)
        return;
    // The clone is a child placed at the view's origin, so it takes the local rect and not the
    // frame.
    clone->SetFrame(local);
    if (view.m_explicitBounds)
        clone->SetExplicitBounds(local);
    // The host bounds stay at the plain box: the widening further down does not set them again.
    clone->SetHostBounds(local);
    // The outer shadow is drawn only inside both views' bounds. Bounds that
    // start at minus the outsets move the content, so the frames grow by the
    // same outsets and the object stays where it was. A text its style
    // raises reaches above the box by the raise in the same way.
    Vireo::CoordRect shadow = clone->GetShadowRect();
    // With a raise of 4 on a box of 100 by 20, the rect joined in is { 0, -4, 100, 24 }: it starts
    // higher and still ends at the box's bottom.
    if (const auto* text = dynamic_cast<const TextLayoutObjectView*>(clone))
        if (const double raise = text->Raise(); raise > 0)
            shadow = shadow.Union({ 0, -raise, frame.width, frame.height + raise });
    // Example: a box at 50, 40 with a shadow rect of { -3, -3, 106, 26 } gives a view frame of {
    // 47, 37, 106, 26 }. Local point 0, 0 now lies 3 inside that frame, so it is still at 50, 40.
    // The flag stays set afterwards, which makes the next call put the bounds back to the box
    // first.
    if (!(shadow == local)) {
        view.m_explicitBounds = true;
        view.SetExplicitBounds(shadow);
        view.SetFrame({ frame.left + shadow.left, frame.top + shadow.top, shadow.width, shadow.height });
        clone->SetExplicitBounds(shadow);
        clone->SetFrame(shadow);
    }
    clone->LayoutComponentsIfNeeded(true);
}

// Copies the source view's place on the layout to this view and returns it in the host's
// coordinates. An empty rect means that the source is missing, is outside its host or has no
// behavior; the frame is then left as it was.
Vireo::CoordRect ActiveObjectView::UpdateFrameFromLayoutObjectModel(bool initial)
{
    IView* host = m_source ? GetHostForView(m_source.get()) : nullptr;
    if (!host || !m_source->IsDescendantOf(host) || !m_source->GetBehavior())
        return {};
    // The size comes from the unrotated bounds, but the position comes from the source's frame.
    // That frame is relative to the parent, which is why the conversion to the host starts at the
    // parent.
    Vireo::CoordRect rect = m_source->GetBehavior()->GetLayoutObjectUnrotatedBounds();
    rect.left = m_source->GetFrame().left;
    rect.top = m_source->GetFrame().top;
    if (IView* parent = m_source->GetParent())
        rect = parent->ConvertRectToView(rect, host);
    // Once text is being edited, the change of frame is bracketed as an active resize of the text
    // view. The pointer is fetched once so that the begin and the end reach the same view.
    if (!initial && HasInteractiveText()) {
        TextView* text = m_activeText ? m_activeText->GetTextView() : nullptr;
        if (text)
            text->BeginActiveResizing();
        SetNewActiveObjectFrameForText(rect);
        if (text)
            text->EndActiveResizing();
    } else
        SetActiveViewFrame(*this, rect);
    // The boundary view takes the source's frame as it is, relative to the source's parent, and
    // not the converted rect.
    if (IView* boundary = m_boundary.get())
        boundary->SetFrame(m_source->GetFrame());
    return rect;
}

void ActiveObjectView::SetNewActiveObjectFrameForText(const Vireo::CoordRect& rect)
{
    SetActiveViewFrame(*this, rect);
    const Vireo::LayoutObject* object = m_clone ? m_clone->GetLayoutObject() : nullptr;
    // The frame has to be set before this, because the expanded bounds are worked out by
    // converting through the clone where it now lies.
    if (ScrollView* scroll = AncestorScrollView(*this); scroll && object && object->GetRotation() != 0)
        if (IView* document = scroll->GetDocumentView())
            document->SetExplicitBounds(GetExpandedDocumentBoundsDueToRotatedObject());
}

// Gives the document's bounds, extended to the right and downwards as far as the rotated object
// reaches. Left and top are not moved. Bounds of 800 by 600 with an object reaching down to 640
// become 800 by 640. Without rotation the present bounds come back unchanged.
Vireo::CoordRect ActiveObjectView::GetExpandedDocumentBoundsDueToRotatedObject() const
{
    ScrollView* scroll = AncestorScrollView(*this);
    IView* document = scroll ? scroll->GetDocumentView() : nullptr;
    if (!document)
        return {};
    Vireo::CoordRect bounds = document->GetBounds();
    const Vireo::LayoutObject* object = m_clone ? m_clone->GetLayoutObject() : nullptr;
    if (!object || object->GetRotation() == 0 || !m_clone->GetBehavior())
        return bounds;
    const Vireo::CoordRect unrotated = m_clone->GetBehavior()->GetLayoutObjectUnrotatedBounds();
    const Vireo::CoordRect r = m_clone->ConvertRectToView({ 0, 0, unrotated.width, unrotated.height }, document);
    if (r.Bottom() > bounds.Bottom())
        bounds.height += r.Bottom() - bounds.Bottom();
    if (r.Right() > bounds.Right())
        bounds.width += r.Right() - bounds.Right();
    return bounds;
}

// The space the box keeps around its text in one direction. A box of 100 around a text of 96 gives
// 4. When the text is the larger one, Layout mode gives 2 and the other modes give 0, so the
// result is not negative.
double ActiveObjectView::TextInset(double outer, double text) const
{
    if (!m_clone || !m_activeText->GetParent())
        return 0;
    const double diff = outer - text;
    if (m_window.GetUserMode() == DEV::kLayoutMode && diff < 0)
        return 2;
    return std::max(0.0, diff);
}

double ActiveObjectView::GetActiveObjectToTextWidthDiff() const
{
    return TextInset(m_objectFrame.width, m_activeText->GetFrame().width);
}

double ActiveObjectView::GetActiveObjectToTextHeightDiff() const
{
    return TextInset(m_objectFrame.height, m_activeText->GetFrame().height);
}

// Takes the width the text wants and returns the width the object has afterwards, or 0 when there
// is no parent, interactive text or source to work with.
double ActiveObjectView::RequestNewWidth(double width, int justification)
{
    IView* parent = GetParent();
    if (!parent || !HasInteractiveText() || !m_source)
        return 0;
    const Vireo::CoordRect current = m_objectFrame;
    // Rounded up so that the text is not cut by a fraction: a text of 80.3 with an inset of 4 asks
    // for 85. An object already 84.2 wide is within the threshold and stays as it is.
    const double wanted = std::ceil(width + GetActiveObjectToTextWidthDiff());
    if (std::fabs(current.width - wanted) <= kGrowthThreshold)
        return current.width;
    Vireo::CoordRect rect = current;
    rect.width = wanted;
    // The edge or middle that the text is aligned to stays in place. Growing from 50 to 70 with
    // left at 100 moves left to 90 when centred and to 80 at the right; other alignments grow to
    // the right from 100.
    if (justification == kJustifyCentre)
        rect.left = current.left + (current.width - wanted) / 2;
    else if (justification == kJustifyRight)
        rect.left = current.left - (wanted - current.width);
    // Only the position is limited, not the width: an object that would start at -5 starts at 0
    // and reaches 5 further to the right.
    rect.left = std::max(0.0, double(rect.left));
    SetNewActiveObjectFrameForText(rect);
    return wanted;
}

// The wanted height passes through its limits in a fixed order: the host's bottom, the present
// height, native views below, then the portal's rows. The portal comes last, so its limit holds
// even against the present height.
double ActiveObjectView::RequestNewHeight(double height)
{
    IView* parent = GetParent();
    if (!parent || !HasInteractiveText() || !m_source)
        return 0;
    const Vireo::CoordRect current = m_objectFrame;
    const double wanted = std::ceil(height + GetActiveObjectToTextHeightDiff());
    if (std::fabs(current.height - wanted) <= kGrowthThreshold)
        return current.height;
    Vireo::CoordRect rect = current;
    rect.height = wanted;
    IView* host = GetHostForView(m_source.get());
    if (host) {
        const Vireo::CoordRect b = host->ConvertRectToView(host->GetBounds(), parent);
        // The top stays fixed, so the limit is on the height: with a top of 500 and a host bottom
        // of 600, a wanted 150 becomes 100.
        rect.height = std::min(double(rect.height), b.Bottom() - rect.top);
    }
    // In Layout mode these limits do not apply, and the object may also become shorter than it
    // was.
    if (m_window.GetUserMode() != DEV::kLayoutMode) {
        // Never shorter than the field on its layout.
        if (current.height > rect.height)
            rect.height = current.height;
        else if (rect.height > current.height && host) {
            // A growing field stops above a native view below it.
            IView::TraverseViewAndDescendants(host, [&](IView* v) {
                auto* native = dynamic_cast<NativeViewHost*>(v);
                // Native views that belong to the clone are part of the growing object itself and
                // must not stop it.
                if (!native || (m_clone && (static_cast<IView*>(native) == m_clone.get() || native->IsDescendantOf(m_clone.get()))))
                    return;
                const Vireo::CoordRect nb = native->ConvertRectToView(native->GetBounds(), parent);
                if (nb.Intersect(rect).IsEmpty())
                    return;
                // A view that already began above the old bottom is ignored. With a top of 100, an
                // old bottom of 120 and a native view at 150, a rect reaching 180 is cut to a
                // height of 50. Since rect is captured by reference, later views are tested
                // against the height already cut.
                if (nb.top > current.Bottom() && rect.Bottom() > nb.top)
                    rect.height = nb.top - rect.top;
            });
        }
        // A field of a portal row stops at the bottom of the portal's rows.
        auto* portal = dynamic_cast<PortalLayoutObjectView*>(
            m_source->GetAncestorView([](IView* v) { return dynamic_cast<PortalLayoutObjectView*>(v) != nullptr; }));
        if (ScrollView* scroll = portal && portal->GetLayoutObject() ? portal->GetScrollView() : nullptr) {
            const Vireo::CoordRect b = scroll->ConvertRectToView(scroll->GetBounds(), parent);
            rect.height = std::min(double(rect.height), b.Bottom() - rect.top);
        }
    }
    SetNewActiveObjectFrameForText(rect);
    return rect.height;
}

// Brings the active object into sight, or notes that it still has to be done when no view for it
// is in place yet.
void ActiveObjectView::ScrollActiveViewToVisible(bool force)
{
    ActiveObject* active = GetActiveObject();
    if (m_scrollGuard || !active || active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveNothing)
        return;
    // The notices and the scrolling below may lead back here; the guard makes such an inner call
    // return at once.
    const bool guard = std::exchange(m_scrollGuard, true);
    if (active->GetPortalKey() != Vireo::LayoutObject::kNoObjectKey)
        if (LayoutObjectRenderProxyManager* manager = m_window.GetLayoutObjectRenderProxyManager())
            manager->NotifyChangeInActiveRelatedRow(active->GetPortalKey(), m_window.GetCurrentRecordID());
    // The clone is preferred to the source, and either one counts only while it is not in an
    // orphaned hierarchy.
    LayoutObjectView* target = m_clone && !m_clone->IsInOrphanedHierarchy() ? m_clone.get()
        : m_source && !m_source->IsInOrphanedHierarchy() ? m_source.get() : nullptr;
    if (target) {
        // Without force, a view of which some part is visible is left where it is.
        if (force || target->GetVisibleBounds().IsEmpty())
            ScrollToVisible(*target);
        m_pendingScroll = 0;
    } else {
        // 2 stands for a forced scroll still to be done, 1 for an unforced one, and 0 is written
        // once a target was found.
        m_pendingScroll = force ? 2 : 1;
        const int16_t mode = m_window.GetUserMode();
        if ((mode == DEV::kBrowseMode || mode == DEV::kFindMode) && m_window.GetViewStyle() != DEV::kFormView)
            m_window.GetConsolidator().NeedsToScrollActiveIntoView(!force);
    }
    if (LayoutObjectView* shown = m_clone ? m_clone.get() : m_source.get()) {
        PostNotice(shown, kNoticeScrolled);
        PostNotice(shown, kNoticeValueChanged);
    }
    m_scrollGuard = guard;
}

void ActiveObjectView::SaveScrollPosition()
{
    // Asked while the views are taken down: the copy may be uninstalled already.
    const ActiveObject* active = GetActiveObject();
    if (!m_clone || !active || active->GetActiveKind() != Vireo::ActiveObjectBase::kActiveText || !active->GetText())
        return;
    // Only the vertical offset of the text is kept; the horizontal part is saved as 0.
    m_savedScroll = { 0, double(active->GetText()->GetScrollOffset()) };
}

IView* ActiveObjectView::Automation_GetFocus() const
{
    if (m_window.GetUserMode() == DEV::kLayoutMode) {
        LayoutView* layout = GetLayoutView();
        const auto& model = m_window.GetLayout();
        if (!layout || !model)
            return nullptr;
        const Vireo::LayoutObjectStore& store = model->GetObjectStore();
        // The first selected object in store order that has a view is the answer. A selected
        // object without one is passed over.
        for (size_t i = 0; i < store.Count(); ++i)
            if (const Vireo::LayoutObject& object = store.GetObjectAt(i); object.HasFlag(Vireo::LayoutObject::kSelected))
                if (IView* view = layout->GetView(object.GetKey(), 1))
                    return view;
        return nullptr;
    }
    if (IView* shown = m_clone ? m_clone.get() : m_source.get()) {
        // A tab control answers its front panel's label, a panel its own.
        if (auto* tabs = dynamic_cast<TabLayoutObjectView*>(shown))
            return tabs->GetActivePanel() ? tabs->GetActivePanel()->GetLabelView() : nullptr;
        if (auto* panel = dynamic_cast<TabPanelLayoutObjectView*>(shown))
            return panel->GetLabelView();
        return shown;
    }
    const ActiveObject* active = GetActiveObject();
    const auto& model = m_window.GetLayout();
    const Vireo::LayoutObject* object = active && model ? model->GetObjectStore().GetObject(active->GetObjectKey()) : nullptr;
    LayoutView* layout = GetLayoutView();
    // With neither clone nor source, a popover button can still have the focus, through the
    // layout's active popover.
    if (object && layout && object->GetKind() == Vireo::LayoutObject::kPopoverButton)
        return layout->GetActivePopoverView();
    return nullptr;
}
