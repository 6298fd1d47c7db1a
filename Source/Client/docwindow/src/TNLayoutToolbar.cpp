/*
 * Builds the layout mode toolbar from a table of tools and keeps the button of the model's current
 * tool pressed. The base class asks setupToolbar for the toolbar on first demand. After that, a
 * change of the model's currentTool key runs through updateToolStates to markTools, which sets
 * each tool button afresh.
 */
#include "docwindow/TNLayoutToolbar.h"

#include "docwindow/ControlMgr.h"
#include "docwindow/TNDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "framework/XResString.h"

#include "AppKit/NSSegmentedControl.h"
#include "Plinth/CommandIds.h"

// Tools without a handler yet are disabled by their command's enabling.
const TNLayoutToolbar::Tool TNLayoutToolbar::kTools[10] = {
    { "PointerToolToolbarItemIdentifier", cmd::kPointerTool, "PointerToolTemplate", "pointerTool:", 2960 },
    { "TextToolToolbarItemIdentifier", cmd::kTextTool, "TextToolTemplate", "textTool:", 2961 },
    { "LineToolToolbarItemIdentifier", cmd::kLineTool, "LineToolTemplate", "lineTool:", 2962 },
    { "ShapeToolToolbarItemIdentifier", cmd::kShapeTool, "ShapeToolTemplate", "shapeTool:", 2963 },
    { "ButtonToolToolbarItemIdentifier", cmd::kButtonTool, "ButtonToolTemplate", "buttonTool:", 2964 },
    { "FieldToolToolbarItemIdentifier", cmd::kFieldTool, "FieldToolTemplate", "fieldTool:", 2965 },
    { "PanelToolToolbarItemIdentifier", cmd::kPanelTool, "PanelToolTemplate", "panelTool:", 2966 },
    { "PortalToolToolbarItemIdentifier", cmd::kPortalTool, "PortalToolTemplate", "portalTool:", 2967 },
    { "WebViewerToolToolbarItemIdentifier", cmd::kWebViewerTool, "WebViewerToolTemplate", "webViewerTool:", 2968 },
    { "ChartToolToolbarItemIdentifier", cmd::kChartTool, "ChartToolTemplate", "chartTool:", 2969 },
};

TNLayoutToolbar::TNLayoutToolbar(TNDocWindowStatusModel* model, TNDocWindowStatusController* controller)
    : TNStatusToolbar("LayoutToolbar", model, controller, { "prevLayout:", "nextLayout:", "allowPrevLayout", "allowNextLayout", 0, 0 })
{
    // observe dereferences the model, so the observer is added only when the base constructor has
    // wired its own controls too.
    if (model && controller)
        observe(true, "currentTool", [this] { updateToolStates(); });
}

NSRef<TNToolbar> TNLayoutToolbar::setupToolbar()
{
    TNToolbarManager& m = toolbarManager();
    for (const Tool& tool : kTools) {
        // One string fills both label arguments and the tooltip.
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
    // Marked directly and not through updateToolStates: the base has not stored the new toolbar
    // yet, so toolbar() would enter setupToolbar again without end.
    markTools(*made);
    return made;
}

void TNLayoutToolbar::updateToolStates()
{
    // toolbar() creates the toolbar if there is none. With the model gone, after disconnect,
    // nothing is built or marked.
    if (NSToolbar* shown = model() ? toolbar() : nullptr)
        markTools(*shown);
}

void TNLayoutToolbar::markTools(NSToolbar& shown)
{
    if (!model())
        return;
    const int current = model()->currentTool();
    for (const auto& item : shown.items()) {
        // Items such as spaces have no segmented control; the null button makes the loop below
        // skip them.
        auto* button = NSDynamicCast<NSSegmentedControl>(item->view());
        for (const Tool& tool : kTools) {
            if (!button || item->itemIdentifier() != tool.identifier)
                continue;
            // The button stays down while its tool is chosen.
            button->setTrackingMode(NSSegmentSwitchTrackingSelectOne);
            // Segment 0 is the button itself and -1 selects nothing, so choosing the text tool
            // gives its item 0 and releases the one used before.
            button->setSelectedSegment(ControlMgr::ToolOfCommand(tool.command) == current ? 0 : -1);
        }
    }
}
