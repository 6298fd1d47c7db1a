#pragma once

#include "app/TNAppSessionUI.h"
#include "Trellis/TNSession.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The state of the login dialogue, kept between the engine's calls for
// one login (0 start, 3 keychain, 4 keychain answer given, 5 user name of
// the preferences, 6 password dialog, 7 dialog answer given).
extern int32_t gAuthState;

// The application's one database session: it makes the file users and
// windows, logs in, reconnects, and hands work to the main thread.
class TNAppSession : public Vireo::TNSession {
public:
    TNAppSession();
    ~TNAppSession() override;

    // The user interface the session asks; never null.
    TNAppSessionUI& GetUI() const { return *m_ui; }
    void SetUI(std::unique_ptr<TNAppSessionUI> ui);

    // Closes every file for a quit: 0 all closed, 104 a file refused,
    // 3000 the close waits for a trigger script.
    virtual int16_t CloseAllFilesForQuit();
    // Idle work of the session; also drains the render-thread queue, with
    // or without a modal window, so a caller waiting on another thread
    // cannot be kept waiting by a modal dialog.
    void OnIdle(bool debuggerOnly) override;
    virtual void ProcessNotificationsWithDialogs();
    // The damaged-file alert for each file whose check, still running when
    // it opened, has found damage since (the file is read-only from then).
    void ReportDamageFoundSinceOpen();

    // Seconds since the user last did something, on the application's clock.
    double SecondsIdle() const;
    void NoteUserActivity();
    // Warned this long before a host's idle time-out; scanned from 566 s.
    static constexpr double kIdleWarningSeconds = 30;
    static constexpr double kIdleScanFrom = 566;

    void SetSecondsAsleep(long seconds) { m_secondsAsleep = seconds; }
    long GetSecondsAsleep() const { return m_secondsAsleep; }
    void SetUserName(const Vireo::unistring& name) { m_userName = name; }
    const Vireo::unistring& GetUserName() const { return m_userName; }

    // False on the main thread (the caller runs the work itself); otherwise
    // queues the work and waits until the main thread has run it.
    bool PerformFunctionOnRenderThreadIfNeeded(const std::function<void()>& work);
    using Vireo::TNSession::PerformFunctionOnRenderThreadIfNeeded;
    size_t QueuedRenderWork() const;
    void DrainRenderQueue();

    // Engine callbacks.
    Vireo::DBError CreateFileUserObject(Vireo::DBFile* file, Vireo::HBFile* storage,
        Vireo::DBFileUserPtr& out) override;
    Vireo::DBError FinishFileUserObject(Vireo::DBFileUser& fileUser, bool newFile) override;
    Vireo::DBError CloseFileUser(Vireo::DBFileUserPtr& fileUser) override;
    void CloseAllDeadFileUsers() override;
    // The application's script runtime.
    std::unique_ptr<Vireo::ScriptRuntimeBase> CreateScriptRuntime() override;
    bool OverrideDefaultAuthentication() override;
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags flags, const std::filesystem::path& path,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*& newPassword, int connectionType) override;
    Vireo::DBError Reauthenticate(const Vireo::DBError& error, LoginFlags flags, const std::filesystem::path& path,
        Vireo::DBAuthenticationInfo& info) override;
    // A file that another file refers to did not open: the user may point
    // at it (100 when cancelled).
    Vireo::DBError OpenFileUserFailed(const Vireo::DBError& error, const Vireo::HBAbstractKey& key,
        const Vireo::DBFileUser& fromFile, Vireo::DBFileUserPtr& out) override;
    void HandleError(const Vireo::DBError& error) override;
    void ErrorParamText(const Vireo::unistring& p1, const Vireo::unistring& p2, const Vireo::unistring& p3,
        const Vireo::unistring& p4) override;
    int ConfirmAction(const Vireo::DBError& error) override;

    // Windows.
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateWindowObject(const Vireo::TNFileUser& fileUser,
        const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame,
        int flags) override;
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateWindowObject(const Vireo::TNWindowModel& source,
        const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame,
        int flags) override;
    void DeleteWindow(Vireo::TNWindowModel& window) override;
    void OnWindowListChange() override;
    void RestoreWindowsOrder(bool modalOnly) override;

    // Lost connections: reconnects, asking the user when the first try
    // fails, then checks the logins against the time away.
    bool HandleReconnect() override;
    // Checks the files' logins against the longer of the time given and the
    // time asleep (which it consumes).
    Vireo::DBError ReauthenticateIfNeeded(double elapsedSeconds);
    double GetLastCheckMinutes() const { return m_lastCheckMinutes; }
    bool IsReconnecting() const { return m_reconnecting; }
    // Asks for a full-access account of the file, three tries at most.
    bool ConfirmFullAccess(const Vireo::DBFileUser& fileUser, Vireo::unistring& accountName) override;

    // Files whose host connection was lost; they may not reconnect.
    void AddLostFile(Vireo::TNFileUser& fileUser);
    const std::vector<Vireo::RefCountedObjPtr<Vireo::TNFileUser>>& GetLostFiles() const { return m_lostFiles; }

private:
    struct Work {
        std::function<void()> fn;
        bool done = false;
    };
    std::unique_ptr<TNAppSessionUI> m_ui;
    std::thread::id m_mainThread;
    mutable std::mutex m_queueLock;
    std::condition_variable m_queueDone;
    std::deque<Work*> m_queue;
    long m_secondsAsleep = 0;
    Vireo::unistring m_userName;
    bool m_reconnecting = false;
    double m_lastActivity = 0;
    double m_lastCheckMinutes = 0;
    std::vector<Vireo::RefCountedObjPtr<Vireo::TNFileUser>> m_lostFiles;
};
