/*
 * Lies over a segmented bar, draws a ring around some of its segments and decides where mouse
 * events in layout mode go. HitTest takes points only in layout mode, and ViewUnder switches that
 * off briefly to find what lies below. Press, release and drag start are then passed to the bar or
 * to the view found. The press time kept by OnMouseDown is what OnMouseDragBegin later hands to
 * the bar, so the press must come first.
 */
#include "DesignSurface/SegmentsOverlayView.h"

#include "DesignSurface/ButtonLayoutObjectView.h"
#include "FocusRing.h"
#include "DesignSurface/LayoutObjectBehavior.h"
#include "DesignSurface/SegmentedBarLayoutObjectView.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IEvent.h"
#include "Trellis/LayoutObject.h"

#include <utility>

namespace {

uint32_t Milliseconds(const IEvent& event)
{
    // The step through 64 bits makes large times wrap; converting an oversized floating value
    // straight to 32 bits is undefined. A timestamp of 5000000 gives 5000000000, which wraps to
    // 705032704.
    return uint32_t(uint64_t(event.timestamp * 1000));
}

bool IsPopoverButton(const ButtonLayoutObjectView& view)
{
    const Vireo::LayoutObject* object = view.GetLayoutObject();
    return object && object->GetKind() == Vireo::LayoutObject::kPopoverButton;
}

}

bool SegmentsOverlayView::HasKeyboardFocus(const ButtonLayoutObjectView& segment)
{
    const LayoutObjectBehavior* b = segment.GetBehavior();
    return b && (b->HasStateOn(Vireo::TNStyle::kFocus) || b->IsActiveObject(false));
}

bool SegmentsOverlayView::HitTest(const Vireo::CoordPoint& localPoint) const
{
    return m_hitTesting && m_bar.IsLayoutMode() && BaseBackedView::HitTest(localPoint);
}

IView* SegmentsOverlayView::ViewUnder(const Vireo::CoordPoint& rootPoint)
{
    // With the flag off HitTest refuses every point, so the search cannot end at this overlay.
    const bool saved = std::exchange(m_hitTesting, false);
    IView* hit = EventSystem::HitTestFrom(&m_bar, rootPoint);
    m_hitTesting = saved;
    return hit;
}

ButtonLayoutObjectView* SegmentsOverlayView::SegmentOf(IView* view)
{
    for (IView* v = view; v; v = v->GetParent())
        if (auto* segment = dynamic_cast<ButtonLayoutObjectView*>(v))
            return segment;
    return nullptr;
}

// Layout mode outlines the selected segments; browse mode the one the
// keyboard stands on.
void SegmentsOverlayView::DrawView(IGraphics& g, const Vireo::CoordRect&)
{
    const bool layoutMode = m_bar.IsLayoutMode();
    const IView* container = GetParent();
    for (const auto& [key, info] : m_bar.GetSegments()) {
        if (!info.view || !(layoutMode ? info.view->IsSelected() : HasKeyboardFocus(*info.view)))
            continue;
        // Segment frames are in the coordinates of the overlay's parent.
        Vireo::CoordRect r = container ? container->ConvertRectToView(info.frame, this) : info.frame;
        r.Inset(3, 3);
        StrokeFocusRing(g, r);
    }
}

void SegmentsOverlayView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    // Stored before any early return, so a drag after a press that only selected the bar still has
    // its time.
    m_pressTime = Milliseconds(*event);
    // Until the bar or one of its segments is selected a press selects the
    // bar itself (selecting a segment leaves the bar unselected here).
    const Vireo::LayoutObject* bar = m_bar.GetLayoutObject();
    bool selected = bar && bar->HasFlag(Vireo::LayoutObject::kSelected);
    for (const auto& [key, info] : m_bar.GetSegments())
        selected = selected || (info.view && info.view->IsSelected());
    if (!bar || !selected || bar->GetOwningGroup()) {
        PassEventToView(&m_bar, *event);
        return;
    }
    if (event->button == 0 && event->clickCount <= 1) {
        // The drag handler needs the location in the bar's coordinates, so a copy is changed and
        // the original goes on to the target below.
        IMouseButtonDownEvent local = *event;
        local.location = m_bar.ConvertPointFromView(event->rootLocation, nullptr);
        m_bar.DragHandlerView::OnMouseDown(&local);
    }
    if (IView* target = ViewUnder(event->rootLocation))
        PassEventToView(target, *event);
}

void SegmentsOverlayView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event)
        return;
    IView* target = &m_bar;
    // A double click on a selected popover segment is the segment's own.
    if (event->button == 0 && event->clickCount == 2) {
        // With nothing under the pointer SegmentOf gets null and returns null, and the bar
        // receives the event.
        ButtonLayoutObjectView* segment = SegmentOf(ViewUnder(event->rootLocation));
        if (segment && segment->IsSelected() && IsPopoverButton(*segment))
            target = segment;
    }
    PassEventToView(target, *event);
}

void SegmentsOverlayView::OnMouseDragBegin(const IMouseDragEvent* event)
{
    if (!event)
        return;
    ButtonLayoutObjectView* segment = SegmentOf(ViewUnder(event->rootLocation));
    if (segment && m_bar.CanStartDragReorder(*segment, m_pressTime, Milliseconds(*event)))
        m_bar.StartDragReorder(*segment, m_bar.ConvertPointFromView(event->rootLocation, nullptr));
    PassEventToView(&m_bar, *event);
}
