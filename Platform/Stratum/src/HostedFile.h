#pragma once

// Files hosted on a database server: connection options, role names and the
// engine's objects in a hosted database.

#include "PgConnection.h"
#include "Stratum/DBError.h"
#include "Stratum/DBHostAddress.h"

#include "Plinth/unistring.h"

#include <memory>
#include <string>

namespace Vireo::hosted {

// The comment that marks a database on the host as an engine file.
constexpr const char* kMark = "tablinum solution file";

// Connects to one database of the host. Errors: 212 the login was refused,
// 802 the host or the database cannot be reached (the message, without
// secrets, becomes the error's text).
DBError Connect(const DBHostAddress& host, const std::string& database, const std::string& role,
    const unistring& password, std::unique_ptr<sql::PgConnection>& out);

// The server role of an account of a hosted file (roles are per server).
std::string RoleName(const std::string& file, const unistring& account);

// Makes the database of a new hosted file, with the engine's tables,
// collations and functions, and the role of its first account. The
// administrator's connection is to the host's maintenance database.
DBError CreateDatabase(sql::PgConnection& admin, const std::string& file);
DBError CreateEngineObjects(sql::PgConnection& conn, const std::string& file);
// Makes (or gives a new password to) the login role of an account; the
// password reaches the server only as a SCRAM verifier.
DBError SetRole(sql::PgConnection& conn, const std::string& file, const unistring& account, const unistring& password,
    bool create);

}
