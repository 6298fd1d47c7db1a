// The knob model of the selection manager and its answers to the
// selection layer and the knob views.
#include "layoutmode/SelectionViewManager.h"

#include "dialogs/DialogSubject.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/SelectionKnobView.h"
#include "layoutmode/SelectionLayer.h"

#include "DesignSurface/LayoutObjectView.h"
#include "DesignSurface/SelectionGlowLayer.h"
#include "DesignSurface/LayoutView.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"

#include <cmath>

// Small knobs are used when the selection is less than three large knobs wide or high. A line is
// judged by its diagonal instead, since a long flat line has almost no height. Its limit is the
// diagonal of a square of three large knobs.
double SelectionViewManager::CalcKnobSize(const Vireo::CoordRect& rect, bool line)
{
    if (line) {
        const float diagonal = std::sqrt(float(rect.width * rect.width + rect.height * rect.height));
        return diagonal < 3 * kKnobSizeLarge * 1.4142135f ? kKnobSizeSmall : kKnobSizeLarge;
    }
    return rect.width < 3 * kKnobSizeLarge || rect.height < 3 * kKnobSizeLarge ? kKnobSizeSmall : kKnobSizeLarge;
}

SelectionKnobView* SelectionViewManager::GetKnob(int32_t hitCode) const
{
    return m_selectionLayer->GetKnobView(hitCode);
}

// Keys without a view are passed over, so an empty selection, or one with no views, counts as all
// locked.
bool SelectionViewManager::AllObjectsLocked() const
{
    for (Vireo::LayoutObject::Key key : m_selected)
        if (LayoutObjectView* view = ViewOf(key); view && !view->IsLocked())
            return false;
    return true;
}

// Only marks the model as out of date. The rectangles are worked out when
// CalcBoundingRectAndUpdateKnobModel next runs, and until then m_hasSelection is false.
void SelectionViewManager::UpdateKnobs()
{
    m_knobsDirty = true;
    m_hasSelection = false;
    m_selectionLayer->UpdateKnobs();
    m_glowLayer->UpdateGlow();
}

// Brings the model up to date before answering, because m_hasSelection means nothing while the
// model is dirty.
bool SelectionViewManager::ShowSelectionKnob()
{
    CalcBoundingRectAndUpdateKnobModel({});
    return m_hasSelection;
}

SelectionKnob SelectionViewManager::GetSelectionKnobOfHitCode(int32_t code) const
{
    // The hit code doubles as the index into m_knobs. Any other code gives a default knob.
    return SelectionKnob::IsKnob(code) && size_t(code) < m_knobs.size() ? m_knobs[size_t(code)] : SelectionKnob {};
}

void SelectionViewManager::CalcBoundingRectAndUpdateKnobModel(const Vireo::CoordPoint& offset)
{
    // A clean model returns at once, so the offset counts only in the first call after UpdateKnobs
    // and can't be added twice.
    if (!m_knobsDirty)
        return;
    m_knobRect = GetSelectionBoundingRect(true);
    m_hasSelection = false;
    for (Vireo::LayoutObject::Key key : m_selected)
        m_hasSelection = m_hasSelection || ViewOf(key);
    // Emptied so that UpdateGradientAngleKnobs, at the end of UpdateSelectionKnobsModel, sets the
    // handles up afresh.
    m_startKnob = m_endKnob = {};
    m_knobsDirty = false;
    if (offset.x != 0 || offset.y != 0)
        for (Vireo::CoordRect* r : { &m_knobRect, &m_startKnob, &m_endKnob }) {
            r->left += offset.x;
            r->top += offset.y;
        }
    UpdateSelectionKnobsModel();
}

// Returns the line if exactly one object is selected and it is a line, or a group whose only
// member is one. Otherwise it returns null.
const Vireo::LayoutObject* SelectionViewManager::GetSingleSelectedLine() const
{
    const Vireo::LayoutObjectStore* store = GetStore();
    if (m_selected.size() != 1 || !store)
        return nullptr;
    const Vireo::LayoutObject* object = store->GetObject(*m_selected.begin());
    if (object && object->GetKind() == Vireo::LayoutObject::kGroup) {
        const std::vector<Vireo::LayoutObject::Key> members = store->GetChildren(object->GetKey());
        object = members.size() == 1 ? store->GetObject(members.front()) : nullptr;
    }
    return object && object->GetKind() == Vireo::LayoutObject::kLine ? object : nullptr;
}

void SelectionViewManager::UpdateSelectionKnobsModel()
{
    if (!m_hasSelection)
        return;
    const bool locked = AllObjectsLocked();
    const Vireo::CoordRect& r = m_knobRect;
    const double side = CalcKnobSize(r, GetSingleSelectedLine() != nullptr);
    const double x = r.left, y = r.top, w = r.width, h = r.height;
    // Ordered by hit code, because the loop below looks the centre up by knob.hitCode.
    const Vireo::CoordPoint centres[SelectionKnob::kKnobCount] = { { x, y }, { x + w / 2, y }, { x + w, y },
        { x, y + h / 2 }, { x + w, y + h / 2 }, { x, y + h }, { x + w / 2, y + h }, { x + w, y + h } };
    for (SelectionKnob& knob : m_knobs) {
        knob.locked = locked;
        const Vireo::CoordPoint& c = centres[knob.hitCode];
        // Whole pixels: the far edge rounded minus the rounded origin.
        const double left = std::round(c.x - side / 2), top = std::round(c.y - side / 2);
        // A centre at 20.4 with a side of 8 gives a left edge of 16 and a right edge of 24, so the
        // width is 8.
        knob.rect = { left, top, std::round(c.x + side / 2) - left, std::round(c.y + side / 2) - top };
    }
    UpdateKnobsVisibilty();
    // Must follow the loop, since the gradient handles copy their size from the first knob.
    UpdateGradientAngleKnobs();
}

void SelectionViewManager::UpdateKnobsVisibilty()
{
    // A line shows only the knobs at its ends.
    const Vireo::LayoutObject* line = GetSingleSelectedLine();
    // A rising line ends at the top right and bottom left, a falling one at the top left and
    // bottom right.
    const bool positive = line && Vireo::LayoutObject::IsLineSlopePositive(line->GetFlags());
    for (SelectionKnob& knob : m_knobs) {
        const int32_t c = knob.hitCode;
        knob.visible = !line
            || (positive ? c == SelectionKnob::kTopRight || c == SelectionKnob::kBottomLeft
                         : c == SelectionKnob::kTopLeft || c == SelectionKnob::kBottomRight);
    }
}

// A locked knob, tab order setup or any tool but the pointer makes the knob let the mouse through.
bool SelectionViewManager::ShouldIgnoreMouseClick(const SelectionKnobView& knob) const
{
    return knob.GetStyle() == SelectionKnobView::kStyleLocked || DialogSubject::IsInTabOrderSetup()
        || m_window.GetControlMgr().GetCurrentTool() != ControlMgr::kPointerTool;
}

void SelectionViewManager::WillDragKnob(SelectionKnobView& knob, const Vireo::CoordPoint&)
{
    if (!WillModifyLayout())
        return;
    // A new drag starts unflipped. UpdateHitKnob compares against these flags, so values left from
    // the last drag would hide a flip.
    m_flippedX = m_flippedY = false;
    WillResizeSelection(knob.GetHitCode());
    m_selectionLayer->SetHitKnob(knob.GetHitCode());
}

void SelectionViewManager::DraggingKnob(SelectionKnobView&, const Vireo::CoordPoint& start,
    const Vireo::CoordPoint& current, uint64_t modifiers)
{
    ResizeSelection(start, current, modifiers);
}

void SelectionViewManager::DidDragKnob(SelectionKnobView&, const Vireo::CoordPoint&, const Vireo::CoordPoint&, uint64_t)
{
    DidResizeSelection();
    m_selectionLayer->SetHitKnob(SelectionKnob::kNoKnob);
}

IView* SelectionViewManager::GetEventViewForSelectionKnobView() const { return GetLayoutView(); }

// At a zoom of 1 or more the knobs are drawn without antialiasing; below that they are smoothed.
bool SelectionViewManager::ShouldDrawSharpKnob() const { return m_window.GetScaleSetting() >= 1; }

// Tracks which knob is under the mouse when a resize turns the selection over. It works from the
// knob and rectangle the resize began with, not the last flipped knob, so dragging back restores
// the first one.
void SelectionViewManager::UpdateHitKnob(const Vireo::CoordPoint& delta)
{
    // The dragged edge has passed the one opposite it.
    const int32_t code = m_resizeCode;
    const Vireo::XRect& s = m_resizeStart;
    // With left 100 and right 200, a left knob moved by 130 stands at 230 and is flipped; at
    // exactly 200 it isn't. Top and bottom are ruled out first, because IsLeftSideKnob accepts
    // them.
    const bool flippedX = code == SelectionKnob::kTop || code == SelectionKnob::kBottom ? false
        : SelectionKnob::IsLeftSideKnob(code)                                      ? s.left + delta.x > s.right
                                                                                   : s.right + delta.x < s.left;
    // Left and right are ruled out first for the same reason: IsTopSideKnob accepts them.
    const bool flippedY = code == SelectionKnob::kLeft || code == SelectionKnob::kRight ? false
        : SelectionKnob::IsTopSideKnob(code)                                         ? s.top + delta.y > s.bottom
                                                                                     : s.bottom + delta.y < s.top;
    if (flippedX == m_flippedX && flippedY == m_flippedY)
        return;
    m_flippedX = flippedX;
    m_flippedY = flippedY;
    m_selectionLayer->SetHitKnob(SelectionKnob::GetFlippedKnob(code, flippedX, flippedY));
}
