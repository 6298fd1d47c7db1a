/*
 * Manages the menu bars of the main window and decides whether closing it ends the program. Bars
 * are created on first use, kept in m_bars by resource ID and swapped in as the mode changes,
 * while m_defaultBar remembers the bar used by modes without one of their own. A new scripts menu
 * replaces the old one across these bars, except in the minimum bar. Closing asks the session to
 * close its files and turns the result into a shutdown, a later attempt or no quit.
 */
#include "app/CTNMainFrame.h"

#include "AppQuitTrigger.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "DesignSurface/ScriptState.h"
#include "app/ShellTrace.h"
#include "app/TNAppSession.h"
#include "app/TNCustomMenusDirector.h"
#include "framework/CMacMenuBar.h"
#include "framework/XMenu.h"

#include <algorithm>

#include "Trellis/ScriptRuntimeBase.h"

MAC_IMPLEMENT_DYNAMIC(CTNMainFrame, XMDIFrameWnd)

MAC_BEGIN_MESSAGE_MAP(CTNMainFrame, XMDIFrameWnd)
    MAC_ON_MESSAGE_VV(MAC_WM_CLOSE, OnClose)
MAC_END_MESSAGE_MAP()

CTNMainFrame::~CTNMainFrame()
{
    for (auto& [id, bar] : m_bars) {
        // The global pointer is cleared first so that it does not outlive the bar it points to.
        if (CMacMenuBar::GetCurrentMenuBar() == bar)
            CMacMenuBar::SetCurrentMenuBar(nullptr);
        bar->Destroy();
    }
}

void CTNMainFrame::PostNcDestroy()
{
    // A custom bar gives way to the standard one, which goes with the frame.
    bool ownBar = GetMenuBar() == m_defaultBar;
    for (const auto& [id, bar] : m_bars)
        ownBar = ownBar || bar == GetMenuBar();
    if (!ownBar)
        SetMenuBar(m_defaultBar);
    TNCustomMenusDirector::KillDirector();
    // The frame's own bar goes with the base; the others with this object.
    for (auto it = m_bars.begin(); it != m_bars.end(); ++it) {
        // Taking the entry out keeps the destructor from destroying this bar a second time.
        if (it->second == m_menuBar) {
            m_bars.erase(it);
            break;
        }
    }
    XMDIFrameWnd::PostNcDestroy();
}

short CTNMainFrame::AcceleratorMenuFor(short barID)
{
    switch (barID) {
    case 1001: return 1670;
    case 1002: return 1671;
    case 1009: return 1672;
    default: return 23;
    }
}

CMacMenuBar* CTNMainFrame::FindMenuBar(short barID) const
{
    auto it = m_bars.find(barID);
    return it == m_bars.end() ? nullptr : it->second;
}

bool CTNMainFrame::SwitchMenuBar(short barID)
{
    CMacMenuBar* bar = FindMenuBar(barID);
    // A bar is made once per ID and then reused. If it cannot be created, the bar now showing
    // stays; a missing accelerator menu does not count as a failure.
    if (!bar) {
        bar = CMacMenuBar::Create(barID);
        if (!bar)
            return false;
        if (XMenu* keys = XMenu::Create(AcceleratorMenuFor(barID)))
            bar->InstallAcceleratorMenu(keys);
        m_bars[barID] = bar;
    }
    return SetMenuBar(bar);
}

namespace {

// The bar resources of the modes that have their own bars.
short BarOfMode(int16_t mode)
{
    switch (mode) {
    case 1: return 1002;
    case 2: return 1001;
    case 6: return 1009;
    // 0 means the mode has no bar of its own and gets the default one.
    default: return 0;
    }
}

bool InKioskMode()
{
    auto* app = static_cast<CTNNovaApp*>(gCMacApp);
    return app && app->IsKioskModeEnabled();
}

constexpr short kScriptsMenu = 8;
constexpr short kWindowMenu = 9;
constexpr short kDeveloperMenu = 56;
constexpr short kHelpMenu = 51;

CTNMainFrame::CustomMenuBarQuery sCustomMenuBarQuery = nullptr;

} // namespace

CMacMenuBar* CTNMainFrame::GetModeMenuBar(int16_t mode)
{
    // The default has to be noted before the first mode bar goes in, because GetMenuBar would then
    // return that mode's bar instead.
    if (!m_defaultTaken) {
        m_defaultTaken = true;
        m_defaultBar = GetMenuBar() ? GetMenuBar() : CMacMenuBar::GetCurrentMenuBar();
    }
    // SetMenuMode does nothing on null, so mode 5 keeps whichever bar is showing.
    if (mode == 5)
        return nullptr;
    short barID = BarOfMode(mode);
    if (!barID)
        return m_defaultBar;
    if (CMacMenuBar* bar = FindMenuBar(barID))
        return bar;
    CMacMenuBar* bar = CMacMenuBar::Create(barID);
    if (!bar)
        return nullptr;
    if (XMenu* help = XMenu::Create(kHelpMenu))
        bar->InstallHelpMenu(help);
    if (XMenu* keys = XMenu::Create(AcceleratorMenuFor(barID)))
        bar->InstallAcceleratorMenu(keys);
    m_bars[barID] = bar;
    return bar;
}

void CTNMainFrame::SetMenuMode(int16_t mode)
{
    if (InKioskMode())
        return;
    if (CMacMenuBar* bar = GetModeMenuBar(mode))
        SetMenuBar(bar);
}

void CTNMainFrame::SetCustomMenuBarQuery(CustomMenuBarQuery query) { sCustomMenuBarQuery = query; }

bool CTNMainFrame::IsMinimumBar(const CMacMenuBar* bar) const
{
    return bar && bar == FindMenuBar(1009);
}

void CTNMainFrame::InstallScripts(XMenu* scriptsMenu)
{
    if (!scriptsMenu || InKioskMode() || (sCustomMenuBarQuery && sCustomMenuBarQuery()))
        return;
    CMacMenuBar* current = CMacMenuBar::GetCurrentMenuBar();
    if (!current || IsMinimumBar(current) || current->GetMenuByID(kScriptsMenu) == scriptsMenu)
        return;
    InstallScriptsInMenuBar(scriptsMenu, current);
    std::vector<CMacMenuBar*> others;
    // The default bar can also be in m_bars: SwitchMenuBar(1) at launch stores its bar under 1,
    // and GetModeMenuBar may later note the same bar as the default. The search keeps it from
    // being handled twice.
    auto add = [&](CMacMenuBar* bar) {
        if (bar && bar != current && !IsMinimumBar(bar) && std::find(others.begin(), others.end(), bar) == others.end())
            others.push_back(bar);
    };
    add(m_defaultBar);
    for (auto& [id, bar] : m_bars)
        add(bar);
    for (CMacMenuBar* bar : others)
        InstallScriptsInMenuBar(scriptsMenu, bar);
}

void CTNMainFrame::InstallScriptsInMenuBar(XMenu* menu, CMacMenuBar* bar)
{
    if (!menu || !bar)
        return;
    CMacMenu* old = bar->GetMenuByID(kScriptsMenu);
    // Only a bar that already has a scripts menu gets the new one.
    if (!old || old == menu)
        return;
    auto* app = static_cast<CTNNovaApp*>(gCMacApp);
    bool developer = app && app->IsDeveloperMode();
    bar->UninstallMenu(old);
    // The bar held the old menu through its use count; whoever else holds
    // it keeps it alive.
    old->Destroy();
    // The menu is placed by the developer menu when developer mode is on and the bar has that
    // menu, otherwise by the window menu.
    bar->InstallMenu(menu, developer && bar->GetMenuByID(kDeveloperMenu) ? kDeveloperMenu : kWindowMenu, nullptr);
}

void CTNMainFrame::OnClose()
{
    auto* app = static_cast<CTNNovaApp*>(gCMacApp);
    if (!app) {
        CMacFrameWnd::OnClose();
        return;
    }
    // While this is set, the application ignores another quit command. Each way out below clears
    // it again, or quitting would stay blocked.
    app->SetClosing(true);
    TNAppSession* session = app->GetSession();
    Vireo::ScriptRuntimeBase* runtime = gpScriptRuntime;
    bool modal = SCRIPT_IsDialogMode() || (session && session->GetLastModalDocWnd());
    if (modal) {
        SHELL_Trace("SysBeep");
        app->SetClosing(false);
        return;
    }
    if (!SCRIPT_IsAbortable()) {
        app->SetClosing(false);
        return;
    }
    // Without a session there are no files to close, which counts as success.
    int16_t error = session ? session->CloseAllFilesForQuit() : 0;
    SHELL_Trace(error == 0 ? "CloseAllFileUsers:0" : error == 104 ? "CloseAllFileUsers:104"
                            : error == 3000                       ? "CloseAllFileUsers:3000"
                                                                  : "CloseAllFileUsers:other");
    switch (error) {
    case 0:
        // From here on Idle stops right after the session's own idle work.
        CTNNovaApp::sExitNutshell = true;
        gNeedToExit = false;
        if (runtime)
            runtime->Shutdown();
        app->SetClosing(false);
        CMacFrameWnd::OnClose();
        return;
    case 104:
        // The quit is not dropped: Idle sends the command again once no modal window is up and no
        // script is paused.
        gNeedToExit = true;
        break;
    case 3000:
        // The quit is handed to the script runtime as an action, and this attempt ends.
        if (runtime)
            runtime->CaptureTriggerAction(std::make_unique<AppQuitTrigger>(), nullptr, true);
        break;
    default:
        break;
    }
    app->SetClosing(false);
}
