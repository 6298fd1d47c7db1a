#pragma once

#include "Plinth/RefCountedObj.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBError.h"
#include "Stratum/DBHostAddress.h"
#include "Stratum/HBFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vireo {

class DBFileUser;
class DBRowSet;
class HBAbstractKey;
struct DBLocale;

namespace sql {
class Connection;
class Stmt;
class StmtCache;
}

// An engine file open in one session: its connection, the engine's
// own tables and the savepoints of edits and transactions in progress.
class DBFile : public RefCountedObj {
public:
    // Opens an existing file (see HBFile::Open for the errors; 816 when its
    // format needs conversion). identity, when given, is the canonical path
    // the caller has found already.
    static DBError Open(const std::filesystem::path& path, int permission, RefCountedObjPtr<DBFile>& out,
        std::string identity = {});
    // Makes a new file with one account of full access.
    static DBError Create(const std::filesystem::path& path, const unistring& account, const unistring& password,
        RefCountedObjPtr<DBFile>& out);

    // A file hosted on a server, logged in as the role of the account info
    // names (errors: 212 refused, 802 no such file or host, 804 newer).
    static DBError OpenHosted(const DBHostAddress& host, const std::string& name, const DBAuthenticationInfo& info,
        RefCountedObjPtr<DBFile>& out);
    // The same, logged in as the server login named as it is. Not for the
    // host's administrator: the file's own objects run in the session.
    static DBError OpenHostedAs(const DBHostAddress& host, const std::string& name, const DBAuthenticationInfo& login,
        RefCountedObjPtr<DBFile>& out);
    // Hosts a new file with one account of full access; the administrator
    // is a server login that may make databases and roles.
    static DBError CreateHosted(const DBHostAddress& host, const DBAuthenticationInfo& administrator,
        const std::string& name, const unistring& account, const unistring& password);

    bool IsHosted() const { return m_file->IsHosted(); }
    // Connects a hosted file whose connection was lost again, as the role
    // it had or as the account's role (212 refused, 802 the host cannot be
    // reached, 3 for a local file). Savepoints of the lost session are
    // gone; LISTEN and the temporary tables are made anew, and the found
    // sets kept in the lost session's tables are empty until the file user
    // finds them again (DBRowSet::FindAgain).
    DBError Reconnect(const DBAuthenticationInfo* account = nullptr);
    HBFile& GetHBFile() { return *m_file; }
    const HBFile& GetHBFile() const { return *m_file; }
    sql::Connection* Handle() const { return m_file->GetHandle(); }
    const std::filesystem::path& GetPath() const { return m_file->GetPath(); }
    // The file's identity across sessions (for record locks).
    const std::string& GetIdentity() const;
    bool IsReadOnly() const { return m_file->IsReadOnly(); }

    // Savepoints: Begin answers the depth reached; End commits or rolls back
    // the innermost one.
    DBError BeginSavepoint();
    DBError EndSavepoint(bool commit);
    int SavepointDepth() const { return m_depth; }

    // A write batch, for a run of many small changes (a script's loop): the
    // changes the outermost savepoints commit while it is held go into one
    // transaction, begun at the first of them and committed when the batch
    // is let go, or once it has held them for kWriteBatchSpan as the next
    // outermost savepoint ends. A local file only; nothing for a hosted one.
    void HoldWrites();
    // Commits what the batch holds and lets it go; with savepoints open,
    // as the outermost of them ends.
    DBError ReleaseWrites();
    bool HoldsWrites() const { return m_holding; }
    // Around a change made by one statement, which SQLite makes whole or
    // not at all: it joins the write batch as a savepoint's would, without
    // a savepoint of its own.
    DBError BeginSingleWrite();
    DBError EndSingleWrite();
    static constexpr int kWriteBatchSpan = 100; // milliseconds

    // Prepared statements kept for reuse on this connection.
    sql::StmtCache& Statements() { return *m_statements; }
    // The change count of a catalogue (its key's bytes), as the file holds
    // it now; 0 for one never changed.
    uint32_t CatalogModCount(const std::vector<uint8_t>& catalog);

    // The counter of a field's serial numbers.
    static std::string SerialCounter(uint64_t table, uint64_t field);
    // Next free serial number of a counter kept in the file; the counter
    // then moves on by the step.
    uint64_t NextSerial(const std::string& counter, int32_t step = 1);
    // The value NextSerial gives next (1 for a new counter), and setting it.
    uint64_t PeekSerial(const std::string& counter) const;
    DBError SetSerial(const std::string& counter, uint64_t next);

    // The account the file opens with when no credentials are given; only
    // the name is kept, so it serves only an account without a password.
    // Empty: none.
    unistring GetAutoLoginAccount() const;
    DBError SetAutoLoginAccount(const unistring& account);
    // Whether the file's windows show in kiosk mode (full screen, without
    // the menu bar) for accounts without design access.
    bool GetKioskOption() const;
    DBError SetKioskOption(bool on);
    // The locale the file's values are written in; a file that names none
    // has the engine's own formats. Error 107 for a name that is no locale.
    DBLocale GetLocale() const;
    DBError SetLocale(const DBLocale& locale);

    // The users that have the file open hear of every committed change of
    // one of its catalogues (catalogue key, member key; KNull for the
    // catalogue as a whole).
    void AddUser(DBFileUser* user);
    void RemoveUser(DBFileUser* user);
    // The first user that has the file open; null when none has.
    DBFileUser* GetFirstUser() const { return m_users.empty() ? nullptr : m_users.front(); }
    void ReportCatalogChange(const HBAbstractKey& catalog, const HBAbstractKey& member);
    // The found sets of a hosted file, to be found again after a reconnect.
    void AddRowSet(DBRowSet* set);
    void RemoveRowSet(DBRowSet* set);
    const std::vector<DBRowSet*>& GetRowSets() const { return m_rowSets; }

    ~DBFile() override;

private:
    explicit DBFile(std::unique_ptr<HBFile> file, std::string identity = {});
    // collations: whether the local connection still needs the engine's
    // collations (an opened file's got them as it opened).
    DBError Prepare(bool collations = true);
    std::unique_ptr<HBFile> m_file;
    std::shared_ptr<sql::StmtCache> m_statements;
    // Asked on every field look-up: prepared once.
    std::unique_ptr<sql::Stmt> m_modCount;
    // Made when first asked for, unless the opener gave it.
    mutable std::string m_identity;
    mutable std::once_flag m_identityMade;
    std::string m_hostedName; // the database on the host
    int m_depth = 0;
    // Set when the transaction ended under open savepoints (SQLite rolls
    // back by itself after some failures): each level still open fails.
    DBError m_lost;
    bool m_ownsTransaction = false;
    // The write batch: asked for, its transaction begun (when), and to end
    // with the outermost savepoint.
    bool m_holding = false;
    bool m_batchOpen = false;
    bool m_releasePending = false;
    int64_t m_batchSince = 0;
    DBError CommitBatch();
    // Begins the batch's transaction when one is due (at depth 0).
    DBError OpenBatchIfHeld();
    bool BatchDue() const;
    void SettleSortsBeforeWrite();
    std::vector<DBFileUser*> m_users;
    std::vector<DBRowSet*> m_rowSets;
};

}
