#include "app/MenuState.h"

#include "app/CTNMainFrame.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/ShellTrace.h"
#include "framework/CMacApp.h"
#include "framework/CMacFrameWnd.h"
#include "framework/CMacMenu.h"
#include "framework/CMacMenuBar.h"
#include "framework/XMenu.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSWindow.h"

namespace {

bool HasItem(NSMenu* menu, unsigned int id)
{
    if (!menu)
        return false;
    for (const auto& item : menu->itemArray()) {
        if (!item->hasSubmenu() && uint32_t(int32_t(item->tag())) == id)
            return true;
        if (HasItem(item->submenu(), id))
            return true;
    }
    return false;
}

}

namespace MENU {

int gCurMenuKind = 1;
bool gUserMenuUpdate = false;

NSWindow* SetupMenuUpdate(TNDocWindow*, bool user)
{
    gUserMenuUpdate = user;
    NSWindow* front = NSApp ? NSApp->keyWindow() : nullptr;
    if (NSApp && NSApp->modalWindow()) {
        gCurMenuKind = 4;
        return NSApp->modalWindow();
    }
    if (CTNNovaApp::TopDocumentWindow(false, true)) {
        gCurMenuKind = 3;
        return front;
    }
    bool anyVisible = false;
    for (NSWindow* w : NSWindow::allWindows())
        anyVisible = anyVisible || w->isVisible();
    gCurMenuKind = anyVisible ? 2 : 1;
    return front;
}

bool DoesMenuItemExist(unsigned int id)
{
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    const CMacMenu* menu = nullptr;
    int position = 0;
    if (bar && bar->MenuItemIDToMenu(id, menu, position))
        return true;
    // The application menu's and the help menu's own items.
    return NSApp && HasItem(NSApp->mainMenu(), id);
}

void Update(TNDocWindow*, int)
{
    SHELL_Trace("MENU::Update");
    GlobalNeeds &= uint8_t(~kNeedsMenuUpdate);
    CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar();
    CMacCmdTarget* target = gCMacApp ? static_cast<CMacCmdTarget*>(gCMacApp->GetMainFrame()) : nullptr;
    if (!bar || !target)
        return;
    IncrementRebuildingMenu();
    for (int i = 0; i < bar->GetMenuCount(); ++i)
        if (CMacMenu* menu = bar->GetSubMenu(i); menu && !bar->FetchParentMenu(menu))
            menu->DoUpdateMenus(target);
    DecrementRebuildingMenu();
}

void ScriptMenuInit()
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    XMenu* scriptsTemplate = app ? app->GetScriptsMenuTemplate() : nullptr;
    if (!scriptsTemplate)
        return;
    XMenu* menu = scriptsTemplate->Clone(scriptsTemplate->GetMenuID(), false, false, true, false);
    if (!menu)
        return;
    menu->DeleteIndexedCmd(0x80070000u);
    menu->DeleteIndexedCmd(0x80000000u);
    app->SetFixedScriptsMenuItemCount(menu->GetItemCount());
    app->SetAppScriptsMenu(menu);
    if (CTNMainFrame* frame = app->GetMainFrameWnd())
        frame->InstallScripts(menu);
}

void Init()
{
    SHELL_Trace("MENU::Init");
    if (CMacMenuBar* bar = CMacMenuBar::GetCurrentMenuBar()) {
        if (XMenu* help = XMenu::Create(51))
            bar->InstallHelpMenu(help);
        if (!bar->GetAcceleratorMenu())
            if (XMenu* keys = XMenu::Create(23))
                bar->InstallAcceleratorMenu(keys);
    }
    ScriptMenuInit();
}

}

bool IsModalMenuKind() { return MENU::gCurMenuKind == 4 || MENU::gCurMenuKind == 7; }
