#pragma once

#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBError.h"
#include "Stratum/DBHostAddress.h"

#include <filesystem>
#include <string>

namespace Vireo {

class DBFile;

// Moves whole engine files between this machine and a host: every
// catalogue, record, container and account goes across unchanged.
class DBHostTransfer {
public:
    // Hosts a copy of a local file under name. The account must open the
    // file with full access; it becomes the hosted file's first login, the
    // others log in once SetLogin has been given their passwords. The
    // administrator is a server login that may make databases and roles.
    static DBError Upload(const std::filesystem::path& local, const DBHostAddress& host,
        const DBAuthenticationInfo& administrator, const std::string& name, const DBAuthenticationInfo& account);
    // Lets an account of a hosted file log in: the administrator makes (or
    // updates) its role after checking its password against the file.
    static DBError SetLogin(const DBHostAddress& host, const DBAuthenticationInfo& administrator,
        const std::string& name, const DBAuthenticationInfo& account);
    // Saves a local copy of a hosted file, logged in as one of its accounts;
    // error 817 when the copy's path exists.
    static DBError Download(const DBHostAddress& host, const std::string& name, const DBAuthenticationInfo& account,
        const std::filesystem::path& local);
    // The same through an open hosted file's own connection, which must not
    // be inside a transaction (error 301 then).
    static DBError Download(DBFile& hosted, const std::filesystem::path& local);
};

}
