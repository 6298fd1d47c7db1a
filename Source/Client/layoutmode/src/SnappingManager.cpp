/*
 * Works out how far a moved or resized rectangle should travel so that it lines up with the grid,
 * other objects or fixed guides, and builds the guide lines that show the match. CalcMatchMaps or
 * SetMatchObjects must fill the match tables first: positions, sizes and baselines by value, plus
 * an index of gaps between neighbours. Snap then tries grid, dynamic guides and static guides in
 * that order, and the first source to catch decides. CalcDynamicGuides reads the same tables to
 * find what the given or selected rectangle matches where it stands. Offsets are whole movements
 * from the unmoved rectangle, not corrections to delta, and candidates that meet in Take compete
 * by smallest movement.
 */
#include "layoutmode/SnappingManager.h"

#include "cocoa/ScreenGeometry.h"
#include "docwindow/GridView.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/GuideViewManager.h"
#include "layoutmode/SelectionViewManager.h"

#include "Trellis/LayoutPartList.h"
#include "Trellis/TNLayout.h"

#include <algorithm>
#include <cmath>

using Vireo::Coord;
using Vireo::CoordPoint;
using Vireo::CoordRect;

namespace {

constexpr double kScreenDivisor = 200;
// Parts carrying this flag bit are skipped, both as static positions and as match objects.
constexpr uint32_t kPartRemoved = 0x20;
constexpr Coord kTightTolerance = 0.01;
// Serves two purposes: how far an alignment line runs past the objects it joins, and how far size
// and spacing lines stand off from them.
constexpr Coord kGuideOverhang = 10;

// Keeps the first candidate; a later one only when strictly nearer.
void Take(bool& found, Coord& result, Coord candidate)
{
    // Magnitudes are compared without sign, so -3 beats 4, while 3 arriving after -3 changes
    // nothing. While found is false the old result is not looked at, so callers may leave delta in
    // it as the fallback.
    if (!found || std::fabs(candidate) < std::fabs(result))
        result = candidate;
    found = true;
}

// An axis with no movement loses its edge bits, so a purely horizontal drag cannot make the
// rectangle jump vertically. Resizing also drops the centre bits: the centre travels half as far
// as the dragged edge, while the edge searches add the whole delta to the position they test.
unsigned int PrepareEdges(unsigned int edges, const CoordPoint& delta, bool resizing)
{
    if (delta.x == 0)
        edges &= ~unsigned(SnappingManager::kHorizontalEdges);
    if (delta.y == 0)
        edges &= ~unsigned(SnappingManager::kVerticalEdges);
    if (resizing)
        edges &= ~unsigned(SnappingManager::kHCentreEdge | SnappingManager::kVCentreEdge);
    return edges;
}

bool Within(Coord v, Coord from, Coord to) { return v >= from && v <= to; }

// Searches look this many snap distances either side: far enough that a
// position within one distance is never missed.
constexpr Coord kReach = 2;

// Appends the values of a sorted list that lie within reach of any of the
// centres, each once.
void AppendNear(const std::vector<Coord>& sorted, const std::vector<Coord>& centres, Coord reach,
    std::vector<Coord>& out)
{
    // Half-open index ranges into sorted, one for each centre that has values in reach. Indices
    // rather than values are kept so that overlapping ranges can be merged below.
    std::vector<std::pair<size_t, size_t>> spans;
    for (Coord c : centres) {
        const auto from = std::lower_bound(sorted.begin(), sorted.end(), c - reach);
        const auto to = std::upper_bound(from, sorted.end(), c + reach);
        if (from != to)
            spans.emplace_back(size_t(from - sorted.begin()), size_t(to - sorted.begin()));
    }
    // Ordering by start index lets one running mark remove the overlaps and makes the appended
    // values ascend.
    std::sort(spans.begin(), spans.end());
    size_t next = 0;
    for (auto [from, to] : spans) {
        // next is the first index not yet emitted. With values 10, 20, 30, 40, centres 15 and 25
        // and reach 10, the ranges are 0 to 2 and 1 to 3; the second starts at index 2, giving 10,
        // 20, 30 with no repeat.
        for (size_t i = std::max(from, next); i < to; ++i)
            out.push_back(sorted[i]);
        next = std::max(next, to);
    }
}

}

bool CoordRectsIntersectVertically(const CoordRect& a, const CoordRect& b, bool exclusive);

// The horizontal extents overlap (bounds inclusive); exclusive: and b
// lies wholly above or below a.
bool CoordRectsIntersectHorizontally(const CoordRect& a, const CoordRect& b, bool exclusive)
{
    // The first two tests ask whether an end of b lies in a. The last catches a lying wholly
    // inside b, such as a from 40 to 60 and b from 0 to 100, where neither end of b falls in a.
    const bool overlap = Within(b.left, a.left, a.Right()) || Within(b.Right(), a.left, a.Right())
        || (Within(a.left, b.left, b.Right()) && Within(a.Right(), b.left, b.Right()));
    // The call passes false, which ends the mutual recursion after one step. Its bounds are
    // inclusive too, so rectangles that merely touch on the other axis count as overlapping there
    // and the exclusive result is false.
    return exclusive ? overlap && !CoordRectsIntersectVertically(a, b, false) : overlap;
}

bool CoordRectsIntersectVertically(const CoordRect& a, const CoordRect& b, bool exclusive)
{
    const bool overlap = Within(b.top, a.top, a.Bottom()) || Within(b.Bottom(), a.top, a.Bottom())
        || (Within(a.top, b.top, b.Bottom()) && Within(a.Bottom(), b.top, b.Bottom()));
    return exclusive ? overlap && !CoordRectsIntersectHorizontally(a, b, false) : overlap;
}

SnappingManager::SnappingManager(TNDocWindow& window, SelectionViewManager& selection)
    : m_window(window), m_selection(selection), m_guides(std::make_unique<GuideViewManager>(window))
{
    AdjustSnappingValue();
}

// Defined here, where GuideViewManager is a complete type, because std::unique_ptr needs that to
// delete it.
SnappingManager::~SnappingManager() = default;

// Derives the snap distance from the shorter side of the desktop, so larger screens snap from
// further away. Calling it again can raise the distance but never lower it.
void SnappingManager::AdjustSnappingValue()
{
    Vireo::XRect desktop;
    Get_UseableDesktopBounds(desktop, true);
    const float side = float(std::min(desktop.Width(), desktop.Height()));
    // Adding 0.5 before the cast rounds to the nearest whole number: a shorter side of 1080 gives
    // 5.4, then 5.9, then 5, while 1100 gives 5.5, then 6.
    const Coord distance = Coord(int(side / float(kScreenDivisor) + 0.5f));
    if (distance > m_snapDistance)
        m_snapDistance = distance;
}

bool SnappingManager::ShouldSnapToGrid() const { return m_window.HasGridFlag(2); }
bool SnappingManager::ShouldSnapToDynamicGuide() const { return m_window.HasGuideFlag(Vireo::TNWindowModel::kDynamicGuides); }
bool SnappingManager::ShouldSnapToStaticGuide() const { return m_window.HasGuideFlag(Vireo::TNWindowModel::kSnapToGuides); }
bool SnappingManager::ShouldSnap() const { return ShouldSnapToGrid() || ShouldSnapToDynamicGuide() || ShouldSnapToStaticGuide(); }

// Starts from the plain delta, so an axis that no dynamic or static guide catches keeps the
// movement asked for. The sources are not blended: once one of them reports a catch, the later
// ones are not consulted, even if theirs would be nearer.
bool SnappingManager::Snap(unsigned int edges, const CoordRect& rect, Coord baseline, const CoordPoint& delta,
    bool resizing, CoordPoint& result) const
{
    result = delta;
    if (ShouldSnapToGrid() && SnapToGrid(edges, rect, delta, resizing, result))
        return true;
    if (ShouldSnapToDynamicGuide() && SnapToDynamicGuide(edges, rect, baseline, delta, resizing, result))
        return true;
    return ShouldSnapToStaticGuide() && SnapToStaticGuide(edges, rect, delta, resizing, result);
}

bool SnappingManager::SnapToGrid(unsigned int edges, const CoordRect& rect, const CoordPoint& delta, bool resizing,
    CoordPoint& result) const
{
    const GridView* grid = m_selection.GetGridView();
    if (!grid)
        return false;
    if (!resizing) {
        CoordRect snapped;
        if (!grid->SnapRect(rect, delta, snapped))
            return false;
        // The grid returns a placed rectangle; subtracting the unmoved origin turns it into a
        // movement.
        result = { snapped.left - rect.left, snapped.top - rect.top };
        return true;
    }
    // Picks the one edge being dragged on each axis, left before right and top before bottom. An
    // axis with neither bit set uses 0 here and reports a movement of 0 below.
    const CoordPoint edge { (edges & kLeftEdge) ? rect.left : (edges & kRightEdge) ? rect.Right() : 0,
        (edges & kTopEdge) ? rect.top : (edges & kBottomEdge) ? rect.Bottom() : 0 };
    CoordPoint snapped;
    const bool done = grid->SnapPoint(edge, delta, snapped);
    result = { (edges & (kLeftEdge | kRightEdge)) ? snapped.x - edge.x : 0,
        (edges & (kTopEdge | kBottomEdge)) ? snapped.y - edge.y : 0 };
    return done;
}

// Finds a table position that the edge would come close to once moved by delta, and returns the
// movement from the unmoved edge to it. It relies on SortLists having run, since the list is
// searched by bisection.
bool SnappingManager::SnapToEdges(_AlignPos pos, Coord edge, Coord delta, Coord& result) const
{
    bool found = false;
    // The position's list holds the match map's keys, ascending.
    const std::vector<Coord>& keys = m_lists[size_t(pos)];
    const Coord at = edge + delta;
    // The window is wider than the snap distance; the strict test inside the loop decides. Of
    // several hits the smallest total movement wins, not the one nearest the moved edge: with edge
    // 100, delta 10 and distance 5, positions 107 and 111 both qualify and 107 is taken.
    for (auto it = std::lower_bound(keys.begin(), keys.end(), at - kReach * m_snapDistance);
         it != keys.end() && *it <= at + kReach * m_snapDistance; ++it)
        if (*it != kMaximum && std::fabs(*it - at) < m_snapDistance)
            Take(found, result, *it - edge);
    return found;
}

// Turns a matching size into the change that reaches it. The new size may be negative when an edge
// is dragged past the opposite one, so the comparison uses its absolute value.
bool SnappingManager::CalcSizeSnapOffset(Coord matched, Coord size, Coord change, Coord& result) const
{
    const Coord f = size + change;
    if (!(std::fabs(matched - std::fabs(f)) < m_snapDistance))
        return false;
    // With size 100, matched 120 and change 18, the new size is 118 and the result is 20. With
    // change -218 the new size is -118, and the result -220 leads to -120, so the flipped
    // direction is kept.
    result = f >= 0 ? matched - size : change - (matched - std::fabs(f));
    return true;
}

bool SnappingManager::SnapSize(const MatchMap& sizes, Coord size, Coord change, Coord& result) const
{
    bool found = false;
    const Coord wanted = std::fabs(size + change);
    // Reads the ordered map directly, because sizes have no separate sorted list. Entries under
    // kMaximum belong to objects that do not offer this size and are passed over.
    for (auto it = sizes.lower_bound(wanted - kReach * m_snapDistance);
         it != sizes.end() && it->first <= wanted + kReach * m_snapDistance; ++it) {
        Coord candidate = 0;
        if (it->first != kMaximum && CalcSizeSnapOffset(it->first, size, change, candidate))
            Take(found, result, candidate);
    }
    return found;
}

// Collects candidates from sizes, positions, baseline and gaps. Each axis is settled separately,
// and the call succeeds if either one catches.
bool SnappingManager::SnapToDynamicGuide(unsigned int edges, const CoordRect& rect, Coord baseline,
    const CoordPoint& delta, bool resizing, CoordPoint& result) const
{
    edges = PrepareEdges(edges, delta, resizing);
    bool snappedX = false, snappedY = false, sizeY = false;
    Coord sizeSnapY = 0;
    if (resizing && (edges & kHorizontalEdges)) {
        const bool left = edges & kLeftEdge;
        Coord x = 0;
        // Dragging the left edge to the left enlarges the rectangle, so the sign is flipped on the
        // way in and back on the way out. A left delta of -18 on width 100 is a change of 18; a
        // match at 120 gives 20, returned as -20.
        if (SnapSize(m_widthMap, rect.width, left ? -delta.x : delta.x, x)) {
            result.x = left ? -x : x;
            snappedX = true;
        }
    }
    if (resizing && (edges & kVerticalEdges)) {
        const bool top = edges & kTopEdge;
        Coord y = 0;
        if (SnapSize(m_heightMap, rect.height, top ? -delta.y : delta.y, y)) {
            result.y = top ? -y : y;
            // The size result is stored apart as well, because the baseline test below has to
            // compare against it.
            snappedY = sizeY = true;
            sizeSnapY = result.y;
        }
    }
    // snappedX may already be true from a size match. Position candidates then replace that match
    // only if they need a strictly smaller movement.
    auto tryX = [&](_AlignPos pos, Coord edge) {
        Coord c = 0;
        if (SnapToEdges(pos, edge, delta.x, c))
            Take(snappedX, result.x, c);
    };
    auto tryY = [&](_AlignPos pos, Coord edge) {
        Coord c = 0;
        if (SnapToEdges(pos, edge, delta.y, c))
            Take(snappedY, result.y, c);
    };
    if (edges & kHCentreEdge)
        tryX(kHCentre, rect.left + rect.width / 2);
    // An edge is tested against both low and high edges of other objects, so a left edge can align
    // with a left edge or butt against a right one.
    if (edges & kLeftEdge) {
        tryX(kLeft, rect.left);
        tryX(kRight, rect.left);
    }
    if (edges & kRightEdge) {
        tryX(kLeft, rect.Right());
        tryX(kRight, rect.Right());
    }
    bool baselineSnapped = false;
    if (edges & kBaselineEdge) {
        Coord c = 0;
        // The baseline goes ahead of the other vertical positions instead of competing with them.
        // It gives way only to a size match that needs an equal or smaller movement.
        if (SnapToEdges(kBaseline, baseline, delta.y, c) && (!sizeY || std::fabs(c) < std::fabs(sizeSnapY))) {
            result.y = c;
            snappedY = baselineSnapped = true;
        }
    }
    if (!baselineSnapped) {
        if (edges & kVCentreEdge)
            tryY(kVCentre, rect.top + rect.height / 2);
        if (edges & kTopEdge) {
            tryY(kTop, rect.top);
            tryY(kBottom, rect.top);
        }
        if (edges & kBottomEdge) {
            tryY(kTop, rect.Bottom());
            tryY(kBottom, rect.Bottom());
        }
    }
    // Equal spacing is tried for moves only, after the alignments. Pass 0 centres the rectangle
    // between two neighbours and pass 1 repeats an existing gap; both enter the same contest
    // through Take, so on a tie the alignment found earlier stays.
    if (!resizing) {
        auto spacing = [&](unsigned int axis, const CoordPoint& d, bool horizontal) {
            for (int pass = 0; pass < 2; ++pass) {
                CoordPoint r = d;
                const bool found = pass == 0 ? SnapInterObjectCenter(axis, rect, false, d, r)
                                             : SnapInterObjectSide(axis, rect, false, d, r);
                if (!found)
                    continue;
                if (horizontal)
                    Take(snappedX, result.x, r.x);
                else
                    Take(snappedY, result.y, r.y);
            }
        };
        if (edges & kHorizontalEdges)
            spacing(edges & kHorizontalEdges, { delta.x, 0 }, true);
        if ((edges & kVerticalEdges) && !baselineSnapped)
            spacing(edges & kVerticalEdges, { 0, delta.y }, false);
    }
    return snappedX || snappedY;
}

// Appends the lower boundary of each part that is not skipped, in list order and without sorting,
// so callers sort afterwards. Without a layout nothing is added.
void SnappingManager::GetPartBottoms(std::vector<Coord>& ys) const
{
    if (const auto& layout = m_window.GetLayout()) {
        const Vireo::LayoutPartList& parts = layout->GetPartList();
        for (size_t i = 0; i < parts.Count(); ++i)
            if (!(parts.GetPart(i).GetFlags() & kPartRemoved))
                ys.push_back(Coord(parts.GetPart(i).GetTop()) + parts.GetPart(i).GetHeight());
    }
}

void SnappingManager::GetSortedStaticGuidePositions(std::vector<Coord>& ys, std::vector<Coord>& xs) const
{
    const std::vector<Coord>*guideYs = nullptr, *guideXs = nullptr;
    m_guides->GetSortedGuidePositions(guideYs, guideXs);
    ys = *guideYs;
    xs = *guideXs;
    // The part boundaries go onto the end of a copy, leaving the guide manager's own list as it
    // was; the sort then restores the order of ys. xs receives no additions and needs no sort.
    GetPartBottoms(ys);
    std::sort(ys.begin(), ys.end());
}

// Decides whether one position catches an extent that is being moved. Outside the aligned case,
// distances are measured from start, end and middle as given, and delta supplies only the
// direction.
bool SnappingManager::CalcSnapOffset(Coord p, Coord start, Coord end, Coord delta, Coord& result) const
{
    const Coord s = m_snapDistance, middle = (start + end) / 2;
    // The position already lies on an edge or the middle, so the rectangle holds still with offset
    // 0 until the drag reaches the snap distance.
    if (std::fabs(start - p) < kRoundingValue || std::fabs(end - p) < kRoundingValue
        || std::fabs(middle - p) < kRoundingValue) {
        if (!(std::fabs(delta) < s))
            return false;
        result = 0;
        return true;
    }
    auto offer = [&](Coord distance, Coord offset) {
        if (!(distance < s))
            return false;
        result = offset;
        return true;
    };
    // A position outside the extent catches only when the movement heads towards it; the nearer
    // edge is then brought onto it.
    if (p < start)
        return delta < 0 && offer(start - p, p - start);
    if (p > end)
        return delta >= 0 && offer(p - end, p - end);
    // For a position inside the extent, the edge or middle that is travelling towards it is used.
    // With start 100, end 200 and distance 5, position 147 and a negative delta bring the middle
    // from 150 by -3; position 103 and a positive delta bring the start by 3.
    if (delta < 0)
        return p >= middle ? offer(end - p, p - end) : offer(middle - p, p - middle);
    return p <= middle ? offer(p - start, p - start) : offer(p - middle, p - middle);
}

// Handles a single axis, so axisEdges must hold bits of one axis only: the horizontal bits decide
// which side of rect is read.
bool SnappingManager::SnapToStaticGuide(const std::vector<Coord>& positions, unsigned int axisEdges,
    const CoordRect& rect, Coord delta, bool resizing, Coord& result) const
{
    const bool xAxis = axisEdges & kHorizontalEdges;
    bool found = false;
    // A resize has one moving edge, so positions are compared with that edge after delta. Bits
    // that name none of the four sides give no snap.
    if (resizing) {
        Coord edge = 0;
        if (axisEdges & kLeftEdge)
            edge = rect.left;
        else if (axisEdges & kRightEdge)
            edge = rect.Right();
        else if (axisEdges & kTopEdge)
            edge = rect.top;
        else if (axisEdges & kBottomEdge)
            edge = rect.Bottom();
        else
            return false;
        for (Coord p : positions)
            if (std::fabs(p - (delta + edge)) < m_snapDistance)
                Take(found, result, p - edge);
        return found;
    }
    const Coord start = xAxis ? rect.left : rect.top, end = xAxis ? rect.Right() : rect.Bottom();
    for (Coord p : positions) {
        Coord c = 0;
        if (CalcSnapOffset(p, start, end, delta, c))
            Take(found, result, c);
    }
    return found;
}

bool SnappingManager::SnapToStaticGuide(unsigned int edges, const CoordRect& rect, const CoordPoint& delta,
    bool resizing, CoordPoint& result) const
{
    const std::vector<Coord>*guideYs = nullptr, *guideXs = nullptr;
    m_guides->GetSortedGuidePositions(guideYs, guideXs);
    std::vector<Coord> parts;
    GetPartBottoms(parts);
    std::sort(parts.begin(), parts.end());
    // Only positions near the extent's edges and middle (near the moved
    // edges when resizing) can catch it.
    auto near = [&](bool xAxis, Coord d) {
        const Coord start = xAxis ? rect.left : rect.top, end = xAxis ? rect.Right() : rect.Bottom();
        const std::vector<Coord> centres = resizing ? std::vector<Coord> { start + d, end + d }
                                                    : std::vector<Coord> { start, (start + end) / 2, end };
        std::vector<Coord> found;
        AppendNear(xAxis ? *guideXs : *guideYs, centres, kReach * m_snapDistance, found);
        if (!xAxis) {
            AppendNear(parts, centres, kReach * m_snapDistance, found);
            // The two sources were appended one after the other. Sorting the mix makes Take, which
            // keeps the first of equals, settle ties in favour of the lower position.
            std::sort(found.begin(), found.end());
        }
        return found;
    };
    edges = PrepareEdges(edges, delta, resizing);
    bool snapped = false;
    // The two axes are independent: each writes its own component of result and leaves the other
    // alone.
    if ((edges & kHorizontalEdges)
        && SnapToStaticGuide(near(true, delta.x), edges & kHorizontalEdges, rect, delta.x, resizing, result.x))
        snapped = true;
    if ((edges & kVerticalEdges)
        && SnapToStaticGuide(near(false, delta.y), edges & kVerticalEdges, rect, delta.y, resizing, result.y))
        snapped = true;
    return snapped;
}

// The maps and gap entries hold indices into m_snapData, so all of these containers must be
// emptied together; a leftover index would point at a different object or past the end.
void SnappingManager::ClearMatchData()
{
    for (auto& map : m_matchMaps)
        map.clear();
    for (auto& list : m_lists)
        list.clear();
    m_widthMap.clear();
    m_heightMap.clear();
    m_snapData.clear();
    for (auto& gaps : m_gaps)
        gaps.clear();
}

// Files one object under each of its positions and sizes. The lists are left unsorted, so
// SortLists must follow before any search.
void SnappingManager::AddMatchObject(const MatchObject& object)
{
    const CoordRect& r = object.rect;
    const unsigned int index = unsigned(m_snapData.size());
    m_snapData.push_back(r);
    // An object that may not be matched by a size or position is still filed, but under kMaximum,
    // which the searches skip. Its rectangle thus keeps its index in m_snapData.
    m_widthMap[(object.eligible & MatchObject::kWidth) ? r.width : kMaximum].push_back(index);
    m_heightMap[(object.eligible & MatchObject::kHeight) ? r.height : kMaximum].push_back(index);
    // The order must agree with the first six _AlignPos values, since the array index serves both
    // as map index and as bit number in eligible.
    const Coord at[6] = { r.left, r.left + r.width / 2, r.Right(), r.top, r.top + r.height / 2, r.Bottom() };
    for (int pos = 0; pos < 6; ++pos) {
        const Coord c = (object.eligible & (1u << pos)) ? at[pos] : kMaximum;
        m_matchMaps[size_t(pos)][c].push_back(index);
        m_lists[size_t(pos)].push_back(c);
    }
    if (object.baseline != kMaximum) {
        m_matchMaps[kBaseline][object.baseline].push_back(index);
        m_lists[kBaseline].push_back(object.baseline);
    }
}

// Afterwards each list holds exactly the distinct keys of its map. The searches depend on both
// facts: they bisect the lists and look the values up with at(), which would throw for a missing
// key.
void SnappingManager::SortLists()
{
    for (auto& list : m_lists) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
}

// The order matters: adding appends to the cleared tables, and IndexGaps appends to the cleared
// gap lists while reading the finished maps and rectangles.
void SnappingManager::SetMatchObjects(const std::vector<MatchObject>& objects)
{
    ClearMatchData();
    for (const MatchObject& object : objects)
        AddMatchObject(object);
    SortLists();
    IndexGaps();
}

void SnappingManager::CalcMatchMaps(bool useKnobFrames, bool includeSelected)
{
    // With dynamic guides off, the tables stay as they were, neither rebuilt nor cleared.
    if (!ShouldSnapToDynamicGuide())
        return;
    std::vector<MatchObject> objects = m_selection.GetMatchObjects(useKnobFrames, includeSelected);
    // Parts offer their centre lines only.
    if (const auto& layout = m_window.GetLayout()) {
        const Vireo::LayoutPartList& parts = layout->GetPartList();
        const double width = m_selection.GetLayoutWidth();
        for (size_t i = 0; i < parts.Count(); ++i) {
            const Vireo::LayoutPart& part = parts.GetPart(i);
            if (part.GetFlags() & kPartRemoved)
                continue;
            MatchObject object;
            object.rect = { 0, Coord(part.GetTop()), width, Coord(part.GetHeight()) };
            // Without the edge and size bits, a part is filed under kMaximum for those. It
            // therefore takes no part in gap searches or size matches.
            object.eligible = (1u << kHCentre) | (1u << kVCentre);
            objects.push_back(object);
        }
    }
    SetMatchObjects(objects);
}

// Looks for table positions that coincide with c and builds one line through all the objects found
// there. low and high are the rectangle's own extent across the line and are widened as objects
// join.
bool SnappingManager::CalcAlginGuide(DynamicGuide& guide, _AlignPos pos, Coord c, Coord low, Coord high,
    bool verticalLine, bool loose) const
{
    if (c == kMaximum)
        return false;
    const Coord tolerance = loose ? kRoundingValue : kTightTolerance;
    const Coord middle = (low + high) / 2;
    bool found = false;
    for (const auto& [k, objects] : m_matchMaps[size_t(pos)]) {
        if (k == kMaximum || !(std::fabs(k - c) < tolerance))
            continue;
        for (unsigned int index : objects) {
            const CoordRect& r = m_snapData[index];
            if (verticalLine) {
                // A mark sits at the middle of each matched object. For a rectangle from 100 to
                // 200 and a match from 300 to 350, the marks are 325 and 150, later sorted, and
                // the line runs from 90 to 360.
                guide.marks.push_back(r.top + r.height / 2);
                low = std::min(low, r.top);
                high = std::max(high, r.Bottom());
            } else {
                guide.marks.push_back(r.left + r.width / 2);
                low = std::min(low, r.left);
                high = std::max(high, r.Right());
            }
        }
        guide.marks.push_back(middle);
        if (verticalLine) {
            guide.type = DynamicGuide::kVerticalAlign;
            guide.start = { c, low - kGuideOverhang };
            guide.end = { c, high + kGuideOverhang };
        } else {
            guide.type = DynamicGuide::kHorizontalAlign;
            guide.start = { low - kGuideOverhang, c };
            guide.end = { high + kGuideOverhang, c };
        }
        if (guide.marks.size() >= 2)
            std::sort(guide.marks.begin(), guide.marks.end());
        found = true;
    }
    return found;
}

// Chooses which guides to show, with some kinds hiding others: a size match hides edge lines on
// its axis, and so does a centre line. A given rectangle of all zeros stands for the current
// selection and switches to the looser tolerance.
void SnappingManager::CalcDynamicGuides(std::vector<DynamicGuide>& guides, unsigned int edges, bool resizing,
    const CoordRect& given) const
{
    const bool loose = given.left == 0 && given.top == 0 && given.width == 0 && given.height == 0;
    CoordRect r = loose ? m_selection.GetSelectionBoundingRect(resizing) : given;
    if (m_selection.ShouldRoundSelectionRect()) {
        // The edges are rounded and the size derived from them, so both ends land on whole
        // numbers. From 10.4 with width 20.2 the edges become 10 and 31 and the width 21, where
        // rounding the width alone would give 20.
        const Coord l = std::round(r.left), t = std::round(r.top), rr = std::round(r.Right()), b = std::round(r.Bottom());
        r = { l, t, rr - l, b - t };
    }
    if (!resizing) {
        // Each axis shows at most one spacing pattern: centred between two neighbours first, then
        // a repeated gap beyond the high edge, then one before the low edge.
        if (!CalcCenterInterSpacingGuide(guides, r, kRight, kLeft, true) && !CalcSideInterSpacingGuide(guides, r, kLeft))
            CalcSideInterSpacingGuide(guides, r, kRight);
        if (!CalcCenterInterSpacingGuide(guides, r, kBottom, kTop, false) && !CalcSideInterSpacingGuide(guides, r, kTop))
            CalcSideInterSpacingGuide(guides, r, kBottom);
    }
    const Coord left = r.left, right = r.Right(), top = r.top, bottom = r.Bottom();
    bool widthGuides = false, heightGuides = false, centreX = false, centreY = false, baselineGuide = false;
    if (resizing) {
        // This is an exact lookup, unlike the tolerant search in SnapSize, so the line appears
        // once the width equals a stored one. Each object of that width gets its own line, and the
        // rectangle gets one as well.
        auto w = m_widthMap.find(r.width);
        if ((edges & kHorizontalEdges) && w != m_widthMap.end() && r.width != kMaximum) {
            for (unsigned int index : w->second) {
                const CoordRect& o = m_snapData[index];
                guides.push_back({ DynamicGuide::kWidthMatch, { o.left, o.Bottom() + kGuideOverhang },
                    { o.Right(), o.Bottom() + kGuideOverhang }, {}, {}, {} });
            }
            guides.push_back({ DynamicGuide::kWidthMatch, { left, bottom + kGuideOverhang },
                { right, bottom + kGuideOverhang }, {}, {}, {} });
            widthGuides = true;
        }
        auto h = m_heightMap.find(r.height);
        if ((edges & kVerticalEdges) && h != m_heightMap.end() && r.height != kMaximum) {
            for (unsigned int index : h->second) {
                const CoordRect& o = m_snapData[index];
                guides.push_back({ DynamicGuide::kHeightMatch, { o.Right() + kGuideOverhang, o.top },
                    { o.Right() + kGuideOverhang, o.Bottom() }, {}, {}, {} });
            }
            guides.push_back({ DynamicGuide::kHeightMatch, { right + kGuideOverhang, top },
                { right + kGuideOverhang, bottom }, {}, {}, {} });
            heightGuides = true;
        }
    }
    auto align = [&](_AlignPos pos, Coord c, Coord low, Coord high, bool vertical) {
        DynamicGuide guide;
        if (!CalcAlginGuide(guide, pos, c, low, high, vertical, loose))
            return false;
        guides.push_back(std::move(guide));
        return true;
    };
    // heightGuides can be set only while resizing, so this condition never hides the centre lines
    // of a move.
    if (!heightGuides) {
        Coord baseline = 0;
        if ((edges & kBaselineEdge) && m_selection.GetTextBaseline(baseline))
            baselineGuide = align(kBaseline, baseline, left, right, false);
        if (!resizing) {
            centreX = align(kHCentre, left + r.width / 2, top, bottom, true);
            if (!baselineGuide)
                centreY = align(kVCentre, top + r.height / 2, left, right, false);
        }
    }
    if (!widthGuides && !centreX && (!resizing || (edges & (kLeftEdge | kRightEdge)))) {
        // Both vertical sides are checked against the left and the right positions, mirroring the
        // pairs tried when snapping; up to four lines can result.
        align(kLeft, left, top, bottom, true);
        align(kLeft, right, top, bottom, true);
        align(kRight, left, top, bottom, true);
        align(kRight, right, top, bottom, true);
    }
    if (!heightGuides && !centreY && !baselineGuide && (!resizing || (edges & (kTopEdge | kBottomEdge)))) {
        align(kTop, top, left, right, false);
        align(kTop, bottom, left, right, false);
        align(kBottom, top, left, right, false);
        align(kBottom, bottom, left, right, false);
    }
}

namespace {

// One axis of the equal-spacing searches: x uses left and right edges,
// y top and bottom edges.
struct Axis {
    bool x;
    Coord Lo(const CoordRect& r) const { return x ? r.left : r.top; }
    Coord Hi(const CoordRect& r) const { return x ? r.Right() : r.Bottom(); }
    // The other axis's far edge: where the dimension line runs beyond.
    Coord Across(const CoordRect& r) const { return x ? r.Bottom() : r.Right(); }
    // The extent across the axis.
    Coord CrossLo(const CoordRect& r) const { return x ? r.top : r.left; }
    Coord CrossHi(const CoordRect& r) const { return x ? r.Bottom() : r.Right(); }
    SnappingManager::_AlignPos LoPos() const { return x ? SnappingManager::kLeft : SnappingManager::kTop; }
    SnappingManager::_AlignPos HiPos() const { return x ? SnappingManager::kRight : SnappingManager::kBottom; }
    // Side by side along this axis: sharing a row (x) or a column (y)
    // without overlapping.
    bool SideBySide(const CoordRect& candidate, const CoordRect& reference) const
    {
        // Touching rectangles do not count, because the exclusive test treats shared bounds as
        // overlap. A gap accepted through this test is therefore always greater than zero.
        return x ? CoordRectsIntersectVertically(candidate, reference, true)
                 : CoordRectsIntersectHorizontally(candidate, reference, true);
    }
    CoordRect Moved(const CoordRect& r, Coord by) const
    {
        // Only the origin changes; the size is stored separately, so the opposite edge follows.
        CoordRect m = r;
        if (x)
            m.left += by;
        else
            m.top += by;
        return m;
    }
};

// Expects a to come before b along the axis. c is the far side of the whole group across the axis,
// so the line clears all its objects, while the anchors tie its ends back to the two facing edges.
DynamicGuide SpacingGuide(const CoordRect& a, const CoordRect& b, Coord c, bool horizontal)
{
    DynamicGuide g;
    if (horizontal) {
        g.type = DynamicGuide::kHorizontalSpacing;
        g.start = { a.Right(), c + kGuideOverhang };
        g.end = { b.left, c + kGuideOverhang };
        g.anchor1 = { a.Right(), a.Bottom() };
        g.anchor2 = { b.left, b.Bottom() };
    } else {
        g.type = DynamicGuide::kVerticalSpacing;
        g.start = { c + kGuideOverhang, a.Bottom() };
        g.end = { c + kGuideOverhang, b.top };
        g.anchor1 = { a.Right(), a.Bottom() };
        g.anchor2 = { b.Right(), b.top };
    }
    return g;
}

}

// Looks for two neighbours between which the moved rectangle can stand with equal gaps. The one
// before offers its high edge, the one after its low edge. On success out is the unmoved rectangle
// shifted to that place.
bool SnappingManager::SnapToCenterInterSpacingGuide(bool horizontal, const CoordRect& rect, const CoordPoint& delta,
    CoordRect& out) const
{
    const Axis axis { horizontal };
    const CoordRect moved = axis.Moved(rect, horizontal ? delta.x : delta.y);
    const Coord s = axis.Lo(moved), e = axis.Hi(moved), d = m_snapDistance;
    const auto& nearMap = m_matchMaps[size_t(axis.HiPos())];
    const auto& farMap = m_matchMaps[size_t(axis.LoPos())];
    const auto& farList = m_lists[size_t(axis.LoPos())];
    for (Coord v : m_lists[size_t(axis.HiPos())]) {
        // The list ascends, so once a high edge lies past the rectangle's low edge, no later one
        // can be in front of it.
        if (v == kMaximum || v > s)
            break;
        // u is where the far neighbour would have to begin for the gaps to be equal already.
        // Shifting the rectangle by m changes the difference between the gaps by 2m, hence the
        // window of twice the snap distance.
        const Coord g1 = s - v, u = e + g1;
        auto from = std::upper_bound(farList.begin(), farList.end(), u - 2 * d);
        auto to = std::lower_bound(farList.begin(), farList.end(), u + 2 * d);
        // Both ends of the window are excluded. With a snap distance of zero the two searches can
        // even cross when u is in the list, which this comparison also covers.
        if (from >= to)
            continue;
        const CoordRect* a = nullptr;
        for (unsigned int index : nearMap.at(v))
            if (axis.SideBySide(m_snapData[index], moved)) {
                a = &m_snapData[index];
                break;
            }
        if (!a)
            continue;
        const CoordRect* b = nullptr;
        // The break below leaves only the loop over one edge value, so a later value in the window
        // replaces an earlier one and b ends as the highest that qualifies.
        for (auto l = from; l != to; ++l) {
            if (*l == kMaximum)
                continue;
            for (unsigned int index : farMap.at(*l))
                if (axis.SideBySide(m_snapData[index], moved)) {
                    b = &m_snapData[index];
                    break;
                }
        }
        if (!b)
            continue;
        // With a near edge at 100, the moved rectangle from 130 to 180, a far edge at 216 and
        // distance 5, u is 210 and the gaps are 30 and 36. Their mean of 33 puts the rectangle at
        // 133.
        const Coord gap = (g1 + (axis.Lo(*b) - e)) / 2;
        out = axis.Moved(rect, axis.Hi(*a) + gap - axis.Lo(rect));
        return true;
    }
    return false;
}

namespace {

// The least value laid over any point of a range; values are laid over
// ranges of points 0..n-1.
class RangeMin {
public:
    static constexpr Coord kNone = std::numeric_limits<Coord>::infinity();
    // At least one point is assumed, so that m_n - 1 cannot wrap around for an empty set. Four
    // slots for each point are enough for the implicit binary tree rooted at node 1.
    explicit RangeMin(size_t n) : m_n(std::max<size_t>(n, 1)), m_laid(4 * m_n, kNone), m_least(4 * m_n, kNone) {}
    void Lay(size_t from, size_t to, Coord v) { Lay(1, 0, m_n - 1, from, to, v); }
    Coord Least(size_t from, size_t to) const { return Least(1, 0, m_n - 1, from, to); }

private:
    void Lay(size_t node, size_t lo, size_t hi, size_t from, size_t to, Coord v)
    {
        if (to < lo || hi < from)
            return;
        // Each node on the way down records the value, even if it covers only some of the node's
        // points, so a query that covers the whole node can stop there.
        m_least[node] = std::min(m_least[node], v);
        if (from <= lo && hi <= to) {
            m_laid[node] = std::min(m_laid[node], v);
            return;
        }
        const size_t mid = (lo + hi) / 2;
        Lay(2 * node, lo, mid, from, to, v);
        Lay(2 * node + 1, mid + 1, hi, from, to, v);
    }
    Coord Least(size_t node, size_t lo, size_t hi, size_t from, size_t to) const
    {
        if (to < lo || hi < from)
            return kNone;
        if (from <= lo && hi <= to)
            return m_least[node];
        const size_t mid = (lo + hi) / 2;
        // m_laid must be included because a value laid over a whole node is not passed down to its
        // children. With four points and 5 laid over 0 to 1, a query for 1 to 3 finds the 5 at the
        // node for 0 to 1 without reaching a leaf.
        return std::min({ m_laid[node], Least(2 * node, lo, mid, from, to), Least(2 * node + 1, mid + 1, hi, from, to) });
    }

    // Must stay declared before the vectors: members are initialised in declaration order and the
    // vector sizes use it.
    size_t m_n;
    // Laid over the whole node; least anywhere below it.
    std::vector<Coord> m_laid, m_least;
};

bool PlaceBefore(Coord v, const auto& entry) { return v < entry.place; }

}

// For each side, records where a rectangle's edge would have to stand to repeat the gap between a
// neighbour and the nearest object beyond it. Doing this once per table build lets the side search
// bisect places instead of comparing pairs of objects.
void SnappingManager::IndexGaps()
{
    for (_AlignPos side : { kLeft, kRight, kTop, kBottom }) {
        const Axis axis { side == kLeft || side == kRight };
        // Neighbours beyond the high edge (sign 1) or before the low edge
        // (sign -1); facing edges compare as sign times the coordinate.
        const Coord sign = side == kLeft || side == kTop ? 1 : -1;
        auto reach = [&](const CoordRect& r) { return sign * (sign > 0 ? axis.Hi(r) : axis.Lo(r)); };
        auto face = [&](const CoordRect& r) { return sign * (sign > 0 ? axis.Lo(r) : axis.Hi(r)); };
        std::vector<unsigned int> filed;
        for (const auto& [key, objects] : m_matchMaps[size_t(side)])
            if (key != kMaximum)
                for (unsigned int i : objects)
                    if (m_snapData[i].width >= 0 && m_snapData[i].height >= 0)
                        filed.push_back(i);
        std::vector<Coord> cross;
        for (unsigned int i : filed) {
            cross.push_back(axis.CrossLo(m_snapData[i]));
            cross.push_back(axis.CrossHi(m_snapData[i]));
        }
        std::sort(cross.begin(), cross.end());
        cross.erase(std::unique(cross.begin(), cross.end()), cross.end());
        // Coordinates across the axis become indices of the sorted distinct values. Two extents
        // overlap, bounds included, exactly when their index ranges do, which agrees with the
        // inclusive overlap test used elsewhere.
        auto point = [&](Coord c) { return size_t(std::lower_bound(cross.begin(), cross.end(), c) - cross.begin()); };
        // Sweeping from the far end, every object meets the neighbours
        // laid so far, all of them beyond it, and then takes its place.
        std::vector<unsigned int> byReach = filed, byFace = filed;
        std::sort(byReach.begin(), byReach.end(),
            [&](unsigned int a, unsigned int b) { return reach(m_snapData[a]) > reach(m_snapData[b]); });
        std::sort(byFace.begin(), byFace.end(),
            [&](unsigned int a, unsigned int b) { return face(m_snapData[a]) > face(m_snapData[b]); });
        RangeMin nearest(cross.size());
        std::vector<SpacingEntry>& gaps = m_gaps[size_t(side)];
        size_t laid = 0;
        for (unsigned int n : byReach) {
            const CoordRect& r = m_snapData[n];
            // Reaches are visited in descending order, so what was laid for one object also lies
            // beyond the next and laid never has to go back. The strict comparison leaves out
            // objects that merely touch.
            for (; laid < byFace.size() && face(m_snapData[byFace[laid]]) > reach(r); ++laid) {
                const CoordRect& m = m_snapData[byFace[laid]];
                nearest.Lay(point(axis.CrossLo(m)), point(axis.CrossHi(m)), face(m));
            }
            const Coord least = nearest.Least(point(axis.CrossLo(r)), point(axis.CrossHi(r)));
            // Nothing stands beyond this object in its row or column, so it has no gap to repeat.
            if (least == RangeMin::kNone)
                continue;
            const Coord gap = least - reach(r), edge = sign > 0 ? axis.Lo(r) : axis.Hi(r);
            // For kLeft, a neighbour from 200 to 300 with the next object at 340 has a gap of 40,
            // so the place is 160. For kRight, with the object beyond ending at 170, the gap is 30
            // and the place is 330.
            gaps.push_back({ edge - sign * gap, edge, n });
        }
        // The side search bisects by place, so the order must put place first.
        std::sort(gaps.begin(), gaps.end());
    }
}

// The neighbours' nearest gaps stand for every further object of the
// search: a place within the snap distance of the moved edge gives the
// movement that makes the two gaps equal. The nearest movement wins, ties
// going to the neighbour with the lower edge.
bool SnappingManager::SnapToSideInterSpacingGuide(_AlignPos side, const CoordRect& rect, const CoordPoint& delta,
    CoordRect& out) const
{
    const bool horizontal = side == kLeft || side == kRight;
    const Axis axis { horizontal };
    const bool after = side == kLeft || side == kTop;
    const CoordRect moved = axis.Moved(rect, horizontal ? delta.x : delta.y);
    // e is the moved edge that faces the neighbours and selects the candidates; unmoved is the
    // same edge before the drag and measures the movement.
    const Coord e = after ? axis.Hi(moved) : axis.Lo(moved);
    const Coord unmoved = after ? axis.Hi(rect) : axis.Lo(rect);
    const auto& gaps = m_gaps[size_t(side)];
    const SpacingEntry* best = nullptr;
    Coord bestMagnitude = 0;
    auto it = std::upper_bound(gaps.begin(), gaps.end(), e - m_snapDistance, PlaceBefore<SpacingEntry>);
    while (it != gaps.end() && it->place < e + m_snapDistance) {
        // Entries of equal place form one group and need the same movement, so the first that
        // qualifies settles the group.
        const auto next = std::upper_bound(it, gaps.end(), it->place, PlaceBefore<SpacingEntry>);
        const Coord magnitude = std::fabs(it->place - unmoved);
        // Of one place the first neighbour standing beside the rectangle counts.
        for (; it != next && !(best && magnitude > bestMagnitude); ++it) {
            // At equal movement, entries with a higher edge, or the same edge and a higher index,
            // cannot win. The entries left in the group come no earlier in that order, so the
            // group is abandoned.
            if (best && magnitude == bestMagnitude
                && (it->edge > best->edge || (it->edge == best->edge && it->object > best->object)))
                break;
            // A place may be in range although the moved edge has already passed the neighbour,
            // when the gap is smaller than the snap distance. With a neighbour edge at 200, gap 2
            // and e at 201, the place 198 is near but the neighbour is rejected.
            const bool beyond = after ? it->edge >= e : it->edge <= e;
            if (beyond && axis.SideBySide(m_snapData[it->object], moved)) {
                best = &*it;
                bestMagnitude = magnitude;
                break;
            }
        }
        it = next;
    }
    // If the facing edge was at 150 and the best place is 160, the rectangle moves by 10, whatever
    // delta was within range.
    if (best)
        out = axis.Moved(rect, best->place - unmoved);
    return best != nullptr;
}

// Turns the found rectangle into a movement for each requested axis. The component of an axis
// without a match is left untouched, so it keeps what the caller put there.
bool SnappingManager::SnapInterObjectCenter(unsigned int edges, const CoordRect& rect, bool,
    const CoordPoint& delta, CoordPoint& result) const
{
    bool found = false;
    CoordRect out;
    if ((edges & kHorizontalEdges) && SnapToCenterInterSpacingGuide(true, rect, delta, out)) {
        result.x = out.left - rect.left;
        found = true;
    }
    if ((edges & kVerticalEdges) && SnapToCenterInterSpacingGuide(false, rect, delta, out)) {
        result.y = out.top - rect.top;
        found = true;
    }
    return found;
}

bool SnappingManager::SnapInterObjectSide(unsigned int edges, const CoordRect& rect, bool,
    const CoordPoint& delta, CoordPoint& result) const
{
    bool found = false;
    auto axisSearch = [&](_AlignPos first, _AlignPos second, bool horizontal) {
        bool any = false;
        Coord best = 0;
        // Gaps on either side compete by movement; at a tie the first side, left or top, is kept.
        for (_AlignPos side : { first, second }) {
            CoordRect out;
            if (SnapToSideInterSpacingGuide(side, rect, delta, out))
                Take(any, best, horizontal ? out.left - rect.left : out.top - rect.top);
        }
        if (!any)
            return;
        (horizontal ? result.x : result.y) = best;
        found = true;
    };
    if (edges & kHorizontalEdges)
        axisSearch(kLeft, kRight, true);
    if (edges & kVerticalEdges)
        axisSearch(kTop, kBottom, false);
    return found;
}

bool SnappingManager::CalcCenterInterSpacingGuide(std::vector<DynamicGuide>& guides, const CoordRect& rect,
    _AlignPos nearPos, _AlignPos farPos, bool horizontal) const
{
    const Axis axis { horizontal };
    const Coord s = axis.Lo(rect), e = axis.Hi(rect);
    const auto& nearMap = m_matchMaps[size_t(nearPos)];
    const auto& farMap = m_matchMaps[size_t(farPos)];
    for (Coord v : m_lists[size_t(nearPos)]) {
        if (v == kMaximum || v > s)
            break;
        // Guides need equal gaps, so the far edge is looked up by its exact value: a near edge at
        // 100 and a rectangle from 130 to 180 call for 210. A pair that is only nearly equal draws
        // nothing.
        auto far = farMap.find(e + (s - v));
        if (far == farMap.end())
            continue;
        const CoordRect *a = nullptr, *b = nullptr;
        for (unsigned int index : nearMap.at(v))
            if (axis.SideBySide(m_snapData[index], rect)) {
                a = &m_snapData[index];
                break;
            }
        for (unsigned int index : far->second)
            if (axis.SideBySide(m_snapData[index], rect)) {
                b = &m_snapData[index];
                break;
            }
        // Both neighbours must be found at these two edge values; otherwise the next near edge is
        // tried. The first complete pair ends the search.
        if (!a || !b)
            continue;
        // One common distance keeps the two dimension lines level with each other and clear of all
        // three rectangles.
        const Coord c = std::max({ axis.Across(*a), axis.Across(rect), axis.Across(*b) });
        guides.push_back(SpacingGuide(*a, rect, c, horizontal));
        guides.push_back(SpacingGuide(rect, *b, c, horizontal));
        return true;
    }
    return false;
}

// Shows a gap between the rectangle and a neighbour that repeats between that neighbour and a
// further object. side names the neighbours' edge that faces the rectangle.
bool SnappingManager::CalcSideInterSpacingGuide(std::vector<DynamicGuide>& guides, const CoordRect& rect,
    _AlignPos side) const
{
    const bool horizontal = side == kLeft || side == kRight;
    const Axis axis { horizontal };
    const bool after = side == kLeft || side == kTop;
    const Coord a = after ? axis.Hi(rect) : axis.Lo(rect);
    const auto& map = m_matchMaps[size_t(side)];
    const auto& list = m_lists[size_t(side)];
    // Neighbours after the rectangle start at the first edge not below a, so the nearest come
    // first. Those before it are read from the start of the list, so the furthest come first.
    for (auto it = after ? std::lower_bound(list.begin(), list.end(), a) : list.begin(); it != list.end(); ++it) {
        const Coord p = *it;
        if (p == kMaximum)
            break;
        if (after ? p < a : p > a) {
            if (after)
                continue;
            break;
        }
        for (unsigned int n : map.at(p)) {
            const CoordRect& neighbour = m_snapData[n];
            if (!axis.SideBySide(neighbour, rect))
                continue;
            // h is where the further object's edge must lie. A rectangle ending at 160 and a
            // neighbour from 200 to 300 have a gap of 40, so a low edge at exactly 340 is needed.
            const Coord h = after ? axis.Hi(neighbour) + (axis.Lo(neighbour) - a)
                                  : axis.Lo(neighbour) - (a - axis.Hi(neighbour));
            auto further = map.find(h);
            if (further == map.end())
                continue;
            const CoordRect* m = nullptr;
            for (unsigned int index : further->second)
                if (axis.SideBySide(m_snapData[index], neighbour)) {
                    m = &m_snapData[index];
                    break;
                }
            if (!m)
                continue;
            const Coord c = std::max({ axis.Across(rect), axis.Across(neighbour), axis.Across(*m) });
            // SpacingGuide wants its arguments in ascending order, so before the rectangle the
            // pairs are turned around.
            if (after) {
                guides.push_back(SpacingGuide(rect, neighbour, c, horizontal));
                guides.push_back(SpacingGuide(neighbour, *m, c, horizontal));
            } else {
                guides.push_back(SpacingGuide(neighbour, rect, c, horizontal));
                guides.push_back(SpacingGuide(*m, neighbour, c, horizontal));
            }
            return true;
        }
    }
    return false;
}
