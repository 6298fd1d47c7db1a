// The open-remote dialog over the test program's database server: hosts
// announced on the machine, their files listed after a login, a file opened
// in a window; typed addresses, favourites and standby paths.

#include "OpenRemoteShell.h"
#include "StratumFixture.h"

#include "app/AppCommand.h"
#include "dialogs/CertInfo.h"
#include "dialogs/CNetSelectDlog.h"
#include "dialogs/FavoriteHostsSingleton.h"
#include "files/ManageFavoritesSingleton.h"
#include "files/StandByServerPaths.h"
#include "dialogs/TNRemoteFavoriteDlg.h"
#include "files/ServerLoginDialogModel.h"
#include "framework/CMacDialog.h"
#include "framework/CMacListCtrl.h"
#include "framework/XApp.h"
#include "framework/XRegistry.h"
#include "files/OpenMgr.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSKeyboardState.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTextField.h"
#include "Plinth/PasswordKeychain.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/RCNetworkStack.h"
#include "Trellis/TNWindowModel.h"
#include "scripting/OMApplication.h"

#include "CommandOutput.h"
#include "../scripting/ScriptingEvents.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

// The engine tests' fixture comes along for its server; its file cases do not.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StratumFileTest);

namespace {

using tn::test::HeadlessApp;
using Vireo::unistring;
using Vireo::UniversalPath;

// CertificateOrLogin relies on the null result to tell a window with no text field under the tag
// from one that has it.
NSTextField* Field(NSWindow* window, NSInteger tag)
{
    return NSDynamicCast<NSTextField>(window->contentView()->viewWithTag(tag));
}

void Click(NSWindow* window, NSInteger tag) { CocoaPerformClick(window->contentView()->viewWithTag(tag)); }

// Wraps action for the queue of modal answers and skips it when the modal run has no window to
// hand over. The action runs later, inside the dialog's modal loop, so whatever it captures by
// reference has to live until the shell run is over.
NSModalAnswer Answer(std::function<void(NSWindow*)> action, NSModalResponse response = NSModalResponseStop)
{
    NSModalAnswer answer;
    answer.response = response;
    answer.action = [action](NSWindow* window) {
        if (window)
            action(window);
    };
    return answer;
}

// The server login answered with an account and password.
NSModalAnswer LogIn(const std::string& account, const std::string& password, std::vector<std::string>* hints = nullptr)
{
    // Captures by copy, because account and password are often temporaries at the call and are
    // gone by the time the login comes up. The copy of hints is only a pointer, so the vector it
    // points to must outlive the run.
    return Answer([=](NSWindow* w) {
        // The view with tag 14 is hidden when the login is first asked for and shown when it is
        // asked for again. A wrong password followed by the right one therefore notes "first" and
        // then "again".
        if (hints)
            hints->push_back(w->contentView()->viewWithTag(14)->isHidden() ? "first" : "again");
        Field(w, 11)->setStringValue(account);
        Field(w, 12)->setStringValue(password);
        Click(w, 1);
    }, 1);
}

// Goes from the Cocoa window an answer receives back to the dialog object behind it, so that a
// test can call handlers such as OnTimer or OnAddressEdited directly.
template <typename Dialog>
Dialog& DialogOfType(NSWindow* w)
{
    auto* dialog = dynamic_cast<Dialog*>(CMacDialog::LookupDialogByWindowRef(w));
    EXPECT_NE(dialog, nullptr);
    return *dialog;
}

CNetSelectDlog& DialogOf(NSWindow* w) { return DialogOfType<CNetSelectDlog>(w); }

// The preferences file the program keeps under home.
std::filesystem::path PrefsFile(const tn::test::TempDir& home)
{
    // The preferences are named after the running executable, here the test binary, so the name is
    // read from /proc/self/exe and not written out.
    return home / (std::filesystem::read_symlink("/proc/self/exe").filename().string() + ".prefs");
}

// A file that cannot be opened gives an empty string, so a caller that checks for the absence of a
// text must first find one that is known to be there.
std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A host as the favourites show it: name, address, and how its files come.
std::string HostRowText(const Vireo::HostInfo& h)
{
    return h.hostName.ToUTF8() + " " + h.address.GetAddressAndPortText().ToUTF8() + " "
        + (h.listFromHost ? "listed" : "named:" + h.fileNames.ToUTF8());
}

// Selects the row in the control and then calls the dialog's hit handler itself, in place of a
// mouse click. An ASSERT that fails in here ends this helper and not the test that called it.
void SelectRow(CNetSelectDlog& dialog, int list, int row)
{
    auto* control = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, dialog.GetDlgItem(unsigned(list)));
    ASSERT_NE(control, nullptr);
    control->SelectItem(row, true, false, 1);
    if (list == CNetSelectDlog::kHostList)
        dialog.OnHostListHit();
    else
        dialog.OnFileListHit();
}

// Runs the dialog's timer until done() holds or 30 seconds went by.
template <typename Done>
bool TickUntil(CNetSelectDlog& dialog, Done done)
{
    // The caller is itself an answer running inside the open dialog, so the timer is driven by
    // hand. The workers' questions are put to the user from OnTimer, which means that the queued
    // certificate and login answers are taken inside this loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        dialog.OnTimer(CNetSelectDlog::kTimerID);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Asks once more, so that a condition met by the last tick still counts; false means the time
    // ran out.
    return done();
}

// A listening socket on loopback, its port.
int Listen(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the kernel pick a free one; getsockname reads it back below.
    // Several hosts, or several test runs, can so listen side by side without agreeing on ports.
    sockaddr_in at {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd, 16) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0)
        ADD_FAILURE() << "no socket on loopback";
    port = ntohs(at.sin_port);
    return fd;
}

// A host that takes connections and never answers: its listing waits for
// the connection's time-out.
class SilentHost {
public:
    // Nothing here calls accept. The kernel completes connections from the backlog, so a client
    // gets through and then waits for an answer that does not come.
    SilentHost() : m_fd(Listen(m_port)) {}
    ~SilentHost() { close(m_fd); }
    int Port() const { return m_port; }

private:
    // Must stay declared before m_fd: Listen writes the port while m_fd is being initialised, and
    // in the other order the initialiser here would set it back to 0.
    int m_port = 0;
    int m_fd;
};

// A host that shows a certificate of its own to whoever asks for TLS and
// then hangs up: what a database server whose certificate is not the one
// the test's authority signed shows. Show changes the certificate; one
// name is always the same certificate.
class CertificateHost {
public:
    // SIGPIPE is ignored for the whole process and stays so after the host is gone. The sends in
    // Serve pass MSG_NOSIGNAL, but OpenSSL's own writes to the socket do not.
    CertificateHost() : m_fd(Listen(m_port)), m_thread([this] { Serve(); })
    {
        // A client that hung up first turns the closing alert into no signal.
        signal(SIGPIPE, SIG_IGN);
    }
    ~CertificateHost()
    {
        // The order matters: the flag lets Serve leave its loop, the join waits until it has, and
        // only then is the socket closed. Closed earlier, the descriptor's number could be given
        // to another socket while Serve still polls it.
        m_stop = true;
        m_thread.join();
        close(m_fd);
        std::lock_guard lock(m_mutex);
        // Freeing a null context does nothing, so a host that showed no certificate ends the same
        // way.
        SSL_CTX_free(m_context);
    }
    int Port() const { return m_port; }
    void Show(const std::string& commonName)
    {
        // Key and certificate are kept in m_dir under the name. The second Show of "first.invalid"
        // finds the files of the first and loads them, so a pin on that certificate still matches;
        // "second.invalid" gets a new key pair.
        const std::string key = (m_dir / (commonName + ".key")).string(), cert = (m_dir / (commonName + ".crt")).string();
        if (!std::filesystem::exists(cert))
            tn::test::CommandOutput("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                                    " -subj '/CN=" + commonName + "' -keyout '" + key + "' -out '" + cert + "' 2>/dev/null");
        // The new context is filled before the lock is taken, so Serve sees either the old
        // certificate with its key or the new one with its key, and it is not held up while
        // openssl runs.
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        ASSERT_EQ(SSL_CTX_use_certificate_file(context, cert.c_str(), SSL_FILETYPE_PEM), 1);
        ASSERT_EQ(SSL_CTX_use_PrivateKey_file(context, key.c_str(), SSL_FILETYPE_PEM), 1);
        std::lock_guard lock(m_mutex);
        // Serve holds the same mutex from SSL_new to SSL_free, so no handshake is using the old
        // context here.
        SSL_CTX_free(m_context);
        m_context = context;
    }

private:
    void Serve()
    {
        while (!m_stop) {
            // Waits at most 50 milliseconds at a time, so that m_stop is noticed soon even when no
            // client comes. A time-out and an error both go round the loop again.
            pollfd p { m_fd, POLLIN, 0 };
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Limits each wait for the client to 5 seconds. A client that connects and sends
            // nothing would otherwise hold this thread, and with it the join in the destructor,
            // for as long as it stays connected.
            timeval wait { 5, 0 };
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // The client's request for TLS (a GSS request first is declined).
            uint8_t request[8];
            bool tls = false;
            // MSG_WAITALL gathers the whole eight bytes even when they arrive in pieces. A shorter
            // count means that the client hung up or the time ran out; the loop then ends with tls
            // still false and the connection is closed.
            while (recv(client, request, sizeof request, MSG_WAITALL) == ssize_t(sizeof request)) {
                // The code is the second half of the request, highest byte first: the bytes 04 D2
                // 16 2F give 80877103. The first four bytes are not looked at.
                const uint32_t code = uint32_t(request[4]) << 24 | uint32_t(request[5]) << 16 | uint32_t(request[6]) << 8 | request[7];
                if (code == 80877104) {
                    // After this refusal the client may send its next request on the same
                    // connection, so the loop reads another eight bytes.
                    send(client, "N", 1, MSG_NOSIGNAL);
                    continue;
                }
                // Any other code, such as a plain start without TLS, leaves tls false, and the
                // client is hung up on without an answer.
                tls = code == 80877103 && send(client, "S", 1, MSG_NOSIGNAL) == 1;
                break;
            }
            if (tls) {
                // Held for the whole handshake, so a Show that comes meanwhile waits for this
                // client to be done with.
                std::lock_guard lock(m_mutex);
                SSL* ssl = SSL_new(m_context);
                SSL_set_fd(ssl, client);
                // OpenSSL does not allow SSL_shutdown on a connection whose handshake failed, as
                // it does when the client turns the certificate down during it.
                if (SSL_accept(ssl) == 1)
                    SSL_shutdown(ssl);
                SSL_free(ssl);
            }
            close(client);
        }
    }

    tn::test::TempDir m_dir;
    int m_port = 0;
    int m_fd;
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    // Null until the first Show, so a test calls Show before it brings the dialog up and a client
    // can connect. Guarded by m_mutex.
    SSL_CTX* m_context = nullptr;
    // Declared last because Serve starts running as soon as this member is built and uses the
    // socket, the flag, the mutex and the context. All of them have to be initialised by then.
    std::thread m_thread;
};

// Finds a host by its name, so the tests with several announcements do not depend on the order in
// which the dialog lists them. A missing name is recorded as a failure and gives -1.
int HostRow(const CNetSelectDlog& dialog, const char16_t* name)
{
    const auto& hosts = dialog.GetHosts();
    for (size_t i = 0; i < hosts.size(); ++i)
        if (hosts[i].hostName == unistring(name))
            return int(i);
    ADD_FAILURE() << "no host " << unistring(name).ToUTF8();
    return -1;
}

// A certificate alert (taken, remembered when told so) or a server login,
// whichever comes; what came is noted.
NSModalAnswer CertificateOrLogin(const std::string& account, std::vector<std::string>& asked, bool remember = false)
{
    // Copies account and remember but refers to asked, which the test reads after the dialog has
    // closed.
    return Answer([=, &asked](NSWindow* w) {
        // The login has its account field under tag 11; the certificate alert has no text field
        // there.
        if (NSTextField* field = Field(w, 11)) {
            asked.push_back("login");
            field->setStringValue(account);
            Field(w, 12)->setStringValue("secret");
        } else {
            asked.push_back("certificate");
            // In the alert, tag 102 is the control that keeps the certificate as trusted. The
            // file's own login uses the same number for its account field, so the tag means
            // something only together with its window.
            if (remember)
                Click(w, 102);
        }
        Click(w, 1);
    }, 1);
}

// A host of the test server announced on this machine, under a name.
class OpenRemoteTest : public ::testing::Test {
protected:
    // Puts one password-protected file on the test server under a name of its own and announces
    // the server in m_announce. Without a server the test is skipped here, before anything global
    // has been changed.
    void SetUp() override
    {
        m_host = TestHost::Get();
        if (!m_host)
            GTEST_SKIP() << "no test server (TN_STRATUM_PG_STATE)";
        // The server outlives the test, so a unique name keeps this file apart from those of other
        // tests and runs.
        m_name = TestHost::UniqueName();
        // The primary file with a password on its account, uploaded.
        const std::filesystem::path copy = m_announce / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, copy);
        {
            // The password is set on the local copy, so the uploaded file has it from the start.
            // The user is closed, and the session ends with this block, before Upload reads the
            // file.
            Vireo::DBSession local;
            Vireo::DBFileUserPtr user;
            ASSERT_FALSE(local.OpenFileUser(user, { copy }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"")));
            ASSERT_FALSE(Vireo::DBUserAccountCatalog(user->GetFile()).SetPassword(u"Admin", u"secret"));
            ASSERT_FALSE(local.CloseFileUser(user));
        }
        Vireo::DBError e = Vireo::DBHostTransfer::Upload(copy, m_host->adminAddress, m_host->admin, m_name,
            Vireo::DBAuthenticationInfo(u"Admin", u"secret"));
        // Comes before the ASSERT so that the copy goes even when the upload failed. It lies in
        // the directory that the announcements are read from, which should hold nothing but those.
        std::filesystem::remove(copy);
        ASSERT_FALSE(e) << Describe(e);
        // An announcement is a file with the address on its first line and the name to show on its
        // second. "junk" has no valid address, so the tests count one host here, or three once two
        // more are announced.
        std::ofstream(m_announce / "clinic") << m_host->address.host << ":" << m_host->address.port << "\nClinic\n";
        std::ofstream(m_announce / "junk") << "not a host!\nJunk\n";
        setenv("TN_HOST_ANNOUNCE_DIR", m_announce.path().c_str(), 1);
        // No DNS-SD daemon: the announcement files list the hosts.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (m_announce / "no-bus").string()).c_str(), 1);
        // The network stack and both favourites lists are single instances that live as long as
        // the process. What an earlier test left in them is dropped here, after the environment
        // names this test's directory.
        Vireo::RCNetworkStack::Instance().StopBrowsing();
        Vireo::RCNetworkStack::Instance().SetConnectionDefaults(m_host->address);
        FavoriteHostsSingleton::ResetForTesting();
        ManageFavoritesSingleton::ResetForTesting();
    }
    // Runs after a skipped SetUp too, so nothing here may touch m_host, which is null then.
    void TearDown() override
    {
        unsetenv("TN_HOST_ANNOUNCE_DIR");
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        Vireo::RCNetworkStack::Instance().SetConnectionDefaults({});
    }
    // Each call is one run of the program. All calls in a test share m_home, so what one run
    // writes to the preferences is what the next one finds.
    void InShell(const std::function<void()>& body) { InOpenRemoteShell(m_home, body); }
    void Announce(const std::string& file, int port, const std::string& name)
    {
        std::ofstream(m_announce / file) << "127.0.0.1:" << port << "\n" << name << "\n";
    }
    // The server as "host:port". It is both the middle part of the expected file addresses and the
    // text under which the tests keep a login in the keychain.
    std::string Address() const { return m_host->address.host + ":" + std::to_string(m_host->address.port); }

    const TestHost* m_host = nullptr;
    std::string m_name;
    tn::test::TempDir m_announce;
    tn::test::TempDir m_home;
};

}

// Open Remote lists the announced host (the malformed announcement is
// left out), asks for the host's login until it is taken, lists the files
// that login may open and opens the chosen one in a window after the
// file's own login.
TEST_F(OpenRemoteTest, AHostsFilesAreListedAfterItsLoginAndTheChosenOneOpens)
{
    std::vector<std::string> hints;
    std::vector<std::string> rows;
    std::string address;
    // Starts at the opposite of what is expected, so the check at the end also fails if the
    // dialog's answer did not run.
    bool okForHostOnly = true;
    InShell([&] {
        // Answers are taken in the order they are pushed. This one is still running when TickUntil
        // brings up the host's login, which takes the next two; the file's own login comes after
        // the click on OK and takes the last.
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog& dialog = DialogOf(w);
            EXPECT_EQ(dialog.GetKind(), CNetSelectDlog::kLocalNetwork) << "no kind was stored";
            ASSERT_EQ(dialog.GetHosts().size(), 1u);
            EXPECT_EQ(dialog.GetHosts()[0].hostName, unistring(u"Clinic"));
            SelectRow(dialog, CNetSelectDlog::kHostList, 0);
            ASSERT_TRUE(TickUntil(dialog, [&] { return !dialog.GetFileRows().empty(); }));
            for (const unistring& row : dialog.GetFileRows())
                rows.push_back(row.ToUTF8());
            // Read while a host but no file is selected, so it must come before the next
            // SelectRow.
            okForHostOnly = CocoaControlIsEnabled(w->contentView()->viewWithTag(1));
            SelectRow(dialog, CNetSelectDlog::kFileList, 0);
            address = Field(w, CNetSelectDlog::kAddress)->stringValue();
            Click(w, 1);
        }));
        NSModalAnswers::push(LogIn(m_name + "/Admin", "wrong", &hints));
        NSModalAnswers::push(LogIn(m_name + "/Admin", "secret", &hints));
        // The file's own login.
        NSModalAnswers::push(Answer([](NSWindow* w) {
            Field(w, 102)->setStringValue("Admin");
            Field(w, 103)->setStringValue("secret");
            Click(w, 1);
        }, 1));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every answer was taken";
        TNAppSession* session = dynamic_cast<CTNNovaApp*>(gCMacApp)->GetSession();
        ASSERT_EQ(session->GetShownWindows().size(), 1u) << "a window on the file";
        EXPECT_EQ(session->GetShownWindows()[0]->GetFileUser().GetFileKind(), Vireo::DBFileUser::kRemoteFile);
    });
    EXPECT_EQ(hints, (std::vector<std::string> { "first", "again" }));
    EXPECT_EQ(rows, std::vector<std::string> { m_name }) << "only the files the login may open";
    EXPECT_FALSE(okForHostOnly) << "an address naming no file";
    EXPECT_EQ(address, "tnnet:/" + Address() + "/" + m_name);
}

// The open-remote event picks the hosted file in the same dialog, opens
// it after both logins and replies with the host's address and the file.
TEST_F(OpenRemoteTest, AnOpenRemoteEventOpensTheChosenFileAndRepliesWithItsAddress)
{
    // Starts at -1, so that a reply that was not read cannot pass for the expected 0.
    int32_t error = -1;
    std::u16string named;
    size_t windows = 0;
    InShell([&] {
        // The program sends the event to itself, so its scripting side is set up before the event
        // goes out.
        InitOM(*gCMacApp->GetSession());
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog& dialog = DialogOf(w);
            ASSERT_EQ(dialog.GetHosts().size(), 1u);
            SelectRow(dialog, CNetSelectDlog::kHostList, 0);
            ASSERT_TRUE(TickUntil(dialog, [&] { return !dialog.GetFileRows().empty(); }));
            SelectRow(dialog, CNetSelectDlog::kFileList, 0);
            Click(w, 1);
        }));
        NSModalAnswers::push(LogIn(m_name + "/Admin", "secret", nullptr));
        NSModalAnswers::push(Answer([](NSWindow* w) {
            Field(w, 102)->setStringValue("Admin");
            Field(w, 103)->setStringValue("secret");
            Click(w, 1);
        }, 1));
        // The dialog and both logins run inside this call, so all three answers have to be queued
        // before it. When it returns, the reply is complete and the window is open.
        const AppleEvent reply = tn::test::AESendToSelf("TNPR", "OPRM", {});
        error = tn::test::AEReplyError(reply);
        char16_t text[256] = {};
        size_t size = 0;
        // size is the length of the text in bytes and may exceed the buffer, so it is cut to the
        // 512 bytes of text before it is divided by the size of a character: a name of 40
        // characters reports 80 bytes and gives 40 back.
        if (AEGetParamPtr(&reply, keyDirectObject, typeUnicodeText, nullptr, text, sizeof text, &size) == noErr)
            named.assign(text, std::min(size, sizeof text) / sizeof(char16_t));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every answer was taken";
        windows = dynamic_cast<CTNNovaApp*>(gCMacApp)->GetSession()->GetShownWindows().size();
    });
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Vireo::unistring(named).ToUTF8(), "tnnet:/" + Address() + "/" + m_name);
    EXPECT_EQ(windows, 1u) << "a window on the hosted file";
}

// Closing the dialog while a worker waits for its login neither blocks nor
// frees the worker under it; the worker gives up and is freed later. A
// typed address is checked before OK.
TEST_F(OpenRemoteTest, ClosingWhileAWorkerWaitsReleasesItAndTypedAddressesAreChecked)
{
    struct Typed {
        const char* text;
        bool okEnabled;
    };
    // OK depends on the form of the text alone: a missing file name, a space in the host, a port
    // above 65535, a ".." element and a control character each disable it. The "file:" path must
    // stay last, because it enables OK and is the text still in the field when OnOK is called
    // after the loop.
    const Typed typed[] = {
        { "tnnet:/db.example:5432/Clinic", true },
        { "tnnet:/db.example:5432/", false },
        { "tnnet:/bad host/Clinic", false },
        { "tnnet:/db.example:99999/Clinic", false },
        { "tnnet:/db.example/../etc", false },
        { "tnnet:/db.example/a\x01", false },
        { "file:/home/u/Clinic.tnp12", true },
    };
    std::vector<int> errors;
    InShell([&] {
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog& dialog = DialogOf(w);
            for (const Typed& t : typed) {
                dialog.SetCtlText(CNetSelectDlog::kAddress, unistring::FromUTF8(t.text));
                dialog.OnAddressEdited();
                EXPECT_EQ(CocoaControlIsEnabled(w->contentView()->viewWithTag(1)), t.okEnabled) << t.text;
            }
            // Another kind of path is refused with 826 and the dialog stays.
            dialog.OnOK();
            // A result of 0 shows that the dialog has not been ended by OnOK.
            EXPECT_EQ(CocoaDialogGetResult(dialog.GetCocoaDialog()), 0);
            // No timer tick runs between this selection and the click on Cancel. The worker's
            // request for a login is therefore not put to the user, and no answer is queued for
            // one.
            SelectRow(dialog, CNetSelectDlog::kHostList, 0);
            ASSERT_EQ(dialog.GetWorkerCount(), 1u);
            Click(w, 2);
        }));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes));
        EXPECT_FALSE(CNetSelectDlog::IsUp());
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Closing the dialog hands its workers to a released list. ReapReleased frees those whose
    // thread has ended, so it is called repeatedly until the list is empty or the time is up.
    while (GetHostFilesThread::ReleasedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        GetHostFilesThread::ReapReleased();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(GetHostFilesThread::ReleasedCount(), 0u) << "the worker ended and was freed";
}

// A certificate that does not verify is put to the user on the main
// thread: taken, the listing goes on pinned to that certificate (and a
// kept login is not sent over it); refused, nothing more is asked.
TEST_F(OpenRemoteTest, AnUnverifiedCertificateIsAskedAboutBeforeAnyLogin)
{
    if (m_host->otherAuthority.empty())
        GTEST_SKIP() << "the test server has no TLS";
    // Differs from the server's own address in the root certificate alone, so the connection
    // reaches the same server and fails on verification.
    Vireo::DBHostAddress untrusted = m_host->address;
    untrusted.rootCertificate = m_host->otherAuthority;
    struct Case {
        const char* what;
        NSInteger button;
        std::vector<std::string> rows;
        size_t logins;
    };
    // The button is the tag that is clicked and also the response the alert returns. Taking the
    // certificate leads to one login and the file's row; refusing it leads to neither.
    const Case cases[] = {
        { "taken", 1, { m_name }, 1 },
        { "refused", 2, {}, 0 },
    };
    // A backend in memory keeps the test away from the user's keychain. The login stored next is
    // the right one for this server, so if it were sent after all, the files would be listed
    // without a question and hints would stay empty in the first case.
    Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
    Vireo::PasswordKeychain::AddOrUpdatePassword(Address(), unistring::FromUTF8(m_name + "/Admin"),
        Vireo::unistringSecure(unistring(u"secret")), u"", true, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::RCNetworkStack::Instance().SetConnectionDefaults(untrusted);
        std::vector<std::string> rows, hints;
        bool asked = false;
        InShell([&] {
            NSModalAnswers::push(Answer([&](NSWindow* w) {
                CNetSelectDlog& dialog = DialogOf(w);
                SelectRow(dialog, CNetSelectDlog::kHostList, 0);
                if (c.rows.empty()) {
                    TickUntil(dialog, [&] { return asked; });
                    // Goes on ticking for another second after the refusal. Without that the
                    // dialog would close before a login that should not come had any chance to
                    // show up.
                    const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                    TickUntil(dialog, [&] { return std::chrono::steady_clock::now() > later; });
                } else {
                    TickUntil(dialog, [&] { return !dialog.GetFileRows().empty(); });
                }
                for (const unistring& row : dialog.GetFileRows())
                    rows.push_back(row.ToUTF8());
                Click(w, 2);
            }));
            NSModalAnswers::push(Answer([&](NSWindow* w) {
                asked = true;
                Click(w, c.button);
            }, c.button));
            // The login is queued just where one is expected, and the count of 0 below shows that
            // it was used.
            if (c.logins)
                NSModalAnswers::push(LogIn(m_name + "/Admin", "secret", &hints));
            AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes);
            EXPECT_EQ(NSModalAnswers::count(), 0u);
        });
        EXPECT_TRUE(asked);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(hints.size(), c.logins) << "the kept login is not sent to an unverified host";
    }
    Vireo::PasswordKeychain::SetBackend(nullptr);
}

// Three hosts list at once, each worker served by the timer: one that
// never answers, one whose certificate is put to the user, one asking for
// a login. Closing while the silent host's worker waits neither blocks
// nor frees that worker under it; it is freed once it ends.
TEST_F(OpenRemoteTest, ThreeHostsListAtOnceAndClosingLeavesTheWaitingWorkerToEnd)
{
    // Lives to the end of the test, so its socket is still open during the last loop and the
    // worker ends by its own time-out, not because the host went away.
    SilentHost silent;
    CertificateHost lab;
    lab.Show("lab.invalid");
    Announce("slow", silent.Port(), "Slow");
    Announce("lab", lab.Port(), "Lab");
    std::vector<std::string> asked, rows;
    size_t workers = 0;
    std::chrono::steady_clock::time_point closed;
    InShell([&] {
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog& dialog = DialogOf(w);
            ASSERT_EQ(dialog.GetHosts().size(), 3u);
            // The three selections follow each other without a tick, so all three workers are
            // running before any question is put. Clinic comes last because the rows read later
            // are those of the host selected last.
            for (const char16_t* name : { u"Slow", u"Lab", u"Clinic" })
                SelectRow(dialog, CNetSelectDlog::kHostList, HostRow(dialog, name));
            workers = dialog.GetWorkerCount();
            // Waits for both questions as well as the rows, since Clinic's files may be listed
            // before Lab's certificate has been asked about.
            ASSERT_TRUE(TickUntil(dialog, [&] { return !dialog.GetFileRows().empty() && asked.size() == 2; }));
            for (const unistring& row : dialog.GetFileRows())
                rows.push_back(row.ToUTF8());
            // Taken just before the click on Cancel, so the time measured below covers the closing
            // and not the listing.
            closed = std::chrono::steady_clock::now();
            Click(w, 2);
        }));
        // Timing decides which of the two workers asks first, so both answers can deal with either
        // question, and asked is sorted before it is compared.
        NSModalAnswers::push(CertificateOrLogin(m_name + "/Admin", asked));
        NSModalAnswers::push(CertificateOrLogin(m_name + "/Admin", asked));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes));
        EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(5)) << "closing waits for no worker";
        EXPECT_FALSE(CNetSelectDlog::IsUp());
    });
    EXPECT_EQ(workers, 3u);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string> { "certificate", "login" }));
    EXPECT_EQ(rows, std::vector<std::string> { m_name }) << "the host with the login listed its file";
    // Frees the workers that have ended by now, so that the count checked next stands for the ones
    // still running.
    GetHostFilesThread::ReapReleased();
    EXPECT_GT(GetHostFilesThread::ReleasedCount(), 0u) << "the silent host's worker still runs and is kept";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (GetHostFilesThread::ReleasedCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        GetHostFilesThread::ReapReleased();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(GetHostFilesThread::ReleasedCount(), 0u) << "freed once it ended";
}

// Selecting the host again with Option held replaces its worker by one
// that asks for a login. The replaced worker, left waiting on its own
// login, is turned down unseen and freed by the timer while the dialog
// stays up.
TEST_F(OpenRemoteTest, AReplacedWorkersQuestionIsTurnedDownAndTheTimerFreesIt)
{
    std::vector<std::string> hints, rows;
    size_t keptAfterReplacing = 0, workers = 0;
    bool freedWhileUp = false;
    InShell([&] {
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog& dialog = DialogOf(w);
            // Starts the first worker. As no tick runs before the second selection, its login is
            // still waiting when it is replaced.
            SelectRow(dialog, CNetSelectDlog::kHostList, 0);
            // Records Option as held, which the second selection reads through the keyboard state.
            // The reset after that selection keeps the key from counting as held later on.
            NSKeyboardState::noteEvent(
                *NSEvent::keyEvent(NSEventTypeFlagsChanged, {}, NSEventModifierFlagOption, 0, 0, "", "", false, 58));
            SelectRow(dialog, CNetSelectDlog::kHostList, 0);
            NSKeyboardState::reset();
            // Read before the first tick, while the replaced worker has had no answer and cannot
            // have been freed by the timer.
            keptAfterReplacing = GetHostFilesThread::ReleasedCount();
            workers = dialog.GetWorkerCount();
            freedWhileUp = TickUntil(dialog, [&] {
                // Both conditions are needed: the rows show that the new worker got through, and
                // the count shows that the old one was freed while the dialog was still open.
                return !dialog.GetFileRows().empty() && GetHostFilesThread::ReleasedCount() == 0;
            });
            for (const unistring& row : dialog.GetFileRows())
                rows.push_back(row.ToUTF8());
            Click(w, 2);
        }));
        NSModalAnswers::push(LogIn(m_name + "/Admin", "secret", &hints));
        ASSERT_TRUE(AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
    EXPECT_EQ(keptAfterReplacing, 1u) << "the replaced worker was still waiting";
    EXPECT_EQ(workers, 1u);
    EXPECT_TRUE(freedWhileUp) << "the replaced worker ended and was freed with the dialog up";
    EXPECT_EQ(hints, std::vector<std::string> { "first" }) << "only the new worker's login was shown";
    EXPECT_EQ(rows, std::vector<std::string> { m_name });
}

// A certificate the user chose to always trust is not asked about again on
// that host; once the host shows another certificate, it is.
TEST_F(OpenRemoteTest, AChangedPinnedCertificateIsAskedAboutAgain)
{
    // Accepted certificates last beyond a single run of the shell, so those of earlier tests are
    // dropped here and this test's own are dropped at the end.
    CertInfo::ForgetAcceptedCertificates();
    CertificateHost lab;
    Announce("lab", lab.Port(), "Lab");
    struct Run {
        const char* certificate;
        bool remember;
        size_t questions;
    };
    // The first run asks and keeps the certificate. The second meets the same one and asks
    // nothing, although it does not ask to keep it again. The third meets another certificate on
    // the same host, so the kept one no longer covers it.
    const Run runs[] = { { "first.invalid", true, 1 }, { "first.invalid", false, 0 }, { "second.invalid", false, 1 } };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.certificate);
        lab.Show(run.certificate);
        std::vector<std::string> asked;
        InShell([&] {
            NSModalAnswers::push(Answer([&](NSWindow* w) {
                CNetSelectDlog& dialog = DialogOf(w);
                SelectRow(dialog, CNetSelectDlog::kHostList, HostRow(dialog, u"Lab"));
                EXPECT_TRUE(TickUntil(dialog, [&] { return !dialog.GetFileRows().empty(); })) << "the listing ends";
                // A host that is no database server (8550) shows one row that cannot be chosen.
                EXPECT_EQ(dialog.GetFileRows(), std::vector<unistring> { CNetSelectDlog::ListFailedMessage() });
                SelectRow(dialog, CNetSelectDlog::kFileList, 0);
                EXPECT_FALSE(CocoaControlIsEnabled(w->contentView()->viewWithTag(1)));
                Click(w, 2);
            }));
            // Queued for the second run too, where no question is expected: one that came would
            // then be noted in asked and fail the count. The answer left over is cleared after the
            // command.
            NSModalAnswers::push(CertificateOrLogin("", asked, run.remember));
            AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes);
            NSModalAnswers::clear();
        });
        EXPECT_EQ(asked.size(), run.questions);
        for (const std::string& a : asked)
            EXPECT_EQ(a, "certificate");
    }
    CertInfo::ForgetAcceptedCertificates();
}

// The kind last used is read back (anything but the local network and
// LDAP opening on the favourites) and remembered by OK only.
TEST_F(OpenRemoteTest, TheKindLastUsedIsRememberedByOKOnly)
{
    struct Case {
        int32_t stored;
        int opened;
        NSInteger button;
        int32_t after;
    };
    // The stored 5 is no kind the dialog opens on, so it shows the favourites, and Cancel leaves
    // the 5 as it was. In the last case the dialog opens on the local network, is switched to the
    // favourites and ends with OK, so the 1 becomes 0.
    const Case cases[] = {
        { 0, CNetSelectDlog::kFavorites, 2, 0 },
        { 5, CNetSelectDlog::kFavorites, 2, 5 },
        { 1, CNetSelectDlog::kLocalNetwork, 2, 1 },
        { 1, CNetSelectDlog::kLocalNetwork, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        int opened = -1;
        int32_t after = -1;
        InShell([&] {
            XRegistry* registry = XGetAppRegistry();
            ASSERT_NE(registry, nullptr);
            registry->Write(u"FavHostInfo\\Summary", u"LastViewType", c.stored);
            NSModalAnswers::push(Answer([&](NSWindow* w) {
                CNetSelectDlog& dialog = DialogOf(w);
                opened = dialog.GetKind();
                // Another kind, then Cancel or OK on a typed address.
                auto* popup = NSDynamicCast<NSPopUpButton>(dialog.GetCocoaControl(CNetSelectDlog::kKindPopup, "NSPopUpButton"));
                // Picks a kind other than the one shown, so that a write made by mistake on Cancel
                // would change the stored value. Selecting an item from code sends no action,
                // hence the direct call of the handler.
                popup->selectItemAtIndex(opened == CNetSelectDlog::kFavorites ? 1 : 0);
                dialog.OnHostTypeViewMenu();
                dialog.SetCtlText(CNetSelectDlog::kAddress, u"tnnet:/db.example/Clinic");
                dialog.OnAddressEdited();
                if (c.button == 1)
                    dialog.OnOK();
                else
                    Click(w, 2);
            }, c.button));
            std::filesystem::path chosen;
            // Runs the dialog alone and takes its path in chosen. The test opens nothing with that
            // path, so db.example need not exist and no login is queued.
            OpenMgr::sRunOpenRemoteDialog(chosen);
            // The default of -1 keeps a missing value from passing for a stored 0.
            registry->Read(u"FavHostInfo\\Summary", u"LastViewType", after, -1);
        });
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(after, c.after);
    }
}

// A kept login goes out unasked to a verified host; favourite files and
// hosts are written and a later session reads them back.
TEST_F(OpenRemoteTest, KeychainLoginsAndFavouritesLastIntoTheNextSession)
{
    Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
    // Kept under "host:port", the same text CheckKeyChain is given below.
    ASSERT_EQ(Vireo::PasswordKeychain::AddOrUpdatePassword(unistring::FromUTF8(Address()).ToUTF8(),
                  unistring::FromUTF8(m_name + "/Admin"), Vireo::unistringSecure(unistring(u"secret")), u"", true,
                  false),
        Vireo::PasswordKeychain::kOK);
    unistring account;
    Vireo::unistringSecure password;
    EXPECT_TRUE(ServerLoginDialogModel::CheckKeyChain(unistring::FromUTF8(Address()), account, password))
        << "found under the host text (facility 1) after the network path (2) fails";
    EXPECT_EQ(account.ToUTF8(), m_name + "/Admin");

    const bool verified = m_host->address.sslMode == "verify-full";
    std::vector<std::string> rows;
    size_t favouriteFiles = 0;
    InShell([&] {
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog& dialog = DialogOf(w);
            SelectRow(dialog, CNetSelectDlog::kHostList, 0);
            ASSERT_TRUE(TickUntil(dialog, [&] { return !dialog.GetFileRows().empty(); }));
            for (const unistring& row : dialog.GetFileRows())
                rows.push_back(row.ToUTF8());
            SelectRow(dialog, CNetSelectDlog::kFileList, 0);
            Click(w, CNetSelectDlog::kAddFavoriteFile);
            Click(w, CNetSelectDlog::kAddFavoriteFile);
            favouriteFiles = ManageFavoritesSingleton::Instance().GetFavorites().size();
            Click(w, 2);
        }));
        // With a certificate that is not fully verified the kept login is not sent and the dialog
        // asks, so one answer is needed; with "verify-full" an answer would be left over and fail
        // the count.
        if (!verified)
            NSModalAnswers::push(LogIn(m_name + "/Admin", "secret"));
        Vireo::HostInfo host;
        ASSERT_TRUE(host.address.SetAddress(u"db.example:6000"));
        host.hostName = u"Example";
        host.listFromHost = false;
        // A carriage return separates the names of a fixed list, so this host has the two files
        // One and Two.
        host.fileNames = u"One\rTwo";
        const uint64_t key = FavoriteHostsSingleton::Instance().AddFavoriteHost(host, FavoriteHostsSingleton::kAddLast);
        // Adding the same host again, even at the other end of the list, gives the first key back
        // and makes no second entry. The next session therefore finds a single host.
        EXPECT_EQ(FavoriteHostsSingleton::Instance().AddFavoriteHost(host, FavoriteHostsSingleton::kAddFirst), key);
        AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
    EXPECT_EQ(rows, std::vector<std::string> { m_name });
    EXPECT_EQ(favouriteFiles, 1u) << "a favourite is added once";

    // The next run of the program reads both lists from the preferences.
    FavoriteHostsSingleton::ResetForTesting();
    ManageFavoritesSingleton::ResetForTesting();
    std::vector<std::string> fileRows;
    bool hintShown = false, okForMalformed = true;
    std::vector<std::string> searched;
    InShell([&] {
        ASSERT_EQ(ManageFavoritesSingleton::Instance().GetFavorites().size(), 1u);
        EXPECT_EQ(ManageFavoritesSingleton::Instance().GetFavorites()[0].GetPath().GetUserEntryText().ToUTF8(),
            "tnnet:/" + Address() + "/" + m_name);
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog& dialog = DialogOf(w);
            auto* popup = NSDynamicCast<NSPopUpButton>(dialog.GetCocoaControl(CNetSelectDlog::kKindPopup, "NSPopUpButton"));
            ASSERT_NE(popup, nullptr);
            popup->selectItemAtIndex(CNetSelectDlog::kFavorites);
            dialog.OnHostTypeViewMenu();
            ASSERT_EQ(dialog.GetHosts().size(), 1u);
            EXPECT_EQ(dialog.GetHosts()[0].address.GetAddressAndPortText(), unistring(u"db.example:6000"));
            // The names come from the stored favourite, so the rows are there at once and no tick
            // is needed before they are read.
            SelectRow(dialog, CNetSelectDlog::kHostList, 0);
            for (const unistring& row : dialog.GetFileRows())
                fileRows.push_back(row.ToUTF8());
            EXPECT_EQ(dialog.GetWorkerCount(), 0u) << "a fixed list asks no host";
            // The search finds capitals in any case; an empty one shows all
            // again with the chosen file still chosen.
            SelectRow(dialog, CNetSelectDlog::kFileList, 1);
            for (const char* query : { "WO", "" }) {
                dialog.SetCtlText(CNetSelectDlog::kSearch, unistring::FromUTF8(query));
                dialog.OnSearchEdited();
                std::string shown;
                for (const unistring& row : dialog.GetFileRows())
                    shown += row.ToUTF8() + "|";
                auto* files = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, dialog.GetDlgItem(CNetSelectDlog::kFileList));
                const long chosen = files->GetNextSelection(-1);
                // The choice follows the file and not the row number. Two is chosen in row 1; "WO"
                // leaves it as the only row, which gives "Two|Two", and the empty search brings
                // One back above it, which gives "One|Two|Two".
                searched.push_back(shown + (chosen >= 0 ? files->GetItemText(chosen, 0).ToUTF8() : "-"));
            }
            // Add: a malformed address is refused under the field.
            Click(w, CNetSelectDlog::kAddHost);
            // Reached once the Add dialog is closed: the click before this one runs it modally,
            // and the next answer in the queue fills it in.
            Click(w, 2);
        }));
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            // Setting the text from code does not tell the dialog, so OnAddressEdited is called
            // after it. The space makes this address malformed.
            Field(w, TNRemoteFavoriteDlg::kAddress)->setStringValue("db2 example");
            DialogOfType<TNRemoteFavoriteDlg>(w).OnAddressEdited();
            hintShown = !w->contentView()->viewWithTag(TNRemoteFavoriteDlg::kAddressHint)->isHidden();
            okForMalformed = CocoaControlIsEnabled(w->contentView()->viewWithTag(1));
            Field(w, TNRemoteFavoriteDlg::kAddress)->setStringValue("db2.example:6001");
            Field(w, TNRemoteFavoriteDlg::kName)->setStringValue("Second");
            Click(w, TNRemoteFavoriteDlg::kNamedFiles);
            // The names are typed with a line feed between them and kept with a carriage return,
            // so they come back below as "A\rB".
            Field(w, TNRemoteFavoriteDlg::kFileNames)->setStringValue("A\nB");
            // Has the address checked again. OK was disabled by the malformed one and must be
            // enabled before it is clicked.
            DialogOfType<TNRemoteFavoriteDlg>(w).OnAddressEdited();
            Click(w, 1);
        }, 1));
        AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
    EXPECT_EQ(fileRows, (std::vector<std::string> { "One", "Two" }));
    EXPECT_EQ(searched, (std::vector<std::string> { "Two|Two", "One|Two|Two" }));
    EXPECT_TRUE(hintShown);
    EXPECT_FALSE(okForMalformed);

    // Drops the list in memory, so the hosts compared below, including the one just added in the
    // dialog, come from the preferences.
    FavoriteHostsSingleton::ResetForTesting();
    std::vector<std::string> hosts;
    InShell([&] {
        for (const FavoriteHost& h : FavoriteHostsSingleton::Instance().GetHosts())
            hosts.push_back(HostRowText(h));
    });
    EXPECT_EQ(hosts, (std::vector<std::string> { "Example db.example:6000 named:One\rTwo",
                         "Second db2.example:6001 named:A\rB" }));
    Vireo::PasswordKeychain::SetBackend(nullptr);
    // The login went to the keychain, never to the preferences.
    const std::string prefs = Bytes(PrefsFile(m_home));
    // Finding a known address first proves that the file was read; an empty text would pass the
    // check for the password without meaning anything.
    EXPECT_NE(prefs.find("db2.example:6001"), std::string::npos) << "the favourites are in this file";
    EXPECT_EQ(prefs.find("secret"), std::string::npos) << prefs;
}

// Favourites in a preferences file kept from an earlier run: the dialog
// opens on them and shows the hosts in their order (a malformed address
// leaves its host without one); the favourite files end at the first
// empty value and pass over one that is no well-formed path.
TEST(OpenRemoteFavouritesTest, KeptFavouritesAreReadFromThePreferencesFile)
{
    // Needs no server, as favourites with fixed lists are shown without connecting. The file is
    // put in place before the shell starts, and the singletons are reset so that they read it
    // afresh.
    tn::test::TempDir home;
    std::filesystem::copy_file(TN_APP_FIXTURES_DIR "/favourites.prefs", PrefsFile(home));
    FavoriteHostsSingleton::ResetForTesting();
    ManageFavoritesSingleton::ResetForTesting();
    std::vector<std::string> hosts, files, named;
    // Starts at 1, so that the 0 expected below has to come from the dialog.
    size_t workers = 1;
    InOpenRemoteShell(home, [&] {
        for (const FavoriteItem& f : ManageFavoritesSingleton::Instance().GetFavorites())
            files.push_back(f.GetPath().GetUserEntryText().ToUTF8());
        NSModalAnswers::push(Answer([&](NSWindow* w) {
            CNetSelectDlog& dialog = DialogOf(w);
            for (const Vireo::HostInfo& h : dialog.GetHosts())
                hosts.push_back(HostRowText(h));
            SelectRow(dialog, CNetSelectDlog::kHostList, 0);
            for (const unistring& row : dialog.GetFileRows())
                named.push_back(row.ToUTF8());
            workers = dialog.GetWorkerCount();
            Click(w, 2);
        }));
        AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
    });
    EXPECT_EQ(hosts, (std::vector<std::string> { "Example db.example:6000 named:One\rTwo", "Broken  named:",
                         "Listed 10.0.0.7:5433 listed" }));
    EXPECT_EQ(named, (std::vector<std::string> { "One", "Two" }));
    EXPECT_EQ(workers, 0u) << "a fixed list asks no host";
    EXPECT_EQ(files, (std::vector<std::string> { "tnnet:/db.example:6000/Praxis",
                         "tnnet:/10.0.0.7:5433/$$db.example:6000/Clinic" }));
    FavoriteHostsSingleton::ResetForTesting();
    ManageFavoritesSingleton::ResetForTesting();
}

// A batch opens a hosted file on its standby server when the host does not
// answer; the favourite then names the server that answered as its host and
// the one that failed as its standby. A path naming no file is refused.
TEST_F(OpenRemoteTest, ABatchFallsBackToTheStandbyServerAndTheFavouriteFollows)
{
    // Nothing listens on port 1 of the loopback.
    const std::string dead = "127.0.0.1:1";
    // The element after "$$" names the standby server, between the host and the file. The path
    // thus reads: try port 1 first, then the test server, for the same file.
    const std::string favourite = "tnnet:/" + dead + "/$$" + Address() + "/" + m_name;
    std::string updated;
    size_t windows = 0;
    int16_t malformed = 0;
    InShell([&] {
        UniversalPath path;
        ASSERT_TRUE(path.SetUserEntryFormat(unistring::FromUTF8(favourite)));
        ASSERT_TRUE(ManageFavoritesSingleton::Instance().AddFavorite(path, false));
        NSModalAnswers::push(Answer([](NSWindow* w) {
            Field(w, 102)->setStringValue("Admin");
            Field(w, 103)->setStringValue("secret");
            Click(w, 1);
        }, 1));
        // Opens the path directly, without the open-remote dialog. The attempt on the dead port
        // fails before any login, so the single answer is for the standby.
        CTNNovaApp::OpenDatabase({ favourite }, CTNNovaApp::kFileTypeDatabase);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "one login, on the standby";
        TNAppSession* session = dynamic_cast<CTNNovaApp*>(gCMacApp)->GetSession();
        windows = session->GetShownWindows().size();
        ASSERT_EQ(windows, 1u);
        const Vireo::DBHostConnection* connection = session->GetShownWindows()[0]->GetFileUser().GetHostConnection();
        ASSERT_NE(connection, nullptr);
        // The window is connected to the test server, and the server that failed has taken the
        // place of the standby.
        EXPECT_EQ(connection->standbyName.ToUTF8(), dead);
        ASSERT_EQ(ManageFavoritesSingleton::Instance().GetFavorites().size(), 1u);
        updated = ManageFavoritesSingleton::Instance().GetFavorites()[0].GetPath().GetUserEntryText().ToUTF8();
        Vireo::DBError error;
        // "$$" with nothing behind it names no server. The path is refused as a whole, with no
        // window and an error code, and not opened on the host alone.
        EXPECT_EQ(CTNNovaApp::OpenDatabaseWindow("tnnet:/" + Address() + "/$$/" + m_name, error, {}, {}, false, false,
                      nullptr),
            nullptr);
        malformed = error.Code();
    });
    // The two servers have changed places, so the next opening begins with the one that answered.
    EXPECT_EQ(updated, "tnnet:/" + Address() + "/$$" + dead + "/" + m_name);
    EXPECT_EQ(malformed, 826) << "an empty standby element";
}

// Works on path texts alone and contacts no server: how favourites are compared, how the standby
// is found in a path, and which paths are tried in which order.
TEST(OpenRemotePathsTest, StandbyServersAreFoundComparedAndTriedAfterTheHost)
{
    // Checks that the text was accepted, so a slip in the tables below shows up as such and not as
    // a wrong comparison.
    auto path = [](const char* text) {
        UniversalPath p;
        EXPECT_TRUE(p.SetUserEntryFormat(unistring::FromUTF8(text))) << text;
        return p;
    };
    struct Compare {
        const char* path;
        const char* favorite;
        bool same;
    };
    // A path matches a favourite that names its standby as the host, and two paths match when they
    // name the same servers in either order. Sharing one server is not enough when both name a
    // standby: A with B and B with C differ. File names are compared with their case, and a local
    // path does not match a hosted one.
    const Compare compares[] = {
        { "tnnet:/A/Clinic", "tnnet:/A/Clinic", true },
        { "tnnet:/A/$$B/Clinic", "tnnet:/B/Clinic", true },
        { "tnnet:/A/$$B/Clinic", "tnnet:/B/$$A/Clinic", true },
        { "tnnet:/A/$$B/Clinic", "tnnet:/B/$$C/Clinic", false },
        { "tnnet:/A/Clinic", "tnnet:/A/clinic", false },
        { "tnnet:/A/Clinic", "file:/A/Clinic", false },
        { "tnnet:/A/$$/Clinic", "tnnet:/B/Clinic", false },
    };
    for (const Compare& c : compares)
        EXPECT_EQ(CompareFavorites(path(c.path), path(c.favorite)), c.same) << c.path << " / " << c.favorite;
    EXPECT_TRUE(FindStandByServerAddress(path("tnnet:/A/$$/Clinic")).empty()) << "two dollars name no server";

    struct Tries {
        const char* path;
        std::vector<std::string> tried;
    };
    // The host is tried first and the standby second, each as a plain path without the "$$"
    // element. A path without a standby, local or hosted, gives itself as the one attempt.
    const Tries tries[] = {
        { "file:/home/u/Clinic.tnp12", { "file:/home/u/Clinic.tnp12" } },
        { "tnnet:/A:5432/Clinic", { "tnnet:/A:5432/Clinic" } },
        { "tnnet:/A/$$B/Clinic", { "tnnet:/A/Clinic", "tnnet:/B/Clinic" } },
    };
    for (const Tries& t : tries) {
        std::vector<std::string> got;
        for (const UniversalPath& p : GetPathListForStandByServerAddress(path(t.path)))
            got.push_back(p.GetUserEntryText().ToUTF8());
        EXPECT_EQ(got, t.tried) << t.path;
    }
    // An empty path gives no attempt at all.
    EXPECT_TRUE(GetPathListForStandByServerAddress(UniversalPath()).empty());
}

TEST(OpenRemotePathsTest, TypedHostAddressesAreParsedStrictly)
{
    struct Case {
        const char* text;
        const char* addressAndPort;
    };
    const Case cases[] = {
        { "db.example", "db.example:1" }, // without a port the one set stays
        { "db.example:6000", "db.example:6000" },
        { "10.0.0.7:6000", "10.0.0.7:6000" },
        { "[::1]:7000", "[::1]:7000" },
        { "", nullptr },
        { "10.0.0.300", nullptr },
        { "-bad.example", nullptr },
        { "a..b", nullptr },
        { "db.example:", nullptr },
        { "db.example:0", nullptr },
        { "db.example:65536", nullptr },
        { "db.example:12a", nullptr },
        { "::1", nullptr },
        { "[::1", nullptr },
        { "[db.example]:1", nullptr },
        { "db example", nullptr },
        { "db.example/x", nullptr },
    };
    for (const Case& c : cases) {
        Vireo::RCNetAddress address;
        // Each case starts from an address with port 1, which shows two things: "db.example"
        // replaces the host and keeps the port, giving "db.example:1", while a refused text
        // changes neither part.
        ASSERT_TRUE(address.SetAddress(u"kept.example:1"));
        const bool parsed = address.SetAddress(unistring::FromUTF8(c.text));
        EXPECT_EQ(parsed, c.addressAndPort != nullptr) << c.text;
        EXPECT_EQ(address.GetAddressAndPortText().ToUTF8(), c.addressAndPort ? c.addressAndPort : "kept.example:1")
            << c.text << ": a refused text leaves the address";
    }
}
