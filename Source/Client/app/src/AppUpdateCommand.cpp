/*
 * Decides whether a command is enabled, checked, radio-marked or retitled for the current window,
 * mode, selection and script state. AppUpdateCommand is the entry: it sets the menu kind, maps a
 * proxy id to its real id, then walks an ordered chain of tests in which the first match answers
 * and returns. Larger families have Update functions of their own, which read the window and the
 * session's CommandState and write through the CMacCmdUI. The helpers read MENU::gCurMenuKind and
 * MENU::gUserMenuUpdate, so SetupMenuUpdate must run before them. AppCommandEnabled sends a test
 * object down the same chain, so menus and scripts share one set of rules.
 */
#include "app/AppUpdateCommand.h"

#include "app/CTNRegistry.h"
#include "app/ClientUserDataDirector.h"

#include "app/AppCommand.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "DesignSurface/ScriptState.h"
#include "app/TNAppSession.h"
#include "app/TNAppSessionUI.h"
#include "app/TNAppFileUser.h"
#include "app/TNCustomMenuBar.h"
#include "app/TNCustomMenusDirector.h"
#include "app/TNDefineCustomMenusDialog.h"
#include "app/WindowMenu.h"
#include "cocoa/CocoaResponderChain.h"
#include "dialogs/DialogSubject.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowMenuAccess.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacMenu.h"
#include "framework/CocoaAssists.h"
#include "framework/CocoaMenu.h"
#include "framework/XIndexedCmd.h"
#include "framework/XIndexedCmdUI.h"
#include "framework/XMLWindow.h"
#include "framework/XResString.h"
#include "importexport/SCRAP.h"
#include "layoutmode/IColorPalette.h"
#include "layoutmode/InspectorUI.h"
#include "layoutmode/LMU_ParagraphFormatCommand.h"
#include "layoutmode/SelectionPropMgr.h"
#include "scripts/ScriptRuntime.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "text/SPELL.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNCustomMenuSetCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

#include <utility>

namespace {

// Both ends count, and the test is on the number alone: a command id added between two ends used
// in this code falls under the rule of that range, whatever its name says.
bool In(unsigned int id, unsigned int first, unsigned int last) { return id >= first && id <= last; }

bool OneOf(unsigned int id, std::initializer_list<unsigned int> ids)
{
    for (unsigned int i : ids)
        if (i == id)
            return true;
    return false;
}

// A closed range of command ids; a single command has the same first and last.
struct Range {
    unsigned int first, last;
};

// A field of this display type is never checked for spelling.
constexpr int kDisplayTypeNoSpelling = 7;

// Commands whose handler only records that it was asked, and the commands
// without a handler: shown disabled and refused from every source until
// their handlers are built. Indexed groups are listed by their group id.
const Range kTracedOnly[] = {
    { cmd::kSaveAndCompact, cmd::kSaveAndCompact },
    { cmd::kServices, cmd::kServices },
    { cmd::kSharingSettings, cmd::kSharingSettings },
    { cmd::kODBCAndJDBCSharing, cmd::kODBCAndJDBCSharing },
    { cmd::kCheckForUpdates, cmd::kCheckForUpdates },
    { cmd::kNetworkSharing, cmd::kNetworkSharing },
    { cmd::kWebSharing, cmd::kWebSharing },
    { cmd::kRecentFile1, cmd::kManageFavourites },
    { cmd::kUploadToHost, cmd::kUploadToHost },
    { cmd::kSharingOption1, cmd::kSharingOption6 },
    { cmd::kReservedItem, cmd::kReservedItem },
    { cmd::kLookUpFieldContentsAgain, cmd::kLookUpFieldContentsAgain },
    { cmd::kColumnWidth, cmd::kSortDescending },
    { cmd::kTableViewItem, cmd::kRemoveFromSort },
    { cmd::kSaveRecordsAsPDF, cmd::kModifyTableView },
    { cmd::kSaveFoundSetAsLink, cmd::kSaveFoundSetAsLink },
    { cmd::kAddLeadingGrandSummary, cmd::kTableProperties },
    { cmd::kOpenFromHost, cmd::kOpenFromHost },
    { cmd::kNewLayout, cmd::kNewLayout },
    { cmd::kViewOptionBit11, cmd::kGuideFlag1 },
    { cmd::kTextFormatting1, cmd::kTextFormatting2 },
    { cmd::kLayoutTool11, cmd::kLayoutTool11 },
    { cmd::kViewOptionBit31, cmd::kViewOptionBit14 },
    { cmd::kWebViewerTool, cmd::kWebViewerTool },
    { cmd::kWebViewer, cmd::kWebViewer },
    { cmd::kEditScripts, cmd::kViewOptionBit15 },
    { cmd::kNewLayoutAnyMode, cmd::kViewOptionBit29 },
    { cmd::kReservedLayoutItem, cmd::kReservedLayoutItem },
    { cmd::kChart, cmd::kChartTool },
    { cmd::kManageValueLists, cmd::kManageValueLists },
    { cmd::kGuideFlag2, cmd::kGuideFlag8 },
    { cmd::kAccessibilityInspector, cmd::kEditTheme },
    { cmd::kCreateStyle, cmd::kRenameStyle },
    { cmd::kSaveNewTheme, cmd::kRenameTheme },
    { cmd::kLaunchFieldPicker, cmd::kLaunchFieldPicker },
    { cmd::kButtonSingleStep, cmd::kButtonSingleStep },
    { cmd::kFirstCustomMenuProxy, cmd::kLastCustomMenuProxy },
    { cmd::kNewDatabase, cmd::kNewDatabase },
    { cmd::kArrange, cmd::kArrange },
};
// Compared with XIndexedCmd_Group of an indexed id. Groups that UpdateIndexed has a rule for, such
// as 5, 10 or 52, must stay out of this list, because IsTracedOnly is asked first and would switch
// them off.
const unsigned int kTracedOnlyGroups[] = { 1, 4, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 };

// The cast is unchecked and relies on the global application object being a CTNNovaApp. A null
// pointer stays null, so callers test the result before using it.
CTNNovaApp* App() { return static_cast<CTNNovaApp*>(gCMacApp); }

TNAppSession* Session()
{
    CTNNovaApp* app = App();
    return app ? app->GetSession() : nullptr;
}

// Without a session there is no modal document window to find, so the answer is true.
bool NoModalWindow()
{
    TNAppSession* session = Session();
    return !(session && session->GetLastModalDocWnd());
}

// True only for an update made on a user's behalf while a script runs. AppUpdateCommand tells
// SetupMenuUpdate whether a user or a script is asking, so a script's own steps are not refused
// merely because that script is running.
bool Busy() { return IsUserSelectionWhileScriptRunning(); }

// Free: not a user's command while a script runs (no trigger pauses
// itself in this edition, so "automatically paused" never holds).
bool Free() { return !Busy(); }

bool DocumentKind() { return MENU::gCurMenuKind == 3; }

// The state is a snapshot, gathered afresh on each call and returned by value, so it does not
// follow later changes of the window. Without a session a temporary TNAppSessionUI fills it, which
// spares callers a separate path for that case.
TNAppSessionUI::CommandState StateOf(Vireo::TNWindowModel& window)
{
    TNAppSessionUI::CommandState state;
    if (TNAppSession* session = Session())
        session->GetUI().GetCommandState(window, state);
    else
        TNAppSessionUI().GetCommandState(window, state);
    return state;
}

// Every account's privilege set grants all menu commands in this edition.
bool FullAccess(const Vireo::TNWindowModel* window) { return window != nullptr; }

// A null window counts as not writable, so callers may pass one without testing it first.
bool WritableFile(const Vireo::TNWindowModel* window) { return window && !window->GetFileUser().IsReadOnly(); }

// A window without a layout counts as having full access. A rule that needs a layout to be there,
// and not just access to it, has to test GetLayout as well, as UpdateFindReplace does for its
// replace commands.
int LayoutAccess(const Vireo::TNWindowModel& window)
{
    const auto& layout = window.GetLayout();
    return layout ? int(layout->GetLayoutAccess()) : int(Vireo::TNLayout::kFullAccess);
}

bool StatusLocked(const Vireo::TNWindowModel& window) { return window.IsStatusLocked(); }

// Every title string used here comes from list 329, so a bare number such as 823 or 2226 in this
// code is an index into that one list.
Vireo::unistring Res(int16_t index) { return XGetResString(329, index); }

// The undo or redo title: the verb and the operation's name, the name
// first when reversed.
void UndoRedoTitle(Vireo::TNWindowModel* window, CMacCmdUI* ui, bool enabled, bool reversed, bool redo)
{
    // Each pair differs by one between undo and redo: 2224 and 2225 are the verbs, 2226 and 2227
    // the titles shown when there is nothing to undo or redo.
    const int16_t verb = redo ? 2225 : 2224, unavailable = redo ? 2227 : 2226;
    // With no window there is no operation to name, so the title is the bare verb, or the
    // unavailable text when the item is disabled.
    if (!window) {
        ui->SetText(Res(enabled ? verb : unavailable));
        return;
    }
    TNAppSessionUI::CommandState state = StateOf(*window);
    // Once there is a window, its state picks the title and the enabled argument is not read. A
    // disabled item can therefore still name the operation that is waiting.
    if (!(redo ? state.canRedo : state.canUndo)) {
        ui->SetText(Res(unavailable));
        return;
    }
    // Operation names follow the fixed titles in the list, counted from 1: operation 5 reads
    // string 2227 + 5 = 2232. The title is then verb, space, name, or name, space, verb when
    // reversed.
    Vireo::unistring name = Res(int16_t(2227 + (redo ? state.redoOperation : state.undoOperation)));
    Vireo::unistring title = reversed ? name : Res(verb);
    title += u" ";
    title += reversed ? Res(verb) : name;
    ui->SetText(title);
}

// Runs from commands with conditions of their own down to a gate shared by the rest. Each branch
// returns, so a command that must work without a window, or while a script is paused, has to be
// answered above that gate.
void UpdateFileMenu(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    // A modal menu kind switches off the whole family before any single rule is read, Quit and
    // Close included.
    if (IsModalMenuKind()) {
        ui->Enable(0);
        return;
    }
    int kind = MENU::gCurMenuKind;
    if (OneOf(id,
            { cmd::kPrintWithOptions, cmd::kPrintWithoutDialog, cmd::kSendMail, cmd::kSendLink, cmd::kSaveRecordsAsPDF,
                cmd::kSaveFoundSetAsLink, cmd::kPrint })) {
        // The window has the last word on printing, sending and saving records. It is told whether
        // a user is asking, so that its rule can differ between a menu and a script step.
        ui->Enable(kind == 3 && Free() && window && window->IsCommandEnabled(id, MENU::gUserMenuUpdate));
        return;
    }
    // Kind 1 refuses both commands. With a document, the running script must be abortable and the
    // window must not carry the no-close flag. With kind 2, Close Window looks at the first
    // XMLWindow in the list, which must exist and not be minimized; Close Every Window skips that
    // test. Other kinds ask only that no user command is held back by a script.
    if (OneOf(id, { cmd::kCloseEveryWindow, cmd::kCloseWindow })) {
        if (kind == 1) {
            ui->Enable(0);
            return;
        }
        bool allowed = !Busy();
        if (kind == 3)
            allowed = allowed && SCRIPT_IsAbortable() && window && !window->HasFlag(Vireo::TNWindowModel::kFlagNoClose);
        if (kind == 2 && id == cmd::kCloseWindow) {
            NSWindow* first = XMLWindow::GetWindowList();
            allowed = allowed && first && !XMLWindow::GetMinimized(first);
        }
        ui->Enable(allowed);
        return;
    }
    // None of these needs an open window. A paused script, a user's update while a script runs, or
    // a modal document window each blocks them.
    if (OneOf(id, { cmd::kRecover, cmd::kOpenRemote, cmd::kOpen })) {
        ui->Enable(!SCRIPT_IsPaused() && !Busy() && NoModalWindow());
        return;
    }
    if (id == cmd::kSharingSettings) {
        TNAppSession* session = Session();
        bool files = session && session->GetFileUserCount() > 0;
        ui->Enable(files && !Busy() && !SCRIPT_IsPaused());
        return;
    }
    // Page setup works for kinds 3 and 6 and does not ask whether a script is paused, unlike the
    // commands behind the shared gate below.
    if (id == cmd::kPageSetup) {
        ui->Enable(window && FullAccess(window) && (kind == 3 || kind == 6) && !Busy());
        return;
    }
    if (id == cmd::kManageThemes) {
        ui->Enable(window && window->GetFileUser().HasGlobalAccess() && !SCRIPT_IsPaused() && !Busy() && NoModalWindow());
        return;
    }
    // The same conditions as for the themes, with one more: the dialog count must not be above
    // zero, so the command is off while such a dialog is counted as open.
    if (id == cmd::kManageCustomMenus) {
        ui->Enable(window && window->GetFileUser().HasGlobalAccess() && !SCRIPT_IsPaused() && !Busy() && NoModalWindow()
            && TNDefineCustomMenusDialog::sDialogCount <= 0);
        return;
    }
    // Besides the usual script and modal tests, the file user must hold the right to edit layouts;
    // opening the file is not enough.
    if (id == cmd::kManageLayouts) {
        ui->Enable(window && FullAccess(window) && !SCRIPT_IsPaused() && !Busy() && NoModalWindow()
            && window->GetFileUser().HasAccess(Vireo::DBAccess::kEditLayouts));
        return;
    }
    // Busy is not tested here. A user may quit while a script runs as long as that script can be
    // aborted and no modal document window is up.
    if (id == cmd::kQuitTablinumNova) {
        ui->Enable(SCRIPT_IsAbortable() && NoModalWindow());
        return;
    }
    if (In(id, cmd::kRecentFile1, cmd::kRecentFile31)) {
        ui->Enable(NoModalWindow() && !SCRIPT_IsPaused() && !Busy());
        return;
    }
    // The shared gate: a window, no paused script, no user command during a running script, and
    // kind 3, 5 or 6. The rules below it may read the window without testing it again.
    if (!window || !FullAccess(window) || SCRIPT_IsPaused() || Busy() || !(kind == 3 || kind == 5 || kind == 6)) {
        ui->Enable(0);
        return;
    }
    if (id == cmd::kFileOptions) {
        ui->Enable(!window->GetFileUser().IsReadOnly());
        return;
    }
    if (id == cmd::kSaveACopy) {
        // A copy is written of a local file only.
        ui->Enable(!window->GetFileUser().IsRemote() && !window->GetFileUser().GetFile().IsHosted());
        return;
    }
    // A file command that has no rule above ends here disabled; kChangePassword is one of them.
    ui->Enable(0);
}

// Decides which ids reach UpdateFileMenu. A rule added there has no effect until its id is listed
// here too, and an id that AppUpdateCommand answers earlier in its chain never gets this far.
bool IsFileMenuID(unsigned int id)
{
    return OneOf(id,
               { cmd::kFileOptions, cmd::kPrintWithOptions, cmd::kPrintWithoutDialog, cmd::kCloseEveryWindow,
                   cmd::kSaveAndCompact, cmd::kRecover, cmd::kSaveACopy, cmd::kSharingSettings, cmd::kSendMail,
                   cmd::kSendLink, cmd::kOpenHostList, cmd::kManageFavourites, cmd::kUploadToHost, cmd::kManageThemes,
                   cmd::kChangePassword, cmd::kSaveRecordsAsPDF, cmd::kSaveFoundSetAsLink, cmd::kOpenFromHost,
                   cmd::kOpenRemote, cmd::kManageLayouts, cmd::kDeveloperMenuItem, cmd::kManageCustomMenus,
                   cmd::kManageValueLists, cmd::kNewDatabase, cmd::kOpen, cmd::kCloseWindow, cmd::kPageSetup,
                   cmd::kPrint, cmd::kQuitTablinumNova })
        || In(id, cmd::kRecentFile1, cmd::kRecentFile31);
}

// Decides which ids reach UpdateEditGroup. Several of them, such as the layout object and style
// commands, are answered earlier in AppUpdateCommand. An id that gets there without a rule is
// disabled, since enabled starts out false.
bool IsEditGroupID(unsigned int id)
{
    return OneOf(id,
               { cmd::kSelectAllText, cmd::kDuplicate, cmd::kUndo, cmd::kRedo, cmd::kCopyAll, cmd::kCopyAllRecords,
                   cmd::kOtherSymbol, cmd::kWebViewer, cmd::kChart, cmd::kMergeVariable, cmd::kButtonBar,
                   cmd::kConcealedEditBox, cmd::kClear, cmd::kCopy, cmd::kCut, cmd::kPaste, cmd::kSelectAll,
                   cmd::kUndoOrRedo })
        || In(id, cmd::kFromLastVisitedRecord, cmd::kCurrentUserName) || In(id, cmd::kCutContent, cmd::kClearContent)
        || In(id, cmd::kTimestampSymbol, cmd::kField) || In(id, cmd::kTextObject, cmd::kPortal)
        || In(id, cmd::kEditBox, cmd::kDropDownCalendar) || In(id, cmd::kCopyState, cmd::kRevertStyle)
        || In(id, cmd::kCreateStyle, cmd::kPopoverButton);
}

// The last family tested in AppUpdateCommand. Navigation, zoom, file, edit and find ids are tested
// before it, so an id that falls inside one of these ranges as well as in an earlier family
// follows the earlier rule.
bool IsRecordsID(unsigned int id)
{
    return OneOf(id,
               { cmd::kRefreshWindow, cmd::kExcludeRequest, cmd::kEditPreviousFind, cmd::kContinue, cmd::kRevertRequest,
                   cmd::kDeletePortalRow, cmd::kDeleteRecord })
        || In(id, cmd::kNewRecord, cmd::kShowExcludedRecords)
        || In(id, cmd::kReplaceFieldContents, cmd::kNewRecordFromRequest)
        || In(id, cmd::kLookUpAgain, cmd::kViewAsTable) || In(id, cmd::kNewRequest, cmd::kDeleteRequest)
        || In(id, cmd::kUnsort, cmd::kCancelScriptPause)
        || In(id, cmd::kSortAscendingByField, cmd::kSortDescendingByField)
        || In(id, cmd::kFindRecordsWithSameValue, cmd::kWidenFoundSet);
}

// The insert commands: data into the field being edited.
void UpdateInsert(Vireo::TNWindowModel& window, const Vireo::ActiveObjectBase* active, bool writable, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    bool layout = window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    // Kind 0 stands for nothing active, and matches neither container kind in the tests below.
    int16_t kind = active ? active->GetActiveKind() : 0;
    bool text = active && active->HasActiveText();
    bool container = kind == Vireo::ActiveObjectBase::kActiveContainer || kind == Vireo::ActiveObjectBase::kActiveWebContainer;
    // Three targets can take an insert: active text, a container that may change, or a layout with
    // full access and nothing active, where new text is placed. Without one of them the item is
    // off, whatever the command.
    if (!(text || (container && writable) || (layout && LayoutAccess(window) == Vireo::TNLayout::kFullAccess && !active))) {
        ui->Enable(0);
        return;
    }
    // With nothing active the type defaults to text. UpdateEditGroup passes writable as false in
    // that case, so only newText can then enable a date, a time or the user name.
    auto type = active ? active->GetFieldDefinition().dataType : Vireo::DBDataType::kText;
    // In layout mode a text object made at the last click takes the text.
    const bool newText = layout && !active && WritableFile(&window);
    switch (id) {
    case cmd::kFromLastVisitedRecord:
    case cmd::kFromLastRecord: {
        // The last record entered, when it is not this one.
        uint64_t last = window.GetDataEntryModel().GetLastRecordID();
        // A last record id of zero means there is none to take from. If the last id is 12 and the
        // current record is 12 as well, there is nothing different to insert either, and the item
        // is off.
        ui->Enable(writable && last != 0 && last != window.GetCurrentRecordID());
        return;
    }
    // Time and container fields refuse a date, and the next case mirrors this by refusing a time
    // in date and container fields. Edited text in layout mode has no such limit, so its type is
    // not asked.
    case cmd::kCurrentDate:
        ui->Enable(newText || (writable && (layout || (type != Vireo::DBDataType::kTime && type != Vireo::DBDataType::kContainer))));
        return;
    case cmd::kCurrentTime:
        ui->Enable(newText || (writable && (layout || (type != Vireo::DBDataType::kDate && type != Vireo::DBDataType::kContainer))));
        return;
    // An index belongs to a field, so active text that is not a field object is refused even if it
    // may change.
    case cmd::kFromIndex:
        ui->Enable(writable && text && active->GetKind() == Vireo::ActiveObjectBase::kFieldObject);
        return;
    // Outside layout mode the user name goes into text and number fields only.
    case cmd::kCurrentUserName:
        ui->Enable(newText || (writable && (layout || type == Vireo::DBDataType::kText || type == Vireo::DBDataType::kNumber)));
        return;
    default:
        ui->Enable(0);
        return;
    }
}

// Works in two stages. First it settles enabled from the active object, the mode, the clipboard
// and the session's state; then it sets the titles of the undo items, which are refreshed even
// when the item is disabled.
void UpdateEditGroup(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    bool modal = IsModalMenuKind();
    // The standard edit items act on a modal dialog's text fields while
    // one runs, and are the program's commands otherwise.
    if (ui->m_pMenu
        && OneOf(id, { cmd::kUndo, cmd::kRedo, cmd::kClear, cmd::kCopy, cmd::kCut, cmd::kPaste, cmd::kSelectAll })) {
        // The action is set again on each update, so the items return to the program's commands
        // after a modal dialog has closed. The program's own modal dialogs keep the general
        // actions; other modal windows get the dialog ones.
        NSMenu* native = ui->m_pMenu->GetNativeMenu();
        if (modal && !XMLWindow::IsTablinumModalDialogDisplayed())
            CocoaMenuSetActionForModalDialog(native, id);
        else
            CocoaMenuSetActionGeneralUsage(native, id);
    }
    bool user = MENU::gUserMenuUpdate;
    // Outside a document, or for a user while a script runs, nothing is examined: enabled stays
    // false and state keeps its default values, which the title code at the end still reads.
    bool enabled = false;
    TNAppSessionUI::CommandState state;
    if (DocumentKind() && window && Free()) {
        state = StateOf(*window);
        // The paste rules below read SCRAP::gTypesAvail, so the clipboard has to be examined
        // before them; otherwise they would judge by an earlier look at it.
        SCRAP::Examine(window);
        const Vireo::ActiveObjectBase* active = window->GetDataEntryModel().GetActiveObject();
        int16_t kind = active ? active->GetActiveKind() : 0;
        // readOnly speaks of the object alone. writable asks for more: an active object that may
        // change, in a file that may change. With nothing active readOnly is false, so it does not
        // by itself show that there is something to edit.
        bool readOnly = active && active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify);
        bool writable = active && !readOnly && WritableFile(window);
        const Vireo::FieldLayoutObject* field = active ? active->GetFieldLayoutObject() : nullptr;
        bool concealed = field && field->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed;
        // Kinds 3 and 4 count as text for paste, cut, copy and clear, but not for the two Select
        // All commands, which ask for kActiveText itself.
        bool textLike = kind == Vireo::ActiveObjectBase::kActiveText || kind == 3 || kind == 4;
        bool container = kind == Vireo::ActiveObjectBase::kActiveContainer || kind == Vireo::ActiveObjectBase::kActiveWebContainer;
        // With no active object, copy takes the record and Copy All the found set.
        const int16_t mode = window->GetUserMode();
        const auto& rows = window->GetRowSet();
        // These two rules for nothing being active come before the switch. The switch leaves
        // enabled as it finds it for Copy All, and for Copy outside layout mode, so what is set
        // here survives to the end.
        if (!active && (id == cmd::kCopy || id == cmd::kCopyAll)
            && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode)
            && !SCRIPT_IsPaused() && LayoutAccess(*window) != Vireo::TNLayout::kNoAccess && rows
            && rows->GetRowCount() > 0)
            enabled = true;
        // Preview copies its page, for a user only once it is imaged.
        if (!active && id == cmd::kCopy && mode == Vireo::DataEntryView::kPreviewMode)
            enabled = !user || state.previewPicture;
        // A container takes any picture, sound, movie, file or PDF and gives
        // its whole value.
        if (container && OneOf(id, { cmd::kPasteTextOnly, cmd::kPasteContent, cmd::kPaste })) {
            // gTypesAvail is a set of bits, and one container kind among them is enough.
            enabled = writable && (SCRAP::gTypesAvail & SCRAP::kContainerKinds);
        } else if (container
            && OneOf(id,
                { cmd::kCutContent, cmd::kCopyContent, cmd::kClearContent, cmd::kClear, cmd::kCopy, cmd::kCut })) {
            // A user gets these commands only when the container holds something; a script's step
            // is not held to that. Copying changes nothing, so it is allowed where cut and clear
            // need a writable container.
            bool something = !user || !active->GetData().IsEmpty();
            enabled = something && (id == cmd::kCopyContent || id == cmd::kCopy || writable);
        } else {
            // Without a field being edited, layout mode's edits act on its objects.
            const bool layoutObjects = !active && mode == Vireo::DataEntryView::kLayoutMode;
            // Layout edits are judged by the session's UI, so without a session they are off.
            TNAppSession* session = Session();
            switch (id) {
            case cmd::kSelectAll:
                // With objects as the target the layout rule decides; otherwise there must be
                // active text to select.
                enabled = layoutObjects ? session && session->GetUI().IsLayoutEditCommandEnabled(*window, id)
                                        : kind == Vireo::ActiveObjectBase::kActiveText;
                break;
            case cmd::kDuplicate:
                enabled = layoutObjects && session && session->GetUI().IsLayoutEditCommandEnabled(*window, id);
                break;
            case cmd::kSelectAllText:
                enabled = kind == Vireo::ActiveObjectBase::kActiveText;
                break;
            case cmd::kPaste:
                if (layoutObjects) {
                    enabled = session && session->GetUI().IsLayoutEditCommandEnabled(*window, id);
                    break;
                }
                // Outside layout object editing, Paste into text follows the same rule as Paste
                // Text Only, hence the fall through.
                [[fallthrough]];
            case cmd::kPasteTextOnly:
                enabled = textLike && !readOnly && (SCRAP::gTypesAvail & SCRAP::kTextKinds);
                break;
            case cmd::kClear:
            case cmd::kCopy:
            case cmd::kCut: {
                // Without an active object in layout mode these act on the selected objects, and
                // the text rules below do not apply.
                if (layoutObjects) {
                    enabled = session && session->GetUI().IsLayoutEditCommandEnabled(*window, id);
                    break;
                }
                // Leaves enabled untouched rather than setting it to false: for Copy with nothing
                // active it may already be true from the record or preview rule above.
                if (!textLike)
                    break;
                // A user needs a selection when the active kind is kActiveText. Kinds 3 and 4, and
                // a script's step, pass without one.
                bool something = !user || kind != Vireo::ActiveObjectBase::kActiveText || state.textSelection;
                // A concealed field's text never reaches the clipboard.
                if (id != cmd::kClear && concealed)
                    something = false;
                // Copy leaves the text as it was, so it needs no writable object; cut and clear
                // do.
                enabled = something && (id == cmd::kCopy || writable);
                break;
            }
            case cmd::kUndo:
                enabled = state.canUndo;
                break;
            case cmd::kRedo:
                enabled = state.canRedo;
                break;
            case cmd::kUndoOrRedo:
                enabled = state.canUndo || state.canRedo;
                break;
            case cmd::kTimestampSymbol:
            case cmd::kMergeField:
            case cmd::kDateSymbol:
            case cmd::kTimeSymbol:
            case cmd::kAccountNameSymbol:
            case cmd::kPageNumberSymbol:
            case cmd::kOtherSymbol:
            case cmd::kMergeVariable:
                // Symbols go into layout text: the text being edited, or a
                // new one at the last click.
                enabled = mode == Vireo::DataEntryView::kLayoutMode && LayoutAccess(*window) == Vireo::TNLayout::kFullAccess
                    && WritableFile(window) && (!active || (active->HasActiveText() && !readOnly));
                break;
            default:
                if (In(id, cmd::kFromLastVisitedRecord, cmd::kCurrentUserName) && id != cmd::kPasteTextOnly) {
                    // UpdateInsert enables or disables the item itself, so this returns at once;
                    // going on would overwrite its answer with the false still held in enabled.
                    UpdateInsert(*window, active, writable, ui);
                    return;
                }
                break;
            }
        }
    }
    ui->Enable(enabled);
    bool reversed = UndoRedoString_ReverseItemStringOrder();
    // The title is set after Enable and also for a disabled item, so that an old operation name
    // does not stay in the menu.
    if (id == cmd::kUndo || id == cmd::kRedo) {
        UndoRedoTitle(window, ui, enabled, reversed, id == cmd::kRedo);
        return;
    }
    // For the single item, canUndo wins. With both undo and redo possible the last argument is
    // false and the title is that of undo; with only redo possible it is that of redo. With
    // neither, the unavailable text 2226 shows.
    if (id != cmd::kUndoOrRedo)
        return;
    // The one item undoes while there is something to undo.
    if (window && (state.canRedo || state.canUndo))
        UndoRedoTitle(window, ui, enabled, reversed, !state.canUndo);
    else
        ui->SetText(Res(window || !enabled ? 2226 : 2224));
}

// Hands the decision to the window and adds what the menu shows beyond it: the title of Delete All
// Records and the mark of the current view.
void UpdateRecords(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    // The window's rule covers Continue during a script's pause too.
    bool enabled = DocumentKind() && window && Free() && window->IsCommandEnabled(id, MENU::gUserMenuUpdate);
    ui->Enable(enabled);
    // The title and marks below are read from the window, so a missing one ends the update with
    // the item disabled.
    if (!window)
        return;
    // String 823 is used in browse mode with form view, 822 in every other case. The title is set
    // whether or not the command is enabled.
    if (id == cmd::kDeleteAllRecords) {
        bool browse = window->GetUserMode() == Vireo::DataEntryView::kBrowseMode;
        ui->SetText(Res(browse && window->GetViewStyle() == Vireo::DataEntryView::kFormView ? 823 : 822));
    }
    // View commands and view styles run in the same order: the id two past kViewAsForm is marked
    // when the style is 2. An id inserted between them would shift the marks.
    if (In(id, cmd::kViewAsForm, cmd::kViewAsTable))
        ui->SetRadio(window->GetViewStyle() == int16_t(id - cmd::kViewAsForm));
}

// Next, previous and go-to of records, requests and layouts.
void UpdateNavigation(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    // Paused scripts are not asked about here; only a user's update during a running script is
    // refused.
    if (!DocumentKind() || !window || Busy()) {
        ui->Enable(0);
        return;
    }
    TNAppSessionUI::CommandState state = StateOf(*window);
    // A status area that is both hidden and locked closes off this navigation. Hidden but
    // unlocked, or locked but shown, it does not.
    if (!state.statusToolbarShown && StatusLocked(*window)) {
        ui->Enable(0);
        return;
    }
    // bookCurrent counts from 1. With 5 items, Next is on from 1 to 4 and Previous from 2 to 5; at
    // position 1 of 1 both are off while Go To stays on. With no items all three are off.
    bool enabled;
    if (OneOf(id, { cmd::kNextRecord, cmd::kNextRequest, cmd::kNextLayout }))
        enabled = state.bookCurrent < state.bookCount;
    else if (OneOf(id, { cmd::kPreviousRecord, cmd::kPreviousRequest, cmd::kPreviousLayout }))
        enabled = state.bookCurrent >= 2;
    else
        enabled = state.bookCount > 0;
    // One position serves records, requests and layouts alike, so the mode has to fit the command
    // as well: browse or preview for records, find for requests, layout mode for layouts. Without
    // this, Next Request would be on while records are browsed.
    int16_t mode = window->GetUserMode();
    if (OneOf(id, { cmd::kNextRecord, cmd::kPreviousRecord, cmd::kGoToRecord }))
        enabled = enabled && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kPreviewMode);
    else if (In(id, cmd::kNextRequest, cmd::kGoToRequest))
        enabled = enabled && mode == Vireo::DataEntryView::kFindMode;
    else
        enabled = enabled && mode == Vireo::DataEntryView::kLayoutMode;
    ui->Enable(enabled);
}

void UpdateZoom(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    constexpr uint32_t kZoomLocked = 0x8000000;
    constexpr double kMaxZoom = 4, kMinZoom = 0.25;
    CTNNovaApp* app = App();
    // Kiosk mode and a window with the zoom lock flag refuse both directions. A missing
    // application object counts as not being in kiosk mode.
    if (!DocumentKind() || !window || !Free() || (app && app->IsKioskModeEnabled()) || window->HasFlag(kZoomLocked)) {
        ui->Enable(0);
        return;
    }
    double zoom = StateOf(*window).zoom;
    // The limits themselves are excluded: at 4 Zoom In is off and Zoom Out on, at 0.25 the
    // reverse, and at 1 both are on.
    ui->Enable(ui->m_nID == cmd::kZoomIn ? zoom < kMaxZoom : zoom > kMinZoom);
}

// The layout selection's field, colours and line widths: layout mode's
// rules for its document window.
void UpdateLayoutSelection(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    // The tests run from cheap to specific, and the session's UI is asked last. When it returns
    // true it has dealt with the item itself; otherwise the item is disabled below, so no path
    // leaves its former state in place.
    TNAppSession* session = Session();
    if (MENU::gCurMenuKind == 3 && window && Free() && session
        && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && session->GetUI().UpdateLayoutSelectionCommand(*window, *ui))
        return;
    // An indexed id goes through XIndexedCmdUI, which acts on the group; other ids are disabled
    // directly.
    if (XIndexedCmd_IsIndexed(ui->m_nID))
        XIndexedCmdUI(ui).Enable(0);
    else
        ui->Enable(0);
}

// Answers for groups of numbered items, such as fonts, menu sets or saved finds, where one id
// stands for a group and an index. AppUpdateCommand has already filtered out the groups that
// IsTracedOnly names.
void UpdateIndexed(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    uint32_t group = XIndexedCmd_Group(ui->m_nID);
    // The layout selection's line widths, colours and line styles, and the
    // named styles.
    if ((group >= 0x20 && group <= 0x24) || group == 28) {
        // Groups 32 to 36 and 28 leave before the wrapper is made, since UpdateLayoutSelection
        // makes its own when it needs one.
        UpdateLayoutSelection(window, ui);
        return;
    }
    XIndexedCmdUI groupUI(ui);
    int kind = MENU::gCurMenuKind;
    // The fonts: for the edited text, or in layout mode the selected objects.
    if (group >= 52 && group <= 59) {
        TNAppSession* session = Session();
        // doc is set only when the kind is 3, a script does not hold back the user and a session
        // exists, so testing doc below covers those conditions too.
        TNDocWindow* doc = kind == 3 && window && Free() && session ? session->GetUI().DocWindowOf(window) : nullptr;
        const Vireo::ActiveObjectBase* active = doc ? doc->GetDataEntryModel().GetActiveObject() : nullptr;
        bool allowed = false;
        if (active) {
            // Edited text must be of the plain text kind, open to change, and not held by a paused
            // script.
            allowed = active->HasActiveText() && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText
                && !active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify) && !SCRIPT_IsPaused();
            // As for Other Colour: the selection may be newer than the last idle pass.
            if (allowed)
                doc->GetSelectionPropMgr().ReadTextProperties();
        } else if (doc && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode)
            allowed = LayoutAccess(*doc) == int(Vireo::TNLayout::kFullAccess) && WritableFile(doc)
                && doc->GetLayout() && doc->GetLayout()->GetObjectStore().GetSelectedCount() > 0;
        // allowed can be true only with doc set, so the order of this test keeps a null doc from
        // being read. The font property must also apply: a selection of objects without text
        // leaves the fonts off.
        groupUI.Enable(allowed && doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextFont)->GetApplicable());
        return;
    }
    switch (group) {
    case 0:
    case 7:
        // Kind 3 needs no window of its own here, kind 6 does. A window flagged modal refuses
        // these groups even when no modal document window is recorded by the session.
        groupUI.Enable(!Busy() && (kind == 3 || (kind == 6 && window)) && NoModalWindow()
            && !(window && window->HasFlag(Vireo::TNWindowModel::kFlagModal)));
        return;
    case 12:
    case 13: {
        // The recent and saved finds perform in browse mode and load in
        // find mode.
        if (kind == 3 && Free())
            ClientUserDataDirector::Get().UpdateIndexedCommands(window, *ui);
        else
            groupUI.Enable(0);
        return;
    }
    case 6:
        groupUI.Enable(kind == 3 && window && Free());
        return;
    case 5:
        // The find operators: typed into a find request's field.
        groupUI.Enable(kind == 3 && window && Free() && window->GetUserMode() == Vireo::DataEntryView::kFindMode);
        return;
    case 10: {
        // The menu sets: the window's own set is marked, else the standard set.
        const bool layout = window && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode;
        // The sets can be chosen outside layout mode only.
        groupUI.Enable(kind == 3 && window && !layout && FullAccess(window) && Free());
        // Layout mode, like a missing window, counts as using the standard set, so that set is the
        // one marked there.
        const uint32_t current = !window || layout ? Vireo::KStandardMenuSet : window->GetMenuSetKey();
        // Searches the group for the current key and remembers where the standard set stands. With
        // standard, A and B at 0, 1 and 2, a window using B marks 2; a window whose set is not in
        // the list marks 0.
        int marked = -1, standard = 0;
        for (int i = 0; i < groupUI.GetCount(); ++i) {
            uint32_t key = 0;
            TNCustomMenusDirector::GetIndexedMenuSetKey(window, i, key);
            if (key == current) {
                marked = i;
                break;
            }
            if (key == Vireo::KStandardMenuSet)
                standard = i;
        }
        // Clears the group's marks before setting one, so a former choice does not stay marked. An
        // empty group gets no mark, since there is no index to give it.
        groupUI.SetRadio(0);
        if (groupUI.GetCount() > 0)
            groupUI.SetRadioIndexed(marked < 0 ? standard : marked, 1);
        return;
    }
    case 11:
        // The spelling suggestions of a context menu's clicked word.
        groupUI.Enable(kind == 3 && window && Free() && SPELL_HasClickedWord());
        return;
    // A group without a rule is disabled rather than left in its former state.
    default:
        groupUI.Enable(0);
        return;
    }
}

// Find or replace: in browse and find mode over fields and records, in
// layout mode over the layout's texts; never in preview.
void UpdateFindReplace(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    // Shared by the whole find and replace range. The rules below it then differ in what else they
    // need: nothing, a stored find text, or selected text.
    if (!DocumentKind() || !window || !FullAccess(window) || Busy() || SCRIPT_IsPaused()) {
        ui->Enable(0);
        return;
    }
    int16_t mode = window->GetUserMode();
    const bool layoutMode = mode == Vireo::DataEntryView::kLayoutMode;
    // Preview fails the mode test. A layout without access refuses the command, while a window
    // with no layout passes this point.
    if ((mode != Vireo::DataEntryView::kBrowseMode && mode != Vireo::DataEntryView::kFindMode && !layoutMode)
        || (window->GetLayout() && window->GetLayout()->GetLayoutAccess() == Vireo::TNLayout::kNoAccess)) {
        ui->Enable(0);
        return;
    }
    // This command needs neither a find text nor a selection, so it is answered before the state
    // is gathered.
    if (ui->m_nID == cmd::kFindAndReplace) {
        ui->Enable(1);
        return;
    }
    TNAppSessionUI::CommandState state = StateOf(*window);
    // Relies on the order of the ids: those up to kReplaceAndFindPrevious repeat a search and need
    // a find text, those after it search for the selection. A new command has to be numbered on
    // the proper side.
    if (ui->m_nID <= cmd::kReplaceAndFindPrevious) {
        // Layout mode changes the layout: a writable file and full access.
        const bool layoutWritable = WritableFile(window) && window->GetLayout()
            && window->GetLayout()->GetLayoutAccess() == Vireo::TNLayout::kFullAccess;
        ui->Enable(state.findTextSet && (!layoutMode || layoutWritable));
        return;
    }
    const Vireo::ActiveObjectBase* active = window->GetDataEntryModel().GetActiveObject();
    // What is left takes its search text from the selection, so there must be active text with
    // something selected in it. An insertion point alone is not enough.
    ui->Enable(active && active->HasActiveText() && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText
        && state.textSelection);
}

// The spelling commands: in browse or layout mode, on a found set; the
// checks also with a main dictionary named and, in layout mode, a writable
// file and full layout access, in browse mode data access.
void UpdateSpelling(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    TNAppSession* session = Session();
    TNDocWindow* doc = window && session ? session->GetUI().DocWindowOf(window) : nullptr;
    // Without a document window the mode is -1, so it is not taken for layout mode before the test
    // below refuses the command.
    const int16_t mode = doc ? doc->GetUserMode() : -1;
    const bool layoutMode = mode == Vireo::DataEntryView::kLayoutMode;
    if (!DocumentKind() || !doc || !Free() || !doc->GetRowSet() || (mode != Vireo::DataEntryView::kBrowseMode && !layoutMode)) {
        ui->Enable(0);
        return;
    }
    // Editing the user dictionary needs both dictionaries named, but no access to the layout's
    // data, so it is answered before the access test.
    if (ui->m_nID == cmd::kEditUserDictionary) {
        ui->Enable(SPELL_MainDictSpecified(doc) && SPELL_UserDictSpecified(doc));
        return;
    }
    // Answered before the main dictionary is asked for: with none named, this command must still
    // be available to name one.
    if (ui->m_nID == cmd::kChooseDictionaries) {
        ui->Enable(WritableFile(doc));
        return;
    }
    // Spell checking in layout mode can change the layout, hence the writable file and full
    // access. In browse mode view-only is enough; the comparison relies on the access values
    // rising from no access upward.
    const bool access = layoutMode ? WritableFile(doc) && LayoutAccess(*doc) == Vireo::TNLayout::kFullAccess
                                   : LayoutAccess(*doc) >= Vireo::TNLayout::kViewOnly;
    if (!access || !SPELL_MainDictSpecified(doc)) {
        ui->Enable(0);
        return;
    }
    // Checking a word depends on the as-you-type setting, once the access and dictionary tests
    // above have passed.
    if (ui->m_nID == cmd::kCheckWord) {
        ui->Enable(SPELL_AsYouTypeFlag());
        return;
    }
    const bool records = doc->GetRowSet()->GetRowCount() > 0 && !SCRIPT_IsPaused();
    if (ui->m_nID == cmd::kCheckRecord) {
        // In layout mode there need be no record, only no paused script. In browse mode the found
        // set must not be empty.
        ui->Enable(layoutMode ? !SCRIPT_IsPaused() : records);
        return;
    }
    if (ui->m_nID == cmd::kCheckAllRecords) {
        // Not offered in layout mode. View style 0, which UpdateRecords marks as the form view, is
        // refused while the status area is locked; other styles are not.
        ui->Enable(!layoutMode && records && FullAccess(doc) && !(doc->GetViewStyle() == 0 && doc->IsStatusLocked()));
        return;
    }
    const Vireo::ActiveObjectBase* active = doc->GetDataEntryModel().GetActiveObject();
    const Vireo::FieldLayoutObject* field = active ? active->GetFieldLayoutObject() : nullptr;
    const DSText* text = active ? active->GetTextObj() : nullptr;
    // The remaining command checks the selection. Equal start and end mean an insertion point with
    // nothing to check: a selection from 4 to 4 is refused, from 4 to 9 accepted. A field whose
    // display type is never checked is refused as well.
    ui->Enable(active && active->HasActiveText() && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText
        && text && text->GetSelectionStart() != text->GetSelectionEnd()
        && !(field && field->GetDisplayType() == kDisplayTypeNoSpelling));
}

// The table view's commands: never with no layout access, while a script
// is paused, without all-menu access or without a found set; then the
// command's own rule.
void UpdateTableView(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    TNAppSession* session = Session();
    TNDocWindow* doc = window && session ? session->GetUI().DocWindowOf(window) : nullptr;
    // doc is tested before the conditions that read it, and the command's own rule comes last, so
    // IsTableCommandEnabled is asked only about a window that has passed the common tests.
    ui->Enable(DocumentKind() && doc && Free() && !SCRIPT_IsPaused() && HasAllMenuAccess(*doc) && doc->GetRowSet()
        && LayoutAccess(*doc) != Vireo::TNLayout::kNoAccess && doc->IsTableCommandEnabled(*ui));
}

// The size, style and alignment commands act on the text being edited.
// Line spacing (cmd::kSingleSpacing, cmd::kDoubleSpacing) and Paragraph (cmd::kParagraph) act on the same text.
bool IsTextSizeCommand(unsigned int id)
{
    // Three ranges, because the standard sizes do not have consecutive ids. IsTextFormatCommand
    // builds on this test, so a size added here reaches UpdateTextFormat without a change there.
    return In(id, cmd::kLarger, cmd::kNextStandardSizeDown) || In(id, cmd::kSize9Point, cmd::kOtherSize)
        || In(id, cmd::kSize16Point, cmd::kSize20Point);
}

bool IsTextFormatCommand(unsigned int id)
{
    return IsTextSizeCommand(id) || In(id, cmd::kPlain, cmd::kParagraph) || id == cmd::kHighlight
        || id == cmd::kDefaultTextColour || id == cmd::kOtherTextColour;
}

// The radio mark of a standard size, and the custom item's title and mark
// for a size that is none of them.
void UpdateTextSize(TNDocWindow& doc, CMacCmdUI* ui)
{
    // A size is known when the property applies and the selection has a single size. Text in mixed
    // sizes is not known, and neither the standard items nor the custom one is marked.
    const Prop* prop = doc.GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextSize);
    const bool known = prop->GetApplicable() && !prop->GetMixed();
    const int size = known ? prop->GetValueShort() : 0;
    // A result above 0 names a standard size item, which is marked when its point size equals the
    // known one. Other ids give no index and go on to the custom item.
    if (const int index = CmdToPtSizeIndex(ui->m_nID); index > 0) {
        ui->SetRadio(known && MENU::GetPointSize(index) == size);
        return;
    }
    if (ui->m_nID != cmd::kOtherSize)
        return;
    if (!known || MENU::IsStandardPointSize(size)) {
        ui->SetRadio(false);
        return;
    }
    // The title is the number followed by string 824: 37-point text, if 37 is not a standard size,
    // puts 37 in front of it. A known size of zero shows CTNNovaApp::sCustomTextSize instead, but
    // the item is marked all the same.
    const int shown = size ? size : CTNNovaApp::sCustomTextSize;
    ui->SetText(Vireo::unistring::FromUTF8(std::to_string(shown)) + Res(824));
    ui->SetRadio(true);
}

// Layout mode without edited text: alignment and spacing of the selected
// text objects, marked by the first one in the state its selection shows.
void UpdateTextObjectParagraph(TNDocWindow* doc, CMacCmdUI* ui)
{
    // Handles alignment and spacing only. UpdateTextFormat sends those ids here when no text is
    // being edited, and doc may then be null.
    const auto& layout = doc ? doc->GetLayout() : nullptr;
    Vireo::ParagraphStyle para;
    // GetShownParagraphStyle comes last because it needs doc, and because its success means that
    // para has been filled. The marks below read para only after that.
    const bool objects = MENU::gCurMenuKind == 3 && layout && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess && !SCRIPT_IsPaused()
        && LMU_ParagraphFormatCommand::GetShownParagraphStyle(*doc, para);
    ui->Enable(objects);
    if (!objects) {
        ui->SetRadio(false);
        return;
    }
    const uint32_t id = ui->m_nID;
    if (id <= cmd::kJustify) {
        // Justification values are the distance of the command id from kSubscript, so the
        // alignment ids must keep their place after it.
        ui->SetRadio(para.justification == int(id - cmd::kSubscript));
        return;
    }
    // Spacing is compared only when it is measured in lines: 1.0 marks single and 2.0 double. 1.5
    // lines, or a spacing in another unit, gives 0 and so marks the Paragraph item, which stands
    // for everything else.
    const bool lines = para.lineSpacingUnits == Vireo::ParagraphStyle::kLines;
    const uint32_t spacing = !lines ? 0
        : para.lineSpacing == 1.0   ? cmd::kSingleSpacing
        : para.lineSpacing == 2.0   ? cmd::kDoubleSpacing
                                    : 0;
    ui->SetRadio(id == (spacing ? spacing : cmd::kParagraph));
}

// Layout mode with objects selected and nothing edited: the layout's own
// rules for changing them.
bool SelectedObjectsFormattable(TNDocWindow* doc)
{
    // A negative part index means that no part is selected; with a part selected the objects are
    // not formatted. The first test that fails ends the expression, so a null doc is never read
    // further on.
    const auto& layout = doc ? doc->GetLayout() : nullptr;
    return MENU::gCurMenuKind == 3 && layout && Free() && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && LayoutAccess(*doc) == int(Vireo::TNLayout::kFullAccess) && WritableFile(doc) && !SCRIPT_IsPaused()
        && layout->GetObjectStore().GetSelectedCount() > 0 && doc->GetSelectedPartIndex() < 0;
}

// Finds the target first and the mark second. The target is the text being edited, else the
// paragraphs of selected text objects for alignment and spacing, else the text of the selected
// objects. The order matters, because each later target is tried only when the earlier ones do not
// apply.
void UpdateTextFormat(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    TNAppSession* session = Session();
    TNDocWindow* doc = window && session ? session->GetUI().DocWindowOf(window) : nullptr;
    const Vireo::ActiveObjectBase* active = doc ? doc->GetDataEntryModel().GetActiveObject() : nullptr;
    if (In(ui->m_nID, cmd::kAlignTop, cmd::kAlignBottom)) {
        // The vertical alignment of the selected objects' text, in layout mode.
        const auto& layout = doc ? doc->GetLayout() : nullptr;
        const bool layoutMode = MENU::gCurMenuKind == 3 && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode
            && layout && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess && !SCRIPT_IsPaused();
        // Outside layout mode prop stays null, which the two lines below turn into a disabled item
        // without a mark.
        const Prop* prop = layoutMode ? doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextVertAlign) : nullptr;
        ui->Enable(prop && prop->GetApplicable());
        // The stored value counts from kAlignTop: value 0 marks that item, value 1 the next. A
        // selection with mixed alignment marks none of them, though the commands stay enabled.
        ui->SetRadio(
            prop && prop->GetApplicable() && !prop->GetMixed() && prop->GetValueUInt() == ui->m_nID - cmd::kAlignTop);
        return;
    }
    const bool editing = MENU::gCurMenuKind == 3 && active && active->HasActiveText()
        && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText
        && !active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify) && !SCRIPT_IsPaused();
    unsigned int id = ui->m_nID;
    // Alignment and spacing leave here because they have their own test for text objects. The
    // general test below would need a writable file and selected objects instead.
    if (!editing && (In(id, cmd::kAlignLeft, cmd::kJustify) || In(id, cmd::kSingleSpacing, cmd::kParagraph))) {
        UpdateTextObjectParagraph(doc, ui);
        return;
    }
    // Layout mode without edited text: the selected objects' text, where
    // they have text to format.
    const bool objects = !editing && !active && SelectedObjectsFormattable(doc);
    // For selected objects this is a first answer only. The branches below enable the item again
    // according to whether its property applies to the selection.
    ui->Enable(editing || objects);
    if (!editing && !objects)
        return;
    if (IsTextSizeCommand(id)) {
        // Objects may be selected that have no text; the size property then does not apply and the
        // item is switched off again.
        if (objects)
            ui->Enable(doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextSize)->GetApplicable());
        UpdateTextSize(*doc, ui);
        return;
    }
    // Other Colour is checked for a colour the colour menu does not show.
    if (id == cmd::kDefaultTextColour) {
        if (objects)
            ui->Enable(doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextColor)->GetApplicable());
        return;
    }
    if (id == cmd::kOtherTextColour) {
        // A script or a key can act on a selection made since the last idle pass.
        doc->GetSelectionPropMgr().ReadTextProperties();
        const Prop* color = doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextColor);
        ui->Enable(color->GetApplicable());
        // The mark needs one colour for the whole selection. A colour the menu already shows is
        // left to that menu, so the two are not marked together.
        ui->SetCheck(color->GetApplicable() && !color->GetMixed()
            && !ColorHandledByMacMenu(color->GetValueColor(), doc->GetLayout().get()));
        return;
    }
    // Only edited text gets this far with these ids; without it they went to
    // UpdateTextObjectParagraph above.
    if (In(id, cmd::kSingleSpacing, cmd::kParagraph)) {
        // The radio mark names the edited paragraph's spacing.
        const Vireo::ParagraphStyle& para = doc->GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle();
        const bool lines = para.lineSpacingUnits == Vireo::ParagraphStyle::kLines;
        const uint32_t spacing = !lines ? 0
            : para.lineSpacing == 1.0   ? cmd::kSingleSpacing
            : para.lineSpacing == 2.0   ? cmd::kDoubleSpacing
                                        : 0;
        ui->SetRadio(id == (spacing ? spacing : cmd::kParagraph));
        return;
    }
    // Indexed by the distance from kPlain: the fifteen entries stand in the order of the ids from
    // kPlain to kSubscript, so kPlain + 1 reads bold. An entry moved or left out would show
    // another style's state.
    static constexpr PropBase::Key kStyleKeys[] = { PropBase::kTextStylePlain, PropBase::kTextStyleBold,
        PropBase::kTextStyleItalic, PropBase::kTextStyleUnderline, PropBase::kTextStyleWordUnderline,
        PropBase::kTextStyleDoubleUnderline, PropBase::kTextStyleCondensed, PropBase::kTextStyleExtended,
        PropBase::kTextStyleStrikethru, PropBase::kTextStyleSmallCaps, PropBase::kTextStyleUpperCase,
        PropBase::kTextStyleLowerCase, PropBase::kTextStyleTitleCase, PropBase::kTextStyleSuperscript,
        PropBase::kTextStyleSubscript };
    // The style range is tested before the table is read, so the index stays within it. An id that
    // is neither a style nor the highlight is taken as an alignment.
    PropBase::Key key = In(id, cmd::kPlain, cmd::kSubscript) ? kStyleKeys[id - cmd::kPlain]
        : id == cmd::kHighlight                              ? PropBase::kTextStyleHighlight
                                                             : PropBase::kPgfAlignment;
    const Prop* prop = doc->GetSelectionPropMgr().GetPropGroup().GetProp(key);
    if (objects)
        ui->Enable(prop->GetApplicable());
    // A property that applies but is mixed gives no mark, as with bold on part of the selection.
    // Alignment compares a value, counted from kSubscript as in UpdateTextObjectParagraph, while
    // the styles are plain on or off.
    const bool on = !prop->GetMixed() && prop->GetApplicable()
        && (key == PropBase::kPgfAlignment ? prop->GetValueInt() == int32_t(id - cmd::kSubscript)
                                           : prop->GetValueBool());
    // Case and script are choices: a radio mark.
    if (In(id, cmd::kUpperCase, cmd::kSubscript))
        ui->SetRadio(on);
    else
        ui->SetCheck(on);
}

// AppUpdateCommand asks this ahead of most of its rules, so an entry in the tables switches a
// command off even when a rule for it stands further down. Taking the entry out brings that rule
// into force.
bool IsTracedOnly(unsigned int id)
{
    // An indexed id is judged by its group alone; it is never looked up in the ranges or in the
    // list of commands without a handler.
    if (XIndexedCmd_IsIndexed(id)) {
        for (unsigned int group : kTracedOnlyGroups)
            if (XIndexedCmd_Group(id) == group)
                return true;
        return false;
    }
    for (const Range& r : kTracedOnly)
        if (In(id, r.first, r.last))
            return true;
    for (unsigned int c : cmd::kCommandsWithoutHandler)
        if (c == id)
            return true;
    return false;
}

}

// Answers for the update set up last, since gUserMenuUpdate belongs to that update. It should be
// read inside an update, after SetupMenuUpdate.
bool IsUserSelectionWhileScriptRunning() { return MENU::gUserMenuUpdate && SCRIPT_IsRunning(); }

bool AllowModeSwitch(TNDocWindow* window)
{
    // AppCommandTarget gives the window the command would act on. Without one there is no mode to
    // switch.
    Vireo::TNWindowModel* target = AppCommandTarget(window);
    if (!target || MENU::gCurMenuKind != 3 || !FullAccess(target))
        return false;
    // A paused script keeps the mode as it is unless the user may abort the script.
    if (SCRIPT_IsPaused() && !SCRIPT_IsAbortable())
        return false;
    return !(MENU::gUserMenuUpdate && SCRIPT_IsRunning());
}

// Grants access in layout mode only, with full access to the layout and a writable file. With
// checkKind false the menu kind is left out of the question; with it, kinds 3 and 5 pass.
bool HasAccessToShowMenu(TNDocWindow* window, bool checkKind)
{
    Vireo::TNWindowModel* target = AppCommandTarget(window);
    if (!target || target->GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return false;
    if (checkKind && MENU::gCurMenuKind != 3 && MENU::gCurMenuKind != 5)
        return false;
    return LayoutAccess(*target) == Vireo::TNLayout::kFullAccess && WritableFile(target) && !(MENU::gUserMenuUpdate && SCRIPT_IsRunning());
}

// Decides whether data may be pasted into the window. Layout mode accepts it with or without an
// active object, browse mode only into a container or active text, and the other modes refuse.
bool AppServicePastingAllowed(TNDocWindow* window)
{
    Vireo::TNWindowModel* target = window ? AppCommandTarget(window) : nullptr;
    if (!target)
        return false;
    const Vireo::ActiveObjectBase* active = target->GetDataEntryModel().GetActiveObject();
    // An active object that may not change refuses in every mode, so this is settled before the
    // menu kind is set up.
    if (active && active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify))
        return false;
    // gCurMenuKind may still describe another window. Setting it up for this one has to come
    // before it is read, and false says that the update is not made for a user's menu.
    MENU::SetupMenuUpdate(window, false);
    if (MENU::gCurMenuKind != 3)
        return false;
    int16_t mode = target->GetUserMode();
    if (mode != Vireo::DataEntryView::kBrowseMode)
        return mode == Vireo::DataEntryView::kLayoutMode;
    int16_t kind = active ? active->GetActiveKind() : 0;
    if (kind == Vireo::ActiveObjectBase::kActiveContainer || kind == Vireo::ActiveObjectBase::kActiveWebContainer)
        return true;
    return kind == Vireo::ActiveObjectBase::kActiveText && active->HasActiveText();
}

// Resources of locale type 76 want the operation's name in front of the verb; others put the verb
// first.
bool UndoRedoString_ReverseItemStringOrder() { return Vireo::DBResource::GetLocaleTypeOfResources() == 76; }

void SetUndoString(TNDocWindow* window, CMacCmdUI* ui, bool enabled, bool reversed)
{
    // A null window is passed on as null rather than resolved, which yields the bare verb or the
    // unavailable text. SetRedoString does the same for redo.
    UndoRedoTitle(window ? AppCommandTarget(window) : nullptr, ui, enabled, reversed, false);
}

void SetRedoString(TNDocWindow* window, CMacCmdUI* ui, bool enabled, bool reversed)
{
    UndoRedoTitle(window ? AppCommandTarget(window) : nullptr, ui, enabled, reversed, true);
}

// The first test that matches answers and returns, so a rule placed above another takes the shared
// ids away from it. A command that no test matches keeps the state its CMacCmdUI came with, as
// there is no final default.
void AppUpdateCommand(TNDocWindow* window, CMacCmdUI* ui, Scripted by)
{
    const bool scripted = by == Scripted::Yes;
    // The former kind is kept because SetupMenuUpdate may change it. A change affects the other
    // menus as well, so a full menu update is asked for.
    int oldKind = MENU::gCurMenuKind;
    MENU::SetupMenuUpdate(window, !scripted);
    if (MENU::gCurMenuKind != oldKind)
        GlobalNeeds |= kNeedsMenuUpdate;
    // Written back into ui because the Update functions read the id from there. The tests below
    // all compare real ids, so the mapping has to come first.
    ui->m_nID = MapProxyIDToRealID(ui->m_nID, window);
    unsigned int id = ui->m_nID;
    Vireo::TNWindowModel* target = AppCommandTarget(window);

    // A user's update without a document window. An item that is in no menu is refused outright;
    // for the rest the Cocoa responder chain may answer first.
    if (!window && !scripted) {
        if (!MENU::DoesMenuItemExist(id)) {
            ui->Enable(0);
            return;
        }
        bool editID = OneOf(id,
            { cmd::kUndo, cmd::kRedo, cmd::kClear, cmd::kCopy, cmd::kCut, cmd::kPaste, cmd::kSelectAll });
        // While a modal kind is set the chain is asked only for the standard edit commands with
        // one of the program's modal dialogs up, or when an exception is allowed. If the chain
        // does not answer, the normal rules below go on.
        if ((!IsModalMenuKind() || (editID && XMLWindow::IsTablinumModalDialogDisplayed()) || AllowModalDialogException())
            && CocoaResponderChain::TryToUpdateCommand(ui))
            return;
    }
    // A custom item with an action of its own.
    if (TNCustomMenuBar::IsCustomID(id)) {
        ui->Enable(MENU::gCurMenuKind == 3 && target && FullAccess(target) && !SCRIPT_IsPaused() && !Busy());
        return;
    }
    if (TNDocWindow::IsTableCommand(id)) {
        UpdateTableView(target, ui);
        return;
    }
    if (IsWindowMenuCommand(id)) {
        Update_WindowsMenu(target, ui);
        return;
    }
    // Comes after the custom items, table commands and Window menu, so the tables of traced
    // commands have no effect on those three.
    if (In(id, cmd::kFirstAlwaysDisabled, cmd::kLastAlwaysDisabled) || IsTracedOnly(id)) {
        ui->Enable(0);
        return;
    }
    if (id == cmd::kClearRecentFinds) {
        ui->Enable(ClientUserDataDirector::Get().UpdateThisCommand(target, id));
        return;
    }
    if (id == cmd::kSaveCurrentFind || id == cmd::kEditSavedFinds) {
        // Unlike Clear Recent Finds just above, these also need a document kind and no script
        // holding back the user before the director is asked.
        ui->Enable(MENU::gCurMenuKind == 3 && Free() && ClientUserDataDirector::Get().UpdateThisCommand(target, id));
        return;
    }
    if (IsTextFormatCommand(id)) {
        UpdateTextFormat(target, ui);
        return;
    }
    // No indexed id gets past this point, so the tests below deal with plain command ids only.
    if (XIndexedCmd_IsIndexed(id)) {
        UpdateIndexed(target, ui);
        return;
    }
    // Read after SetupMenuUpdate and valid for the rest of the chain. document also says that
    // target is not null, which is why the rules below may read target after testing document
    // alone.
    int kind = MENU::gCurMenuKind;
    bool modal = IsModalMenuKind();
    bool document = kind == 3 && target;
    if (id == cmd::kShowDataViewer) {
        // Without a window the global runtime is looked at instead. The cast gives null for a null
        // or differently typed runtime, which leaves the item disabled and unchecked.
        const Vireo::TNWindowModel* from = target ? target : window;
        const auto* runtime
            = dynamic_cast<const ScriptRuntime*>(from ? from->GetFileUser().GetScriptRuntime() : gpScriptRuntime);
        ui->Enable(runtime && kind != 4 && kind != 7);
        ui->SetCheck(runtime && runtime->GetDataViewer());
        return;
    }
    if (id == cmd::kPreferences) {
        ui->Enable((kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6) && !SCRIPT_IsPaused() && !Busy());
        return;
    }
    // Always on, even in a modal kind or while a script runs.
    if (OneOf(id, { cmd::kSpellingItem, cmd::kHelpItem, cmd::kTablinumNovaHelp })) {
        ui->Enable(1);
        return;
    }
    // Ignore, learn and check act on the word a context menu was opened on.
    if (OneOf(id, { cmd::kIgnoreWord, cmd::kCheckSpelling })) {
        ui->Enable(SPELL_HasClickedWord());
        return;
    }
    if (id == cmd::kLearnWord) {
        ui->Enable(SPELL_HasClickedWord() && SPELL_CanEditUserDict());
        return;
    }
    if (id >= cmd::kCheckWord && id <= cmd::kChooseDictionaries) {
        UpdateSpelling(target, ui);
        return;
    }
    // A help page opens only when the resources give its address.
    if (int16_t page = AppHelpPageOf(id)) {
        // The page is an index into the same string list as the titles. Zero from AppHelpPageOf
        // means that the id is no help command, and the chain goes on.
        ui->Enable(!Res(page).empty());
        return;
    }
    // The mode items show the window's mode.
    static constexpr std::pair<unsigned int, int16_t> kModeItems[] = { { cmd::kBrowseMode,
                                                                           Vireo::DataEntryView::kBrowseMode },
        { cmd::kPreviewMode, Vireo::DataEntryView::kPreviewMode }, { cmd::kFindMode, Vireo::DataEntryView::kFindMode },
        { cmd::kPreviousMode, Vireo::DataEntryView::kBrowseMode },
        { cmd::kLayoutMode, Vireo::DataEntryView::kLayoutMode } };
    for (auto [item, mode] : kModeItems) {
        if (id != item)
            continue;
        // The mark is set even when switching is refused, so the menu still shows the current
        // mode.
        ui->SetRadio(target && target->GetUserMode() == mode);
        // AllowModeSwitch fails without a target, so target is read only when it exists. Layout
        // mode is also refused while either bit of 0xC is set in the window's flags; the other
        // modes do not ask.
        ui->Enable(AllowModeSwitch(window) && (id != cmd::kLayoutMode || !(target->GetFlags() & 0xC)));
        return;
    }
    // The guide commands act on the guide last pressed in layout mode.
    if (In(id, cmd::kGlobalGuide, cmd::kRemoveGuide)) {
        TNAppSession* session = Session();
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free() && session
            && session->GetUI().IsLayoutEditCommandEnabled(*target, id));
        return;
    }
    // Group, lock, rotate, reorder, align, distribute and resize: layout mode's selection decides.
    if (In(id, cmd::kGroup, cmd::kUnlock) || id == cmd::kRotate || In(id, cmd::kSendBackward, cmd::kBringToFront)
        || In(id, cmd::kLeftEdges, cmd::kLargestWidthAndHeight)) {
        TNAppSession* session = Session();
        ui->Enable(document && Free() && session && session->GetUI().IsLayoutEditCommandEnabled(*target, id));
        return;
    }
    // Has to stay ahead of IsEditGroupID, which contains many of the same ids: UpdateEditGroup has
    // no rule for them and would leave them disabled.
    if (OneOf(id,
            { cmd::kSpecifyField, cmd::kPart, cmd::kField, cmd::kPartSetupKey, cmd::kSetScriptTriggers, cmd::kCopyState,
                cmd::kPasteState, cmd::kCopyStyle, cmd::kPasteStyle, cmd::kRevertStyle, cmd::kDeleteStyle,
                cmd::kSaveTheme, cmd::kRevertTheme, cmd::kRedefineStyle, cmd::kDefaultStyle, cmd::kPopoverButton,
                cmd::kButtonBar, cmd::kButtonNoAction, cmd::kButtonPerformScript, cmd::kConcealedEditBox,
                cmd::kOtherLineColour, cmd::kOtherFillColour })
        || In(id, cmd::kTextObject, cmd::kPortal) || In(id, cmd::kEditBox, cmd::kDropDownCalendar)) {
        UpdateLayoutSelection(target, ui);
        return;
    }
    // The device guides: in layout mode; the custom one once its size is stored.
    if (In(id, cmd::kN640X480, cmd::kN1600X1200) || In(id, cmd::kTabletPortrait768X916, cmd::kTabletLandscape1024X660)
        || id == cmd::kCustomDeviceGuide || id == cmd::kShowDeviceGuides
        || In(id, cmd::kPhonePortrait320X460, cmd::kPhoneLandscape568X252)) {
        uint32_t state = 0;
        // The starting values of -1 keep the custom guide off when the preference supplies no
        // size. Both sides must be above zero, so a stored 800 by 0 is refused. Only the custom
        // command reads the preference.
        int32_t width = -1, height = -1;
        if (id == cmd::kCustomDeviceGuide)
            CTNRegistry().ReadDeviceGuidePref(state, width, height);
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free()
            && (id != cmd::kCustomDeviceGuide || (width > 0 && height > 0)));
        return;
    }
    // The layout tools: in layout mode, the current one checked.
    if (const int tool = ControlMgr::ToolOfCommand(id)) {
        // Zero from ToolOfCommand means that the id is no tool. If the target is not a TNDocWindow
        // the cast gives null, and the tool is shown unchecked and disabled.
        auto* doc = document ? dynamic_cast<TNDocWindow*>(target) : nullptr;
        ui->SetCheck(doc && doc->GetControlMgr().GetCurrentTool() == tool);
        ui->Enable(doc && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free());
        return;
    }
    // Deleting, duplicating and setting up the layout and its parts: in layout mode, on a file that takes the change.
    if (id == cmd::kDeleteLayout || id == cmd::kDuplicateLayout || id == cmd::kLayoutSetup
        || id == cmd::kPartSetupDialog) {
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free()
            && WritableFile(target) && LayoutAccess(*target) == int(Vireo::TNLayout::kFullAccess));
        return;
    }
    // Setting the tab order: the same, while no window is setting it already.
    if (id == cmd::kSetTabOrder) {
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free()
            && WritableFile(target) && LayoutAccess(*target) == int(Vireo::TNLayout::kFullAccess)
            && !DialogSubject::IsInTabOrderSetup());
        return;
    }
    // Saving and reverting the layout: only edits in layout mode.
    if (id == cmd::kSaveLayout || id == cmd::kRevertLayout) {
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free()
            && target->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
        return;
    }
    // Cancel: what the status area's Cancel button stops, a paused script
    // of this window's file that the user may cancel.
    if (id == cmd::kCancel) {
        // The file users are compared by address: the paused script's window must share the very
        // same file user as this one. A script paused in another file therefore leaves Cancel off
        // here.
        const Vireo::ScriptRuntimeBase* runtime = document ? gpScriptRuntime : nullptr;
        const Vireo::TNWindowModel* scriptWindow = runtime ? runtime->GetWindow(false) : nullptr;
        ui->Enable(document && Free() && runtime && runtime->IsScriptPaused() && runtime->IsUserAbort() && scriptWindow
            && &scriptWindow->GetFileUser() == &target->GetFileUser());
        return;
    }
    // Forgetting the selected part: while one is selected in layout mode.
    if (id == cmd::kDeselectPart) {
        TNAppSession* session = Session();
        // doc stays null without a document or a session. The same lookup serves several commands
        // below, and their rules test doc before reading the window through it.
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        ui->Enable(doc && Free() && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode
            && doc->GetSelectedPartIndex() >= 0);
        return;
    }
    // Open the URL, play and redraw: the active object's own commands.
    if (OneOf(id, { cmd::kOpenURL, cmd::kPlaySound, cmd::kRedrawContainer })) {
        TNAppSession* session = Session();
        // The session's UI knows what the active object offers, so without a session these are
        // off.
        ui->Enable(document && Free() && session && session->GetUI().IsActiveObjectCommandEnabled(*target, id));
        return;
    }
    // The focus moves to the record field of a shown toolbar; layout mode and
    // kiosk windows have none.
    if (id == cmd::kMoveFocusToToolbar) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        ui->Enable(doc && Free() && doc->GetUserMode() != Vireo::DataEntryView::kLayoutMode
            && doc->IsStatusAreaVisible() && !doc->HasKioskStyle());
        return;
    }
    // Customising: as the window's status toolbar allows it.
    if (id == cmd::kCustomiseStatusToolbar) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        // The controller may be missing, so it is tested before it is asked whether the status
        // area can be customised.
        ui->Enable(doc && Free() && doc->GetUserMode() != Vireo::DataEntryView::kLayoutMode && !doc->HasKioskStyle()
            && doc->GetWindowController() && doc->GetWindowController()->CanCustomizeStatusArea());
        return;
    }
    // The status toolbar: checked while it shows; a user cannot show or hide a locked one.
    if (id == cmd::kStatusToolbar) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        // guard gathers the conditions for both the check and the enabling; without it the item is
        // unchecked as well as disabled.
        const bool guard = doc && Free();
        ui->SetCheck(guard && doc->IsStatusAreaVisible());
        // The lock counts for a user's update only, so a script may still show or hide the
        // toolbar. A card window refuses both.
        ui->Enable(guard && !(MENU::gUserMenuUpdate && doc->IsStatusLocked())
            && !doc->HasFlag(Vireo::TNWindowModel::kFlagCard));
        return;
    }
    if (id == cmd::kZoomWindow) {
        ui->Enable(document && Free() && target->HasFlag(Vireo::TNWindowModel::kFlagZoomable));
        return;
    }
    // Quick find by keyboard or mouse focuses the toolbar's field: only while it shows.
    if (OneOf(id, { cmd::kQuickFindByKeyboard, cmd::kQuickFind })) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        DocWinControllerMac* controller = doc ? doc->GetWindowController() : nullptr;
        ui->Enable(controller && Free() && controller->IsQuickFindControlVisible());
        return;
    }
    // Ruler units: the window's units marked.
    if (In(id, cmd::kRulerUnitsCentimetres, cmd::kRulerUnitsPoints) || id == cmd::kCycleRulerUnits) {
        // Translates the order of the items into the stored unit: the first item stands for unit
        // 1, the second for 0 and the third for 2. The id after kRulerUnitsCentimetres is thus
        // marked when the window's unit is 0.
        static constexpr int16_t kUnits[] = { 1, 0, 2 };
        // The cycling command names no unit. It is kept away from the table, whose three entries
        // cover the unit items alone.
        if (id != cmd::kCycleRulerUnits)
            ui->SetRadio(document && target->GetRulerUnits() == kUnits[id - cmd::kRulerUnitsCentimetres]);
        // A document is enough; neither a running nor a paused script is asked about.
        ui->Enable(document);
        return;
    }
    // The find operators pop-up: in find mode while the status area shows.
    if (id == cmd::kFindSymbols) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        ui->Enable(doc && Free() && doc->GetUserMode() == Vireo::DataEntryView::kFindMode && doc->IsStatusAreaVisible());
        return;
    }
    // The text ruler of the window's layout, in browse and find mode.
    if (id == cmd::kTextRuler) {
        // Without a document the mode is set to layout mode, which the enabling test refuses, and
        // layout is null, so target is not read.
        const int16_t mode = document ? target->GetUserMode() : int16_t(Vireo::DataEntryView::kLayoutMode);
        const auto& layout = document ? target->GetLayout() : nullptr;
        ui->SetCheck(layout && (layout->GetPrintFlags() & Vireo::TNLayout::kTextRuler));
        ui->Enable(layout && Free() && LayoutAccess(*target) != Vireo::TNLayout::kNoAccess
            && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode));
        return;
    }
    // The system's formats: in browse and find mode, where the file's formats differ.
    if (id == cmd::kUseSystemFormats) {
        const int16_t mode = document ? target->GetUserMode() : int16_t(Vireo::DataEntryView::kLayoutMode);
        // As for the text ruler, layout mode stands in when there is no document, so base is false
        // then and the file user is not reached below.
        const bool base = document && Free() && LayoutAccess(*target) != Vireo::TNLayout::kNoAccess
            && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode);
        ui->SetCheck(document && target->HasStateFlag(Vireo::TNWindowModel::kStateSystemFormats));
        ui->Enable(base && target->GetFileUser().HasStateFlag(Vireo::TNFileUser::kStateForeignFormats)
            && !target->HasFlag(Vireo::TNWindowModel::kFlagCard));
        return;
    }
    // The formatting bar: checked while shown; from the View menu in browse
    // and layout mode, each of which keeps its own setting.
    if (id == cmd::kFormattingBar || id == cmd::kFormattingBarControls) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        const bool guard = doc && Free();
        // Preview mode stands in when there is no usable window, as it satisfies neither mode test
        // below.
        const int16_t mode = guard ? doc->GetUserMode() : int16_t(Vireo::DataEntryView::kPreviewMode);
        ui->SetCheck(guard && doc->IsFormattingBarVisible());
        // The controls command needs no particular mode; the View menu's own item is limited to
        // browse and layout mode.
        ui->Enable(guard
            && (id == cmd::kFormattingBarControls || mode == Vireo::DataEntryView::kBrowseMode
                || mode == Vireo::DataEntryView::kLayoutMode));
        return;
    }
    // Importing records into the window's table and exporting its found set, in browse mode.
    if (id == cmd::kImportRecords || id == cmd::kImportFromODBCSource || id == cmd::kImportXML
        || id == cmd::kImportFilesFromFolder || id == cmd::kExportRecords || id == cmd::kSaveRecordsAsExcel) {
        // The mode is the deciding test here: with a document but in find, preview or layout mode
        // these are off.
        ui->Enable(document && Free() && target->GetUserMode() == Vireo::DataEntryView::kBrowseMode);
        return;
    }
    // The active field's contents: a container field that may change takes
    // a file or picture (audio, video and PDF need an interactive container);
    // any active field exports.
    if (OneOf(id,
            { cmd::kInsertFile, cmd::kExportFieldContents, cmd::kInsertPicture, cmd::kInsertAudioOrVideo,
                cmd::kInsertPDF })) {
        const Vireo::ActiveObjectBase* active = document ? target->GetDataEntryModel().GetActiveObject() : nullptr;
        const int16_t kind = active ? active->GetActiveKind() : int16_t(Vireo::ActiveObjectBase::kActiveNothing);
        // Covers the object's own flag alone; whether the file itself is read-only is not asked
        // here.
        const bool writable = active && !active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify);
        const bool browsing = document && Free() && target->GetUserMode() == Vireo::DataEntryView::kBrowseMode;
        bool on = false;
        // Exporting only reads, so it needs an active object with a field but no right to change
        // it. The inserts below need that right.
        if (id == cmd::kExportFieldContents)
            on = active && active->GetField();
        else if (id == cmd::kInsertFile || id == cmd::kInsertPicture)
            on = writable
                && (kind == Vireo::ActiveObjectBase::kActiveContainer || kind == Vireo::ActiveObjectBase::kActiveWebContainer);
        else
            on = writable && kind == Vireo::ActiveObjectBase::kActiveWebContainer;
        // In layout mode a picture or PDF goes onto the layout.
        const bool layout = document && Free() && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode
            && (id == cmd::kInsertPicture || id == cmd::kInsertPDF);
        // Layout mode needs no active object, while in browse mode the active one must suit the
        // command. A file or a sound therefore stays off in layout mode.
        ui->Enable(layout || (browsing && on));
        return;
    }
    if (OneOf(id, { cmd::kNoSuggestions, cmd::kMenuHeading })) {
        ui->Enable(0);
        return;
    }
    if (OneOf(id, { cmd::kNewFromStarterFile, cmd::kAboutTablinumNova, cmd::kAccessibilityInspector })) {
        ui->Enable(!modal);
        return;
    }
    if (id == cmd::kInspector) {
        ui->Enable(!modal);
        // The check shows whether the inspector is enabled and is set even while a modal kind
        // disables the item.
        ui->SetCheck(InspectorUI::GetInstance().IsEnabled());
        return;
    }
    if (id == cmd::kCheckForUpdates) {
        CTNNovaApp* app = App();
        ui->Enable(!(app && app->GetNoUpdateNotification()) && !modal);
        return;
    }
    if (id == cmd::kIdleOnlyCommand) {
        // The strictest of these rules: no modal kind, no script running against a user's command,
        // none paused, and no modal document window.
        ui->Enable(!modal && !Busy() && !SCRIPT_IsPaused() && NoModalWindow());
        return;
    }
    if (id == cmd::kNewInspector) {
        // A further inspector needs the first to be enabled.
        ui->Enable(InspectorUI::GetInstance().IsEnabled() && !modal);
        return;
    }
    // Tested ahead of the records family, so that moving about follows the book's position and not
    // the window's general command rule.
    if (OneOf(id, { cmd::kNextRecord, cmd::kPreviousRecord, cmd::kGoToRecord })
        || In(id, cmd::kNextRequest, cmd::kGoToRequest) || In(id, cmd::kNextLayout, cmd::kGoToLayout)) {
        UpdateNavigation(target, ui);
        return;
    }
    if (OneOf(id, { cmd::kZoomIn, cmd::kZoomOut })) {
        UpdateZoom(target, ui);
        return;
    }
    if (IsFileMenuID(id)) {
        UpdateFileMenu(target, ui);
        return;
    }
    if (IsEditGroupID(id)) {
        UpdateEditGroup(target, ui);
        return;
    }
    if (In(id, cmd::kFindAndReplace, cmd::kFindSelectedTextBackwards)) {
        UpdateFindReplace(target, ui);
        return;
    }
    if (IsRecordsID(id)) {
        UpdateRecords(target, ui);
        return;
    }
    if (id == cmd::kShowApplicationFolder) {
        ui->Enable(!modal);
        return;
    }
    if (In(id, cmd::kFirstCustomMenuProxy, cmd::kLastCustomMenuProxy)) {
        ui->Enable(document && FullAccess(target) && Free());
        return;
    }
}

// Runs the full update on a throwaway test object and keeps only its enabled state. It still has
// the update's side effects: the menu kind is set up for this window, and a menu update is
// requested if the kind changes.
bool AppCommandEnabled(TNDocWindow* window, unsigned int id, Scripted scripted)
{
    CMacTestCmdUI ui;
    ui.m_nID = id;
    // Many rules refuse while a script is paused. A step asked for by a script must not fail for
    // that reason, so the pause is ignored during this one query. It has to be switched back right
    // after, or later menu updates would overlook the pause too.
    bool judgeAsRunning = scripted == Scripted::Yes && SCRIPT_IsPaused();
    if (judgeAsRunning)
        SCRIPT_SetIgnorePause(true);
    AppUpdateCommand(window, &ui, scripted);
    if (judgeAsRunning)
        SCRIPT_SetIgnorePause(false);
    // Checks, radio marks and titles set on the test object are dropped with it.
    return ui.m_bEnabled;
}
