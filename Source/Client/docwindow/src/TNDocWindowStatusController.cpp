/*
 * Links the toolbar of a document window to the controller that carries out its commands. Actions
 * registered on the class mostly end in performCommand, allowKey and validateToolbarItem answer
 * what is enabled, and the Receiver turns the controller's notices into key-value changes so that
 * observers ask again. The flag m_listening guards these calls: once stopListeningToController has
 * cleared it, commands and enabling questions are refused. Menu methods first turn the sender's
 * place into screen coordinates, then have the controller show the menu.
 */
#include "docwindow/TNDocWindowStatusController.h"

#include "docwindow/IDocWindowStatusController.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "framework/ScreenConversions.h"
#include "framework/XMenu.h"
#include "layoutmode/InspectorUI.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSOperationQueue.h"
#include "AppKit/NSTimer.h"

#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

// Actions that send one command.
struct CommandAction {
    const char* selector;
    unsigned command;
};

// AddActions registers one action for each row, so a plain command needs no more than a row here.
// Several selectors may share a command: nextRecord: and nextPage: both send kNextRecord.
constexpr CommandAction kCommandActions[] = {
    { "browse:", cmd::kBrowseMode },
    { "editLayout:", cmd::kLayoutMode },
    { "preview:", cmd::kPreviewMode },
    { "find:", cmd::kFindMode },
    { "toggleStatusArea:", cmd::kStatusToolbar },
    { "nextRecord:", cmd::kNextRecord },
    { "prevRecord:", cmd::kPreviousRecord },
    { "nextPage:", cmd::kNextRecord },
    { "prevPage:", cmd::kPreviousRecord },
    { "showDebugger:", cmd::kShowDebugger },
    { "showDataViewer:", cmd::kShowDataViewer },
    { "sendMail:", cmd::kSendMail },
    { "focusNavigationField:", cmd::kMoveFocusToToolbar },
    { "previousMode:", cmd::kPreviousMode },
    { "quickFindKeyboardActivate:", cmd::kQuickFindByKeyboard },
    { "quickFindMouseActivate:", cmd::kQuickFind },
    { "copyAllRecords:", cmd::kCopyAll },
    { "newRecord:", cmd::kNewRecord },
    { "deleteRecord:", cmd::kDelete },
    { "duplicateRecord:", cmd::kDuplicateRecord },
    { "omitRecord:", cmd::kExcludeSeveralRecords },
    { "showAllRecords:", cmd::kShowAllRecords },
    { "showOmittedRecords:", cmd::kShowExcludedRecords },
    { "findOmitted:", cmd::kShowExcludedRecords },
    { "export:", cmd::kExportRecords },
    { "performFind:", cmd::kContinue },
    { "sort:", cmd::kSortRecords },
    { "newRequest:", cmd::kNewRequest },
    { "deleteRequest:", cmd::kDeleteRequest },
    { "copyRecord:", cmd::kCopyAllRecords },
    { "nextRequest:", cmd::kNextRequest },
    { "prevRequest:", cmd::kPreviousRequest },
    { "saveAsExcel:", cmd::kSaveRecordsAsExcel },
    { "saveAsPDF:", cmd::kSaveRecordsAsPDF },
    { "modifyTableView:", cmd::kModifyTableView },
    { "saveAsSnapshotLink:", cmd::kSaveFoundSetAsLink },
    { "newLayout:", cmd::kNewLayout },
    { "deleteLayout:", cmd::kDeleteLayout },
    { "duplicateLayout:", cmd::kDuplicateLayout },
    { "layoutSetup:", cmd::kLayoutSetup },
    { "saveLayout:", cmd::kSaveLayout },
    { "revertLayout:", cmd::kRevertLayout },
    { "nextLayout:", cmd::kNextLayout },
    { "prevLayout:", cmd::kPreviousLayout },
    { "editTheme:", cmd::kEditTheme },
    { "setDeviceGuideToggleActive:", cmd::kShowDeviceGuides },
    { "launchFieldPicker:", cmd::kLaunchFieldPicker },
    { "newWindow:", cmd::kNewWindow },
    { "print:", cmd::kPrint },
    { "pageSetup:", cmd::kPageSetup },
    { "pointerTool:", cmd::kPointerTool },
    { "textTool:", cmd::kTextTool },
    { "lineTool:", cmd::kLineTool },
    { "shapeTool:", cmd::kShapeTool },
    { "buttonTool:", cmd::kButtonTool },
    { "fieldTool:", cmd::kFieldTool },
    { "panelTool:", cmd::kPanelTool },
    { "portalTool:", cmd::kPortalTool },
    { "webViewerTool:", cmd::kWebViewerTool },
    { "chartTool:", cmd::kChartTool },
};

// The constructor watches these keys in the model and announces them again under the same names,
// so the spelling must match the model's exactly.
constexpr const char* kDisplayKeys[] = { "textFormattingToolbarActive", "objectInfoPalletteActive",
    "deviceGuideToggleActive" };

// Enabling keys and the command each asks about; navigation keys are on
// while the record slider is held.
struct EnablingKey {
    const char* key;
    unsigned command;
    // When set, allowKey answers true during tracking without asking the controller, so the
    // buttons do not flicker off while the record changes.
    bool navigation;
};

// A key that is neither here nor among the three allowKey tests by name is answered with false.
constexpr EnablingKey kEnablingKeys[] = {
    { "allowBrowse", cmd::kBrowseMode, false },
    { "allowEditLayout", cmd::kLayoutMode, false },
    { "allowPreview", cmd::kPreviewMode, false },
    { "allowFind", cmd::kFindMode, false },
    { "allowNextRecord", cmd::kNextRecord, true },
    { "allowPrevRecord", cmd::kPreviousRecord, true },
    { "allowNextPage", cmd::kNextRecord, true },
    { "allowPrevPage", cmd::kPreviousRecord, true },
    { "allowShowOmitted", cmd::kShowExcludedRecords, false },
    { "allowPerformFind", cmd::kContinue, false },
    { "allowSort", cmd::kSortRecords, false },
    { "allowNextRequest", cmd::kNextRequest, true },
    { "allowPrevRequest", cmd::kPreviousRequest, true },
    { "allowModifyTableView", cmd::kModifyTableView, false },
    { "allowNewLayout", cmd::kNewLayout, false },
    { "allowDeleteLayout", cmd::kDeleteLayout, false },
    { "allowDuplicateLayout", cmd::kDuplicateLayout, false },
    { "allowLayoutSetup", cmd::kLayoutSetup, false },
    { "allowNextLayout", cmd::kNextLayout, true },
    { "allowPrevLayout", cmd::kPreviousLayout, true },
    { "allowEditTheme", cmd::kEditTheme, false },
    { "allowLaunchFieldPicker", cmd::kLaunchFieldPicker, false },
    { "allowInsertField", cmd::kField, false },
    { "allowInsertPart", cmd::kPart, false },
    { "allowBrowseTextFormattingToolbar", cmd::kFormattingBar, false },
    { "allowDesignTextFormattingToolbar", cmd::kFormattingBarControls, false },
    { "allowObjectInfoPallette", cmd::kInspector, false },
};

// Toolbar items enabled as their command is.
struct ItemCommand {
    const char* identifier;
    unsigned command;
};

// The table is searched from the top by exact identifier. Items may share a command, as the two
// find items do, and CancelFind is enabled whenever browse mode is.
constexpr ItemCommand kItemCommands[] = {
    { "ShowAllToolbarItemIdentifier", cmd::kShowAllRecords },
    { "NewRecordToolbarItemIdentifier", cmd::kNewRecord },
    { "DeleteRecordToolbarItemIdentifier", cmd::kDelete },
    { "FindToolbarItemIdentifier", cmd::kFindMode },
    { "FindDropdownToolbarItemIdentifier", cmd::kFindMode },
    { "SortToolbarItemIdentifier", cmd::kSortRecords },
    { "DuplicateRecordToolbarItemIdentifier", cmd::kDuplicateRecord },
    { "SaveAsExcelToolbarItemIdentifier", cmd::kSaveRecordsAsExcel },
    { "SaveAsPDFToolbarItemIdentifier", cmd::kSaveRecordsAsPDF },
    { "SaveAsSnapshotLinkToolbarItemIdentifier", cmd::kSaveFoundSetAsLink },
    { "PrintToolbarItemIdentifier", cmd::kPrint },
    { "PageSetupToolbarItemIdentifier", cmd::kPageSetup },
    { "ShowOmittedToolbarItemIdentifier", cmd::kShowExcludedRecords },
    { "SendMailToolbarItemIdentifier", cmd::kSendMail },
    { "OmitRecordToolbarItemIdentifier", cmd::kExcludeSeveralRecords },
    { "NewWindowToolbarItemIdentifier", cmd::kNewWindow },
    { "CopyRecordToolbarItemIdentifier", cmd::kCopyAllRecords },
    { "CopyAllRecordsToolbarItemIdentifier", cmd::kCopyAll },
    { "DebuggerToolbarItemIdentifier", cmd::kShowDebugger },
    { "DataViewerToolbarItemIdentifier", cmd::kShowDataViewer },
    { "NewRequestToolbarItemIdentifier", cmd::kNewRequest },
    { "DeleteRequestToolbarItemIdentifier", cmd::kDeleteRequest },
    { "PerformFindToolbarItemIdentifier", cmd::kContinue },
    { "CancelFindToolbarItemIdentifier", cmd::kBrowseMode },
    { "DuplicateLayoutToolbarItemIdentifier", cmd::kDuplicateLayout },
    { "NewLayoutToolbarItemIdentifier", cmd::kNewLayout },
    { "NewLayoutAnyModeToolbarItemIdentifier", cmd::kNewLayoutAnyMode },
    { "DeleteLayoutToolbarItemIdentifier", cmd::kDeleteLayout },
    { "InsertFieldToolbarItemIdentifier", cmd::kField },
    { "InsertPartToolbarItemIdentifier", cmd::kPart },
    { "ExportToolbarItemIdentifier", cmd::kExportRecords },
    { "UploadServerToolbarItemIdentifier", cmd::kSharingOption4 },
    { "PointerToolToolbarItemIdentifier", cmd::kPointerTool },
    { "TextToolToolbarItemIdentifier", cmd::kTextTool },
    { "LineToolToolbarItemIdentifier", cmd::kLineTool },
    { "ShapeToolToolbarItemIdentifier", cmd::kShapeTool },
    { "ButtonToolToolbarItemIdentifier", cmd::kButtonTool },
    { "FieldToolToolbarItemIdentifier", cmd::kFieldTool },
    { "PanelToolToolbarItemIdentifier", cmd::kPanelTool },
    { "PortalToolToolbarItemIdentifier", cmd::kPortalTool },
    { "WebViewerToolToolbarItemIdentifier", cmd::kWebViewerTool },
    { "ChartToolToolbarItemIdentifier", cmd::kChartTool },
};

// Items that only open a menu, and the menu each opens.
struct ItemMenu {
    const char* identifier;
    int16_t menuID;
};

// The menu numbers must agree with those of the import: and manage: actions in AddActions.
// Otherwise an item would be enabled for one menu and open another.
constexpr ItemMenu kItemMenus[] = {
    { "ManageToolbarItemIdentifier", 157 }, { "ImportToolbarItemIdentifier", 155 },
};

// Fills the class with its actions. Each one casts self without a check, which holds because they
// are added to this class alone.
void AddActions(NSClass& cls)
{
    for (const CommandAction& action : kCommandActions) {
        // The closure captures the number itself and so needs nothing from the table when the
        // action fires later.
        const unsigned command = action.command;
        cls.addAction(SEL(action.selector), [command](NSObject& self, NSObject*) {
            static_cast<TNDocWindowStatusController&>(self).performCommand(command);
        });
    }
    cls.addAction(SEL("scriptCancel:"), [](NSObject& self, NSObject*) {
        auto& c = static_cast<TNDocWindowStatusController&>(self);
        // performCommand hides the tooltips before the command, and the second call hides any that
        // appeared while it ran.
        c.performCommand(cmd::kCancel);
        c.killTooltips();
    });
    cls.addAction(SEL("scriptContinue:"), [](NSObject& self, NSObject*) {
        static_cast<TNDocWindowStatusController&>(self).scriptContinue();
    });
    cls.addAction(SEL("quickFind:"), [](NSObject& self, NSObject* sender) {
        // A sender that is not a window becomes null, and quickFind then leaves the first
        // responder alone.
        static_cast<TNDocWindowStatusController&>(self).quickFind(NSDynamicCast<NSWindow>(sender));
    });
    const struct {
        const char* selector;
        int16_t menu;
    } popups[] = { { "import:", 155 }, { "manage:", 157 } };
    for (const auto& popup : popups) {
        // The popups array is gone when AddActions returns, so the closure must hold a copy of the
        // number and not a reference to the entry.
        const int16_t menu = popup.menu;
        cls.addAction(SEL(popup.selector), [menu](NSObject& self, NSObject* sender) {
            static_cast<TNDocWindowStatusController&>(self).doPopup(NSDynamicCast<NSView>(sender), menu, true);
        });
    }
    const struct {
        const char* selector;
        // A member pointer lets three methods of the same shape share one registration loop. As
        // above, it is copied before it is captured.
        void (TNDocWindowStatusController::*show)(NSView*);
    } senderMenus[] = {
        { "displayLayoutsMenu:", &TNDocWindowStatusController::displayLayoutsMenu },
        { "uploadServer:", &TNDocWindowStatusController::uploadServer },
        { "onOperatorInsert:", &TNDocWindowStatusController::onOperatorInsert },
    };
    for (const auto& entry : senderMenus) {
        const auto show = entry.show;
        cls.addAction(SEL(entry.selector), [show](NSObject& self, NSObject* sender) {
            (static_cast<TNDocWindowStatusController&>(self).*show)(NSDynamicCast<NSView>(sender));
        });
    }
    cls.addAction(SEL("newLayoutAnyMode:"), [](NSObject& self, NSObject*) {
        static_cast<TNDocWindowStatusController&>(self).newLayoutAnyMode();
    });
    cls.addAction(SEL("setObjectInfoPalletteActive:"), [](NSObject&, NSObject*) {
        // Goes straight to the shared inspector, so neither m_listening nor the controller has a
        // say in it.
        InspectorUI::GetInstance().ToggleEnabled();
    });
    cls.addAction(SEL("refreshAllowSaveRevert:"), [](NSObject& self, NSObject*) {
        static_cast<TNDocWindowStatusController&>(self).refreshAllowSaveRevert();
    });
    cls.addAction(SEL("displayFindMenu:"), [](NSObject& self, NSObject* sender) {
        static_cast<TNDocWindowStatusController&>(self).displayFindMenu(NSDynamicCast<NSView>(sender));
    });
    cls.addAction(SEL("displaySavedFindsMenu:"), [](NSObject& self, NSObject* sender) {
        static_cast<TNDocWindowStatusController&>(self).displaySavedFindsMenu(NSDynamicCast<NSView>(sender));
    });
    cls.addAction(SEL("displayDeviceGuideMenu:"), [](NSObject& self, NSObject* sender) {
        static_cast<TNDocWindowStatusController&>(self).displayDeviceGuideMenu(NSDynamicCast<NSView>(sender));
    });
    cls.addAction(SEL("insertField:"), [](NSObject& self, NSObject* sender) {
        static_cast<TNDocWindowStatusController&>(self).insertField(NSDynamicCast<NSView>(sender));
    });
    cls.addAction(SEL("insertPart:"), [](NSObject& self, NSObject*) {
        static_cast<TNDocWindowStatusController&>(self).insertPart();
    });
    cls.addAction(SEL("setTextFormattingToolbarActive:"), [](NSObject& self, NSObject*) {
        auto& c = static_cast<TNDocWindowStatusController&>(self);
        // The same button serves both modes. Without a model the window is taken not to be in
        // layout mode, and kFormattingBar is sent.
        const bool layout = c.model() && c.model()->userMode() == IDocWindowStatusModel::kLayout;
        c.performCommand(layout ? cmd::kFormattingBarControls : cmd::kFormattingBar);
    });
}

}

NS_DEFINE_CLASS(TNDocWindowStatusController, NSObject, AddActions)

TNDocWindowStatusController::TNDocWindowStatusController(TNDocWindowStatusModel* model,
    IDocWindowStatusController* controller)
    : m_model(model), m_controller(controller), m_receiver(std::make_unique<Receiver>(this))
{
    // The controller is used here without a test and must not be null, while a missing model is
    // allowed and merely leaves the display keys unobserved.
    m_controller->Attach(m_receiver.get());
    if (!m_model)
        return;
    for (const char* key : kDisplayKeys)
        m_modelObservations.push_back(m_model->addObserverForKeyPath(key, [this](const std::string& changed) {
            // The model's change is announced again as one of this object's own, so observers need
            // to know only this object. The closure holds a bare this, which is why the destructor
            // has to remove each observation.
            willChangeValueForKey(changed);
            didChangeValueForKey(changed);
        }));
}

TNDocWindowStatusController::~TNDocWindowStatusController()
{
    // The timer, the receiver and the model's observers all lead back to this object, so each is
    // cut off before its members go away.
    stopLayoutWatcher();
    stopListeningToController();
    if (m_model)
        for (int token : m_modelObservations)
            m_model->removeObserver(token);
}

void TNDocWindowStatusController::stopListeningToController()
{
    // Makes a second call do nothing, so the destructor can call this even when listening was
    // stopped earlier.
    if (!m_listening)
        return;
    // The flag is cleared before Detach, so any call that comes back in the meantime already finds
    // the controller out of use.
    m_listening = false;
    m_controller->Detach(m_receiver.get());
}

unsigned TNDocWindowStatusController::CommandOfAction(std::string_view selector)
{
    const auto* entry = std::find_if(std::begin(kCommandActions), std::end(kCommandActions),
        [selector](const CommandAction& a) { return selector == a.selector; });
    // Zero stands for a selector without a command in the table. The match is exact, colon
    // included: sort: gives kSortRecords, sort without it gives 0.
    return entry == std::end(kCommandActions) ? 0 : entry->command;
}

bool TNDocWindowStatusController::performCommand(unsigned command)
{
    // Tooltips go away even when the command is then refused. False means either not listening or
    // declined by the controller.
    killTooltips();
    return m_listening && m_controller->PerformCommand(command);
}

// Answers an enabling key in steps: nothing is enabled once listening has stopped, three keys have
// a question of their own at the controller, and the rest are looked up as commands.
bool TNDocWindowStatusController::allowKey(std::string_view key) const
{
    if (!m_listening)
        return false;
    if (key == "allowSaveLayout")
        return m_controller->AllowSaveLayout();
    if (key == "allowRevertLayout")
        return m_controller->AllowRevertLayout();
    if (key == "allowScriptContinue")
        return m_controller->AllowScriptContinue();
    const auto* entry = std::find_if(
        std::begin(kEnablingKeys), std::end(kEnablingKeys), [key](const EnablingKey& e) { return key == e.key; });
    if (entry == std::end(kEnablingKeys))
        return false;
    // While the record slider is held, navigation stays on whatever the controller would say at
    // that moment.
    if (entry->navigation && m_model && m_model->isTargetRecordBeingTracked())
        return true;
    return m_controller->IsCommandEnabled(entry->command);
}

bool TNDocWindowStatusController::allowMouseWheel() const
{
    return m_listening && m_controller->AllowMouseWheel();
}

bool TNDocWindowStatusController::textFormattingToolbarActive() const
{
    return m_model && m_model->textFormattingToolbarActive();
}

bool TNDocWindowStatusController::objectInfoPalletteActive() const
{
    return m_model && m_model->objectInfoPalletteActive();
}

bool TNDocWindowStatusController::deviceGuideToggleActive() const
{
    return m_model && m_model->deviceGuideToggleActive();
}

void TNDocWindowStatusController::newLayoutAnyMode()
{
    NSRef<TNDocWindowStatusController> self(this);
    // The command is queued, not sent at once, so it runs outside the action that asked for it.
    // The captured reference keeps this object alive until then, and m_listening is tested when
    // the block runs.
    NSOperationQueue::currentQueue().addOperationWithBlock([self] { self->performCommand(cmd::kNewLayoutAnyMode); });
}

void TNDocWindowStatusController::startLayoutWatcher()
{
    // Stopping the old timer first means that repeated starts leave one timer running, not
    // several.
    stopLayoutWatcher();
    // Repeats ten times a second until stopLayoutWatcher invalidates it, so changes to the layout
    // show up in the save and revert buttons without a notice from the controller.
    m_layoutWatcher = NSTimer::scheduledTimerWithTimeInterval(0.1, this, SEL("refreshAllowSaveRevert:"), nullptr, true);
}

void TNDocWindowStatusController::stopLayoutWatcher()
{
    if (m_layoutWatcher)
        m_layoutWatcher->invalidate();
    // Clearing the pointer lets this be called again, or without a running timer, to no effect.
    m_layoutWatcher = nullptr;
}

void TNDocWindowStatusController::refreshAllowSaveRevert()
{
    // Both keys are announced on each tick without comparing old and new values. The observers
    // read the current answer again through the key.
    for (const char* key : { "allowRevertLayout", "allowSaveLayout" }) {
        willChangeValueForKey(key);
        didChangeValueForKey(key);
    }
}

void TNDocWindowStatusController::quickFind(NSWindow* window)
{
    if (!m_model)
        return;
    const std::string text = m_model->currentQuickFindControlText();
    // Text of nothing but blanks, tabs and line ends starts no search, and neither does an empty
    // string.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    // Giving up the first responder ends editing in the quick find field before the command runs.
    // The command carries no text of its own.
    if (window)
        window->makeFirstResponder(nullptr);
    performCommand(cmd::kRunQuickFind);
}

void TNDocWindowStatusController::scriptContinue()
{
    // Continue has its own call at the controller and does not go through performCommand, so the
    // tooltips are hidden here, even when nobody is listening.
    if (m_listening)
        m_controller->ScriptContinue();
    killTooltips();
}

// Looks the item up among the commands, then among the menus, then tests the saved finds item. An
// identifier found nowhere is disabled.
bool TNDocWindowStatusController::validateToolbarItem(NSToolbarItem& item)
{
    if (!m_listening)
        return false;
    // While the toolbar is being customised each item is shown as enabled, whatever its command
    // would allow.
    if (item.toolbar() && item.toolbar()->customizationPaletteIsRunning())
        return true;
    const std::string& identifier = item.itemIdentifier();
    const auto* command = std::find_if(std::begin(kItemCommands), std::end(kItemCommands),
        [&identifier](const ItemCommand& c) { return identifier == c.identifier; });
    if (command != std::end(kItemCommands))
        return m_controller->IsCommandEnabled(command->command);
    // A menu button is usable only when its menu exists.
    const auto* menu = std::find_if(std::begin(kItemMenus), std::end(kItemMenus),
        [&identifier](const ItemMenu& m) { return identifier == m.identifier; });
    if (menu != std::end(kItemMenus)) {
        // The menu is not even loaded when pop-ups are not allowed at the moment, and the item is
        // then disabled.
        XMenu* loaded = m_controller->AllowAnyPopup() ? XMenu::Create(menu->menuID) : nullptr;
        return loaded != nullptr;
    }
    // The finds menu always offers Save Current Find.
    return identifier == "SavedFindToolbarItemIdentifier" && m_controller->AllowAnyPopup();
}

void TNDocWindowStatusController::Receiver::UpdateCommandEnabling(IDocWindowStatusController*)
{
    // A key is announced only when it is named in this list, as kEnablingKeys is not consulted.
    // The pair of calls carries no value: it makes observers read the key again.
    for (const char* key : { "allowEditLayout", "allowNewLayout", "allowBrowse", "allowPreview", "allowFind",
             "allowSort", "allowNextRecord", "allowPrevRecord", "allowNewRecord", "allowDeleteRecord",
             "allowShowAllRecords", "allowNextRequest", "allowPrevRequest", "allowDuplicateLayout",
             "allowNextLayout", "allowPrevLayout", "allowLayoutSetup", "allowRevertLayout", "allowSaveLayout",
             "allowInsertField", "allowInsertPart", "allowNextPage", "allowPrevPage",
             "allowBrowseTextFormattingToolbar", "allowDesignTextFormattingToolbar", "allowAlignToolbar",
             "allowArrangeToolbar", "allowObjectInfoPallette", "allowModifyTableView", "allowPerformFind",
             "allowShowOmitted", "allowEditTheme", "allowLaunchFieldPicker" }) {
        m_owner->willChangeValueForKey(key);
        m_owner->didChangeValueForKey(key);
    }
}

void TNDocWindowStatusController::Receiver::UpdateNavCommandEnabling(IDocWindowStatusController*)
{
    // These are the eight keys marked as navigation in kEnablingKeys. The shorter list spares the
    // other controls a refresh when only the position has changed.
    for (const char* key : { "allowNextRecord", "allowPrevRecord", "allowNextRequest", "allowPrevRequest",
             "allowNextLayout", "allowPrevLayout", "allowNextPage", "allowPrevPage" }) {
        m_owner->willChangeValueForKey(key);
        m_owner->didChangeValueForKey(key);
    }
}

namespace {

// A point of a window in the program's screen coordinates (down from the top).
Vireo::CoordPoint ScreenPoint(const NSWindow* window, CGPoint inWindow)
{
    // Without a window the point is taken to be in screen coordinates already.
    const CGPoint screen = window ? window->convertBaseToScreen(inWindow) : inWindow;
    // AppKit measures y upwards from the bottom of the screen, so it is flipped for the
    // controller.
    return { double(float(screen.x)), double(FlipScreenY(float(screen.y))) };
}

// The view's bounds origin on the screen, or its bottom-left corner when below.
Vireo::CoordPoint ViewOrigin(const NSView* view, bool below)
{
    if (!view)
        return {};
    const CGRect b = view->bounds();
    // A null target view means window coordinates, which is what ScreenPoint expects.
    CGPoint origin = view->convertPointToView(b.origin, nullptr);
    // Window coordinates grow upwards, so the height is subtracted to move down: an origin at 300
    // with a height of 24 gives 276. This has to happen before ScreenPoint flips the axis.
    if (below)
        origin.y -= b.size.height;
    return ScreenPoint(view->window(), origin);
}

// Where the current event went down, in the sender's window.
CGPoint EventLocation(const NSView* sender)
{
    NSEvent* event = NSApp ? NSApp->currentEvent() : nullptr;
    // The event's location is relative to its own window, so it is used only when that is the
    // sender's window too. Otherwise the sender's own origin serves, or (0, 0) without a sender.
    if (event && sender && sender->window() && event->windowNumber() == sender->window()->windowNumber())
        return event->locationInWindow();
    return sender ? sender->convertPointToView({ 0, 0 }, nullptr) : CGPoint {};
}

}

// Shows a menu at the sender's place. The clean flag chooses between the controller's two ways of
// showing it, and the import and manage actions pass true.
void TNDocWindowStatusController::doPopup(NSView* view, int16_t menuID, bool clean)
{
    if (!m_controller || !m_listening)
        return;
    // Moved down by the view's height, but for the colour and font menus.
    const bool below = menuID != 18 && menuID != 20 && menuID != 181 && menuID != 182 && menuID != 184;
    const Vireo::CoordPoint point = ViewOrigin(view, below);
    killTooltips();
    if (clean)
        m_controller->DisplayCleanMenu(menuID, point);
    else
        m_controller->DisplayPopupMenu(menuID, point);
}

void TNDocWindowStatusController::displayFindMenu(NSView* sender)
{
    if (!m_controller || !m_listening)
        return;
    CGPoint at = EventLocation(sender);
    at.x -= 1;
    // Places the menu just under the button, one point left of the click: a click at y 200 on a
    // button 22 high gives 176. The subtraction is done before the flip to screen coordinates.
    at.y -= (sender ? sender->frame().size.height : 0) + 2;
    killTooltips();
    m_controller->DisplayFindMenu(ScreenPoint(sender ? sender->window() : nullptr, at));
}

void TNDocWindowStatusController::displaySavedFindsMenu(NSView* sender)
{
    if (!m_controller || !m_listening)
        return;
    killTooltips();
    // Opens right at the click, without the downward shift the find menu gets.
    m_controller->DisplaySavedFindsMenu(ScreenPoint(sender ? sender->window() : nullptr, EventLocation(sender)));
}

void TNDocWindowStatusController::displayDeviceGuideMenu(NSView* sender)
{
    if (!m_controller || !m_listening)
        return;
    killTooltips();
    m_controller->DisplayDeviceGuideMenu(ViewOrigin(sender, true));
}

void TNDocWindowStatusController::insertPart()
{
    // Asking the same key that enables the button keeps the two in agreement. allowKey also tests
    // m_listening, so no separate test is needed.
    if (!m_controller || !allowKey("allowInsertPart"))
        return;
    killTooltips();
    m_controller->DoPartTool({ 0, 12 }, { 0, 24 });
}

void TNDocWindowStatusController::insertField(NSView* sender)
{
    // The key is checked again at the time of the action, because the command may have been
    // disabled since the button was last refreshed.
    if (!m_controller || !allowKey("allowInsertField"))
        return;
    killTooltips();
    m_controller->DoFieldTool(ScreenPoint(sender ? sender->window() : nullptr, EventLocation(sender)));
}

void TNDocWindowStatusController::displayLayoutsMenu(NSView* sender)
{
    if (!m_controller || !m_listening)
        return;
    // This menu starts at the view's bounds origin and is not moved down by its height, unlike the
    // operators and device guide menus.
    const Vireo::CoordPoint point = ViewOrigin(sender, false);
    // The width is cut to whole points for the controller, and a missing sender counts as 0.
    const auto width = int16_t(sender ? int(sender->bounds().size.width) : 0);
    killTooltips();
    m_controller->DisplayLayoutsMenu(point, width);
}

void TNDocWindowStatusController::uploadServer(NSView* sender)
{
    if (!m_controller || !m_listening)
        return;
    const Vireo::CoordPoint point = ScreenPoint(sender ? sender->window() : nullptr, EventLocation(sender));
    // The menu is created anew for each click, and its number then goes the same way as those of
    // the fixed menus.
    m_controller->DisplayCleanMenu(m_controller->CreateCloudMenu(), point);
}

void TNDocWindowStatusController::onOperatorInsert(NSView* sender)
{
    if (!m_controller || !m_listening)
        return;
    killTooltips();
    // Opens below the sender. Without a sender ViewOrigin gives (0, 0), and the menu is still
    // asked for.
    m_controller->DisplayOperatorsMenu(ViewOrigin(sender, true));
}
