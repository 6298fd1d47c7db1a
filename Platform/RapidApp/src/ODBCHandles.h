#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <set>

namespace RapidApp {

struct ODBCStatement;

// The environment and connection handles, shared by the database and every
// statement made from it, so a record set may outlive Close safely.
struct ODBCConnection {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    // Statements still open; a driver may refuse to disconnect while they are.
    std::set<ODBCStatement*> statements;
    ~ODBCConnection();
    void Disconnect();
};

struct ODBCStatement {
    explicit ODBCStatement(std::shared_ptr<ODBCConnection> owner);
    ~ODBCStatement();
    ODBCStatement(const ODBCStatement&) = delete;
    ODBCStatement& operator=(const ODBCStatement&) = delete;
    void Free();

    std::shared_ptr<ODBCConnection> connection;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
};

}
