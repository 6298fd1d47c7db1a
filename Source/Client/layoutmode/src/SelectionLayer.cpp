/*
 * Shows the selection over a layout: handle views as children of the layer, and the marquee, two
 * frames and the line between the gradient handles painted in DrawView. Init comes first, since it
 * stores the source and creates the handles. UpdateKnobs then asks that source for each handle's
 * frame, lock and visibility, and attaches or removes the views. SetDrawMarqueeSelection and
 * SetDrawFrames store geometry and mark areas dirty, and DrawView paints from that stored state.
 */
#include "layoutmode/SelectionLayer.h"

#include "layoutmode/GradientAngleKnobView.h"
#include "layoutmode/ISelectionKnobViewDelegate.h"
#include "layoutmode/ISelectionLayerSource.h"
#include "layoutmode/SelectionKnob.h"
#include "layoutmode/SelectionKnobView.h"
#include "ViewZoom.h"

#include "Lattice/IGraphics.h"
#include "Lattice/ITopLevelViewBackEnd.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

const igColor SelectionLayer::kSelectionKnobColorFill { 1.0f, 1.0f, 1.0f, 0.5f };
const igColor SelectionLayer::kSelectionKnobColorLocked { 0.0f, 0.0f, 0.0f, 0.5f };

namespace {

// Rounds the edges and derives the size from them, so rectangles that share an edge still share it
// afterwards. Left 0.4 with width 1.2 has its right edge at 1.6 and becomes left 0, width 2;
// rounding the width alone would give 1.
Vireo::CoordRect Rounded(const Vireo::CoordRect& r)
{
    const double left = std::round(r.left), top = std::round(r.top);
    return { left, top, std::round(r.Right()) - left, std::round(r.Bottom()) - top };
}

// Adds one unit on every side, so {10, 10, 5, 5} becomes {9, 9, 7, 7}. A stroke is centred on its
// path and half of it lies outside the rectangle, so a dirty area of the bare rectangle would
// leave that half behind.
Vireo::CoordRect Grown(const Vireo::CoordRect& r)
{
    return { r.left - 1, r.top - 1, r.width + 2, r.height + 2 };
}

void SetAntialias(IGraphics& graphics, bool on)
{
    if (cairo_t* cr = graphics.GetCairoContext())
        cairo_set_antialias(cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

}

SelectionLayer::SelectionLayer() = default;

SelectionLayer::~SelectionLayer()
{
    ReleaseKnobViews();
}

void SelectionLayer::Init(ISelectionLayerSource* source, ISelectionKnobViewDelegate* knobDelegate,
    IGradientAngleKnobViewDelegate* gradientDelegate)
{
    m_source = source;
    // Init may run again. The old handles go first, or the list would hold two views for one hit
    // code and GetKnobView would find the older.
    ReleaseKnobViews();
    for (int32_t code = SelectionKnob::kTopLeft; code < SelectionKnob::kKnobCount; ++code)
        m_knobs.push_back(CreateSelectionKnobViewWithHitCode(code, knobDelegate));
    // Gradient handles of an earlier Init leave their parent before the pointers below are
    // overwritten, since afterwards the layer could no longer reach them.
    for (auto* knob : { &m_roundKnob, &m_squareKnob })
        if (*knob)
            (*knob)->RemoveFromParent();
    m_roundKnob = CreateGradientAngleKnobView(true, gradientDelegate);
    m_squareKnob = CreateGradientAngleKnobView(false, gradientDelegate);
}

Vireo::RefCountedObjPtr<SelectionKnobView> SelectionLayer::CreateSelectionKnobViewWithHitCode(int32_t code,
    ISelectionKnobViewDelegate* delegate)
{
    auto knob = Vireo::MakeRefCounted<SelectionKnobView>(delegate);
    if (delegate)
        knob->SetEventView(delegate->GetEventViewForSelectionKnobView());
    knob->SetHitCode(code);
    return knob;
}

Vireo::RefCountedObjPtr<GradientAngleKnobView> SelectionLayer::CreateGradientAngleKnobView(bool round,
    IGradientAngleKnobViewDelegate* delegate)
{
    return Vireo::MakeRefCounted<GradientAngleKnobView>(round, delegate);
}

void SelectionLayer::ReleaseKnobViews()
{
    for (auto& knob : m_knobs)
        knob->RemoveFromParent();
    // Cleared only after the handles have left their parent, because the list is how the layer
    // finds them.
    m_knobs.clear();
}

// Gives null before Init and for a code no handle has. The pointer is borrowed: ReleaseKnobViews
// drops the reference behind it.
SelectionKnobView* SelectionLayer::GetKnobView(int32_t code) const
{
    for (const auto& knob : m_knobs)
        if (knob->GetHitCode() == code)
            return knob.get();
    return nullptr;
}

GradientAngleKnobView* SelectionLayer::GetGradientKnob(bool round) const
{
    return round ? m_roundKnob.get() : m_squareKnob.get();
}

// Highlights the handle with this code and turns the others off; a code that no handle has turns
// all of them off. Handles already in the right state are not redrawn.
void SelectionLayer::SetHitKnob(int32_t code)
{
    for (const auto& knob : m_knobs) {
        const bool on = knob->GetHitCode() == code;
        if (knob->IsHighlighted() == on)
            continue;
        knob->SetHighlighted(on);
        knob->NeedsDisplay();
    }
}

void SelectionLayer::UpdateKnobs()
{
    if (!m_source)
        return;
    const bool show = m_source->ShowSelectionKnob();
    Vireo::CoordRect area;
    // Joins a frame to the area. The zero rectangle counts as "nothing yet" and is left out, so a
    // handle that was never placed does not take part in the union.
    auto join = [&area](const Vireo::CoordRect& r) {
        if (r != Vireo::CoordRect {})
            area = area == Vireo::CoordRect {} ? r : area.Union(r);
    };
    for (const auto& knob : m_knobs) {
        // The frame is read before SetFrame changes it, so the area covers the place the handle is
        // leaving.
        join(knob->GetFrame());
        if (!show) {
            knob->RemoveFromParent();
            continue;
        }
        const SelectionKnob record = m_source->GetSelectionKnobOfHitCode(knob->GetHitCode());
        knob->SetFrame(record.rect);
        knob->SetStyle(record.locked ? SelectionKnobView::kStyleLocked : SelectionKnobView::kStyleNormal);
        knob->SetDefaultCursorEnabled(!record.locked && SelectionKnob::IsKnob(knob->GetHitCode()));
        knob->SetVisible(record.visible);
        // Adding a child again would end a drag it is tracking.
        if (knob->GetParent() != this)
            AddChild(knob.get());
    }
    if (area != Vireo::CoordRect {})
        area = Grown(area);
    for (GradientAngleKnobView* knob : { m_roundKnob.get(), m_squareKnob.get() })
        if (knob)
            join(knob->GetFrame());
    if (area != Vireo::CoordRect {})
        NeedsDisplayInRect(area);
    // The gradient handles exist only after Init, and the code below uses both without a further
    // test.
    if (!m_roundKnob || !m_squareKnob)
        return;
    if (show && m_source->ShouldShowGradientAngleKnobView()) {
        Vireo::CoordRect shown;
        for (GradientAngleKnobView* knob : { m_roundKnob.get(), m_squareKnob.get() }) {
            knob->SetFrame(m_source->GetGradientAngleKnob(knob->IsRound()));
            if (knob->GetParent() != this)
                AddChild(knob);
            // The union of both frames also holds the line DrawView strokes between their centres,
            // so one dirty rectangle serves handles and line.
            shown = shown == Vireo::CoordRect {} ? knob->GetFrame() : shown.Union(knob->GetFrame());
        }
        NeedsDisplayInRect(shown);
        return;
    }
    for (GradientAngleKnobView* knob : { m_roundKnob.get(), m_squareKnob.get() }) {
        knob->RemoveFromParent();
        // With its frame emptied, a hidden handle adds nothing to the area of the next update.
        knob->SetFrame({});
    }
}

void SelectionLayer::SetDrawMarqueeSelection(const Vireo::CoordRect& rect, uint64_t flags)
{
    // The dirty area covers the old and the new marquee. From {0, 0, 10, 10} to {0, 0, 20, 5} the
    // union is {0, 0, 20, 10}, grown to {-1, -1, 22, 12}. An empty new rectangle leaves the old
    // area dirty, which erases the marquee.
    Vireo::CoordRect dirty = m_marquee;
    if (dirty.IsEmpty())
        dirty = rect;
    else if (!rect.IsEmpty())
        dirty = dirty.Union(rect);
    if (!dirty.IsEmpty())
        NeedsDisplayInRect(Grown(dirty));
    m_marquee = rect;
    m_marqueeFlags = flags;
}

void SelectionLayer::SetDrawFrames(const Vireo::CoordRect& first, const Vireo::CoordRect& second, uint32_t edges)
{
    m_first = Rounded(first);
    m_second = Rounded(second);
    m_edges = edges;
    NeedsDisplayInRect(GetVisibleBounds());
    // A drag shows its frames at once, not at the next pass of the run loop.
    if (m_first != Vireo::CoordRect {} && m_second != Vireo::CoordRect {})
        if (ITopLevelViewBackEnd* top = GetTopLevelBackEnd())
            top->UpdateViewsForPendingDisplay(false);
}

void SelectionLayer::DrawView(IGraphics& graphics, const Vireo::CoordRect&)
{
    // The line width is divided by the zoom, so lines keep their thickness on screen: at a zoom of
    // 2 the width is 0.5.
    const double w = 1 / ViewZoom(*this);
    graphics.SaveState();
    if (m_marquee != Vireo::CoordRect {} && !m_marquee.IsEmpty()) {
        graphics.SetFillColor((m_marqueeFlags & kMarqueeDark) ? kSelectionKnobColorLocked : kSelectionKnobColorFill);
        graphics.FillRect(m_marquee);
        SetAntialias(graphics, false);
        graphics.SetStrokeColor(igColor::kBlack);
        graphics.SetLineWidth(w);
        graphics.StrokeRect(m_marquee);
    }
    if (m_first.width > 0 && m_first.height > 0) {
        SetAntialias(graphics, false);
        graphics.SetLineWidth(w);
        graphics.SetStrokeColor(igColor::kBlack);
        const Vireo::CoordRect& r = m_first;
        if (m_edges & kTopEdge)
            graphics.StrokeLine({ r.left, r.top }, { r.Right(), r.top });
        if (m_edges & kLeftEdge)
            graphics.StrokeLine({ r.left, r.top }, { r.left, r.Bottom() });
        if (m_edges & kBottomEdge)
            graphics.StrokeLine({ r.left, r.Bottom() }, { r.Right(), r.Bottom() });
        if (m_edges & kRightEdge)
            graphics.StrokeLine({ r.Right(), r.top }, { r.Right(), r.Bottom() });
    }
    // The second frame gets its whole outline; m_edges applies to the first one only.
    if (m_second.width > 0 && m_second.height > 0) {
        graphics.SetLineWidth(w);
        graphics.SetStrokeColor(igColor::kBlack);
        graphics.StrokeRect(m_second);
    }
    // The line from the start handle's centre to the end handle's.
    if (m_roundKnob && m_squareKnob && m_roundKnob->GetParent() == this) {
        // This line may be slanted, so smoothing is turned on again after the straight lines above
        // turned it off.
        SetAntialias(graphics, true);
        graphics.SetStrokeColor({ 0.6f, 0.6f, 0.6f, 1.0f });
        graphics.SetLineWidth(w);
        const Vireo::CoordRect& a = m_roundKnob->GetFrame();
        const Vireo::CoordRect& b = m_squareKnob->GetFrame();
        graphics.StrokeLine({ a.left + a.width / 2, a.top + a.height / 2 }, { b.left + b.width / 2, b.top + b.height / 2 });
    }
    graphics.RestoreState();
}
