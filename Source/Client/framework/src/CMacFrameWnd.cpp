/*
 * Carries a frame window from creation to deletion, together with its menu bar. Commands go to the
 * frame's own handlers first and then to the application. PostNcDestroy ends with delete this, so
 * a frame must be created with new and not touched afterwards.
 */
#include "framework/CMacFrameWnd.h"

#include "framework/CMacApp.h"
#include "framework/CMacMenuBar.h"

MAC_IMPLEMENT_DYNAMIC(CMacFrameWnd, CMacWnd)

MAC_BEGIN_MESSAGE_MAP(CMacFrameWnd, CMacWnd)
    MAC_ON_MESSAGE_VV(MAC_WM_CLOSE, OnClose)
    MAC_ON_MESSAGE_WL(MAC_WM_COMMANDHELP, OnCommandHelp)
MAC_END_MESSAGE_MAP()

namespace {

// The application object's main-frame slot, reached through a subclass
// that may touch the protected member.
struct MainFrameAccess : CMacApp {
    static CMacFrameWnd*& Slot(CMacApp* app)
    {
        // Naming the protected member through the derived struct passes the access check, yet the
        // pointer has CMacApp's member type, so it applies to a plain CMacApp without a cast.
        constexpr CMacFrameWnd* CMacApp::*slot = &MainFrameAccess::m_pMainWnd;
        return app->*slot;
    }
};

}

bool CMacFrameWnd::LoadFrame(unsigned int id, CMacCreateContext* context)
{
    m_resourceID = static_cast<unsigned short>(id & 0xFFFF);
    m_menuBar = nullptr;
    return Create(nullptr, true, context);
}

bool CMacFrameWnd::OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO* info)
{
    if (CMacCmdTarget::OnCmdMsg(id, code, extra, info))
        return true;
    return gCMacApp && gCMacApp->OnCmdMsg(id, code, extra, info);
}

void CMacFrameWnd::PostNcDestroy()
{
    CMacWnd::PostNcDestroy();
    if (m_menuBar) {
        // The current bar is cleared while the bar still exists, because SetCurrentMenuBar calls
        // RemoveHelpItems on the old one.
        if (CMacMenuBar::GetCurrentMenuBar() == m_menuBar)
            CMacMenuBar::SetCurrentMenuBar(nullptr);
        CMacMenuBar* bar = m_menuBar;
        m_menuBar = nullptr;
        bar->Destroy();
    }
    delete this;
}

bool CMacFrameWnd::SetMenuBar(CMacMenuBar* bar)
{
    CMacMenuBar::SetCurrentMenuBar(bar);
    m_menuBar = bar;
    return true;
}

void CMacFrameWnd::OnClose()
{
    // Tested before DestroyWindow, which can end in PostNcDestroy deleting this frame; the code
    // after it uses just the local flag and the application.
    bool wasMain = gCMacApp && gCMacApp->GetMainFrame() == this;
    DestroyWindow();
    if (wasMain)
        gCMacApp->Terminate();
}

int64_t CMacFrameWnd::OnCommandHelp(MAC_WPARAM, MAC_LPARAM)
{
    OnHelp();
    return 1;
}

void CMacFrameWnd::MakeMainFrame()
{
    if (gCMacApp)
        MainFrameAccess::Slot(gCMacApp) = this;
}

void CMacFrameWnd::ClearMainFrame()
{
    if (gCMacApp)
        MainFrameAccess::Slot(gCMacApp) = nullptr;
}
