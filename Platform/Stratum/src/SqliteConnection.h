#pragma once

#include "Connection.h"

#include <sqlite3.h>

#include <array>
#include <map>
#include <string>
#include <utility>

namespace Vireo::sql {

// The back end of local files: one SQLite connection, closed with this
// when owned.
class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(sqlite3* db, bool owned = true);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Kind GetKind() const override { return Kind::kSqlite; }
    std::unique_ptr<Statement> Prepare(std::string_view text, bool persistent, int& rc) override;
    int Exec(std::string_view text) override;
    int Begin() override { return RunKept(m_begin, "BEGIN"); }
    int Commit() override;
    int64_t Changes() override { return sqlite3_changes64(m_db); }
    int64_t LastInsertId() override { return sqlite3_last_insert_rowid(m_db); }
    int64_t ChangeStamp() override;
    int64_t RowsStamp(std::string_view table) override;
    sqlite3* Sqlite() const override { return m_db; }
    bool InTransaction() const override { return !sqlite3_get_autocommit(m_db); }
    bool StatementRunning() const override;
    // A failed statement may end the transaction before its scope does.
    uint64_t ScopedRead() const override { return InTransaction() ? m_scopedRead : 0; }
    void SetScopedRead(bool open) override { m_scopedRead = open ? ++m_scopedReads : 0; }
    int64_t ReadStamp() override;
    int64_t Rollbacks() const override { return m_rollbacks; }
    int64_t CatalogStamp() override;
    void NoteCatalogChange() override { ++m_catalogChanges; }
    RecordCheck* SetRecordCheck(RecordCheck* check) override { return std::exchange(m_recordCheck, check); }
    // The file's header says it is in write-ahead mode, and the connection
    // uses it so (not through an immutable view): no pragma asks again.
    void KnowLogMode() { m_logModeKnown = true; }
    // Called before a statement's first step outside a transaction, and once
    // it has read: the log header looked at before that read then stands for
    // it as for a read ReadStamp began. Where the log mode is not known yet
    // nothing is looked at (asking would be a read of its own).
    void PeekBeforeRead();
    void ReadAfterPeek();

private:
    static void RowChanging(void* self, sqlite3* db, int op, const char* database, const char* table,
        sqlite3_int64 oldRid, sqlite3_int64 newRid);
    static void RolledBack(void* self);
    static void Visible(sqlite3_context* ctx, int argc, sqlite3_value** argv);
    static int Traced(unsigned event, void* self, void* statement, void* detail);
    void StartEpochOnRollback(std::string_view text);
    // The pager's count of the file versions this connection has read.
    int64_t PagerVersion() const;
    // Runs a statement without results, prepared at its first use.
    int RunKept(sqlite3_stmt*& st, const char* text);
    // The header of the log's shared index as every connection of the file
    // sees it, read without a lock; false when the file has no such index
    // or a commit is writing the header.
    bool PeekLogHeader(std::array<uint8_t, 48>& header);

    sqlite3* m_db;
    bool m_owned;
    // Moves whenever SQLite may have done something on the connection: a
    // statement starting or ending, a prepare, a rollback. While it stands
    // the file's change stamp cannot have moved, so the last one is kept.
    uint64_t m_activity = 1;
    uint64_t m_stampActivity = 0;
    int64_t m_stamp = 0;
    // One counter numbers every event that may change a table's rows: the
    // last event per table, and the last one that touches every table (a
    // rollback, another connection's commit).
    int64_t m_events = 0;
    int64_t m_epoch = 0;
    int64_t m_rollbacks = 0;
    int64_t m_catalogChanges = 0;
    int64_t m_dataVersion = -1;
    // The pager's count of versions at the last rows stamp inside a read;
    // either count moving starts a new epoch.
    int64_t m_fileVersion = -1;
    sqlite3_stmt* m_dataVersionStmt = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_startRead = nullptr;
    // The log header taken before the last read ReadStamp began: while it
    // stands no connection has committed since, and a new read would see
    // what that one saw.
    std::array<uint8_t, 48> m_readHeader {};
    bool m_readHeaderKept = false;
    std::array<uint8_t, 48> m_peekedHeader {};
    bool m_peeked = false;
    enum class LogIndex { kUnknown, kShared, kNone } m_logIndex = LogIndex::kUnknown;
    sqlite3_file* m_mainFile = nullptr;
    bool m_logModeKnown = false;
    std::map<std::string, int64_t, std::less<>> m_tableEvents;
    RecordCheck* m_recordCheck = nullptr;
    uint64_t m_scopedRead = 0, m_scopedReads = 0;
};

}
