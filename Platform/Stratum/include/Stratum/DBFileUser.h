#pragma once

#include "Plinth/RefCountedObj.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>

namespace Vireo {

class DBSession;
class DBSchema;
class HBFile;

// One user's access to an open file: the account logged in, its privilege
// set, and the file's catalogues and records as that user sees them. The
// solution model derives its file user from this class.
class DBFileUser : public RefCountedObj {
public:
    DBFileUser(DBSession& session, DBFile* file, HBFile* storage, uint8_t shareFlag = 0);
    ~DBFileUser() override;

    DBSession& GetSession() const { return *m_session; }
    DBFile& GetFile() const { return *m_file; }
    HBFile& GetHBFile() const { return *m_storage; }
    DBSchema& GetSchema();
    unistring GetName() const;
    uint8_t GetShareFlag() const { return m_shareFlag; }

    const unistring& GetAccountName() const { return m_account; }
    const HBAbstractKey& GetPrivilegesKey() const { return m_privileges; }
    // Engine access right: a DBAccess bit.
    bool HasAccess(uint32_t right) const;
    bool HasGlobalAccess() const { return m_privileges == KIndex; }
    bool IsReadOnly() const { return m_file->IsReadOnly(); }

    // Set by the session when a login succeeds.
    void SetLogin(const unistring& account, const HBAbstractKey& privileges, uint32_t access);

    virtual DBError SavePreferences() { return {}; }
    // Called when the file closes, before the engine file goes.
    virtual void OnClose() {}

private:
    DBSession* m_session;
    RefCountedObjPtr<DBFile> m_file;
    HBFile* m_storage;
    uint8_t m_shareFlag;
    unistring m_account;
    HBAbstractKey m_privileges = KUnknown;
    uint32_t m_access = 0;
    struct SchemaHolder;
    SchemaHolder* m_schema = nullptr;
};

using DBFileUserPtr = RefCountedObjPtr<DBFileUser>;

}
