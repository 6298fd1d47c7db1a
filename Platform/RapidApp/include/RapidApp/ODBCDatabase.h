#pragma once

#include "RapidApp/DatabaseRecord.h"
#include "RapidApp/ODBCPreparedStatement.h"

#include <memory>
#include <string>

namespace RapidApp {

struct ODBCConnection;

// A connection through the ODBC driver manager. DataSource is the connection
// string handed unchanged to the driver-connect call; it holds the password,
// so it is wiped after connecting and never logged.
class ODBCDatabase {
public:
    ODBCDatabase();
    ~ODBCDatabase();
    ODBCDatabase(const ODBCDatabase&) = delete;
    ODBCDatabase& operator=(const ODBCDatabase&) = delete;

    void SetDataSource(std::string connectionString);
    bool Connect();
    std::unique_ptr<ODBCPreparedStatement> Prepare(const std::string& sql);
    // Inserts one row whose listed columns take the record's values.
    void InsertRecord(const std::string& table, const DatabaseRecord& record);
    // Transactions: while one is open, changes wait for Commit.
    bool BeginTransaction();
    bool Commit();
    bool Rollback();
    void Close();

    // The outcome of the last step.
    bool Error() const { return m_error; }
    int ErrorCode() const { return m_errorCode; }
    const std::string& ErrorMessage() const { return m_errorMessage; }

    // Used by the statements to report their outcome.
    void ClearError();
    void SetError(int code, std::string message);
    void SetErrorFromHandle(short handleType, void* handle, const std::string& fallback);

private:
    bool EndTransaction(bool commit);

    std::string m_dataSource;
    std::shared_ptr<ODBCConnection> m_connection;
    bool m_error = false;
    int m_errorCode = 0;
    std::string m_errorMessage;
};

}
