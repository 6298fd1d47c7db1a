/*
 * Switches the application in and out of kiosk mode and holds the script menus. CheckKioskMode
 * decides from the front window's file and account which of ToKioskMode and ToNonKioskMode to
 * call, and quits when no window is left. An active m_kiosk object is what being in kiosk mode
 * means. The menus are counted by OnMenuAdded and OnMenuRemoved, which must stay balanced.
 */
#include "app/CTNNovaApp.h"

#include "app/AppCommand.h"
#include "app/Globals.h"
#include "KioskModeVisuals.h"
#include "app/TNAppSession.h"
#include "framework/ProductEdition.h"
#include "framework/XMenu.h"
#include "framework/XUserModuleState.h"

#include "Stratum/DBFile.h"
#include "Stratum/StratumServices.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "Plinth/CommandIds.h"

bool CTNNovaApp::IsBrandedDeveloper() { return ProductEdition::IsBrandedDeveloper(); }

bool CTNNovaApp::IsKioskModeEnabled() const
{
    // The object alone is not enough: ToKioskMode creates it first and drops it again if it did
    // not become active.
    return m_kiosk && m_kiosk->IsActive();
}

bool IsKioskMode()
{
    auto* app = static_cast<CTNNovaApp*>(gCMacApp);
    return app && app->IsKioskModeEnabled();
}

void CTNNovaApp::ToKioskMode()
{
    Vireo::HCacheMgr::FlushEntireCache();
    if (IsKioskModeEnabled())
        return;
    // Cursor tracking is off and updates are held back while windows change. The old tracking
    // value is put back, not simply true, and the counter must come down as often as it goes up.
    bool track = m_trackCursor;
    m_trackCursor = false;
    ++gSuppressUpdates;
    m_kiosk = std::make_unique<KioskModeVisuals>(TopDocumentWindow(false, true));
    if (m_kiosk->IsActive() && m_session)
        m_kiosk->KioskizeDocumentWindows(*m_session, TopWindowWithFocus());
    else
        m_kiosk.reset();
    m_trackCursor = track;
    --gSuppressUpdates;
}

void CTNNovaApp::ToNonKioskMode()
{
    if (!IsKioskModeEnabled())
        return;
    bool track = m_trackCursor;
    m_trackCursor = false;
    ++gSuppressUpdates;
    // Dropped before the windows are restored, so that code run by the restoring already finds
    // kiosk mode off.
    m_kiosk.reset();
    if (m_session)
        KioskModeVisuals::UnKioskizeDocumentWindows(*m_session, nullptr);
    m_trackCursor = track;
    --gSuppressUpdates;
}

void CTNNovaApp::CheckKioskMode(Vireo::TNWindowModel* window)
{
    // Changing modes can lead back here through window changes; a nested call returns at once and
    // leaves the decision to the outer one.
    static int sDepth = 0;
    if (sDepth > 0)
        return;
    ++sDepth;
    // Kiosk mode is for files that ask for it, and never for an account
    // that may change the layouts.
    auto decide = [this](Vireo::TNWindowModel& w) {
        if (!w.GetFileUser().GetFile().GetKioskOption() || w.HasDesignAccess())
            ToNonKioskMode();
        else
            ToKioskMode();
    };
    if (window) {
        decide(*window);
    } else if (m_session) {
        const auto& shown = m_session->GetShownWindows();
        // With three shown and one minimized the top window decides. With two shown and both
        // minimized kiosk mode ends but the application stays; only with none shown, minimized or
        // hidden does it quit.
        if (shown.size() > size_t(m_session->GetMinimizedCount())) {
            if (Vireo::TNWindowModel* top = TopDocumentWindow(false, true))
                decide(*top);
            else
                ToNonKioskMode();
        } else {
            if (m_session->GetMinimizedCount() == 0 && m_session->GetHiddenWindows().empty()) {
                gNeedToExit = true;
                if (!IsClosing())
                    AppExecuteCommand(nullptr, cmd::kQuitTablinumNova, Scripted::No, Confirm::Yes);
            }
            ToNonKioskMode();
        }
    }
    GlobalNeeds &= uint8_t(~kNeedsKioskCheck);
    --sDepth;
}

XMenu* CTNNovaApp::GetScriptsMenuTemplate()
{
    if (m_scriptsTemplate)
        return m_scriptsTemplate;
    m_scriptsTemplate = XMenu::Create(8);
    if (!m_scriptsTemplate)
        return nullptr;
    // The menu bars share menu 8 with the template; the template keeps a
    // use of its own so that it outlives their swapping it out.
    m_scriptsTemplate->OnMenuAdded();
    // Erased only if the entry is the template itself; another menu registered under 8 stays.
    auto& map = XGetUserModuleState().menuMap;
    if (auto it = map.find(8); it != map.end() && it->second == m_scriptsTemplate)
        map.erase(it);
    return m_scriptsTemplate;
}

void CTNNovaApp::SetAppScriptsMenu(XMenu* menu)
{
    // Setting the same menu again must do nothing, or the menu in use would be destroyed. The menu
    // that is replaced is destroyed here, so callers must not use it afterwards.
    if (menu == m_appScriptsMenu)
        return;
    if (menu)
        menu->OnMenuAdded();
    if (m_appScriptsMenu) {
        m_appScriptsMenu->OnMenuRemoved();
        m_appScriptsMenu->Destroy();
    }
    m_appScriptsMenu = menu;
}

// Both pointers end up null, so a second call does nothing and GetScriptsMenuTemplate can create a
// new template.
void CTNNovaApp::ReleaseScriptsMenus()
{
    SetAppScriptsMenu(nullptr);
    if (m_scriptsTemplate) {
        m_scriptsTemplate->OnMenuRemoved();
        m_scriptsTemplate->Destroy();
        m_scriptsTemplate = nullptr;
    }
}
