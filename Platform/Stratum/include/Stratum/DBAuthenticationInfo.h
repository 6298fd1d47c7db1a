#pragma once

#include "Plinth/unistring.h"

#include <cstdint>

namespace Vireo {

// Credentials for opening a file: an account name and password, or a
// predefined login (kind 1: the guest account). The password is wiped when
// the object goes or is cleared.
class DBAuthenticationInfo {
public:
    enum Kind : int16_t { kNone = -1, kUserNamePassword = 0, kGuest = 1 };

    DBAuthenticationInfo() = default;
    DBAuthenticationInfo(const unistring& account, const unistring& password);
    DBAuthenticationInfo(const DBAuthenticationInfo&) = default;
    DBAuthenticationInfo& operator=(const DBAuthenticationInfo&) = default;
    ~DBAuthenticationInfo() { SecureClear(); }

    void SetToUserNamePassword(const unistring& account, const unistring& password);
    void SetToPredefined(int16_t kind);
    bool IsPredefined() const { return m_kind > 0; }
    bool IsEmpty() const { return m_kind == kNone; }
    int16_t GetKind() const { return m_kind; }
    const unistring& GetAccountName() const { return m_account; }
    const unistring& GetPassword() const { return m_password; }
    void SecureClear();

    static const DBAuthenticationInfo sEmptyInfo;

private:
    int16_t m_kind = kNone;
    unistring m_account;
    unistring m_password;
};

}
