/*
 * Keeps a file's accounts in its account table and checks logins against them. Passwords are
 * stored as salted, iterated hashes, and a login repeats the hash with the stored salt and rounds.
 * For a hosted file, creating or deleting an account and setting its password also change a login
 * on the database host, inside one savepoint with the table change. A DBUserAccount looks at a
 * single account by its id and passes editing on to the accounts catalog.
 */
#include "Stratum/DBUserAccountCatalog.h"

#include "HostedFile.h"
#include "Sql.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/HBPosition.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>

namespace Vireo {

const unistring DBUserAccount::sGuestAccountName = u"[Guest]";
int32_t DBUserAccountCatalog::sMaxConnections = 1;

namespace {


// Derives 32 bytes with PBKDF2 over HMAC-SHA256. The same password, salt and rounds must be given
// to get the same bytes again, which is why all three of salt, hash and rounds are stored. The
// UTF-8 copy of the password is wiped before it is released.
std::vector<uint8_t> Hash(const unistring& password, const std::vector<uint8_t>& salt, int rounds)
{
    std::string pw = password.ToUTF8();
    std::vector<uint8_t> out(32);
    PKCS5_PBKDF2_HMAC(pw.data(), int(pw.size()), salt.data(), int(salt.size()), rounds, EVP_sha256(), int(out.size()),
        out.data());
    OPENSSL_cleanse(pw.data(), pw.size());
    return out;
}

// A change of the accounts of a hosted file and of their logins on the
// host, made together or not at all; a local file's change alone.
template <typename Change, typename Host>
DBError WithHostRole(DBFile& file, Change change, Host host)
{
    auto* conn = dynamic_cast<sql::PgConnection*>(file.Handle());
    if (!conn)
        return change();
    // The change runs on this same connection, so the savepoint covers both its table writes and
    // the host's login change.
    if (sql::Exec(conn, "SAVEPOINT tn_account") != SQLITE_OK)
        return DBError(DBErr::kDiskIO);
    DBError e = change();
    // The host is touched only after the table change succeeded; deleting an unknown account
    // therefore drops no login.
    if (!e)
        e = host(*conn, file.GetPath().stem().string());
    // ROLLBACK TO undoes the work but leaves the savepoint standing, so the failure path has to
    // release it as well.
    sql::Exec(conn, e ? "ROLLBACK TO tn_account; RELEASE tn_account" : "RELEASE tn_account");
    return e;
}

// The same for a change that gives an account its password: its login on
// the host takes the password too (the guest has no login of its own).
template <typename Change>
DBError WithHostLogin(DBFile& file, const unistring& name, const unistring& password, uint64_t privileges,
    Change change)
{
    if (name == DBUserAccount::sGuestAccountName)
        return change();
    return WithHostRole(file, change, [&](sql::PgConnection& conn, const std::string& hostedName) {
        return hosted::SetLogin(conn, hostedName, name, password, privileges);
    });
}

}

// Adds an account with a fresh random salt, so two accounts with the same password get different
// hashes. The name must have 1 to 100 code units. With mustChange set, LoginValid answers a
// correct password with kPasswordMustChange until SetPassword clears the flag.
DBError DBUserAccountCatalog::CreateAccount(const unistring& name, const unistring& password,
    const HBAbstractKey& privileges, bool mustChange)
{
    if (name.empty() || name.size() > 100)
        return DBError(DBErr::kNameInvalid);
    std::vector<uint8_t> salt(16);
    if (RAND_bytes(salt.data(), int(salt.size())) != 1)
        return DBError(DBErr::kDiskIO);
    return WithHostLogin(*m_file, name, password, uint64_t(privileges.GetSerialKeyValue()), [&]() -> DBError {
        sql::Stmt st(m_file->Handle(),
            "INSERT INTO account(name, salt, hash, rounds, privset, must_change) VALUES(?, ?, ?, ?, ?, ?)");
        st.bind(1, name.ToUTF8()).bindBlob(2, salt).bindBlob(3, Hash(password, salt, kRounds)).bind(4, int64_t(kRounds));
        st.bind(5, int64_t(privileges.GetSerialKeyValue())).bind(6, int64_t(mustChange));
        int rc = st.exec();
        // The low byte is the primary result code, so extended codes count too: a unique
        // violation, 2067, masked with 0xFF gives 19, which is SQLITE_CONSTRAINT.
        if ((rc & 0xFF) == SQLITE_CONSTRAINT)
            return DBError(DBErr::kNotUnique);
        return rc == SQLITE_DONE ? DBError() : DBError(DBErr::kDiskIO);
    });
}

// Replaces the salt, hash and rounds together and clears must_change. The account's privilege set
// is read first, because it decides the password rules and is also passed on to the host login.
DBError DBUserAccountCatalog::SetPassword(const unistring& name, const unistring& password)
{
    HBAbstractKey set;
    {
        sql::Stmt find(m_file->Handle(), "SELECT privset FROM account WHERE name = ?");
        find.bind(1, name.ToUTF8());
        if (find.step() != SQLITE_ROW)
            return DBError(DBErr::kMemberMissing);
        set = HBAbstractKey::Serial(uint64_t(find.i64(0)));
        if (DBError e = DBPrivileges::CheckPassword(DBPrivileges::GetPasswordRules(*m_file, set), password))
            return e;
    }
    std::vector<uint8_t> salt(16);
    RAND_bytes(salt.data(), int(salt.size()));
    return WithHostLogin(*m_file, name, password, set.GetSerialKeyValue(), [&]() -> DBError {
        sql::Stmt st(m_file->Handle(),
            "UPDATE account SET salt = ?2, hash = ?3, rounds = ?4, must_change = 0 WHERE name = ?1");
        st.bind(1, name.ToUTF8()).bindBlob(2, salt).bindBlob(3, Hash(password, salt, kRounds)).bind(4, int64_t(kRounds));
        if (st.exec() != SQLITE_DONE)
            return DBError(DBErr::kDiskIO);
        // An UPDATE that matches no row still finishes with SQLITE_DONE, so only the change count
        // tells that the account is gone.
        return m_file->Handle()->Changes() ? DBError() : DBError(DBErr::kMemberMissing);
    });
}

// Carries an account's password over from another file without knowing it: salt, hash and rounds
// are copied as they stand, and must go together because the hash can be repeated only with its
// own salt and rounds. The account must already exist here; its privilege set and active flag stay
// as they are.
DBError DBUserAccountCatalog::CopyCredentials(const DBFile& from, const unistring& name)
{
    // A hosted file's passwords live with its server.
    if (from.IsHosted())
        return DBError(DBErr::kUnsupported);
    if (name == DBUserAccount::sGuestAccountName)
        return DBError(DBErr::kLoginInvalid);
    sql::Stmt read(from.Handle(), "SELECT salt, hash, rounds, must_change FROM account WHERE name = ?");
    read.bind(1, name.ToUTF8());
    // A name unknown in the source file is a login error, while one unknown in this file is a
    // missing member.
    if (read.step() != SQLITE_ROW)
        return DBError(DBErr::kLoginInvalid);
    sql::Stmt st(m_file->Handle(), "UPDATE account SET salt = ?2, hash = ?3, rounds = ?4, must_change = ?5 WHERE name = ?1");
    st.bind(1, name.ToUTF8()).bindBlob(2, read.blob(0)).bindBlob(3, read.blob(1)).bind(4, read.i64(2));
    st.bind(5, read.i64(3));
    if (st.exec() != SQLITE_DONE)
        return DBError(DBErr::kDiskIO);
    return m_file->Handle()->Changes() ? DBError() : DBError(DBErr::kMemberMissing);
}

DBError DBUserAccountCatalog::DeleteAccount(const unistring& name)
{
    // Its login on the host goes with it.
    return WithHostRole(*m_file, [&]() -> DBError {
        sql::Stmt st(m_file->Handle(), "DELETE FROM account WHERE name = ?");
        st.bind(1, name.ToUTF8());
        if (st.exec() != SQLITE_DONE)
            return DBError(DBErr::kDiskIO);
        return m_file->Handle()->Changes() ? DBError() : DBError(DBErr::kMemberMissing);
    }, [&](sql::PgConnection& conn, const std::string& hostedName) { return hosted::DropLogin(conn, hostedName, name); });
}

// Changes only the flag in the table. LoginValid turns an inactive account away even when the
// password is right.
DBError DBUserAccountCatalog::SetActive(const unistring& name, bool active)
{
    sql::Stmt st(m_file->Handle(), "UPDATE account SET active = ?2 WHERE name = ?1");
    st.bind(1, name.ToUTF8()).bind(2, int64_t(active));
    if (st.exec() != SQLITE_DONE)
        return DBError(DBErr::kDiskIO);
    return m_file->Handle()->Changes() ? DBError() : DBError(DBErr::kMemberMissing);
}

std::vector<unistring> DBUserAccountCatalog::GetAccountNames() const
{
    std::vector<unistring> out;
    sql::Stmt st(m_file->Handle(), "SELECT name FROM account ORDER BY id");
    while (st.step() == SQLITE_ROW)
        out.push_back(unistring::FromUTF8(st.text(0)));
    return out;
}

// Null for an empty or unknown name, and also for an id of zero or less, so that a non-null result
// is a positive serial key.
HBAbstractKey DBUserAccountCatalog::GetAccountKey(const unistring& name) const
{
    if (name.empty())
        return KNull;
    sql::Stmt st(m_file->Handle(), "SELECT id FROM account WHERE name = ?");
    st.bind(1, name.ToUTF8());
    if (st.step() != SQLITE_ROW || st.i64(0) <= 0)
        return KNull;
    return HBAbstractKey::Serial(uint64_t(st.i64(0)));
}

// The edit object covers the whole accounts catalog, so Open, Commit and Abort below act on that
// catalog and not on this one account.
DBUserAccount::DBUserAccount(DBFileUser& user, const HBAbstractKey& account)
    : m_user(&user)
    , m_account(account)
    , m_edit(std::make_unique<DBCatalogCommon>(user.GetFile(), DBCatalogKeys::kAccounts))
{
}

DBUserAccount::~DBUserAccount() = default;

bool DBUserAccount::Exists() const
{
    // The kind of key is tested before its serial value is taken.
    if (m_account.IsNull() || !m_account.IsSerial())
        return false;
    sql::Stmt st(m_user->GetFile().Handle(), "SELECT 1 FROM account WHERE id = ?");
    st.bind(1, int64_t(m_account.GetSerialKeyValue()));
    return st.step() == SQLITE_ROW;
}

// Gives the place of a data key below the account's own storage key. The position is left
// untouched when the account doesn't exist.
bool DBUserAccount::SetupNodePos(const HBAbstractKey& dataKey, HBPosition& pos) const
{
    if (!Exists())
        return false;
    pos = HBPosition(m_user->GetHBFile(), m_edit->MemberStorageKey(m_account) + dataKey);
    return true;
}

// Answers for KType alone. The type is not stored: it follows from comparing the account's name
// with the guest's.
DBError DBUserAccount::GetMemberDataSwapped(const HBAbstractKey& dataKey, uint8_t& v) const
{
    if (dataKey != KType || !Exists())
        return DBError(DBErr::kMemberMissing);
    sql::Stmt st(m_user->GetFile().Handle(), "SELECT name FROM account WHERE id = ?");
    st.bind(1, int64_t(m_account.GetSerialKeyValue()));
    if (st.step() != SQLITE_ROW)
        return DBError(DBErr::kMemberMissing);
    v = unistring::FromUTF8(st.text(0)) == sGuestAccountName ? kGuestAccount : kFileAccount;
    return {};
}

DBError DBUserAccount::Open(bool exclusive) { return m_edit->Open(exclusive); }

DBError DBUserAccount::Commit(bool validate) { return m_edit->Commit(validate); }

void DBUserAccount::Abort() { m_edit->Abort(); }

bool DBUserAccount::IsOpen() const { return m_edit->IsOpen(); }

// False both for a guest account that is switched off and for a file that has none.
bool DBUserAccountCatalog::GuestEnabled() const
{
    sql::Stmt st(m_file->Handle(), "SELECT active FROM account WHERE name = ?");
    st.bind(1, DBUserAccount::sGuestAccountName.ToUTF8());
    return st.step() == SQLITE_ROW && st.i64(0) != 0;
}

// Checks a login and, only on success, fills privileges and accountName; after any error both are
// as the caller left them. The name handed back is the one stored in the table. A guest login uses
// the fixed guest name, whatever name the info carries.
DBError DBUserAccountCatalog::LoginValid(const DBAuthenticationInfo& info, HBAbstractKey& privileges,
    unistring* accountName, bool checkPassword) const
{
    unistring name = info.GetKind() == DBAuthenticationInfo::kGuest ? DBUserAccount::sGuestAccountName
                                                                     : info.GetAccountName();
    // Without a password check the connection itself is the proof: the account's role name must
    // equal the session_user of the database connection.
    if (m_file->IsHosted() && !checkPassword) {
        // Only the account the connection logged in as.
        sql::Stmt st(m_file->Handle(),
            "SELECT privset, active, must_change, name FROM account WHERE name = ?1 AND session_user = ?2");
        st.bind(1, name.ToUTF8()).bind(2, hosted::RoleName(m_file->GetPath().stem().string(), name));
        if (st.step() != SQLITE_ROW || !st.i64(1))
            return DBError(DBErr::kLoginInvalid);
        if (st.i64(2))
            return DBError(DBErr::kPasswordMustChange);
        privileges = HBAbstractKey::Serial(uint64_t(st.i64(0)));
        if (accountName)
            *accountName = unistring::FromUTF8(st.text(3));
        return {};
    }
    sql::Stmt st(m_file->Handle(), "SELECT salt, hash, rounds, privset, active, must_change, name FROM account WHERE name = ?");
    st.bind(1, name.ToUTF8());
    bool found = st.step() == SQLITE_ROW;
    // The same work for an unknown account as for a known one.
    std::vector<uint8_t> salt = found ? st.blob(0) : std::vector<uint8_t>(16, 0x5A);
    std::vector<uint8_t> stored = found ? st.blob(1) : std::vector<uint8_t>(32, 0);
    bool isGuest = name == DBUserAccount::sGuestAccountName;
    // The guest's hash is worked out with an empty password, but its outcome is ignored in the
    // next test; the guest needs only to exist and be active.
    bool match = PasswordMatches(isGuest ? unistring() : info.GetPassword(), salt, stored, found ? st.i64(2) : kRounds);
    if (!found || !st.i64(4) || (!match && !isGuest))
        return DBError(DBErr::kLoginInvalid);
    // Tested after the password, so a wrong password gives kLoginInvalid and does not reveal that
    // a change is due.
    if (st.i64(5))
        return DBError(DBErr::kPasswordMustChange);
    privileges = HBAbstractKey::Serial(uint64_t(st.i64(3)));
    if (accountName)
        *accountName = unistring::FromUTF8(st.text(6));
    return {};
}

bool DBUserAccountCatalog::PasswordMatches(const unistring& password, const std::vector<uint8_t>& salt,
    const std::vector<uint8_t>& hash, int64_t rounds)
{
    // Bounds the work and keeps the narrowing to int in range: a stored 0 or 20000000 is replaced
    // by kRounds.
    if (rounds < 1 || rounds > 10000000)
        rounds = kRounds;
    std::vector<uint8_t> computed = Hash(password, salt, int(rounds));
    // The sizes are compared first because CRYPTO_memcmp reads the full length from both buffers.
    // Its running time does not depend on where they differ.
    return hash.size() == computed.size() && CRYPTO_memcmp(hash.data(), computed.data(), computed.size()) == 0;
}

// Makes the three standard privilege sets and the guest account, stopping at the first error. The
// read-only set must be created last, since k is overwritten by each call and its final value
// becomes the guest's set.
DBError DBUserAccountCatalog::CreateStandardSets(DBFile& file)
{
    HBAbstractKey k;
    if (DBError e = DBPrivileges::Create(file, u"[Full Access]", DBAccess::kAll, k))
        return e;
    if (DBError e = DBPrivileges::Create(file, u"[Data Entry Only]",
            DBAccess::kViewRecords | DBAccess::kEditRecords | DBAccess::kCreateRecords | DBAccess::kDeleteRecords, k))
        return e;
    if (DBError e = DBPrivileges::Create(file, u"[Read-Only Access]", DBAccess::kViewRecords, k))
        return e;
    // The guest account exists from the start, switched off.
    HBAbstractKey readOnly = k;
    if (DBError e = DBUserAccountCatalog(file).CreateAccount(DBUserAccount::sGuestAccountName, {}, readOnly))
        return e;
    // A separate step, because the insert in CreateAccount does not set the active column.
    return DBUserAccountCatalog(file).SetActive(DBUserAccount::sGuestAccountName, false);
}

}
