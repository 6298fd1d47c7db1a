#include "SqliteConnection.h"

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

private:
    sqlite3_stmt* m_st;
};

}

SqliteConnection::~SqliteConnection()
{
    if (m_owned)
        sqlite3_close_v2(m_db);
}

std::unique_ptr<Statement> SqliteConnection::Prepare(std::string_view text, bool persistent, int& rc)
{
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v3(m_db, text.data(), int(text.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0, &st,
        nullptr);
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
    std::string s(text);
    return sqlite3_exec(m_db, s.c_str(), nullptr, nullptr, nullptr);
}

int64_t SqliteConnection::ChangeStamp()
{
    unsigned int version = 0;
    sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return (int64_t(version) << 32) ^ sqlite3_total_changes64(m_db);
}

}
