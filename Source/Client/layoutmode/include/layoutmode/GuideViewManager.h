#pragma once

#include "DesignSurface/GuideView.h"
#include "DesignSurface/IGuideViewDelegate.h"

#include "Trellis/TGuide.h"
#include "Plinth/CommandIds.h"

#include <vector>

class TNDocWindow;
namespace Vireo {
class GuideList;
}

// The placed guides of a window in layout mode: the layout's own and the
// window's global ones, shown as guide views over the layout view. It
// answers the views' questions, edits the stored lists (each change one
// undo step of the layout) and pulls new guides out of the rulers.
class GuideViewManager : public IGuideViewDelegate {
public:
    // The guide's context menu.
    static constexpr int16_t kGuideMenu = 218;
    static constexpr double kMaximalPosition = 32000;

    struct Guide {
        GuideView::GuideOrientation orientation = GuideView::kHorizontal;
        double position = 0;
        friend bool operator==(const Guide&, const Guide&) = default;
    };

    explicit GuideViewManager(TNDocWindow& window);
    ~GuideViewManager() override;
    GuideViewManager(const GuideViewManager&) = delete;
    GuideViewManager& operator=(const GuideViewManager&) = delete;

    // The layout's guides.
    std::vector<Guide> GetGuides() const;
    GuideView* GetDraggedGuide() const { return m_newView.get(); }
    // The views of the layout's guides, then of the global ones.
    std::vector<GuideView*> GetGuideViews() const { return Alive(m_local); }
    std::vector<GuideView*> GetGlobalGuideViews() const { return Alive(m_global); }
    // Horizontal guides give ys, vertical ones xs: the layout's, then the
    // global ones.
    void GetGuidePositions(std::vector<Vireo::Coord>& ys, std::vector<Vireo::Coord>& xs) const;
    // The same positions ascending. They are sorted again only when the
    // lists changed since the last call.
    void GetSortedGuidePositions(const std::vector<Vireo::Coord>*& ys, const std::vector<Vireo::Coord>*& xs) const;

    void InstallGuideViews();
    void UnInstallGuideViews();
    // Shows the stored guides again, over a rebuilt or restored layout view.
    void ReInstallGuideViews();

    // A drag out of a ruler (orientation 0: the horizontal ruler, which
    // gives horizontal guides), the point in the ruler's coordinates. A
    // guide released outside the visible layout is discarded.
    void BeginRulerGuesture(IView& ruler, int32_t rulerOrientation, const Vireo::CoordPoint& point);
    void UpdateRulerGuesture(IView& ruler, const Vireo::CoordPoint& point);
    void EndRulerGuesture(IView& ruler, const Vireo::CoordPoint& point);

    // The guide commands: enabled with a selected guide, checked by its
    // kind and lock.
    bool IsCommandEnabled(unsigned int id, bool& checked) const;
    bool HandleCommand(unsigned int id);
    bool HasSelectedGuide() const { return m_selectedIndex >= 0; }

    // IGuideViewDelegate
    bool ShouldIgnoreMouseEvents() override;
    bool AllowGuideModification() override;
    void OnContextMenu(const Vireo::CoordPoint& screen) override;
    Vireo::Coord MinimalPosition(const GuideView& view) override;
    Vireo::Coord MaximalPosition(const GuideView&) override { return kMaximalPosition; }
    void SelectedGuide(GuideView& view) override;
    void SelectedGuidePositionChanging(const Vireo::CoordPoint& screen) override;
    void SelectedGuidePositionChanged(const Vireo::CoordPoint& screen) override;
    void AutoScrollGuide(GuideView& view, const Vireo::CoordPoint& screen) override;
    void ToggleSelectedGuideGlobal() override;
    void ToggleSelectedGuideLocked() override;
    void RemoveSelectedGuide() override;
    bool IsSelectedGuideGlobal() const override { return m_selectedGlobal; }
    bool IsSelectedGuideLocked() const override { return m_selectedGuide.HasFlag(Vireo::TGuide::kLocked); }
    void TakeSnapshotForUndo() override;
    void RemoveLastSnapshot() override;
    IView* DelegateEventView() override;

private:
    // The file keeps the window-wide guides for the windows that open on
    // it later (local files only).
    void KeepGlobalGuides() const;
    using Views = std::vector<IView::weak_ptr<GuideView>>;
    static std::vector<GuideView*> Alive(const Views& views);
    IView* GetLayer() const;
    Vireo::GuideList* GetList(bool global) const;
    void InstallGuideViews(const Vireo::GuideList& list, bool global);
    GuideView* CreateGuideView(bool horizontal, double position, double length, bool global, bool locked);
    void AddGuideView(GuideView* view, bool global);
    void RemoveGuideView(GuideView* view, bool global);
    bool FindGuide(const GuideView& view, const Vireo::GuideList& list, short& index, Vireo::TGuide& guide) const;
    bool InRemoveArea(const Vireo::CoordPoint& screen, bool horizontal) const;
    void UpdatePositionInfo(const Vireo::CoordPoint& screen, double position, bool horizontal);
    double LengthOf(bool horizontal) const;
    void Deselect();

    // The guides the sorted positions were made from.
    struct SortedGuides {
        std::vector<Vireo::TGuide> from;
        std::vector<Vireo::Coord> ys, xs;
        bool valid = false;
    };

    TNDocWindow& m_window;
    mutable SortedGuides m_sorted;
    bool m_installed = false;
    Views m_local, m_global;
    bool m_selectedGlobal = false;
    short m_selectedIndex = -1;
    IView::weak_ptr<GuideView> m_selectedView;
    Vireo::TGuide m_selectedGuide;
    IView::weak_ptr<GuideView> m_newView;
    bool m_rulerGesture = false;
    GuideView::GuideOrientation m_newOrientation = GuideView::kHorizontal;
};
