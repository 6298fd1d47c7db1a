/*
 * Takes a command id and finds the code that carries it out. AppExecuteCommand checks that the
 * command is enabled, lets queued trigger scripts run and calls AppHandleCommand. That method maps
 * the id to a real one, offers it to the custom menu bar, the responder chain, the indexed groups
 * and the registered handlers, and at last looks up a Handler in a table of id ranges. The
 * handlers work on the target window's model, get failures back as error values and show them in
 * one place. Session and windows are looked up afresh and tested for null, since some commands run
 * with no window open.
 */
#include "app/AppCommand.h"
#include "app/AboutBox.h"
#include "app/CFileRecover.h"
#include "app/ClientUserDataDirector.h"
#include "app/CommandHandlers.h"

#include "app/ActiveSort.h"

#include "app/AppUpdateCommand.h"
#include "app/CAppPrefSheet.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/PageFormatDialog.h"
#include "RecordRelookup.h"
#include "app/TNDocPrintDialog.h"
#include "files/OpenMgr.h"
#include "files/SaveACopy.h"
#include "app/ScriptMenuCommand.h"
#include "DesignSurface/ScriptState.h"
#include "app/ShellTrace.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"
#include "docwindow/RULER.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/InspectorUI.h"
#include "Plinth/Task.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "app/TNCustomMenuBar.h"
#include "app/TNCustomMenusDirector.h"
#include "app/TNDefineCustomMenusDialog.h"
#include "app/TNHelpFiles.h"
#include "app/WindowMenu.h"
#include "cocoa/CocoaResponderChain.h"
#include "framework/CocoaAssists.h"
#include "AppKit/NSSavePanel.h"
#include "DesignSurface/PageFormat.h"
#include "framework/XIndexedCmd.h"
#include "framework/XKeyState.h"
#include "framework/XURL.h"

#include "Lattice/IEvent.h"
#include "Lattice/IViewPrintOperation.h"
#include "Stratum/DBFile.h"
#include "schema/DefineThemeDlog.h"
#include "schema/ManageLayoutsManager.h"
#include "framework/XApp.h"
#include "scripts/CDataViewerSheet.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/SendLink.h"
#include "scripts/SendMailManager.h"
#include "docwindow/UserCommandEvent.h"
#include "text/SPELL.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "Stratum/DBData.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNEngineRowSet.h"
#include "Plinth/CommandIds.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>
#include "Stratum/DBError.h"

namespace {

// The handlers of the central switch.
enum class Handler : uint8_t {
    // Has to stay first: HandlerOf returns it for an id in no range, and as value 0 it picks the
    // empty name in kHandlerNames.
    kNone,
    kDoPrefs,
    kRecordsAndModes,
    kDoKeyMenu,
    kDoFile,
    kDoSpell,
    kDoEdit,
    kActiveObject,
    kTextSize,
    kRulerUnits,
    kTextStyle,
    kParagraph,
    kSymbolPopup,
    kPasteInsert,
    kZoom,
    kDoFindReplace,
    kDoSharing,
    kQuickStart,
    kHelpPage,
    kQuickFind,
    kCycleRulerUnits,
    kShowFolder,
    kGuides,
    kDeviceGuides,
    kArrange,
    kManageThemes,
    kManageLayouts,
    kManageCustomMenus,
    kDoImportExport,
    kDoBrowseFormat,
    kTableView,
    kDoFieldImportExport,
    kSortByField,
    kFindMatching,
    kHandleFindCommand,
    kDefaultTextColor,
    kDoWindows,
    kDoLayout,
    kLAYHandleCommand,
    kLayoutTool,
    kPartDialog,
    kLayoutCommands,
    kTextColorDialog,
    kAboutBox,
    kInspector,
    // Has to stay last: the static_assert below measures the name table against this value, so a
    // new handler goes in before it, with its name at the same place in kHandlerNames.
    kNoAction,
};

// The handler names traces show, in the order of Handler.
const char* const kHandlerNames[] = {
    "",
    "DoPrefs",
    "RecordsAndModes",
    "DoKeyMenu",
    "DoFile",
    "DoSpell",
    "DoEdit",
    "ActiveObject",
    "TextSize",
    "RulerUnits",
    "TextStyle",
    "Paragraph",
    "SymbolPopup",
    "PasteInsert",
    "Zoom",
    "DoFindReplace",
    "DoSharing",
    "QuickStart",
    "HelpPage",
    "QuickFind",
    "CycleRulerUnits",
    "ShowFolder",
    "Guides",
    "DeviceGuides",
    "Arrange",
    "ManageThemes",
    "ManageLayouts",
    "ManageCustomMenus",
    "DoImportExport",
    "DoBrowseFormat",
    "TableView",
    "DoFieldImportExport",
    "SortByField",
    "FindMatching",
    "HandleFindCommand",
    "DefaultTextColor",
    "DoWindows",
    "DoLayout",
    "LAY_HandleCommand",
    "LayoutTool",
    "PartDialog",
    "LayoutCommands",
    "TextColorDialog",
    "AboutBox",
    "Inspector",
    "NoAction",
};

// Stops the build when a handler is added without a name or a name without a handler. It compares
// the counts only, so two names in the wrong order get past it and show up as wrong traces.
static_assert(std::size(kHandlerNames) == size_t(Handler::kNoAction) + 1);

// One row of the command table. Both ends belong to the range, and a single command has first
// equal to last. A row with two different ends also takes in every id that lies between them in
// CommandIds.h, so the numeric order of the ids there decides what a row covers.
struct Range {
    unsigned int first, last;
    Handler handler;
};

// The switch by handler, after alias mapping; ids in no range have no
// action.
const Range kSwitch[] = {
    { cmd::kPreferences, cmd::kFileOptions, Handler::kDoPrefs },
    { cmd::kBrowseMode, cmd::kFindMode, Handler::kRecordsAndModes },
    { cmd::kPreviousMode, cmd::kPreviousMode, Handler::kRecordsAndModes },
    { cmd::kCancel, cmd::kCancel, Handler::kDoKeyMenu },
    { cmd::kStatusToolbar, cmd::kZoomWindow, Handler::kDoKeyMenu },
    { cmd::kNextRecord, cmd::kPreviousRecord, Handler::kDoKeyMenu },
    { cmd::kCustomiseStatusToolbar, cmd::kMoveFocusToToolbar, Handler::kDoKeyMenu },
    { cmd::kQuickFindByKeyboard, cmd::kQuickFind, Handler::kDoKeyMenu },
    { cmd::kExcludeRequest, cmd::kExcludeRequest, Handler::kDoKeyMenu },
    { cmd::kFormattingBar, cmd::kFormattingBar, Handler::kDoKeyMenu },
    { cmd::kNextRequest, cmd::kPreviousRequest, Handler::kDoKeyMenu },
    { cmd::kFormattingBarControls, cmd::kFormattingBarControls, Handler::kDoKeyMenu },
    { cmd::kNextLayout, cmd::kPreviousLayout, Handler::kDoKeyMenu },
    { cmd::kPrintWithOptions, cmd::kPrintWithOptions, Handler::kDoFile },
    { cmd::kPrintWithoutDialog, cmd::kPrintWithoutDialog, Handler::kDoFile },
    { cmd::kCloseEveryWindow, cmd::kCloseEveryWindow, Handler::kDoFile },
    { cmd::kSaveAndCompact, cmd::kSaveACopy, Handler::kDoFile },
    { cmd::kSharingSettings, cmd::kSharingSettings, Handler::kDoFile },
    { cmd::kSendMail, cmd::kSendMail, Handler::kDoFile },
    { cmd::kSendLink, cmd::kSendLink, Handler::kDoFile },
    { cmd::kRecentFile1, cmd::kManageFavourites, Handler::kDoFile },
    { cmd::kUploadToHost, cmd::kUploadToHost, Handler::kDoFile },
    { cmd::kChangePassword, cmd::kChangePassword, Handler::kDoFile },
    { cmd::kOpenFromHost, cmd::kOpenFromHost, Handler::kDoFile },
    { cmd::kOpenRemote, cmd::kOpenRemote, Handler::kDoFile },
    { cmd::kNewDatabase, cmd::kCloseWindow, Handler::kDoFile },
    { cmd::kPageSetup, cmd::kPrint, Handler::kDoFile },
    { cmd::kCheckWord, cmd::kChooseDictionaries, Handler::kDoSpell },
    { cmd::kIgnoreWord, cmd::kCheckSpelling, Handler::kDoSpell },
    { cmd::kSelectAllText, cmd::kSelectAllText, Handler::kDoEdit },
    { cmd::kDuplicate, cmd::kDuplicate, Handler::kDoEdit },
    { cmd::kPasteTextOnly, cmd::kPasteTextOnly, Handler::kDoEdit },
    { cmd::kUndo, cmd::kRedo, Handler::kDoEdit },
    { cmd::kCopyAll, cmd::kCopyAll, Handler::kDoEdit },
    { cmd::kCopyAllRecords, cmd::kCopyAllRecords, Handler::kDoEdit },
    { cmd::kCutContent, cmd::kClearContent, Handler::kDoEdit },
    { cmd::kClear, cmd::kClear, Handler::kDoEdit },
    { cmd::kCopy, cmd::kCut, Handler::kDoEdit },
    { cmd::kPaste, cmd::kPaste, Handler::kDoEdit },
    { cmd::kSelectAll, cmd::kUndoOrRedo, Handler::kDoEdit },
    { cmd::kOpenURL, cmd::kOpenURL, Handler::kActiveObject },
    { cmd::kPlaySound, cmd::kPlaySound, Handler::kActiveObject },
    { cmd::kRedrawContainer, cmd::kRedrawContainer, Handler::kActiveObject },
    { cmd::kLarger, cmd::kNextStandardSizeDown, Handler::kTextSize },
    { cmd::kSize9Point, cmd::kOtherSize, Handler::kTextSize },
    { cmd::kSize16Point, cmd::kSize20Point, Handler::kTextSize },
    { cmd::kRulerUnitsCentimetres, cmd::kRulerUnitsPoints, Handler::kRulerUnits },
    { cmd::kPlain, cmd::kSubscript, Handler::kTextStyle },
    { cmd::kHighlight, cmd::kHighlight, Handler::kTextStyle },
    { cmd::kAlignLeft, cmd::kParagraph, Handler::kParagraph },
    { cmd::kFindSymbols, cmd::kFindSymbols, Handler::kSymbolPopup },
    { cmd::kFromLastVisitedRecord, cmd::kCurrentTime, Handler::kPasteInsert },
    { cmd::kFromIndex, cmd::kCurrentUserName, Handler::kPasteInsert },
    { cmd::kTimestampSymbol, cmd::kPageNumberSymbol, Handler::kPasteInsert },
    { cmd::kOtherSymbol, cmd::kOtherSymbol, Handler::kPasteInsert },
    { cmd::kWebViewer, cmd::kWebViewer, Handler::kPasteInsert },
    { cmd::kChart, cmd::kChart, Handler::kPasteInsert },
    { cmd::kMergeVariable, cmd::kMergeVariable, Handler::kPasteInsert },
    { cmd::kPopoverButton, cmd::kPopoverButton, Handler::kPasteInsert },
    { cmd::kButtonBar, cmd::kButtonBar, Handler::kPasteInsert },
    { cmd::kConcealedEditBox, cmd::kConcealedEditBox, Handler::kPasteInsert },
    { cmd::kZoomIn, cmd::kZoomOut, Handler::kZoom },
    { cmd::kFindAndReplace, cmd::kFindSelectedTextBackwards, Handler::kDoFindReplace },
    { cmd::kODBCAndJDBCSharing, cmd::kODBCAndJDBCSharing, Handler::kDoSharing },
    { cmd::kNetworkSharing, cmd::kNetworkSharing, Handler::kDoSharing },
    { cmd::kWebSharing, cmd::kWebSharing, Handler::kDoSharing },
    { cmd::kSharingOption4, cmd::kSharingOption4, Handler::kDoSharing },
    { cmd::kSharingOption6, cmd::kSharingOption6, Handler::kDoSharing },
    { cmd::kNewFromStarterFile, cmd::kNewFromStarterFile, Handler::kQuickStart },
    { cmd::kQuickStart, cmd::kQuickStart, Handler::kHelpPage },
    { cmd::kResourceCentre, cmd::kResourceCentre, Handler::kHelpPage },
    { cmd::kProductDocumentation, cmd::kKeyboardShortcuts, Handler::kHelpPage },
    { cmd::kTechnicalSupport, cmd::kProductForum, Handler::kHelpPage },
    { cmd::kReleaseNotes, cmd::kReleaseNotes, Handler::kHelpPage },
    { cmd::kLearningResources, cmd::kLearningResources, Handler::kHelpPage },
    { cmd::kRunQuickFind, cmd::kRunQuickFind, Handler::kQuickFind },
    { cmd::kCycleRulerUnits, cmd::kCycleRulerUnits, Handler::kCycleRulerUnits },
    { cmd::kShowApplicationFolder, cmd::kShowApplicationFolder, Handler::kShowFolder },
    { cmd::kGlobalGuide, cmd::kRemoveGuide, Handler::kGuides },
    { cmd::kN640X480, cmd::kN1600X1200, Handler::kDeviceGuides },
    { cmd::kTabletPortrait768X916, cmd::kTabletLandscape1024X660, Handler::kDeviceGuides },
    { cmd::kCustomDeviceGuide, cmd::kCustomDeviceGuide, Handler::kDeviceGuides },
    { cmd::kShowDeviceGuides, cmd::kShowDeviceGuides, Handler::kDeviceGuides },
    { cmd::kPhonePortrait320X460, cmd::kPhoneLandscape568X252, Handler::kDeviceGuides },
    { cmd::kGroup, cmd::kUnlock, Handler::kArrange },
    { cmd::kRotate, cmd::kRotate, Handler::kArrange },
    { cmd::kSendBackward, cmd::kBringToFront, Handler::kArrange },
    { cmd::kLeftEdges, cmd::kLargestWidthAndHeight, Handler::kArrange },
    { cmd::kManageThemes, cmd::kManageThemes, Handler::kManageThemes },
    { cmd::kManageLayouts, cmd::kManageLayouts, Handler::kManageLayouts },
    { cmd::kManageCustomMenus, cmd::kManageCustomMenus, Handler::kManageCustomMenus },
    { cmd::kRefreshWindow, cmd::kRefreshWindow, Handler::kRecordsAndModes },
    { cmd::kNewRecord, cmd::kShowExcludedRecords, Handler::kRecordsAndModes },
    { cmd::kEditPreviousFind, cmd::kContinue, Handler::kRecordsAndModes },
    { cmd::kReplaceFieldContents, cmd::kNewRecordFromRequest, Handler::kRecordsAndModes },
    { cmd::kLookUpAgain, cmd::kViewAsTable, Handler::kRecordsAndModes },
    { cmd::kNewRequest, cmd::kDeleteRequest, Handler::kRecordsAndModes },
    { cmd::kUnsort, cmd::kCancelScriptPause, Handler::kRecordsAndModes },
    { cmd::kRevertRequest, cmd::kRevertRequest, Handler::kRecordsAndModes },
    { cmd::kDeletePortalRow, cmd::kDeleteRecord, Handler::kRecordsAndModes },
    { cmd::kExportRecords, cmd::kExportRecords, Handler::kDoImportExport },
    { cmd::kImportRecords, cmd::kImportRecords, Handler::kDoImportExport },
    { cmd::kImportFromODBCSource, cmd::kImportFilesFromFolder, Handler::kDoImportExport },
    { cmd::kSaveRecordsAsExcel, cmd::kSaveRecordsAsPDF, Handler::kDoImportExport },
    { cmd::kSaveFoundSetAsLink, cmd::kSaveFoundSetAsLink, Handler::kDoImportExport },
    { cmd::kTextRuler, cmd::kUseSystemFormats, Handler::kDoBrowseFormat },
    { cmd::kColumnWidth, cmd::kSortDescending, Handler::kTableView },
    { cmd::kChangeFieldType, cmd::kRemoveTrailingGroup, Handler::kTableView },
    { cmd::kHideColumns, cmd::kRemoveFromSort, Handler::kTableView },
    { cmd::kModifyTableView, cmd::kModifyTableView, Handler::kTableView },
    { cmd::kAddLeadingGrandSummary, cmd::kTableProperties, Handler::kTableView },
    { cmd::kInsertFile, cmd::kExportFieldContents, Handler::kDoFieldImportExport },
    { cmd::kInsertPicture, cmd::kInsertPicture, Handler::kDoFieldImportExport },
    { cmd::kInsertAudioOrVideo, cmd::kInsertPDF, Handler::kDoFieldImportExport },
    { cmd::kSortAscendingByField, cmd::kSortDescendingByField, Handler::kSortByField },
    { cmd::kFindRecordsWithSameValue, cmd::kWidenFoundSet, Handler::kFindMatching },
    { cmd::kClearRecentFinds, cmd::kClearRecentFinds, Handler::kHandleFindCommand },
    { cmd::kEditSavedFinds, cmd::kSaveCurrentFind, Handler::kHandleFindCommand },
    { cmd::kDefaultTextColour, cmd::kDefaultTextColour, Handler::kDefaultTextColor },
    { cmd::kHideWindow, cmd::kHideWindow, Handler::kDoWindows },
    { cmd::kMinimiseWindow, cmd::kBringAllToFront, Handler::kDoWindows },
    { cmd::kNewWindow, cmd::kTileHorizontally, Handler::kDoWindows },
    { cmd::kDeleteLayout, cmd::kPartSetupDialog, Handler::kDoLayout },
    { cmd::kSaveLayout, cmd::kRevertLayout, Handler::kDoLayout },
    { cmd::kSetTabOrder, cmd::kSetTabOrder, Handler::kDoLayout },
    { cmd::kSpecifyField, cmd::kSpecifyField, Handler::kLAYHandleCommand },
    { cmd::kOtherLineColour, cmd::kOtherFillColour, Handler::kLAYHandleCommand },
    { cmd::kPart, cmd::kField, Handler::kLAYHandleCommand },
    { cmd::kTextObject, cmd::kButton, Handler::kLAYHandleCommand },
    { cmd::kSlideControl, cmd::kPortal, Handler::kLAYHandleCommand },
    { cmd::kEditBox, cmd::kDropDownCalendar, Handler::kLAYHandleCommand },
    { cmd::kSetScriptTriggers, cmd::kSetScriptTriggers, Handler::kLAYHandleCommand },
    { cmd::kCopyState, cmd::kRevertStyle, Handler::kLAYHandleCommand },
    { cmd::kDefaultStyle, cmd::kDefaultStyle, Handler::kLAYHandleCommand },
    { cmd::kDeleteStyle, cmd::kSaveTheme, Handler::kLAYHandleCommand },
    { cmd::kRevertTheme, cmd::kRedefineStyle, Handler::kLAYHandleCommand },
    { cmd::kPointerTool, cmd::kShapeTool, Handler::kLayoutTool },
    { cmd::kButtonTool, cmd::kFieldTool, Handler::kLayoutTool },
    { cmd::kPanelTool, cmd::kPortalTool, Handler::kLayoutTool },
    { cmd::kPartSetupKey, cmd::kPartSetupKey, Handler::kPartDialog },
    { cmd::kButtonNoAction, cmd::kButtonNoAction, Handler::kLAYHandleCommand },
    { cmd::kButtonSingleStep, cmd::kButtonSingleStep, Handler::kLayoutCommands },
    { cmd::kButtonPerformScript, cmd::kButtonPerformScript, Handler::kLAYHandleCommand },
    { cmd::kOtherTextColour, cmd::kOtherTextColour, Handler::kTextColorDialog },
    { cmd::kAboutTablinumNova, cmd::kAboutTablinumNova, Handler::kAboutBox },
    { cmd::kServices, cmd::kServices, Handler::kNoAction },
    { cmd::kCheckForUpdates, cmd::kCheckForUpdates, Handler::kNoAction },
    { cmd::kSharingOption1, cmd::kSharingOption3, Handler::kNoAction },
    { cmd::kSharingOption5, cmd::kSharingOption5, Handler::kNoAction },
    { cmd::kReservedItem, cmd::kReservedItem, Handler::kNoAction },
    { cmd::kReservedLayoutItem, cmd::kReservedLayoutItem, Handler::kNoAction },
    { cmd::kInspector, cmd::kNewInspector, Handler::kInspector },
};

// A second id for a command. The mapping is one step, with no second lookup of the result, so real
// has to be the id that the tests in AppHandleCommand and the rows of kSwitch use.
struct Alias {
    unsigned int alias, real;
};

// Applied in AppHandleCommand through MapProxyIDToRealID. AppExecuteCommand passes its id to
// AppCommandEnabled before this mapping, so the enabled check is given the alias itself.
const Alias kAliases[] = {
    { cmd::kFindAndReplaceAlias, cmd::kFindAndReplace },
    { cmd::kFindAgainAlias, cmd::kFindAgain },
    { cmd::kFindPreviousAlias, cmd::kFindPrevious },
    { cmd::kReplaceAndFindAgainAlias, cmd::kReplaceAndFindAgain },
    { cmd::kReplaceAndFindPreviousAlias, cmd::kReplaceAndFindPrevious },
    { cmd::kFindSelectedTextAlias, cmd::kFindSelectedText },
    { cmd::kFindSelectedTextBackwardsAlias, cmd::kFindSelectedTextBackwards },
    { cmd::kNextRecordAlias, cmd::kNextRecord },
    { cmd::kPreviousRecordAlias, cmd::kPreviousRecord },
    { cmd::kNextRequestAlias, cmd::kNextRequest },
    { cmd::kPreviousRequestAlias, cmd::kPreviousRequest },
    { cmd::kPlainAlias, cmd::kPlain },
    { cmd::kBoldAlias, cmd::kBold },
    { cmd::kItalicAlias, cmd::kItalic },
    { cmd::kUnderlineAlias, cmd::kUnderline },
    { cmd::kAlignLeftAlias, cmd::kAlignLeft },
    { cmd::kAlignCentreAlias, cmd::kAlignCentre },
    { cmd::kAlignRightAlias, cmd::kAlignRight },
    { cmd::kJustifyAlias, cmd::kJustify },
    { cmd::kCheckWordAlias, cmd::kCheckWord },
    { cmd::kFileCommandWithoutHandlerAlias, cmd::kCommandsWithoutHandler[0] },
    { cmd::kEditScriptsAlias, cmd::kEditScripts },
    { cmd::kNextLayoutAlias, cmd::kNextLayout },
    { cmd::kPreviousLayoutAlias, cmd::kPreviousLayout },
    { cmd::kLeftEdgesAlias, cmd::kLeftEdges },
    { cmd::kRightEdgesAlias, cmd::kRightEdges },
    { cmd::kTopEdgesAlias, cmd::kTopEdges },
    { cmd::kBottomEdgesAlias, cmd::kBottomEdges },
    { cmd::kManageLayoutsAlias, cmd::kManageLayouts },
};

// Handlers that act without a document window.
bool WorksWithoutWindow(Handler handler)
{
    // For a handler named here AppHandleCommand goes on with a null target, so its branch has to
    // test the target or pass the null on. A handler left out may use the target at once, as the
    // RecordsAndModes and KeyMenu branches do by dereferencing it.
    return handler == Handler::kDoPrefs || handler == Handler::kDoFile || handler == Handler::kDoEdit
        || handler == Handler::kDoSpell || handler == Handler::kDoFindReplace || handler == Handler::kDoSharing
        || handler == Handler::kQuickStart || handler == Handler::kHelpPage || handler == Handler::kShowFolder
        || handler == Handler::kManageThemes || handler == Handler::kDoImportExport
        || handler == Handler::kDoBrowseFormat || handler == Handler::kDoFieldImportExport
        || handler == Handler::kSortByField || handler == Handler::kHandleFindCommand || handler == Handler::kDoWindows
        || handler == Handler::kAboutBox || handler == Handler::kNoAction || handler == Handler::kDefaultTextColor
        || handler == Handler::kInspector;
}

// The folder set on CTNNovaApp wins. Otherwise the link /proc/self/exe names the running program
// and its parent is the folder: /opt/app/bin/app gives /opt/app/bin. The error code overload does
// not throw when the link cannot be read; the result is then an empty path.
std::filesystem::path ApplicationFolder()
{
    if (!CTNNovaApp::sApplicationFolder.empty())
        return CTNNovaApp::sApplicationFolder;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// True while ShowAboutBox runs, so an About command that arrives in the meantime is dropped and no
// second box opens.
bool gInAboutBox = false;
constexpr int kOpenPanelOptions = 130;
// A single bit that AskOpenDatabase adds to the options above. 130 is 0x82 and does not hold this
// bit yet, so the remote panel is asked for with 130 | 8 = 138.
constexpr int kRemotePanelOption = 0x0008;

// Writes an entry such as "Cmd:Zoom:57": the handler's name, or another label, and then the id in
// decimal.
void Trace(const char* what, unsigned int id) { SHELL_Trace(std::string("Cmd:") + what + ":" + std::to_string(id)); }
void Trace(Handler handler, unsigned int id) { Trace(kHandlerNames[size_t(handler)], id); }

// The static cast relies on gCMacApp being a CTNNovaApp whenever it is set. The result is null
// while there is no application, which the callers test.
CTNNovaApp* App() { return static_cast<CTNNovaApp*>(gCMacApp); }

// Null without an application, so callers test the result before they reach for the user
// interface.
TNAppSession* Session()
{
    CTNNovaApp* app = App();
    return app ? app->GetSession() : nullptr;
}

// Clears the in-a-command bit on every way out.
struct InCommand {
    InCommand() { GlobalNeeds |= kNeedsInCommand; }
    // Only this one bit is taken out; the other low eight bits of GlobalNeeds keep their values.
    ~InCommand() { GlobalNeeds &= uint8_t(~kNeedsInCommand); }
};

// A window is held here in two forms, the document window of the user interface and the model
// behind it. This goes from the first to the second and DocWindowOf goes back. Both answer null
// for a null argument or when there is no session, so they can be chained without a test in
// between.
Vireo::TNWindowModel* ModelOf(TNDocWindow* window)
{
    TNAppSession* session = Session();
    return window && session ? session->GetUI().WindowModelOf(window) : nullptr;
}

TNDocWindow* DocWindowOf(Vireo::TNWindowModel* model)
{
    TNAppSession* session = Session();
    return model && session ? session->GetUI().DocWindowOf(model) : nullptr;
}

// An Error tests true when it holds a failure, so a default-built one passes through in silence.
// That lets handlers hand over any result unchecked, and lets a cancelled question return an empty
// Error to show nothing. Without a session the error is dropped.
void ShowError(const Vireo::Error& error)
{
    if (!error)
        return;
    if (TNAppSession* session = Session())
        session->HandleError(Vireo::DBError(error));
}

}

namespace {

constexpr int32_t kReplaceFieldContentsTask = 14102;

// The next or previous layout of the catalogue that is not hidden.
Vireo::Error StepLayout(Vireo::TNWindowModel& window, bool forward)
{
    Vireo::TNLayoutCatalog& layouts = window.GetFileUser().GetLayoutCatalog();
    int count = int(layouts.Count());
    // Positions count from 1 and hidden layouts have one too, so the walk has to step over them
    // one at a time.
    int position = layouts.GetLayoutIndex(window.GetLayoutKey());
    // At most one step per layout. With five layouts, the window on the second and the third one
    // hidden, going forward tries 3, passes over it and goes to 4.
    for (int step = 0; step < count; ++step) {
        position += forward ? 1 : -1;
        // The walk does not wrap round. Running past either end leaves the window on its layout
        // and is no error, so nothing is shown.
        if (position < 1 || position > count)
            return {};
        Vireo::TNLayout::Key key = layouts.GetLayoutKey(position);
        if (key && !layouts.IsLayoutHidden(key))
            return window.GotoLayout(key);
    }
    return {};
}

// Steps layouts itself, then offers the command to the document window, and moves through the
// records on its own only when the window did not take it. Every path returns true, the traced one
// included, so the result does not tell whether something happened; the callers here ignore it.
bool KeyMenu(Vireo::TNWindowModel& window, unsigned int id)
{
    if (id == cmd::kNextLayout || id == cmd::kPreviousLayout) {
        ShowError(StepLayout(window, id == cmd::kNextLayout));
        return true;
    }
    TNAppSession* session = Session();
    if (session && session->GetUI().DoDocWindowCommand(window, id))
        return true;
    // Without the status area the book moves over the window's rows itself.
    if (id == cmd::kNextRecord || id == cmd::kPreviousRecord || id == cmd::kNextRequest
        || id == cmd::kPreviousRequest) {
        // Rows count from 0. With ten rows and the cursor at 9, Next gives 10, which fails the
        // test below, so the cursor stays and no message appears. Previous at row 0 gives -1 and
        // ends the same way.
        int64_t index = window.GetCursor() + (id == cmd::kNextRecord || id == cmd::kNextRequest ? 1 : -1);
        if (index >= 0 && index < window.GetRowCount())
            ShowError(window.GotoRecord(index));
        return true;
    }
    Trace(Handler::kDoKeyMenu, id);
    return true;
}

Vireo::Error SetMode(Vireo::TNWindowModel& window, int16_t mode) { return window.SetUserMode(mode); }

Vireo::Error DeleteRecord(Vireo::TNWindowModel& window, bool ask)
{
    // A request goes without asking.
    if (window.GetUserMode() == Vireo::DataEntryView::kFindMode)
        return window.GetDataEntryModel().DeleteRow();
    // Tested before the question, so that nobody is asked to confirm deleting a record that is not
    // there.
    if (!window.GetCurrentRecordID())
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    // Only the answer 1 goes on. Any other answer returns an empty Error, which ShowError passes
    // over, so a declined delete ends quietly.
    if (ask && window.ConfirmRequest(cmd::kDeleteRecord) != 1)
        return {};
    return window.GetDataEntryModel().DeleteRow();
}

Vireo::Error DeletePortalRow(Vireo::TNWindowModel& window, bool ask)
{
    // The same rule as in DeleteRecord: a declined question is no error. The caller has already
    // settled in ask whether the question is put at all.
    if (ask && window.ConfirmRequest(cmd::kDeletePortalRow) != 1)
        return {};
    return window.GetDataEntryModel().DeletePortalRow();
}

// Drops the edits of the record, or in find mode of the request; asks
// first when there is something to drop.
void Revert(Vireo::TNWindowModel& window, bool ask)
{
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    // With nothing to lose no question is put; the active object is simply left.
    if (!entry.HasEditsToRevert()) {
        entry.ExitObject(false);
        return;
    }
    // The question is the same one for a record and for a request. Only the step after it depends
    // on the mode.
    if (ask && window.ConfirmRequest(cmd::kRevertRecord) != 1)
        return;
    if (window.GetUserMode() == Vireo::DataEntryView::kFindMode)
        entry.RevertRequest();
    else
        entry.AbortRecord();
}

// Find mode's New Record from Request: back in browse mode, a new record
// holding what the current request asks of the layout's own fields, each
// criterion as a value of its field's type (one that is no such value,
// such as a range, is left out).
Vireo::Error NewRecordFromRequest(Vireo::TNWindowModel& window)
{
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    // What is typed in the request's field belongs to the request.
    if (Vireo::Error e = entry.ExitObject(true))
        return e;
    const int64_t index = entry.GetCurrentRequestIndex();
    const auto& requests = entry.GetFindRequests().GetRequests();
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // a huge number. Either way there is no current request to copy from.
    if (index < 0 || size_t(index) >= requests.size())
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    // A copy and not a reference: the steps below leave find mode and create a row, and the
    // criteria have to outlast whatever that does to the model's list of requests.
    const Vireo::DBFindRequest request = requests[size_t(index)];
    // The mode has to change before CreateRow, since in find mode the new row would be another
    // request and not a record.
    if (Vireo::Error e = window.SetUserMode(Vireo::DataEntryView::kBrowseMode))
        return e;
    if (Vireo::Error e = entry.CreateRow())
        return e;
    // Values are written through the engine's table proxy, which only this kind of row set offers.
    // Any other kind, or a record id of 0, is answered with kUnsupported.
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    const uint64_t rid = window.GetCurrentRecordID();
    if (!rows || !rid)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    Vireo::DBTableProxy& proxy = rows->GetProxy();
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    for (const Vireo::DBFindRequest::Criterion& c : request.criteria) {
        Vireo::DBFieldDefinition def;
        // Criteria are passed over without a message when their occurrence is not 0, when the
        // field has no definition in this table, when its kind is not kNormal, or when the
        // repetition is out of range: with three repetitions, 0 and 4 are skipped.
        // GetFieldDefinition answers true on failure, so def is read only after a success.
        if (c.occurrence || schema.GetFieldDefinition(proxy.GetTable(), c.field, def)
            || def.kind != Vireo::DBFieldDefinition::kNormal || c.repetition < 1 || c.repetition > def.repetitions)
            continue;
        Vireo::DBData value;
        // A true result means that the text did not convert to the field's type. The loop then
        // goes on with the next criterion instead of ending the command.
        if (value.SetAsText(c.text, def.dataType))
            continue;
        // Unlike text that does not convert, a refused write ends the command and its error goes
        // back to the caller.
        if (Vireo::Error e = proxy.SetField(rid, c.field, c.repetition, value))
            return e;
    }
    // The values went in through the proxy and not through the data entry model, so the window has
    // to be told that the record changed.
    window.NotifyRecordChange(window.GetLayoutTable(), rid);
    window.OnDataChange(rid);
    return {};
}

// The cases leave their result in error, and the lines after the switch queue or show it in one
// place. A case that returns instead of breaking skips that and has to deal with its own errors.
// The id may be changed on the way in, so the switch works on the changed value.
void RecordsAndModes(Vireo::TNWindowModel& window, unsigned int id, bool confirm)
{
    using View = Vireo::DataEntryView;
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    // Delete means the portal row when a whole row is selected.
    if (const Vireo::ActiveObjectBase* active = entry.GetActiveObject();
        id == cmd::kDelete && active && active->GetKind() == Vireo::ActiveObjectBase::kPortalRowObject)
        id = cmd::kDeletePortalRow;
    // An active object that cannot be left answers true and stops the delete. A Delete that was
    // turned into kDeletePortalRow above no longer matches this test, so the selected portal row
    // stays the active object until it is deleted.
    if (id == cmd::kDelete || id == cmd::kDeleteAllRecords)
        if (Vireo::ActiveObjectBase* active = entry.GetActiveObject(); active && active->ExitNonDataEntry())
            return;
    // Questions need both the caller's confirm and the Option key up: holding key 58 while
    // choosing Delete Record deletes at once.
    bool ask = confirm && !XKeyState(58);
    Vireo::Error error;
    switch (id) {
    case cmd::kBrowseMode:
        error = SetMode(window, View::kBrowseMode);
        break;
    case cmd::kLayoutMode:
        // Either of the two bits in 0xC bars layout mode: flags of 0x4, 0x8 or 0xC are refused,
        // while 0x3 passes.
        if (window.GetFlags() & 0xC)
            error = Vireo::Error(Vireo::DBErr::kUnsupported);
        else
            error = SetMode(window, View::kLayoutMode);
        break;
    case cmd::kPreviewMode:
        error = SetMode(window, View::kPreviewMode);
        break;
    case cmd::kFindMode:
    case cmd::kEditPreviousFind:
        error = SetMode(window, View::kFindMode);
        break;
    case cmd::kPreviousMode:
        // A previous mode above kPreviewMode is not returned to; the command then ends without an
        // error.
        if (window.GetPreviousMode() <= View::kPreviewMode)
            error = SetMode(window, window.GetPreviousMode());
        break;
    case cmd::kRefreshWindow:
        window.RefreshWindow();
        break;
    case cmd::kNewRecord:
    case cmd::kNewRequest:
        // The row comes first, then the focus. An object that is already active keeps the focus.
        // When the move finds nothing to enter it answers kMemberMissing, which is not reported,
        // because the new row stands all the same.
        error = entry.CreateRow();
        // What is typed next goes into the new record's (request's) first field.
        if (!error && !entry.GetActiveObject())
            if (Vireo::Error entered = entry.GotoNextObject(true); entered && entered.Code() != Vireo::DBErr::kMemberMissing)
                error = entered;
        break;
    case cmd::kNewRecordFromRequest:
        error = NewRecordFromRequest(window);
        break;
    case cmd::kDelete:
    case cmd::kDeleteRequest:
    case cmd::kDeleteRecord:
        error = DeleteRecord(window, ask);
        break;
    case cmd::kDeletePortalRow:
        error = DeletePortalRow(window, ask);
        break;
    case cmd::kDeleteAllRecords: {
        // Asked only when no script trigger is running, Option or not.
        bool askAll = !gpScriptRuntime || !gpScriptRuntime->FindTriggerState(false);
        // This question depends on askAll alone, so a caller that passes no confirmation is still
        // asked here when no trigger is running.
        if (askAll && window.ConfirmRequest(cmd::kDeleteAllRecords) != 1)
            break;
        // The count is read again on each turn because every delete is meant to shrink the row
        // set: three rows take three turns. The first error ends the loop and is shown below, and
        // the rows deleted before it stay deleted.
        while (!error && window.GetRowSet() && window.GetRowSet()->GetRowCount() > 0)
            error = entry.DeleteRow();
        break;
    }
    case cmd::kDuplicateRecord:
    case cmd::kDuplicateRequest:
        error = entry.DuplicateRow();
        break;
    case cmd::kShowExcludedRecords:
        error = entry.FindOmittedRecords();
        break;
    case cmd::kReplaceFieldContents: {
        // The task has to live until ReplaceFieldContents returns, since the callback below holds
        // it by reference.
        Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), kReplaceFieldContentsTask, true);
        task.Begin();
        // The total arrives only with the callback, so the range is set again on each call. What
        // Step answers is handed back to the replace.
        error = entry.ReplaceFieldContents([&task](int64_t done, int64_t total) {
            task.SetRange(0, total);
            return task.Step(done);
        });
        // The report names how many records were passed over.
        if (error.Code() == Vireo::DataEntryModel::kSkippedRecords) {
            // Shown here as a TNError and then cleared, or the lines after the switch would show
            // it a second time.
            TNError::HandleError(TNError(error));
            error = {};
        }
        break;
    }
    case cmd::kUnsort:
        error = entry.UnsortRecords();
        break;
    case cmd::kLookUpAgain:
        // A cancelled question has nothing to report.
        if (error = RelookupRecords(window); error.Code() == Vireo::DBErr::kCancelled)
            error = {};
        break;
    case cmd::kExcludeRecord:
        error = entry.OmitRecord();
        break;
    case cmd::kExcludeSeveralRecords:
        error = entry.OmitMultiple();
        break;
    case cmd::kRevertRecord:
    case cmd::kRevertRequest:
        // Revert is given confirm and not ask, so holding Option does not skip its question.
        Revert(window, confirm);
        break;
    case cmd::kShowAllRecords:
        error = entry.ShowAllRecords();
        break;
    case cmd::kSortRecords:
        error = entry.SortRecords();
        break;
    case cmd::kViewAsForm:
    case cmd::kViewAsList:
    case cmd::kViewAsTable:
        // Counts on the three ids following each other as form, list and table: the difference is
        // then 0, 1 or 2 and serves directly as the view style. Reordering them in CommandIds.h
        // would switch to the wrong view.
        error = window.SetViewStyle(int16_t(id - cmd::kViewAsForm));
        break;
    case cmd::kContinue:
    case cmd::kContinueAndCancel:
    case cmd::kCancelScriptPause:
        // KeyMenu hands these to the document window and reports for itself, so the common ending
        // is left out.
        KeyMenu(window, id);
        return;
    default:
        Trace(Handler::kRecordsAndModes, id);
        return;
    }
    // A deferred command is put in the queue and shows nothing. This needs the error as the engine
    // gave it, so it comes before the codes are exchanged below.
    if (UserCommandEvent::QueueIfDeferred(&window, error, id))
        return;
    // Two engine codes are exchanged for 2004 and 2003 before they are shown; other codes pass
    // through as they are.
    if (error.Code() == Vireo::DBErr::kAccessDenied)
        error = Vireo::Error(2004);
    else if (error.Code() == Vireo::DBErr::kInUse)
        error = Vireo::Error(2003);
    ShowError(error);
}

// With countHidden the position counts the hidden scripts too; the menus
// pass false, their positions being of the scripts they show.
void RunScriptAt(Vireo::TNWindowModel* window, int position, bool countHidden)
{
    if (!window || !gpScriptRuntime)
        return;
    // The position counts from 0 and the catalogue from 1, so position 0 asks for script 1. The
    // second argument is the opposite of countHidden: a menu that passes false has the catalogue
    // count only the scripts it shows. A position that yields no key does nothing.
    Vireo::TNScript::Key key = window->GetFileUser().GetScriptCatalog().GetScriptKey(position + 1, !countHidden);
    if (!key)
        return;
    // Comes before the call, so that the window is already on view when its script starts.
    window->SetVisible(true);
    Vireo::Error error = gpScriptRuntime->CallScript(window, key, {}, 0, false, nullptr, nullptr, false);
    ShowError(error);
}

// With remote, the open-remote dialog asks for a hosted file.
void AskOpenDatabase(bool remote)
{
    TNAppSession* session = Session();
    if (!session)
        return;
    // Refused before the panel opens, so that nobody picks a file only to be told 2022 afterwards.
    if (App() && App()->GetNoNewDatabases()) {
        ShowError(Vireo::Error(2022));
        return;
    }
    std::filesystem::path path;
    // A cancelled panel answers false, and the command ends without a message.
    if (!session->GetUI().AskOpenFilePath(kOpenPanelOptions | (remote ? kRemotePanelOption : 0), path))
        return;
    Vireo::DBError error;
    // The error goes straight to the session because it is already a DBError; ShowError would
    // build one from a plain Error.
    if (!CTNNovaApp::OpenDatabaseWindow(path, error, {}, {}, false, true))
        session->HandleError(error);
}

// The application's preferences, or the file options of the window's file.
void DoPrefs(Vireo::TNWindowModel* window, unsigned int id)
{
    if (id == cmd::kPreferences) {
        EditPreferences(0, nullptr);
        return;
    }
    // Without a window, or with a file user of another class, the cast gives null and the command
    // ends quietly. The same cast guards the other commands that need the application's own file
    // class.
    if (auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr)
        file->EditPreferences();
}

// In decimal these are 32 to 36, which keeps them apart from the plain decimal case labels of
// HandleIndexed.
constexpr uint32_t kLineWidthGroup = 0x20, kFillColorGroup = 0x21, kLineColorGroup = 0x22, kTextColorGroup = 0x23,
                   kLineStyleGroup = 0x24;
constexpr uint32_t kNamedStyleGroup = 28;

// An indexed id holds a group and an index: the group picks the case here and the index picks the
// item in that menu, such as a script, a layout or a font. The window may be null, so each case
// either tests it or passes it to a method that does.
void HandleIndexed(Vireo::TNWindowModel* window, unsigned int id)
{
    uint32_t group = XIndexedCmd_Group(id);
    switch (group) {
    case 0:
    case 7: {
        int position = 0;
        // Both groups hold script commands. An id that does not decode runs nothing.
        if (SMC_DecodeScriptCommand(id, position))
            RunScriptAt(window, position, false);
        return;
    }
    case 6: {
        auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
        if (!file)
            return;
        // A menu index without a layout gives key 0. That is shown as kRecordMissing and not
        // ignored, since the user did choose an item.
        uint32_t key = file->LayoutKeyAtMenuIndex(int(XIndexedCmd_Index(id)), false);
        ShowError(key ? window->GotoLayout(key) : Vireo::Error(Vireo::DBErr::kRecordMissing));
        return;
    }
    case 8:
    case 39:
        DoWindows(DocWindowOf(window), id);
        return;
    // The index counts from 0 and the symbols from 1, so the first item of the pop-up inserts
    // symbol 1.
    case 5:
        // An operator of the status area's pop-up, typed into the active field.
        if (TNDocWindow* doc = DocWindowOf(window))
            doc->GetControlMgr().InsertSymbol(int16_t(XIndexedCmd_Index(id) + 1));
        return;
    case 10: {
        // An item of the menu-sets submenu gives the window that set.
        uint32_t key = 0;
        TNCustomMenusDirector::GetIndexedMenuSetKey(window, int(XIndexedCmd_Index(id)), key);
        if (window)
            ShowError(TNCustomMenusDirector::GetDirector()->DoInstallMenuSet(*window, key, false));
        return;
    }
    case 11:
        // A suggestion of the spelling context menu replaces the clicked word.
        if (TNDocWindow* doc = DocWindowOf(window))
            SPELL_ReplaceClickedWord(doc, XIndexedCmd_Index(id));
        return;
    case 12:
    case 13:
        ClientUserDataDirector::Get().HandleThisCommand(window, id);
        return;
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
        // The font menu's fonts.
        if (TNAppSession* session = Session(); session && window)
            session->GetUI().DoDocWindowCommand(*window, id);
        return;
    case kLineWidthGroup:
    case kFillColorGroup:
    case kLineColorGroup:
    case kTextColorGroup:
    case kLineStyleGroup:
    case kNamedStyleGroup:
        // The layout selection's line widths, colours, line styles and named styles.
        if (TNAppSession* session = Session(); session && window)
            session->GetUI().DoDocWindowCommand(*window, id);
        return;
    default:
        // The other groups act on a document window.
        if (TNDocWindow* doc = TNDocWindow::IsTableCommand(id) ? DocWindowOf(window) : nullptr) {
            doc->DoTableCommand(id);
            return;
        }
        // Also reached by a table command whose window has no document window. With no window at
        // all not even a trace is written.
        if (window)
            Trace("IndexedGroup", id);
        return;
    }
}

}

// Finds the model that a command acts on. A given window is final: if it has no model the answer
// is null and no other window is tried. Without one, the window with the focus comes first and
// then the top document window. A card found that way passes the command on to its parent, whereas
// a window that was given is never swapped for its parent.
Vireo::TNWindowModel* AppCommandTarget(TNDocWindow* window)
{
    if (window)
        return ModelOf(window);
    Vireo::TNWindowModel* target = CTNNovaApp::TopWindowWithFocus();
    if (!target)
        target = CTNNovaApp::TopDocumentWindow(true, true);
    if (target && target->GetCardParent())
        target = target->GetCardParent();
    return target;
}

namespace {

// Rows are tried from the top and the first one that holds the id wins, so a narrow row has an
// effect only when it stands before a wider one around it. AppHandleCommand calls this after the
// alias mapping.
Handler HandlerOf(unsigned int id)
{
    for (const Range& r : kSwitch)
        if (id >= r.first && id <= r.last)
            return r.handler;
    return Handler::kNone;
}

}

// An id in no range gives the empty string and not null. The id is looked up as it stands, so a
// caller holding an alias maps it first. The text is a constant and must not be freed.
const char* AppCommandHandlerName(unsigned int id) { return kHandlerNames[size_t(HandlerOf(id))]; }

// Custom menu ids are translated by the installed custom menu bar, and come back unchanged when
// there is none; the alias table is not consulted for them. Any other id without an alias also
// comes back unchanged, so calling this with a real id does no harm. The window argument has no
// effect on the answer.
unsigned int MapProxyIDToRealID(unsigned int id, TNDocWindow*)
{
    if (TNCustomMenuBar::IsCustomID(id)) {
        TNCustomMenusDirector* director = TNCustomMenusDirector::Existing();
        TNCustomMenuBar* bar = director ? director->GetCustomMenuBar() : nullptr;
        return bar ? bar->MapCustomIDToRealID(id) : id;
    }
    for (const Alias& a : kAliases)
        if (a.alias == id)
            return a.real;
    return id;
}

// False means that the command was refused or not taken. On the main path true says only that it
// was handed to AppHandleCommand, which shows errors itself and returns nothing.
bool AppExecuteCommand(TNDocWindow* window, unsigned int id, Scripted scripted, Confirm confirm)
{
    // Lives until the method returns, so the bit is also set while queued trigger scripts run, and
    // the early returns clear it too.
    InCommand inCommand;
    // These ids go to the application's message map through OnCmdMsg and do not pass through
    // AppHandleCommand and its table.
    bool toMap = id == cmd::kArrange || id == cmd::kCascadeWindows || id == cmd::kTileVertically
        || id == cmd::kTileHorizontally || id == cmd::kQuitTablinumNova || id == cmd::kTablinumNovaHelp
        || (id >= cmd::kFirstMessageMapCommand && id <= cmd::kLastMessageMapCommand);
    if (toMap) {
        CTNNovaApp* app = App();
        if (!app)
            return false;
        // Quit skips the enabled check on the next lines. What holds it back is a document window
        // that is still open as a modal one.
        if (id == cmd::kQuitTablinumNova && app->GetSession() && app->GetSession()->GetLastModalDocWnd())
            return false;
        if (id != cmd::kQuitTablinumNova && !AppCommandEnabled(window, id, scripted))
            return false;
        if (id == cmd::kArrange)
            Trace(Handler::kDoWindows, id);
        return app->OnCmdMsg(id, 0, nullptr, nullptr);
    }
    // Control commands go to the responder chain alone. They skip the enabled check and do not
    // start queued trigger scripts.
    if (id >= cmd::kFirstControlCommand && id <= cmd::kLastControlCommand)
        return CocoaResponderChain::TryToPerformCommand(id);
    if (!AppCommandEnabled(window, id, scripted))
        return false;
    // A pending trigger action runs first; it may close the given window.
    if (!IsModalMenuKind() && SCRIPT_IsTriggerPending() && !SCRIPT_IsRunning()) {
        // The id is noted before the scripts run, because they may close the window and leave the
        // pointers stale. Afterwards the id is looked up again and the old model pointer is only
        // compared, not followed. When they differ the window becomes null, and AppHandleCommand
        // then picks its target as if none had been given.
        Vireo::TNWindowModel* model = ModelOf(window);
        uint32_t windowID = model ? model->GetWindowID() : 0;
        gpScriptRuntime->StartQueuedScripts();
        TNAppSession* session = Session();
        if (window && (!session || session->FindWindowByID(windowID) != model))
            window = nullptr;
    }
    AppHandleCommand(window, id, confirm);
    return true;
}

// Gives the page number for a help command, or 0 when it has none. A command added to the
// kHelpPage rows of kSwitch needs a case here too, or TNOpenHelpWebPage is given 0.
int16_t AppHelpPageOf(unsigned int id)
{
    switch (id) {
    case cmd::kQuickStart:
        return 1154;
    case cmd::kResourceCentre:
        return 1161;
    case cmd::kProductDocumentation:
        return 1163;
    case cmd::kKeyboardShortcuts:
        return 1153;
    case cmd::kTechnicalSupport:
        return 1152;
    case cmd::kProductForum:
        return 1156;
    case cmd::kReleaseNotes:
        return 511;
    case cmd::kLearningResources:
        return 1155;
    default: return 0;
    }
}

// Gives the place of a size in the list, counted from 1, and not the size itself: 9 point gives 1,
// 12 point gives 3 and 72 point gives 13. An id that is not in the list, such as kOtherSize, gives
// -1.
int CmdToPtSizeIndex(unsigned int id)
{
    // The order is part of the result, so a size put in the middle moves the index of every size
    // after it. A list is used because 16 to 20 point have a range of their own in kSwitch, which
    // rules out plain subtraction of ids.
    static constexpr unsigned int kSizeCommands[] = { cmd::kSize9Point, cmd::kSize10Point, cmd::kSize12Point,
        cmd::kSize14Point, cmd::kSize16Point, cmd::kSize18Point, cmd::kSize20Point, cmd::kSize24Point,
        cmd::kSize36Point, cmd::kSize48Point, cmd::kSize60Point, cmd::kSize64Point, cmd::kSize72Point };
    const auto* it = std::find(std::begin(kSizeCommands), std::end(kSizeCommands), id);
    return it == std::end(kSizeCommands) ? -1 : int(it - std::begin(kSizeCommands)) + 1;
}

bool AppExecuteCommand_Wrapper(TNDocWindow* window, unsigned int id, Scripted scripted, Confirm confirm)
{
    return AppExecuteCommand(window, id, scripted, confirm);
}

// Carries out a command without asking whether it is enabled; AppExecuteCommand has done that. The
// steps run from the most special to the most general and the first one to take the command ends
// it, so moving a step changes who gets an id that two of them know. The given window may be null,
// and the steps below then work on the target found for it.
void AppHandleCommand(TNDocWindow* window, unsigned int id, Confirm confirm)
{
    if (TNAppSession* session = Session())
        session->NoteUserActivity();
    Vireo::TNWindowModel* target = AppCommandTarget(window);
    // The menu bar sees the custom id first, as it came in. Only when it declines is the id mapped
    // to the built-in command and carried out like any other.
    if (TNCustomMenuBar::IsCustomID(id)) {
        TNCustomMenusDirector* director = TNCustomMenusDirector::Existing();
        if (TNCustomMenuBar* bar = director ? director->GetCustomMenuBar() : nullptr)
            if (bar->AppHandleCommand(DocWindowOf(target), id))
                return;
    }
    // Every comparison below is made with real ids, so this has to come before them.
    id = MapProxyIDToRealID(id);
    // The responder chain is offered the command only when no window was given. A caller that
    // names a window gets the command carried out there and not by whatever holds the focus.
    if (!window && CocoaResponderChain::TryToPerformCommand(id))
        return;
    if (XIndexedCmd_IsIndexed(id)) {
        HandleIndexed(target, id);
        return;
    }
    if (id == cmd::kShowDataViewer) {
        // With no target the given document window stands in, which works because a TNDocWindow
        // pointer converts to the model type.
        Vireo::TNWindowModel* from = target ? target : window;
        if (auto* runtime
            = dynamic_cast<ScriptRuntime*>(from ? from->GetFileUser().GetScriptRuntime() : gpScriptRuntime)) {
            // The command is a toggle: an open viewer is closed, otherwise a new one opens. The
            // runtime is that of the window's file or, with no window, the global one. If neither
            // is a ScriptRuntime the command ends without effect.
            if (runtime->GetDataViewer())
                runtime->CloseDataViewer();
            else
                CDataViewerSheet::Open(*runtime, XGetAppRegistry());
        }
        return;
    }
    // Subsystems carry out the commands they registered.
    if (CommandHandler registered = APP_CommandHandlerOf(id)) {
        // A registered handler wins over a row of kSwitch for the same id. The test for a missing
        // window comes later, so the target may be null and the handler has to allow for that.
        registered(target, id);
        return;
    }
    const Handler handler = HandlerOf(id);
    if (handler == Handler::kNone)
        return;
    // Below this line the target can be null only for the handlers that WorksWithoutWindow names.
    if (!target && !WorksWithoutWindow(handler))
        return;
    if (handler == Handler::kDoFile) {
        DoFile(nullptr, DocWindowOf(target), id);
        return;
    }
    // A kDoWindows id that IsWindowMenuCommand turns down runs on to the trace at the end.
    if (handler == Handler::kDoWindows && IsWindowMenuCommand(id)) {
        DoWindows(DocWindowOf(target), id);
        return;
    }
    if (handler == Handler::kDoPrefs) {
        DoPrefs(target, id);
        return;
    }
    if (handler == Handler::kRecordsAndModes) {
        RecordsAndModes(*target, id, confirm == Confirm::Yes);
        return;
    }
    // Zooming has no code of its own here: KeyMenu offers it to the document window. If the window
    // does not take it, the trace reads DoKeyMenu and not Zoom.
    if (handler == Handler::kDoKeyMenu || handler == Handler::kZoom) {
        KeyMenu(*target, id);
        return;
    }
    if (handler == Handler::kAboutBox) {
        if (gInAboutBox)
            return;
        gInAboutBox = true;
        ShowAboutBox();
        gInAboutBox = false;
        return;
    }
    // Taken without action and without a trace, unlike the ids that reach the last line.
    if (handler == Handler::kNoAction || handler == Handler::kDoSharing)
        return;
    if (handler == Handler::kInspector) {
        InspectorUI& inspector = InspectorUI::GetInstance();
        if (id == cmd::kInspector)
            inspector.ToggleEnabled();
        else
            inspector.NewInspector();
        return;
    }
    if (handler == Handler::kHandleFindCommand) {
        ClientUserDataDirector::Get().HandleThisCommand(target, id);
        return;
    }
    if (handler == Handler::kFindMatching) {
        // An id that is neither narrow nor widen starts a new found set, which covers
        // kFindRecordsWithSameValue.
        Vireo::DataEntryModel::MatchMode mode = id == cmd::kNarrowFoundSet ? Vireo::DataEntryModel::kMatchConstrain
            : id == cmd::kWidenFoundSet                                    ? Vireo::DataEntryModel::kMatchExtend
                                                                           : Vireo::DataEntryModel::kMatchNew;
        Vireo::Error error = target->GetDataEntryModel().FindMatchingRecords(mode);
        // As in RecordsAndModes, a deferred command is queued and its error is not shown.
        if (!UserCommandEvent::QueueIfDeferred(target, error, id))
            ShowError(error);
        return;
    }
    if (handler == Handler::kSortByField) {
        // The answer is dropped, so sorting with no active field ends without a message.
        if (target)
            ACTIVE_HandleSortCommand(*target, id);
        return;
    }
    if (handler == Handler::kQuickStart) {
        // The copies are new files: the check shows 2022 where none may be made.
        if (OpenMgr::MayMakeNewDatabases())
            OpenQuickStartDatabase(true);
        return;
    }
    if (handler == Handler::kHelpPage) {
        TNOpenHelpWebPage(true, AppHelpPageOf(id));
        return;
    }
    if (handler == Handler::kShowFolder) {
        OpenFolderInFinder(ApplicationFolder().string());
        return;
    }
    if (handler == Handler::kManageThemes) {
        if (auto* file = target ? dynamic_cast<TNAppFileUser*>(&target->GetFileUser()) : nullptr)
            ShowError(DoManageThemesDialog(*file));
        return;
    }
    if (handler == Handler::kManageCustomMenus) {
        if (target)
            ShowError(DoManageCustomMenusDialog(target->GetFileUser()));
        return;
    }
    if (handler == Handler::kManageLayouts) {
        if (auto* file = target ? dynamic_cast<TNAppFileUser*>(&target->GetFileUser()) : nullptr)
            ManageLayoutsManager::TheManager().ShowDialog(*file);
        return;
    }
    // Ruler units: the three commands in id order set centimetres, inches and points.
    if (handler == Handler::kRulerUnits || handler == Handler::kCycleRulerUnits) {
        TNDocWindow* doc = DocWindowOf(target);
        if (!doc)
            return;
        if (handler == Handler::kCycleRulerUnits) {
            RULER_CycleUnits(*doc);
            return;
        }
        // Indexed by the distance from the first unit command: centimetres, 0, gives unit 1;
        // inches, 1, gives 0; points, 2, gives 2. The three ids have to follow each other, and a
        // longer kRulerUnits range in kSwitch needs more entries here or the read runs past the
        // end.
        static constexpr int16_t kUnits[] = { 1, 0, 2 };
        doc->SetRulerUnits(kUnits[id - cmd::kRulerUnitsCentimetres]);
        // The window's ruler and the text ruler are drawn separately, so a new unit has to
        // invalidate both.
        doc->InvalRulerArea();
        RULER_InvalTextRuler(*doc, false);
        return;
    }
    if (handler == Handler::kSymbolPopup) {
        if (TNDocWindow* doc = DocWindowOf(target))
            doc->InvokeSymbolPopup();
        return;
    }
    // Use System Formats, once the active field is left.
    if (handler == Handler::kDoBrowseFormat && id == cmd::kUseSystemFormats) {
        TNDocWindow* doc = DocWindowOf(target);
        Vireo::ActiveObjectBase* active = doc ? doc->GetDataEntryModel().GetActiveObject() : nullptr;
        if (!doc || (active && active->ExitNonDataEntry()))
            return;
        doc->SetUseSystemFormats(true, false);
        return;
    }
    // A kTableView id that IsTableCommand turns down goes on to the trace, while a table command
    // without a document window ends here quietly.
    if (handler == Handler::kTableView && TNDocWindow::IsTableCommand(id)) {
        if (TNDocWindow* doc = DocWindowOf(target))
            doc->DoTableCommand(id);
        return;
    }
    // Editing, inserting, quick find and find/replace act on the window's active object
    // and status area, which live above the shell.
    bool inserts = handler == Handler::kPasteInsert;
    // These flags select what is offered to the document window. kDoBrowseFormat and
    // kDoImportExport are let through only for the ids listed, and their other ids go on to the
    // trace.
    bool formats = handler == Handler::kTextStyle || handler == Handler::kParagraph || handler == Handler::kTextSize
        || handler == Handler::kDefaultTextColor || handler == Handler::kTextColorDialog
        || (handler == Handler::kDoBrowseFormat && id == cmd::kTextRuler);
    bool imports = handler == Handler::kDoImportExport
        && (id == cmd::kImportRecords || id == cmd::kImportFromODBCSource || id == cmd::kImportXML
            || id == cmd::kImportFilesFromFolder || id == cmd::kExportRecords || id == cmd::kSaveRecordsAsExcel);
    // Repeats the two kDoSpell ranges of kSwitch, so a further range there has to be added here as
    // well.
    bool spells = handler == Handler::kDoSpell
        && ((id >= cmd::kCheckWord && id <= cmd::kChooseDictionaries)
            || (id >= cmd::kIgnoreWord && id <= cmd::kCheckSpelling));
    // A new handler needs either a branch of its own above or a place in this list; otherwise its
    // commands do not get to DoDocWindowCommand from here.
    if ((handler == Handler::kDoEdit || handler == Handler::kQuickFind || handler == Handler::kDoFindReplace
            || handler == Handler::kDoLayout || inserts || spells || formats || imports || handler == Handler::kGuides
            || handler == Handler::kDeviceGuides || handler == Handler::kDoFieldImportExport
            || handler == Handler::kArrange || handler == Handler::kActiveObject
            || handler == Handler::kLAYHandleCommand || handler == Handler::kLayoutTool
            || handler == Handler::kPartDialog)
        && target) {
        TNAppSession* session = Session();
        if (session && session->GetUI().DoDocWindowCommand(*target, id))
            return;
    }
    // Reached when the table knows the id but no branch and no window took it. The trace names the
    // handler and the id, and the user sees nothing.
    Trace(handler, id);
}

// Page setup of the window's file: on OK its page format changes and the
// file's windows lay out their pages again; cancel answers 1.
Vireo::Error DoFilePrintSetup(Vireo::TNWindowModel* window)
{
    auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
    PageFormat* format = file ? file->GetPageFormat() : nullptr;
    // No window or no page format counts as nothing to set up and not as a failure.
    if (!format)
        return {};
    if (!PageFormatDialog(*format).DoModal())
        return Vireo::Error(Vireo::DBErr::kCancelled);
    // Pressing OK without changing anything spares every window of the file a new layout.
    if (format->IsModified())
        file->LayoutViewNeedsUpdatesInAllWindows();
    return {};
}

namespace {

// The file's name as the base name of a PDF: no separators, controls or dots alone.
std::string PreviewFileName(const Vireo::unistring& name)
{
    std::string base;
    // Works on UTF-8 bytes: "Q1/Q2" becomes "Q1_Q2", and a character of several bytes stays whole
    // because its bytes are all 0x80 or above. The unsigned cast matters where char is signed:
    // those bytes would be negative there, count as below 0x20 and be replaced.
    for (char c : name.ToUTF8())
        base += c == '/' || (unsigned char)c < 0x20 || c == 0x7F ? '_' : c;
    // An empty name would give the hidden file ".pdf", and ".." would give "...pdf".
    if (base.empty() || base == "." || base == "..")
        base = "Preview";
    return base + ".pdf";
}

// Prints into a new private folder and hands the PDF to the desktop's opener.
Vireo::Error PrintToPreview(TNAppSession& session, Vireo::TNWindowModel& window)
{
    std::error_code ec;
    // mkdtemp needs the six X characters at the very end and writes the real name over them, so
    // the string has to be writable and afterwards holds the folder that was made. The folder is
    // new and open to the current user only.
    std::string folder = (std::filesystem::temp_directory_path(ec) / "TablinumNova-Preview-XXXXXX").string();
    // When no temporary directory was found, ec is set and mkdtemp is not called at all.
    if (ec || !mkdtemp(folder.data()))
        return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
    const std::filesystem::path pdf = std::filesystem::path(folder) / PreviewFileName(window.GetFileUser().GetName());
    // A failed print takes its folder away again. The removal reuses ec, so trouble there does not
    // throw and does not hide the print's own error.
    if (Vireo::Error e = session.GetUI().PrintToPDFFile(window, pdf)) {
        std::filesystem::remove_all(folder, ec);
        return e;
    }
    // The PDF stays where it is after this call, because the program the opener starts may read it
    // only later.
    if (XURLRunOpener(pdf.string()) != 0)
        return Vireo::Error(kXURLOpenerFailed);
    return {};
}

}

// Prints the window's found set into a PDF file the user names in this
// run, to the printer queue chosen in the dialog, or for a preview into a
// private one that the desktop opens; Print
// Without Dialog skips the print dialog. Cancel answers 1.
Vireo::Error DoPrinting(Vireo::TNWindowModel* window, unsigned int id)
{
    auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
    TNAppSession* session = Session();
    if (!file || !session)
        return {};
    TNDocPrintDialog dialog(*file);
    // Print Without Dialog skips only DoModal. The dialog object still answers the preview and
    // printer questions below, from the state its constructor gave it.
    if (id != cmd::kPrintWithoutDialog && !dialog.DoModal())
        return Vireo::Error(Vireo::DBErr::kCancelled);
    if (dialog.WantsPreview())
        return PrintToPreview(*session, *window);
    // Preview has been dealt with by now, so a printer name decides between the two ways that are
    // left: an empty one means a PDF file that the user names in the panel below.
    if (!dialog.GetPrinter().empty())
        return session->GetUI().PrintToPrinter(*window, dialog.GetPrinter());
    NSRef<NSSavePanel> panel = NSMake<NSSavePanel>();
    panel->setMessage("Save the printed pages as a PDF file.");
    panel->setPrompt("Save");
    panel->setNameFieldStringValue(window->GetFileUser().GetName().ToUTF8() + ".pdf");
    panel->setAllowedFileTypes({ "pdf" });
    // Cancelling the panel counts as cancelling the print, and DoFile turns that code into no
    // message.
    if (panel->runModal() != NSModalResponseOK)
        return Vireo::Error(Vireo::DBErr::kCancelled);
    return session->GetUI().PrintToPDFFile(*window, panel->URL());
}


// Carries out the file commands. The window may be null and the model with it, so a case tests the
// model, falls back on the top document window or passes the null on. The first parameter is not
// used.
void DoFile(NSWindow*, TNDocWindow* window, unsigned int id)
{
    Vireo::TNWindowModel* model = ModelOf(window);
    // An active object that cannot be left stops the command before anything is printed, saved or
    // closed.
    if (model)
        if (Vireo::ActiveObjectBase* active = model->GetDataEntryModel().GetActiveObject();
            active && active->ExitNonDataEntry())
            return;
    Vireo::Error error;
    // Set by the close commands and by Open. The end of the method then returns without showing
    // the error.
    bool closing = false;
    switch (id) {
    case cmd::kPrintWithOptions:
    case cmd::kPrintWithoutDialog:
    case cmd::kPrint:
        // A cancelled print has nothing to report.
        if (error = DoPrinting(model, id); error.Code() == Vireo::DBErr::kCancelled)
            error = {};
        break;
    case cmd::kCloseEveryWindow:
        closing = true;
        error = Vireo::Error(CTNNovaApp::CloseAllDocWindows(0));
        break;
    case cmd::kRecover:
        if (App() && App()->GetNoNewDatabases()) {
            // Nothing could end a start-up's repeated offer but this.
            App()->SetLaunchRecovery(false);
            error = Vireo::Error(2022);
        } else if (error = CFileRecover().Recover(); error.Code() == Vireo::DBErr::kCancelled) {
            error = {};
        }
        break;
    case cmd::kSaveACopy:
        if (App() && App()->GetNoNewDatabases()) {
            error = Vireo::Error(2022);
        } else if (model) {
            // The panel asks for the path and kind, starting from the last kind chosen.
            std::filesystem::path path = model->GetFileUser().GetFile().GetPath();
            // Whatever kind holds after the call becomes the next starting choice, also when the
            // save failed or was cancelled.
            int32_t kind = gSaveCopyChoice;
            error = SaveACopy(model->GetFileUser(), path, kind, kSaveCopyPerform | kSaveCopyAsk);
            gSaveCopyChoice = kind;
            if (error.Code() == Vireo::DBErr::kCancelled)
                error = {};
        }
        break;
    case cmd::kOpenRemote:
    case cmd::kOpen:
        closing = id == cmd::kOpen;
        AskOpenDatabase(id == cmd::kOpenRemote);
        break;
    case cmd::kCloseWindow: {
        closing = true;
        // Holding Option turns Close into closing all document windows. It passes 2 where Close
        // Every Window passes 0.
        if (XKeyState(58)) {
            error = Vireo::Error(CTNNovaApp::CloseAllDocWindows(2));
            break;
        }
        // Without a model the top document window is closed; when there is none, nothing happens.
        Vireo::TNWindowModel* front = model ? model : CTNNovaApp::TopDocumentWindow(false, true);
        if (front)
            CTNNovaApp::CloseWindow(*front);
        break;
    }
    case cmd::kPageSetup:
        // A cancelled page setup has nothing to report.
        if (error = DoFilePrintSetup(model ? model : CTNNovaApp::TopDocumentWindow(false, true)); error.Code() == Vireo::DBErr::kCancelled)
            error = {};
        break;
    case cmd::kSendMail:
        if (model)
            error = DoSendMailCommand(*model);
        break;
    case cmd::kSendLink:
        DoSendLink(model);
        if (window)
            window->TrackCursor();
        break;
    case cmd::kChangePassword:
        // The dialog reports a refused password itself, in its own words.
        if (TNAppSession* session = Session(); session && model)
            session->GetUI().ChangeAccountPassword(model->GetFileUser());
        break;
    default:
        if (model)
            Trace(Handler::kDoFile, id);
        break;
    }
    // QueueIfDeferred has to stand first in this test. It does the queueing as well as answering,
    // and with closing in front it would not be called for the commands that set it.
    if (UserCommandEvent::QueueIfDeferred(model, error, id) || closing)
        return;
    ShowError(error);
}

// The position counts from 0. A window without a model does nothing, because RunScriptAt returns
// on null.
void DoScript(TNDocWindow* window, int position, bool countHidden) { RunScriptAt(ModelOf(window), position, countHidden); }

// Turns a swipe into a command for the top document window. True means that the gesture was taken,
// which includes a swipe that had no record left to go to.
bool DoGesture(const IGestureEvent* event)
{
    Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
    if (!window || !event)
        return false;
    // A swipe: next and previous record, zoom in and out.
    constexpr int32_t kSwipe = 2;
    static constexpr unsigned int kCommands[] = { cmd::kNextRecord, cmd::kPreviousRecord, cmd::kZoomIn, cmd::kZoomOut };
    // Also keeps the index below within the four commands: kind 1 picks kNextRecord at place 0 and
    // kind 4 picks kZoomOut at place 3.
    if (event->phase != kSwipe || event->kind < 1 || event->kind > 4)
        return false;
    unsigned int id = kCommands[event->kind - 1];
    TNDocWindow* docWindow = DocWindowOf(window);
    // Paging past either end is taken without a command.
    if (event->kind <= 2 && !AppCommandEnabled(docWindow, id, Scripted::No))
        return true;
    // The zoom kinds, 3 and 4, are not tested above, so a disabled zoom is answered with false
    // from here.
    return AppExecuteCommand(docWindow, id, Scripted::No, Confirm::Yes);
}
