#pragma once

#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBError.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/HBAbstractKey.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vireo {

class DBCatalogCommon;
class DBFile;

class DBFileUser;
class HBPosition;

// One account of a file user's file and the data kept under it, in a node
// of the keyed storage of its own. The guest and unknown accounts have
// none.
class DBUserAccount {
public:
    static const unistring sGuestAccountName;
    // Under KType: 1 for an account of the file, 0 for the guest.
    enum Type : uint8_t { kGuestAccount = 0, kFileAccount = 1 };

    DBUserAccount(DBFileUser& user, const HBAbstractKey& account);
    ~DBUserAccount();
    DBUserAccount(const DBUserAccount&) = delete;
    DBUserAccount& operator=(const DBUserAccount&) = delete;

    bool Exists() const;
    DBFileUser& GetFileUser() const { return *m_user; }
    const HBAbstractKey& GetAccountKey() const { return m_account; }
    static const HBAbstractKey& GetDataPosKey() { return KNull; }
    // Places pos at the account's data node followed by dataKey; false
    // when the account has no node.
    bool SetupNodePos(const HBAbstractKey& dataKey, HBPosition& pos) const;
    void Release() {}
    // The account's type under KType; 10 for any other key.
    DBError GetMemberDataSwapped(const HBAbstractKey& dataKey, uint8_t& v) const;
    // An edit of the account's data: Commit keeps it, Abort drops it.
    DBError Open(bool exclusive = false);
    DBError Commit(bool validate = false);
    void Abort();
    bool IsOpen() const;

private:
    DBFileUser* m_user;
    HBAbstractKey m_account;
    // The accounts' data edited like a catalogue's.
    std::unique_ptr<DBCatalogCommon> m_edit;
};

// The accounts of a file. Passwords are kept only as salted PBKDF2 hashes;
// a login costs the same work whether the account exists or not.
class DBUserAccountCatalog {
public:
    explicit DBUserAccountCatalog(DBFile& file) : m_file(&file) {}

    static int32_t sMaxConnections;
    static constexpr int32_t kRounds = 20000;

    DBError CreateAccount(const unistring& name, const unistring& password, const HBAbstractKey& privileges,
        bool mustChange = false);
    // Keeps the privilege set's password rules: 208 (with the least length)
    // for a password that is too short or empty where none is allowed.
    DBError SetPassword(const unistring& name, const unistring& password);
    DBError DeleteAccount(const unistring& name);
    // Gives this file's account `name` the password of the account of that
    // name in `from` (its salted hash: the password itself is never known).
    // 3 when `from` is hosted, 212 when it has no such file account.
    DBError CopyCredentials(const DBFile& from, const unistring& name);
    DBError SetActive(const unistring& name, bool active);
    std::vector<unistring> GetAccountNames() const;
    // Checks a login; on success gives the account's privilege set. 212 for
    // a wrong name or password, 211 when the password must be changed.
    // On a hosted file the server has checked the password at connection,
    // and the hashes are not read unless checkPassword asks for them.
    DBError LoginValid(const DBAuthenticationInfo& info, HBAbstractKey& privileges, unistring* accountName = nullptr,
        bool checkPassword = false) const;
    bool GuestEnabled() const;
    // Whether the password is the one whose hash an account row holds (a
    // count of rounds out of range is taken as the standard one).
    static bool PasswordMatches(const unistring& password, const std::vector<uint8_t>& salt,
        const std::vector<uint8_t>& hash, int64_t rounds);
    // The key of the named account, KNull when there is none.
    HBAbstractKey GetAccountKey(const unistring& name) const;

    // The three standard sets: full access (KIndex), data entry, read-only.
    static DBError CreateStandardSets(DBFile& file);

private:
    DBFile* m_file;
};

}
