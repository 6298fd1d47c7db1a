#pragma once

#include "layoutmode/GuideView.h"

#include <vector>

class TNDocWindow;

// The guides of a window's layout in layout mode: shown as guide views
// over the layout view, and the drag that pulls a new one out of a ruler.
// The guides are stored in the layout's guide list, in layout coordinates;
// each new one is an undo step of the layout.
class GuideViewManager {
public:
    struct Guide {
        GuideView::Orientation orientation = GuideView::kHorizontal;
        double position = 0;
        friend bool operator==(const Guide&, const Guide&) = default;
    };

    explicit GuideViewManager(TNDocWindow& window);
    ~GuideViewManager();
    GuideViewManager(const GuideViewManager&) = delete;
    GuideViewManager& operator=(const GuideViewManager&) = delete;

    bool AllowGuideModification() const;
    // The layout's guides.
    std::vector<Guide> GetGuides() const;
    GuideView* GetDraggedGuide() const { return m_dragged.get(); }
    // The views of the stored guides, in the order of the layout's list.
    std::vector<GuideView*> GetGuideViews() const;

    // Shows the layout's guides again, over a rebuilt or restored layout view.
    void ReInstallGuideViews();
    void UnInstallGuideViews();

    // A drag out of a ruler (orientation 0: the horizontal ruler, which
    // gives horizontal guides), the point in the ruler's coordinates. A
    // guide released back over the ruler is discarded.
    void BeginRulerGuesture(IView& ruler, int32_t rulerOrientation, const Vireo::CoordPoint& point);
    void UpdateRulerGuesture(IView& ruler, const Vireo::CoordPoint& point);
    void EndRulerGuesture(IView& ruler, const Vireo::CoordPoint& point);

private:
    IView* GetLayoutView() const;
    static bool InRemoveArea(const IView& ruler, const Vireo::CoordPoint& point);
    double PositionInLayout(IView& ruler, const Vireo::CoordPoint& point, IView& layout) const;
    GuideView* CreateGuideView(IView& layout, GuideView::Orientation orientation, double position, bool locked);

    TNDocWindow& m_window;
    bool m_dragging = false;
    GuideView::Orientation m_orientation = GuideView::kHorizontal;
    IView::weak_ptr<GuideView> m_dragged;
    std::vector<IView::weak_ptr<GuideView>> m_views;
};
