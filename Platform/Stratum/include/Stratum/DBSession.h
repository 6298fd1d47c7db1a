#pragma once

#include "Plinth/Mutex.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBFileUser.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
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
    virtual DBError CloseFileUser(DBFileUserPtr& fileUser);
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

    // Idle work: queued functions run on the calling (main) thread.
    void PerformFunction(std::function<void()> fn);
    void ProcessMessages() { ++m_messagesProcessed; }
    void ProcessFunctions(int type = 0);
    DBError CheckFilesAndAuthentication(double minutes);
    void IndicateNotIdle() { ++m_notIdle; }
    static void LoginDelay() {}

    int GetMessagesProcessed() const { return m_messagesProcessed; }
    const DBAuthenticationInfo& GetDefaultInfo() const { return m_defaultInfo; }

private:
    DBError Login(DBFileUser& user, const std::filesystem::path& path, const DBAuthenticationInfo& given);
    DBAuthenticationInfo m_defaultInfo;
    mutable Mutex m_mutex;
    std::vector<DBFileUserPtr> m_fileUsers;
    std::deque<std::function<void()>> m_functions;
    int m_messagesProcessed = 0;
    int m_notIdle = 0;
};

}
