/*
 * Runs prepared statements over a Connection, keeps them for reuse and maps result codes to engine
 * errors. A Stmt made from a StmtCache borrows its statement: Take removes it from the free list
 * and Drop hands it back through Give, so the cache must outlive it. After a failed prepare, binds
 * do nothing and step returns the code.
 */
#include "Sql.h"

namespace Vireo::sql {

Stmt::Stmt(Connection* db, std::string_view text)
{
    m_st = db->Prepare(text, false, m_rc);
}

Stmt::Stmt(StmtCache& cache, const std::string& text) : m_cache(&cache), m_text(text)
{
    m_st = cache.Take(text, m_rc);
}

Stmt::~Stmt() { Drop(); }

void Stmt::Drop()
{
    if (!m_st)
        return;
    if (m_cache)
        m_cache->Give(std::move(m_text), std::move(m_st));
    m_st.reset();
}

Stmt& Stmt::operator=(Stmt&& o) noexcept
{
    if (this != &o) {
        // The held statement goes first, while m_text is still its own; otherwise Give would file
        // it under the other statement's SQL.
        Drop();
        m_st = std::move(o.m_st);
        m_rc = o.m_rc;
        m_cache = o.m_cache;
        m_text = std::move(o.m_text);
    }
    return *this;
}

Stmt& Stmt::bind(int i, int64_t v) { if (m_st) m_st->BindInt(i, v); return *this; }
Stmt& Stmt::bind(int i, double v) { if (m_st) m_st->BindDouble(i, v); return *this; }
Stmt& Stmt::bind(int i, std::string_view t)
{
    if (m_st)
        m_st->BindText(i, t);
    return *this;
}
Stmt& Stmt::bindBlob(int i, const void* p, size_t n)
{
    if (m_st)
        m_st->BindBlob(i, p, n);
    return *this;
}
Stmt& Stmt::bindNull(int i) { if (m_st) m_st->BindNull(i); return *this; }

int Stmt::step()
{
    // A default-made Stmt still holds SQLITE_OK, which must not pass for a result, so it answers
    // SQLITE_MISUSE.
    if (!m_st)
        return m_rc == SQLITE_OK ? SQLITE_MISUSE : m_rc;
    return m_st->Step();
}

int Stmt::exec()
{
    int rc;
    while ((rc = step()) == SQLITE_ROW) {}
    // Bindings stay, so a caller can change one value and run again; reset() clears them.
    if (m_st)
        m_st->Reset(false);
    return rc;
}

void Stmt::reset()
{
    if (m_st)
        m_st->Reset(true);
}

std::vector<uint8_t> Stmt::blob(int c) const
{
    std::string_view b = m_st->Blob(c);
    return std::vector<uint8_t>(b.begin(), b.end());
}

ReadScope::ReadScope(Connection* db)
{
    // Inside a running statement (a function of its query) the commit would
    // fail, and its rollback would end that statement too.
    if (db && db->Sqlite() && !db->InTransaction() && !db->StatementRunning() && db->Begin() == SQLITE_OK) {
        // Set only once Begin has succeeded, so the destructor ends no transaction that this scope
        // did not open.
        m_db = db;
        db->SetScopedRead(true);
    }
}

ReadScope::~ReadScope()
{
    if (!m_db)
        return;
    m_db->SetScopedRead(false);
    // A failed statement may have ended the transaction already.
    if (!m_db->InTransaction())
        return;
    if (m_db->Commit() != SQLITE_OK && m_db->InTransaction())
        m_db->Exec("ROLLBACK");
}

StmtCache::~StmtCache() { Clear(); }

void StmtCache::Clear() { m_free.clear(); }

std::unique_ptr<Statement> StmtCache::Take(const std::string& text, int& rc)
{
    for (size_t i = 0; i < m_free.size(); ++i)
        if (m_free[i].first == text) {
            std::unique_ptr<Statement> st = std::move(m_free[i].second);
            // Off the list while in use: asking for the same text meanwhile prepares a second
            // statement, and both may be kept later.
            m_free.erase(m_free.begin() + long(i));
            rc = SQLITE_OK;
            return st;
        }
    auto st = m_db->Prepare(text, true, rc);
    if (!st && rc == SQLITE_OK)
        rc = SQLITE_ERROR;
    return st;
}

void StmtCache::Give(std::string text, std::unique_ptr<Statement> st)
{
    if (!st)
        return;
    st->Reset(true);
    // Give appends and Take removes, so the front is the one unused for longest; with 64 kept, the
    // next one pushes it out.
    if (m_free.size() >= 64)
        m_free.erase(m_free.begin());
    m_free.emplace_back(std::move(text), std::move(st));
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

DBError Fail(int rc, int16_t fallback)
{
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // SQLITE_BUSY. A code without a case, SQLITE_OK included, gives fallback.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DBError(DBErr::kInUse);
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return DBError(DBErr::kAccessDenied);
    case SQLITE_FULL:
        return DBError(DBErr::kDiskFull);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DBError(DBErr::kDamaged);
    case SQLITE_IOERR:
        return DBError(DBErr::kDiskIO);
    default:
        return DBError(fallback);
    }
}

}
