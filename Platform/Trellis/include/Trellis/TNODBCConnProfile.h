#pragma once

#include "Plinth/unistring.h"
#include "Plinth/unistringSecure.h"

#include <cstdint>

namespace Vireo {

// Where an ODBC import reads from: the data source, the login and the
// statement, as literal text (kind 0) or as a calculation (kind 1). The
// password is held only for the import's run and is never stored.
class TNODBCConnProfile {
public:
    enum QueryKind : uint8_t { kText = 0, kCalculation = 1 };
    // Editing the options chooses the data source only: the statement is
    // edited elsewhere.
    static constexpr uint32_t kDataSourceOnly = 16;

    // Every field of the other, the password into this profile's buffer.
    void CopyFrom(const TNODBCConnProfile& other)
    {
        m_dsn = other.m_dsn;
        m_query = other.m_query;
        m_user = other.m_user;
        m_password.Assign(other.m_password.str());
        m_flags = other.m_flags;
        queryKind = other.queryKind;
        calcText = other.calcText;
    }

    const unistring& GetDsn() const { return m_dsn; }
    void SetDsn(const unistring& dsn) { m_dsn = dsn; }
    const unistring& GetQuery() const { return m_query; }
    // The statement as it is edited: every line end a carriage return.
    unistring GetQueryForDialog() const;
    void SetQuery(const unistring& query) { m_query = query; }
    const unistring& GetUserName() const { return m_user; }
    void SetUserName(const unistring& user) { m_user = user; }
    const unistringSecure& GetPassword() const { return m_password; }
    void SetPassword(std::u16string_view password) { m_password.Assign(password); }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlag(uint32_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    uint8_t queryKind = kText;
    unistring calcText;

private:
    unistring m_dsn;
    unistring m_query;
    unistring m_user;
    unistringSecure m_password;
    uint32_t m_flags = 0;
};

}
