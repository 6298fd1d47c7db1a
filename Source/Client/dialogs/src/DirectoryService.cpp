#include "dialogs/DirectoryService.h"

#include "framework/XApp.h"
#include "framework/XRegistry.h"

#include "Plinth/PasswordKeychain.h"
#include "Plinth/UTF8Text.h"

#define LDAP_DEPRECATED 1
#include <ldap.h>
#include <openldap.h>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const Vireo::unistring kSection = u"LDAPHostInfo";
constexpr size_t kMaxText = 1024;
constexpr int kProtocolVersion = LDAP_OPT_PROTOCOL_VERSION;

// UTF-8 of at most 1024 bytes, never cut inside a character.
std::string EightBit(const Vireo::unistring& text)
{
    return std::string(Vireo::UTF8Text::Prefix(text.ToUTF8(), kMaxText));
}

// The first value of an attribute, or nothing.
bool FirstValue(LDAP* ld, LDAPMessage* entry, const char* attribute, Vireo::unistring& out)
{
    char** values = ldap_get_values(ld, entry, attribute);
    if (!values)
        return false;
    const bool found = values[0] != nullptr;
    if (found)
        out = Vireo::unistring::FromUTF8(values[0]);
    ldap_value_free(values);
    return found;
}

constexpr int kConnectSeconds = 10, kOperationSeconds = 30;

// A connected, blocking socket to the server within the time limit; -1
// when no address of the name takes the connection in time.
int ConnectWithin(const std::string& host, int port, int seconds)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        bool connected = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd p { fd, POLLOUT, 0 };
            int error = 0;
            socklen_t length = sizeof error;
            connected = poll(&p, 1, seconds * 1000) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0
                && error == 0;
        }
        if (!connected || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// Stops reading from the socket when the time is up: the library's own
// time-outs do not cover the handshake of ldaps, which would wait for a
// server that takes the connection and never answers for good.
class ReadDeadline {
public:
    ReadDeadline(int fd, int seconds)
        : m_watch([this, fd, seconds] {
            std::unique_lock<std::mutex> lock(m_lock);
            if (!m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
                shutdown(fd, SHUT_RD);
        })
    {
    }
    ~ReadDeadline()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_done = true;
        }
        m_ended.notify_one();
        m_watch.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;
};

// The directory's password lives in the keychain, under the server's address.
std::filesystem::path KeychainKey(const Vireo::unistring& server) { return "tnldap:/" + server.ToUTF8(); }

bool StorePassword(const LDAPServerInfo& info)
{
    Vireo::unistringSecure secret;
    secret.Assign(info.password.str());
    return Vireo::PasswordKeychain::AddOrUpdatePassword(KeychainKey(info.serverAddress), info.accountName, secret,
               u"Directory " + info.serverAddress, true, false)
        == Vireo::PasswordKeychain::kOK;
}

}

int32_t ReadLDAPInfoFromRegistry(LDAPServerInfo& info)
{
    info = LDAPServerInfo();
    XRegistry* registry = XGetAppRegistry();
    if (!registry)
        return info.port;
    registry->Read(kSection, u"SrvAddr", info.serverAddress);
    registry->Read(kSection, u"SrvPort", info.port, LDAPServerInfo::kDefaultPort);
    registry->Read(kSection, u"SrchBase", info.searchBase);
    const Vireo::unistring empty;
    registry->ReadEncrypted(kSection, u"LookupBitmap", info.accountName, &empty);
    if (registry->Exists(kSection, u"AttribBindings")) {
        // A password kept by an earlier version moves to the keychain once;
        // the old value goes only when the keychain took it.
        registry->ReadEncrypted(kSection, u"AttribBindings", info.password, &empty);
        if (info.password.empty() || StorePassword(info))
            registry->DeleteKey(kSection + u"\\AttribBindings");
    } else {
        Vireo::unistring account;
        Vireo::unistringSecure secret;
        if (Vireo::PasswordKeychain::LookupPassword(KeychainKey(info.serverAddress), account, secret, false)
            == Vireo::PasswordKeychain::kOK)
            info.password = Vireo::unistring(secret.str());
    }
    int32_t flag = 0;
    registry->Read(kSection, u"Anon", flag, 0);
    info.anonymous = flag != 0;
    registry->Read(kSection, u"useNTAuth", flag, 0);
    info.useAccount = flag != 0;
    registry->Read(kSection, u"useSSL", flag, 0);
    info.useSSL = flag != 0;
    return info.port;
}

void WriteLDAPInfoToRegistry(const LDAPServerInfo& info)
{
    XRegistry* registry = XGetAppRegistry();
    if (!registry)
        return;
    Vireo::unistring previous;
    if (registry->Read(kSection, u"SrvAddr", previous) && previous != info.serverAddress)
        Vireo::PasswordKeychain::RemovePassword(KeychainKey(previous));
    registry->Write(kSection, u"SrvAddr", info.serverAddress);
    registry->Write(kSection, u"SrvPort", info.port);
    registry->Write(kSection, u"SrchBase", info.searchBase);
    registry->WriteEncrypted(kSection, u"LookupBitmap", info.accountName);
    if (info.password.empty())
        Vireo::PasswordKeychain::RemovePassword(KeychainKey(info.serverAddress));
    else
        StorePassword(info);
    registry->DeleteKey(kSection + u"\\AttribBindings");
    registry->Write(kSection, u"Anon", int32_t(info.anonymous));
    registry->Write(kSection, u"useNTAuth", int32_t(info.useAccount));
    registry->Write(kSection, u"useSSL", int32_t(info.useSSL));
}

std::string DirectoryService::ServerURL(const LDAPServerInfo& info)
{
    return std::string(info.useSSL ? "ldaps://" : "ldap://") + EightBit(info.serverAddress) + ":"
        + std::to_string(info.port);
}

int DirectoryService::InitSession(LDAP*& ld)
{
    ld = nullptr;
    const std::string url = ServerURL(*m_info);
    // TLS, over ldaps or StartTLS, only with a certificate that verifies
    // (the library's TLS context is the process's: set before it is made).
    int demand = LDAP_OPT_X_TLS_DEMAND;
    if (ldap_set_option(nullptr, LDAP_OPT_X_TLS_REQUIRE_CERT, &demand) != LDAP_OPT_SUCCESS)
        return LDAP_CONNECT_ERROR;
    // The session goes over a socket of its own, connected within the time
    // limit, so the handshake of ldaps can be given one too.
    const int fd = ConnectWithin(EightBit(m_info->serverAddress), m_info->port, kConnectSeconds);
    if (fd < 0)
        return LDAP_SERVER_DOWN;
    int result = ldap_init_fd(fd, LDAP_PROTO_TCP, url.c_str(), &ld);
    if (result != LDAP_SUCCESS || !ld) {
        close(fd);
        ld = nullptr;
        return result != LDAP_SUCCESS ? result : LDAP_PROTOCOL_ERROR;
    }
    // A server that answers slowly, or not at all, ends the look-up.
    timeval operation { kOperationSeconds, 0 };
    ldap_set_option(ld, LDAP_OPT_TIMEOUT, &operation);
    if (m_info->useSSL) {
        int version = LDAP_VERSION3;
        if (ldap_set_option(ld, kProtocolVersion, &version) != LDAP_OPT_SUCCESS
            || ldap_get_option(ld, kProtocolVersion, &version) != LDAP_OPT_SUCCESS || version != LDAP_VERSION3) {
            ldap_unbind_s(ld);
            ld = nullptr;
            return LDAP_PROTOCOL_ERROR;
        }
        {
            ReadDeadline deadline(fd, kConnectSeconds);
            result = ldap_install_tls(ld);
        }
        if (result != LDAP_SUCCESS) {
            ldap_unbind_s(ld);
            ld = nullptr;
            return result;
        }
    }
    return LDAP_SUCCESS;
}

int DirectoryService::BindAsLdapUser(LDAP* ld)
{
    const std::string name = EightBit(m_info->accountName);
    std::string password = EightBit(m_info->password);
    const int result = ldap_simple_bind_s(ld, name.c_str(), password.c_str());
    std::fill(password.begin(), password.end(), '\0');
    return result;
}

int DirectoryService::Login(LDAP* ld)
{
    int version = LDAP_VERSION3;
    if (ldap_set_option(ld, kProtocolVersion, &version) != LDAP_OPT_SUCCESS)
        version = LDAP_VERSION2;
    // An account's password goes only over TLS: without ldaps the session
    // asks for StartTLS, and a server that cannot give it gets no password.
    if (m_info->useAccount && !m_info->useSSL) {
        int fd = -1;
        if (version != LDAP_VERSION3 || ldap_get_option(ld, LDAP_OPT_DESC, &fd) != LDAP_OPT_SUCCESS)
            return LDAP_CONFIDENTIALITY_REQUIRED;
        ReadDeadline deadline(fd, kOperationSeconds);
        if (ldap_start_tls_s(ld, nullptr, nullptr) != LDAP_SUCCESS)
            return LDAP_CONFIDENTIALITY_REQUIRED;
    }
    auto bind = [&] { return m_info->useAccount ? BindAsLdapUser(ld) : ldap_simple_bind_s(ld, nullptr, nullptr); };
    int result = bind();
    if (result == LDAP_PROTOCOL_ERROR && version == LDAP_VERSION3) {
        version = LDAP_VERSION2;
        ldap_set_option(ld, kProtocolVersion, &version);
        result = bind();
    }
    return result;
}

void DirectoryService::GetHostInfo(LDAP* ld, void* entry, Vireo::HostInfo& host, std::vector<Vireo::HostInfo>& hosts)
{
    auto* message = static_cast<LDAPMessage*>(entry);
    Vireo::unistring name, address;
    const bool hasName = FirstValue(ld, message, "name", name);
    if (hasName)
        host.hostName = name;
    if (!FirstValue(ld, message, "serviceBindingInformation", address) || !hasName)
        return;
    // An address that does not parse would list the host before it again.
    Vireo::RCNetAddress parsed;
    if (!parsed.SetAddress(address))
        return;
    host.address = parsed;
    hosts.push_back(host);
}

int DirectoryService::Scan(std::vector<Vireo::HostInfo>& hosts)
{
    // Without a server the library would try one on this machine.
    if (m_info->serverAddress.empty())
        return LDAP_PARAM_ERROR;
    LDAP* ld = nullptr;
    int result = InitSession(ld);
    if (!ld)
        return result;
    if (Login(ld) == LDAP_SUCCESS) {
        const std::string base = EightBit(m_info->searchBase);
        const std::string filter = std::string("(keywords=") + kHostKeyword + ")";
        char name[] = "name", binding[] = "serviceBindingInformation", keywords[] = "keywords";
        char* attributes[] = { name, binding, keywords, nullptr };
        LDAPMessage* found = nullptr;
        result = ldap_search_s(ld, base.c_str(), LDAP_SCOPE_SUBTREE, filter.c_str(), attributes, 0, &found);
        if (result == LDAP_SUCCESS) {
            Vireo::HostInfo host;
            host.listFromHost = true;
            for (LDAPMessage* entry = ldap_first_entry(ld, found); entry; entry = ldap_next_entry(ld, entry))
                GetHostInfo(ld, entry, host, hosts);
        }
        if (found)
            ldap_msgfree(found);
    }
    return ldap_unbind_s(ld);
}

int GetLDAPHostList(std::vector<Vireo::HostInfo>& hosts, const LDAPServerInfo& info)
{
    hosts.clear();
    return DirectoryService(&info).Scan(hosts);
}
