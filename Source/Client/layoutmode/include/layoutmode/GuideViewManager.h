#pragma once

#include "layoutmode/GuideView.h"

#include <functional>
#include <vector>

// The guides of a window's layout in layout mode, and the drag that pulls a
// new one out of a ruler. Guides are kept in the layout view's coordinates.
class GuideViewManager {
public:
    struct Guide {
        GuideView::Orientation orientation = GuideView::kHorizontal;
        double position = 0;
        friend bool operator==(const Guide&, const Guide&) = default;
    };

    // The layout view the guides lie over; null while there is none.
    explicit GuideViewManager(std::function<IView*()> layoutView);
    ~GuideViewManager();
    GuideViewManager(const GuideViewManager&) = delete;
    GuideViewManager& operator=(const GuideViewManager&) = delete;

    bool AllowGuideModification() const { return m_allowModification; }
    void SetAllowGuideModification(bool allow) { m_allowModification = allow; }
    const std::vector<Guide>& GetGuides() const { return m_guides; }
    GuideView* GetDraggedGuide() const { return m_dragged.get(); }

    // A drag out of a ruler (orientation 0: the horizontal ruler, which
    // gives horizontal guides), the point in the ruler's coordinates. A
    // guide released back over the ruler is discarded.
    void BeginRulerGuesture(IView& ruler, int32_t rulerOrientation, const Vireo::CoordPoint& point);
    void UpdateRulerGuesture(IView& ruler, const Vireo::CoordPoint& point);
    void EndRulerGuesture(IView& ruler, const Vireo::CoordPoint& point);

private:
    static bool InRemoveArea(const IView& ruler, const Vireo::CoordPoint& point);
    double PositionInLayout(IView& ruler, const Vireo::CoordPoint& point, IView& layout) const;

    std::function<IView*()> m_layoutView;
    bool m_allowModification = true;
    bool m_dragging = false;
    GuideView::Orientation m_orientation = GuideView::kHorizontal;
    IView::weak_ptr<GuideView> m_dragged;
    std::vector<Guide> m_guides;
};
