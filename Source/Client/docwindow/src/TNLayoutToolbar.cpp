#include "docwindow/TNLayoutToolbar.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "framework/XResString.h"

#include "AppKit/NSSegmentedControl.h"

// Tools without a handler yet are disabled by their command's enabling.
const TNLayoutToolbar::Tool TNLayoutToolbar::kTools[10] = {
    { "PointerToolToolbarItemIdentifier", 51240, "PointerToolTemplate", "pointerTool:", 2960 },
    { "TextToolToolbarItemIdentifier", 51241, "TextToolTemplate", "textTool:", 2961 },
    { "LineToolToolbarItemIdentifier", 51242, "LineToolTemplate", "lineTool:", 2962 },
    { "ShapeToolToolbarItemIdentifier", 51243, "ShapeToolTemplate", "shapeTool:", 2963 },
    { "ButtonToolToolbarItemIdentifier", 51246, "ButtonToolTemplate", "buttonTool:", 2964 },
    { "FieldToolToolbarItemIdentifier", 51247, "FieldToolTemplate", "fieldTool:", 2965 },
    { "PanelToolToolbarItemIdentifier", 51248, "PanelToolTemplate", "panelTool:", 2966 },
    { "PortalToolToolbarItemIdentifier", 51249, "PortalToolTemplate", "portalTool:", 2967 },
    { "WebViewerToolToolbarItemIdentifier", 51312, "WebViewerToolTemplate", "webViewerTool:", 2968 },
    { "ChartToolToolbarItemIdentifier", 51348, "ChartToolTemplate", "chartTool:", 2969 },
};

TNLayoutToolbar::TNLayoutToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller)
    : TNStatusToolbar("LayoutToolbar", model, controller, { "prevLayout:", "nextLayout:", "allowPrevLayout", "allowNextLayout", 0, 0 })
{
    if (model && controller)
        observe(true, "currentTool", [this] { updateToolStates(); });
}

NSRef<TNToolbar> TNLayoutToolbar::setupToolbar()
{
    TNToolbarManager& m = toolbarManager();
    for (const Tool& tool : kTools) {
        const std::string label = XGetResString(329, tool.label).ToUTF8();
        m.addToolbarItemWithImage(tool.image, tool.identifier, label, label, label, statusController(),
            SEL(tool.action), true, 1095);
    }
    allowSpaces();
    NSRef<TNToolbar> made = m.createToolbarWithIdentifier("layoutToolbar", true);
    if (!made)
        return made;
    // Tools without a handler show disabled from the start.
    made->validateVisibleItems();
    markTools(*made);
    return made;
}

void TNLayoutToolbar::updateToolStates()
{
    if (NSToolbar* shown = model() ? toolbar() : nullptr)
        markTools(*shown);
}

void TNLayoutToolbar::markTools(NSToolbar& shown)
{
    if (!model())
        return;
    const int current = model()->currentTool();
    for (const auto& item : shown.items()) {
        auto* button = NSDynamicCast<NSSegmentedControl>(item->view());
        for (const Tool& tool : kTools) {
            if (!button || item->itemIdentifier() != tool.identifier)
                continue;
            // The button stays down while its tool is chosen.
            button->setTrackingMode(NSSegmentSwitchTrackingSelectOne);
            button->setSelectedSegment(ControlMgr::ToolOfCommand(tool.command) == current ? 0 : -1);
        }
    }
}
