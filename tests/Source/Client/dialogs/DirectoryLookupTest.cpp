// Database hosts looked up in a directory: a real slapd on loopback holds
// host entries; the open-remote dialog lists them and keeps its settings.

#include "OpenRemoteShell.h"

#include "dialogs/CNetSelectDlog.h"
#include "dialogs/DirectoryService.h"
#include "dialogs/TNSpecifyLDAPDlg.h"
#include "framework/CMacDialog.h"
#include "framework/CocoaBridge.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"
#include "files/OpenMgr.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "Plinth/PasswordKeychain.h"

#include "CommandOutput.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using tn::test::HeadlessApp;
using tn::test::TempDir;
using Vireo::unistring;

constexpr const char* kSlapd = "/usr/sbin/slapd";
constexpr const char* kSlapadd = "/usr/sbin/slapadd";

// Binds to port 0, which lets the system choose a port, and reads the choice back with
// getsockname. The socket is closed before returning so that a server can bind the port; the tests
// also use such a port as one where nothing listens.
int FreePort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    close(s);
    return ntohs(a.sin_port);
}

// Tries a TCP connection and drops it at once. True means that something accepts connections on
// the port, not that it already answers LDAP requests.
bool Accepts(int port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

using tn::test::SpawnLogged;

// Declares the attributes and the object class that the host entries use. Only cn is required, so
// entries without a name or an address still load, and the equality rule on keywords is what lets
// a search filter compare it.
const char* const kSchema = R"(
attributetype ( 1.3.6.1.3.1.7021.1 NAME 'serviceBindingInformation'
  EQUALITY caseIgnoreMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )
attributetype ( 1.3.6.1.3.1.7021.2 NAME 'keywords'
  EQUALITY caseIgnoreMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.15 )
objectclass ( 1.3.6.1.3.1.7021.3 NAME 'databaseHost' SUP top STRUCTURAL
  MUST cn MAY ( name $ serviceBindingInformation $ keywords ) )
)";

// Writes one LDIF record. An empty name or binding leaves the whole line out, so the attribute is
// absent and not merely empty, and the blank line at the end separates the record from the next.
std::string HostEntry(const std::string& cn, const std::string& name, const std::string& binding,
    const std::string& keyword = DirectoryService::kHostKeyword)
{
    std::string entry = "dn: cn=" + cn + ",ou=hosts,dc=clinic,dc=test\nobjectClass: databaseHost\ncn: " + cn + "\n";
    if (!name.empty())
        entry += "name: " + name + "\n";
    if (!binding.empty())
        entry += "serviceBindingInformation: " + binding + "\n";
    return entry + "keywords: " + keyword + "\n\n";
}

// The certificate of the test servers, for 127.0.0.1 only, made once a
// process and trusted by the directory client through its environment
// (read when the client first starts).
const std::filesystem::path& ServerCertificate()
{
    // Both statics are set up on the first call, the directory first because the certificate is
    // written into it. Later calls return the same path, including the empty path of a failed
    // attempt.
    static TempDir dir;
    static const std::filesystem::path cert = [] {
        const std::filesystem::path crt = dir / "server.crt", key = dir / "server.key";
        // The subject alternative name covers the loopback address and not the name localhost. The
        // cases that connect by name rely on that mismatch.
        const pid_t made = SpawnLogged({ "/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                     "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                     key.string(), "-out", crt.string() },
            dir / "openssl.log");
        int status = 0;
        // Waits for openssl to end before the file is used. A failed start, an abnormal end or a
        // non-zero exit gives an empty path, which keeps the directory from starting.
        if (made < 0 || waitpid(made, &status, 0) != made || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::filesystem::path();
        // The certificate is self-signed, so naming it as the CA file is enough for it to verify.
        setenv("LDAPTLS_CACERT", crt.c_str(), 1);
        return crt;
    }();
    return cert;
}

// A directory server of its own on a loopback port, with host entries:
// two good ones, one without an address, one without a name, one of
// another product and one whose address does not parse.
class Directory {
public:
    // Prepares the files, loads the entries offline and then starts the server. A step that fails
    // returns early and leaves m_up false, so the fixture can skip the test instead of failing it.
    Directory()
    {
        if (access(kSlapd, X_OK) != 0 || access(kSlapadd, X_OK) != 0)
            return;
        std::filesystem::create_directory(m_dir / "db");
        std::ofstream(m_dir / "hosts.schema") << kSchema;
        const std::filesystem::path& cert = ServerCertificate();
        if (cert.empty())
            return;
        // The account that the tests bind with is the rootdn of this file, so the directory needs
        // no entry for it. The file is complete and closed at the end of the statement, before
        // slapadd reads it.
        std::ofstream(m_dir / "slapd.conf") << "include /etc/ldap/schema/core.schema\n"
                                            << "include " << (m_dir / "hosts.schema").string() << "\n"
                                            << "TLSCertificateFile " << cert.string() << "\n"
                                            << "TLSCertificateKeyFile " << (cert.parent_path() / "server.key").string() << "\n"
                                            << "pidfile " << (m_dir / "slapd.pid").string() << "\n"
                                            << "modulepath /usr/lib/ldap\nmoduleload back_mdb\n"
                                            << "database mdb\nmaxsize 10485760\nsuffix \"dc=clinic,dc=test\"\n"
                                            << "rootdn \"cn=admin,dc=clinic,dc=test\"\nrootpw reception\n"
                                            << "directory " << (m_dir / "db").string() << "\n";
        // Parents come before their children, as slapadd adds the records in file order: the
        // suffix, then ou=hosts, then the hosts.
        std::ofstream(m_dir / "hosts.ldif")
            << "dn: dc=clinic,dc=test\nobjectClass: dcObject\nobjectClass: organization\ndc: clinic\no: Clinic\n\n"
            << "dn: ou=hosts,dc=clinic,dc=test\nobjectClass: organizationalUnit\nou: hosts\n\n"
            << HostEntry("main", "Main Practice", "127.0.0.1:5003") << HostEntry("noaddress", "No Address", "")
            << HostEntry("nameless", "", "10.0.0.9:5003") << HostEntry("branch", "Branch Office", "branch.example:6000")
            << HostEntry("other", "Other Product", "10.0.0.8:5003", "something-else")
            << HostEntry("broken", "Broken", "not a host!");
        // slapadd writes to the database files directly, so it has to be finished before the
        // server opens them.
        const pid_t add = SpawnLogged({ kSlapadd, "-f", (m_dir / "slapd.conf").string(), "-l", (m_dir / "hosts.ldif").string() },
            m_dir / "slapd.log");
        int status = 0;
        if (add < 0 || waitpid(add, &status, 0) != add || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return;
        m_port = FreePort();
        m_tlsPort = FreePort();
        // With -d, even at level 0, slapd stays in the foreground. The process started here is
        // thus the server itself, and m_pid can be used to stop it.
        m_pid = SpawnLogged({ kSlapd, "-d", "0", "-f", (m_dir / "slapd.conf").string(), "-h",
                          "ldap://127.0.0.1:" + std::to_string(m_port) + "/ ldaps://127.0.0.1:" + std::to_string(m_tlsPort)
                              + "/" },
            m_dir / "slapd.log");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // Polls every 50 milliseconds for up to 15 seconds until both the plain and the ldaps port
        // accept. A failed start, with m_pid below zero, skips the wait.
        while (m_pid > 0 && !(Accepts(m_port) && Accepts(m_tlsPort)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Asks again after the loop, because the loop also ends when the time has run out.
        m_up = m_pid > 0 && Accepts(m_port) && Accepts(m_tlsPort);
    }
    ~Directory()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Waits for the server to end before the members are destroyed, so it no longer uses
            // m_dir when that directory goes away.
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool IsUp() const { return m_up; }
    // Text for the skip message. slapadd and slapd log to the same file; if neither ran, the
    // result is empty.
    std::string Log() const
    {
        std::ifstream in(m_dir / "slapd.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Settings for the plain port without an account. The search base is the suffix, one level
    // above ou=hosts, so the look-up has to search below the base to find a host.
    LDAPServerInfo Settings() const
    {
        LDAPServerInfo info;
        info.serverAddress = u"127.0.0.1";
        info.port = m_port;
        info.searchBase = u"dc=clinic,dc=test";
        return info;
    }
    int TLSPort() const { return m_tlsPort; }

private:
    TempDir m_dir;
    int m_port = 0;
    int m_tlsPort = 0;
    pid_t m_pid = -1;
    bool m_up = false;
};

// Turns each host into one line of name, address and port for comparison. A host whose
// listFromHost is false gets a suffix, so matching kBothHosts also proves that flag for both
// hosts.
std::vector<std::string> Listed(const std::vector<Vireo::HostInfo>& hosts)
{
    std::vector<std::string> out;
    for (const Vireo::HostInfo& host : hosts)
        out.push_back(host.hostName.ToUTF8() + " " + host.address.GetAddressAndPortText().ToUTF8()
            + (host.listFromHost ? "" : " (named files)"));
    return out;
}

// Two of the six loaded entries, in the order in which they were loaded. Comparisons with this
// list depend on the order too.
const std::vector<std::string> kBothHosts { "Main Practice 127.0.0.1:5003", "Branch Office branch.example:6000" };

class DirectoryLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a running server there is nothing to test, so the log goes into the skip message
        // to tell why.
        if (!m_directory.IsUp())
            GTEST_SKIP() << "no slapd here (the ldap packages of scripts/setup): " << m_directory.Log();
        // Passwords go to a keychain in memory for the length of the test, and TearDown removes
        // that backend again.
        Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
    }
    void TearDown() override { Vireo::PasswordKeychain::SetBackend(nullptr); }
    void InShell(const std::function<void()>& body) { InOpenRemoteShell(m_home, body); }

    // gtest makes a new fixture for each test, so each one starts a server of its own, with its
    // own ports and database.
    Directory m_directory;
    TempDir m_home;
};

NSTextField* Field(NSWindow* window, NSInteger tag)
{
    return NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(tag));
}

void Click(NSWindow* window, NSInteger tag) { CocoaPerformClick(window->contentView()->viewWithTag(tag)); }

// Wraps an action as a modal answer and skips it when there is no window. The action is held by
// value, so it stays valid while the answer waits in the queue.
NSModalAnswer Answer(std::function<void(NSWindow*)> action, NSModalResponse response = NSModalResponseStop)
{
    return { response, 0, [action](NSWindow* w) {
                if (w)
                    action(w);
            } };
}

// Finds the dialog object behind a native window. The result is null when the window belongs to
// another kind of dialog, which callers check before using it.
template <typename Dialog>
Dialog* DialogOf(NSWindow* w)
{
    return dynamic_cast<Dialog*>(CMacDialog::LookupDialogByWindowRef(w));
}

}

// The scan lists each entry of the product with a name and an address
// that parses, in the directory's order; an account's password goes only
// over TLS (ldaps, or StartTLS on the plain port) with a certificate that
// verifies, so a name the certificate is not for gets no password and
// lists nothing; a wrong password or a server that is not there lists none.
TEST_F(DirectoryLookupTest, TheScanListsNamedHostsWithAnAddressForEachWayToBind)
{
    // One way to bind and the hosts it must give. The serverThere flag selects between the
    // fixture's port and one without a listener.
    struct Case {
        const char* what;
        bool useAccount, useSSL;
        const char16_t* server;
        const char16_t* password;
        bool serverThere;
        std::vector<std::string> hosts;
    };
    const Case cases[] = {
        { "anonymous", false, false, u"127.0.0.1", u"", true, kBothHosts },
        { "account over StartTLS", true, false, u"127.0.0.1", u"reception", true, kBothHosts },
        { "account over ldaps", true, true, u"127.0.0.1", u"reception", true, kBothHosts },
        { "account, certificate for another name", true, false, u"localhost", u"reception", true, {} },
        { "ldaps, certificate for another name", false, true, u"localhost", u"", true, {} },
        { "wrong password", true, false, u"127.0.0.1", u"guess", true, {} },
        { "no server", false, false, u"127.0.0.1", u"", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LDAPServerInfo info = m_directory.Settings();
        info.serverAddress = c.server;
        info.useAccount = c.useAccount;
        info.useSSL = c.useSSL;
        // The server takes ldaps on a port of its own; StartTLS uses the plain port that Settings
        // already holds.
        if (c.useSSL)
            info.port = m_directory.TLSPort();
        info.accountName = c.useAccount ? u"cn=admin,dc=clinic,dc=test" : u"";
        info.password = c.password;
        // Nothing listens on a port that was just released, so the connection fails.
        if (!c.serverThere)
            info.port = FreePort();
        // The list starts with one blank host, so the cases that expect no hosts also show that
        // the scan empties the list when it fails.
        std::vector<Vireo::HostInfo> hosts(1);
        GetLDAPHostList(hosts, info);
        EXPECT_EQ(Listed(hosts), c.hosts);
    }
}

// The first address relies on the default port of a new LDAPServerInfo, 389. Turning on the secure
// option changes the scheme, while the port is taken from the settings as given.
TEST(DirectoryServiceTest, TheServerAddressFollowsTheSecureOption)
{
    LDAPServerInfo info;
    info.serverAddress = u"directory.example";
    EXPECT_EQ(DirectoryService::ServerURL(info), "ldap://directory.example:389");
    info.useSSL = true;
    info.port = 636;
    EXPECT_EQ(DirectoryService::ServerURL(info), "ldaps://directory.example:636");
}

// The directory kind lists the hosts of the stored settings; Configure
// takes new ones, stores the account enciphered and the password in the
// keychain, and lists again; the port's default follows the secure option.
TEST_F(DirectoryLookupTest, TheOpenRemoteDialogListsTheDirectorysHostsAndKeepsItsSettings)
{
    // Filled inside the shell and from the dialogs' answers, then compared after the shell has
    // ended.
    std::vector<std::string> before, after;
    std::string shownAddress;
    bool accountFieldsOffFirst = false;
    std::vector<std::string> resetPorts;
    LDAPServerInfo stored;
    bool oldPasswordKept = true;
    unistring kept, movedAccount;
    InShell([&] {
        // A search base that does not exist makes the first listing empty, so hosts listed later
        // must come from the settings entered in the dialog.
        LDAPServerInfo wrong = m_directory.Settings();
        wrong.searchBase = u"dc=nowhere,dc=test";
        WriteLDAPInfoToRegistry(wrong);
        // Makes the dialog open on the directory kind, so the listing happens without a click on
        // the kind menu.
        XGetAppRegistry()->Write(u"FavHostInfo\\Summary", u"LastViewType", int32_t(CNetSelectDlog::kLDAP));
        // This answer works the open-remote dialog. The one for the settings dialog is queued from
        // inside it, just before the click that opens that dialog, so the two are consumed in the
        // right order.
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog* dialog = DialogOf<CNetSelectDlog>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetKind(), CNetSelectDlog::kLDAP);
            before = Listed(dialog->GetHosts());
            EXPECT_FALSE(w->contentView()->viewWithTag(CNetSelectDlog::kConfigure)->isHidden());
            NSModalAnswers::push(Answer([&](NSWindow* settings) {
                ASSERT_NE(DialogOf<TNSpecifyLDAPDlg>(settings), nullptr);
                accountFieldsOffFirst = !NSDynamicCast<NSControl>(settings->contentView()->viewWithTag(106))->isEnabled();
                // Resetting gives 389 with the secure option off and 636 once it is ticked. The
                // option is then unticked again, because the settings are to be stored for the
                // plain port.
                Click(settings, TNSpecifyLDAPDlg::kResetPort);
                resetPorts.push_back(Field(settings, TNSpecifyLDAPDlg::kPort)->stringValue());
                Click(settings, TNSpecifyLDAPDlg::kUseSSL);
                Click(settings, TNSpecifyLDAPDlg::kResetPort);
                resetPorts.push_back(Field(settings, TNSpecifyLDAPDlg::kPort)->stringValue());
                Click(settings, TNSpecifyLDAPDlg::kUseSSL);
                // The server's own port is entered after the resets, which would otherwise
                // overwrite it.
                Field(settings, TNSpecifyLDAPDlg::kPort)->setStringValue(std::to_string(m_directory.Settings().port));
                // A narrower base than the fixture's default, so the stored value can be traced to
                // this field. The two good hosts lie below it as well.
                Field(settings, TNSpecifyLDAPDlg::kSearchBase)->setStringValue("ou=hosts,dc=clinic,dc=test");
                // The account fields are disabled until this option is chosen, so it is clicked
                // before they are filled.
                Click(settings, TNSpecifyLDAPDlg::kWithAccount);
                Field(settings, TNSpecifyLDAPDlg::kAccount)->setStringValue("cn=admin,dc=clinic,dc=test");
                Field(settings, TNSpecifyLDAPDlg::kPassword)->setStringValue("reception");
                Click(settings, 1);
            }, 1));
            // The click returns after the settings dialog has closed, so the next line already
            // reads the renewed listing.
            Click(w, CNetSelectDlog::kConfigure);
            after = Listed(dialog->GetHosts());
            shownAddress = Field(w, CNetSelectDlog::kLDAPAddress)->stringValue();
            // Cancels the open-remote dialog. The run then returns false, yet the settings
            // confirmed in the inner dialog stay stored, as the checks below show.
            Click(w, 2);
        }));
        std::filesystem::path chosen;
        EXPECT_FALSE(OpenMgr::sRunOpenRemoteDialog(chosen));
        // Both answers were used, so both dialogs did open.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        // Reads the settings back from storage, so the checks do not depend on values still held
        // by a dialog.
        ReadLDAPInfoFromRegistry(stored);
        oldPasswordKept = XGetAppRegistry()->Exists(u"LDAPHostInfo", u"AttribBindings");
        Vireo::unistringSecure secret;
        // The entry is found by the server address and yields both account and password. If the
        // look-up fails, kept stays empty and the check after the shell reports it.
        if (Vireo::PasswordKeychain::LookupPassword("tnldap:/127.0.0.1", movedAccount, secret, false)
            == Vireo::PasswordKeychain::kOK)
            kept = unistring(secret.str());

        // A password an earlier version kept enciphered moves to the keychain once.
        Vireo::PasswordKeychain::RemovePassword("tnldap:/127.0.0.1");
        // The keychain entry was removed just before, so the first read can find the password
        // nowhere but in this old value.
        XGetAppRegistry()->WriteEncrypted(u"LDAPHostInfo", u"AttribBindings", u"front desk");
        LDAPServerInfo moved;
        ReadLDAPInfoFromRegistry(moved);
        EXPECT_EQ(moved.password.ToUTF8(), "front desk");
        EXPECT_FALSE(XGetAppRegistry()->Exists(u"LDAPHostInfo", u"AttribBindings")) << "the old value is gone";
        LDAPServerInfo again;
        // The second read has to get the password from the keychain, as the old value no longer
        // exists.
        ReadLDAPInfoFromRegistry(again);
        EXPECT_EQ(again.password.ToUTF8(), "front desk") << "read back from the keychain";
    });
    EXPECT_TRUE(before.empty()) << "nothing under the stored search base";
    EXPECT_TRUE(accountFieldsOffFirst);
    EXPECT_EQ(resetPorts, (std::vector<std::string> { "389", "636" }));
    EXPECT_EQ(after, kBothHosts);
    EXPECT_EQ(shownAddress, "127.0.0.1");
    EXPECT_TRUE(stored.useAccount);
    EXPECT_FALSE(stored.useSSL);
    EXPECT_EQ(stored.port, m_directory.Settings().port);
    EXPECT_EQ(stored.searchBase.ToUTF8(), "ou=hosts,dc=clinic,dc=test");
    EXPECT_EQ(stored.accountName.ToUTF8(), "cn=admin,dc=clinic,dc=test");
    EXPECT_EQ(stored.password.ToUTF8(), "reception");
    EXPECT_FALSE(oldPasswordKept) << "no password in the preferences";
    EXPECT_EQ(kept.ToUTF8(), "reception") << "the keychain holds it";
    EXPECT_EQ(movedAccount.ToUTF8(), "cn=admin,dc=clinic,dc=test");
}

// The scan lists what the standard client finds with the product's
// keyword, less the entries without an address, a name or an address of
// host and port.
TEST_F(DirectoryLookupTest, TheScanListsWhatLdapsearchFinds)
{
    // The comparison needs the command line client, which can be absent even where the server is
    // installed.
    if (tn::test::CommandOutput("command -v ldapsearch").empty())
        GTEST_SKIP() << "no ldapsearch here (ldap-utils of scripts/setup)";
    const LDAPServerInfo info = m_directory.Settings();
    // An anonymous search with plain LDIF output and no line wrapping, so that each attribute
    // stays on one line for the parser below. The filter uses the product's keyword, which leaves
    // out the entry of the other product.
    const std::string found = tn::test::CommandOutput("ldapsearch -x -LLL -o ldif-wrap=no -H ldap://127.0.0.1:"
        + std::to_string(info.port) + " -b dc=clinic,dc=test '(keywords=" + DirectoryService::kHostKeyword
        + ")' name serviceBindingInformation");
    // Without this check a failed command would give an empty list to compare against.
    ASSERT_NE(found.find("dn: "), std::string::npos) << found;
    std::vector<std::string> expected;
    // The added newline makes sure that the last record is followed by an empty line, which is
    // what closes a record in the loop.
    std::istringstream entries(found + "\n");
    std::string line, name, binding;
    const std::regex hostAndPort("[A-Za-z0-9.-]+:[0-9]+");
    while (std::getline(entries, line)) {
        if (line.rfind("name: ", 0) == 0)
            name = line.substr(6);
        else if (line.rfind("serviceBindingInformation: ", 0) == 0)
            binding = line.substr(27);
        else if (line.empty()) {
            // The whole binding has to be host, colon and digits. A missing binding fails as an
            // empty string, and the broken entry fails for its spaces and lack of a colon.
            if (!name.empty() && std::regex_match(binding, hostAndPort))
                expected.push_back(name + " " + binding);
            // Cleared after each record, or an entry without a name would inherit the one before
            // it: the nameless host would show up as No Address with port 5003.
            name.clear();
            binding.clear();
        }
    }
    std::vector<Vireo::HostInfo> hosts;
    GetLDAPHostList(hosts, info);
    EXPECT_EQ(Listed(hosts), expected);
    EXPECT_EQ(expected, kBothHosts) << "the fixture's entries as the tool sees them";
}

// A server that takes the connection and never answers ends the look-up
// by the time limits, plain (the bind's limit) and over ldaps (the
// handshake's), with nothing listed.
TEST(DirectoryServiceTest, AServerThatNeverAnswersEndsTheLookUpInTime)
{
    // The socket listens but never calls accept. The system completes the connection from the
    // backlog, so the client connects and then waits for a reply that does not come.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(silent, 8), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&a), &length);

    for (bool ldaps : { true, false }) {
        SCOPED_TRACE(ldaps ? "ldaps" : "ldap");
        // The look-up runs apart, so a look-up that never ends fails the case
        // instead of holding the program.
        struct Run {
            std::mutex lock;
            std::condition_variable ended;
            bool done = false;
            LDAPServerInfo info;
            std::vector<Vireo::HostInfo> hosts;
        };
        // Shared by the test and the thread. The thread is detached and may outlive a failed case,
        // so its copy of the pointer keeps the lock and the results alive.
        auto run = std::make_shared<Run>();
        run->info.serverAddress = u"127.0.0.1";
        run->info.port = ntohs(a.sin_port);
        run->info.useSSL = ldaps;
        run->info.searchBase = u"dc=clinic,dc=test";
        const auto start = std::chrono::steady_clock::now();
        std::thread([run] {
            // The look-up fills a list of its own without holding the lock. Results and the done
            // flag are then published together under it.
            std::vector<Vireo::HostInfo> hosts;
            GetLDAPHostList(hosts, run->info);
            std::lock_guard<std::mutex> guard(run->lock);
            run->hosts = std::move(hosts);
            run->done = true;
            run->ended.notify_one();
        }).detach();
        std::unique_lock<std::mutex> wait(run->lock);
        // The predicate also covers a look-up that ended before the wait began, whose notification
        // would have been missed.
        ASSERT_TRUE(run->ended.wait_for(wait, std::chrono::seconds(60), [&] { return run->done; }))
            << "the look-up still waits after a minute";
        // Two limits: 60 seconds to give up on a look-up that hangs, and the tighter 40 seconds
        // that a finished one has to meet.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(40));
        EXPECT_TRUE(run->hosts.empty());
    }
    // Closed after both rounds, since closing earlier would end the connection and with it the
    // silence being tested.
    close(silent);
}

