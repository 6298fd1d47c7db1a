#pragma once

#include "app/EncryptionKeyProviders.h"
#include "framework/XApp.h"

#include "Plinth/Mutex.h"
#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"

#include <ctime>
#include <filesystem>
#include <list>
#include <memory>
#include <vector>

class CMacCmdUI;
class CTNMainFrame;
class KioskModeVisuals;
class NSWindow;
class XMenu;
class TNAppSession;

namespace Vireo {
class StratumController;
class DBError;
class TNFileUser;
class TNWindowModel;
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
    Vireo::DBSession* GetDBSession() override;
    CertificateAlert* GetCertificateAlert() override;
    void NoteUserEvent() override;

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
    // Set while the start-up offers recovery again and again (Option and
    // Command held); a cancelled recovery clears it.
    bool GetLaunchRecovery() const { return m_launchRecovery; }
    void SetLaunchRecovery(bool b) { m_launchRecovery = b; }
    bool GetNoUpdateNotification() const { return m_noUpdateNotification; }
    bool IsDeveloperMode() const override { return m_developerMode; }
    CTNMainFrame* GetMainFrameWnd() const;
    // Menu 8 as the menu resource holds it, made once and kept out of the
    // menu map so that it is never found as menu 8.
    XMenu* GetScriptsMenuTemplate();
    // The scripts menu shown when no window is in front; the application
    // holds a use of it.
    void SetAppScriptsMenu(XMenu* menu);
    XMenu* GetAppScriptsMenu() const { return m_appScriptsMenu; }
    int GetFixedScriptsMenuItemCount() const { return m_fixedScriptsItems; }
    void SetFixedScriptsMenuItemCount(int count) { m_fixedScriptsItems = count; }

    // ---- Developer and kiosk modes (CTNNovaAppModes.cpp) ----
    // Whether this is the developer edition (a build setting; not this one).
    static bool IsBrandedDeveloper();
    // While the kiosk visuals are in force.
    bool IsKioskModeEnabled() const;
    void ToKioskMode();
    void ToNonKioskMode();
    // Enters or leaves kiosk mode for the window, or (without one) for the
    // top document window; with no window at all the program quits.
    void CheckKioskMode(Vireo::TNWindowModel* window);
    time_t GetSleepTime() const { return m_sleepTime; }

    // Opening the solution's primary file at launch, and asking for a file
    // when that did not deal with it (CTNNovaAppOpen.cpp).
    virtual bool OpenPrimaryFile(bool onLaunch);
    virtual void AskOpenOrCreateDatabase();

    // ---- Opening databases and the window list (CTNNovaAppOpen.cpp) ----
    // The solution's primary file in the program's folder.
    static std::filesystem::path GetPrimaryFilePath();
    // The program's folder; empty means the folder of the running program.
    static std::filesystem::path sApplicationFolder;
    // Opens a file and its default window; null with the error set.
    static Vireo::TNWindowModel* OpenDatabaseWindow(const std::filesystem::path& path, Vireo::DBError& error,
        const Vireo::unistring& account, const Vireo::unistring& password, bool hidden, bool allowConversion,
        const std::filesystem::path* convertedPath = nullptr);
    static Vireo::TNWindowModel* OpenDatabaseWindow(Vireo::TNFileUser& fileUser, bool hidden);
    // Converts an older file into destination (chosen beside the source
    // when empty).
    static Vireo::DBError AttemptFileConversion(const std::filesystem::path& source,
        std::filesystem::path& destination, bool option);
    // Document windows front to back; a card window stands for its parent.
    static Vireo::TNWindowModel* TopDocumentWindow(bool includeHidden, bool mainOnly);
    static Vireo::TNWindowModel* TopWindow(bool documentsOnly);
    static Vireo::TNWindowModel* TopWindowWithFocus();
    static Vireo::TNWindowModel* WindowHead();
    static Vireo::TNWindowModel* ContextDocumentWindow();
    static Vireo::TNWindowModel* GetDatabaseWindowByName(const Vireo::unistring& name);
    static void CloseWindow(Vireo::TNWindowModel& window);
    // A dialog's window is cancelled through its dialog; any other window
    // is closed.
    static void SendCloseMessageToDialogWindow(NSWindow* window);
    // Shows the window and brings it to the front.
    static void SelectWindow(Vireo::TNWindowModel* window);
    // The window's close button: refused with a beep while a script or a
    // trigger holds the program; Option closes every document window.
    static void OnWindowCloseButton(Vireo::TNWindowModel& window);
    // Bit 0x02 is passed on when each file closes its windows.
    static int16_t CloseAllDocWindows(int options);
    // Opening many files as one batch (CTNNovaAppBatch.cpp). Older files
    // are converted at the end, into the folder the user chose for the
    // batch when there are several.
    enum FileType : uint32_t { kFileTypeNone = 0, kFileTypeAll = 1, kFileTypeDatabase = 2 };
    struct BatchOpenEntry {
        std::filesystem::path path;
        Vireo::unistring account;
        // Shared by the entry's copies, wiped when the last of them goes.
        std::shared_ptr<const Vireo::unistringSecure> password;
        uint32_t type = kFileTypeDatabase;
    };
    struct BatchOpenData {
        // True: the older files stay as they are (they are not opened).
        bool sameFolder = true;
        std::filesystem::path folder;
    };
    // Opens the files as one batch; the top visible document window when
    // any opened.
    static Vireo::TNWindowModel* OpenDatabase(const std::vector<std::filesystem::path>& paths, uint32_t type);
    // The open panel for several files, then OpenDatabase.
    static Vireo::TNWindowModel* AskOpenDatabase(uint32_t type);
    static void BatchOpenBegin();
    // False when the batch stops.
    static bool BatchOpenNextFile(const std::filesystem::path& path, uint32_t& type, size_t remaining,
        const Vireo::unistring& account, const Vireo::unistringSecure& password);
    static void BatchOpenEnd(bool* anyOpened);
    // The user's answer for the batch's older files, asked once per level;
    // null when there is no batch or the user cancelled.
    static const BatchOpenData* BatchOpenGetData(const std::filesystem::path& path);
    static bool BatchOpenHandleError(Vireo::DBError& error, size_t remaining, const std::filesystem::path& path);
    static bool BatchOpenFolder(const std::filesystem::path& folder, size_t remaining);
    static bool BatchOpenStarted();
    static bool BatchOpenHaveData();
    // The entries of the top level (open list, convert list).
    static const std::vector<BatchOpenEntry>* BatchOpenList(bool convertList);
    // ---- end of opening databases ----

    // The keys users give while files open are offered to the next files
    // (batch opening and recovery bracket their work with these two).
    void EnableLocalKeyCache(bool matchByFileId) { m_keyProviders.EnableLocalKeyCache(matchByFileId); }
    void DisableAndClearLocalKeyCache() { m_keyProviders.DisableAndClearLocalKeyCache(); }
    EncryptionKeyProviders& GetKeyProviders() { return m_keyProviders; }

    static bool sExitNutshell;
    static short sCustomTextSize;

protected:
    virtual std::unique_ptr<TNAppSession> CreateSession();
    // The frame of the menu bars; false when it does not load.
    virtual bool LoadMainFrame();

private:
    void InstallCharacterMaps();
    void ReleaseScriptsMenus();
    // The file separators of number fields and the closing picture.
    static void InstallWindowSources();

    EncryptionKeyProviders m_keyProviders;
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
    std::unique_ptr<KioskModeVisuals> m_kiosk;
    Vireo::Mutex m_redirectLock;
    std::list<std::filesystem::path> m_redirected;
    time_t m_sleepTime = 0;
    XMenu* m_scriptsTemplate = nullptr;
    XMenu* m_appScriptsMenu = nullptr;
    int m_fixedScriptsItems = 0;
};

// Kiosk mode, for the application delegate.
bool IsKioskMode();
