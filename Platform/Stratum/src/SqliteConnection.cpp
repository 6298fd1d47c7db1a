// The system's SQLite has the pre-update hook; its header declares it only
// when asked.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include "SqliteConnection.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Vireo::sql {

namespace {

class SqliteStatement : public Statement {
public:
    explicit SqliteStatement(sqlite3_stmt* st) : m_st(st) {}
    ~SqliteStatement() override { sqlite3_finalize(m_st); }

    void BindInt(int i, int64_t v) override { sqlite3_bind_int64(m_st, i, v); }
    void BindDouble(int i, double v) override { sqlite3_bind_double(m_st, i, v); }
    void BindText(int i, std::string_view t) override
    {
        sqlite3_bind_text(m_st, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
    }
    void BindBlob(int i, const void* p, size_t n) override
    {
        sqlite3_bind_blob(m_st, i, n ? p : "", int(n), SQLITE_TRANSIENT);
    }
    void BindNull(int i) override { sqlite3_bind_null(m_st, i); }
    int Step() override { return sqlite3_step(m_st); }
    void Reset(bool clearBindings) override
    {
        sqlite3_reset(m_st);
        if (clearBindings)
            sqlite3_clear_bindings(m_st);
    }

    int64_t Int(int c) const override { return sqlite3_column_int64(m_st, c); }
    double Double(int c) const override { return sqlite3_column_double(m_st, c); }
    std::string_view Text(int c) const override
    {
        const unsigned char* p = sqlite3_column_text(m_st, c);
        return p ? std::string_view(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(m_st, c)))
                 : std::string_view();
    }
    std::string_view Blob(int c) const override
    {
        const void* p = sqlite3_column_blob(m_st, c);
        return p ? std::string_view(static_cast<const char*>(p), size_t(sqlite3_column_bytes(m_st, c)))
                 : std::string_view();
    }
    int Type(int c) const override { return sqlite3_column_type(m_st, c); }
    // A NULL reads as no text and as zero; only then is its type asked (no
    // conversion has happened to the value then, so the type is its own).
    bool TextIfAny(int c, std::string_view& out) const override
    {
        if (const unsigned char* p = sqlite3_column_text(m_st, c)) {
            out = std::string_view(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(m_st, c)));
            return true;
        }
        out = {};
        return sqlite3_column_type(m_st, c) != SQLITE_NULL;
    }
    bool DoubleIfAny(int c, double& out) const override
    {
        out = sqlite3_column_double(m_st, c);
        return out != 0 || sqlite3_column_type(m_st, c) != SQLITE_NULL;
    }
    bool IntIfAny(int c, int64_t& out) const override
    {
        out = sqlite3_column_int64(m_st, c);
        return out != 0 || sqlite3_column_type(m_st, c) != SQLITE_NULL;
    }

private:
    sqlite3_stmt* m_st;
};

}

SqliteConnection::SqliteConnection(sqlite3* db, bool owned) : m_db(db), m_owned(owned)
{
    // The pre-update hook also sees the rows a table-wide delete and a
    // conflict's replace remove.
    sqlite3_preupdate_hook(m_db, &SqliteConnection::RowChanging, this);
    sqlite3_rollback_hook(m_db, &SqliteConnection::RolledBack, this);
    // The engine's own queries alone may call back into it (no trigger or
    // view of a file).
    sqlite3_create_function(m_db, "tn_visible", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, &SqliteConnection::Visible,
        nullptr, nullptr);
    // Every statement's start and end, also of those run on the handle
    // itself, moves the activity count.
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &SqliteConnection::Traced, this);
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_finalize(m_dataVersionStmt);
    sqlite3_finalize(m_begin);
    sqlite3_finalize(m_commit);
    sqlite3_finalize(m_startRead);
    sqlite3_preupdate_hook(m_db, nullptr, nullptr);
    sqlite3_rollback_hook(m_db, nullptr, nullptr);
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    if (m_owned)
        sqlite3_close_v2(m_db);
}

void SqliteConnection::RowChanging(void* self, sqlite3*, int op, const char* database, const char* table,
    sqlite3_int64 oldRid, sqlite3_int64 newRid)
{
    if (op == SQLITE_UPDATE && oldRid == newRid)
        return;
    if (database && std::string_view(database) == "temp")
        return;
    auto* conn = static_cast<SqliteConnection*>(self);
    ++conn->m_activity;
    const std::string_view name = table ? table : "";
    auto it = conn->m_tableEvents.find(name);
    if (it == conn->m_tableEvents.end())
        it = conn->m_tableEvents.emplace(std::string(name), 0).first;
    it->second = ++conn->m_events;
}

void SqliteConnection::Visible(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    RecordCheck* check = static_cast<SqliteConnection*>(sqlite3_user_data(ctx))->m_recordCheck;
    if (!check) {
        sqlite3_result_error(ctx, "tn_visible: no record check", -1);
        return;
    }
    sqlite3_result_int(ctx, check->Visible(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1])) ? 1 : 0);
}

int SqliteConnection::Traced(unsigned, void* self, void*, void*)
{
    ++static_cast<SqliteConnection*>(self)->m_activity;
    return 0;
}

void SqliteConnection::RolledBack(void* self)
{
    auto* conn = static_cast<SqliteConnection*>(self);
    ++conn->m_activity;
    conn->m_epoch = ++conn->m_events;
    ++conn->m_rollbacks;
}

// A rollback to a savepoint calls no hook.
void SqliteConnection::StartEpochOnRollback(std::string_view text)
{
    const auto start = std::find_if(text.begin(), text.end(), [](char c) { return !std::isspace(uint8_t(c)); });
    text.remove_prefix(size_t(start - text.begin()));
    ++m_activity;
    constexpr std::string_view kRollback = "ROLLBACK";
    if (text.size() < kRollback.size())
        return;
    for (size_t i = 0; i < kRollback.size(); ++i)
        if (std::toupper(uint8_t(text[i])) != kRollback[i])
            return;
    m_epoch = ++m_events;
    ++m_rollbacks;
}

std::unique_ptr<Statement> SqliteConnection::Prepare(std::string_view text, bool persistent, int& rc)
{
    sqlite3_stmt* st = nullptr;
    // Compiling may read the schema, which begins a read of the file.
    ++m_activity;
    rc = sqlite3_prepare_v3(m_db, text.data(), int(text.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0, &st,
        nullptr);
    ++m_activity;
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    if (!st) {
        rc = SQLITE_MISUSE;
        return nullptr;
    }
    return std::make_unique<SqliteStatement>(st);
}

int SqliteConnection::Exec(std::string_view text)
{
    StartEpochOnRollback(text);
    std::string s(text);
    const int rc = sqlite3_exec(m_db, s.c_str(), nullptr, nullptr, nullptr);
    ++m_activity;
    return rc;
}

int SqliteConnection::RunKept(sqlite3_stmt*& st, const char* text)
{
    if (!st)
        if (int rc = sqlite3_prepare_v3(m_db, text, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr); rc != SQLITE_OK)
            return rc;
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    ++m_activity;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int64_t SqliteConnection::ChangeStamp()
{
    if (m_stampActivity == m_activity)
        return m_stamp;
    m_stamp = (PagerVersion() << 32) ^ sqlite3_total_changes64(m_db);
    m_stampActivity = m_activity;
    return m_stamp;
}

int64_t SqliteConnection::ReadStamp()
{
    // The file's data version is brought up to date as a read begins (and
    // outside a transaction, kept once that read has ended).
    if (sqlite3_txn_state(m_db, "main") == SQLITE_TXN_NONE) {
        std::array<uint8_t, 48> header;
        const bool peeked = PeekLogHeader(header);
        if (peeked && m_readHeaderKept && header == m_readHeader)
            return ChangeStamp();
        m_readHeaderKept = false;
        if (!m_startRead)
            // Not the schema version, which the page check takes for a
            // write and would wait for.
            sqlite3_prepare_v3(m_db, "PRAGMA main.data_version", -1, SQLITE_PREPARE_PERSISTENT, &m_startRead, nullptr);
        if (m_startRead) {
            const int rc = sqlite3_step(m_startRead);
            sqlite3_reset(m_startRead);
            ++m_activity;
            m_readHeader = header;
            m_readHeaderKept = peeked && rc == SQLITE_ROW;
        }
    }
    return ChangeStamp();
}

void SqliteConnection::PeekBeforeRead()
{
    m_peeked = sqlite3_txn_state(m_db, "main") == SQLITE_TXN_NONE
        && (m_logIndex == LogIndex::kShared || (m_logIndex == LogIndex::kUnknown && m_logModeKnown))
        && PeekLogHeader(m_peekedHeader);
}

void SqliteConnection::ReadAfterPeek()
{
    // That read saw at least the version the header told of.
    if (m_peeked) {
        m_readHeader = m_peekedHeader;
        m_readHeaderKept = true;
    }
    m_peeked = false;
}

int SqliteConnection::Commit()
{
    // The pager counts this commit as a version of its own: when the rows
    // stamp had seen the version the transaction read, the count after it
    // is what the next read starts from unless another connection commits.
    const int64_t before = PagerVersion();
    const int rc = RunKept(m_commit, "COMMIT");
    if (rc == SQLITE_OK && before == m_fileVersion)
        m_fileVersion = PagerVersion();
    return rc;
}

int64_t SqliteConnection::CatalogStamp()
{
    // The file's data version, brought up to date as ReadStamp does, counts
    // every version a read of this connection has seen; each part only
    // grows, so their sum moves whenever one does.
    if (sqlite3_txn_state(m_db, "main") == SQLITE_TXN_NONE)
        (void)ReadStamp();
    return PagerVersion() + m_rollbacks + m_catalogChanges;
}

int64_t SqliteConnection::PagerVersion() const
{
    // A null schema name is the main file's, without a look-up by name.
    unsigned int version = 0;
    sqlite3_file_control(m_db, nullptr, SQLITE_FCNTL_DATA_VERSION, &version);
    return int64_t(version);
}

bool SqliteConnection::PeekLogHeader(std::array<uint8_t, 48>& header)
{
    if (m_logIndex == LogIndex::kUnknown) {
        // Only a writable file in log mode has the shared index (mapping it
        // otherwise would make one).
        m_logIndex = LogIndex::kNone;
        const auto inLogMode = [&] {
            if (m_logModeKnown)
                return true;
            sqlite3_stmt* st = nullptr;
            bool wal = false;
            if (sqlite3_prepare_v2(m_db, "PRAGMA main.journal_mode", -1, &st, nullptr) == SQLITE_OK
                && sqlite3_step(st) == SQLITE_ROW) {
                const unsigned char* mode = sqlite3_column_text(st, 0);
                wal = mode && std::string_view(reinterpret_cast<const char*>(mode)) == "wal";
            }
            sqlite3_finalize(st);
            ++m_activity;
            return wal;
        };
        if (sqlite3_db_readonly(m_db, "main") == 0 && inLogMode()
            && sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_mainFile) == SQLITE_OK && m_mainFile
            && m_mainFile->pMethods && m_mainFile->pMethods->iVersion >= 2)
            m_logIndex = LogIndex::kShared;
    }
    if (m_logIndex != LogIndex::kShared)
        return false;
    void volatile* region = nullptr;
    if (m_mainFile->pMethods->xShmMap(m_mainFile, 0, 32768, 0, &region) != SQLITE_OK || !region)
        return false;
    // A commit writes the second copy, then the first: copies that differ
    // are being written. Byte 12 is set once the index is built.
    // The region is page aligned; the header is read a word at a time.
    const volatile uint32_t* p = static_cast<const volatile uint32_t*>(region);
    constexpr size_t kWords = 48 / sizeof(uint32_t);
    uint32_t first[kWords], second[kWords];
    for (size_t i = 0; i < kWords; ++i)
        first[i] = p[i];
    m_mainFile->pMethods->xShmBarrier(m_mainFile);
    for (size_t i = 0; i < kWords; ++i)
        second[i] = p[kWords + i];
    std::memcpy(header.data(), first, header.size());
    return std::memcmp(first, second, sizeof first) == 0 && header[12] != 0;
}

int64_t SqliteConnection::RowsStamp(std::string_view table)
{
    if (sqlite3_txn_state(m_db, "main") != SQLITE_TXN_NONE) {
        // The open read sees one version of the file: the pager's count of
        // versions moves only as this connection commits, which ends it.
        if (const int64_t version = PagerVersion(); version != m_fileVersion) {
            m_fileVersion = version;
            m_epoch = ++m_events;
        }
    } else {
        // Unlike the file's data version, the pragma's moves only on other
        // connections' commits.
        if (!m_dataVersionStmt)
            sqlite3_prepare_v3(m_db, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &m_dataVersionStmt, nullptr);
        int64_t version = -1;
        if (m_dataVersionStmt && sqlite3_step(m_dataVersionStmt) == SQLITE_ROW)
            version = sqlite3_column_int64(m_dataVersionStmt, 0);
        if (m_dataVersionStmt)
            sqlite3_reset(m_dataVersionStmt);
        ++m_activity;
        if (version < 0 || version != m_dataVersion) {
            m_dataVersion = version;
            m_epoch = ++m_events;
        }
    }
    const auto it = m_tableEvents.find(table);
    return std::max(m_epoch, it == m_tableEvents.end() ? 0 : it->second);
}

bool SqliteConnection::StatementRunning() const
{
    for (sqlite3_stmt* st = sqlite3_next_stmt(m_db, nullptr); st; st = sqlite3_next_stmt(m_db, st))
        if (sqlite3_stmt_busy(st))
            return true;
    return false;
}

}
