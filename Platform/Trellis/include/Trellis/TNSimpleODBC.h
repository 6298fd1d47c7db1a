#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"
#include "Stratum/DBField.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo {

class DBData;
class DBFileUser;
struct ODBCLink;

// A connection to one ODBC data source through the driver manager, and the
// result set of the last statement run on it. Copies share the connection.
class TNSimpleODBC {
public:
    // The data source could not be reached or refused the login.
    static constexpr int16_t kConnectFailed = 1404;
    // The data source refused a statement or a catalogue call.
    static constexpr int16_t kSourceError = 1409;

    TNSimpleODBC();
    ~TNSimpleODBC();
    TNSimpleODBC(const TNSimpleODBC&);
    TNSimpleODBC& operator=(const TNSimpleODBC&);

    // The name, the account and the password go to the driver manager as
    // separate arguments, never as a connection string.
    Error Connect(const unistring& dataSource, const unistring& user, const unistringSecure& password);
    void Disconnect(bool force = true);
    bool IsConnected() const;
    const unistring& GetDataSourceName() const;
    // The source's identifier quote character; '"' when it names none.
    char16_t GetQuoteChar() const;

    // Runs the statement; its rows are read with NextRow. A limit of -1
    // reads every row.
    Error ExecuteDirect(const unistring& sql, int64_t limit = -1);
    bool NextRow();
    int GetColumnCount() const;
    unistring GetColumnName(int column) const;
    DBDataType GetColumnType(int column) const;
    // The current row's value of the column (from 0) as text; empty for NULL.
    Error GetColumnData(int column, DBData& data) const;
    unistring GetColumnText(int column) const;
    // What the driver said about the last failure.
    const unistring& GetErrorMessage() const;

    ODBCLink* GetLink() const { return m_link.get(); }

private:
    std::shared_ptr<ODBCLink> m_link;
};

// The data sources the driver manager knows: the user's and the system's.
class TN_ODBC_DSN {
public:
    TN_ODBC_DSN(const DBFileUser* file, bool listFlag);
    int GetCount() const { return int(m_names.size()); }
    const unistring& GetName(int i) const { return m_names[size_t(i)]; }
    const unistring& GetDesp(int i) const { return m_descriptions[size_t(i)]; }

private:
    std::vector<unistring> m_names;
    std::vector<unistring> m_descriptions;
};

// The tables of a connected source, read forwards.
class TNODBCTables {
public:
    Error Init(TNSimpleODBC& connection, const unistring& types, const unistring& catalog, const unistring& schema,
        const unistring& name);
    bool NextTable();
    const unistring& GetName() const { return m_name; }
    const unistring& GetSchema() const { return m_schema; }

private:
    TNSimpleODBC m_connection;
    unistring m_name, m_schema;
};

// The columns of one table of a connected source, in the table's order.
class TNODBCColumns {
public:
    Error Init(TNSimpleODBC& connection, const unistring& catalog, const unistring& schema, const unistring& table,
        const unistring& pattern);
    bool NextColumn();
    const unistring& GetName() const { return m_name; }
    int16_t GetSqlType() const { return m_type; }
    // Whether a field can take the column's values (binary data cannot).
    bool SupportImport() const;

private:
    TNSimpleODBC m_connection;
    unistring m_name;
    int16_t m_type = 0;
};

// The SQL type of a column (0 when the source does not say).
int16_t GetColumnDataType(TNSimpleODBC& connection, const unistring& table, const unistring& column);
bool XSqlIsCharColumn(int16_t type);
// Whether a character literal for the column needs the national prefix N.
bool XSqlNeedPrefixN(TNSimpleODBC& connection, int16_t type);
// A value typed by the user as the column's type wants it written: a date
// m/d/yyyy becomes yyyy-mm-dd. False when the value is used as typed.
bool XSqlConvertData(TNSimpleODBC& connection, int16_t type, const unistring& value, unistring& converted);
DBDataType XSqlFieldType(int16_t type);
// Whether the statement may not be run for an import: anything but a
// single SELECT.
bool ProhibitedSQL(const unistring& sql);

}
