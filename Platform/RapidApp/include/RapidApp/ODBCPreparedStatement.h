#pragma once

#include "RapidApp/RecordSet.h"

#include <memory>
#include <string>
#include <vector>

namespace RapidApp {

class ODBCDatabase;
struct ODBCConnection;

// A statement whose "?" markers take values bound as character data.
class ODBCPreparedStatement {
public:
    ODBCPreparedStatement(ODBCDatabase& database, std::shared_ptr<ODBCConnection> connection, std::string sql);

    // Null when the statement fails; the database then reports the error.
    std::unique_ptr<RecordSet> SQLSelect(const std::vector<std::string>& parameters);
    // False when the statement fails; AffectedRows tells what it changed.
    bool SQLExecute(const std::vector<std::string>& parameters);
    long long AffectedRows() const { return m_affectedRows; }

private:
    std::shared_ptr<ODBCStatement> Run(const std::vector<std::string>& parameters);

    ODBCDatabase& m_database;
    std::shared_ptr<ODBCConnection> m_connection;
    std::string m_sql;
    long long m_affectedRows = 0;
};

}
