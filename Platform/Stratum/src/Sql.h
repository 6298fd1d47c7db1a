#pragma once

// Statements over the engine's storage interface (Connection.h), private to
// the engine.

#include "Connection.h"
#include "Stratum/DBError.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo::sql {

class StmtCache;

class Stmt {
public:
    Stmt() = default;
    Stmt(Connection* db, std::string_view text);
    // A statement of the cache, given back when this goes.
    Stmt(StmtCache& cache, const std::string& text);
    ~Stmt();
    Stmt(Stmt&& o) noexcept
        : m_st(std::move(o.m_st)), m_rc(o.m_rc), m_cache(o.m_cache), m_text(std::move(o.m_text)) {}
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

    int64_t i64(int c) const { return m_st->Int(c); }
    double dbl(int c) const { return m_st->Double(c); }
    std::string text(int c) const { return std::string(m_st->Text(c)); }
    // Valid until the next step.
    std::string_view textView(int c) const { return m_st->Text(c); }
    std::vector<uint8_t> blob(int c) const;
    bool isNull(int c) const { return m_st->Type(c) == SQLITE_NULL; }
    int type(int c) const { return m_st->Type(c); }
    // False when the value is NULL.
    bool textIfAny(int c, std::string_view& out) const { return m_st->TextIfAny(c, out); }
    bool dblIfAny(int c, double& out) const { return m_st->DoubleIfAny(c, out); }
    bool i64IfAny(int c, int64_t& out) const { return m_st->IntIfAny(c, out); }

private:
    void Drop();
    std::unique_ptr<Statement> m_st;
    int m_rc = SQLITE_OK;
    StmtCache* m_cache = nullptr;
    std::string m_text;
};

// A prepared statement kept by a connection for reuse: reset and unbound
// when it is handed out again. A statement in use may not be asked for
// again until it goes (the cache then prepares a fresh one).
class StmtCache {
public:
    explicit StmtCache(Connection* db) : m_db(db) {}
    ~StmtCache();
    std::unique_ptr<Statement> Take(const std::string& text, int& rc);
    void Give(std::string text, std::unique_ptr<Statement> st);
    void Clear();

private:
    Connection* m_db;
    std::vector<std::pair<std::string, std::unique_ptr<Statement>>> m_free;
};

// Around several queries of a local file: one read of the file for them
// all, so that they see it at one moment and take its locks once. Does
// nothing where a transaction is open already, inside a running statement,
// and on a host (where it would cost two round trips).
class ReadScope {
public:
    explicit ReadScope(Connection* db);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    Connection* m_db = nullptr;
};

// Changes when this connection or another one writes the file.
inline int64_t ChangeStamp(Connection* db) { return db->ChangeStamp(); }

// Runs statements without results; answers the result code.
inline int Exec(Connection* db, std::string_view text) { return db->Exec(text); }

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

// The engine's error for a failed statement: in use when busy, access
// denied when the host refused it, else a disk error.
// The engine error of a failed statement: a full disk, a read-only or a
// damaged file are named; others give fallback.
DBError Fail(int rc, int16_t fallback = DBErr::kDiskIO);

}
