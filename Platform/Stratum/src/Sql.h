#pragma once

// Thin RAII wrappers over the SQLite C interface, private to the engine.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo::sql {

class StmtCache;

class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, std::string_view text);
    // A statement of the cache, given back when this goes.
    Stmt(StmtCache& cache, const std::string& text);
    ~Stmt();
    Stmt(Stmt&& o) noexcept : m_st(o.m_st), m_rc(o.m_rc), m_cache(o.m_cache), m_text(std::move(o.m_text)) { o.m_st = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool ok() const { return m_st != nullptr; }
    int prepareCode() const { return m_rc; }
    Stmt& bind(int i, int64_t v);
    Stmt& bind(int i, double v);
    Stmt& bind(int i, std::string_view text);
    Stmt& bindBlob(int i, const void* p, size_t n);
    Stmt& bindBlob(int i, const std::vector<uint8_t>& v) { return bindBlob(i, v.data(), v.size()); }
    Stmt& bindNull(int i);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Runs to the end; answers SQLITE_DONE or the error.
    int exec();
    void reset();

    int64_t i64(int c) const { return sqlite3_column_int64(m_st, c); }
    double dbl(int c) const { return sqlite3_column_double(m_st, c); }
    std::string text(int c) const;
    std::vector<uint8_t> blob(int c) const;
    bool isNull(int c) const { return sqlite3_column_type(m_st, c) == SQLITE_NULL; }
    int type(int c) const { return sqlite3_column_type(m_st, c); }
    sqlite3_stmt* raw() const { return m_st; }

private:
    void Drop();
    sqlite3_stmt* m_st = nullptr;
    int m_rc = SQLITE_OK;
    StmtCache* m_cache = nullptr;
    std::string m_text;
};

// A prepared statement kept by a connection for reuse: reset and unbound
// when it is handed out again. A statement in use may not be asked for
// again until it goes (the cache then prepares a fresh one).
class StmtCache {
public:
    explicit StmtCache(sqlite3* db) : m_db(db) {}
    ~StmtCache();
    sqlite3_stmt* Take(const std::string& text);
    void Give(const std::string& text, sqlite3_stmt* st);
    void Clear();

private:
    sqlite3* m_db;
    std::vector<std::pair<std::string, sqlite3_stmt*>> m_free;
};

// Changes when this connection or another one writes the file.
int64_t ChangeStamp(sqlite3* db);

// Runs statements without results; answers the SQLite code.
int Exec(sqlite3* db, std::string_view text);

// Concatenates texts (appending, which also avoids a false warning of
// g++ 12 about "literal" + std::string).
template <typename... Parts>
std::string Cat(const Parts&... parts)
{
    std::string out;
    (out.append(parts), ...);
    return out;
}

// A quoted identifier of the engine's own making: only [A-Za-z0-9_].
std::string Ident(std::string_view name);

}
