#pragma once

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"

// The model of the server login dialog: the host that asks, and the
// caller's account name, password and guest choice, written through.
class ServerLoginDialogModel {
public:
    // An empty account name becomes the default account, with no password.
    ServerLoginDialogModel(Vireo::unistring& accountName, Vireo::unistringSecure& password,
        const Vireo::unistring& host, bool& guest, bool firstAttempt, int connectionType,
        const Vireo::unistring& defaultAccount = {});

    // The host's login kept in the keychain under the host text; false
    // leaves account and password as they were.
    static bool CheckKeyChain(const Vireo::unistring& host, Vireo::unistring& accountName,
        Vireo::unistringSecure& password);

    bool IsFirstAttempt() const { return m_firstAttempt; }
    const Vireo::unistring& GetHost() const { return m_host; }
    const Vireo::unistring& GetAccountName() const { return m_accountName; }
    bool HasPassword() const { return !m_password.empty(); }
    int GetConnectionType() const { return m_connectionType; }
    const Vireo::unistring& GetMessage() const { return m_message; }
    void SetMessage(const Vireo::unistring& message) { m_message = message; }

    void SetLogin(const Vireo::unistring& accountName, Vireo::unistring& password);
    void SetGuest() { m_guest = true; }

private:
    bool m_firstAttempt;
    Vireo::unistring m_message;
    Vireo::unistring& m_accountName;
    Vireo::unistring m_host;
    Vireo::unistringSecure& m_password;
    bool& m_guest;
    int m_connectionType;
};
