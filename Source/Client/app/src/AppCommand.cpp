#include "app/AppCommand.h"

#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/ScriptMenuCommand.h"
#include "app/ShellTrace.h"
#include "app/TNAppSession.h"
#include "cocoa/CocoaResponderChain.h"
#include "framework/XIndexedCmd.h"
#include "framework/XKeyState.h"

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
    { 49242, 49244, "PasteInsert" }, { 49246, 49248, "PasteInsert" }, { 51229, 51236, "PasteInsert" },
    { 51251, 51251, "PasteInsert" }, { 51263, 51271, "PasteInsert" }, { 51314, 51314, "PasteInsert" },
    { 51347, 51347, "PasteInsert" }, { 51352, 51357, "PasteInsert" }, { 51362, 51362, "PasteInsert" },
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
    { 49405, 49407, "Guides" }, { 49409, 49409, "ManageThemes" },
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
    { 51221, 51221, "LAY_HandleCommand" }, { 54282, 54283, "LAY_HandleCommand" },
    { 51262, 51262, "PartDialog" }, { 51438, 51440, "LayoutCommands" }, { 54284, 54284, "TextColorDialog" },
    { 57664, 57664, "AboutBox" },
    { 49256, 49256, "NoAction" }, { 49289, 49289, "NoAction" }, { 49410, 49412, "NoAction" },
    { 49414, 49414, "NoAction" }, { 49440, 49440, "NoAction" }, { 51328, 51328, "NoAction" },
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
        || handler == "NoAction" || handler == "DefaultTextColor";
}

bool gInAboutBox = false;

void Trace(const char* handler, unsigned int id) { SHELL_Trace(std::string("Cmd:") + handler + ":" + std::to_string(id)); }

CTNNovaApp* App() { return static_cast<CTNNovaApp*>(gCMacApp); }

// Clears the in-a-command bit on every way out.
struct InCommand {
    InCommand() { GlobalNeeds |= kNeedsInCommand; }
    ~InCommand() { GlobalNeeds &= uint8_t(~kNeedsInCommand); }
};

void HandleIndexed(TNDocWindow* window, unsigned int id)
{
    uint32_t group = XIndexedCmd_Group(id);
    switch (group) {
    case 0:
    case 7: {
        int position = 0;
        if (SMC_DecodeScriptCommand(id, position))
            DoScript(window, position, false);
        return;
    }
    case 8:
    case 39:
        Trace("DoWindows", id);
        return;
    case 12:
    case 13:
        Trace("HandleFindCommand", id);
        return;
    default:
        // The other groups act on a document window.
        if (window)
            Trace("IndexedGroup", id);
        return;
    }
}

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
        if (id >= 57649 && id <= 57652)
            Trace("DoWindows", id);
        return app->OnCmdMsg(id, 0, nullptr, nullptr);
    }
    if (id >= 52152 && id <= 53151)
        return CocoaResponderChain::TryToPerformCommand(id);
    if (!AppCommandEnabled(window, id, scripted))
        return false;
    AppHandleCommand(window, id, confirm);
    return true;
}

bool AppExecuteCommand_Wrapper(TNDocWindow* window, unsigned int id, bool scripted, bool confirm)
{
    return AppExecuteCommand(window, id, scripted, confirm);
}

void AppHandleCommand(TNDocWindow* window, unsigned int id, bool)
{
    // The target: the given window, else the focused document window
    // (there are none until the document window exists).
    TNDocWindow* target = window;
    id = MapProxyIDToRealID(id, target);
    if (!window && CocoaResponderChain::TryToPerformCommand(id))
        return;
    if (XIndexedCmd_IsIndexed(id)) {
        HandleIndexed(target, id);
        return;
    }
    std::string handler = AppCommandHandlerName(id);
    if (handler.empty())
        return;
    if (!target && !WorksWithoutWindow(handler))
        return;
    if (handler == "DoFile") {
        DoFile(nullptr, target, id);
        return;
    }
    if (handler == "AboutBox") {
        if (gInAboutBox)
            return;
        gInAboutBox = true;
        Trace("AboutBox", id);
        gInAboutBox = false;
        return;
    }
    if (handler == "NoAction" || handler == "DoSharing")
        return;
    Trace(handler.c_str(), id);
}

void DoFile(NSWindow*, TNDocWindow* window, unsigned int id)
{
    int error = 0;
    switch (id) {
    case 49160:
    case 49169:
    case 57607:
        if (window)
            Trace("DoPrinting", id);
        break;
    case 49171:
        Trace("CloseAllDocWindows", id);
        break;
    case 49223:
        if (App() && App()->GetNoNewDatabases())
            error = 2022;
        else
            Trace("RecoverFile", id);
        break;
    case 50410:
    case 57601:
        Trace("AskOpenDatabase", id);
        break;
    case 57602:
        Trace(XKeyState(58) ? "CloseAllDocWindows" : "CloseWindow", id);
        break;
    case 57606:
        Trace("DoFilePrintSetup", id);
        break;
    default:
        if (window)
            Trace("DoFile", id);
        break;
    }
    if (error)
        SHELL_Trace("HandleError:" + std::to_string(error));
}

void DoScript(TNDocWindow* window, int position, bool)
{
    if (!window)
        return;
    SHELL_Trace("DoScript:" + std::to_string(position));
}
