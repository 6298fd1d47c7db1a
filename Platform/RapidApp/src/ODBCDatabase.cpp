#include "RapidApp/ODBCDatabase.h"

#include "ODBCHandles.h"

#include <string.h>

namespace RapidApp {

namespace {

void Wipe(std::string& secret)
{
    explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

}

ODBCConnection::~ODBCConnection()
{
    Disconnect();
    if (dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, env);
}

void ODBCConnection::Disconnect()
{
    for (ODBCStatement* statement : std::set<ODBCStatement*>(statements))
        statement->Free();
    if (connected)
        SQLDisconnect(dbc);
    connected = false;
}

ODBCStatement::ODBCStatement(std::shared_ptr<ODBCConnection> owner) : connection(std::move(owner))
{
    connection->statements.insert(this);
}

ODBCStatement::~ODBCStatement()
{
    Free();
    connection->statements.erase(this);
}

void ODBCStatement::Free()
{
    if (stmt != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    stmt = SQL_NULL_HSTMT;
}

ODBCDatabase::ODBCDatabase() = default;

ODBCDatabase::~ODBCDatabase()
{
    Wipe(m_dataSource);
    Close();
}

void ODBCDatabase::SetDataSource(std::string connectionString)
{
    Wipe(m_dataSource);
    m_dataSource = std::move(connectionString);
}

void ODBCDatabase::ClearError()
{
    m_error = false;
    m_errorCode = 0;
    m_errorMessage.clear();
}

void ODBCDatabase::SetError(int code, std::string message)
{
    m_error = true;
    m_errorCode = code;
    m_errorMessage = std::move(message);
}

void ODBCDatabase::SetErrorFromHandle(short handleType, void* handle, const std::string& fallback)
{
    int code = 0;
    std::string message;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[6] = {};
        SQLCHAR text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, i, state, &native, text, sizeof text, &length)))
            break;
        if (i == 1)
            code = native;
        if (!message.empty())
            message += "\n";
        message += "[" + std::string(reinterpret_cast<char*>(state)) + "] " + reinterpret_cast<char*>(text);
    }
    SetError(code, message.empty() ? fallback : message);
}

bool ODBCDatabase::Connect()
{
    Close();
    ClearError();
    auto connection = std::make_shared<ODBCConnection>();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &connection->env))) {
        Wipe(m_dataSource);
        SetError(0, "The ODBC driver manager could not be started.");
        return false;
    }
    SQLSetEnvAttr(connection->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, connection->env, &connection->dbc))) {
        Wipe(m_dataSource);
        SetErrorFromHandle(SQL_HANDLE_ENV, connection->env, "No connection handle.");
        return false;
    }
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    SQLRETURN rc = SQLDriverConnect(connection->dbc, nullptr,
                                    reinterpret_cast<SQLCHAR*>(m_dataSource.data()),
                                    static_cast<SQLSMALLINT>(m_dataSource.size()),
                                    out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    // The completed string echoes the password.
    explicit_bzero(out, sizeof out);
    Wipe(m_dataSource);
    if (!SQL_SUCCEEDED(rc)) {
        SetErrorFromHandle(SQL_HANDLE_DBC, connection->dbc, "The connection failed.");
        return false;
    }
    connection->connected = true;
    m_connection = std::move(connection);
    return true;
}

std::unique_ptr<ODBCPreparedStatement> ODBCDatabase::Prepare(const std::string& sql)
{
    return std::make_unique<ODBCPreparedStatement>(*this, m_connection, sql);
}

void ODBCDatabase::InsertRecord(const std::string& table, const DatabaseRecord& record)
{
    std::string columns;
    std::string markers;
    std::vector<std::string> values;
    for (const auto& [name, value] : record.Columns()) {
        if (!columns.empty()) {
            columns += ", ";
            markers += ", ";
        }
        columns += name;
        markers += "?";
        values.push_back(value);
    }
    auto statement = Prepare("INSERT INTO " + table + " (" + columns + ") VALUES (" + markers + ")");
    statement->SQLExecute(values);
}

bool ODBCDatabase::BeginTransaction()
{
    ClearError();
    if (!m_connection) {
        SetError(0, "Not connected.");
        return false;
    }
    SQLRETURN rc = SQLSetConnectAttr(m_connection->dbc, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
    if (!SQL_SUCCEEDED(rc)) {
        SetErrorFromHandle(SQL_HANDLE_DBC, m_connection->dbc, "No transaction.");
        return false;
    }
    return true;
}

bool ODBCDatabase::EndTransaction(bool commit)
{
    ClearError();
    if (!m_connection) {
        SetError(0, "Not connected.");
        return false;
    }
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_connection->dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    bool ok = SQL_SUCCEEDED(rc);
    if (!ok)
        SetErrorFromHandle(SQL_HANDLE_DBC, m_connection->dbc, "The transaction could not end.");
    SQLSetConnectAttr(m_connection->dbc, SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    return ok;
}

bool ODBCDatabase::Commit() { return EndTransaction(true); }
bool ODBCDatabase::Rollback() { return EndTransaction(false); }

void ODBCDatabase::Close()
{
    if (m_connection)
        m_connection->Disconnect();
    m_connection.reset();
}

}
