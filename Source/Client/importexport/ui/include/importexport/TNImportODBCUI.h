#pragma once

#include "Trellis/TNImportODBC.h"

// The ODBC import of the user interface: the data-source chooser, the
// login, the statement dialog and from it the SQL query builder.
class TNImportODBCUI : public Vireo::TNImportODBC {
public:
    // Never a file: the source is a data source.
    bool OpenTranslator(const std::filesystem::path& path);

protected:
    bool SpecifyImportSource(Vireo::unistring& dataSourceName, Vireo::TNSimpleODBC& connection) override;
    bool SpecifyPassword(const std::filesystem::path* path, const Vireo::unistring& dataSourceName,
        const Vireo::TNODBCConnProfile& profile, bool& keepLogin, Vireo::unistring& userName,
        Vireo::unistringSecure& password) override;
    bool SpecifyExecutionTimeQuery(Vireo::Error& error) override;
    bool BuildExecutionTimeQuery(const Vireo::unistring& dataSourceName, Vireo::unistring& query,
        Vireo::TNSimpleODBC& connection, bool executeOnOK) override;

private:
    bool m_stopped = false;
};
