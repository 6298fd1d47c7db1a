/*
 * Puts up the dialogs of an ODBC import and turns their answers into profile and connection
 * settings. Defining an import runs them in a fixed order: data source, login, connect, query,
 * disconnect. A step counts as confirmed only when its dialog answers 1. The query dialogs get
 * this object itself, so they can call back into it.
 */
#include "importexport/TNImportODBCUI.h"

#include "importexport/CSpecifyODBCQueryDlogDefinition.h"
#include "importexport/CSpecifyODBCQueryDlogExecution.h"
#include "importexport/SQLQueryNovaSheet.h"
#include "importexport/XPasswordDialog.h"
#include "importexport/XSelectDsnDialog.h"

namespace {

// Profile flags under which a stored login may be kept.
constexpr uint32_t kKeepLoginFlags = 0x200 | 0x20;

}

bool TNImportODBCUI::OpenTranslator(const std::filesystem::path&)
{
    m_stopped = true;
    return false;
}

bool TNImportODBCUI::SpecifyImportSource(Vireo::unistring& dataSourceName, Vireo::TNSimpleODBC& connection)
{
    // While the import runs now, the chooser's OK says so.
    XSelectDsnDialog dialog(connection, dataSourceName, !m_defining, nullptr, false);
    return dialog.DoModal() == 1;
}

bool TNImportODBCUI::SpecifyPassword(const std::filesystem::path* path, const Vireo::unistring& dataSourceName,
    const Vireo::TNODBCConnProfile& profile, bool& keepLogin, Vireo::unistring& userName, Vireo::unistringSecure& password)
{
    // With a path the keep-login box can be used whatever the flags say; without one the flags
    // decide: 0x20 & 0x220 is nonzero and enables it, 0x40 & 0x220 is 0 and does not.
    XPasswordDialog dialog(dataSourceName, profile.GetUserName(), profile.GetPassword(),
        path || (profile.GetFlags() & kKeepLoginFlags) != 0);
    // Must follow the constructor, which derives its own setting from whether a login is stored.
    dialog.SetKeepLogin(keepLogin);
    // Any answer but 1, including the 2 for fields that could not be created, leaves the caller's
    // three values untouched.
    if (dialog.DoModal() != 1)
        return false;
    userName = dialog.GetUserName();
    password.Assign(dialog.GetPassword().str());
    keepLogin = dialog.GetKeepLogin();
    return true;
}

bool TNImportODBCUI::SpecifyExecutionTimeQuery(Vireo::Error& error)
{
    TNError dialogError;
    const long answer = CSpecifyODBCQueryDlogExecution(*this).CallDoModal(dialogError);
    // Handed over on every answer, so that a caller getting false can tell a failure from a plain
    // cancel.
    error = dialogError;
    return answer == 1;
}

bool TNImportODBCUI::BuildExecutionTimeQuery(const Vireo::unistring& dataSourceName, Vireo::unistring& query,
    Vireo::TNSimpleODBC& connection, bool executeOnOK)
{
    SQLQueryNovaSheet sheet(dataSourceName, query, connection, executeOnOK);
    if (sheet.DoModal() != 1)
        return false;
    query = sheet.GetQuery();
    return true;
}

bool TNImportODBCUI::SpecifyDesignTimeQuery(Vireo::DBFileUser& file, Vireo::Error& error)
{
    TNError dialogError;
    const long answer = CSpecifyODBCQueryDlogDefinition(*this, file).CallDoModal(dialogError);
    error = dialogError;
    return answer == 1;
}

Vireo::Error TNImportODBCUI::EditOptions(Vireo::DBFileUser& file)
{
    // Set before the chooser is built, because SpecifyImportSource picks the title of the OK
    // button from it.
    m_defining = true;
    Vireo::TNODBCConnProfile& profile = GetProfile();
    Vireo::unistring dsn = profile.GetDsn();
    // An empty name counts as a cancel even after OK, as there would be nothing to connect to.
    if (!SpecifyImportSource(dsn, GetConnection()) || dsn.empty())
        return Vireo::Error(kCancelled);
    profile.SetDsn(dsn);
    if (profile.GetFlags() & Vireo::TNODBCConnProfile::kDataSourceOnly)
        return {};
    bool keepLogin = false;
    Vireo::unistring user = profile.GetUserName();
    Vireo::unistringSecure password(std::u16string_view(profile.GetPassword().str()));
    if (!SpecifyPassword(nullptr, dsn, profile, keepLogin, user, password))
        return Vireo::Error(kCancelled);
    if (Vireo::Error e = GetConnection().Connect(dsn, user, password)) {
        m_errorDetail = GetConnection().GetErrorMessage();
        return e;
    }
    Vireo::Error error;
    const bool confirmed = SpecifyDesignTimeQuery(file, error);
    // Comes before the answer is looked at, so the connection is closed after a cancel or an error
    // too.
    GetConnection().Disconnect(true);
    if (!confirmed)
        return error ? error : Vireo::Error(kCancelled);
    return {};
}
