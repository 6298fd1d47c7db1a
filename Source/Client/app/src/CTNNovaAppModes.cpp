#include "app/CTNNovaApp.h"

#include "app/AppCommand.h"
#include "app/Globals.h"
#include "app/KioskModeVisuals.h"
#include "app/TNAppSession.h"

#include "Stratum/DBFile.h"
#include "Stratum/StratumServices.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

bool CTNNovaApp::IsBrandedDeveloper()
{
    return false;
}

bool CTNNovaApp::IsKioskModeEnabled() const
{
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
    m_kiosk.reset();
    if (m_session)
        KioskModeVisuals::UnKioskizeDocumentWindows(*m_session, nullptr);
    m_trackCursor = track;
    --gSuppressUpdates;
}

void CTNNovaApp::CheckKioskMode(Vireo::TNWindowModel* window)
{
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
        if (shown.size() > size_t(m_session->GetMinimizedCount())) {
            if (Vireo::TNWindowModel* top = TopDocumentWindow(false, true))
                decide(*top);
            else
                ToNonKioskMode();
        } else {
            if (m_session->GetMinimizedCount() == 0 && m_session->GetHiddenWindows().empty()) {
                gNeedToExit = true;
                if (!IsClosing())
                    AppExecuteCommand(nullptr, 57665, false, true);
            }
            ToNonKioskMode();
        }
    }
    GlobalNeeds &= uint8_t(~kNeedsKioskCheck);
    --sDepth;
}
