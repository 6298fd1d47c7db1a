#pragma once

#include "Lattice/ScrollView.h"

#include <cstdint>
#include <memory>
#include <vector>

class AuxRulerViewController;
class CVToggleArea;
class DocViewController;
class RulerViewController;
class TNDocWindow;
class ToggleViewController;
class UnitTileViewController;

// The scrolling area of a document window: the scroll view with the
// document view, the document view controller, and the toggle area along
// the bottom. It carries the window's scale to the document view and sizes
// the document from the window's view extent.
class ScrollerViewController : public IScrollViewDelegate {
public:
    ScrollerViewController(TNDocWindow& window, IView* parent, bool kiosk);
    ~ScrollerViewController() override;
    ScrollerViewController(const ScrollerViewController&) = delete;
    ScrollerViewController& operator=(const ScrollerViewController&) = delete;

    ScrollView* GetScrollView() const { return m_scrollView.get(); }
    DocViewController* GetDocViewController() const { return m_docView.get(); }
    ToggleViewController* GetToggleViewController() const { return m_toggle.get(); }
    CVToggleArea* GetToggleArea() const;
    // Made on first request and kept for the window's life.
    RulerViewController* GetHorizontalRuler();
    RulerViewController* GetVerticalRuler();
    UnitTileViewController* GetUnitTileController();
    // Installs or removes each ruler as the window wants it; true when anything changed.
    bool ReinstallRulersIfNeeded();
    void InvalidateTextRuler();
    void InvalidateGraphicRuler();
    void InvalidateUnitTile();

    // Scroll positions; vertical ones as 16.16 fixed point.
    int32_t GetMinVertScrollValue() const;
    int32_t GetMaxVertScrollValue() const;
    int32_t GetCurVertScrollValue() const;
    void SetCurVertScrollValue(int32_t value);
    float GetMinHorzScrollValue() const;
    float GetMaxHorzScrollValue() const;
    float GetCurHorzScrollValue() const;
    void SetCurHorzScrollValue(float value);

    void UserModeHasChangedNotification(int16_t mode);
    void WindowViewChangeNotification(bool skipToggleArea);
    void AdjustScrollbars();
    // The document view spans the layout view, at the window's scale.
    void FitDocumentViewToLayout();
    void SetScaleFactor(float scale);
    void SetFrame(const Vireo::CoordRect& frame);

    // The areas around the document, in tiling order.
    void AddAuxRulerView(AuxRulerViewController* controller, AuxRulerViewController* before);
    void RemoveAuxRulerView(AuxRulerViewController* controller);
    void HideAuxRulerView(AuxRulerViewController* controller);
    void ShowAuxRulerView(AuxRulerViewController* controller);
    // Moves an installed controller to the end of the list.
    void ReAddAuxRulerView(AuxRulerViewController* controller);
    bool IsAuxRulerViewInstalled(const AuxRulerViewController* controller) const;
    const std::vector<AuxRulerViewController*>& GetAuxRulerViews() const { return m_auxViews; }
    void RebuildAuxRulerViews(bool rebuildHeaderCells);
    // Gives each area its place; the document keeps what they leave.
    void TileAuxRulerViewsWithContentFrame();
    void SynchronizeAuxRulerViewsWithDocView();
    void UpdateAuxRulerViewsScrollableBounds();
    void UpdateGutterView();

    // IScrollViewDelegate.
    bool AllowInteractiveScrolling() const override;
    Vireo::CoordSize GetLineScroll() const override { return { 24, 24 }; }
    // The window's scrollers, in the look of its layout's theme.
    Vireo::RefCountedObjPtr<CVScrollBar> CreateScroller(bool vertical) override;
    void OnAboutToScrollInteractively() override;
    void ScrollPositionHasChanged() override;
    void DidRepositionSubviews() override;

private:
    void AdjustScrollersAccordingToToggleView();
    void ApplyScaleToAuxRulerViews(float scale);

    TNDocWindow& m_window;
    Vireo::RefCountedObjPtr<ScrollView> m_scrollView;
    Vireo::RefCountedObjPtr<CVToggleArea> m_toggleArea;
    std::unique_ptr<DocViewController> m_docView;
    std::unique_ptr<ToggleViewController> m_toggle;
    std::unique_ptr<UnitTileViewController> m_unitTile;
    std::unique_ptr<RulerViewController> m_horizontalRuler;
    std::unique_ptr<RulerViewController> m_verticalRuler;
    std::vector<AuxRulerViewController*> m_auxViews;
    bool m_kiosk;
    bool m_tiling = false;
};
