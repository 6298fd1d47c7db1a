#pragma once

#include "DesignSurface/LayoutObjectView.h"

#include <map>
#include <memory>
#include <vector>

class DotContainerView;
class DotController;
class DotPanelLayoutObjectView;

// The view of a slide control: one panel shown at a time, with a row of
// navigation dots below, one per panel, the active panel's dot checked.
// Panels are paired with dots in the order their views are added.
class DotLayoutObjectView : public LayoutObjectView {
public:
    // The look of the dots and their row.
    struct DotMetrics {
        Vireo::Coord dotWidth = 12, dotHeight = 12, dotLeftMargin = 4;
        Vireo::Coord rowHeight = 20, rowTopBorder = 0, rowBottomBorder = 0;
        Vireo::Coord rowLeftOffset = 0, rowRightOffset = 0, rowLeftMargin = 0, rowRightMargin = 0;
    };
    // The width the dots are centred in, for a control of the given width
    // whose own box has the given side borders.
    static Vireo::Coord AvailableDotWidth(Vireo::Coord width, Vireo::Coord leftBorder, Vireo::Coord rightBorder,
        const DotMetrics& metrics);
    // The left offsets of count dots centred in the available width.
    static std::vector<Vireo::Coord> DotLeftOffsets(Vireo::Coord available, size_t count, const DotMetrics& metrics);
    // The top offset that centres a dot in the row.
    static Vireo::Coord DotTopOffset(const DotMetrics& metrics);

    DotLayoutObjectView();

    CSSBlockView* InstallComponentViews() override;
    void AddChild(IView* child) override;
    void LayoutComponentsIfNeeded(bool force) override;
    bool SelectObject(bool select, bool extend) override;

    bool DotsHidden() const;
    bool SwipeAllowed() const;
    const DotMetrics& GetMetrics() const { return m_metrics; }

    void SetActivePanel(DotPanelLayoutObjectView* panel);
    DotPanelLayoutObjectView* GetActivePanel() const { return m_active; }
    // Layout mode shows the panel at once; otherwise the panel becomes the
    // window's active object, which shows it.
    void MakeActivePanel(DotPanelLayoutObjectView* panel, const IEvent* event);
    // False when there is no panel to go to: the row does not wrap around.
    bool MakeNextPanelActive(const IEvent* event);
    bool MakePreviousPanelActive(const IEvent* event);
    DotPanelLayoutObjectView* GetFocusedPanel() const;
    DotPanelLayoutObjectView* GetPanel(uint32_t key) const;
    const std::map<uint32_t, Vireo::RefCountedObjPtr<DotPanelLayoutObjectView>>& GetPanels() const { return m_panels; }
    // The dots in row order (the first is the leftmost).
    const std::vector<std::unique_ptr<DotController>>& GetControllers() const { return m_controllers; }
    std::vector<std::unique_ptr<DotController>>& GetControllers() { return m_controllers; }
    int32_t IndexOfController(const DotController* controller) const;
    DotController* ControllerOfPanel(const DotPanelLayoutObjectView* panel) const;
    DotContainerView* GetDotRow() const;
    IView* GetPanelHolder() const { return m_holder.get(); }
    // Where the panels lie: the control above its dot row.
    Vireo::CoordRect CalculatePanelFrame() const;
    void LayoutPanels();
    // The place of the panel's object among the control's panels; -1 when not one.
    int32_t PanelIndex(const DotPanelLayoutObjectView& panel) const;
    // The dots by panel index; answers the active panel's index (-1 without one).
    int32_t Automation_GetTabLabels(std::vector<IView*>& labels) const;
    bool Automation_IsIgnored() const override { return false; }
    int32_t Automation_GetViewType() const override { return 27; }
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    // Empty without an active panel, else names the panel shown.
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override;
    std::string Automation_GetLocalisedHelpTextAsUTF8String() const;
    // The dot of the focused panel, or null.
    IView* Automation_GetFocus() const;
    bool Automation_IsSelectionRequired() const { return true; }
    // The active panel's dot, or null.
    IView* Automation_GetSelectedView() const;
    DotPanelLayoutObjectView* Automation_GetActivePanel() const { return m_active; }
    std::string DebugStr() const override;

protected:
    ~DotLayoutObjectView() override;

private:
    void LayoutDots();

    DotMetrics m_metrics;
    DotPanelLayoutObjectView* m_active = nullptr;
    IViewReference m_holder;
    IViewReference m_dotRow;
    std::map<uint32_t, Vireo::RefCountedObjPtr<DotPanelLayoutObjectView>> m_panels;
    std::vector<std::unique_ptr<DotController>> m_controllers;
    int32_t m_nextController = 0;
};
