#pragma once

#include <sql.h>
#include <sqlext.h>

#include <memory>

namespace RapidApp {

// The environment and connection handles, shared by the database and every
// statement made from it, so a record set may outlive Close safely.
struct ODBCConnection {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    ~ODBCConnection();
    void Disconnect();
};

struct ODBCStatement {
    std::shared_ptr<ODBCConnection> connection;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    ~ODBCStatement();
};

}
