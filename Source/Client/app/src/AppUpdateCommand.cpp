#include "app/AppUpdateCommand.h"

#include "app/CTNRegistry.h"
#include "app/ClientUserDataDirector.h"

#include "app/AppCommand.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/ScriptState.h"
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

#include <utility>

namespace {

bool In(unsigned int id, unsigned int first, unsigned int last) { return id >= first && id <= last; }

bool OneOf(unsigned int id, std::initializer_list<unsigned int> ids)
{
    for (unsigned int i : ids)
        if (i == id)
            return true;
    return false;
}

struct Range {
    unsigned int first, last;
};

// Commands whose handler only records that it was asked: shown disabled
// and refused from every source until their handlers are built. Indexed
// groups are listed by their group id.
constexpr unsigned int kClearRecentFinds = 50233;
// A field of this display type is never checked for spelling.
constexpr int kDisplayTypeNoSpelling = 7;
constexpr unsigned int kSaveCurrentFind = 51323;
constexpr unsigned int kEditSavedFinds = 51322;

const Range kTracedOnly[] = {
    { 49183, 49183 },
    { 49222, 49222 },
    { 49256, 49256 }, { 49271, 49272 },
    { 49287, 49287 }, { 49289, 49289 }, { 49291, 49291 }, { 49293, 49293 },
    { 49332, 49364 },
    { 49369, 49369 }, { 49408, 49408 }, { 49410, 49415 }, { 49440, 49440 },
    { 50191, 50191 }, { 50205, 50208 }, { 50221, 50221 },
    { 50236, 50256 }, { 50282, 50283 }, { 50285, 50285 },
    { 50290, 50294 }, { 50408, 50408 }, { 51161, 51161 }, { 51167, 51168 },
    { 51172, 51172 }, { 51192, 51203 }, { 51209, 51210 },
    { 51282, 51282 }, { 51302, 51305 }, { 51312, 51315 }, { 51319, 51321 }, { 51324, 51326 }, { 51328, 51328 }, { 51342, 51345 }, { 51347, 51348 },
    { 51359, 51361 }, { 51368, 51370 }, { 51402, 51403 }, { 51410, 51413 }, { 51416, 51417 },
    { 51430, 51436 }, { 51439, 51439 }, { 53152, 54151 }, { 57600, 57600 }, { 57649, 57649 },
};
const unsigned int kTracedOnlyGroups[] = { 1, 4, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 };

CTNNovaApp* App() { return static_cast<CTNNovaApp*>(gCMacApp); }

TNAppSession* Session()
{
    CTNNovaApp* app = App();
    return app ? app->GetSession() : nullptr;
}

bool NoModalWindow()
{
    TNAppSession* session = Session();
    return !(session && session->GetLastModalDocWnd());
}

bool Busy() { return IsUserSelectionWhileScriptRunning(); }

// Free: not a user's command while a script runs (no trigger pauses
// itself in this edition, so "automatically paused" never holds).
bool Free() { return !Busy(); }

bool DocumentKind() { return MENU::gCurMenuKind == 3; }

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

bool WritableFile(const Vireo::TNWindowModel* window) { return window && !window->GetFileUser().IsReadOnly(); }

int LayoutAccess(const Vireo::TNWindowModel& window)
{
    const auto& layout = window.GetLayout();
    return layout ? int(layout->GetLayoutAccess()) : int(Vireo::TNLayout::kFullAccess);
}

bool StatusLocked(const Vireo::TNWindowModel& window) { return window.IsStatusLocked(); }

Vireo::unistring Res(int16_t index) { return XGetResString(329, index); }

// The undo or redo title: the verb and the operation's name, the name
// first when reversed.
void UndoRedoTitle(Vireo::TNWindowModel* window, CMacCmdUI* ui, bool enabled, bool reversed, bool redo)
{
    const int16_t verb = redo ? 2225 : 2224, unavailable = redo ? 2227 : 2226;
    if (!window) {
        ui->SetText(Res(enabled ? verb : unavailable));
        return;
    }
    TNAppSessionUI::CommandState state = StateOf(*window);
    if (!(redo ? state.canRedo : state.canUndo)) {
        ui->SetText(Res(unavailable));
        return;
    }
    Vireo::unistring name = Res(int16_t(2227 + (redo ? state.redoOperation : state.undoOperation)));
    Vireo::unistring title = reversed ? name : Res(verb);
    title += u" ";
    title += reversed ? Res(verb) : name;
    ui->SetText(title);
}

void UpdateFileMenu(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    if (IsModalMenuKind()) {
        ui->Enable(0);
        return;
    }
    int kind = MENU::gCurMenuKind;
    if (OneOf(id, { 49160, 49169, 49299, 49309, 50282, 50285, 57607 })) {
        ui->Enable(kind == 3 && Free() && window && window->IsCommandEnabled(id, MENU::gUserMenuUpdate));
        return;
    }
    if (OneOf(id, { 49171, 57602 })) {
        if (kind == 1) {
            ui->Enable(0);
            return;
        }
        bool allowed = !Busy();
        if (kind == 3)
            allowed = allowed && SCRIPT_IsAbortable() && window && !window->HasFlag(Vireo::TNWindowModel::kFlagNoClose);
        if (kind == 2 && id == 57602) {
            NSWindow* first = XMLWindow::GetWindowList();
            allowed = allowed && first && !XMLWindow::GetMinimized(first);
        }
        ui->Enable(allowed);
        return;
    }
    if (OneOf(id, { 49223, 50410, 57601 })) {
        ui->Enable(!SCRIPT_IsPaused() && !Busy() && NoModalWindow());
        return;
    }
    if (id == 49271) {
        TNAppSession* session = Session();
        bool files = session && session->GetFileUserCount() > 0;
        ui->Enable(files && !Busy() && !SCRIPT_IsPaused());
        return;
    }
    if (id == 57606) {
        ui->Enable(window && FullAccess(window) && (kind == 3 || kind == 6) && !Busy());
        return;
    }
    if (id == 49409) {
        ui->Enable(window && window->GetFileUser().HasGlobalAccess() && !SCRIPT_IsPaused() && !Busy() && NoModalWindow());
        return;
    }
    if (id == 51222) {
        ui->Enable(window && window->GetFileUser().HasGlobalAccess() && !SCRIPT_IsPaused() && !Busy() && NoModalWindow()
            && TNDefineCustomMenusDialog::sDialogCount <= 0);
        return;
    }
    if (id == 51187) {
        ui->Enable(window && FullAccess(window) && !SCRIPT_IsPaused() && !Busy() && NoModalWindow()
            && window->GetFileUser().HasAccess(Vireo::DBAccess::kEditLayouts));
        return;
    }
    if (id == 57665) {
        ui->Enable(SCRIPT_IsAbortable() && NoModalWindow());
        return;
    }
    if (In(id, 49332, 49362)) {
        ui->Enable(NoModalWindow() && !SCRIPT_IsPaused() && !Busy());
        return;
    }
    if (!window || !FullAccess(window) || SCRIPT_IsPaused() || Busy() || !(kind == 3 || kind == 5 || kind == 6)) {
        ui->Enable(0);
        return;
    }
    if (id == 49154) {
        ui->Enable(!window->GetFileUser().IsReadOnly());
        return;
    }
    if (id == 49224) {
        // A copy is written of a local file only.
        ui->Enable(!window->GetFileUser().IsRemote() && !window->GetFileUser().GetFile().IsHosted());
        return;
    }
    ui->Enable(0);
}

bool IsFileMenuID(unsigned int id)
{
    return OneOf(id, { 49154, 49160, 49169, 49171, 49222, 49223, 49224, 49271, 49272, 49299, 49309, 49363, 49364, 49369,
                         49409, 50152, 50282, 50285, 50408, 50410, 51154, 51155, 51156, 51158, 51160, 51187, 51191, 51222,
                         51281, 51342, 51359, 51361, 57600, 57601, 57602, 57606, 57607, 57665 })
        || In(id, 49332, 49362);
}

bool IsEditGroupID(unsigned int id)
{
    return OneOf(id, { 49168, 49182, 49320, 49321, 50156, 50212, 51251, 51314, 51347, 51362, 51437, 51441, 57632, 57634,
                         57635, 57637, 57642, 57643 })
        || In(id, 49242, 49248) || In(id, 50304, 50307) || In(id, 51229, 51236) || In(id, 51263, 51271)
        || In(id, 51352, 51357) || In(id, 51405, 51409) || In(id, 51412, 51421);
}

bool IsRecordsID(unsigned int id)
{
    return OneOf(id, { 50155, 50166, 50171, 50172, 50224, 50234, 50235 }) || In(id, 50157, 50165) || In(id, 50190, 50192)
        || In(id, 50195, 50199) || In(id, 50209, 50211) || In(id, 50213, 50215) || In(id, 50222, 50223)
        || In(id, 50228, 50230);
}

// The insert commands: data into the field being edited.
void UpdateInsert(Vireo::TNWindowModel& window, const Vireo::ActiveObjectBase* active, bool writable, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    bool layout = window.GetUserMode() == Vireo::DataEntryView::kLayoutMode;
    int16_t kind = active ? active->GetActiveKind() : 0;
    bool text = active && active->HasActiveText();
    bool container = kind == Vireo::ActiveObjectBase::kActiveContainer || kind == Vireo::ActiveObjectBase::kActiveWebContainer;
    if (!(text || (container && writable) || (layout && LayoutAccess(window) == Vireo::TNLayout::kFullAccess && !active))) {
        ui->Enable(0);
        return;
    }
    auto type = active ? active->GetFieldDefinition().dataType : Vireo::DBDataType::kText;
    // In layout mode a text object made at the last click takes the text.
    const bool newText = layout && !active && WritableFile(&window);
    switch (id) {
    case 49242:
    case 49247: {
        // The last record entered, when it is not this one.
        uint64_t last = window.GetDataEntryModel().GetLastRecordID();
        ui->Enable(writable && last != 0 && last != window.GetCurrentRecordID());
        return;
    }
    case 49243:
        ui->Enable(newText || (writable && (layout || (type != Vireo::DBDataType::kTime && type != Vireo::DBDataType::kContainer))));
        return;
    case 49244:
        ui->Enable(newText || (writable && (layout || (type != Vireo::DBDataType::kDate && type != Vireo::DBDataType::kContainer))));
        return;
    case 49246:
        ui->Enable(writable && text && active->GetKind() == Vireo::ActiveObjectBase::kFieldObject);
        return;
    case 49248:
        ui->Enable(newText || (writable && (layout || type == Vireo::DBDataType::kText || type == Vireo::DBDataType::kNumber)));
        return;
    default:
        ui->Enable(0);
        return;
    }
}

void UpdateEditGroup(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    bool modal = IsModalMenuKind();
    // The standard edit items act on a modal dialog's text fields while
    // one runs, and are the program's commands otherwise.
    if (ui->m_pMenu && OneOf(id, { 49320, 49321, 57632, 57634, 57635, 57637, 57642 })) {
        NSMenu* native = ui->m_pMenu->GetNativeMenu();
        if (modal && !XMLWindow::IsTablinumModalDialogDisplayed())
            CocoaMenuSetActionForModalDialog(native, id);
        else
            CocoaMenuSetActionGeneralUsage(native, id);
    }
    bool user = MENU::gUserMenuUpdate;
    bool enabled = false;
    TNAppSessionUI::CommandState state;
    if (DocumentKind() && window && Free()) {
        state = StateOf(*window);
        SCRAP::Examine(window);
        const Vireo::ActiveObjectBase* active = window->GetDataEntryModel().GetActiveObject();
        int16_t kind = active ? active->GetActiveKind() : 0;
        bool readOnly = active && active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify);
        bool writable = active && !readOnly && WritableFile(window);
        const Vireo::FieldLayoutObject* field = active ? active->GetFieldLayoutObject() : nullptr;
        bool concealed = field && field->GetDisplayType() == Vireo::FieldLayoutObject::kConcealed;
        bool textLike = kind == Vireo::ActiveObjectBase::kActiveText || kind == 3 || kind == 4;
        bool container = kind == Vireo::ActiveObjectBase::kActiveContainer || kind == Vireo::ActiveObjectBase::kActiveWebContainer;
        // With no active object, copy takes the record and Copy All the found set.
        const int16_t mode = window->GetUserMode();
        const auto& rows = window->GetRowSet();
        if (!active && (id == 57634 || id == 50156)
            && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode)
            && !SCRIPT_IsPaused() && LayoutAccess(*window) != Vireo::TNLayout::kNoAccess && rows && rows->GetRowCount() > 0)
            enabled = true;
        // Preview copies its page, for a user only once it is imaged.
        if (!active && id == 57634 && mode == Vireo::DataEntryView::kPreviewMode)
            enabled = !user || state.previewPicture;
        // A container takes any picture, sound, movie, file or PDF and gives
        // its whole value.
        if (container && OneOf(id, { 49245, 50306, 57637 })) {
            enabled = writable && (SCRAP::gTypesAvail & SCRAP::kContainerKinds);
        } else if (container && OneOf(id, { 50304, 50305, 50307, 57632, 57634, 57635 })) {
            bool something = !user || !active->GetData().IsEmpty();
            enabled = something && (id == 50305 || id == 57634 || writable);
        } else {
            // Without a field being edited, layout mode's edits act on its objects.
            const bool layoutObjects = !active && mode == Vireo::DataEntryView::kLayoutMode;
            TNAppSession* session = Session();
            switch (id) {
            case 57642:
                enabled = layoutObjects ? session && session->GetUI().IsLayoutEditCommandEnabled(*window, id)
                                        : kind == Vireo::ActiveObjectBase::kActiveText;
                break;
            case 49182:
                enabled = layoutObjects && session && session->GetUI().IsLayoutEditCommandEnabled(*window, id);
                break;
            case 49168:
                enabled = kind == Vireo::ActiveObjectBase::kActiveText;
                break;
            case 57637:
                if (layoutObjects) {
                    enabled = session && session->GetUI().IsLayoutEditCommandEnabled(*window, id);
                    break;
                }
                [[fallthrough]];
            case 49245:
                enabled = textLike && !readOnly && (SCRAP::gTypesAvail & SCRAP::kTextKinds);
                break;
            case 57632:
            case 57634:
            case 57635: {
                if (layoutObjects) {
                    enabled = session && session->GetUI().IsLayoutEditCommandEnabled(*window, id);
                    break;
                }
                if (!textLike)
                    break;
                bool something = !user || kind != Vireo::ActiveObjectBase::kActiveText || state.textSelection;
                // A concealed field's text never reaches the clipboard.
                if (id != 57632 && concealed)
                    something = false;
                enabled = something && (id == 57634 || writable);
                break;
            }
            case 49320:
                enabled = state.canUndo;
                break;
            case 49321:
                enabled = state.canRedo;
                break;
            case 57643:
                enabled = state.canUndo || state.canRedo;
                break;
            case 51229:
            case 51230:
            case 51231:
            case 51232:
            case 51233:
            case 51234:
            case 51251:
            case 51362:
                // Symbols go into layout text: the text being edited, or a
                // new one at the last click.
                enabled = mode == Vireo::DataEntryView::kLayoutMode && LayoutAccess(*window) == Vireo::TNLayout::kFullAccess
                    && WritableFile(window) && (!active || (active->HasActiveText() && !readOnly));
                break;
            default:
                if (In(id, 49242, 49248) && id != 49245) {
                    UpdateInsert(*window, active, writable, ui);
                    return;
                }
                break;
            }
        }
    }
    ui->Enable(enabled);
    bool reversed = UndoRedoString_ReverseItemStringOrder();
    if (id == 49320 || id == 49321) {
        UndoRedoTitle(window, ui, enabled, reversed, id == 49321);
        return;
    }
    if (id != 57643)
        return;
    // The one item undoes while there is something to undo.
    if (window && (state.canRedo || state.canUndo))
        UndoRedoTitle(window, ui, enabled, reversed, !state.canUndo);
    else
        ui->SetText(Res(window || !enabled ? 2226 : 2224));
}

void UpdateRecords(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    bool enabled = DocumentKind() && window && Free() && window->IsCommandEnabled(id, MENU::gUserMenuUpdate);
    ui->Enable(enabled);
    if (!window)
        return;
    if (id == 50159) {
        bool browse = window->GetUserMode() == Vireo::DataEntryView::kBrowseMode;
        ui->SetText(Res(browse && window->GetViewStyle() == Vireo::DataEntryView::kFormView ? 823 : 822));
    }
    if (In(id, 50197, 50199))
        ui->SetRadio(window->GetViewStyle() == int16_t(id - 50197));
}

// Next, previous and go-to of records, requests and layouts.
void UpdateNavigation(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    if (!DocumentKind() || !window || Busy()) {
        ui->Enable(0);
        return;
    }
    TNAppSessionUI::CommandState state = StateOf(*window);
    if (!state.statusToolbarShown && StatusLocked(*window)) {
        ui->Enable(0);
        return;
    }
    bool enabled;
    if (OneOf(id, { 49249, 50225, 51283 }))
        enabled = state.bookCurrent < state.bookCount;
    else if (OneOf(id, { 49250, 50226, 51284 }))
        enabled = state.bookCurrent >= 2;
    else
        enabled = state.bookCount > 0;
    int16_t mode = window->GetUserMode();
    if (OneOf(id, { 49249, 49250, 49296 }))
        enabled = enabled && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kPreviewMode);
    else if (In(id, 50225, 50227))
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
    if (!DocumentKind() || !window || !Free() || (app && app->IsKioskModeEnabled()) || window->HasFlag(kZoomLocked)) {
        ui->Enable(0);
        return;
    }
    double zoom = StateOf(*window).zoom;
    ui->Enable(ui->m_nID == 49254 ? zoom < kMaxZoom : zoom > kMinZoom);
}

// The layout selection's field, colours and line widths: layout mode's
// rules for its document window.
void UpdateLayoutSelection(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    TNAppSession* session = Session();
    if (MENU::gCurMenuKind == 3 && window && Free() && session
        && window->GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && session->GetUI().UpdateLayoutSelectionCommand(*window, *ui))
        return;
    if (XIndexedCmd_IsIndexed(ui->m_nID))
        XIndexedCmdUI(ui).Enable(0);
    else
        ui->Enable(0);
}

void UpdateIndexed(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    uint32_t group = XIndexedCmd_Group(ui->m_nID);
    // The layout selection's line widths, colours and line styles, and the
    // named styles.
    if ((group >= 0x20 && group <= 0x24) || group == 28) {
        UpdateLayoutSelection(window, ui);
        return;
    }
    XIndexedCmdUI groupUI(ui);
    int kind = MENU::gCurMenuKind;
    // The fonts: for the edited text, or in layout mode the selected objects.
    if (group >= 52 && group <= 59) {
        TNAppSession* session = Session();
        TNDocWindow* doc = kind == 3 && window && Free() && session ? session->GetUI().DocWindowOf(window) : nullptr;
        const Vireo::ActiveObjectBase* active = doc ? doc->GetDataEntryModel().GetActiveObject() : nullptr;
        bool allowed = false;
        if (active) {
            allowed = active->HasActiveText() && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText
                && !active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify) && !SCRIPT_IsPaused();
            // As for Other Colour: the selection may be newer than the last idle pass.
            if (allowed)
                doc->GetSelectionPropMgr().ReadTextProperties();
        } else if (doc && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode)
            allowed = LayoutAccess(*doc) == int(Vireo::TNLayout::kFullAccess) && WritableFile(doc)
                && doc->GetLayout() && doc->GetLayout()->GetObjectStore().GetSelectedCount() > 0;
        groupUI.Enable(allowed && doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextFont)->GetApplicable());
        return;
    }
    switch (group) {
    case 0:
    case 7:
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
        groupUI.Enable(kind == 3 && window && !layout && FullAccess(window) && Free());
        const uint32_t current = !window || layout ? Vireo::KStandardMenuSet : window->GetMenuSetKey();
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
        groupUI.SetRadio(0);
        if (groupUI.GetCount() > 0)
            groupUI.SetRadioIndexed(marked < 0 ? standard : marked, 1);
        return;
    }
    case 11:
        // The spelling suggestions of a context menu's clicked word.
        groupUI.Enable(kind == 3 && window && Free() && SPELL_HasClickedWord());
        return;
    default:
        groupUI.Enable(0);
        return;
    }
}

// Find or replace: in browse and find mode over fields and records, in
// layout mode over the layout's texts; never in preview.
void UpdateFindReplace(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    if (!DocumentKind() || !window || !FullAccess(window) || Busy() || SCRIPT_IsPaused()) {
        ui->Enable(0);
        return;
    }
    int16_t mode = window->GetUserMode();
    const bool layoutMode = mode == Vireo::DataEntryView::kLayoutMode;
    if ((mode != Vireo::DataEntryView::kBrowseMode && mode != Vireo::DataEntryView::kFindMode && !layoutMode)
        || (window->GetLayout() && window->GetLayout()->GetLayoutAccess() == Vireo::TNLayout::kNoAccess)) {
        ui->Enable(0);
        return;
    }
    if (ui->m_nID == 49273) {
        ui->Enable(1);
        return;
    }
    TNAppSessionUI::CommandState state = StateOf(*window);
    if (ui->m_nID <= 49277) {
        // Layout mode changes the layout: a writable file and full access.
        const bool layoutWritable = WritableFile(window) && window->GetLayout()
            && window->GetLayout()->GetLayoutAccess() == Vireo::TNLayout::kFullAccess;
        ui->Enable(state.findTextSet && (!layoutMode || layoutWritable));
        return;
    }
    const Vireo::ActiveObjectBase* active = window->GetDataEntryModel().GetActiveObject();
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
    const int16_t mode = doc ? doc->GetUserMode() : -1;
    const bool layoutMode = mode == Vireo::DataEntryView::kLayoutMode;
    if (!DocumentKind() || !doc || !Free() || !doc->GetRowSet() || (mode != Vireo::DataEntryView::kBrowseMode && !layoutMode)) {
        ui->Enable(0);
        return;
    }
    if (ui->m_nID == 49166) {
        ui->Enable(SPELL_MainDictSpecified(doc) && SPELL_UserDictSpecified(doc));
        return;
    }
    if (ui->m_nID == 49167) {
        ui->Enable(WritableFile(doc));
        return;
    }
    const bool access = layoutMode ? WritableFile(doc) && LayoutAccess(*doc) == Vireo::TNLayout::kFullAccess
                                   : LayoutAccess(*doc) >= Vireo::TNLayout::kViewOnly;
    if (!access || !SPELL_MainDictSpecified(doc)) {
        ui->Enable(0);
        return;
    }
    if (ui->m_nID == 49162) {
        ui->Enable(SPELL_AsYouTypeFlag());
        return;
    }
    const bool records = doc->GetRowSet()->GetRowCount() > 0 && !SCRIPT_IsPaused();
    if (ui->m_nID == 49164) {
        ui->Enable(layoutMode ? !SCRIPT_IsPaused() : records);
        return;
    }
    if (ui->m_nID == 49165) {
        ui->Enable(!layoutMode && records && FullAccess(doc) && !(doc->GetViewStyle() == 0 && doc->IsStatusLocked()));
        return;
    }
    const Vireo::ActiveObjectBase* active = doc->GetDataEntryModel().GetActiveObject();
    const Vireo::FieldLayoutObject* field = active ? active->GetFieldLayoutObject() : nullptr;
    const DSText* text = active ? active->GetTextObj() : nullptr;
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
    ui->Enable(DocumentKind() && doc && Free() && !SCRIPT_IsPaused() && HasAllMenuAccess(*doc) && doc->GetRowSet()
        && LayoutAccess(*doc) != Vireo::TNLayout::kNoAccess && doc->IsTableCommandEnabled(*ui));
}

// The size, style and alignment commands act on the text being edited.
// Line spacing (49219, 49220) and Paragraph (49221) act on the same text.
bool IsTextSizeCommand(unsigned int id) { return In(id, 49175, 49178) || In(id, 49184, 49196) || In(id, 49225, 49226); }

bool IsTextFormatCommand(unsigned int id)
{
    return IsTextSizeCommand(id) || In(id, 49197, 49221) || id == 49327 || id == 50264 || id == 54284;
}

// The radio mark of a standard size, and the custom item's title and mark
// for a size that is none of them.
void UpdateTextSize(TNDocWindow& doc, CMacCmdUI* ui)
{
    const Prop* prop = doc.GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextSize);
    const bool known = prop->GetApplicable() && !prop->GetMixed();
    const int size = known ? prop->GetValueShort() : 0;
    if (const int index = CmdToPtSizeIndex(ui->m_nID); index > 0) {
        ui->SetRadio(known && MENU::GetPointSize(index) == size);
        return;
    }
    if (ui->m_nID != 49196)
        return;
    if (!known || MENU::IsStandardPointSize(size)) {
        ui->SetRadio(false);
        return;
    }
    const int shown = size ? size : CTNNovaApp::sCustomTextSize;
    ui->SetText(Vireo::unistring::FromUTF8(std::to_string(shown)) + Res(824));
    ui->SetRadio(true);
}

// Layout mode without edited text: alignment and spacing of the selected
// text objects, marked by the first one.
void UpdateTextObjectParagraph(TNDocWindow* doc, CMacCmdUI* ui)
{
    const auto& layout = doc ? doc->GetLayout() : nullptr;
    Vireo::ParagraphStyle para;
    const bool objects = MENU::gCurMenuKind == 3 && layout && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess && !SCRIPT_IsPaused()
        && LMU_ParagraphFormatCommand::GetSelectionParagraphStyle(*doc, para);
    ui->Enable(objects);
    if (!objects) {
        ui->SetRadio(false);
        return;
    }
    const int id = int(ui->m_nID);
    if (id <= 49215) {
        ui->SetRadio(para.justification == id - 49211);
        return;
    }
    const bool lines = para.lineSpacingUnits == Vireo::ParagraphStyle::kLines;
    const int spacing = !lines ? 0 : para.lineSpacing == 1.0 ? 49219 : para.lineSpacing == 2.0 ? 49220 : 0;
    ui->SetRadio(id == (spacing ? spacing : 49221));
}

// Layout mode with objects selected and nothing edited: the layout's own
// rules for changing them.
bool SelectedObjectsFormattable(TNDocWindow* doc)
{
    const auto& layout = doc ? doc->GetLayout() : nullptr;
    return MENU::gCurMenuKind == 3 && layout && Free() && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode
        && LayoutAccess(*doc) == int(Vireo::TNLayout::kFullAccess) && WritableFile(doc) && !SCRIPT_IsPaused()
        && layout->GetObjectStore().GetSelectedCount() > 0 && doc->GetSelectedPartIndex() < 0;
}

void UpdateTextFormat(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    TNAppSession* session = Session();
    TNDocWindow* doc = window && session ? session->GetUI().DocWindowOf(window) : nullptr;
    const Vireo::ActiveObjectBase* active = doc ? doc->GetDataEntryModel().GetActiveObject() : nullptr;
    if (In(ui->m_nID, 49216, 49218)) {
        // The vertical alignment of the selected objects' text, in layout mode.
        const auto& layout = doc ? doc->GetLayout() : nullptr;
        const bool layoutMode = MENU::gCurMenuKind == 3 && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode
            && layout && layout->GetLayoutAccess() == Vireo::TNLayout::kFullAccess && !SCRIPT_IsPaused();
        const Prop* prop = layoutMode ? doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextVertAlign) : nullptr;
        ui->Enable(prop && prop->GetApplicable());
        ui->SetRadio(prop && prop->GetApplicable() && !prop->GetMixed() && prop->GetValueUInt() == ui->m_nID - 49216);
        return;
    }
    const bool editing = MENU::gCurMenuKind == 3 && active && active->HasActiveText()
        && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveText
        && !active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify) && !SCRIPT_IsPaused();
    unsigned int id = ui->m_nID;
    if (!editing && (In(id, 49212, 49215) || In(id, 49219, 49221))) {
        UpdateTextObjectParagraph(doc, ui);
        return;
    }
    // Layout mode without edited text: the selected objects' text, where
    // they have text to format.
    const bool objects = !editing && !active && SelectedObjectsFormattable(doc);
    ui->Enable(editing || objects);
    if (!editing && !objects)
        return;
    if (IsTextSizeCommand(id)) {
        if (objects)
            ui->Enable(doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextSize)->GetApplicable());
        UpdateTextSize(*doc, ui);
        return;
    }
    // Other Colour is checked for a colour the colour menu does not show.
    if (id == 50264) {
        if (objects)
            ui->Enable(doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextColor)->GetApplicable());
        return;
    }
    if (id == 54284) {
        // A script or a key can act on a selection made since the last idle pass.
        doc->GetSelectionPropMgr().ReadTextProperties();
        const Prop* color = doc->GetSelectionPropMgr().GetPropGroup().GetProp(PropBase::kTextColor);
        ui->Enable(color->GetApplicable());
        ui->SetCheck(color->GetApplicable() && !color->GetMixed()
            && !ColorHandledByMacMenu(color->GetValueColor(), doc->GetLayout().get()));
        return;
    }
    if (In(id, 49219, 49221)) {
        // The radio mark names the edited paragraph's spacing.
        const Vireo::ParagraphStyle& para = doc->GetSelectionPropMgr().GetSelectionAttrs().GetParaStyle();
        const bool lines = para.lineSpacingUnits == Vireo::ParagraphStyle::kLines;
        const int spacing = !lines ? 0 : para.lineSpacing == 1.0 ? 49219 : para.lineSpacing == 2.0 ? 49220 : 0;
        ui->SetRadio(int(id) == (spacing ? spacing : 49221));
        return;
    }
    static constexpr PropBase::Key kStyleKeys[] = { PropBase::kTextStylePlain, PropBase::kTextStyleBold,
        PropBase::kTextStyleItalic, PropBase::kTextStyleUnderline, PropBase::kTextStyleWordUnderline,
        PropBase::kTextStyleDoubleUnderline, PropBase::kTextStyleCondensed, PropBase::kTextStyleExtended,
        PropBase::kTextStyleStrikethru, PropBase::kTextStyleSmallCaps, PropBase::kTextStyleUpperCase,
        PropBase::kTextStyleLowerCase, PropBase::kTextStyleTitleCase, PropBase::kTextStyleSuperscript,
        PropBase::kTextStyleSubscript };
    PropBase::Key key = In(id, 49197, 49211) ? kStyleKeys[id - 49197]
        : id == 49327 ? PropBase::kTextStyleHighlight : PropBase::kPgfAlignment;
    const Prop* prop = doc->GetSelectionPropMgr().GetPropGroup().GetProp(key);
    if (objects)
        ui->Enable(prop->GetApplicable());
    const bool on = !prop->GetMixed() && prop->GetApplicable()
        && (key == PropBase::kPgfAlignment ? prop->GetValueInt() == int32_t(id - 49211) : prop->GetValueBool());
    // Case and script are choices: a radio mark.
    if (In(id, 49207, 49211))
        ui->SetRadio(on);
    else
        ui->SetCheck(on);
}

bool IsTracedOnly(unsigned int id)
{
    if (XIndexedCmd_IsIndexed(id)) {
        for (unsigned int group : kTracedOnlyGroups)
            if (XIndexedCmd_Group(id) == group)
                return true;
        return false;
    }
    for (const Range& r : kTracedOnly)
        if (In(id, r.first, r.last))
            return true;
    return false;
}

}

bool IsUserSelectionWhileScriptRunning() { return MENU::gUserMenuUpdate && SCRIPT_IsRunning(); }

bool AllowModeSwitch(TNDocWindow* window)
{
    Vireo::TNWindowModel* target = AppCommandTarget(window);
    if (!target || MENU::gCurMenuKind != 3 || !FullAccess(target))
        return false;
    if (SCRIPT_IsPaused() && !SCRIPT_IsAbortable())
        return false;
    return !(MENU::gUserMenuUpdate && SCRIPT_IsRunning());
}

bool HasAccessToShowMenu(TNDocWindow* window, bool checkKind)
{
    Vireo::TNWindowModel* target = AppCommandTarget(window);
    if (!target || target->GetUserMode() != Vireo::DataEntryView::kLayoutMode)
        return false;
    if (checkKind && MENU::gCurMenuKind != 3 && MENU::gCurMenuKind != 5)
        return false;
    return LayoutAccess(*target) == Vireo::TNLayout::kFullAccess && WritableFile(target) && !(MENU::gUserMenuUpdate && SCRIPT_IsRunning());
}

bool AppServicePastingAllowed(TNDocWindow* window)
{
    Vireo::TNWindowModel* target = window ? AppCommandTarget(window) : nullptr;
    if (!target)
        return false;
    const Vireo::ActiveObjectBase* active = target->GetDataEntryModel().GetActiveObject();
    if (active && active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify))
        return false;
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

bool UndoRedoString_ReverseItemStringOrder() { return Vireo::DBResource::GetLocaleTypeOfResources() == 76; }

void SetUndoString(TNDocWindow* window, CMacCmdUI* ui, bool enabled, bool reversed)
{
    UndoRedoTitle(window ? AppCommandTarget(window) : nullptr, ui, enabled, reversed, false);
}

void SetRedoString(TNDocWindow* window, CMacCmdUI* ui, bool enabled, bool reversed)
{
    UndoRedoTitle(window ? AppCommandTarget(window) : nullptr, ui, enabled, reversed, true);
}

void AppUpdateCommand(TNDocWindow* window, CMacCmdUI* ui, bool scripted)
{
    int oldKind = MENU::gCurMenuKind;
    MENU::SetupMenuUpdate(window, !scripted);
    if (MENU::gCurMenuKind != oldKind)
        GlobalNeeds |= kNeedsMenuUpdate;
    ui->m_nID = MapProxyIDToRealID(ui->m_nID, window);
    unsigned int id = ui->m_nID;
    Vireo::TNWindowModel* target = AppCommandTarget(window);

    if (!window && !scripted) {
        if (!MENU::DoesMenuItemExist(id)) {
            ui->Enable(0);
            return;
        }
        bool editID = OneOf(id, { 49320, 49321, 57632, 57634, 57635, 57637, 57642 });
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
    if (In(id, 52052, 52151) || IsTracedOnly(id)) {
        ui->Enable(0);
        return;
    }
    if (id == kClearRecentFinds) {
        ui->Enable(ClientUserDataDirector::Get().UpdateThisCommand(target, id));
        return;
    }
    if (id == kSaveCurrentFind || id == kEditSavedFinds) {
        ui->Enable(MENU::gCurMenuKind == 3 && Free() && ClientUserDataDirector::Get().UpdateThisCommand(target, id));
        return;
    }
    if (IsTextFormatCommand(id)) {
        UpdateTextFormat(target, ui);
        return;
    }
    if (XIndexedCmd_IsIndexed(id)) {
        UpdateIndexed(target, ui);
        return;
    }
    int kind = MENU::gCurMenuKind;
    bool modal = IsModalMenuKind();
    bool document = kind == 3 && target;
    if (id == kDataViewerCommand) {
        const Vireo::TNWindowModel* from = target ? target : window;
        const auto* runtime
            = dynamic_cast<const ScriptRuntime*>(from ? from->GetFileUser().GetScriptRuntime() : gpScriptRuntime);
        ui->Enable(runtime && kind != 4 && kind != 7);
        ui->SetCheck(runtime && runtime->GetDataViewer());
        return;
    }
    if (id == 49153) {
        ui->Enable((kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6) && !SCRIPT_IsPaused() && !Busy());
        return;
    }
    if (OneOf(id, { 49302, 49290, 57670 })) {
        ui->Enable(1);
        return;
    }
    // Ignore, learn and check act on the word a context menu was opened on.
    if (OneOf(id, { 49303, 49305 })) {
        ui->Enable(SPELL_HasClickedWord());
        return;
    }
    if (id == 49304) {
        ui->Enable(SPELL_HasClickedWord() && SPELL_CanEditUserDict());
        return;
    }
    if (id >= 49162 && id <= 49167) {
        UpdateSpelling(target, ui);
        return;
    }
    // A help page opens only when the resources give its address.
    if (int16_t page = AppHelpPageOf(id)) {
        ui->Enable(!Res(page).empty());
        return;
    }
    // The mode items show the window's mode.
    static constexpr std::pair<unsigned int, int16_t> kModeItems[] = { { 49155, Vireo::DataEntryView::kBrowseMode },
        { 49157, Vireo::DataEntryView::kPreviewMode }, { 49158, Vireo::DataEntryView::kFindMode },
        { 49326, Vireo::DataEntryView::kBrowseMode }, { 49156, Vireo::DataEntryView::kLayoutMode } };
    for (auto [item, mode] : kModeItems) {
        if (id != item)
            continue;
        ui->SetRadio(target && target->GetUserMode() == mode);
        ui->Enable(AllowModeSwitch(window) && (id != 49156 || !(target->GetFlags() & 0xC)));
        return;
    }
    // The guide commands act on the guide last pressed in layout mode.
    if (In(id, 49405, 49407)) {
        TNAppSession* session = Session();
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free() && session
            && session->GetUI().IsLayoutEditCommandEnabled(*target, id));
        return;
    }
    // Group, lock, rotate, reorder, align, distribute and resize: layout mode's selection decides.
    if (In(id, 51176, 51179) || id == 51181 || In(id, 51182, 51185) || In(id, 51286, 51299)) {
        TNAppSession* session = Session();
        ui->Enable(document && Free() && session && session->GetUI().IsLayoutEditCommandEnabled(*target, id));
        return;
    }
    if (OneOf(id, { 51221, 51235, 51236, 51262, 51346, 51405, 51406, 51407, 51408, 51409, 51414, 51415, 51418, 51419, 51420, 51421, 51437, 51438, 51440, 51441, 54282, 54283 }) || In(id, 51263, 51271) || In(id, 51352, 51357)) {
        UpdateLayoutSelection(target, ui);
        return;
    }
    // The device guides: in layout mode; the custom one once its size is stored.
    if (In(id, 51392, 51395) || In(id, 51398, 51399) || id == 51401 || id == 51404 || In(id, 51422, 51423)) {
        uint32_t state = 0;
        int32_t width = -1, height = -1;
        if (id == 51401)
            CTNRegistry().ReadDeviceGuidePref(state, width, height);
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free()
            && (id != 51401 || (width > 0 && height > 0)));
        return;
    }
    // The layout tools: in layout mode, the current one checked.
    if (const int tool = ControlMgr::ToolOfCommand(id)) {
        auto* doc = document ? dynamic_cast<TNDocWindow*>(target) : nullptr;
        ui->SetCheck(doc && doc->GetControlMgr().GetCurrentTool() == tool);
        ui->Enable(doc && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free());
        return;
    }
    // Deleting, duplicating and setting up the layout and its parts: in layout mode, on a file that takes the change.
    if (id == 51162 || id == 51163 || id == 51164 || id == 51165) {
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free()
            && WritableFile(target) && LayoutAccess(*target) == int(Vireo::TNLayout::kFullAccess));
        return;
    }
    // Setting the tab order: the same, while no window is setting it already.
    if (id == 51188) {
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free()
            && WritableFile(target) && LayoutAccess(*target) == int(Vireo::TNLayout::kFullAccess)
            && !DialogSubject::IsInTabOrderSetup());
        return;
    }
    // Saving and reverting the layout: only edits in layout mode.
    if (id == 51174 || id == 51175) {
        ui->Enable(document && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode && Free()
            && target->HasStateFlag(Vireo::TNWindowModel::kStateLayoutChanged));
        return;
    }
    // Cancel: what the status area's Cancel button stops, a paused script
    // of this window's file that the user may cancel.
    if (id == 49159) {
        const Vireo::ScriptRuntimeBase* runtime = document ? gpScriptRuntime : nullptr;
        const Vireo::TNWindowModel* scriptWindow = runtime ? runtime->GetWindow(false) : nullptr;
        ui->Enable(document && Free() && runtime && runtime->IsScriptPaused() && runtime->IsUserAbort() && scriptWindow
            && &scriptWindow->GetFileUser() == &target->GetFileUser());
        return;
    }
    // Forgetting the selected part: while one is selected in layout mode.
    if (id == 50308) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        ui->Enable(doc && Free() && doc->GetUserMode() == Vireo::DataEntryView::kLayoutMode
            && doc->GetSelectedPartIndex() >= 0);
        return;
    }
    // Open the URL, play and redraw: the active object's own commands.
    if (OneOf(id, { 49170, 49251, 49253 })) {
        TNAppSession* session = Session();
        ui->Enable(document && Free() && session && session->GetUI().IsActiveObjectCommandEnabled(*target, id));
        return;
    }
    // The focus moves to the record field of a shown toolbar; layout mode and
    // kiosk windows have none.
    if (id == 49323) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        ui->Enable(doc && Free() && doc->GetUserMode() != Vireo::DataEntryView::kLayoutMode
            && doc->IsStatusAreaVisible() && !doc->HasKioskStyle());
        return;
    }
    // Customising: as the window's status toolbar allows it.
    if (id == 49322) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        ui->Enable(doc && Free() && doc->GetUserMode() != Vireo::DataEntryView::kLayoutMode && !doc->HasKioskStyle()
            && doc->GetWindowController() && doc->GetWindowController()->CanCustomizeStatusArea());
        return;
    }
    // The status toolbar: checked while it shows; a user cannot show or hide a locked one.
    if (id == 49173) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        const bool guard = doc && Free();
        ui->SetCheck(guard && doc->IsStatusAreaVisible());
        ui->Enable(guard && !(MENU::gUserMenuUpdate && doc->IsStatusLocked())
            && !doc->HasFlag(Vireo::TNWindowModel::kFlagCard));
        return;
    }
    if (id == 49174) {
        ui->Enable(document && Free() && target->HasFlag(Vireo::TNWindowModel::kFlagZoomable));
        return;
    }
    // Quick find by keyboard or mouse focuses the toolbar's field: only while it shows.
    if (OneOf(id, { 49328, 49329 })) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        DocWinControllerMac* controller = doc ? doc->GetWindowController() : nullptr;
        ui->Enable(controller && Free() && controller->IsQuickFindControlVisible());
        return;
    }
    // Ruler units: the window's units marked (49179 centimetres, 49180 inches, 49181 points).
    if (In(id, 49179, 49181) || id == 49331) {
        static constexpr int16_t kUnits[] = { 1, 0, 2 };
        if (id != 49331)
            ui->SetRadio(document && target->GetRulerUnits() == kUnits[id - 49179]);
        ui->Enable(document);
        return;
    }
    // The find operators pop-up: in find mode while the status area shows.
    if (id == 49236) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        ui->Enable(doc && Free() && doc->GetUserMode() == Vireo::DataEntryView::kFindMode && doc->IsStatusAreaVisible());
        return;
    }
    // The text ruler of the window's layout, in browse and find mode.
    if (id == 50200) {
        const int16_t mode = document ? target->GetUserMode() : int16_t(Vireo::DataEntryView::kLayoutMode);
        const auto& layout = document ? target->GetLayout() : nullptr;
        ui->SetCheck(layout && (layout->GetPrintFlags() & Vireo::TNLayout::kTextRuler));
        ui->Enable(layout && Free() && LayoutAccess(*target) != Vireo::TNLayout::kNoAccess
            && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode));
        return;
    }
    // The system's formats: in browse and find mode, where the file's formats differ.
    if (id == 50201) {
        const int16_t mode = document ? target->GetUserMode() : int16_t(Vireo::DataEntryView::kLayoutMode);
        const bool base = document && Free() && LayoutAccess(*target) != Vireo::TNLayout::kNoAccess
            && (mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kFindMode);
        ui->SetCheck(document && target->HasStateFlag(Vireo::TNWindowModel::kStateSystemFormats));
        ui->Enable(base && target->GetFileUser().HasStateFlag(Vireo::TNFileUser::kStateForeignFormats)
            && !target->HasFlag(Vireo::TNWindowModel::kFlagCard));
        return;
    }
    // The formatting bar: checked while shown; from the View menu in browse
    // and layout mode, each of which keeps its own setting.
    if (id == 50204 || id == 51228) {
        TNAppSession* session = Session();
        TNDocWindow* doc = document && session ? session->GetUI().DocWindowOf(target) : nullptr;
        const bool guard = doc && Free();
        const int16_t mode = guard ? doc->GetUserMode() : int16_t(Vireo::DataEntryView::kPreviewMode);
        ui->SetCheck(guard && doc->IsFormattingBarVisible());
        ui->Enable(guard
            && (id == 51228 || mode == Vireo::DataEntryView::kBrowseMode || mode == Vireo::DataEntryView::kLayoutMode));
        return;
    }
    // Importing records into the window's table and exporting its found set, in browse mode.
    if (id == 50170 || id == 50218 || id == 50219 || id == 50220 || id == 50167 || id == 50281) {
        ui->Enable(document && Free() && target->GetUserMode() == Vireo::DataEntryView::kBrowseMode);
        return;
    }
    // The active field's contents: a container field that may change takes
    // a file or picture (audio, video and PDF need an interactive container);
    // any active field exports.
    if (OneOf(id, { 50216, 50217, 50257, 50301, 50302 })) {
        const Vireo::ActiveObjectBase* active = document ? target->GetDataEntryModel().GetActiveObject() : nullptr;
        const int16_t kind = active ? active->GetActiveKind() : int16_t(Vireo::ActiveObjectBase::kActiveNothing);
        const bool writable = active && !active->HasFlag(Vireo::ActiveObjectBase::kFlagNoModify);
        const bool browsing = document && Free() && target->GetUserMode() == Vireo::DataEntryView::kBrowseMode;
        bool on = false;
        if (id == 50217)
            on = active && active->GetField();
        else if (id == 50216 || id == 50257)
            on = writable
                && (kind == Vireo::ActiveObjectBase::kActiveContainer || kind == Vireo::ActiveObjectBase::kActiveWebContainer);
        else
            on = writable && kind == Vireo::ActiveObjectBase::kActiveWebContainer;
        // In layout mode a picture or PDF goes onto the layout.
        const bool layout = document && Free() && target->GetUserMode() == Vireo::DataEntryView::kLayoutMode
            && (id == 50257 || id == 50302);
        ui->Enable(layout || (browsing && on));
        return;
    }
    if (OneOf(id, { 49306, 49325 })) {
        ui->Enable(0);
        return;
    }
    if (OneOf(id, { 49311, 57664, 51402 })) {
        ui->Enable(!modal);
        return;
    }
    if (id == 51329) {
        ui->Enable(!modal);
        ui->SetCheck(InspectorUI::GetInstance().IsEnabled());
        return;
    }
    if (id == 49289) {
        CTNNovaApp* app = App();
        ui->Enable(!(app && app->GetNoUpdateNotification()) && !modal);
        return;
    }
    if (id == 49365) {
        ui->Enable(!modal && !Busy() && !SCRIPT_IsPaused() && NoModalWindow());
        return;
    }
    if (id == 51330) {
        ui->Enable(InspectorUI::GetInstance().IsEnabled() && !modal);
        return;
    }
    if (OneOf(id, { 49249, 49250, 49296 }) || In(id, 50225, 50227) || In(id, 51283, 51285)) {
        UpdateNavigation(target, ui);
        return;
    }
    if (OneOf(id, { 49254, 49255 })) {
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
    if (In(id, 49273, 49279)) {
        UpdateFindReplace(target, ui);
        return;
    }
    if (IsRecordsID(id)) {
        UpdateRecords(target, ui);
        return;
    }
    if (id == 49402) {
        ui->Enable(!modal);
        return;
    }
    if (In(id, 53152, 54151)) {
        ui->Enable(document && FullAccess(target) && Free());
        return;
    }
}

bool AppCommandEnabled(TNDocWindow* window, unsigned int id, bool scripted)
{
    CMacTestCmdUI ui;
    ui.m_nID = id;
    bool judgeAsRunning = scripted && SCRIPT_IsPaused();
    if (judgeAsRunning)
        SCRIPT_SetIgnorePause(true);
    AppUpdateCommand(window, &ui, scripted);
    if (judgeAsRunning)
        SCRIPT_SetIgnorePause(false);
    return ui.m_bEnabled;
}
