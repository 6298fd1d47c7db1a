/*
 * Runs one SQL text with character parameters over a shared ODBC connection. Run allocates,
 * prepares, binds and executes a new statement handle on each call; SQLSelect passes that handle
 * on to a RecordSet, while SQLExecute drops it and keeps just success or failure. Errors go to the
 * database object, which Run clears first, so its error state describes the latest call.
 */
#include "RapidApp/ODBCPreparedStatement.h"

#include "RapidApp/ODBCDatabase.h"

#include "ODBCHandles.h"

namespace RapidApp {

ODBCPreparedStatement::ODBCPreparedStatement(ODBCDatabase& database, std::shared_ptr<ODBCConnection> connection,
                                             std::string sql)
    : m_database(database), m_connection(std::move(connection)), m_sql(std::move(sql))
{
}

std::shared_ptr<ODBCStatement> ODBCPreparedStatement::Run(const std::vector<std::string>& parameters)
{
    m_database.ClearError();
    m_affectedRows = 0;
    if (!m_connection || !m_connection->connected) {
        m_database.SetError(0, "Not connected.");
        return nullptr;
    }
    auto statement = std::make_shared<ODBCStatement>(m_connection);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection->dbc, &statement->stmt))) {
        m_database.SetErrorFromHandle(SQL_HANDLE_DBC, m_connection->dbc, "No statement handle.");
        return nullptr;
    }
    SQLHSTMT stmt = statement->stmt;
    std::string sql = m_sql;
    if (!SQL_SUCCEEDED(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size())))) {
        m_database.SetErrorFromHandle(SQL_HANDLE_STMT, stmt, "The statement could not be prepared.");
        return nullptr;
    }
    // Every value is character data; the buffers live until the execute returns.
    std::vector<std::string> values = parameters;
    // The driver reads values and lengths through the bound addresses at execute time, so neither
    // vector may be resized after the first bind.
    std::vector<SQLLEN> lengths(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        lengths[i] = static_cast<SQLLEN>(values[i].size());
        // Empty text is bound with column size 1, as a driver may reject size 0; its length stays
        // 0, so an empty string is sent, not NULL.
        SQLULEN columnSize = values[i].empty() ? 1 : values[i].size();
        SQLRETURN rc = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                        SQL_VARCHAR, columnSize, 0, values[i].data(), lengths[i], &lengths[i]);
        if (!SQL_SUCCEEDED(rc)) {
            m_database.SetErrorFromHandle(SQL_HANDLE_STMT, stmt, "A parameter could not be bound.");
            return nullptr;
        }
    }
    SQLRETURN rc = ::SQLExecute(stmt);
    // An UPDATE or DELETE that matches no row may return SQL_NO_DATA, which SQL_SUCCEEDED rejects;
    // here it is a success with zero affected rows.
    if (rc == SQL_NO_DATA)
        return statement;
    if (!SQL_SUCCEEDED(rc)) {
        m_database.SetErrorFromHandle(SQL_HANDLE_STMT, stmt, "The statement failed.");
        return nullptr;
    }
    // A driver may report -1 when it does not know the count, as for a SELECT; m_affectedRows then
    // keeps its 0.
    SQLLEN rows = 0;
    if (SQL_SUCCEEDED(SQLRowCount(stmt, &rows)) && rows > 0)
        m_affectedRows = rows;
    return statement;
}

std::unique_ptr<RecordSet> ODBCPreparedStatement::SQLSelect(const std::vector<std::string>& parameters)
{
    auto statement = Run(parameters);
    if (!statement)
        return nullptr;
    // A statement without result columns, such as an INSERT, has already taken effect here; only
    // the record set is refused.
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement->stmt, &columns)) || columns <= 0) {
        m_database.SetError(0, "The statement gave no record set.");
        return nullptr;
    }
    auto records = std::make_unique<RecordSet>(std::move(statement));
    if (m_database.Error())
        return nullptr;
    return records;
}

bool ODBCPreparedStatement::SQLExecute(const std::vector<std::string>& parameters)
{
    return Run(parameters) != nullptr;
}

}
