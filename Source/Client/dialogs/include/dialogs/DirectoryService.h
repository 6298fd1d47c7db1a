#pragma once

#include "Plinth/unistring.h"
#include "Stratum/HostInfo.h"

#include <string>
#include <vector>

typedef struct ldap LDAP;

// Where the open-remote dialog looks up database hosts in a directory.
struct LDAPServerInfo {
    static constexpr int32_t kDefaultPort = 389;
    static constexpr int32_t kDefaultSSLPort = 636;

    Vireo::unistring serverAddress;
    int32_t port = kDefaultPort;
    Vireo::unistring searchBase;
    Vireo::unistring accountName;
    Vireo::unistring password;
    // Bind with the account; else anonymously.
    bool useAccount = false;
    // Kept as stored; nothing sets it.
    bool anonymous = false;
    bool useSSL = false;
};

// Fills the settings from the preference store; answers the port.
int32_t ReadLDAPInfoFromRegistry(LDAPServerInfo& info);
// Stores the settings, the account name and password enciphered.
void WriteLDAPInfoToRegistry(const LDAPServerInfo& info);

// The database hosts a directory lists: entries carrying the product's
// keyword, each with a name and an address.
class DirectoryService {
public:
    explicit DirectoryService(const LDAPServerInfo* info) : m_info(info) {}
    ~DirectoryService() = default;

    // Appends the hosts found; answers the LDAP result of the last step.
    int Scan(std::vector<Vireo::HostInfo>& hosts);

    // The address the session is opened on: ldap:// or ldaps://, host, port.
    static std::string ServerURL(const LDAPServerInfo& info);

    static constexpr const char* kHostKeyword = "C60D3ECE-38DE-4263-941F-A31B83D8DB13";

private:
    int InitSession(LDAP*& ld);
    int Login(LDAP* ld);
    int BindAsLdapUser(LDAP* ld);
    void GetHostInfo(LDAP* ld, void* entry, Vireo::HostInfo& host, std::vector<Vireo::HostInfo>& hosts);

    const LDAPServerInfo* m_info;
};

// Empties hosts and fills them from the directory; answers Scan's result.
int GetLDAPHostList(std::vector<Vireo::HostInfo>& hosts, const LDAPServerInfo& info);
