/*
 * Holds a login as a kind, an account and a password, and has each setter wipe the old password
 * before anything new is stored.
 */
#include "Stratum/DBAuthenticationInfo.h"

#include <openssl/crypto.h>

namespace Vireo {

const DBAuthenticationInfo DBAuthenticationInfo::sEmptyInfo;

DBAuthenticationInfo::DBAuthenticationInfo(const unistring& account, const unistring& password)
{
    SetToUserNamePassword(account, password);
}

void DBAuthenticationInfo::SetToUserNamePassword(const unistring& account, const unistring& password)
{
    SecureClear();
    m_kind = kUserNamePassword;
    m_account = account;
    m_password = password;
}

void DBAuthenticationInfo::SetToPredefined(int16_t kind)
{
    SecureClear();
    m_kind = kind;
    m_account.clear();
}

void DBAuthenticationInfo::SecureClear()
{
    // Overwrites the characters before clear(), which need not erase them from the buffer. The
    // size counts UTF-16 units, hence the factor.
    if (!m_password.empty())
        OPENSSL_cleanse(m_password.str().data(), m_password.size() * sizeof(char16_t));
    m_password.clear();
}

}
