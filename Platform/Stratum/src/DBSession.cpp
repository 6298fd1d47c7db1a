/*
 * Opens, creates, logs in and closes the files a session works with, local or hosted, and keeps
 * their users in one list guarded by m_mutex. The opening paths end in Adopt, which logs the user
 * in through Login before listing it. The same mutex guards a queue of functions that other
 * threads hand over, to be run by whoever calls ProcessFunctions. For hosted files,
 * ProcessHostChanges notices a lost connection, ReconnectFileUser tries to restore it, and
 * CheckFilesAndAuthentication asks for a login where the server refused the old one.
 */
#include "Stratum/DBSession.h"

#include "HostedFile.h"
#include "Sql.h"
#include "Stratum/DBLockMgr.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBUserAccountCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <condition_variable>
#include <mutex>

namespace Vireo {

// One queued call, shared between the queue and a caller that may wait on it. Both sides hold it
// by shared_ptr, so it outlives whichever of them lets go first.
struct DBSession::QueuedFunction {
    std::function<void()> fn;
    std::mutex lock;
    std::condition_variable doneChanged;
    bool done = false;

    // Sets done under the lock, so a waiter cannot test the flag, miss the notification and then
    // sleep for good.
    void Finish()
    {
        std::lock_guard guard(lock);
        done = true;
        doneChanged.notify_all();
    }
};

DBSession::DBSession(const DBAuthenticationInfo& defaultInfo)
    : m_defaultInfo(defaultInfo), m_mainThread(std::this_thread::get_id())
{
}

// Files are closed first, then functions left in the queue are marked done without being run. A
// waiting caller therefore returns even though its function never ran.
DBSession::~DBSession()
{
    CloseAllFileUsers();
    // Nothing runs any more: callers still waiting are let go.
    MutexLocker lock(m_mutex);
    // Takes each entry's lock while m_mutex is held. Code that holds an entry's lock must not take
    // m_mutex, or the two could deadlock.
    for (const auto& q : m_functions)
        q->Finish();
    m_functions.clear();
}

DBError DBSession::CreateFileUserObject(DBFile* file, HBFile* storage, DBFileUserPtr& out)
{
    out = DBFileUserPtr(new DBFileUser(*this, file, storage));
    return {};
}

DBError DBSession::FinishFileUserObject(DBFileUser&, bool) { return {}; }

// Answers as if the user had cancelled, so with this version a login succeeds only on credentials
// given beforehand or on the file's automatic account.
DBError DBSession::Authenticate(const DBError&, LoginFlags, const std::filesystem::path&, DBAuthenticationInfo&,
    unistring*&, int)
{
    return DBError(DBErr::kCancelled);
}

DBError DBSession::Reauthenticate(const DBError&, LoginFlags, const std::filesystem::path&, DBAuthenticationInfo&)
{
    return DBError(DBErr::kCancelled);
}

DBError DBSession::OpenFileUserFailed(const DBError& error, const HBAbstractKey&, const DBFileUser&, DBFileUserPtr&)
{
    return error;
}

void DBSession::DeleteFileUser(DBFileUser*) {}

// Tries the credentials given, or else the session's default, before asking for any. With a wrong
// password given, the first round fails silently, and from the second round on Authenticate is
// called with the error of the round before.
DBError DBSession::Login(DBFileUser& user, const std::filesystem::path& path, const DBAuthenticationInfo& given)
{
    DBUserAccountCatalog accounts(user.GetFile());
    DBAuthenticationInfo info = given.IsEmpty() ? m_defaultInfo : given;
    // Fills in the user's account, privileges and access only on success, so a failed attempt
    // leaves the user as it was. An error that tests false means success.
    auto loginWith = [&](const DBAuthenticationInfo& attempt) {
        HBAbstractKey privileges;
        unistring account;
        DBError e = accounts.LoginValid(attempt, privileges, &account);
        if (!e) {
            uint32_t access = 0;
            DBPrivileges::GetAccess(user.GetFile(), privileges, access);
            user.SetLogin(account, privileges, access);
        }
        return e;
    };
    if (info.IsEmpty()) {
        // A file that opens by itself does so only while its account has no
        // password; otherwise the login goes on as if it named none.
        unistring automatic = user.GetFile().GetAutoLoginAccount();
        if (!automatic.empty() && !loginWith(DBAuthenticationInfo(automatic, unistring())))
            return {};
    }
    DBError error;
    // A local file's password may come from the user's keychain.
    LoginFlags flags = user.IsRemote() ? LoginFlags(0) : LoginFlags(kUseKeychain);
    for (int attempt = 0; attempt < kMaxLoginAttempts; ++attempt) {
        // True in the first round only when there is nothing to try yet; later rounds get here
        // only after a failure, so they ask again.
        if (info.IsEmpty() || error) {
            unistring* newPassword = nullptr;
            DBError answer = Authenticate(error, flags, path, info, newPassword, 0);
            // Set after the first question, not after the first failure: a user whose stored
            // credentials failed is first asked without the retry flag, and error tells why.
            flags |= kLoginRetry;
            // Authenticate hands over ownership of the new password. It is taken before the answer
            // is checked, so it is freed on a cancel as well.
            std::unique_ptr<unistring> owned(newPassword);
            if (answer)
                return DBError(DBErr::kCancelled);
            if (owned) {
                HBAbstractKey set;
                // The old password must still be right before it is replaced.
                DBAuthenticationInfo check(info.GetAccountName(), info.GetPassword());
                // An account that must change its password reports an error even when the old
                // password is right, so that code counts as valid here too.
                const int16_t valid = accounts.LoginValid(check, set).Code();
                if (valid == 0 || valid == DBErr::kPasswordMustChange)
                    accounts.SetPassword(info.GetAccountName(), *owned);
                // The login below has to use the new password, since the old one no longer fits
                // once it is replaced.
                info.SetToUserNamePassword(info.GetAccountName(), *owned);
                owned->SecureClear();
            }
        }
        error = loginWith(info);
        if (!error)
            return {};
    }
    return DBError(DBErr::kTooManyLogins);
}

// Switches an open local file to another account. Given credentials get a single try and their
// error is returned; empty ones lead to a question each round, up to kMaxLoginAttempts. The
// present login stays in force until a new one succeeds.
DBError DBSession::Relogin(DBFileUser& user, const DBAuthenticationInfo& given)
{
    constexpr int16_t kNotAvailable = 3;
    if (user.IsRemote())
        return DBError(kNotAvailable);
    DBUserAccountCatalog accounts(user.GetFile());
    const std::filesystem::path path = user.GetFile().GetPath();
    DBAuthenticationInfo info = given;
    DBError error;
    for (int attempt = 0; attempt < kMaxLoginAttempts; ++attempt) {
        if (given.IsEmpty()) {
            unistring* newPassword = nullptr;
            DBError answer = Authenticate(error, attempt ? kLoginRetry : LoginFlags(0), path, info, newPassword, 0);
            std::unique_ptr<unistring> owned(newPassword);
            if (owned)
                owned->SecureClear();
            if (answer)
                return DBError(DBErr::kCancelled);
        }
        HBAbstractKey privileges;
        unistring account;
        error = accounts.LoginValid(info, privileges, &account);
        if (!error) {
            uint32_t access = 0;
            DBPrivileges::GetAccess(user.GetFile(), privileges, access);
            user.SetLogin(account, privileges, access);
            return {};
        }
        if (!given.IsEmpty())
            return error;
    }
    return DBError(DBErr::kTooManyLogins);
}

// Opens the first of the paths that exists; the rest are alternatives and are not tried if opening
// that one fails. When none exists, the error names the first path.
DBError DBSession::OpenFileUser(DBFileUserPtr& out, const std::vector<std::filesystem::path>& paths, DBFileUser*,
    const DBAuthenticationInfo& info, uint32_t flags, const void*)
{
    std::error_code ec;
    auto it = std::find_if(paths.begin(), paths.end(), [&](const auto& p) { return std::filesystem::exists(p, ec); });
    if (it == paths.end())
        return DBFileError::Make(DBErr::kFileMissing,
            DBFileError(DBErr::kFileMissing, paths.empty() ? unistring() : unistring::FromUTF8(paths[0].string())));
    const std::filesystem::path& path = *it;
    auto canon = std::filesystem::weakly_canonical(path, ec).string();
    // A file already open is shared rather than opened twice. Its user comes back with the login
    // it has, so info and flags play no part.
    if (DBFileUserPtr open = FindByIdentity(canon)) {
        out = open;
        return {};
    }
    RefCountedObjPtr<DBFile> file;
    // The canonical path found here names the file, so its links are not
    // followed twice; without one the file names itself.
    if (DBError e = DBFile::Open(path, (flags & HBFile::kReadOnly) ? HBFile::kReadOnly : HBFile::kReadWrite, file,
            ec ? std::string() : canon))
        return e;
    return Adopt(file, path, info, out);
}

DBFileUserPtr DBSession::FindByIdentity(const std::string& identity) const
{
    MutexLocker lock(m_mutex);
    for (const auto& u : m_fileUsers)
        if (u->GetFile().GetIdentity() == identity)
            return u;
    return {};
}

// Turns an open file into a listed user. The user joins m_fileUsers only after login and finishing
// succeed, so a failure leaves no half-made entry for FindByIdentity to return. m_mutex is free
// during the login, which may wait on a question.
DBError DBSession::Adopt(RefCountedObjPtr<DBFile> file, const std::filesystem::path& path,
    const DBAuthenticationInfo& info, DBFileUserPtr& out)
{
    DBFileUserPtr user;
    if (DBError e = CreateFileUserObject(file.get(), &file->GetHBFile(), user))
        return e;
    if (!user)
        return DBError(DBErr::kDiskIO);
    if (DBError e = Login(*user, path, info))
        return e;
    if (DBError e = FinishFileUserObject(*user, false))
        return e;
    {
        MutexLocker lock(m_mutex);
        m_fileUsers.push_back(user);
    }
    out = user;
    return {};
}

DBError DBSession::OpenHostedFileUser(DBFileUserPtr& out, const DBHostAddress& host, const unistring& name,
    const DBAuthenticationInfo& info)
{
    const std::string file = name.ToUTF8();
    // The key must match the identity the file reports once opened. Host db, port 5432 and name
    // Sales give "host:db:5432/Sales".
    if (DBFileUserPtr open = FindByIdentity("host:" + host.host + ":" + std::to_string(host.port) + "/" + file)) {
        out = open;
        return {};
    }
    DBAuthenticationInfo given = info.IsEmpty() ? m_defaultInfo : info;
    RefCountedObjPtr<DBFile> f;
    if (DBError e = DBFile::OpenHosted(host, file, given, f))
        return e;
    DBFileUserPtr user;
    if (DBError e = Adopt(f, f->GetPath(), given, user))
        return e;
    // Attached after Adopt has succeeded, so the login and finishing steps run before this
    // connection record exists.
    RefCountedObjPtr<DBHostConnection> connection(new DBHostConnection);
    connection->hostName = unistring::FromUTF8(host.host);
    connection->port = host.port;
    connection->standbyName = unistring::FromUTF8(host.standby);
    // A certificate taken on the user's word is encrypted but not verified.
    const bool verifies = host.sslMode == "verify-full" || host.sslMode == "verify-ca";
    // With verify-full and no accepted fingerprint the connection counts as verified; with
    // verify-full and a fingerprint, or with require, as encrypted; with any other mode, as plain.
    if (verifies && host.acceptedFingerprint.empty())
        connection->connectionType = DBHostConnection::kVerifiedConnection;
    else if (verifies || host.sslMode == "require")
        connection->connectionType = DBHostConnection::kEncryptedConnection;
    else
        connection->connectionType = DBHostConnection::kPlainConnection;
    user->SetHostConnection(connection);
    out = user;
    return {};
}

DBError DBSession::GetRemoteFileList(const DBHostAddress& host, const DBAuthenticationInfo& info,
    std::vector<unistring>& files)
{
    files.clear();
    // Without an account the server is asked as a role no account has: it
    // shows its certificate and then refuses. The guest has no host login.
    const std::string account = info.GetAccountName().ToUTF8();
    const std::string role = account.empty() || info.IsPredefined() ? std::string(1, '/') : account;
    std::unique_ptr<sql::PgConnection> conn;
    if (DBError e = hosted::Connect(host, "postgres", role, info.IsPredefined() ? unistring() : info.GetPassword(), conn))
        return e;
    // Lists databases that carry this program's mark as their description and that the role may
    // connect to; templates are left out.
    sql::Stmt st(conn.get(), "SELECT datname FROM pg_database WHERE NOT datistemplate"
                             " AND shobj_description(oid, 'pg_database') = ?1"
                             " AND has_database_privilege(datname, 'CONNECT') ORDER BY datname");
    st.bind(1, std::string_view(hosted::kMark));
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        files.push_back(unistring::FromUTF8(st.textView(0)));
    // A loop that ends on anything but SQLITE_DONE was cut short, so an error is returned although
    // files may already hold some names.
    return rc == SQLITE_DONE ? DBError() : DBError(DBErr::kDiskIO);
}

// Creates a file and enters its first account, named Admin if info has no name. Login is not
// called: the creator gets KIndex privileges directly. The true passed to FinishFileUserObject
// marks a new file, where Adopt passes false.
DBError DBSession::CreateFileUser(DBFileUserPtr& out, const std::filesystem::path& path, const DBAuthenticationInfo& info)
{
    RefCountedObjPtr<DBFile> file;
    unistring account = info.GetAccountName().empty() ? unistring(u"Admin") : info.GetAccountName();
    if (DBError e = DBFile::Create(path, account, info.GetPassword(), file))
        return e;
    DBFileUserPtr user;
    if (DBError e = CreateFileUserObject(file.get(), &file->GetHBFile(), user))
        return e;
    uint32_t access = 0;
    DBPrivileges::GetAccess(*file, KIndex, access);
    user->SetLogin(account, KIndex, access);
    if (DBError e = FinishFileUserObject(*user, true))
        return e;
    MutexLocker lock(m_mutex);
    m_fileUsers.push_back(user);
    out = user;
    return {};
}

// Null counts as closed. The entry leaves the list under the mutex before any teardown, so of two
// closes of one user the second finds nothing and returns kFileMissing, and the teardown runs
// once.
DBError DBSession::CloseFileUser(DBFileUserPtr& fileUser)
{
    if (!fileUser)
        return {};
    // Keeps the user alive through the steps below, after the list has dropped its reference.
    DBFileUserPtr keep = fileUser;
    {
        MutexLocker lock(m_mutex);
        auto it = std::find(m_fileUsers.begin(), m_fileUsers.end(), keep);
        if (it == m_fileUsers.end())
            return DBError(DBErr::kFileMissing);
        m_fileUsers.erase(it);
    }
    // Runs without m_mutex, so these calls may use session methods that lock it.
    keep->SavePreferences();
    keep->OnClose();
    DBLockMgr::sLockMgr.UnlockAll(*keep);
    DeleteFileUser(keep.get());
    fileUser.reset();
    return {};
}

void DBSession::CloseAllFileUsers()
{
    // Works on a copy, because CloseFileUser erases from the list and locks the mutex itself.
    std::vector<DBFileUserPtr> users;
    GetFileUserListCopy(users);
    for (auto& u : users)
        CloseFileUser(u);
}

// Matches the exact full path, or the file name or stem through StringCaseCompare; the first match
// in list order wins. The stem drops only the last extension, so Sales.old.db has the stem
// Sales.old.
DBError DBSession::FindFileUser(DBFileUserPtr& out, const unistring& name) const
{
    MutexLocker lock(m_mutex);
    for (const auto& u : m_fileUsers) {
        const auto& p = u->GetFile().GetPath();
        unistring full = unistring::FromUTF8(p.string());
        unistring base = unistring::FromUTF8(p.filename().string());
        unistring stem = unistring::FromUTF8(p.stem().string());
        if (full == name || StringCaseCompare(base, name) == 0 || StringCaseCompare(stem, name) == 0) {
            out = u;
            return {};
        }
    }
    return DBError(DBErr::kFileMissing);
}

void DBSession::GetFileUserListCopy(std::vector<DBFileUserPtr>& out) const
{
    MutexLocker lock(m_mutex);
    out = m_fileUsers;
}

size_t DBSession::GetFileUserCount() const
{
    MutexLocker lock(m_mutex);
    return m_fileUsers.size();
}

// Queues fn and, if wait is set, blocks until it has run or the session is destroyed. Waiting from
// another thread needs the queue to be processed meanwhile.
void DBSession::PerformFunction(bool wait, std::function<void()> fn, std::thread::id callingThread)
{
    if (wait && callingThread == m_mainThread) {
        fn(); // waiting for itself would never end
        return;
    }
    auto q = std::make_shared<QueuedFunction>();
    q->fn = std::move(fn);
    {
        MutexLocker lock(m_mutex);
        m_functions.push_back(q);
    }
    if (!wait)
        return;
    std::unique_lock guard(q->lock);
    q->doneChanged.wait(guard, [&] { return q->done; });
}

// False means nothing was done: the caller is on the main thread and must do the work itself. True
// means fn was queued, and with wait also finished.
bool DBSession::PerformFunctionOnRenderThreadIfNeeded(bool wait, std::function<void()> fn)
{
    if (IsMainThread())
        return false;
    PerformFunction(wait, std::move(fn), std::this_thread::get_id());
    return true;
}

std::unique_ptr<DBSession::ShouldExecuteContext> DBSession::CreateExecuteContext(FunctionType)
{
    return std::make_unique<ShouldExecuteContext>();
}

void DBSession::ProcessFunctionsImpl(const ShouldExecuteContext& context)
{
    // The context is asked before each function, so it can stop the run partway and leave the rest
    // queued.
    while (context.ShouldProcessFunctions()) {
        std::shared_ptr<QueuedFunction> q;
        {
            MutexLocker lock(m_mutex);
            if (m_functions.empty())
                return;
            q = std::move(m_functions.front());
            m_functions.pop_front();
        }
        // Runs with m_mutex released, so a function may queue others; those are picked up by this
        // same loop.
        q->fn();
        q->Finish();
    }
}

void DBSession::ProcessFunctions(int type)
{
    std::unique_ptr<ShouldExecuteContext> context = CreateExecuteContext(FunctionType(type));
    if (!context)
        context = std::make_unique<ShouldExecuteContext>();
    ProcessFunctionsImpl(*context);
}

size_t DBSession::GetQueuedFunctionCount() const
{
    MutexLocker lock(m_mutex);
    return m_functions.size();
}

// Shared last step of both reconnect paths. The user must have a host connection, which both
// callers check. The flags are set before the finds and OnReconnect, so code run from there sees a
// live connection.
void DBSession::FinishReconnect(DBFileUser& user)
{
    // The server dropped the lost session's record locks; this side's go too.
    DBLockMgr::sLockMgr.UnlockAll(user);
    DBHostConnection* host = user.GetHostConnection();
    host->connected = true;
    host->loginNeeded = false;
    // The user's found sets are found again before its windows read them.
    DBFile& file = user.GetFile();
    // Copied because finding again may change the file's own list. Each set is looked up there
    // once more before it is used; that test must stay first, as the pointer may no longer be
    // valid.
    const std::vector<DBRowSet*> sets = file.GetRowSets();
    for (DBRowSet* set : sets)
        if (std::find(file.GetRowSets().begin(), file.GetRowSets().end(), set) != file.GetRowSets().end()
            && &set->GetProxy().GetFileUser() == &user)
            set->FindAgain();
    user.OnReconnect();
}

// Success does not always mean connected: when the server refuses the login, loginNeeded is set
// and the result is still no error. CheckFilesAndAuthentication then does the asking.
DBError DBSession::ReconnectFileUser(DBFileUser& user)
{
    constexpr int16_t kNotAvailable = 3;
    DBHostConnection* host = user.GetHostConnection();
    if (!host || !user.GetFile().IsHosted() || (host->connected && !host->loginNeeded))
        return DBError(kNotAvailable);
    if (host->loginNeeded)
        return {};
    DBError e = user.GetFile().Reconnect();
    if (e.Code() == DBErr::kLoginInvalid) {
        host->loginNeeded = true;
        return {};
    }
    if (e)
        return e;
    FinishReconnect(user);
    return {};
}

// Handles users whose loginNeeded is set, one after another; the first cancel or error ends the
// pass. The flag is cleared only in FinishReconnect, so an unfinished user is asked again on the
// next call.
DBError DBSession::CheckFilesAndAuthentication(double)
{
    std::vector<DBFileUserPtr> users;
    GetFileUserListCopy(users);
    for (const auto& u : users) {
        DBHostConnection* host = u->GetHostConnection();
        if (!host || !host->loginNeeded)
            continue;
        const std::filesystem::path path = u->GetFile().GetPath();
        DBAuthenticationInfo info(u->GetAccountName(), unistring());
        DBError error;
        for (int attempt = 0; attempt < kMaxLoginAttempts; ++attempt) {
            if (Reauthenticate(error, attempt ? kLoginRetry : LoginFlags(0), path, info))
                return DBError(DBErr::kCancelled);
            error = u->GetFile().Reconnect(&info);
            // Only a refused login is worth another question. Success and other errors, such as an
            // unreachable server, leave the loop at once.
            if (error.Code() != DBErr::kLoginInvalid)
                break;
        }
        if (error)
            return error;
        // The server let the role in; the engine reads the account it is.
        HBAbstractKey privileges;
        unistring account;
        if (DBUserAccountCatalog(u->GetFile()).LoginValid(info, privileges, &account))
            return DBError(DBErr::kLoginInvalid);
        uint32_t access = 0;
        DBPrivileges::GetAccess(u->GetFile(), privileges, access);
        u->SetLogin(account, privileges, access);
        FinishReconnect(*u);
    }
    return {};
}

// Passes on what the hosted connections have gathered: first a loss, then changed records. Changes
// taken before a loss are still delivered.
void DBSession::ProcessHostChanges()
{
    std::vector<DBFileUserPtr> users;
    GetFileUserListCopy(users);
    bool lost = false;
    for (const auto& u : users) {
        if (!u->GetFile().IsHosted())
            continue;
        sql::Connection* conn = u->GetFile().Handle();
        std::vector<std::pair<std::string, int64_t>> changes;
        bool changed = conn->TakeChanges(changes);
        DBHostConnection* host = u->GetHostConnection();
        if (conn->IsLost() && host && host->connected) {
            // Clearing the flag makes OnDisconnect fire once per loss, since later calls fail the
            // test above until a reconnect sets it again.
            host->connected = false;
            DBHostPackage package;
            package.sender = host->hostName;
            std::string why = conn->LostMessage();
            while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
                why.pop_back();
            package.message = unistring::FromUTF8(why);
            u->OnDisconnect(DBFileUser::kConnectionLost, package);
            lost = true;
        }
        if (!changed)
            continue;
        std::map<uint64_t, std::vector<uint64_t>> byTable;
        // Takes only tables named r plus a number and groups their record ids. Changes (r12, 7),
        // (r12, 3), (r12, 7) become table 12 with 3 and 7, as the sort below brings duplicates
        // together for unique to drop.
        for (const auto& [table, rid] : changes)
            if (table.size() > 1 && table[0] == 'r')
                byTable[std::strtoull(table.c_str() + 1, nullptr, 10)].push_back(uint64_t(rid));
        for (auto& [table, rids] : byTable) {
            std::sort(rids.begin(), rids.end());
            rids.erase(std::unique(rids.begin(), rids.end()), rids.end());
            u->OnRecordsChanged(table, rids);
        }
    }
    // Called once after the loop, however many connections were lost, so every affected user has
    // had its OnDisconnect by then.
    if (lost)
        HandleReconnect();
}

}
