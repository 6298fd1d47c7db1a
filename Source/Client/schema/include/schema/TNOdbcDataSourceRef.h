#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

#include <memory>

namespace Vireo {
class DBFileUser;
class TNODBCConnProfile;
class TNSimpleODBC;
}

// An ODBC connection profile being chosen: the DSN picked from the driver
// manager's list, with the login that goes with it.
class TNOdbcDataSourceRef {
public:
    TNOdbcDataSourceRef();
    virtual ~TNOdbcDataSourceRef();
    TNOdbcDataSourceRef(const TNOdbcDataSourceRef&) = delete;
    TNOdbcDataSourceRef& operator=(const TNOdbcDataSourceRef&) = delete;

    void GetDsn(Vireo::unistring& dsn) const;
    void SetDsn(const Vireo::unistring& dsn);
    Vireo::TNODBCConnProfile& GetProfile() const { return *m_profile; }

    // Lets the user choose a DSN: 0 when chosen (the login is cleared, even
    // for the same DSN again), 1 when cancelled (nothing changes).
    Vireo::Error GetSystemDsnSelection(const Vireo::DBFileUser* fileUser, bool flag);
    static bool SelectODBCDataSource(Vireo::unistring& dsn, Vireo::TNSimpleODBC& access,
        const Vireo::DBFileUser* fileUser, bool flag);

private:
    std::unique_ptr<Vireo::TNSimpleODBC> m_access;
    std::unique_ptr<Vireo::TNODBCConnProfile> m_profile;
};
