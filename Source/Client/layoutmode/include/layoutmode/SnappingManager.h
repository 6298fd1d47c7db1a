#pragma once

#include "layoutmode/DynamicGuide.h"

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <vector>

class GuideViewManager;
class SelectionViewManager;
class TNDocWindow;

// Corrects the movement of dragged or resized objects so that they land
// on the grid, on other objects' edges, centres, baselines, sizes and
// spacings, or on the placed guides and part boundaries. Coordinates are
// the layout view's.
class SnappingManager {
public:
    enum _AlignPos : int { kLeft = 0, kHCentre, kRight, kTop, kVCentre, kBottom, kBaseline, kAlignCount };
    // Which parts of a rectangle may snap.
    enum Edge : unsigned int {
        kLeftEdge = 0x01,
        kRightEdge = 0x02,
        kHCentreEdge = 0x04,
        kTopEdge = 0x08,
        kBottomEdge = 0x10,
        kVCentreEdge = 0x20,
        kBaselineEdge = 0x40,
        kHorizontalEdges = 0x07,
        kVerticalEdges = 0x78,
    };
    static constexpr Vireo::Coord kSnapSlop = 4.0;
    static constexpr Vireo::Coord kRoundingValue = 0.55;
    // A position an object does not offer.
    static constexpr Vireo::Coord kMaximum = std::numeric_limits<double>::max();

    // One reference object of the match data: its rectangle, which of its
    // six positions and two sizes may be matched (bit n for position n,
    // 0x40 width, 0x80 height), and its first baseline (kMaximum: none).
    struct MatchObject {
        static constexpr unsigned int kAll = 0xFF, kWidth = 0x40, kHeight = 0x80;
        Vireo::CoordRect rect;
        unsigned int eligible = kAll;
        Vireo::Coord baseline = kMaximum;
    };

    SnappingManager(TNDocWindow& window, SelectionViewManager& selection);
    ~SnappingManager();
    SnappingManager(const SnappingManager&) = delete;
    SnappingManager& operator=(const SnappingManager&) = delete;

    // Raises the snap distance with the size of the desktop.
    void AdjustSnappingValue();
    Vireo::Coord GetSnapDistance() const { return m_snapDistance; }
    GuideViewManager* GetGuideViewManager() const { return m_guides.get(); }

    bool ShouldSnapToGrid() const;
    bool ShouldSnapToDynamicGuide() const;
    bool ShouldSnapToStaticGuide() const;
    bool ShouldSnap() const;

    // The movement to apply instead of delta to rect (the rectangle before
    // the move; when resizing, delta moves the dragged edges). True when
    // anything snapped; axes that did not keep delta.
    bool Snap(unsigned int edges, const Vireo::CoordRect& rect, Vireo::Coord baseline, const Vireo::CoordPoint& delta,
        bool resizing, Vireo::CoordPoint& result) const;
    bool SnapToGrid(unsigned int edges, const Vireo::CoordRect& rect, const Vireo::CoordPoint& delta, bool resizing,
        Vireo::CoordPoint& result) const;
    bool SnapToDynamicGuide(unsigned int edges, const Vireo::CoordRect& rect, Vireo::Coord baseline,
        const Vireo::CoordPoint& delta, bool resizing, Vireo::CoordPoint& result) const;
    bool SnapToStaticGuide(unsigned int edges, const Vireo::CoordRect& rect, const Vireo::CoordPoint& delta,
        bool resizing, Vireo::CoordPoint& result) const;

    // Rebuilds the match data from the visible object views and the parts;
    // only while dynamic guides are on.
    void CalcMatchMaps(bool useKnobFrames, bool includeSelected);
    // Replaces the match data by the objects given.
    void SetMatchObjects(const std::vector<MatchObject>& objects);
    size_t GetMatchObjectCount() const { return m_snapData.size(); }

    // Appends the guides showing what rect (the selection's bounds when
    // empty) lines up with.
    void CalcDynamicGuides(std::vector<DynamicGuide>& guides, unsigned int edges, bool resizing,
        const Vireo::CoordRect& rect) const;
    bool CalcAlginGuide(DynamicGuide& guide, _AlignPos pos, Vireo::Coord c, Vireo::Coord low, Vireo::Coord high,
        bool verticalLine, bool loose) const;

    // Equal spacing between and beside neighbours; moves only.
    bool SnapInterObjectCenter(unsigned int edges, const Vireo::CoordRect& rect, bool resizing,
        const Vireo::CoordPoint& delta, Vireo::CoordPoint& result) const;
    bool SnapInterObjectSide(unsigned int edges, const Vireo::CoordRect& rect, bool resizing,
        const Vireo::CoordPoint& delta, Vireo::CoordPoint& result) const;
    bool CalcCenterInterSpacingGuide(std::vector<DynamicGuide>& guides, const Vireo::CoordRect& rect, _AlignPos nearPos,
        _AlignPos farPos, bool horizontal) const;
    bool CalcSideInterSpacingGuide(std::vector<DynamicGuide>& guides, const Vireo::CoordRect& rect, _AlignPos side) const;

    // The placed guides' positions and the parts' bottoms, ascending.
    void GetSortedStaticGuidePositions(std::vector<Vireo::Coord>& ys, std::vector<Vireo::Coord>& xs) const;
    // The offset that puts an extent start..end on the guide p.
    bool CalcSnapOffset(Vireo::Coord p, Vireo::Coord start, Vireo::Coord end, Vireo::Coord delta,
        Vireo::Coord& result) const;

private:
    using MatchMap = std::map<Vireo::Coord, std::vector<unsigned int>>;
    // An object with a side-by-side neighbour beyond it: where the moved
    // edge stands when its gap to the object equals the object's gap to
    // that nearest neighbour, and the object's own edge under which it is
    // filed. Sorted by place, then edge, then object.
    struct SpacingEntry {
        Vireo::Coord place, edge;
        unsigned int object;
        bool operator<(const SpacingEntry& o) const
        {
            return place != o.place ? place < o.place : edge != o.edge ? edge < o.edge : object < o.object;
        }
    };

    // The bottoms of the parts shown, in part order.
    void GetPartBottoms(std::vector<Vireo::Coord>& ys) const;
    void ClearMatchData();
    void AddMatchObject(const MatchObject& object);
    void SortLists();
    // Files every object under its nearest neighbour's gap, per side.
    void IndexGaps();
    bool SnapToEdges(_AlignPos pos, Vireo::Coord edge, Vireo::Coord delta, Vireo::Coord& result) const;
    bool SnapSize(const MatchMap& sizes, Vireo::Coord size, Vireo::Coord change, Vireo::Coord& result) const;
    bool CalcSizeSnapOffset(Vireo::Coord matched, Vireo::Coord size, Vireo::Coord change, Vireo::Coord& result) const;
    bool SnapToStaticGuide(const std::vector<Vireo::Coord>& positions, unsigned int axisEdges,
        const Vireo::CoordRect& rect, Vireo::Coord delta, bool resizing, Vireo::Coord& result) const;
    bool SnapToCenterInterSpacingGuide(bool horizontal, const Vireo::CoordRect& rect, const Vireo::CoordPoint& delta,
        Vireo::CoordRect& out) const;
    bool SnapToSideInterSpacingGuide(_AlignPos side, const Vireo::CoordRect& rect, const Vireo::CoordPoint& delta,
        Vireo::CoordRect& out) const;

    TNDocWindow& m_window;
    SelectionViewManager& m_selection;
    std::unique_ptr<GuideViewManager> m_guides;
    std::array<MatchMap, kAlignCount> m_matchMaps;
    MatchMap m_widthMap, m_heightMap;
    std::array<std::vector<Vireo::Coord>, kAlignCount> m_lists;
    // The gap index of the four edge positions (left: neighbours to the
    // right, right: to the left, top: below, bottom: above).
    std::array<std::vector<SpacingEntry>, kAlignCount> m_gaps;
    std::vector<Vireo::CoordRect> m_snapData;
    Vireo::Coord m_snapDistance = kSnapSlop;
};
