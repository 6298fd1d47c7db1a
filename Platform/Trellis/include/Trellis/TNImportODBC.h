#pragma once

#include "Trellis/TNImportTranslator.h"
#include "Trellis/TNODBCConnProfile.h"
#include "Trellis/TNSimpleODBC.h"

namespace Vireo {

// The rows of an SQL statement run on an ODBC data source: its result
// columns are the source's columns, named and typed as the source says.
// Before reading, the subclass of the user interface is asked for the data
// source, the login and the statement; a refused login, a statement that is
// not a single SELECT or one the source rejects stops the import.
class TNImportODBC : public TNImportTranslator {
public:
    // The statement is not one an import may run.
    static constexpr int16_t kProhibitedSQL = 4503;
    static constexpr int16_t kCancelled = 1;

    QuadChar GetFileType() const override;
    Error Open(const std::filesystem::path& path) override;
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    void SetFirstRowIsNames(bool) override {}
    int64_t GetProgress() const override { return int64_t(m_next); }
    int64_t GetProgressEnd() const override { return int64_t(m_rows.size()); }
    std::vector<DBDataType> GetColumnTypes() const override { return m_types; }
    unistring GetDataSourceName() const override { return m_profile.GetDsn(); }
    void CloseTranslator() override { m_connection.Disconnect(true); }

    TNODBCConnProfile& GetProfile() { return m_profile; }
    TNSimpleODBC& GetConnection() { return m_connection; }
    // With check, whether the profile's statement may be run and the
    // source accepts it; without, the query builder on the statement (true
    // when it was confirmed and the profile took its statement).
    bool OpenQueryBuilder(bool check, bool executeOnOK);

protected:
    // The data source's name (in and out); false cancels.
    virtual bool SpecifyImportSource(unistring& dataSourceName, TNSimpleODBC& connection);
    // The login; false cancels.
    virtual bool SpecifyPassword(const std::filesystem::path* path, const unistring& dataSourceName,
        const TNODBCConnProfile& profile, bool& keepLogin, unistring& userName, unistringSecure& password);
    // The statement, into the profile; false cancels (error says why).
    virtual bool SpecifyExecutionTimeQuery(Error& error);
    virtual bool BuildExecutionTimeQuery(const unistring& dataSourceName, unistring& query, TNSimpleODBC& connection,
        bool executeOnOK);

private:
    Error RunQuery();

    TNODBCConnProfile m_profile;
    TNSimpleODBC m_connection;
    std::vector<DBDataType> m_types;
    std::vector<std::vector<unistring>> m_rows;
    size_t m_next = 0;
};

}
