#pragma once

#include "Stratum/DBCatalog.h"
#include "Stratum/DBCatalogMember.h"
#include "Stratum/DBFileUser.h"

#include "Plinth/UniversalPath.h"
#include "Plinth/unistringSecure.h"

#include <filesystem>
#include <vector>

namespace Vireo {

// The other databases a file refers to.
class DBFileRefCatalog : public DBCatalog {
public:
    explicit DBFileRefCatalog(DBFile& file) : DBCatalog(file, DBCatalogKeys::kFileReferences) {}
};

// One reference of the file-reference catalogue: the paths of database files
// (on this computer or on a host), or an ODBC data source with its login and
// the tables it offers. A new reference is neither until it is given a path
// list or a DSN. The ODBC password never goes into the file: it is kept in
// the desktop keyring, one item a reference.
class DBFileReference : public DBCatalogMember {
public:
    enum Kind : uint8_t { kNone = 0, kDatabaseFiles = 1, kOdbc = 2 };
    struct OdbcAuth {
        unistring user;
        unistring password;
        unistring spn;
        bool prompt = true;
        bool singleSignOn = false;
        ~OdbcAuth() { password.SecureClear(); }
    };
    struct OdbcFilter {
        unistring catalog, schema, table;
        bool any = true, tables = true, views = false, systemTables = false;
        bool operator==(const OdbcFilter&) const = default;
    };
    // The keys of the member's data (one byte each).
    enum DataKey : uint8_t { kKindData = 1, kPathListData = 2, kDsnData = 3, kAuthData = 4, kFilterData = 5 };
    static constexpr int16_t kErrBadPathList = 3431;
    static constexpr int16_t kErrPasswordNotKept = 4577;

    explicit DBFileReference(DBCatalog& catalog, const HBAbstractKey& key = KUnknown);
    ~DBFileReference() override;

    Kind GetKind() const;
    // The stored kind of a member, read without opening it.
    static Kind GetKindOf(const DBCatalog& catalog, const HBAbstractKey& member);
    bool IsForeignReference() const { return GetKind() == kOdbc; }
    bool IsOdbcReference() const { return GetKind() == kOdbc; }
    // Database files on this computer, or on a host (network paths).
    bool IsLocal() const;
    bool IsHosted() const;

    std::vector<UniversalPath> GetUniversalPathList() const;
    unistring GetUniversalPathListAsString(const unistring& separator) const;
    // Refuses (kErrBadPathList) a list without a path or with a malformed line;
    // the reference then refers to database files.
    DBError SetUniversalPathListFromString(const unistring& text, const unistring& separator);

    unistring GetDsn() const;
    // The reference then refers to an ODBC data source.
    DBError SetDsn(const unistring& dsn);
    DBError GetOdbcAuthProperties(OdbcAuth& out) const;
    // errorInUser tells, on a refusal, whether the user name was at fault.
    DBError SetOdbcAuthProperties(const OdbcAuth& auth, bool& errorInUser);
    DBError GetOdbcFilterProperties(OdbcFilter& out) const;
    DBError SetOdbcFilterProperties(const OdbcFilter& filter);

    DBError Commit() override;
    void Abort() override;

    // The open file of the referring file's session that the reference
    // names: the first of its paths that is open, local ones read from the
    // folder of the referring file, hosted ones found among the files open
    // on that host. With openIfNeeded the first local path that exists is
    // opened through the session, with its login; a hosted file is never
    // opened here. 100 when no path names an open file (or, opening, an
    // existing local one), 3 for a reference that names no database files.
    DBError GetReferencedFileUser(DBFileUser& from, DBFileUserPtr& out, bool openIfNeeded) const;

    // Where the reference's password lives in the keyring.
    std::filesystem::path KeyringPath() const;

private:
    DBError SetKind(Kind kind);
    void ForgetPendingPassword();

    bool m_passwordChanged = false;
    unistringSecure m_password;
};

}
