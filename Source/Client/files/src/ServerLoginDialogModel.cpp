/*
 * Keeps the account, password and guest choice of one server login. The constructor seeds them,
 * CheckKeyChain can look up a stored login for a host without needing a dialog, and SetLogin takes
 * what was typed.
 */
#include "files/ServerLoginDialogModel.h"

#include "Plinth/PasswordKeychain.h"

namespace {

// Where a host's login is kept: under its network path, then under the
// host text alone.
constexpr int kFacilities[] = { 2, 1 };

std::filesystem::path KeychainKey(int facility, const Vireo::unistring& host)
{
    const std::string text = host.ToUTF8();
    return facility == 2 ? std::filesystem::path("tnnet:/" + text) : std::filesystem::path(text);
}

}

ServerLoginDialogModel::ServerLoginDialogModel(Vireo::unistring& accountName, Vireo::unistringSecure& password,
    const Vireo::unistring& host, bool& guest, bool firstAttempt, int connectionType,
    const Vireo::unistring& defaultAccount)
    : m_firstAttempt(firstAttempt)
    , m_accountName(accountName)
    , m_host(host)
    , m_password(password)
    , m_guest(guest)
    , m_connectionType(connectionType)
{
    // A password without an account name belongs to nobody, so it is wiped when the default
    // account steps in.
    if (m_accountName.empty()) {
        m_accountName = defaultAccount;
        m_password.Wipe();
    }
}

bool ServerLoginDialogModel::CheckKeyChain(const Vireo::unistring& host, Vireo::unistring& accountName,
    Vireo::unistringSecure& password)
{
    // For host alpha the keys tried are tnnet:/alpha and then alpha; the first hit wins. Results
    // go to locals first, so a failed lookup leaves the caller's values alone.
    for (int facility : kFacilities) {
        Vireo::unistring account;
        Vireo::unistringSecure secret;
        if (Vireo::PasswordKeychain::LookupPassword(KeychainKey(facility, host), account, secret, true)
            == Vireo::PasswordKeychain::kOK) {
            accountName = account;
            password.Assign(secret.str());
            return true;
        }
    }
    return false;
}

void ServerLoginDialogModel::SetLogin(const Vireo::unistring& accountName, Vireo::unistring& password)
{
    m_guest = false;
    m_accountName = accountName;
    // The copy must precede the clearing, which empties the caller's string.
    m_password.Assign(password.str());
    password.SecureClear();
}
