#pragma once

#include "Plinth/Mutex.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBFileUser.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Vireo {

// A database session: the files its user has open. Several sessions may
// open one file; each has its own connection, and record locks between
// them go through DBLockMgr. The solution model derives its session from
// this class and answers the callbacks the engine makes while opening.
class DBSession {
public:
    using LoginFlags = uint32_t;
    enum LoginFlag : uint32_t { kLoginRetry = 0x1, kNoGuest = 0x2, kUseKeychain = 0x10, kNoDialog = 0x3C0 };
    // Attempts with wrong credentials before a login ends with 214.
    static constexpr int kMaxLoginAttempts = 5;

    explicit DBSession(const DBAuthenticationInfo& defaultInfo = DBAuthenticationInfo::sEmptyInfo);
    virtual ~DBSession();
    DBSession(const DBSession&) = delete;
    DBSession& operator=(const DBSession&) = delete;

    // Opens the first path that exists. Errors: 100 none exists, 802 not an
    // engine file, 804 newer, 805 damaged, 816 needs conversion, 212/214
    // login refused, 1 cancelled; a file already open in this session gives
    // its file user and 0.
    DBError OpenFileUser(DBFileUserPtr& out, const std::vector<std::filesystem::path>& paths,
        DBFileUser* fromFile = nullptr, const DBAuthenticationInfo& info = DBAuthenticationInfo::sEmptyInfo,
        uint32_t flags = 0, const void* certificateInfo = nullptr);
    // Makes a new file with one full-access account and opens it.
    DBError CreateFileUser(DBFileUserPtr& out, const std::filesystem::path& path, const DBAuthenticationInfo& info);
    // A file on a host, opened with the account's own credentials, which
    // the server checks (errors as OpenFileUser; 802 when the host or the
    // file cannot be reached).
    DBError OpenHostedFileUser(DBFileUserPtr& out, const DBHostAddress& host, const unistring& name,
        const DBAuthenticationInfo& info);
    // The engine files on a host that the login may open, by name.
    DBError GetRemoteFileList(const DBHostAddress& host, const DBAuthenticationInfo& info,
        std::vector<unistring>& files);
    virtual DBError CloseFileUser(DBFileUserPtr& fileUser);
    // Logs the file user in again under the account of info, or, with
    // empty info, the account the login dialog is answered with (1 when it
    // is cancelled). A refused login keeps the account logged in before; 3
    // for a hosted file.
    DBError Relogin(DBFileUser& user, const DBAuthenticationInfo& info);
    virtual void CloseAllFileUsers();

    // By file name (with or without its extension) or full path.
    DBError FindFileUser(DBFileUserPtr& out, const unistring& name) const;
    void GetFileUserListCopy(std::vector<DBFileUserPtr>& out) const;
    size_t GetFileUserCount() const;

    // Callbacks made while opening (see OpenFileUser).
    virtual DBError CreateFileUserObject(DBFile* file, HBFile* storage, DBFileUserPtr& out);
    virtual DBError FinishFileUserObject(DBFileUser& fileUser, bool newFile);
    virtual bool OverrideDefaultAuthentication() { return false; }
    // 0: try the credentials now in info; 1: cancelled.
    virtual DBError Authenticate(const DBError& error, LoginFlags flags, const std::filesystem::path& path,
        DBAuthenticationInfo& info, unistring*& newPassword, int connectionType);
    virtual DBError Reauthenticate(const DBError& error, LoginFlags flags, const std::filesystem::path& path,
        DBAuthenticationInfo& info);
    virtual DBError OpenFileUserFailed(const DBError& error, const HBAbstractKey& key, const DBFileUser& fromFile,
        DBFileUserPtr& out);
    virtual void DeleteFileUser(DBFileUser* fileUser);
    virtual void HandleError(const DBError&) {}
    virtual int ConfirmAction(const DBError&) { return 1; }
    virtual void ErrorParamText(const unistring&, const unistring&, const unistring&, const unistring&) {}
    virtual void OnIdle(bool) {}
    virtual void CloseAllDeadFileUsers() {}

    // Work handed to the main thread (the thread that made the session).
    enum FunctionType : int { kAnyFunction = 0 };
    // Asked before each queued function runs; the shell answers false
    // while a modal window is open.
    class ShouldExecuteContext {
    public:
        virtual ~ShouldExecuteContext() = default;
        virtual bool ShouldProcessFunctions() const { return true; }
    };
    // Queues fn for the main thread; with wait the caller is held until it
    // has run (never wait on the main thread itself).
    void PerformFunction(bool wait, std::function<void()> fn, std::thread::id callingThread);
    void PerformFunction(std::function<void()> fn) { PerformFunction(false, std::move(fn), std::this_thread::get_id()); }
    // False on the main thread: the caller runs fn itself. Elsewhere fn is
    // queued (see PerformFunction) and the answer is true.
    virtual bool PerformFunctionOnRenderThreadIfNeeded(bool wait, std::function<void()> fn);
    virtual std::unique_ptr<ShouldExecuteContext> CreateExecuteContext(FunctionType type);
    // Runs queued functions in order while the context allows.
    virtual void ProcessFunctionsImpl(const ShouldExecuteContext& context);
    void ProcessMessages() { ++m_messagesProcessed; }
    // Idle processing on the main thread drains the queue through the hooks.
    void ProcessFunctions(int type = 0);
    size_t GetQueuedFunctionCount() const;
    bool IsMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    // Logs in again the files that came back from a lost connection while
    // the host refused their account's credential: the account comes from
    // Reauthenticate (1 when cancelled, 212 after the last refused try, 802
    // when the host went again). minutes is the time the files were away.
    DBError CheckFilesAndAuthentication(double minutes);
    // Connects a hosted file whose connection was lost again with the
    // credential it had. 0 also when the host refused that credential: the
    // file then waits for CheckFilesAndAuthentication. 802 while the host
    // cannot be reached, 3 for a local file or one that was not lost.
    DBError ReconnectFileUser(DBFileUser& user);
    // Called at the idle pass that found files whose connection was lost,
    // after their OnDisconnect; true when they could be reconnected.
    virtual bool HandleReconnect() { return false; }
    // Hands the changes other clients of a host committed to the file users
    // of hosted files (DBFileUser::OnRecordsChanged), and a lost connection
    // to DBFileUser::OnDisconnect once; the idle pass calls it.
    void ProcessHostChanges();
    void IndicateNotIdle() { ++m_notIdle; }
    static void LoginDelay() {}

    int GetMessagesProcessed() const { return m_messagesProcessed; }

    // Whether summaries may be switched off while a long run (pagination)
    // goes on, and whether they are on; a run stops when they go off.
    bool GetAllowSummaryDisable() const { return m_allowSummaryDisable; }
    void SetAllowSummaryDisable(bool allow) { m_allowSummaryDisable = allow; }
    bool GetSummariesEnabled() const { return m_summariesEnabled; }
    void SetSummariesEnabled(bool enabled) { m_summariesEnabled = enabled; }
    const DBAuthenticationInfo& GetDefaultInfo() const { return m_defaultInfo; }

private:
    DBError Login(DBFileUser& user, const std::filesystem::path& path, const DBAuthenticationInfo& given);
    DBError Adopt(RefCountedObjPtr<DBFile> file, const std::filesystem::path& path, const DBAuthenticationInfo& info,
        DBFileUserPtr& out);
    DBFileUserPtr FindByIdentity(const std::string& identity) const;
    void FinishReconnect(DBFileUser& user);
    DBAuthenticationInfo m_defaultInfo;
    mutable Mutex m_mutex;
    std::vector<DBFileUserPtr> m_fileUsers;
    struct QueuedFunction;
    std::deque<std::shared_ptr<QueuedFunction>> m_functions;
    std::thread::id m_mainThread;
    int m_messagesProcessed = 0;
    int m_notIdle = 0;
    bool m_allowSummaryDisable = false;
    bool m_summariesEnabled = true;
};

}
