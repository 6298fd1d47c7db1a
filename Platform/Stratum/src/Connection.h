#pragma once

// The engine's storage interface: a connection to the database that holds
// one engine file, and its prepared statements. The back ends are SQLite
// (local files) and PostgreSQL (hosted files). Every back end answers with
// SQLite's result codes (SQLITE_OK, SQLITE_ROW, SQLITE_DONE or an error)
// and SQLite's column types, so callers read one set of codes.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>


namespace Vireo::sql {

class Statement {
public:
    virtual ~Statement() = default;
    virtual void BindInt(int i, int64_t v) = 0;
    virtual void BindDouble(int i, double v) = 0;
    virtual void BindText(int i, std::string_view text) = 0;
    virtual void BindBlob(int i, const void* p, size_t n) = 0;
    virtual void BindNull(int i) = 0;
    virtual int Step() = 0;
    // Back to the start; bindings are kept unless cleared.
    virtual void Reset(bool clearBindings) = 0;

    virtual int64_t Int(int c) const = 0;
    virtual double Double(int c) const = 0;
    // Valid until the next step.
    virtual std::string_view Text(int c) const = 0;
    virtual std::string_view Blob(int c) const = 0;
    virtual int Type(int c) const = 0;
    // The value, or false when it is NULL. SQLite's answer tells a NULL from
    // most values without a second call; others ask the type first.
    virtual bool TextIfAny(int c, std::string_view& out) const
    {
        if (Type(c) == SQLITE_NULL)
            return false;
        out = Text(c);
        return true;
    }
    virtual bool DoubleIfAny(int c, double& out) const
    {
        if (Type(c) == SQLITE_NULL)
            return false;
        out = Double(c);
        return true;
    }
    virtual bool IntIfAny(int c, int64_t& out) const
    {
        if (Type(c) == SQLITE_NULL)
            return false;
        out = Int(c);
        return true;
    }
};

// The engine's answer to tn_visible(table, record) in the queries of a
// local file: whether the login may view the record.
class RecordCheck {
public:
    virtual bool Visible(int64_t table, int64_t rid) = 0;

protected:
    ~RecordCheck() = default;
};

class Connection {
public:
    enum class Kind { kSqlite, kPostgres };
    virtual ~Connection() = default;
    virtual Kind GetKind() const = 0;
    // Null with rc set when the text does not compile (a back end may
    // compile at the first step instead). A persistent statement is kept
    // for reuse.
    virtual std::unique_ptr<Statement> Prepare(std::string_view text, bool persistent, int& rc) = 0;
    // Runs statements without results.
    virtual int Exec(std::string_view text) = 0;
    // Starts and commits a transaction (deferred: it takes its locks at its
    // first read or write).
    virtual int Begin() { return Exec("BEGIN"); }
    virtual int Commit() { return Exec("COMMIT"); }
    // Rows changed by the last insert, update or delete.
    virtual int64_t Changes() = 0;
    // The row id the last insert made.
    virtual int64_t LastInsertId() = 0;
    // Changes when this connection or another one writes the file.
    virtual int64_t ChangeStamp() = 0;
    // Changes when rows of the table (unquoted name) are added or removed,
    // when a transaction or savepoint is rolled back, and when another
    // connection writes the file; updates of a row's values leave it.
    virtual int64_t RowsStamp(std::string_view) { return ChangeStamp(); }
    // True when ChangeStamp also moves once another connection changed a
    // catalogue, so that what was read of one holds while it stands.
    virtual bool StampFollowsCatalogs() { return false; }
    // The back end's name of one of SQLite's column types (INTEGER, REAL,
    // TEXT, BLOB, and ROWID for an INTEGER PRIMARY KEY that numbers rows).
    virtual std::string TypeName(std::string_view sqliteType) const
    {
        return sqliteType == "ROWID" ? "INTEGER PRIMARY KEY" : std::string(sqliteType);
    }
    // Called after a record table is made (quoted name); a host adds what
    // tells its other clients of changes.
    virtual int TableCreated(std::string_view) { return SQLITE_OK; }
    // Records that other clients changed and committed since the last
    // call, as table name and record id; false when nothing came.
    virtual bool TakeChanges(std::vector<std::pair<std::string, int64_t>>&) { return false; }
    // True once the connection to a host is gone; its message (without
    // secrets) says why.
    virtual bool IsLost() const { return false; }
    virtual std::string LostMessage() const { return {}; }
    // The check tn_visible answers with, until it is replaced; answers the
    // one before. Without a check the function fails its statement. A host
    // has a tn_visible of its own, which applies the role's policies.
    virtual RecordCheck* SetRecordCheck(RecordCheck*) { return nullptr; }
    // True while a transaction is open (SQLite may end one by itself when
    // a statement fails for a full disk or an I/O error).
    virtual bool InTransaction() const = 0;
    // True while a statement of the connection is stepping (a function or
    // callback of its query is running).
    virtual bool StatementRunning() const { return false; }
    // A number of the read transaction a ReadScope holds open, new for each
    // such read; 0 outside one. Within it other connections' commits are
    // not seen, so what was read in it holds until this connection writes.
    virtual uint64_t ScopedRead() const { return 0; }
    virtual void SetScopedRead(bool) {}
    // ChangeStamp as the open transaction reads the file, its read begun
    // first (a deferred transaction reads nothing until a statement does);
    // outside a transaction, as a read begun and ended for it saw the file.
    virtual int64_t ReadStamp() { return ChangeStamp(); }
    // Moves each time this connection rolls a transaction or savepoint
    // back (which the stamps above may not show).
    virtual int64_t Rollbacks() const { return 0; }
    // Moves when a catalogue may have changed: this connection noted a
    // change of one, rolled back, or reads a version of the file another
    // connection committed (as ReadStamp). This connection's writes of
    // records leave it, so what was read of the catalogues holds while it
    // stands.
    virtual int64_t CatalogStamp() { return ChangeStamp(); }
    virtual void NoteCatalogChange() {}
    // The SQLite handle of a local file; null for other back ends.
    virtual sqlite3* Sqlite() const { return nullptr; }
};

}
