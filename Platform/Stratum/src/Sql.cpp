#include "Sql.h"

namespace Vireo::sql {

Stmt::Stmt(sqlite3* db, std::string_view text)
{
    m_rc = sqlite3_prepare_v2(db, text.data(), int(text.size()), &m_st, nullptr);
    if (m_rc != SQLITE_OK && m_st) {
        sqlite3_finalize(m_st);
        m_st = nullptr;
    }
}

Stmt::Stmt(StmtCache& cache, const std::string& text) : m_cache(&cache), m_text(text)
{
    m_st = cache.Take(text);
    m_rc = m_st ? SQLITE_OK : SQLITE_ERROR;
}

Stmt::~Stmt() { Drop(); }

void Stmt::Drop()
{
    if (!m_st)
        return;
    if (m_cache)
        m_cache->Give(m_text, m_st);
    else
        sqlite3_finalize(m_st);
    m_st = nullptr;
}

Stmt& Stmt::operator=(Stmt&& o) noexcept
{
    if (this != &o) {
        Drop();
        m_st = o.m_st;
        m_rc = o.m_rc;
        m_cache = o.m_cache;
        m_text = std::move(o.m_text);
        o.m_st = nullptr;
    }
    return *this;
}

Stmt& Stmt::bind(int i, int64_t v) { if (m_st) sqlite3_bind_int64(m_st, i, v); return *this; }
Stmt& Stmt::bind(int i, double v) { if (m_st) sqlite3_bind_double(m_st, i, v); return *this; }
Stmt& Stmt::bind(int i, std::string_view t)
{
    if (m_st)
        sqlite3_bind_text(m_st, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
    return *this;
}
Stmt& Stmt::bindBlob(int i, const void* p, size_t n)
{
    if (m_st)
        sqlite3_bind_blob(m_st, i, n ? p : "", int(n), SQLITE_TRANSIENT);
    return *this;
}
Stmt& Stmt::bindNull(int i) { if (m_st) sqlite3_bind_null(m_st, i); return *this; }

int Stmt::step()
{
    if (!m_st)
        return m_rc == SQLITE_OK ? SQLITE_MISUSE : m_rc;
    return sqlite3_step(m_st);
}

int Stmt::exec()
{
    int rc;
    while ((rc = step()) == SQLITE_ROW) {}
    if (m_st)
        sqlite3_reset(m_st);
    return rc;
}

void Stmt::reset()
{
    if (m_st) {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }
}

std::string Stmt::text(int c) const
{
    const unsigned char* p = sqlite3_column_text(m_st, c);
    return p ? std::string(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(m_st, c))) : std::string();
}

std::vector<uint8_t> Stmt::blob(int c) const
{
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(m_st, c));
    int n = sqlite3_column_bytes(m_st, c);
    return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>();
}

StmtCache::~StmtCache() { Clear(); }

void StmtCache::Clear()
{
    for (auto& [text, st] : m_free)
        sqlite3_finalize(st);
    m_free.clear();
}

sqlite3_stmt* StmtCache::Take(const std::string& text)
{
    for (size_t i = 0; i < m_free.size(); ++i)
        if (m_free[i].first == text) {
            sqlite3_stmt* st = m_free[i].second;
            m_free.erase(m_free.begin() + long(i));
            return st;
        }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(m_db, text.data(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    return st;
}

void StmtCache::Give(const std::string& text, sqlite3_stmt* st)
{
    if (!st)
        return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (m_free.size() >= 64) {
        sqlite3_finalize(m_free.front().second);
        m_free.erase(m_free.begin());
    }
    m_free.emplace_back(text, st);
}

int64_t ChangeStamp(sqlite3* db)
{
    unsigned int version = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return (int64_t(version) << 32) ^ sqlite3_total_changes64(db);
}

int Exec(sqlite3* db, std::string_view text)
{
    std::string s(text);
    return sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr);
}

std::string Ident(std::string_view name)
{
    std::string out = "\"";
    for (char c : name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            out.push_back(c);
    out.push_back('"');
    return out;
}

}
