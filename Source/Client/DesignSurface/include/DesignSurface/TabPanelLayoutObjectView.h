#pragma once

#include "DesignSurface/ITabPanelGeometry.h"
#include "DesignSurface/LayoutObjectView.h"

class BasicBlockPositionSource;
class PanelLabelView;
class TabLayoutObjectView;

// The view of one panel of a tab control. It covers the whole control and
// draws its tab with its label; the active panel also draws its body and
// shows its objects, which sit in a container at the panel's bounds. The
// tab's own block, placed over the tab, holds the block of its label; the
// body's block below the tabs holds the contents' block.
class TabPanelLayoutObjectView : public LayoutObjectView, public ITabPanelGeometry {
public:
    TabPanelLayoutObjectView();

    void SetTabView(TabLayoutObjectView* tab) { m_tab = tab; }
    TabLayoutObjectView* GetTabView() const { return m_tab; }
    bool IsPanelActive() const override;
    // The window's layout shows this panel in front.
    bool IsActiveInModel() const;
    // Shows this panel in the model and the view; quiet leaves the redraw to the caller.
    void MakePanelActive(bool quiet);
    // A browse-mode switch to this panel through the window's data entry;
    // a trigger that runs first defers it. False when it did not happen now.
    bool SwitchToPanel();
    void SetTabGeometry(Vireo::Coord stripHeight, Vireo::Coord left, Vireo::Coord width);
    // The tab's rectangle, left edge out, right edge in.
    Vireo::CoordRect GetTabRect() const;
    // A point on the body of the active panel, or on the tab.
    bool HitTestPanel(const Vireo::CoordPoint& point, bool tabsOnly) const;
    IView* GetObjectsContainer() const { return m_objects.get(); }
    CSSBlockView* GetTabBlock() const { return m_tabBlock.get(); }
    CSSBlockView* GetTextBlock() const { return m_textBlock.get(); }
    CSSBlockView* GetTabInnerBorderBlock() const { return m_tabInnerBlock.get(); }
    CSSBlockView* GetPanelBlock() const { return m_panelBlock.get(); }
    CSSBlockView* GetPanelInnerBorderBlock() const { return m_panelInnerBlock.get(); }
    CSSBlockView* GetContentsBlock() const { return m_contentsBlock.get(); }
    PanelLabelView* GetLabelView() const;
    // The keyboard stands on this panel's tab.
    bool IsLabelFocused() const;
    // Not while the tab control draws the panel's boxes from its image.
    bool DrawContent() const override;
    // The panel's objects and body are shown (the active panel) or hidden.
    void ShowContents(bool show);

    CSSBlockView* InstallComponentViews() override;
    void AddChild(IView* child) override;
    void UpdateFrame() override;
    void AdjustContentViewsBasedOnSelfComponent() override;
    // Its blocks follow the tabs' layout, never cached frames.
    bool ShouldUseCachedLayout(Component) const override { return false; }
    bool HitTest(const Vireo::CoordPoint& point) const override;
    // An inactive panel claims events on its tab, though the active panel lies above it.
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    // A panel shows no knobs of its own; its glow goes round the whole control.
    Vireo::CoordRect GetSelectionKnobFrame() const override { return {}; }
    Vireo::CoordRect GetSelectionGlowFrame() const override;
    // The panel's shadow lies in the tab control just below the panel.
    void InstallShadowView(IView* shadow, CSSBlockView* block) override;
    IView* GetShadowView() const;
    // From the label's bottom-right corner to the tab block's.
    Vireo::CoordPoint GetLabelRightBottomOffset() const;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void HandleMessage(int32_t message) override;
    void UpdateFromModel() override;
    Vireo::CoordRect GetContainingViewBounds() const override { return GetBounds(); }
    // Tabs of the default appearance: an inactive tab's solid fill a shade
    // darker, the outline in the normal state lighter.
    bool HasBackgroundColorOverride(Component component, State state, igColor* color) const override;
    bool HasBorderColorOverride(Component component, State state) const override;
    igColor GetBorderColor(Component component, State state) const override;
    bool UsesDefaultAppearance() const;

    // ITabPanelGeometry
    Vireo::CoordRect GetPanelBounds() const override { return GetBounds(); }
    Vireo::CoordRect GetTabControlRect() const override { return GetBounds(); }
    Vireo::Coord GetTabHeight() const override { return m_stripHeight; }
    Vireo::Coord GetTabLeft() const override { return m_tabLeft; }
    Vireo::Coord GetTabWidth() const override { return m_tabWidth; }
    bool IsClassicTheme() const override;
    bool ContentTopLeftSquare() const override { return m_tabLeft <= 0; }
    bool ContentTopRightSquare() const override { return m_tabLeft + m_tabWidth >= GetBounds().width; }
    Vireo::CoordSize TabTopLeftRadius() const override;
    Vireo::CoordSize TabTopRightRadius() const override { return TabTopLeftRadius(); }

    int32_t Automation_GetViewType() const override { return 4; }
    // The tab's label view stands for the panel; the panel's objects are
    // read as the tab control's contents.
    bool Automation_IsIgnored() const override { return true; }
    // Named by the label its tab shows.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    std::string DebugStr() const override;

protected:
    ~TabPanelLayoutObjectView() override;
    Vireo::RefCountedObjPtr<CSSBlockView> CreateSelfBlock() const override;

private:
    void PlaceTabBlock();
    Vireo::RefCountedObjPtr<CSSBlockView> AddBlock(CSSBlockView& parent, Component component,
        const Vireo::CoordRect& rect);

    TabLayoutObjectView* m_tab = nullptr;
    Vireo::RefCountedObjPtr<CSSBlockView> m_tabBlock;
    Vireo::RefCountedObjPtr<CSSBlockView> m_tabInnerBlock;
    Vireo::RefCountedObjPtr<CSSBlockView> m_textBlock;
    Vireo::RefCountedObjPtr<CSSBlockView> m_panelBlock;
    Vireo::RefCountedObjPtr<CSSBlockView> m_panelInnerBlock;
    Vireo::RefCountedObjPtr<CSSBlockView> m_contentsBlock;
    BasicBlockPositionSource* m_tabPlace = nullptr; // owned by the tab block
    BasicBlockPositionSource* m_panelPlace = nullptr; // owned by the panel block
    IViewReference m_label;
    IViewReference m_objects;
    IView::ViewID m_shadow = kNullViewID;
    Vireo::Coord m_stripHeight = 0, m_tabLeft = 0, m_tabWidth = 0;
};
