#pragma once

#include "Lattice/IToolTipProvider.h"
#include "Lattice/IView.h"
#include "Plinth/unistring.h"

#include <string>

class DotController;
class DotPanelLayoutObjectView;

// The view of one navigation dot. It draws the dot in its panel's states
// and hands the mouse to its controller.
class DotCSSBlockView : public IView, public IToolTipProvider {
public:
    explicit DotCSSBlockView(DotController& controller) : m_controller(&controller) {}

    void Detach() { m_controller = nullptr; }
    DotController* GetController() const { return m_controller; }
    DotPanelLayoutObjectView* GetPanel() const { return m_panel; }
    void SetPanel(DotPanelLayoutObjectView* panel) { m_panel = panel; }
    // The dot's mouse-target flag: cleared on the dot of the active panel.
    bool IsMouseTarget() const { return m_mouseTarget; }
    void SetMouseTarget(bool on) { m_mouseTarget = on; }

    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    bool HitTest(const Vireo::CoordPoint& point) const override;
    void OnMouseDown(const IMouseButtonDownEvent* event) override;
    void OnMouseUp(const IMouseButtonUpEvent* event) override;
    void OnMouseDrag(const IMouseDragEvent* event) override;
    void OnMouseEnter(const IMouseEnterEvent* event) override;
    void OnMouseLeave(const IMouseLeaveEvent* event) override;
    void OnEndMouseTracking() override;
    // The panel's tooltip shows over its dot.
    bool HasToolTip() const override;
    Vireo::unistring GetToolTipUnistring() const override;

    bool Automation_IsIgnored() const override { return false; }
    int32_t Automation_GetViewType() const override { return 28; }
    // The panel's texts (empty without a panel); the identification is the dot's own.
    std::string Automation_GetMeaningfulTitleForUserAsUTF8String() const;
    std::string Automation_GetAutomationIdentificationAsUTF8String() const;
    std::string Automation_GetAutomationDescriptionAsUTF8String() const;
    std::string Automation_GetLocalisedHelpTextAsUTF8String() const;
    Vireo::unistring Automation_GetObjectName() const;
    bool Automation_CanReceiveKeyboardFocus() const override { return true; }
    bool Automation_CanClickToFocus() const { return true; }
    bool Automation_HasFocus() const;
    // Moves the keyboard to the dot's panel through the window's active
    // object when it stands on the control; else goes to the control.
    void Automation_SetFocus();
    IView* Automation_GetFocus() const { return const_cast<DotCSSBlockView*>(this); }
    bool Automation_IsSelected() const;
    bool Automation_Select();
    // The owning slide control view, whatever type is asked for.
    IView* Automation_GetParentViewByType(int32_t type) const;
    std::string DebugStr() const override { return "DotCSSBlockView"; }

private:
    DotController* m_controller;
    DotPanelLayoutObjectView* m_panel = nullptr;
    bool m_mouseTarget = true;
};
