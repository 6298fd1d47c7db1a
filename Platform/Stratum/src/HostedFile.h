#pragma once

// Files hosted on a database server: connection options, role names and the
// engine's objects in a hosted database.

#include "PgConnection.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBError.h"
#include "Stratum/DBHostAddress.h"
#include "Stratum/DBPrivileges.h"

#include "Plinth/unistring.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vireo {
class DBFile;
class HBAbstractKey;
}

namespace Vireo::hosted {

// The system's trusted authorities (Debian's ca-certificates).
constexpr const char* kSystemAuthorities = "/etc/ssl/certs/ca-certificates.crt";

// The longest name the server keeps whole (databases and roles).
constexpr size_t kMaxNameBytes = 63;

// The comment that marks a database on the host as an engine file.
constexpr const char* kMark = "tablinum solution file";

// Connects to one database of the host. Errors: 212 the login was refused,
// 802 the host or the database cannot be reached (the message, without
// secrets, becomes the error's text).
DBError Connect(const DBHostAddress& host, const std::string& database, const std::string& role,
    const unistring& password, std::unique_ptr<sql::PgConnection>& out);

// Connects a lost connection to a file's database again, as the role it
// had or, with an account, as that account's role, acting as the file's
// owner where the role may. Errors as Connect.
DBError Reconnect(sql::PgConnection& conn, const std::string& file, const DBAuthenticationInfo* account);

// The server role of an account of a hosted file (roles are per server).
std::string RoleName(const std::string& file, const unistring& account);

// A quoted identifier, by libpq.
std::string Quoted(PGconn* conn, const std::string& name);

// Starts a new hosted file: makes its database with the engine's tables,
// collations and functions, its owner role and the role of its first
// account. Answers the administrator's connection to it, acting as the
// owner, inside a transaction the caller ends.
DBError Begin(const DBHostAddress& host, const DBAuthenticationInfo& administrator, const std::string& file,
    const unistring& account, const unistring& password, std::unique_ptr<sql::PgConnection>& out);
// Record locks across the host's clients: advisory locks of the server
// session, keyed by table and record within the file's database, so they go
// with the session. TryLock answers false when another session holds it;
// Holder names that session's account (empty when none holds it).
bool TryLock(sql::Connection* conn, uint64_t table, uint64_t record);
void Unlock(sql::Connection* conn, uint64_t table, uint64_t record);
void UnlockAll(sql::Connection* conn);
unistring Holder(sql::Connection* conn, const std::string& file, uint64_t table, uint64_t record);
// The accounts of the other sessions on the file's database, by name,
// once each; sessions of roles that are no account of the file are left out.
std::vector<unistring> Guests(sql::Connection* conn, const std::string& file);

// Makes (or gives a new password to) the login role of an account, a
// member of its privilege set's role; the password reaches the server only
// as a SCRAM verifier.
DBError SetRole(sql::PgConnection& conn, const std::string& file, const unistring& account, const unistring& password,
    uint64_t privilegeSet);

// An account of a hosted file as the administrator reads it: only from the
// file's own table (a table of the owner, not a view, with the engine's
// column types), with nothing of the file's making in the search path and
// row policies refused rather than run, so that nothing a role of the file
// made runs with the administrator's rights. found is false when no
// account has the name; 805 when the table is not the engine's.
struct AccountRow {
    unistring name;
    std::vector<uint8_t> salt, hash;
    int64_t rounds = 0, privset = 0;
    bool active = false, mustChange = false;
};
DBError ReadAccount(sql::PgConnection& admin, const std::string& file, const unistring& account, bool& found,
    AccountRow& out);

// The same for an account made or given a password in the client, through
// the file's role functions, on a connection acting as the file's owner
// (200 on another; nothing for a file hosted without them). DropLogin takes
// a deleted account's role away.
DBError SetLogin(sql::PgConnection& conn, const std::string& file, const unistring& account, const unistring& password,
    uint64_t privilegeSet);
DBError DropLogin(sql::PgConnection& conn, const std::string& file, const unistring& account);

// A privilege set (its id and DBAccess bits) as a role of the server whose
// grants allow what the set allows: records read, changed, made and
// deleted, table by table, container values only of the tables it may
// read, the engine's tables read, accounts read without their hashes.
// The full-access set is the file's owner role. Run by the administrator
// inside the new file's transaction, acting as the owner.
// A stored field of a table in which the set limits some field: its
// column (a container value has none), its access level and whether the
// engine writes it itself (calculations, auto-entered values), which the
// set's changes of other fields need.
struct FieldGrant {
    uint64_t table, field;
    std::string column;
    DBAccessLevel level;
    bool computed;
};
// A record limit of a set as a condition of the server: SQL text, with the
// formula's literals and columns kept apart until libpq quotes them and
// the account's name, which the server knows.
struct RecordLimit {
    uint64_t table;
    int32_t selector; // DBAccess::Selector
    struct Piece {
        enum Kind : uint8_t { kSql, kLiteral, kColumn, kAccount } kind;
        std::string text;
    };
    std::vector<Piece> condition;
};
struct PrivilegeSet {
    uint64_t id;
    uint32_t access;
    // Tables with access of their own; every other table has the file-wide
    // record rights of access.
    std::vector<std::pair<uint64_t, DBAccess>> tables;
    // Every field of the tables where a field is not fully accessible.
    std::vector<FieldGrant> fields;
    // The record limits by formula the server can apply.
    std::vector<RecordLimit> limits;
};
std::vector<PrivilegeSet> PrivilegeSets(DBFile& file);
// A set as the file has it (its id and DBAccess bits given). Its record
// limits are those of viewing, editing and deleting that translate into
// conditions of the server: comparisons of the table's own stored fields
// with constants and with the account's name, joined by and, or and not.
// The others stay the engine's.
PrivilegeSet ReadPrivilegeSet(DBFile& file, const HBAbstractKey& set, uint32_t access);
// Whether the set's limit of the operation (DBAccess::Selector) on the
// table's records is one of those conditions; the engine applies the rest.
bool ServerAppliesRecordLimit(DBFile& file, const HBAbstractKey& set, uint64_t table, int32_t selector);
DBError GrantPrivilegeSets(sql::PgConnection& conn, const std::string& file, const std::vector<PrivilegeSet>& sets);
// Grants the set's role again what the set now allows, making the role
// when the set has none yet, on a connection acting as the file's owner
// (200 when it is not).
DBError RegrantPrivilegeSet(sql::PgConnection& conn, const std::string& file, const PrivilegeSet& set);
// The same for a set of an open hosted file, as the file now has it.
DBError RegrantPrivilegeSet(DBFile& file, const HBAbstractKey& set);
// Every set of an open hosted file again, after a change of its fields
// (columns made or remade have no grants of their own yet).
DBError RegrantPrivilegeSets(DBFile& file);

}
