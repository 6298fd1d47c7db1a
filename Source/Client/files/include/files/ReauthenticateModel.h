#pragma once

#include "Plinth/unistring.h"

// The model of the re-login dialog: the file to log in to, the type of its
// host connection (0 for a file that is not hosted), and what the user
// entered.
class ReauthenticateModel {
public:
    ReauthenticateModel(Vireo::unistring fileName, int connectionType);
    virtual ~ReauthenticateModel();

    virtual bool GetResult() const { return m_result; }
    virtual void SetResult(bool result) { m_result = result; }
    // The dialog's label naming the file.
    virtual Vireo::unistring GetDBFileName() const;
    virtual void SetUsername(const Vireo::unistring& name) { m_username = name; }
    virtual void SetPassword(const Vireo::unistring& password) { m_password = password; }

    const Vireo::unistring& GetUsername() const { return m_username; }
    const Vireo::unistring& GetPassword() const { return m_password; }
    int GetConnectionType() const { return m_connectionType; }

private:
    bool m_result = false;
    Vireo::unistring m_username;
    Vireo::unistring m_password;
    Vireo::unistring m_fileName;
    int m_connectionType;
};
