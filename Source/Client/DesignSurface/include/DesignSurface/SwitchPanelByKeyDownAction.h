#pragma once

#include "Lattice/IView.h"
#include "Trellis/LayoutObject.h"
#include "Trellis/TriggerAction.h"

class LayoutObjectView;

namespace Vireo {
class ScriptRuntimeBase;
}

// A panel switch that a trigger's script deferred: once the script allows
// it, the panel is shown, provided the window still shows the layout the
// switch was asked on and the panel view is still there.
class SwitchPanelByKeyDownAction : public Vireo::TriggerAction {
public:
    SwitchPanelByKeyDownAction(uint32_t layoutKey, Vireo::LayoutObject::Key panel, IView::ViewID panelView)
        : m_layoutKey(layoutKey), m_panel(panel), m_panelView(panelView) {}

    // Asks the window's data entry to show the panel, leaving the active
    // object first when asked to. True when the panel is now shown in the
    // model; a trigger that runs first defers the switch to an action
    // captured in the runtime.
    static bool Request(Vireo::TNWindowModel& window, Vireo::LayoutObject::Key panel, IView::ViewID panelView,
        Vireo::ScriptRuntimeBase* runtime, bool leaveActiveObject = true);
    // The same for the panel a tab or slide panel view shows, through the
    // window of its behaviour.
    static bool RequestForView(LayoutObjectView& panelView, Vireo::ScriptRuntimeBase* runtime);
    // Keeps the panel view's panel as its control's active one in the
    // window's layout; false without a behaviour or an object.
    static bool StoreActivePanel(const LayoutObjectView& panelView);
    // Shows the panel in its view, once the model shows it.
    static void ShowInView(IView* panelView);

    void PerformAction(Vireo::TNWindowModel& window) override;

    Vireo::LayoutObject::Key GetPanelKey() const { return m_panel; }

private:
    uint32_t m_layoutKey;
    Vireo::LayoutObject::Key m_panel;
    IView::ViewID m_panelView;
};
