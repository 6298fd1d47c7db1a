/*
 * Lays out and draws a scroll bar and decides which mouse events it keeps. CalcAllPartRects places
 * the arrows and the track, then CalcThumbPartRects divides the track by the visible proportion
 * and the value. Drawing works part by part and depends on whether the bar is enabled and has
 * something to scroll. A press that belongs to the parent is passed on, and m_passedOn makes its
 * release follow.
 */
#include "DesignSurface/ScrollBar.h"

#include "DesignSurface/LayoutObjectView.h"
#include "Lattice/IGraphics.h"
#include "Trellis/DataEntryView.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TNWindowModel.h"

#include <cmath>
#include <numbers>

using Vireo::CoordPoint;
using Vireo::CoordRect;

namespace {

// A filled strip of width w along one side: 0 left, 1 top, 2 right, 3 bottom.
void EdgeLine(IGraphics& g, const CoordRect& r, int side, double w)
{
    switch (side) {
    case 0: g.FillRect({ r.left, r.top, w, r.height }); break;
    case 1: g.FillRect({ r.left, r.top, r.width, w }); break;
    case 2: g.FillRect({ r.Right() - w, r.top, w, r.height }); break;
    default: g.FillRect({ r.left, r.Bottom() - w, r.width, w }); break;
    }
}

}

// A triangle with its apex at the top centre of the rectangle inset by a
// fifth of its width and 0.35 of its height, turned about its centre.
void ScrollBar::DrawArrowGlyph(IGraphics& g, const CoordRect& r, double angle)
{
    CoordRect in = r;
    // Each side loses its share, so the size shrinks by twice that. A 20 by 20 rectangle leaves a
    // box 12 wide and 6 high, offset by 4 and 7.
    in.left += 0.2 * r.width;
    in.width -= 0.4 * r.width;
    in.top += 0.35 * r.height;
    in.height -= 0.7 * r.height;
    if (in.IsEmpty())
        return;
    const double cx = in.left + in.width / 2, cy = in.top + in.height / 2;
    // With y growing downwards, a positive angle turns clockwise, so pi / 2 points the apex to the
    // right.
    auto turn = [&](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        return CoordPoint { cx + dx * std::cos(angle) - dy * std::sin(angle), cy + dx * std::sin(angle) + dy * std::cos(angle) };
    };
    g.BeginPath();
    g.MoveTo(turn(cx, in.top));
    g.AddLineTo(turn(in.Right(), in.Bottom()));
    g.AddLineTo(turn(in.left, in.Bottom()));
    g.ClosePath();
    g.FillPath();
}

// Angles start from an apex pointing up: the end arrow points down or right, the start arrow up or
// left.
double ScrollBar::ArrowAngle(int32_t part) const
{
    if (part == kEndArrow)
        return IsVertical() ? std::numbers::pi : std::numbers::pi / 2;
    return IsVertical() ? 0 : -std::numbers::pi / 2;
}

void ScrollBar::Init()
{
    CVScrollBar::Init();
    m_passedOn = false;
    m_style = kScrollerStyleLegacy;
}

void ScrollBar::SetScrollerStyle(ScrollerStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    CalcAllPartRects(GetBounds());
    NeedsDisplay();
}

// Without a window only the disabled flag counts.
bool ScrollBar::IsEnabled() const
{
    if (m_window && m_window->GetUserMode() == Vireo::DataEntryView::kLayoutMode)
        return false;
    return !IsDisabled();
}

// Unlike IsEnabled, this leaves the disabled flag out: only layout mode gives presses away.
bool ScrollBar::ShouldHandleMouseClicks() const
{
    return !(m_window && m_window->GetUserMode() == Vireo::DataEntryView::kLayoutMode);
}

double ScrollBar::SnapKnobProportion(double proportion, Vireo::Coord minimum, Vireo::Coord length)
{
    // Raises the proportion so that the thumb reaches its minimum: 0.05 of 200 is 10, so a minimum
    // of 20 gives 0.1. When the minimum equals the length, 0.999 is used because a proportion of 1
    // counts as nothing to scroll.
    if (minimum > proportion * length && length > 0)
        return minimum == length ? 0.999 : minimum / length;
    return proportion;
}

void ScrollBar::SetKnobProportion(double proportion)
{
    const CoordRect b = GetBounds();
    // Measured on the whole bar, arrows included, not on the track.
    SetProportionalView(SnapKnobProportion(proportion, m_minimumThumb, IsVertical() ? b.height : b.width));
}

void ScrollBar::CalcAllPartRects(const CoordRect& bounds)
{
    const bool vertical = IsVertical();
    const double t = vertical ? bounds.width : bounds.height;
    const double l = vertical ? bounds.height : bounds.width;
    SetPartRect(kBackground, bounds);
    if (!ShouldDrawArrows()) {
        SetPartRect(kStartArrow, {});
        SetPartRect(kEndArrow, {});
        SetTrackRect(bounds);
        CalcThumbPartRects();
        return;
    }
    // Arrows are square unless the bar is shorter than two of them; then they share it. Thickness
    // 16 and length 100 give arrows of 16 and a track of 68; length 20 gives arrows of 10 and no
    // track.
    const double a = 2 * t > l ? l / 2 : t;
    if (vertical) {
        SetPartRect(kStartArrow, { bounds.left, bounds.top, t, a });
        SetPartRect(kEndArrow, { bounds.left, bounds.Bottom() - a, t, a });
        SetTrackRect({ bounds.left, bounds.top + a, t, l - 2 * a });
    } else {
        SetPartRect(kStartArrow, { bounds.left, bounds.top, a, t });
        SetPartRect(kEndArrow, { bounds.Right() - a, bounds.top, a, t });
        SetTrackRect({ bounds.left + a, bounds.top, l - 2 * a, t });
    }
    // Must follow SetTrackRect, since the thumb is placed within the track rectangle.
    CalcThumbPartRects();
}

void ScrollBar::CalcThumbPartRects()
{
    const CoordRect b = GetBounds();
    const bool vertical = IsVertical();
    const double t = vertical ? b.width : b.height;
    const double l = vertical ? b.height : b.width;
    // A bar too short for two square arrows gets neither thumb nor page areas.
    const bool fits = 2 * t <= l;
    const CoordRect& track = GetTrackRect();
    const double length = vertical ? track.height : track.width;
    const double p = GetProportionalView(), v = GetProportionalValue();
    auto along = [&](double start, double size) {
        return vertical ? CoordRect { track.left, track.top + start, track.width, size }
                        : CoordRect { track.left + start, track.top, size, track.height };
    };
    const bool partial = fits && p > 0 && p < 1;
    // The value spreads over the part of the track the thumb leaves free. For a track of 80, p =
    // 0.25 and v = 0.5, that is 30 before, a thumb of 20 and 30 after.
    const double before = partial ? Vireo::CoordAsInt((1 - p) * v * length) : 0;
    double thumb = 0;
    if (fits && p == 1 && ShouldDrawThumbInFullProportion())
        thumb = length;
    else if (partial)
        thumb = Vireo::CoordAsInt(p * length);
    SetPartRect(kPageBefore, partial ? along(0, before) : CoordRect {});
    SetPartRect(kThumb, thumb > 0 ? along(before, thumb) : CoordRect {});
    // Takes the remainder, so rounding of the other two leaves no gap at the end.
    SetPartRect(kPageAfter, partial ? along(before + thumb, length - before - thumb) : CoordRect {});
}

bool ScrollBar::IsInsideVisibleBounds(const CoordPoint& point) const
{
    const CoordRect r = GetVisibleBounds();
    // Left and top edges are inside, right and bottom are outside, so a point on an edge shared by
    // two neighbours belongs to one of them.
    return point.x >= r.left && point.x < r.Right() && point.y >= r.top && point.y < r.Bottom();
}

bool ScrollBar::HitTest(const CoordPoint& point) const { return IsInsideVisibleBounds(point) && IsEnabled(); }

LayoutObjectView* ScrollBar::GetOwningLayoutObjectView() const
{
    for (IView* v = GetParent(); v; v = v->GetParent()) {
        if (auto* owner = dynamic_cast<LayoutObjectView*>(v))
            return owner;
    }
    return nullptr;
}

void ScrollBar::OnMouseDown(const IMouseButtonDownEvent* event)
{
    // Cleared for each press, or the release of this one could follow an earlier press to the
    // parent.
    m_passedOn = false;
    IView* parent = GetParent();
    if (!ShouldHandleMouseClicks()) {
        if (parent)
            PassEventToView(parent, *event);
        m_passedOn = true;
        return;
    }
    if (LayoutObjectView* owner = GetOwningLayoutObjectView()) {
        const uint8_t kind = owner->GetObjectKind();
        const bool popover = kind == Vireo::LayoutObject::kPopover;
        if (!owner->IsActiveView(false) && !popover) {
            // An inactive owner takes the click first; the bar scrolls only
            // for an owner that may scroll while inactive.
            if (parent)
                PassEventToView(parent, *event);
            m_passedOn = true;
            return;
        }
    }
    CVScrollBar::OnMouseDown(event);
}

void ScrollBar::OnMouseUp(const IMouseButtonUpEvent* event)
{
    // The base handler below runs in either case.
    if (m_passedOn && GetParent())
        PassEventToView(GetParent(), *event);
    CVScrollBar::OnMouseUp(event);
}

void ScrollBar::OnMouseDrag(const IMouseDragEvent* event)
{
    // Keeps a drag only while the base class is tracking; others go to the parent, whatever
    // m_passedOn says.
    if (IsTracking() && IsEnabled()) {
        CVScrollBar::OnMouseDrag(event);
        return;
    }
    if (GetParent())
        PassEventToView(GetParent(), *event);
}

void ScrollBar::DrawPart(IGraphics& graphics, int32_t part, const CoordRect& rect)
{
    DrawPlainPart(graphics, part, rect, igColor::kWhite, igColor::kBlack, 1.0);
}

void ScrollBar::DrawPlainPart(IGraphics& g, int32_t part, const CoordRect& rect, const igColor& fill,
    const igColor& lineColor, double lineWidth)
{
    if (rect.IsEmpty())
        return;
    const double p = GetProportionalView();
    // At a proportion of 0 or 1 there is nothing to scroll: arrows lose their fill, and thumb and
    // page areas are not drawn.
    const bool active = IsEnabled() && p > 0 && p < 1;
    const bool pressed = active && IsTracking() && GetPressedPart() == part && IsPointerOverPressedPart();
    // Only widths between 0 and 1 are used as given; 0 and 3 both draw strips of 1.
    const double w = lineWidth > 0 && lineWidth < 1 ? lineWidth : 1.0;
    igColor line = lineColor;
    // A fully transparent line of width 1 on a portal is made opaque and, on the background, drawn
    // on all four sides.
    const bool portalCase = m_ownerIsPortal && lineWidth == 1 && line.alpha == 0;
    if (portalCase)
        line.alpha = 1;
    g.SaveState();
    switch (part) {
    case kBackground: {
        const CoordRect r { 0, 0, rect.width, rect.height };
        g.SetFillColor(fill);
        g.FillRect(r);
        g.SetFillColor(line);
        EdgeLine(g, r, 0, w);
        // The left edge is always drawn; the other three only for width 0 or the portal case.
        if (lineWidth == 0 || portalCase) {
            for (int side = 1; side < 4; ++side)
                EdgeLine(g, r, side, w);
        }
        break;
    }
    case kEndArrow:
    case kStartArrow: {
        if (active) {
            // Pressing swaps the colours: black behind, with the glyph in the fill colour.
            g.SetFillColor(pressed ? igColor::kBlack : fill);
            g.FillRect(rect);
        }
        g.SetFillColor(line);
        EdgeLine(g, rect, 0, w);
        // On a vertical bar this is the edge that meets the track: the top of the end arrow or the
        // bottom of the start arrow.
        EdgeLine(g, rect, part == kEndArrow ? 1 : 3, w);
        g.SetFillColor(pressed && active ? fill : line);
        DrawArrowGlyph(g, rect, ArrowAngle(part));
        break;
    }
    case kPageAfter:
    case kPageBefore: {
        if (!active)
            break;
        CoordRect r = rect;
        if (lineWidth != 0) {
            // Keeps the shade off the background's edge lines. A part 16 wide is shaded from 1 for
            // a width of 15, or 14 for a portal, whose right edge also has a line.
            const double narrow = portalCase ? 2 : 1;
            r.left += 1;
            r.width -= narrow;
        }
        // Translucent black darkens the background already drawn below instead of covering it.
        g.SetFillColor({ 0, 0, 0, 0.25f });
        g.FillRect(r);
        break;
    }
    case kThumb:
        if (!active)
            break;
        g.SetFillColor(fill);
        g.FillRect(rect);
        g.SetFillColor(line);
        EdgeLine(g, rect, 0, w);
        EdgeLine(g, rect, 1, w);
        // The thumb gets no strip on its right side.
        EdgeLine(g, rect, 3, w);
        break;
    default:
        break;
    }
    g.RestoreState();
}
