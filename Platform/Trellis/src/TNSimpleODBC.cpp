/*
 * Reads ODBC data sources as rows of text and maps SQL types to the program's own. A connection,
 * its one statement and the current row live in an ODBCLink that copies of a TNSimpleODBC share.
 * Connect must succeed before ExecuteDirect, which opens a result that NextRow steps through and
 * the column getters read. TNODBCTables and TNODBCColumns run catalogue queries on that same
 * statement, so starting one of them ends a query in progress on the connection, and the reverse.
 * The free functions at the end classify column types, rewrite dates and screen SQL text.
 */
#include "Trellis/TNSimpleODBC.h"

#include "Stratum/DBData.h"

#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <string>

namespace Vireo {

// One environment and connection, and the statement whose rows are read.
struct ODBCLink {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    bool connected = false;
    unistring dataSource;
    unistring error;
    char16_t quote = u'"';
    std::vector<unistring> columnNames;
    std::vector<int16_t> columnTypes;
    std::vector<unistring> row;
    // Negative means no limit; 0 gives no rows at all.
    int64_t limit = -1;
    int64_t rows = 0;

    ~ODBCLink() { Close(); }

    // Clearing the names as well makes NextRow return false and the column getters return their
    // defaults until a new statement is opened.
    void CloseStatement()
    {
        if (stmt != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        stmt = SQL_NULL_HSTMT;
        columnNames.clear();
        columnTypes.clear();
        row.clear();
    }
    void Close()
    {
        // ODBC wants this order: statement, connection, environment, with a disconnect before the
        // connection handle is freed. The handles are reset so that a second call does nothing,
        // and error is kept so that a failed Connect can still be explained.
        CloseStatement();
        if (dbc != SQL_NULL_HDBC) {
            if (connected)
                SQLDisconnect(dbc);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
        dbc = SQL_NULL_HDBC;
        env = SQL_NULL_HENV;
        connected = false;
    }
    // Joins up to three diagnostic records with spaces. It must run before the handle is freed,
    // since the records go with it; with no record the message becomes empty.
    void NoteError(SQLSMALLINT type, SQLHANDLE handle)
    {
        std::string text;
        SQLCHAR state[6] = {}, message[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        for (SQLSMALLINT i = 1; i <= 3; ++i) {
            if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length)))
                break;
            if (!text.empty())
                text += " ";
            text += reinterpret_cast<const char*>(message);
        }
        error = unistring::FromUTF8(text);
    }
};

namespace {

std::string Utf8(const unistring& text) { return text.ToUTF8(); }

SQLCHAR* Chars(std::string& text) { return reinterpret_cast<SQLCHAR*>(text.data()); }

// A catalogue argument: null for an empty text (every value).
SQLCHAR* Pattern(std::string& text) { return text.empty() ? nullptr : Chars(text); }

// Reads a character column of the current row whole.
bool ReadText(SQLHSTMT stmt, SQLUSMALLINT column, unistring& out)
{
    std::string value;
    char buffer[4096];
    for (;;) {
        SQLLEN got = 0;
        SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &got);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            return false;
        if (got == SQL_NULL_DATA)
            break;
        // The buffer's last byte is the terminating null, so a full buffer yields 4095 bytes. A
        // value of 5000 bytes first comes back with got at 5000 and adds 4095, then with got at
        // 905 and adds the rest.
        if (rc == SQL_SUCCESS_WITH_INFO && (got == SQL_NO_TOTAL || got >= SQLLEN(sizeof buffer))) {
            value.append(buffer, sizeof buffer - 1);
            continue;
        }
        value.append(buffer, size_t(got));
        break;
    }
    out = unistring::FromUTF8(value);
    return true;
}

// A value of the connection string: as it stands when it holds nothing the
// grammar reads, else between braces with every closing brace doubled, so
// that no value can end its pair and add a key.
void AppendPair(std::string& out, std::string_view key, std::string_view value)
{
    out += key;
    out += '=';
    // A space at either end also calls for braces. The value a;b}c is written as {a;b}}c}, while
    // an empty value leaves nothing between the equals sign and the semicolon.
    const bool plain = value.find_first_of(";{}") == std::string_view::npos
        && (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain) {
        out += value;
    } else {
        out += '{';
        for (char c : value) {
            out += c;
            if (c == '}')
                out += '}';
        }
        out += '}';
    }
    out += ';';
}

std::string ProfileValue(const std::string& section, const char* key)
{
    char value[1024] = {};
    SQLGetPrivateProfileString(section.c_str(), key, "", value, sizeof value, "odbc.ini");
    return value;
}

bool SameKey(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// The data source's definition from the driver manager's odbc.ini, then the
// login: a driver takes the first of a repeated key, so the login cannot
// replace what the definition says. The driver's name is given plain (the
// driver manager reads it so): one the grammar would read otherwise is refused.
bool ConnectionString(const std::string& dsn, const std::string& user, const unistringSecure& password, std::string& out)
{
    const std::string driver = ProfileValue(dsn, "Driver");
    if (dsn.empty() || driver.empty() || driver.find_first_of(";{}") != std::string::npos)
        return false;
    // Room for everything at once: a growing buffer would leave copies of the password.
    out.reserve(16384);
    out = "DRIVER=" + driver + ";";
    char keys[4096] = {};
    // A null key name makes the call return all key names of the section, each ended by a null
    // character, so the loop steps by strlen plus one and stops at an empty name or at the
    // returned length.
    const int length = SQLGetPrivateProfileString(dsn.c_str(), nullptr, "", keys, sizeof keys, "odbc.ini");
    for (const char* key = keys; key < keys + std::max(length, 0) && *key; key += std::strlen(key) + 1) {
        // Driver is already written, and a stored UID or PWD would stand ahead of the caller's
        // login and win over it.
        if (SameKey(key, "Driver") || SameKey(key, "Description") || SameKey(key, "UID") || SameKey(key, "PWD"))
            continue;
        if (std::string_view(key).find_first_of(";{}= ") != std::string_view::npos)
            continue;
        AppendPair(out, key, ProfileValue(dsn, key));
    }
    AppendPair(out, "UID", user);
    // This plain copy is wiped as soon as it is appended; the text in out is wiped by Connect once
    // the driver has read it.
    std::string secret;
    password.ToUTF8(secret);
    AppendPair(out, "PWD", secret);
    SecureWipe(secret);
    return true;
}

}

// Copies share one link, so Disconnect on one ends the connection for all, and the handles are
// freed when the last copy goes.
TNSimpleODBC::TNSimpleODBC() : m_link(std::make_shared<ODBCLink>()) {}
TNSimpleODBC::~TNSimpleODBC() = default;
TNSimpleODBC::TNSimpleODBC(const TNSimpleODBC&) = default;
TNSimpleODBC& TNSimpleODBC::operator=(const TNSimpleODBC&) = default;

Error TNSimpleODBC::Connect(const unistring& dataSource, const unistring& user, const unistringSecure& password)
{
    ODBCLink& link = *m_link;
    link.Close();
    link.error = {};
    link.dataSource = dataSource;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &link.env)))
        return Error(kConnectFailed);
    // The driver manager refuses to allocate a connection until the ODBC version is set.
    SQLSetEnvAttr(link.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, link.env, &link.dbc))) {
        link.Close();
        return Error(kConnectFailed);
    }
    std::string connection;
    if (!ConnectionString(Utf8(dataSource), Utf8(user), password, connection)) {
        link.error = unistring::FromUTF8("The data source is not defined.");
        link.Close();
        return Error(kConnectFailed);
    }
    SQLCHAR out[1024] = {};
    SQLSMALLINT outLength = 0;
    // SQL_DRIVER_NOPROMPT makes an incomplete login fail instead of opening a dialog. The driver
    // returns the completed connection string in out, possibly with the login, so out is blanked
    // along with connection.
    const SQLRETURN rc = SQLDriverConnect(link.dbc, nullptr, Chars(connection), SQL_NTS, out, sizeof out, &outLength,
        SQL_DRIVER_NOPROMPT);
    SecureWipe(connection);
    std::fill(std::begin(out), std::end(out), 0);
    if (!SQL_SUCCEEDED(rc)) {
        // This has to come before Close, which frees the handle that NoteError reads.
        link.NoteError(SQL_HANDLE_DBC, link.dbc);
        link.Close();
        return Error(kConnectFailed);
    }
    // Set only now, so that Close does not call SQLDisconnect on a handle that never connected.
    link.connected = true;
    char quote[8] = {};
    SQLSMALLINT length = 0;
    // A blank means that the driver has no identifier quoting; the current quote character then
    // stays.
    if (SQL_SUCCEEDED(SQLGetInfo(link.dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)) && quote[0]
        && quote[0] != ' ')
        link.quote = char16_t(static_cast<unsigned char>(quote[0]));
    return {};
}

void TNSimpleODBC::Disconnect(bool) { m_link->Close(); }
bool TNSimpleODBC::IsConnected() const { return m_link->connected; }
const unistring& TNSimpleODBC::GetDataSourceName() const { return m_link->dataSource; }
char16_t TNSimpleODBC::GetQuoteChar() const { return m_link->quote; }
const unistring& TNSimpleODBC::GetErrorMessage() const { return m_link->error; }

Error TNSimpleODBC::ExecuteDirect(const unistring& sql, int64_t limit)
{
    ODBCLink& link = *m_link;
    link.CloseStatement();
    link.error = {};
    if (!link.connected)
        return Error(kConnectFailed);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, link.dbc, &link.stmt))) {
        link.NoteError(SQL_HANDLE_DBC, link.dbc);
        return Error(kSourceError);
    }
    std::string text = Utf8(sql);
    const SQLRETURN rc = SQLExecDirect(link.stmt, Chars(text), SQL_NTS);
    // SQL_NO_DATA counts as success here: an UPDATE or DELETE that matched no row reports it.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
        link.NoteError(SQL_HANDLE_STMT, link.stmt);
        link.CloseStatement();
        return Error(kSourceError);
    }
    SQLSMALLINT count = 0;
    // A statement without a result set gives count 0, leaves columnNames empty and so makes
    // NextRow return false at once. ODBC numbers columns from 1, the getters below from 0.
    SQLNumResultCols(link.stmt, &count);
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
        SQLCHAR name[512] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(link.stmt, i, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
        link.columnNames.push_back(unistring::FromUTF8(reinterpret_cast<const char*>(name)));
        link.columnTypes.push_back(int16_t(type));
    }
    link.limit = limit;
    link.rows = 0;
    return {};
}

bool TNSimpleODBC::NextRow()
{
    ODBCLink& link = *m_link;
    link.row.clear();
    // The limit is tested before the fetch: with a limit of 2, rows stands at 0 and 1 for the two
    // fetches and at 2 for the third call, which returns false.
    if (link.stmt == SQL_NULL_HSTMT || link.columnNames.empty() || (link.limit >= 0 && link.rows >= link.limit))
        return false;
    const SQLRETURN rc = SQLFetch(link.stmt);
    if (!SQL_SUCCEEDED(rc)) {
        if (rc != SQL_NO_DATA)
            link.NoteError(SQL_HANDLE_STMT, link.stmt);
        return false;
    }
    ++link.rows;
    link.row.resize(link.columnNames.size());
    // Columns are read in ascending order, which many drivers demand of SQLGetData. One that fails
    // to read becomes empty text and the row still counts.
    for (size_t i = 0; i < link.row.size(); ++i)
        if (!ReadText(link.stmt, SQLUSMALLINT(i + 1), link.row[i]))
            link.row[i] = {};
    return true;
}

int TNSimpleODBC::GetColumnCount() const { return int(m_link->columnNames.size()); }

unistring TNSimpleODBC::GetColumnName(int column) const
{
    return column >= 0 && size_t(column) < m_link->columnNames.size() ? m_link->columnNames[size_t(column)] : unistring();
}

DBDataType TNSimpleODBC::GetColumnType(int column) const
{
    return column >= 0 && size_t(column) < m_link->columnTypes.size() ? XSqlFieldType(m_link->columnTypes[size_t(column)])
                                                                       : DBDataType::kText;
}

unistring TNSimpleODBC::GetColumnText(int column) const
{
    return column >= 0 && size_t(column) < m_link->row.size() ? m_link->row[size_t(column)] : unistring();
}

Error TNSimpleODBC::GetColumnData(int column, DBData& data) const
{
    // Unlike in GetColumnText, a bad index or a missing row is an error here. The value is passed
    // on as text whatever its SQL type.
    if (column < 0 || size_t(column) >= m_link->row.size())
        return Error(kSourceError);
    data.SetAsText(m_link->row[size_t(column)], DBDataType::kText);
    return {};
}

TN_ODBC_DSN::TN_ODBC_DSN(const DBFileUser*, bool)
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {}, description[512] = {};
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    // The first call asks for SQL_FETCH_FIRST and the rest for SQL_FETCH_NEXT until one fails.
    // Name and description are pushed together, so equal indexes belong to the same source.
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDataSources(env, direction, name, sizeof name, &nameLength, description, sizeof description,
             &descriptionLength));
         direction = SQL_FETCH_NEXT) {
        m_names.push_back(unistring::FromUTF8(reinterpret_cast<const char*>(name)));
        m_descriptions.push_back(unistring::FromUTF8(reinterpret_cast<const char*>(description)));
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

Error TNODBCTables::Init(TNSimpleODBC& connection, const unistring& types, const unistring& catalog,
    const unistring& schema, const unistring& name)
{
    // This copy shares the caller's link, so the listing lives on the connection's own statement
    // and ends when another query starts there.
    m_connection = connection;
    ODBCLink* link = connection.GetLink();
    link->CloseStatement();
    if (!link->connected || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, link->dbc, &link->stmt)))
        return Error(TNSimpleODBC::kSourceError);
    std::string c = Utf8(catalog), s = Utf8(schema), n = Utf8(name), t = Utf8(types);
    if (!SQL_SUCCEEDED(SQLTables(link->stmt, Pattern(c), SQL_NTS, Pattern(s), SQL_NTS, Pattern(n), SQL_NTS, Pattern(t),
            SQL_NTS))) {
        link->NoteError(SQL_HANDLE_STMT, link->stmt);
        link->CloseStatement();
        return Error(TNSimpleODBC::kSourceError);
    }
    link->columnNames = { u"TABLE_CAT", u"TABLE_SCHEM", u"TABLE_NAME" };
    return {};
}

bool TNODBCTables::NextTable()
{
    ODBCLink* link = m_connection.GetLink();
    if (!link || link->stmt == SQL_NULL_HSTMT || !SQL_SUCCEEDED(SQLFetch(link->stmt)))
        return false;
    ReadText(link->stmt, 2, m_schema);
    ReadText(link->stmt, 3, m_name);
    return true;
}

Error TNODBCColumns::Init(TNSimpleODBC& connection, const unistring& catalog, const unistring& schema,
    const unistring& table, const unistring& pattern)
{
    m_connection = connection;
    ODBCLink* link = connection.GetLink();
    link->CloseStatement();
    if (!link->connected || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, link->dbc, &link->stmt)))
        return Error(TNSimpleODBC::kSourceError);
    std::string c = Utf8(catalog), s = Utf8(schema), t = Utf8(table), p = Utf8(pattern);
    // The table goes through Chars and not Pattern: an empty name is passed as empty text instead
    // of as null, which would mean every table.
    if (!SQL_SUCCEEDED(
            SQLColumns(link->stmt, Pattern(c), SQL_NTS, Pattern(s), SQL_NTS, Chars(t), SQL_NTS, Pattern(p), SQL_NTS))) {
        link->NoteError(SQL_HANDLE_STMT, link->stmt);
        link->CloseStatement();
        return Error(TNSimpleODBC::kSourceError);
    }
    link->columnNames = { u"COLUMN_NAME" };
    return {};
}

bool TNODBCColumns::NextColumn()
{
    ODBCLink* link = m_connection.GetLink();
    if (!link || link->stmt == SQL_NULL_HSTMT || !SQL_SUCCEEDED(SQLFetch(link->stmt)))
        return false;
    ReadText(link->stmt, 4, m_name);
    SQLSMALLINT type = 0;
    SQLLEN got = 0;
    // Column 5 of the SQLColumns result is the SQL type. An unreadable or NULL one becomes 0,
    // which XSqlIsCharColumn counts as character data.
    if (!SQL_SUCCEEDED(SQLGetData(link->stmt, 5, SQL_C_SSHORT, &type, sizeof type, &got)) || got == SQL_NULL_DATA)
        type = 0;
    m_type = int16_t(type);
    return true;
}

bool TNODBCColumns::SupportImport() const
{
    return m_type != SQL_BINARY && m_type != SQL_VARBINARY && m_type != SQL_LONGVARBINARY;
}

int16_t GetColumnDataType(TNSimpleODBC& connection, const unistring& table, const unistring& column)
{
    TNODBCColumns columns;
    // Init takes over the connection's statement, so rows still being read there are lost. The
    // result is 0 both for a failure and for a column not found.
    if (columns.Init(connection, {}, {}, table, {}))
        return 0;
    while (columns.NextColumn())
        if (columns.GetName() == column)
            return columns.GetSqlType();
    return 0;
}

bool XSqlIsCharColumn(int16_t type)
{
    switch (type) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR: case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
    case 0:
        return true;
    default:
        return false;
    }
}

bool XSqlNeedPrefixN(TNSimpleODBC&, int16_t type)
{
    return type == SQL_WCHAR || type == SQL_WVARCHAR || type == SQL_WLONGVARCHAR;
}

bool XSqlConvertData(TNSimpleODBC&, int16_t type, const unistring& value, unistring& converted)
{
    if (type != SQL_TYPE_DATE && type != SQL_DATE && type != SQL_TYPE_TIMESTAMP && type != SQL_TIMESTAMP)
        return false;
    int month = 0, day = 0, year = 0;
    char rest = 0;
    // The trailing %c catches leftovers: 3/7/2024 fills three fields and becomes 2024-03-07, while
    // 3/7/2024 10:00 fills four and is refused. Whenever false is returned, converted is left
    // alone.
    if (std::sscanf(value.ToUTF8().c_str(), "%d/%d/%d%c", &month, &day, &year, &rest) != 3 || month < 1 || month > 12
        || day < 1 || day > 31 || year < 1 || year > 9999)
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    converted = unistring::FromUTF8(text);
    return true;
}

DBDataType XSqlFieldType(int16_t type)
{
    // Dates, times and timestamps are listed under their ODBC 3 and older ODBC 2 codes, as drivers
    // may report either. What is not listed, binary types included, is treated as text.
    switch (type) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT: case SQL_DECIMAL: case SQL_NUMERIC:
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_BIT:
        return DBDataType::kNumber;
    case SQL_TYPE_DATE: case SQL_DATE:
        return DBDataType::kDate;
    case SQL_TYPE_TIME: case SQL_TIME:
        return DBDataType::kTime;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP:
        return DBDataType::kTimestamp;
    default:
        return DBDataType::kText;
    }
}

// Returns true to refuse. Only text whose first word, after spaces and opening parentheses, is
// SELECT in upper or lower case gets further; a leading comment or WITH is refused.
bool ProhibitedSQL(const unistring& sql)
{
    const std::string text = sql.ToUTF8();
    size_t i = 0;
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '('))
        ++i;
    std::string word;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
        word += char(std::toupper(static_cast<unsigned char>(text[i++])));
    if (word != "SELECT")
        return true;
    // One statement only: a semicolon outside quotes may end it, nothing may follow.
    char quote = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == ';') {
            // SELECT 'a;b' FROM t; passes, because the first semicolon is quoted and nothing
            // follows the second. SELECT 1; DELETE FROM t is refused, as text follows the
            // semicolon. Further semicolons and blanks at the end are allowed.
            return text.find_first_not_of(" \t\r\n;", i) != std::string::npos;
        }
    }
    return false;
}

}
