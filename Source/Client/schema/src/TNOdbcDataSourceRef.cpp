/*
 * Keeps an ODBC connection profile next to the access object that the data source picker uses, and
 * lets the user replace the profile's DSN through a modal dialog. The dialog works on a copy of
 * the DSN, so a cancelled pick returns kCancelled and leaves the profile as it was.
 */
#include "schema/TNOdbcDataSourceRef.h"

#include "importexport/XSelectDsnDialog.h"

#include "Trellis/TNODBCConnProfile.h"
#include "Trellis/TNSimpleODBC.h"
#include "Stratum/DBError.h"

TNOdbcDataSourceRef::TNOdbcDataSourceRef()
    : m_access(std::make_unique<Vireo::TNSimpleODBC>()), m_profile(std::make_unique<Vireo::TNODBCConnProfile>())
{
}

TNOdbcDataSourceRef::~TNOdbcDataSourceRef()
{
    m_access->Disconnect(true);
    m_access.reset();
    m_profile.reset();
}

void TNOdbcDataSourceRef::GetDsn(Vireo::unistring& dsn) const
{
    dsn.clear();
    dsn = m_profile->GetDsn();
}

void TNOdbcDataSourceRef::SetDsn(const Vireo::unistring& dsn) { m_profile->SetDsn(dsn); }

Vireo::Error TNOdbcDataSourceRef::GetSystemDsnSelection(const Vireo::DBFileUser* fileUser, bool flag)
{
    Vireo::unistring dsn;
    GetDsn(dsn);
    if (!SelectODBCDataSource(dsn, *m_access, fileUser, flag))
        return Vireo::Error(Vireo::DBErr::kCancelled);
    m_profile->SetDsn(dsn);
    // The stored user name and password went with the earlier DSN, so an accepted pick clears
    // both, even when the same DSN is picked again.
    m_profile->SetUserName({});
    m_profile->SetPassword({});
    return {};
}

bool TNOdbcDataSourceRef::SelectODBCDataSource(Vireo::unistring& dsn, Vireo::TNSimpleODBC& access,
    const Vireo::DBFileUser* fileUser, bool flag)
{
    XSelectDsnDialog dialog(access, dsn, flag, fileUser, true);
    return dialog.DoModal() == 1;
}
