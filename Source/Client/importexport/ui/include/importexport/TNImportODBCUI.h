#pragma once

#include "Trellis/TNImportODBC.h"

namespace Vireo {
class DBFileUser;
}

// The ODBC import of the user interface: the data-source chooser, the
// login, the statement dialog and from it the SQL query builder.
class TNImportODBCUI : public Vireo::TNImportODBC {
public:
    // Never a file: the source is a data source.
    bool OpenTranslator(const std::filesystem::path& path);
    // An import step's source: the data source, the login for this
    // definition only, and the statement, checked on the source (only the
    // data source with the profile's kDataSourceOnly flag); 1 when
    // cancelled, the source's error when it cannot be reached.
    Vireo::Error EditOptions(Vireo::DBFileUser& file);
    bool SpecifyDesignTimeQuery(Vireo::DBFileUser& file, Vireo::Error& error);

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
    bool m_defining = false;
};
