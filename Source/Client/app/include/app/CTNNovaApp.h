#pragma once

#include "framework/XApp.h"

#include "Plinth/Mutex.h"

#include <ctime>
#include <filesystem>
#include <list>
#include <memory>

class CMacCmdUI;
class CTNMainFrame;
class TNAppSession;

namespace Vireo {
class StratumController;
}

// The desktop client's application object: start-up, idle processing,
// application switching and shut-down in their fixed orders.
class CTNNovaApp : public XApp {
    MAC_DECLARE_DYNAMIC(CTNNovaApp)
    MAC_DECLARE_MESSAGE_MAP()

public:
    CTNNovaApp();
    ~CTNNovaApp() override;

    bool MinimumSystemEnvironment() override;
    bool InitApplication() override;
    bool InitInstance() override;
    bool ExitInstance() override;
    void ShowHelpFor(const Vireo::unistring& helpContext) const override;
    bool OnIdle(long count) override { return XApp::OnIdle(count); }
    void DispatchNullEvent() override;
    void DispatchApplicationSwitch() override;
    void DispatchApplicationDidUnhide() override;
    void DispatchApplicationWillHide() override;
    void HandleSleepEvent() override;
    void HandleWakeEvent() override;
    void DispatchApplicationWillSwitch(bool toFront) override;
    void SwitchToNextWindow(bool backwards) override;
    void KludgeUpdateDisplayForTableView() override {}
    TNAppSession* GetSession() override { return m_session.get(); }

    void MoreInits();
    void Idle(bool modal);
    void OpenRedirectedHostedFiles();
    void QueueRedirectedHostedFile(const std::filesystem::path& path);
    // Arms the idle timer: 10 ms while a script runs or a trigger is
    // pending, 50 ms in front, 250 ms behind.
    static void SetIdleTimer();
    static unsigned long IdleInterval();

    void OnCommandRange(uint32_t id);
    void OnUpdateCommand(CMacCmdUI* ui);

    bool IsClosing() const { return m_closing; }
    void SetClosing(bool closing) { m_closing = closing; }
    bool GetNoNewDatabases() const { return !m_session || m_noNewDatabases; }
    bool GetNoUpdateNotification() const { return m_noUpdateNotification; }
    bool IsDeveloperMode() const { return m_developerMode; }
    CTNMainFrame* GetMainFrameWnd() const;
    time_t GetSleepTime() const { return m_sleepTime; }

    // Opening the solution's files (the session's opening comes with the
    // open-file object): until then nothing is opened and this says so.
    virtual bool OpenPrimaryFile(bool onLaunch);
    virtual void AskOpenOrCreateDatabase();

    static bool sExitNutshell;
    static short sCustomTextSize;

protected:
    virtual std::unique_ptr<TNAppSession> CreateSession();
    // The frame of the menu bars; false when it does not load.
    virtual bool LoadMainFrame();

private:
    void InstallCharacterMaps();

    bool m_closing = false;
    bool m_noUpdateNotification = false;
    bool m_noNewDatabases = false;
    bool m_pluginsLocked = false;
    bool m_xdbcLocked = false;
    bool m_sharingItemRemoved = false;
    bool m_trackCursor = true;
    bool m_developerMode = false;
    bool m_launchRecovery = false;
    // InitInstance runs once.
    bool m_instanceDone = false;
    std::unique_ptr<Vireo::StratumController> m_controller;
    std::unique_ptr<TNAppSession> m_session;
    Vireo::Mutex m_redirectLock;
    std::list<std::filesystem::path> m_redirected;
    time_t m_sleepTime = 0;
};
