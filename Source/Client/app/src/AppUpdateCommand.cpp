#include "app/AppUpdateCommand.h"

#include "app/AppCommand.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/MenuState.h"
#include "app/ScriptState.h"
#include "app/TNAppSession.h"
#include "cocoa/CocoaResponderChain.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacMenu.h"
#include "framework/CocoaMenu.h"
#include "framework/XIndexedCmd.h"
#include "framework/XIndexedCmdUI.h"
#include "framework/XMLWindow.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"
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

bool NoModalWindow()
{
    auto* app = static_cast<CTNNovaApp*>(gCMacApp);
    TNAppSession* session = app ? app->GetSession() : nullptr;
    return !(session && session->GetLastModalDocWnd());
}

bool Busy() { return IsUserSelectionWhileScriptRunning(); }

// The file menu's rules; every id of the file list without a window of
// its own rule stays disabled until document windows exist.
void UpdateFileMenu(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    unsigned int id = ui->m_nID;
    if (IsModalMenuKind()) {
        ui->Enable(0);
        return;
    }
    int kind = MENU::gCurMenuKind;
    if (OneOf(id, { 49171, 57602 })) {
        if (kind == 1) {
            ui->Enable(0);
            return;
        }
        bool allowed = !Busy();
        if (kind == 3)
            allowed = allowed && SCRIPT_IsAbortable() && window;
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
        auto* app = static_cast<CTNNovaApp*>(gCMacApp);
        bool files = app && app->GetSession() && app->GetSession()->GetFileUserCount() > 0;
        ui->Enable(files && !Busy() && !SCRIPT_IsPaused());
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
    // The rest need a document window (with full access and more).
    if (!window)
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

// Rules that need a document window in front (kind 3): without one the
// command is disabled.
bool NeedsDocumentWindow(unsigned int id)
{
    return OneOf(id, { 49155, 49157, 49158, 49326, 49159, 49173, 49174, 49322, 49323, 49328, 49329, 50166, 50204,
                         51228, 49236, 49249, 49250, 49296, 49254, 49255, 49319, 51319, 49260 })
        || In(id, 49162, 49167) || In(id, 49175, 49178) || In(id, 49184, 49221) || OneOf(id, { 49225, 49226, 49327 })
        || In(id, 50225, 50227) || In(id, 51283, 51285) || In(id, 49273, 49279) || In(id, 50155, 50165)
        || OneOf(id, { 50171, 50172, 50224, 50234, 50235, 50264, 54284, 50167, 50281, 50170, 50218, 50219, 50220 })
        || In(id, 50190, 50201) || In(id, 50209, 50216) || In(id, 50217, 50217) || In(id, 50222, 50230)
        || OneOf(id, { 50257, 50301, 50302 }) || In(id, 50206, 50208) || In(id, 50236, 50255)
        || In(id, 50290, 50294) || In(id, 51161, 51165) || OneOf(id, { 51174, 51175, 51188, 51324, 51403, 51430 })
        || In(id, 51192, 51203) || In(id, 51240, 51249) || OneOf(id, { 51153, 51262, 51282, 51312, 51348 })
        || In(id, 51176, 51185) || In(id, 51286, 51299) || In(id, 53152, 54151);
}

void UpdateIndexed(Vireo::TNWindowModel* window, CMacCmdUI* ui)
{
    uint32_t group = XIndexedCmd_Group(ui->m_nID);
    XIndexedCmdUI groupUI(ui);
    switch (group) {
    case 0:
    case 7: {
        int kind = MENU::gCurMenuKind;
        bool enabled = !Busy() && (kind == 3 || (kind == 6 && window)) && NoModalWindow();
        groupUI.Enable(enabled);
        return;
    }
    case 24:
        groupUI.Enable(!IsModalMenuKind() && !SCRIPT_IsPaused() && !Busy() && NoModalWindow());
        return;
    case 8:
    case 39:
    case 12:
    case 13:
    case 28:
        // Window menu, finds and layout edits: their own subsystems' rules.
        return;
    default:
        // Every other group acts on a document window in front.
        if (MENU::gCurMenuKind != 3 || !window)
            groupUI.Enable(0);
        return;
    }
}

}

bool IsUserSelectionWhileScriptRunning() { return MENU::gUserMenuUpdate && SCRIPT_IsRunning(); }

bool AllowModeSwitch(TNDocWindow* window)
{
    if (!AppCommandTarget(window) || MENU::gCurMenuKind != 3)
        return false;
    if (SCRIPT_IsPaused() && !SCRIPT_IsAbortable())
        return false;
    return !(MENU::gUserMenuUpdate && SCRIPT_IsRunning());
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
        if ((!IsModalMenuKind() || (editID && XMLWindow::IsTablinumModalDialogDisplayed()))
            && CocoaResponderChain::TryToUpdateCommand(ui))
            return;
    }
    if (In(id, 52052, 52151)) {
        ui->Enable(0);
        return;
    }
    if (XIndexedCmd_IsIndexed(id)) {
        UpdateIndexed(target, ui);
        return;
    }
    int kind = MENU::gCurMenuKind;
    bool modal = IsModalMenuKind();
    if (id == 49153) {
        ui->Enable((kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6) && !SCRIPT_IsPaused() && !Busy());
        return;
    }
    if (OneOf(id, { 49302, 49303, 49305, 49290, 49312, 49316, 49317, 49366, 49367, 50268, 57670 })) {
        ui->Enable(1);
        return;
    }
    if (id == 49156) {
        // Layout mode is never chosen from a menu in this edition.
        ui->SetRadio(0);
        ui->Enable(0);
        return;
    }
    if (OneOf(id, { 49306, 49325 })) {
        ui->Enable(0);
        return;
    }
    if (id == 49311) {
        ui->Enable(!modal);
        return;
    }
    if (id == 49289) {
        auto* app = static_cast<CTNNovaApp*>(gCMacApp);
        ui->Enable(!(app && app->GetNoUpdateNotification()) && !modal);
        return;
    }
    if (id == 49365) {
        ui->Enable(!modal && !Busy() && !SCRIPT_IsPaused() && NoModalWindow());
        return;
    }
    if (id == 57664) {
        ui->Enable(!modal);
        return;
    }
    if (OneOf(id, { 51329, 51402 })) {
        ui->Enable(!modal);
        return;
    }
    if (id == 51330) {
        ui->Enable(0);
        return;
    }
    if (IsFileMenuID(id)) {
        UpdateFileMenu(target, ui);
        return;
    }
    if (IsEditGroupID(id)) {
        // The standard edit items act on a modal dialog's text fields while
        // one runs, and are the program's commands otherwise.
        if (ui->m_pMenu && OneOf(id, { 49320, 49321, 57632, 57634, 57635, 57637, 57642 })) {
            NSMenu* native = ui->m_pMenu->GetNativeMenu();
            if (modal && !XMLWindow::IsTablinumModalDialogDisplayed())
                CocoaMenuSetActionForModalDialog(native, id);
            else
                CocoaMenuSetActionGeneralUsage(native, id);
        }
        if (kind != 3 || !target)
            ui->Enable(0);
        return;
    }
    if (NeedsDocumentWindow(id)) {
        if (kind != 3 || !target) {
            ui->Enable(0);
            if (OneOf(id, { 49155, 49157, 49158, 49326, 49173 }))
                ui->SetRadio(0);
            return;
        }
        // The mode items show the window's mode.
        static constexpr std::pair<unsigned int, int16_t> kModeItems[] = { { 49155, Vireo::DataEntryView::kBrowseMode },
            { 49157, Vireo::DataEntryView::kPreviewMode }, { 49158, Vireo::DataEntryView::kFindMode } };
        for (auto [item, mode] : kModeItems) {
            if (id != item)
                continue;
            ui->SetRadio(target->GetUserMode() == mode);
            ui->Enable(AllowModeSwitch(window));
        }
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
