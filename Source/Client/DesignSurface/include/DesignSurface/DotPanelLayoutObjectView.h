#pragma once

#include "DesignSurface/LayoutObjectView.h"

class DotController;
class DotLayoutObjectView;
class IGestureEvent;

// The view of one panel of a slide control. It is shown only while its
// panel is the active one; its objects sit in a container at the panel's
// bounds. Clicks on its dot, swipes and model changes activate it.
class DotPanelLayoutObjectView : public LayoutObjectView {
public:
    DotPanelLayoutObjectView();

    void SetDotView(DotLayoutObjectView* slide) { m_slide = slide; }
    DotLayoutObjectView* GetDotView() const { return m_slide; }
    void SetController(DotController* controller) { m_controller = controller; }
    DotController* GetController() const { return m_controller; }
    IView* GetContainerView() const { return m_container.get(); }

    bool IsPanelActive() const;
    // Shows this panel in the model and the view.
    void MakePanelActive(bool flag);
    // A browse-mode switch to this panel through the window's data entry;
    // a trigger that runs first defers it. False when it did not happen now.
    bool SwitchToPanel(const IEvent* event);
    // The record is the current one and the window's active object stands on the panel;
    // in layout mode, the panel is selected.
    bool IsFocused() const;
    // Browse mode: the keyboard stands on the slide control (or one of its
    // panels) and arrow keys moved its focus to this panel's dot.
    bool HasKeyboardFocus() const;

    using LayoutObjectView::AddedToLayoutView;
    void AddedToLayoutView(bool newObject, bool forceComponents) override;
    CSSBlockView* InstallComponentViews() override;
    void AddChild(IView* child) override;
    void UpdateFrame() override;
    bool HitTest(const Vireo::CoordPoint& point) const override;
    bool HasEventPriority(const IEvent* event, const Vireo::CoordPoint& point) const override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnGesture(const IGestureEvent* event) override;
    void HandleMessage(int32_t message) override;

    bool Automation_IsIgnored() const override { return false; }
    int32_t Automation_GetViewType() const override { return 28; }
    bool Automation_CanReceiveKeyboardFocus() const override { return true; }
    bool Automation_CanClickToFocus() const { return true; }
    // The dot's rect (in window coordinates when asked; else in the dot's own).
    Vireo::CoordRect Automation_GetBoundingRect(bool inWindow) const;
    // The object view's title, marked as a slide's when no group button owns the panel.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const override;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const override;
    std::string Automation_GetAutomationDescriptionAsUTF8String() const override;
    bool Automation_HasFocus() const override { return IsFocused(); }
    IView* Automation_GetFocus() const;
    std::string Automation_GetValue() const { return {}; }
    bool Automation_IsSelected() const override { return IsPanelActive(); }
    bool Automation_Select();
    IView* Automation_GetParentViewByType(int32_t type) const;
    std::string DebugStr() const override;

protected:
    ~DotPanelLayoutObjectView() override;

private:
    DotLayoutObjectView* m_slide = nullptr;
    DotController* m_controller = nullptr;
    IViewReference m_container;
};
