/*
 * Imports the result of an SQL query over an ODBC connection. Open settles the data source, login
 * and query in that order, connects between login and query, and hands over to RunQuery, which
 * loads the whole result into m_rows. After that NextRecord and RestartFile work on memory alone,
 * with m_next as the shared position. The Specify and Build methods answer from m_profile without
 * asking anyone, and a refusal by one that Open calls ends it as cancelled.
 */
#include "Trellis/TNImportODBC.h"

#include "Trellis/TNTranslationData.h"

namespace Vireo {

QuadChar TNImportODBC::GetFileType() const { return TNTranslationData::FTODBC; }

bool TNImportODBC::SpecifyImportSource(unistring& dataSourceName, TNSimpleODBC&) { return !dataSourceName.empty(); }

bool TNImportODBC::SpecifyPassword(const std::filesystem::path*, const unistring&, const TNODBCConnProfile& profile,
    bool&, unistring& userName, unistringSecure& password)
{
    userName = profile.GetUserName();
    password.Assign(profile.GetPassword().str());
    return true;
}

// An error already set by the caller also makes this return false, even when the profile holds a
// query.
bool TNImportODBC::SpecifyExecutionTimeQuery(Error& error)
{
    if (m_profile.GetQuery().empty())
        error = Error(kCancelled);
    return !error;
}

bool TNImportODBC::BuildExecutionTimeQuery(const unistring&, unistring&, TNSimpleODBC&, bool) { return false; }

bool TNImportODBC::OpenQueryBuilder(bool check, bool executeOnOK)
{
    // Checking runs the stored query on the open connection and reports whether that worked; the
    // profile stays as it is.
    if (check) {
        if (ProhibitedSQL(m_profile.GetQuery()))
            return false;
        return m_connection.IsConnected() && !m_connection.ExecuteDirect(m_profile.GetQuery(), 0);
    }
    // The builder works on a copy, so a refused build leaves the stored query alone.
    unistring query = m_profile.GetQuery();
    if (!BuildExecutionTimeQuery(m_profile.GetDsn(), query, m_connection, executeOnOK))
        return false;
    m_profile.SetQuery(query);
    return true;
}

Error TNImportODBC::Open(const std::filesystem::path& path)
{
    m_rows.clear();
    m_next = 0;
    unistring dsn = m_profile.GetDsn();
    // Execution mode with a stored source skips this step. Otherwise a source must come out of it,
    // since an empty name counts as cancelled.
    if (!IsExecutionMode() || dsn.empty()) {
        if (!SpecifyImportSource(dsn, m_connection) || dsn.empty())
            return Error(kCancelled);
        m_profile.SetDsn(dsn);
    }
    // This is settled before SpecifyPassword, which receives it by reference and may change it.
    bool keepLogin = !m_profile.GetUserName().empty() || !m_profile.GetPassword().empty();
    unistring user = m_profile.GetUserName();
    unistringSecure password(std::u16string_view(m_profile.GetPassword().str()));
    if (!IsExecutionMode() && !SpecifyPassword(path.empty() ? nullptr : &path, dsn, m_profile, keepLogin, user, password))
        return Error(kCancelled);
    if (Error e = m_connection.Connect(dsn, user, password)) {
        m_errorDetail = m_connection.GetErrorMessage();
        return e;
    }
    // The login is stored only after a successful connect; when it is not to be kept, both parts
    // are blanked in the profile.
    m_profile.SetUserName(keepLogin ? user : unistring());
    m_profile.SetPassword(keepLogin ? std::u16string_view(password.str()) : std::u16string_view());
    if (!IsExecutionMode() || m_profile.GetQuery().empty()) {
        Error error;
        if (!SpecifyExecutionTimeQuery(error)) {
            m_connection.Disconnect(true);
            // A refusal without an error of its own is reported as cancelled, so the caller never
            // takes it for success.
            return error ? error : Error(kCancelled);
        }
    }
    Error e = RunQuery();
    // The connection stays open after success and is dropped when the query fails.
    if (e)
        m_connection.Disconnect(true);
    return e;
}

Error TNImportODBC::RunQuery()
{
    if (ProhibitedSQL(m_profile.GetQuery()))
        return Error(kProhibitedSQL);
    if (Error e = m_connection.ExecuteDirect(m_profile.GetQuery(), -1)) {
        m_errorDetail = m_connection.GetErrorMessage();
        return e;
    }
    m_columnCount = size_t(m_connection.GetColumnCount());
    m_columnNames.clear();
    m_types.clear();
    for (int i = 0; i < int(m_columnCount); ++i) {
        m_columnNames.push_back(m_connection.GetColumnName(i));
        m_types.push_back(m_connection.GetColumnType(i));
    }
    // Names come from the result's column data, not from a row, so m_rows holds data from index 0
    // on.
    m_firstRowNames = true;
    while (m_connection.NextRow()) {
        std::vector<unistring> row;
        for (int i = 0; i < int(m_columnCount); ++i)
            row.push_back(m_connection.GetColumnText(i));
        m_rows.push_back(std::move(row));
    }
    return {};
}

Error TNImportODBC::NextRecord(std::vector<unistring>& values, bool& end)
{
    values.clear();
    end = m_next >= m_rows.size();
    if (!end) {
        m_line = int64_t(m_next) + 1;
        values = m_rows[m_next++];
    }
    return {};
}

Error TNImportODBC::RestartFile()
{
    m_next = 0;
    return {};
}

}
