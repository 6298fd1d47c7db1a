#pragma once

#include "Connection.h"

#include <sqlite3.h>

namespace Vireo::sql {

// The back end of local files: one SQLite connection, closed with this
// when owned.
class SqliteConnection : public Connection {
public:
    explicit SqliteConnection(sqlite3* db, bool owned = true) : m_db(db), m_owned(owned) {}
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Kind GetKind() const override { return Kind::kSqlite; }
    std::unique_ptr<Statement> Prepare(std::string_view text, bool persistent, int& rc) override;
    int Exec(std::string_view text) override;
    int64_t Changes() override { return sqlite3_changes64(m_db); }
    int64_t LastInsertId() override { return sqlite3_last_insert_rowid(m_db); }
    int64_t ChangeStamp() override;
    sqlite3* Sqlite() const override { return m_db; }

private:
    sqlite3* m_db;
    bool m_owned;
};

}
