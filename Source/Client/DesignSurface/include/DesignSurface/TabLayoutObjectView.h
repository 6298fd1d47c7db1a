#pragma once

#include "DesignSurface/LayoutObjectView.h"

#include <map>

class TabPanelLayoutObjectView;

// The view of a tab control: its children are the views of its panels,
// kept by panel key. It lays the tabs out from their labels (the widest of
// a label's looks, so switching panels never changes a tab's width) and
// shows the objects of the active panel only.
class TabLayoutObjectView : public LayoutObjectView {
public:
    static constexpr int kTabPadding = 10;

    TabLayoutObjectView();

    void AddChild(IView* child) override;
    void LayoutComponentsIfNeeded(bool force) override;
    bool DrawBordersAndBackground(Component) const override { return false; }
    bool SelectObject(bool, bool) override { return false; }
    // Its own, then that of every panel and selected object inside that is not locked.
    void SendSizeChangedNotification() override;
    // The active panel's box, stretched across the control.
    std::unique_ptr<IImageCacheEntryDelegate> CreateCacheEntryDelegate() override;
    // The tabs and the panels' boxes draw from one image while every label
    // is plain text (tabs keep their widths); labels and objects draw live.
    bool IsAllPanelTextConstant() const;
    bool ShouldProvideImageCacheKey() const override;
    std::string CreateImageCacheKey() const override;
    std::string GetImageCacheKey() const override { return ProvidedImageCacheKey(); }
    std::vector<uint32_t> GetImageCacheObjectKeys() const override;
    void RenderImageCacheContent(IGraphics& graphics) override;

    void SetActivePanel(TabPanelLayoutObjectView* panel);
    TabPanelLayoutObjectView* GetActivePanel() const { return m_active; }
    TabPanelLayoutObjectView* GetPanel(uint32_t key) const;
    // The first panel in key order whose tab has the keyboard focus; none without one.
    TabPanelLayoutObjectView* GetFocusedPanel() const;
    // Raises the panel (and its shadow) above the other panels.
    void BringPanelToFront(TabPanelLayoutObjectView& panel);
    const std::map<uint32_t, Vireo::RefCountedObjPtr<TabPanelLayoutObjectView>>& GetPanels() const { return m_panels; }
    // Places every tab from its label's width and the panels over the control.
    void LayoutTabPanels();
    // The height of the row of tabs.
    Vireo::Coord GetTabStripHeight() const;
    // The widest look of a panel's label.
    double CalculateLabelWidth(const TabPanelLayoutObjectView& panel) const;

    int32_t Automation_GetViewType() const override { return 3; }
    // The tab labels in panel key order; answers the active panel's index (-1 without one).
    int32_t Automation_GetTabLabels(std::vector<IView*>& labels) const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    std::string DebugStr() const override;

protected:
    ~TabLayoutObjectView() override;

private:
    TabPanelLayoutObjectView* m_active = nullptr;
    std::map<uint32_t, Vireo::RefCountedObjPtr<TabPanelLayoutObjectView>> m_panels;
};
