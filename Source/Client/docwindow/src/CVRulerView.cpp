/*
 * Draws a horizontal or vertical ruler in one of two modes and turns mouse input into calls on its
 * controller. While the controller reports an active ruler, the view shows a text ruler, a band
 * near the far edge with tabs and margins that can be dragged; otherwise it measures the visible
 * area from the near edge. Drawing and dragging share the same geometry helpers, so marks, markers
 * and mouse positions stay aligned. A press starts tracking, drags change the copy in m_dragged,
 * and FinishTracking hands the result to the controller. InitRuler must run before numbers can be
 * drawn, because it makes their text style.
 */
#include "docwindow/CVRulerView.h"

#include "docwindow/RulerViewController.h"
#include "framework/XResString.h"
#include "Lattice/EventSystem.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextImplementation.h"
#include "text/XColor.h"
#include "text/XGraphicsTextStyle.h"

#include <cmath>
#include <numbers>
#include <string>

const igColor CVRulerView::kBackgroundColor { 0.796f, 0.796f, 0.796f, 1 };
const igColor CVRulerView::kTickColor { 0.317f, 0.317f, 0.317f, 1 };

namespace {

constexpr double kAutoScrollSeconds = 0.05;

bool IsKeyOrTextEvent(IEvent::Type type)
{
    switch (type) {
    case IEvent::kKeyDown:
    case IEvent::kKeyUp:
    case IEvent::kKeyModifiersChanged:
    case IEvent::kTextInsertion:
    case IEvent::kSetMarkedText:
    case IEvent::kUnmarkText: return true;
    default: return false;
    }
}

// The near edges belong to the rectangle and the far edges do not: with left 0 and width 10, x = 0
// is inside and x = 10 is outside. An empty rectangle therefore contains no point.
bool RectContains(const Vireo::CoordRect& r, const Vireo::CoordPoint& p)
{
    return p.x >= r.left && p.x < r.Right() && p.y >= r.top && p.y < r.Bottom();
}

}

CVRulerView::CVRulerView() = default;

// The auto-scroll timer is normally released when a marker drag finishes; this covers a view that
// is destroyed while it still holds one.
CVRulerView::~CVRulerView()
{
    if (m_timer)
        IView::ReleaseTimer(m_timer);
}

// Can be called again: the text style is replaced, and the old container is taken out of the view
// before a new one is added, so that containers do not pile up.
void CVRulerView::InitRuler(RulerOrientation orientation, const Vireo::CharacterStyle& labelStyle, float labelHeight)
{
    m_cursor = kCursorArrow;
    m_orientation = orientation;
    m_labelStyle = labelStyle;
    m_labelHeight = labelHeight;
    m_textStyle = std::make_unique<XGraphicsTextStyle>(labelStyle.font, labelStyle.size, labelStyle.face,
        IgColorFromStyleColor(labelStyle.color), false);
    if (m_container)
        m_container->RemoveFromParent();
    m_container = Vireo::MakeRefCounted<EmptyContainerView>();
    const Vireo::CoordRect bounds = GetBounds();
    m_container->SetFrame({ bounds.left, bounds.top, bounds.width, bounds.height });
    // The container starts at the size of the bounds, and this mask makes it follow later size
    // changes of the ruler.
    m_container->SetAutoresizingMask(kWidthSizable | kHeightSizable);
    AddChild(m_container.get());
}

// Chooses the mode for nearly all the geometry below. The answer is asked of the controller each
// time and not stored, so one drawing pass relies on it staying the same throughout.
bool CVRulerView::IsTextRuler() const
{
    return m_controller && m_controller->IsActiveRuler();
}

// A text ruler follows the zoom of the document view; otherwise the view's own m_scale applies.
float CVRulerView::GetRulerScaleFactor() const
{
    if (!IsTextRuler())
        return m_scale;
    return m_controller->GetDocViewScaleFactor();
}

void CVRulerView::SetRulerHairPosition(float position)
{
    if (position == m_hairPosition)
        return;
    // The hair has to be invalidated at the old position before the member changes and at the new
    // one afterwards; without the first call the old line would stay on screen.
    RedisplayHair();
    m_hairPosition = position;
    RedisplayHair();
}

// The strip runs from 1 before the hair to 2 after it, which covers the line of width 1 wherever
// it falls between pixels. It is cut to the visible bounds, so a hair outside them causes no
// redraw.
void CVRulerView::RedisplayHair()
{
    const Vireo::CoordRect vb = GetVisibleBounds();
    Vireo::CoordRect strip = m_orientation == kHorizontal ? Vireo::CoordRect { m_hairPosition - 1, vb.top, 3, vb.height }
                                                          : Vireo::CoordRect { vb.left, m_hairPosition - 1, vb.width, 3 };
    strip = strip.Intersect(vb);
    if (!strip.IsEmpty())
        NeedsDisplayInRect(strip);
}

void CVRulerView::RedisplayHilite()
{
    // Rounds outwards to whole units so that partly covered pixels are redrawn too: an extent from
    // 10.4 to 20.2 becomes left 10 and width 21 - 10 = 11.
    const Vireo::CoordRect r = GetHiliteRect();
    const double left = std::floor(r.left), top = std::floor(r.top);
    NeedsDisplayInRect({ left, top, std::ceil(r.Right()) - left, std::ceil(r.Bottom()) - top });
}

// Both results are set to zero first, so callers get an empty range when there is no controller.
void CVRulerView::GetActiveRulerRange(double& start, double& width) const
{
    start = width = 0;
    if (m_controller)
        m_controller->GetActiveRulerRange(start, width);
}

// The baseline is the line from which hash marks grow: back from the far edge on a text ruler,
// forward from the near edge otherwise. With visible bounds from 0 to 30 it lies at 26.5 or at
// 0.5. The half puts a line of width 1 on a single row of pixels when the bounds are whole
// numbers.
double CVRulerView::GetBaselinePosition() const
{
    const Vireo::CoordRect vb = GetVisibleBounds();
    if (IsTextRuler())
        return (m_orientation == kHorizontal ? vb.Bottom() : vb.Right()) - 3.5;
    return (m_orientation == kHorizontal ? vb.top : vb.left) + 0.5;
}

// For a text ruler this is the band that ends at the baseline and is kBandHeight deep. The start
// of the range is used as a view coordinate, while its width is in document units and is scaled:
// start 40, width 100 and scale 2 give a band from 40 to 240.
Vireo::CoordRect CVRulerView::GetRulerBounds() const
{
    const Vireo::CoordRect vb = GetVisibleBounds();
    if (!IsTextRuler())
        return vb;
    double start = 0, width = 0;
    GetActiveRulerRange(start, width);
    const double length = width * GetRulerScaleFactor();
    const double across = GetBaselinePosition() - kBandHeight;
    if (m_orientation == kHorizontal)
        return { start, across, length, kBandHeight };
    return { across, start, kBandHeight, length };
}

// As with the band, the start is taken as a view coordinate and only the length is scaled. Across
// the ruler the highlight fills the whole bounds.
Vireo::CoordRect CVRulerView::GetHiliteRect() const
{
    Vireo::CoordRect r = GetBounds();
    double start = 0, length = 0;
    if (m_controller)
        m_controller->GetHiliteRange(start, length);
    length *= GetRulerScaleFactor();
    if (m_orientation == kHorizontal) {
        r.left = start;
        r.width = length;
    } else {
        r.top = start;
        r.height = length;
    }
    return r;
}

// The number of parts in one unit. GetHashMarkLength chooses lengths by the index of the part, so
// a change here must be matched there.
int32_t CVRulerView::GetSubdivisions() const
{
    if (!m_controller)
        return 10;
    switch (m_controller->GetRulerUnit()) {
    case RulerViewController::kPoints: return 10;
    case RulerViewController::kCentimeters: return 4;
    default: return 8;
    }
}

// The origin offset is in document units and is scaled together with the unit. With scale 2,
// resolution 100 and offset 10, unit 3 gives 2 * (300 + 10) = 620; a text ruler adds the start of
// its band to that.
double CVRulerView::GetUnitMarkPosition(int32_t unit) const
{
    const double s = GetRulerScaleFactor();
    const double r = m_controller ? m_controller->GetRulerUnitResolution() : 100;
    const double o = m_controller ? m_controller->GetRulerOriginOffset() : 0;
    const double p = s * (unit * r + o);
    if (!IsTextRuler())
        return p;
    const Vireo::CoordRect rb = GetRulerBounds();
    return (m_orientation == kHorizontal ? rb.left : rb.top) + p;
}

// Lengths are sixteenths of the band height. Index 0 is the unit mark itself and is the longest;
// for inches 4 is the half and 2 and 6 are the quarters, and for centimetres 2 is the half.
// Without a controller all marks are equally long.
double CVRulerView::GetHashMarkLength(int32_t i) const
{
    const double k = kBandHeight / 16;
    if (!m_controller)
        return 7 * k;
    if (i == 0)
        return 14 * k;
    switch (m_controller->GetRulerUnit()) {
    case RulerViewController::kInches:
        if (i == 4)
            return 7 * k;
        if (i == 2 || i == 6)
            return 5 * k;
        return 3 * k;
    case RulerViewController::kCentimeters: return (i == 2 ? 7 : 5) * k;
    case RulerViewController::kPoints: return 7 * k;
    }
    return 3 * k;
}

// Turns a view coordinate along the ruler into the unscaled location stored in markers. With the
// band starting at 40 and scale 2, position 100 gives (100 - 40) / 2 = 30.
// GetViewPositionAtMarkerLocation is the exact inverse, and auto-scrolling depends on that.
double CVRulerView::GetMarkerLocationAtViewPosition(double position) const
{
    if (!IsTextRuler())
        return position;
    const Vireo::CoordRect rb = GetRulerBounds();
    return (position - (m_orientation == kHorizontal ? rb.left : rb.top)) / GetRulerScaleFactor();
}

double CVRulerView::GetViewPositionAtMarkerLocation(double location) const
{
    if (!IsTextRuler())
        return location;
    const Vireo::CoordRect rb = GetRulerBounds();
    return (m_orientation == kHorizontal ? rb.left : rb.top) + GetRulerScaleFactor() * location;
}

// Gives the coordinate across the ruler to which a marker of this level is attached. Which part of
// the marker touches it, an edge or the centre, is decided in GetMarkerRect.
double CVRulerView::GetMarkerLevelLocation(tagRulerMarker::MarkerLevel level) const
{
    const double b = GetBaselinePosition();
    const bool text = IsTextRuler();
    switch (level) {
    case 0: return text ? b - 12 : b - 2;
    case 1: return text ? b - 14 : b + 14;
    case 2: return text ? b : b + 18;
    case 3: return text ? b : b + 16;
    default: return 0;
    }
}

Vireo::CoordRect CVRulerView::GetMarkerRect(const tagRulerMarker& marker) const
{
    // The default size is for images that are neither the first-line nor an indent marker. The
    // sizes are for a horizontal ruler and are not swapped by image on a vertical one; the
    // rectangle below takes the width as the extent across.
    Vireo::CoordSize size { 11, 12 };
    if (marker.image == tagRulerMarker::kFirstLineImage)
        size = { 13, 3 };
    else if (marker.image == tagRulerMarker::kLeftIndentImage || marker.image == tagRulerMarker::kRightIndentImage)
        size = { 13, 7 };
    const double centre = GetViewPositionAtMarkerLocation(marker.location);
    const double l = GetMarkerLevelLocation(marker.level);
    // Across the ruler the rectangle's extent is its height (its width on a vertical ruler).
    const double thickness = m_orientation == kHorizontal ? size.height : size.width;
    const double length = m_orientation == kHorizontal ? size.width : size.height;
    // Level 0 starts at the level line, level 2 ends there and level 3 is centred on it; level 1
    // starts there on a text ruler and ends there otherwise. On a horizontal text ruler with
    // baseline 26.5, a marker of 11 by 12 at level 1 runs from 12.5 to 24.5.
    double from = l;
    switch (marker.level) {
    case 1: from = IsTextRuler() ? l : l - thickness; break;
    case 2: from = l - thickness; break;
    case 3: from = l - thickness / 2; break;
    default: break;
    }
    if (m_orientation == kHorizontal)
        return { centre - length / 2, from, length, thickness };
    return { from, centre - length / 2, thickness, length };
}

// Numbers stand 2 after their unit mark along the ruler. DrawNumber still shifts the point on a
// horizontal text ruler, so the two have to be changed together.
Vireo::CoordPoint CVRulerView::GetNumberPoint(double p) const
{
    const double b = GetBaselinePosition();
    const Vireo::CoordRect bounds = GetBounds();
    if (m_orientation == kHorizontal)
        return IsTextRuler() ? Vireo::CoordPoint { p + 2, b - 16 } : Vireo::CoordPoint { p + 2, bounds.Bottom() - 2 };
    return IsTextRuler() ? Vireo::CoordPoint { b - 16 - 2, p + 2 } : Vireo::CoordPoint { bounds.Right() - 2, p + 2 };
}

void CVRulerView::DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty)
{
    // DrawBackground and DrawHashMark read m_drawRect to limit their work, so it must be set
    // before they are called.
    m_drawRect = GetBounds().Intersect(dirty);
    if (m_drawRect.IsEmpty())
        return;
    graphics.SaveState();
    // The order is the stacking order: the background and the white band come first, the marks go
    // on top of them, then the markers, and the hair crosses everything.
    DrawBackground(graphics);
    DrawRulerFrame(graphics);
    DrawHashMark(graphics);
    if (IsTextRuler())
        DrawMarkers(graphics);
    if (m_controller && m_controller->ShouldDrawRulerHair())
        DrawRulerHair(graphics);
    graphics.RestoreState();
}

void CVRulerView::DrawBackground(IGraphics& graphics)
{
    graphics.SetFillColor(kBackgroundColor);
    graphics.FillRect(m_drawRect);
    if (!m_controller || !m_controller->ShouldDrawRulerHilite())
        return;
    graphics.SetFillColor(igColor::kWhite);
    graphics.FillRect(GetHiliteRect());
}

void CVRulerView::DrawRulerFrame(IGraphics& graphics)
{
    if (IsTextRuler()) {
        Vireo::CoordRect rb = GetRulerBounds();
        graphics.SetFillColor(igColor::kWhite);
        graphics.FillRect(rb);
        // Negative insets enlarge the rectangle by 1 on each side, so that the frame runs around
        // the band and not over its edge.
        rb.Inset(-1, -1);
        graphics.SetStrokeColor(kTickColor);
        graphics.SetLineWidth(1);
        graphics.StrokeRect(rb);
    }
    if (!ShouldDrawRulerSeparator())
        return;
    const Vireo::CoordRect vb = GetVisibleBounds();
    graphics.SetLineWidth(1);
    if (m_orientation == kHorizontal)
        graphics.StrokeLine({ vb.left, vb.Bottom() - 0.5 }, { vb.Right(), vb.Bottom() - 0.5 });
    else
        graphics.StrokeLine({ vb.Right() - 0.5, vb.top }, { vb.Right() - 0.5, vb.Bottom() });
}

void CVRulerView::DrawHashMark(IGraphics& graphics)
{
    graphics.SetStrokeColor(kTickColor);
    graphics.SetLineWidth(1);
    DrawRulerBaseline(graphics);
    // Only the hash marks are limited to the part of the band that needs redrawing; the numbers
    // are drawn whatever this rectangle is.
    DrawTicks(graphics, GetRulerBounds().Intersect(m_drawRect));
}

void CVRulerView::DrawRulerBaseline(IGraphics& graphics)
{
    const Vireo::CoordRect rb = GetRulerBounds();
    const double b = GetBaselinePosition();
    if (m_orientation == kHorizontal)
        graphics.StrokeLine({ rb.left, b }, { rb.Right(), b });
    else
        graphics.StrokeLine({ b, rb.top }, { b, rb.Bottom() });
}

void CVRulerView::DrawTicks(IGraphics& graphics, const Vireo::CoordRect& clip)
{
    const double s = GetRulerScaleFactor();
    const double r = m_controller ? m_controller->GetRulerUnitResolution() : 100;
    const double o = m_controller ? m_controller->GetRulerOriginOffset() : 0;
    // Both values are divisors below, and a positive step is also what lets the inner loop stop
    // early.
    if (s <= 0 || r <= 0)
        return;
    const Vireo::CoordRect rb = GetRulerBounds();
    const bool horizontal = m_orientation == kHorizontal;
    const double nearEdge = horizontal ? rb.left : rb.top, farEdge = horizontal ? rb.Right() : rb.Bottom();
    const double length = horizontal ? rb.width : rb.height;
    int32_t first, last;
    // Unit positions on a text ruler count from the start of its band, so the range is 0 to the
    // length. Otherwise they are view coordinates and the two edges are used. With scale 1,
    // resolution 100, offset 0 and edges 0 and 250, units 0 to 2 are drawn. Rounding down includes
    // the unit that begins before the near edge, whose later parts may still be visible.
    if (IsTextRuler()) {
        first = int32_t(std::floor(-s * o / (s * r)));
        last = int32_t(std::floor((length - s * o) / (s * r)));
    } else {
        first = int32_t(std::floor((nearEdge - s * o) / (s * r)));
        last = int32_t(std::floor((farEdge - s * o) / (s * r)));
    }
    const int32_t subdivisions = GetSubdivisions();
    const double step = r / subdivisions * s;
    const double clipNear = horizontal ? clip.left : clip.top, clipFar = horizontal ? clip.Right() : clip.Bottom();
    const double b = GetBaselinePosition();
    const bool text = IsTextRuler();
    for (int32_t n = first; n <= last; ++n) {
        const double p = GetUnitMarkPosition(n);
        DrawNumber(graphics, n, GetNumberPoint(p));
        if (clip.IsEmpty())
            continue;
        for (int32_t i = 0; i < subdivisions; ++i) {
            // The middle of a pixel keeps a line of width 1 sharp. A position of 37.8 is drawn at
            // 37.5.
            const double at = std::floor(p + i * step) + 0.5;
            // Positions grow with i, so marks before the clip are skipped one by one, but the
            // first one past it ends the unit.
            if (at < clipNear)
                continue;
            if (at > clipFar)
                break;
            const double len = GetHashMarkLength(i);
            // Marks on a text ruler reach back from the baseline at the far edge; on the other
            // ruler they reach forward from the baseline at the near edge.
            const double from = text ? b - len : b, to = text ? b : b + len;
            if (horizontal)
                graphics.StrokeLine({ at, from }, { at, to });
            else
                graphics.StrokeLine({ from, at }, { to, at });
        }
    }
}

void CVRulerView::DrawNumber(IGraphics& graphics, int32_t unit, const Vireo::CoordPoint& at)
{
    IGraphicsTextImplementation* text = graphics.GetTextImplementation();
    if (!text || !m_textStyle)
        return;
    const bool points = !m_controller || m_controller->GetRulerUnit() == RulerViewController::kPoints;
    // For points one unit stands for a hundred, so unit 3 is labelled 300. The same applies
    // without a controller, where the resolution is taken as 100.
    const std::string digits = std::to_string(points ? unit * 100 : unit);
    // The string holds only digits and perhaps a minus sign, so widening each character is a
    // correct conversion to UTF-16.
    const std::u16string chars(digits.begin(), digits.end());
    const double width = text->GraphemeWidth_ig(*m_textStyle, chars.c_str(), 0, uint32_t(chars.size()));
    float ascent = 0, descent = 0, leading = 0;
    text->GetFontMetrics_ig(*m_textStyle, ascent, descent, leading);
    const double height = ascent + descent;
    graphics.SaveState();
    if (m_orientation == kHorizontal) {
        Vireo::CoordPoint p = at;
        // Moves the point given by GetNumberPoint, which lies near the top of the band, down
        // towards the line on which the text stands.
        if (IsTextRuler())
            p.y += height - 4;
        text->RenderText_ig(*m_textStyle, p, chars.c_str(), 0, uint32_t(chars.size()));
    } else {
        // The text is turned by three quarters of a circle and then runs towards smaller y.
        // Starting lower by its own width makes it end at the requested point.
        graphics.Translate(at.x, at.y + width);
        graphics.ConcatCTM(Vireo::Coord3x3Matrix::Rotation(3 * std::numbers::pi / 2));
        text->RenderText_ig(*m_textStyle, { 0, 0 }, chars.c_str(), 0, uint32_t(chars.size()));
    }
    graphics.RestoreState();
}

void CVRulerView::DrawMarkers(IGraphics& graphics)
{
    if (!m_controller)
        return;
    const int32_t tabs = m_controller->GetMarkerNumberOfType(tagRulerMarker::kTab);
    for (int32_t i = 0; i < tabs; ++i)
        DrawMarker(graphics, m_controller->GetMarkerOfTypeAndIndex(tagRulerMarker::kTab, i), false);
    for (int32_t i = 0; i < 3; ++i)
        DrawMarker(graphics, m_controller->GetMarkerOfTypeAndIndex(tagRulerMarker::kMargin, i), false);
    // The marker being dragged and its related marker are drawn last, from the local copies, so
    // they appear above the others at their current drag positions.
    if (!m_draggingMarker)
        return;
    if (m_dragged.IsValid())
        DrawMarker(graphics, m_dragged, true);
    if (m_related.IsValid())
        DrawMarker(graphics, m_related, true);
}

void CVRulerView::DrawMarker(IGraphics& graphics, const tagRulerMarker& marker, bool)
{
    const Vireo::CoordRect rb = GetRulerBounds();
    const double length = m_orientation == kHorizontal ? rb.width : rb.height;
    // The band length is scaled and marker locations are not, hence the division. The extra 1
    // keeps a marker at the very end: a band of 200 at scale 2 accepts locations up to 100.5.
    if (marker.location > (length + 1) / GetRulerScaleFactor())
        return;
    const IImage* image = GetMarkerImage(marker.image);
    if (!image)
        return;
    // On whole pixels, so that the image stays sharp.
    Vireo::CoordRect r = GetMarkerRect(marker);
    r.left = std::round(r.left);
    r.top = std::round(r.top);
    graphics.DrawImage(*image, r);
}

// Images are loaded at first use and kept in the map, which keeps ownership; callers only borrow
// the pointer. A failed load is stored as well, so it is not tried again at each drawing, and
// DrawMarker skips the null.
const IImage* CVRulerView::GetMarkerImage(tagRulerMarker::MarkerImage image)
{
    auto at = m_images.find(image);
    if (at == m_images.end())
        at = m_images.emplace(image, tagRulerMarker::LoadMarkerImage(image)).first;
    return at->second.get();
}

void CVRulerView::DrawRulerHair(IGraphics& graphics)
{
    const Vireo::CoordRect b = GetBounds();
    graphics.SaveState();
    graphics.SetStrokeColor(igColor::kBlack);
    graphics.SetLineWidth(1);
    graphics.SetLineDash(0, { 3, 2 });
    if (m_orientation == kHorizontal)
        graphics.StrokeLine({ m_hairPosition, b.top }, { m_hairPosition, b.Bottom() });
    else
        graphics.StrokeLine({ b.left, m_hairPosition }, { b.Right(), m_hairPosition });
    graphics.RestoreState();
}

// While the hair is shown, mouse moves only update it and the result is false for all events, even
// key events. Otherwise the result is true just for key and text events that arrive during a
// marker drag.
bool CVRulerView::OnHookedEvent(IView* target, const IEvent& event)
{
    if (m_controller && m_controller->ShouldDrawRulerHair()) {
        const IEvent::Type type = event.GetType();
        if (type == IEvent::kMouseMove || type == IEvent::kMouseDrag) {
            (void)target;
            const Vireo::CoordPoint p = ConvertPointFromView(event.rootLocation, nullptr);
            SetRulerHairPosition(float(Along(p)));
        }
        return false;
    }
    return m_draggingMarker && IsKeyOrTextEvent(event.GetType());
}

void CVRulerView::OnMouseDown(const IMouseButtonDownEvent* event)
{
    if (!event)
        return;
    // Only button 0 can start tracking. Button 1 goes to the controller in screen coordinates,
    // unless a drag is already under way.
    if (event->button != 0 || !m_controller) {
        if (event->button == 1 && !m_tracking && m_controller)
            m_controller->OnRightMouseDown(GetScreenCoordinatesFromLocal(event->location));
        return;
    }
    if (!IsTextRuler()) {
        if (!m_controller->AllowRulerGuesture())
            return;
        m_tracking = true;
        m_cursor = m_orientation == kHorizontal ? kCursorHorizontalRuler : kCursorVerticalRuler;
        m_controller->BeginRulerGuesture(event->location);
        return;
    }
    m_dragged = m_controller->GetSelectedMarker(event->location);
    // A press on an empty place in the band creates a tab there, which then follows the same path
    // as an existing marker. Outside the band nothing is created.
    if (!m_dragged.IsValid() && RectContains(GetRulerBounds(), event->location))
        m_dragged = m_controller->CreateTab(float(GetMarkerLocationAtViewPosition(Along(event->location))));
    if (!m_dragged.IsValid())
        return;
    if (event->clickCount == 2) {
        m_controller->DoubleClickedOnMarker(m_dragged);
        // A double click is handled completely by the controller. The copy is cleared and tracking
        // does not begin, so the following drag and release events are ignored.
        m_dragged = {};
        return;
    }
    // The modifier is read once at the press and kept for the whole drag, so the limits, the
    // related marker and the final update all use the same choice.
    m_moveAlone = (event->modifiers & kMoveAloneModifier) != 0;
    m_controller->BeginDragMarker(m_dragged);
    m_related = m_controller->GetRelatedMarkerOfMarker(m_dragged, m_moveAlone);
    m_tracking = true;
    m_draggingMarker = true;
    // At most one timer is held, and it is what keeps the marker moving while the mouse rests and
    // no drag events arrive.
    if (!m_timer)
        m_timer = AcquireTimer(kAutoScrollSeconds);
    NeedsDisplayInRect(GetVisibleBounds());
}

void CVRulerView::OnMouseDrag(const IMouseDragEvent* event)
{
    if (!event || !m_tracking || !m_controller)
        return;
    if (m_draggingMarker)
        UpdateMarkerBeingDraggedWithPoint(event->location);
    else
        m_controller->UpdateRulerGuesture(event->location);
}

// Called for real mouse movement and from OnTimer. The location is held within limits that are
// asked for again each time, as they may depend on the marker's current state.
void CVRulerView::UpdateMarkerBeingDraggedWithPoint(const Vireo::CoordPoint& point)
{
    const float minimum = m_controller->GetMinimalLimitOfMarker(m_dragged, m_moveAlone);
    const float maximum = m_controller->GetMaximalLimitOfMarker(m_dragged, m_moveAlone);
    float location = float(GetMarkerLocationAtViewPosition(Along(point)));
    if (location <= minimum)
        location = minimum;
    else if (location >= maximum)
        location = maximum;
    const float oldLocation = m_dragged.location;
    const tagRulerMarker::MarkerLevel oldLevel = m_dragged.level;
    if (location != oldLocation) {
        m_dragged.location = location;
        // A related margin moves by the same distance and keeps its gap: if the marker goes from
        // 20 to 26, a margin at 50 goes to 56.
        if (m_related.IsValid() && m_related.IsMargin())
            m_related.location += location - oldLocation;
    }
    // The position across the ruler only matters for removable markers. Reaching the off-band
    // level marks them for removal, and moving back before the release undoes it.
    if (m_dragged.removable)
        m_dragged.level = Across(point) >= GetMarkerLevelLocation(tagRulerMarker::kOffBandLevel) ? tagRulerMarker::kOffBandLevel : 1;
    if (m_dragged.level != oldLevel || m_dragged.location != oldLocation)
        NeedsDisplayInRect(GetVisibleBounds());
    m_controller->UpdateDragMarker(m_dragged);
}

void CVRulerView::OnTimer(uint64_t timerID)
{
    if (timerID != m_timer || !m_draggingMarker || !m_controller)
        return;
    const float distance = m_controller->AutoScrollForMarker(m_dragged);
    if (distance == 0)
        return;
    // The scroll distance is in marker units. It is added to the location and converted back to a
    // view point, so that the limits and the related marker are handled as in a real drag. Using
    // the marker's own level across the ruler keeps an off-band marker off the band, since that
    // comparison includes equality.
    const double along = GetViewPositionAtMarkerLocation(distance + m_dragged.location);
    const double across = GetMarkerLevelLocation(m_dragged.level);
    UpdateMarkerBeingDraggedWithPoint(m_orientation == kHorizontal ? Vireo::CoordPoint { along, across }
                                                                   : Vireo::CoordPoint { across, along });
}

void CVRulerView::OnMouseUp(const IMouseButtonUpEvent* event)
{
    if (!event || !m_tracking || event->button == 1)
        return;
    FinishTracking(event->location);
}

// Ends an interrupted drag in the same way as a release, so a marker keeps its last dragged
// position. After a normal release m_tracking is already false and nothing happens twice.
void CVRulerView::OnEndMouseTracking()
{
    if (m_tracking)
        FinishTracking(Vireo::CoordPoint {});
}

void CVRulerView::FinishTracking(const Vireo::CoordPoint& location)
{
    m_tracking = false;
    if (!m_controller) {
        m_draggingMarker = false;
        return;
    }
    // Without a dragged marker the press began a ruler gesture, which only needs its cursor reset
    // and its end reported.
    if (!m_draggingMarker) {
        m_cursor = kCursorArrow;
        m_controller->EndRulerGuesture(location);
        return;
    }
    if (m_timer) {
        IView::ReleaseTimer(m_timer);
        m_timer = 0;
    }
    m_controller->EndDragMarker(m_dragged);
    m_draggingMarker = false;
    const bool offBand = m_dragged.level == tagRulerMarker::kOffBandLevel;
    // An existing marker is removed if it was dropped off the band and is removable, and updated
    // otherwise. A new tab exists only in m_dragged until it is added here, so dropping it off the
    // band simply discards it.
    if (!m_dragged.isNew) {
        if (m_dragged.removable && offBand)
            m_controller->RemoveRulerMarker(m_dragged);
        else
            m_controller->UpdateRulerMarker(m_dragged, m_moveAlone);
    } else {
        if (!offBand)
            m_controller->AddTab(m_dragged.location);
        m_dragged = {};
        m_related = {};
    }
    m_moveAlone = false;
    NeedsDisplayInRect(GetVisibleBounds());
}

std::string CVRulerView::Automation_GetTitle() const
{
    constexpr int16_t kStrings = 129, kHorizontalTitle = 1316, kVerticalTitle = 1317;
    return XGetResString(kStrings, m_orientation == kVertical ? kVerticalTitle : kHorizontalTitle).ToUTF8();
}

// This identifier is fixed text, unlike the title, which comes from the string resources.
std::string CVRulerView::Automation_GetAutomationIdentificationAsUTF8String() const
{
    return m_orientation == kVertical ? "Vertical Ruler" : "Horizontal Ruler";
}
