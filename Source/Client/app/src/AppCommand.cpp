#include "app/AppCommand.h"
#include "app/AboutBox.h"
#include "app/CFileRecover.h"
#include "app/ClientUserDataDirector.h"

#include "app/ActiveSort.h"

#include "app/AppUpdateCommand.h"
#include "app/CAppPrefSheet.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/PageFormatDialog.h"
#include "app/RecordRelookup.h"
#include "app/TNDocPrintDialog.h"
#include "files/OpenMgr.h"
#include "files/SaveACopy.h"
#include "app/ScriptMenuCommand.h"
#include "app/ScriptState.h"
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
#include "scripts/UserCommandEvent.h"
#include "text/SPELL.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "Stratum/DBData.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNEngineRowSet.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <string>

namespace {

struct Range {
    unsigned int first, last;
    const char* handler;
};

// The switch by handler, after alias mapping; ids in no range have no
// action.
const Range kSwitch[] = {
    { 49153, 49154, "DoPrefs" },
    { 49155, 49158, "RecordsAndModes" }, { 49326, 49326, "RecordsAndModes" },
    { 49159, 49159, "DoKeyMenu" }, { 49173, 49174, "DoKeyMenu" }, { 49249, 49250, "DoKeyMenu" },
    { 49322, 49323, "DoKeyMenu" }, { 49328, 49329, "DoKeyMenu" }, { 50166, 50166, "DoKeyMenu" },
    { 50204, 50204, "DoKeyMenu" }, { 50225, 50226, "DoKeyMenu" }, { 51228, 51228, "DoKeyMenu" },
    { 51283, 51284, "DoKeyMenu" },
    { 49160, 49160, "DoFile" }, { 49169, 49169, "DoFile" }, { 49171, 49171, "DoFile" }, { 49222, 49224, "DoFile" },
    { 49271, 49271, "DoFile" }, { 49299, 49299, "DoFile" }, { 49309, 49309, "DoFile" }, { 49332, 49364, "DoFile" },
    { 49369, 49369, "DoFile" }, { 50152, 50152, "DoFile" }, { 50408, 50408, "DoFile" }, { 50410, 50410, "DoFile" },
    { 57600, 57602, "DoFile" }, { 57606, 57607, "DoFile" },
    { 49162, 49167, "DoSpell" }, { 49303, 49305, "DoSpell" },
    { 49168, 49168, "DoEdit" }, { 49182, 49182, "DoEdit" }, { 49245, 49245, "DoEdit" }, { 49320, 49321, "DoEdit" },
    { 50156, 50156, "DoEdit" }, { 50212, 50212, "DoEdit" }, { 50304, 50307, "DoEdit" }, { 57632, 57632, "DoEdit" },
    { 57634, 57635, "DoEdit" }, { 57637, 57637, "DoEdit" }, { 57642, 57643, "DoEdit" },
    { 49170, 49170, "ActiveObject" }, { 49251, 49251, "ActiveObject" }, { 49253, 49253, "ActiveObject" },
    { 49175, 49178, "TextSize" }, { 49184, 49196, "TextSize" }, { 49225, 49226, "TextSize" },
    { 49179, 49181, "RulerUnits" },
    { 49197, 49211, "TextStyle" }, { 49327, 49327, "TextStyle" },
    { 49212, 49221, "Paragraph" },
    { 49236, 49236, "SymbolPopup" },
    { 49242, 49244, "PasteInsert" }, { 49246, 49248, "PasteInsert" }, { 51229, 51234, "PasteInsert" },
    { 51251, 51251, "PasteInsert" },
    { 51314, 51314, "PasteInsert" }, { 51347, 51347, "PasteInsert" }, { 51362, 51362, "PasteInsert" },
    { 51421, 51421, "PasteInsert" }, { 51437, 51437, "PasteInsert" }, { 51441, 51441, "PasteInsert" },
    { 49254, 49255, "Zoom" },
    { 49273, 49279, "DoFindReplace" },
    { 49287, 49287, "DoSharing" }, { 49291, 49291, "DoSharing" }, { 49293, 49293, "DoSharing" },
    { 49413, 49413, "DoSharing" }, { 49415, 49415, "DoSharing" },
    { 49296, 49296, "GotoSpecify" }, { 50227, 50227, "GotoSpecify" }, { 51285, 51285, "GotoSpecify" },
    { 49311, 49311, "QuickStart" },
    { 49312, 49312, "HelpPage" }, { 49314, 49314, "HelpPage" }, { 49316, 49317, "HelpPage" },
    { 49366, 49367, "HelpPage" }, { 49403, 49403, "HelpPage" }, { 50268, 50268, "HelpPage" },
    { 49330, 49330, "QuickFind" }, { 49331, 49331, "CycleRulerUnits" }, { 49402, 49402, "ShowFolder" },
    { 49405, 49407, "Guides" }, { 51392, 51395, "DeviceGuides" }, { 51398, 51399, "DeviceGuides" },
    { 51401, 51401, "DeviceGuides" }, { 51404, 51404, "DeviceGuides" }, { 51422, 51423, "DeviceGuides" }, { 51176, 51179, "Arrange" }, { 51181, 51181, "Arrange" }, { 51182, 51185, "Arrange" }, { 51286, 51299, "Arrange" }, { 49409, 49409, "ManageThemes" },
    { 51187, 51187, "ManageLayouts" }, { 51222, 51222, "ManageCustomMenus" },
    { 50155, 50155, "RecordsAndModes" }, { 50157, 50165, "RecordsAndModes" }, { 50171, 50172, "RecordsAndModes" },
    { 50190, 50192, "RecordsAndModes" }, { 50195, 50199, "RecordsAndModes" }, { 50209, 50211, "RecordsAndModes" },
    { 50213, 50215, "RecordsAndModes" }, { 50224, 50224, "RecordsAndModes" }, { 50234, 50235, "RecordsAndModes" },
    { 50167, 50167, "DoImportExport" }, { 50170, 50170, "DoImportExport" }, { 50218, 50220, "DoImportExport" },
    { 50281, 50282, "DoImportExport" }, { 50285, 50285, "DoImportExport" },
    { 50200, 50201, "DoBrowseFormat" },
    { 50206, 50208, "TableView" }, { 50237, 50241, "TableView" }, { 50244, 50255, "TableView" },
    { 50283, 50283, "TableView" }, { 50290, 50294, "TableView" },
    { 50216, 50217, "DoFieldImportExport" }, { 50257, 50257, "DoFieldImportExport" },
    { 50301, 50302, "DoFieldImportExport" },
    { 50222, 50223, "SortByField" }, { 50228, 50230, "FindMatching" },
    { 50233, 50233, "HandleFindCommand" }, { 51322, 51323, "HandleFindCommand" },
    { 50264, 50264, "DefaultTextColor" },
    { 50269, 50269, "DoWindows" }, { 50279, 50280, "DoWindows" }, { 57648, 57652, "DoWindows" },
    { 50308, 50308, "ForgetPart" },
    { 51162, 51165, "DoLayout" }, { 51174, 51175, "DoLayout" }, { 51188, 51188, "DoLayout" }, { 51221, 51221, "LAY_HandleCommand" }, { 54282, 54283, "LAY_HandleCommand" },
    { 51235, 51236, "LAY_HandleCommand" }, { 51263, 51268, "LAY_HandleCommand" }, { 51269, 51271, "LAY_HandleCommand" },
    { 51352, 51357, "LAY_HandleCommand" }, { 51346, 51346, "LAY_HandleCommand" },
    { 51405, 51409, "LAY_HandleCommand" }, { 51420, 51420, "LAY_HandleCommand" }, { 51414, 51415, "LAY_HandleCommand" }, { 51418, 51419, "LAY_HandleCommand" },
    { 51240, 51243, "LayoutTool" }, { 51246, 51247, "LayoutTool" }, { 51248, 51249, "LayoutTool" },
    { 51262, 51262, "PartDialog" }, { 51438, 51438, "LAY_HandleCommand" }, { 51439, 51439, "LayoutCommands" },
    { 51440, 51440, "LAY_HandleCommand" }, { 54284, 54284, "TextColorDialog" },
    { 57664, 57664, "AboutBox" },
    { 49256, 49256, "NoAction" }, { 49289, 49289, "NoAction" }, { 49410, 49412, "NoAction" },
    { 49414, 49414, "NoAction" }, { 49440, 49440, "NoAction" }, { 51328, 51328, "NoAction" }, { 51329, 51330, "Inspector" },
};

struct Alias {
    unsigned int alias, real;
};

const Alias kAliases[] = {
    { 49280, 49273 }, { 49281, 49274 }, { 49282, 49275 }, { 49283, 49276 }, { 49284, 49277 }, { 49285, 49278 },
    { 49286, 49279 }, { 49300, 49249 }, { 49301, 49250 }, { 50231, 50225 }, { 50232, 50226 }, { 50270, 49197 },
    { 50271, 49198 }, { 50272, 49199 }, { 50273, 49200 }, { 50274, 49212 }, { 50275, 49213 }, { 50276, 49214 },
    { 50277, 49215 }, { 50278, 49162 }, { 51180, 51154 }, { 51256, 51319 }, { 51306, 51283 }, { 51307, 51284 },
    { 51308, 51286 }, { 51309, 51288 }, { 51310, 51289 }, { 51311, 51291 }, { 51358, 51187 },
};

// Handlers that act without a document window.
bool WorksWithoutWindow(const std::string& handler)
{
    return handler == "DoPrefs" || handler == "DoFile" || handler == "DoEdit" || handler == "DoSpell"
        || handler == "DoFindReplace" || handler == "DoSharing" || handler == "QuickStart" || handler == "HelpPage"
        || handler == "ShowFolder" || handler == "ManageThemes" || handler == "DoImportExport"
        || handler == "DoBrowseFormat" || handler == "DoFieldImportExport" || handler == "SortByField"
        || handler == "HandleFindCommand" || handler == "DoWindows" || handler == "AboutBox"
        || handler == "NoAction" || handler == "DefaultTextColor" || handler == "Inspector";
}

std::filesystem::path ApplicationFolder()
{
    if (!CTNNovaApp::sApplicationFolder.empty())
        return CTNNovaApp::sApplicationFolder;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

bool gInAboutBox = false;
constexpr int kOpenPanelOptions = 130;
constexpr int kRemotePanelOption = 0x0008;

void Trace(const char* handler, unsigned int id) { SHELL_Trace(std::string("Cmd:") + handler + ":" + std::to_string(id)); }

CTNNovaApp* App() { return static_cast<CTNNovaApp*>(gCMacApp); }

TNAppSession* Session()
{
    CTNNovaApp* app = App();
    return app ? app->GetSession() : nullptr;
}

// Clears the in-a-command bit on every way out.
struct InCommand {
    InCommand() { GlobalNeeds |= kNeedsInCommand; }
    ~InCommand() { GlobalNeeds &= uint8_t(~kNeedsInCommand); }
};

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
    int position = layouts.GetLayoutIndex(window.GetLayoutKey());
    for (int step = 0; step < count; ++step) {
        position += forward ? 1 : -1;
        if (position < 1 || position > count)
            return {};
        Vireo::TNLayout::Key key = layouts.GetLayoutKey(position);
        if (key && !layouts.IsLayoutHidden(key))
            return window.GotoLayout(key);
    }
    return {};
}

bool KeyMenu(Vireo::TNWindowModel& window, unsigned int id)
{
    if (id == 51283 || id == 51284) {
        ShowError(StepLayout(window, id == 51283));
        return true;
    }
    TNAppSession* session = Session();
    if (session && session->GetUI().DoDocWindowCommand(window, id))
        return true;
    // Without the status area the book moves over the window's rows itself.
    if (id == 49249 || id == 49250 || id == 50225 || id == 50226) {
        int64_t index = window.GetCursor() + (id == 49249 || id == 50225 ? 1 : -1);
        if (index >= 0 && index < window.GetRowCount())
            ShowError(window.GotoRecord(index));
        return true;
    }
    Trace("DoKeyMenu", id);
    return true;
}

Vireo::Error SetMode(Vireo::TNWindowModel& window, int16_t mode) { return window.SetUserMode(mode); }

Vireo::Error DeleteRecord(Vireo::TNWindowModel& window, bool ask)
{
    // A request goes without asking.
    if (window.GetUserMode() == Vireo::DataEntryView::kFindMode)
        return window.GetDataEntryModel().DeleteRow();
    if (!window.GetCurrentRecordID())
        return Vireo::Error(3);
    if (ask && window.ConfirmRequest(50235) != 1)
        return {};
    return window.GetDataEntryModel().DeleteRow();
}

Vireo::Error DeletePortalRow(Vireo::TNWindowModel& window, bool ask)
{
    if (ask && window.ConfirmRequest(50234) != 1)
        return {};
    return window.GetDataEntryModel().DeletePortalRow();
}

// Drops the edits of the record, or in find mode of the request; asks
// first when there is something to drop.
void Revert(Vireo::TNWindowModel& window, bool ask)
{
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    if (!entry.HasEditsToRevert()) {
        entry.ExitObject(false);
        return;
    }
    if (ask && window.ConfirmRequest(50160) != 1)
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
    if (index < 0 || size_t(index) >= requests.size())
        return Vireo::Error(3);
    const Vireo::DBFindRequest request = requests[size_t(index)];
    if (Vireo::Error e = window.SetUserMode(Vireo::DataEntryView::kBrowseMode))
        return e;
    if (Vireo::Error e = entry.CreateRow())
        return e;
    auto* rows = dynamic_cast<Vireo::TNEngineRowSet*>(window.GetRowSet().get());
    const uint64_t rid = window.GetCurrentRecordID();
    if (!rows || !rid)
        return Vireo::Error(3);
    Vireo::DBTableProxy& proxy = rows->GetProxy();
    Vireo::DBSchema& schema = window.GetFileUser().GetSchema();
    for (const Vireo::DBFindRequest::Criterion& c : request.criteria) {
        Vireo::DBFieldDefinition def;
        if (c.occurrence || schema.GetFieldDefinition(proxy.GetTable(), c.field, def)
            || def.kind != Vireo::DBFieldDefinition::kNormal || c.repetition < 1 || c.repetition > def.repetitions)
            continue;
        Vireo::DBData value;
        if (value.SetAsText(c.text, def.dataType))
            continue;
        if (Vireo::Error e = proxy.SetField(rid, c.field, c.repetition, value))
            return e;
    }
    window.NotifyRecordChange(window.GetLayoutTable(), rid);
    window.OnDataChange(rid);
    return {};
}

void RecordsAndModes(Vireo::TNWindowModel& window, unsigned int id, bool confirm)
{
    using View = Vireo::DataEntryView;
    Vireo::DataEntryModel& entry = window.GetDataEntryModel();
    // Delete means the portal row when a whole row is selected.
    if (const Vireo::ActiveObjectBase* active = entry.GetActiveObject();
        id == 50158 && active && active->GetKind() == Vireo::ActiveObjectBase::kPortalRowObject)
        id = 50234;
    if (id == 50158 || id == 50159)
        if (Vireo::ActiveObjectBase* active = entry.GetActiveObject(); active && active->ExitNonDataEntry())
            return;
    bool ask = confirm && !XKeyState(58);
    Vireo::Error error;
    switch (id) {
    case 49155:
        error = SetMode(window, View::kBrowseMode);
        break;
    case 49156:
        if (window.GetFlags() & 0xC)
            error = Vireo::Error(3);
        else
            error = SetMode(window, View::kLayoutMode);
        break;
    case 49157:
        error = SetMode(window, View::kPreviewMode);
        break;
    case 49158:
    case 50171:
        error = SetMode(window, View::kFindMode);
        break;
    case 49326:
        if (window.GetPreviousMode() <= View::kPreviewMode)
            error = SetMode(window, window.GetPreviousMode());
        break;
    case 50155:
        window.RefreshWindow();
        break;
    case 50157:
    case 50209:
        error = entry.CreateRow();
        // What is typed next goes into the new record's (request's) first field.
        if (!error && !entry.GetActiveObject())
            if (Vireo::Error entered = entry.GotoNextObject(true); entered && entered.Code() != 108)
                error = entered;
        break;
    case 50192:
        error = NewRecordFromRequest(window);
        break;
    case 50158:
    case 50211:
    case 50235:
        error = DeleteRecord(window, ask);
        break;
    case 50234:
        error = DeletePortalRow(window, ask);
        break;
    case 50159: {
        // Asked only when no script trigger is running, Option or not.
        bool askAll = !gpScriptRuntime || !gpScriptRuntime->FindTriggerState(false);
        if (askAll && window.ConfirmRequest(50159) != 1)
            break;
        while (!error && window.GetRowSet() && window.GetRowSet()->GetRowCount() > 0)
            error = entry.DeleteRow();
        break;
    }
    case 50161:
    case 50210:
        error = entry.DuplicateRow();
        break;
    case 50165:
        error = entry.FindOmittedRecords();
        break;
    case 50190: {
        Vireo::Task task(&TNTaskHandler::GetDefaultHandler(), kReplaceFieldContentsTask, true);
        task.Begin();
        error = entry.ReplaceFieldContents([&task](int64_t done, int64_t total) {
            task.SetRange(0, total);
            return task.Step(done);
        });
        // The report names how many records were passed over.
        if (error.Code() == Vireo::DataEntryModel::kSkippedRecords) {
            TNError::HandleError(TNError(error));
            error = {};
        }
        break;
    }
    case 50213:
        error = entry.UnsortRecords();
        break;
    case 50195:
        // A cancelled question has nothing to report.
        if (error = RelookupRecords(window); error.Code() == 1)
            error = {};
        break;
    case 50162:
        error = entry.OmitRecord();
        break;
    case 50163:
        error = entry.OmitMultiple();
        break;
    case 50160:
    case 50224:
        Revert(window, confirm);
        break;
    case 50164:
        error = entry.ShowAllRecords();
        break;
    case 50196:
        error = entry.SortRecords();
        break;
    case 50197:
    case 50198:
    case 50199:
        error = window.SetViewStyle(int16_t(id - 50197));
        break;
    case 50172:
    case 50214:
    case 50215:
        KeyMenu(window, id);
        return;
    default:
        Trace("RecordsAndModes", id);
        return;
    }
    if (UserCommandEvent::QueueIfDeferred(&window, error, id))
        return;
    if (error.Code() == 200)
        error = Vireo::Error(2004);
    else if (error.Code() == 301)
        error = Vireo::Error(2003);
    ShowError(error);
}

// With countHidden the position counts the hidden scripts too; the menus
// pass false, their positions being of the scripts they show.
void RunScriptAt(Vireo::TNWindowModel* window, int position, bool countHidden)
{
    if (!window || !gpScriptRuntime)
        return;
    Vireo::TNScript::Key key = window->GetFileUser().GetScriptCatalog().GetScriptKey(position + 1, !countHidden);
    if (!key)
        return;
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
    if (App() && App()->GetNoNewDatabases()) {
        ShowError(Vireo::Error(2022));
        return;
    }
    std::filesystem::path path;
    if (!session->GetUI().AskOpenFilePath(kOpenPanelOptions | (remote ? kRemotePanelOption : 0), path))
        return;
    Vireo::DBError error;
    if (!CTNNovaApp::OpenDatabaseWindow(path, error, {}, {}, false, true))
        session->HandleError(error);
}

// The application's preferences, or the file options of the window's file.
void DoPrefs(Vireo::TNWindowModel* window, unsigned int id)
{
    if (id == 49153) {
        EditPreferences(0, nullptr);
        return;
    }
    if (auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr)
        file->EditPreferences();
}

constexpr uint32_t kLineWidthGroup = 0x20, kFillColorGroup = 0x21, kLineColorGroup = 0x22, kTextColorGroup = 0x23,
                   kLineStyleGroup = 0x24;
constexpr uint32_t kNamedStyleGroup = 28;

void HandleIndexed(Vireo::TNWindowModel* window, unsigned int id)
{
    uint32_t group = XIndexedCmd_Group(id);
    switch (group) {
    case 0:
    case 7: {
        int position = 0;
        if (SMC_DecodeScriptCommand(id, position))
            RunScriptAt(window, position, false);
        return;
    }
    case 6: {
        auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
        if (!file)
            return;
        uint32_t key = file->LayoutKeyAtMenuIndex(int(XIndexedCmd_Index(id)), false);
        ShowError(key ? window->GotoLayout(key) : Vireo::Error(101));
        return;
    }
    case 8:
    case 39:
        DoWindows(DocWindowOf(window), id);
        return;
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
        if (window)
            Trace("IndexedGroup", id);
        return;
    }
}

}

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

const char* AppCommandHandlerName(unsigned int id)
{
    for (const Range& r : kSwitch)
        if (id >= r.first && id <= r.last)
            return r.handler;
    return "";
}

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

bool AppExecuteCommand(TNDocWindow* window, unsigned int id, bool scripted, bool confirm)
{
    InCommand inCommand;
    bool toMap = id == 57649 || id == 57650 || id == 57651 || id == 57652 || id == 57665 || id == 57670
        || (id >= 50652 && id <= 51151);
    if (toMap) {
        CTNNovaApp* app = App();
        if (!app)
            return false;
        if (id == 57665 && app->GetSession() && app->GetSession()->GetLastModalDocWnd())
            return false;
        if (id != 57665 && !AppCommandEnabled(window, id, scripted))
            return false;
        if (id == 57649)
            Trace("DoWindows", id);
        return app->OnCmdMsg(id, 0, nullptr, nullptr);
    }
    if (id >= 52152 && id <= 53151)
        return CocoaResponderChain::TryToPerformCommand(id);
    if (!AppCommandEnabled(window, id, scripted))
        return false;
    // A pending trigger action runs first; it may close the given window.
    if (!IsModalMenuKind() && SCRIPT_IsTriggerPending() && !SCRIPT_IsRunning()) {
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

int16_t AppHelpPageOf(unsigned int id)
{
    switch (id) {
    case 49312: return 1154;
    case 49314: return 1161;
    case 49316: return 1163;
    case 49317: return 1153;
    case 49366: return 1152;
    case 49367: return 1156;
    case 49403: return 511;
    case 50268: return 1155;
    default: return 0;
    }
}

int CmdToPtSizeIndex(unsigned int id)
{
    static constexpr unsigned int kSizeCommands[] = { 49184, 49185, 49186, 49187, 49225, 49188, 49226, 49189, 49190,
        49191, 49192, 49193, 49194 };
    const auto* it = std::find(std::begin(kSizeCommands), std::end(kSizeCommands), id);
    return it == std::end(kSizeCommands) ? -1 : int(it - std::begin(kSizeCommands)) + 1;
}

bool AppExecuteCommand_Wrapper(TNDocWindow* window, unsigned int id, bool scripted, bool confirm)
{
    return AppExecuteCommand(window, id, scripted, confirm);
}

void AppHandleCommand(TNDocWindow* window, unsigned int id, bool confirm)
{
    if (TNAppSession* session = Session())
        session->NoteUserActivity();
    Vireo::TNWindowModel* target = AppCommandTarget(window);
    if (TNCustomMenuBar::IsCustomID(id)) {
        TNCustomMenusDirector* director = TNCustomMenusDirector::Existing();
        if (TNCustomMenuBar* bar = director ? director->GetCustomMenuBar() : nullptr)
            if (bar->AppHandleCommand(DocWindowOf(target), id))
                return;
    }
    id = MapProxyIDToRealID(id);
    if (!window && CocoaResponderChain::TryToPerformCommand(id))
        return;
    if (XIndexedCmd_IsIndexed(id)) {
        HandleIndexed(target, id);
        return;
    }
    if (id == kDataViewerCommand) {
        Vireo::TNWindowModel* from = target ? target : window;
        if (auto* runtime
            = dynamic_cast<ScriptRuntime*>(from ? from->GetFileUser().GetScriptRuntime() : gpScriptRuntime)) {
            if (runtime->GetDataViewer())
                runtime->CloseDataViewer();
            else
                CDataViewerSheet::Open(*runtime, XGetAppRegistry());
        }
        return;
    }
    std::string handler = AppCommandHandlerName(id);
    if (handler.empty())
        return;
    if (!target && !WorksWithoutWindow(handler))
        return;
    if (handler == "DoFile") {
        DoFile(nullptr, DocWindowOf(target), id);
        return;
    }
    if (handler == "DoWindows" && IsWindowMenuCommand(id)) {
        DoWindows(DocWindowOf(target), id);
        return;
    }
    if (handler == "DoPrefs") {
        DoPrefs(target, id);
        return;
    }
    if (handler == "RecordsAndModes") {
        RecordsAndModes(*target, id, confirm);
        return;
    }
    if (handler == "DoKeyMenu" || handler == "Zoom") {
        KeyMenu(*target, id);
        return;
    }
    if (handler == "AboutBox") {
        if (gInAboutBox)
            return;
        gInAboutBox = true;
        ShowAboutBox();
        gInAboutBox = false;
        return;
    }
    if (handler == "NoAction" || handler == "DoSharing")
        return;
    if (handler == "Inspector") {
        InspectorUI& inspector = InspectorUI::GetInstance();
        if (id == 51329)
            inspector.ToggleEnabled();
        else
            inspector.NewInspector();
        return;
    }
    if (handler == "HandleFindCommand") {
        ClientUserDataDirector::Get().HandleThisCommand(target, id);
        return;
    }
    if (handler == "FindMatching") {
        Vireo::DataEntryModel::MatchMode mode = id == 50229 ? Vireo::DataEntryModel::kMatchConstrain
            : id == 50230                                   ? Vireo::DataEntryModel::kMatchExtend
                                                            : Vireo::DataEntryModel::kMatchNew;
        Vireo::Error error = target->GetDataEntryModel().FindMatchingRecords(mode);
        if (!UserCommandEvent::QueueIfDeferred(target, error, id))
            ShowError(error);
        return;
    }
    // The record (browse, preview), request or layout number.
    if (handler == "GotoSpecify") {
        if (TNDocWindow* doc = DocWindowOf(target))
            doc->DoGotoSpecifyRecord();
        return;
    }
    if (handler == "ForgetPart") {
        if (TNDocWindow* doc = DocWindowOf(target))
            doc->SetSelectedPartIndex(-1);
        return;
    }
    if (handler == "SortByField") {
        if (target)
            ACTIVE_HandleSortCommand(*target, id);
        return;
    }
    if (handler == "QuickStart") {
        // The copies are new files: the check shows 2022 where none may be made.
        if (OpenMgr::MayMakeNewDatabases())
            OpenQuickStartDatabase(true);
        return;
    }
    if (handler == "HelpPage") {
        TNOpenHelpWebPage(true, AppHelpPageOf(id));
        return;
    }
    if (handler == "ShowFolder") {
        OpenFolderInFinder(ApplicationFolder().string());
        return;
    }
    if (handler == "ManageThemes") {
        if (auto* file = target ? dynamic_cast<TNAppFileUser*>(&target->GetFileUser()) : nullptr)
            ShowError(DoManageThemesDialog(*file));
        return;
    }
    if (handler == "ManageCustomMenus") {
        if (target)
            ShowError(DoManageCustomMenusDialog(target->GetFileUser()));
        return;
    }
    if (handler == "ManageLayouts") {
        if (auto* file = target ? dynamic_cast<TNAppFileUser*>(&target->GetFileUser()) : nullptr)
            ManageLayoutsManager::TheManager().ShowDialog(*file);
        return;
    }
    // Ruler units: 49179 centimetres, 49180 inches, 49181 points.
    if (handler == "RulerUnits" || handler == "CycleRulerUnits") {
        TNDocWindow* doc = DocWindowOf(target);
        if (!doc)
            return;
        if (handler == "CycleRulerUnits") {
            RULER_CycleUnits(*doc);
            return;
        }
        static constexpr int16_t kUnits[] = { 1, 0, 2 };
        doc->SetRulerUnits(kUnits[id - 49179]);
        doc->InvalRulerArea();
        RULER_InvalTextRuler(*doc, false);
        return;
    }
    if (handler == "SymbolPopup") {
        if (TNDocWindow* doc = DocWindowOf(target))
            doc->InvokeSymbolPopup();
        return;
    }
    // Use System Formats, once the active field is left.
    if (handler == "DoBrowseFormat" && id == 50201) {
        TNDocWindow* doc = DocWindowOf(target);
        Vireo::ActiveObjectBase* active = doc ? doc->GetDataEntryModel().GetActiveObject() : nullptr;
        if (!doc || (active && active->ExitNonDataEntry()))
            return;
        doc->SetUseSystemFormats(true, false);
        return;
    }
    if (handler == "TableView" && TNDocWindow::IsTableCommand(id)) {
        if (TNDocWindow* doc = DocWindowOf(target))
            doc->DoTableCommand(id);
        return;
    }
    // Editing, inserting, quick find and find/replace act on the window's active object
    // and status area, which live above the shell.
    bool inserts = handler == "PasteInsert";
    bool formats = handler == "TextStyle" || handler == "Paragraph" || handler == "TextSize"
        || handler == "DefaultTextColor" || handler == "TextColorDialog"
        || (handler == "DoBrowseFormat" && id == 50200);
    bool imports = handler == "DoImportExport" && (id == 50170 || id == 50218 || id == 50219 || id == 50220 || id == 50167 || id == 50281);
    bool spells = handler == "DoSpell" && ((id >= 49162 && id <= 49167) || (id >= 49303 && id <= 49305));
    if ((handler == "DoEdit" || handler == "QuickFind" || handler == "DoFindReplace" || handler == "DoLayout" || inserts
            || spells || formats || imports || handler == "Guides" || handler == "DeviceGuides" || handler == "DoFieldImportExport"
            || handler == "Arrange" || handler == "ActiveObject" || handler == "LAY_HandleCommand" || handler == "LayoutTool" || handler == "PartDialog")
        && target) {
        TNAppSession* session = Session();
        if (session && session->GetUI().DoDocWindowCommand(*target, id))
            return;
    }
    Trace(handler.c_str(), id);
}

// Page setup of the window's file: on OK its page format changes and the
// file's windows lay out their pages again; cancel answers 1.
Vireo::Error DoFilePrintSetup(Vireo::TNWindowModel* window)
{
    auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
    PageFormat* format = file ? file->GetPageFormat() : nullptr;
    if (!format)
        return {};
    if (!PageFormatDialog(*format).DoModal())
        return Vireo::Error(1);
    if (format->IsModified())
        file->LayoutViewNeedsUpdatesInAllWindows();
    return {};
}

namespace {

// The file's name as the base name of a PDF: no separators, controls or dots alone.
std::string PreviewFileName(const Vireo::unistring& name)
{
    std::string base;
    for (char c : name.ToUTF8())
        base += c == '/' || (unsigned char)c < 0x20 || c == 0x7F ? '_' : c;
    if (base.empty() || base == "." || base == "..")
        base = "Preview";
    return base + ".pdf";
}

// Prints into a new private folder and hands the PDF to the desktop's opener.
Vireo::Error PrintToPreview(TNAppSession& session, Vireo::TNWindowModel& window)
{
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "TablinumNova-Preview-XXXXXX").string();
    if (ec || !mkdtemp(folder.data()))
        return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
    const std::filesystem::path pdf = std::filesystem::path(folder) / PreviewFileName(window.GetFileUser().GetName());
    if (Vireo::Error e = session.GetUI().PrintToPDFFile(window, pdf)) {
        std::filesystem::remove_all(folder, ec);
        return e;
    }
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
    if (id != 49169 && !dialog.DoModal())
        return Vireo::Error(1);
    if (dialog.WantsPreview())
        return PrintToPreview(*session, *window);
    if (!dialog.GetPrinter().empty())
        return session->GetUI().PrintToPrinter(*window, dialog.GetPrinter());
    NSRef<NSSavePanel> panel = NSMake<NSSavePanel>();
    panel->setMessage("Save the printed pages as a PDF file.");
    panel->setPrompt("Save");
    panel->setNameFieldStringValue(window->GetFileUser().GetName().ToUTF8() + ".pdf");
    panel->setAllowedFileTypes({ "pdf" });
    if (panel->runModal() != NSModalResponseOK)
        return Vireo::Error(1);
    return session->GetUI().PrintToPDFFile(*window, panel->URL());
}


void DoFile(NSWindow*, TNDocWindow* window, unsigned int id)
{
    Vireo::TNWindowModel* model = ModelOf(window);
    if (model)
        if (Vireo::ActiveObjectBase* active = model->GetDataEntryModel().GetActiveObject();
            active && active->ExitNonDataEntry())
            return;
    Vireo::Error error;
    bool closing = false;
    switch (id) {
    case 49160:
    case 49169:
    case 57607:
        // A cancelled print has nothing to report.
        if (error = DoPrinting(model, id); error.Code() == 1)
            error = {};
        break;
    case 49171:
        closing = true;
        error = Vireo::Error(CTNNovaApp::CloseAllDocWindows(0));
        break;
    case 49223:
        if (App() && App()->GetNoNewDatabases()) {
            // Nothing could end a start-up's repeated offer but this.
            App()->SetLaunchRecovery(false);
            error = Vireo::Error(2022);
        } else if (error = CFileRecover().Recover(); error.Code() == 1) {
            error = {};
        }
        break;
    case 49224:
        if (App() && App()->GetNoNewDatabases()) {
            error = Vireo::Error(2022);
        } else if (model) {
            // The panel asks for the path and kind, starting from the last kind chosen.
            std::filesystem::path path = model->GetFileUser().GetFile().GetPath();
            int32_t kind = gSaveCopyChoice;
            error = SaveACopy(model->GetFileUser(), path, kind, kSaveCopyPerform | kSaveCopyAsk);
            gSaveCopyChoice = kind;
            if (error.Code() == 1)
                error = {};
        }
        break;
    case 50410:
    case 57601:
        closing = id == 57601;
        AskOpenDatabase(id == 50410);
        break;
    case 57602: {
        closing = true;
        if (XKeyState(58)) {
            error = Vireo::Error(CTNNovaApp::CloseAllDocWindows(2));
            break;
        }
        Vireo::TNWindowModel* front = model ? model : CTNNovaApp::TopDocumentWindow(false, true);
        if (front)
            CTNNovaApp::CloseWindow(*front);
        break;
    }
    case 57606:
        // A cancelled page setup has nothing to report.
        if (error = DoFilePrintSetup(model ? model : CTNNovaApp::TopDocumentWindow(false, true)); error.Code() == 1)
            error = {};
        break;
    case 49299:
        if (model)
            error = DoSendMailCommand(*model);
        break;
    case 49309:
        DoSendLink(model);
        if (window)
            window->TrackCursor();
        break;
    case 50152:
        // The dialog reports a refused password itself, in its own words.
        if (TNAppSession* session = Session(); session && model)
            session->GetUI().ChangeAccountPassword(model->GetFileUser());
        break;
    default:
        if (model)
            Trace("DoFile", id);
        break;
    }
    if (UserCommandEvent::QueueIfDeferred(model, error, id) || closing)
        return;
    ShowError(error);
}

void DoScript(TNDocWindow* window, int position, bool countHidden) { RunScriptAt(ModelOf(window), position, countHidden); }

bool DoGesture(const IGestureEvent* event)
{
    Vireo::TNWindowModel* window = CTNNovaApp::TopDocumentWindow(false, true);
    if (!window || !event)
        return false;
    // A swipe: next and previous record, zoom in and out.
    constexpr int32_t kSwipe = 2;
    static constexpr unsigned int kCommands[] = { 49249, 49250, 49254, 49255 };
    if (event->phase != kSwipe || event->kind < 1 || event->kind > 4)
        return false;
    unsigned int id = kCommands[event->kind - 1];
    TNDocWindow* docWindow = DocWindowOf(window);
    // Paging past either end is taken without a command.
    if (event->kind <= 2 && !AppCommandEnabled(docWindow, id, false))
        return true;
    return AppExecuteCommand(docWindow, id, false, true);
}
