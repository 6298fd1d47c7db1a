#pragma once

#include "Plinth/RefCountedObj.h"
#include "Stratum/DBError.h"
#include "Stratum/DBFile.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <vector>

namespace Vireo {

class DBCursor;
class DBData;
class DBSession;
class DBSchema;
class HBFile;

// The host a remote file is open on, as the network layer reports it.
struct DBHostConnection : RefCountedObj {
    // How the connection is carried: 0 or 1 in the clear, 2 encrypted, 3
    // encrypted to a host whose certificate verified.
    enum ConnectionType : int32_t { kPlainConnection = 1, kEncryptedConnection = 2, kVerifiedConnection = 3 };
    unistring hostName;
    uint16_t port = 5432;
    // The host's standby server ("address[:port]"), or empty.
    unistring standbyName;
    int32_t connectionType = 0;
    bool connected = true;
    bool hasHostSession = true;
    // Back after a loss, but the host refused the account's credential:
    // the file waits for a new login (DBSession::CheckFilesAndAuthentication).
    bool loginNeeded = false;
};

// What a host sends with a request or a disconnection.
struct DBHostPackage {
    unistring sender;
    unistring message;
    int32_t number = 0;
};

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
    // The locale of the file's values (DBFile::GetLocale).
    DBLocale GetLocale() const;
    uint8_t GetShareFlag() const { return m_shareFlag; }
    // The ordering (a DBCatalog::OrderingID) field lists of this user show.
    int16_t GetFieldOrdering() const { return m_fieldOrdering; }
    void SetFieldOrdering(int16_t ordering) { m_fieldOrdering = ordering; }

    const unistring& GetAccountName() const { return m_account; }
    // The key of the account logged in, KNull before a login.
    HBAbstractKey GetUserAccountKey() const;
    const HBAbstractKey& GetPrivilegesKey() const { return m_privileges; }
    // Engine access right: a DBAccess bit.
    bool HasAccess(uint32_t right) const;
    bool HasGlobalAccess() const { return m_privileges == KIndex; }
    bool IsReadOnly() const { return m_file->IsReadOnly(); }

    // Set by the session when a login succeeds.
    void SetLogin(const unistring& account, const HBAbstractKey& privileges, uint32_t access);

    // 3 for a file open on a host, 4 for a local file.
    enum FileKind : int16_t { kRemoteFile = 3, kLocalFile = 4 };
    int16_t GetFileKind() const { return m_host ? kRemoteFile : kLocalFile; }
    bool IsRemote() const { return bool(m_host); }
    // The host connection of a remote file; null for a local one.
    DBHostConnection* GetHostConnection() const { return m_host.get(); }
    void SetHostConnection(RefCountedObjPtr<DBHostConnection> host) { m_host = std::move(host); }

    // Sharing: 0x2 the file is not shared, 0x4 not over the network.
    enum SharingFlag : uint32_t { kNotShared = 0x2, kNoNetworkSharing = 0x4 };
    uint32_t GetSharingFlags() const { return m_sharing; }
    void SetSharingFlags(uint32_t f) { m_sharing |= f; }
    void ClearSharingFlags(uint32_t f) { m_sharing &= ~f; }
    // Turns sharing on or off: error 3 for a remote file, 823 (nothing
    // changed) when turning it off while guests are connected.
    virtual DBError SetShareable(bool shareable);
    // The guests connected to this file while it is shared, as the host
    // layer reports them; for a file on a server, the accounts of the
    // other sessions on its database.
    std::vector<unistring> GetGuests() const;
    void SetGuests(std::vector<unistring> guests) { m_guests = std::move(guests); }

    int16_t GetDocPrintType() const { return m_docPrintType; }
    void SetDocPrintType(int16_t type) { m_docPrintType = type; }

    // An environment value by its function number that only the program
    // above the engine knows (screen, window, printer); the base knows
    // none and answers an empty value.
    virtual DBError GetValue(int32_t functionID, DBCursor* cursor, int16_t repetition, DBData& result);

    // The host disconnected the file (kind kConnectionLost: its connection
    // was lost); the package's message says why.
    static constexpr int kConnectionLost = 112;
    virtual DBError OnDisconnect(int /*kind*/, const DBHostPackage& /*package*/) { return {}; }
    // The file is connected and logged in again after a loss; what was read
    // before is to be read again (locks and edits in progress went with the
    // lost connection).
    virtual void OnReconnect() {}

    // Records that other clients of the host changed and committed, by
    // table and record id; called at the session's idle pass.
    virtual void OnRecordsChanged(uint64_t /*table*/, const std::vector<uint64_t>& /*records*/) {}

    virtual DBError SavePreferences() { return {}; }
    // A catalogue of the file changed (key the catalogue or KNull for the
    // whole file, memberKey the member or KNull for the catalogue as a
    // whole); the file reports every committed change.
    virtual void OnCatalogChange(const HBAbstractKey& key, const HBAbstractKey& memberKey)
    {
        (void)key, (void)memberKey;
    }
    // Called when the file closes, before the engine file goes.
    virtual void OnClose() {}

private:
    DBSession* m_session;
    RefCountedObjPtr<DBFile> m_file;
    HBFile* m_storage;
    uint8_t m_shareFlag;
    int16_t m_fieldOrdering = 1;
    unistring m_account;
    HBAbstractKey m_privileges = KUnknown;
    uint32_t m_access = 0;
    RefCountedObjPtr<DBHostConnection> m_host;
    uint32_t m_sharing = kNotShared;
    std::vector<unistring> m_guests;
    int16_t m_docPrintType = 0;
    struct SchemaHolder;
    SchemaHolder* m_schema = nullptr;
};

using DBFileUserPtr = RefCountedObjPtr<DBFileUser>;

}
