// Hosts of the local network found over DNS-SD: a daemon of the test's own
// on a private system bus, in a network namespace of its own whose loopback
// carries the multicast, and hosts announced with avahi-publish-service.

#include "OpenRemoteShell.h"

#include "app/AppCommand.h"
#include "dialogs/CNetSelectDlog.h"
#include "framework/CMacDialog.h"
#include "framework/CMacListCtrl.h"
#include "framework/XApp.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "Stratum/RCNetworkStack.h"

#include "CommandOutput.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

using tn::test::SpawnLogged;
using tn::test::TempDir;
using Vireo::HostInfo;
using Vireo::RCNetworkStack;
using Vireo::unistring;

// What each resolved service becomes: shown name and address, or refused.
TEST(LocalNetworkHostsTest, AResolvedServiceBecomesAHostOnlyAsPlainText)
{
    struct Case {
        const char* name;
        const char* address;
        uint16_t port;
        const char* shown; // "" for refused
    };
    const Case cases[] = {
        { "Clinic", "127.0.0.1", 5433, "127.0.0.1:5433" },
        { "Ward/B'x; DROP TABLE", "192.0.2.7", 5432, "192.0.2.7:5432" },
        { "Praxis", "2001:db8::5", 6000, "[2001:db8::5]:6000" },
        { "Near", "fe80::1", 5432, "" },
        { "Bell\x07", "127.0.0.1", 5432, "" },
        { "Line\nBreak", "127.0.0.1", 5432, "" },
        { "", "127.0.0.1", 5432, "" },
        { "No port", "127.0.0.1", 0, "" },
        { "Bad address", "host name", 5432, "" },
    };
    for (const Case& c : cases) {
        HostInfo host;
        host.hostName = u"kept";
        const bool taken = RCNetworkStack::HostFromService(c.name, c.address, c.port, host);
        EXPECT_EQ(taken, *c.shown != 0) << c.name;
        if (taken) {
            EXPECT_EQ(host.hostName.ToUTF8(), c.name);
            EXPECT_EQ(host.address.GetAddressAndPortText().ToUTF8(), c.shown);
            EXPECT_TRUE(host.listFromHost);
        } else {
            EXPECT_EQ(host.hostName, unistring(u"kept")) << "a refused service leaves the host alone";
        }
    }
}

// Waits for text in the log of the process pid while it runs; one that
// ended is reaped and its id cleared.
bool WaitForText(const std::filesystem::path& log, const std::string& text, pid_t& pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(log);
        std::stringstream all;
        all << in.rdbuf();
        if (all.str().find(text) != std::string::npos)
            return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            pid = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

// A private system bus and a DNS-SD daemon on it; hosts announced by name.
class DNSSDDaemon {
public:
    // Empty when running, else why not.
    std::string Start()
    {
        if (geteuid() != 0)
            return "the daemon needs root";
        for (const char* tool : { kDbusDaemon, kAvahiDaemon, kPublish, kUnshare, kIp })
            if (access(tool, X_OK) != 0)
                return std::string("no ") + tool + " (scripts/setup installs it)";
        // The bus library reads the system bus's address once a process:
        // every daemon of this process listens at the same place.
        static const TempDir busDir;
        const std::filesystem::path bus = busDir / "bus";
        std::filesystem::remove(bus);
        std::ofstream(m_dir / "bus.conf") << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=)" << bus.string() << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
        std::ofstream(m_dir / "avahi.conf") << "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\nenable-dbus=yes\n"
                                               "[wide-area]\nenable-wide-area=no\n"
                                               "[publish]\npublish-hinfo=no\npublish-workstation=no\n";
        m_bus = SpawnLogged({ kDbusDaemon, "--nofork", "--config-file=" + (m_dir / "bus.conf").string() }, m_dir / "bus.log");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(bus) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (m_bus < 0 || !std::filesystem::exists(bus))
            return "the private system bus did not start";
        m_savedBus = std::getenv("DBUS_SYSTEM_BUS_ADDRESS") ? std::getenv("DBUS_SYSTEM_BUS_ADDRESS") : "";
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + bus.string()).c_str(), 1);
        // Its own network namespace: the loopback, given multicast there,
        // is its only interface and nothing reaches another network.
        m_daemon = SpawnLogged({ kUnshare, "--net", "/bin/sh", "-c",
                                   std::string(kIp) + " link set lo up && " + kIp + " link set lo multicast on && exec " + kAvahiDaemon
                                       + " -f '" + (m_dir / "avahi.conf").string() + "' --no-drop-root --no-chroot --no-rlimits" },
            m_dir / "daemon.log");
        if (m_daemon < 0 || !WaitForText(m_dir / "daemon.log", "Server startup complete", m_daemon, std::chrono::seconds(15))) {
            std::ifstream in(m_dir / "daemon.log");
            std::stringstream log;
            log << in.rdbuf();
            return "the daemon did not start (no network namespace or multicast interface?): " + log.str();
        }
        return {};
    }
    ~DNSSDDaemon()
    {
        for (auto& [name, pid] : m_published)
            Stop(pid);
        Stop(m_daemon);
        Stop(m_bus);
        if (m_savedBus.empty())
            unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        else
            setenv("DBUS_SYSTEM_BUS_ADDRESS", m_savedBus.c_str(), 1);
    }
    bool Publish(const std::string& name, int port)
    {
        const std::filesystem::path log = m_dir / ("publish-" + std::to_string(port) + ".log");
        pid_t& pid = m_published[name];
        pid = SpawnLogged({ kPublish, name, RCNetworkStack::kServiceType, std::to_string(port) }, log);
        return WaitForText(log, "Established", pid, std::chrono::seconds(10));
    }
    void Withdraw(const std::string& name) { Stop(m_published[name]); }
    // The daemon keeps its place on the bus and stops answering.
    void Pause(bool paused)
    {
        if (m_daemon > 0)
            kill(m_daemon, paused ? SIGSTOP : SIGCONT);
    }

private:
    static constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
    static constexpr const char* kAvahiDaemon = "/usr/sbin/avahi-daemon";
    static constexpr const char* kPublish = "/usr/bin/avahi-publish-service";
    static constexpr const char* kUnshare = "/usr/bin/unshare";
    static constexpr const char* kIp = "/usr/sbin/ip";

    TempDir m_dir;
    pid_t m_bus = -1;
    pid_t m_daemon = -1;
    std::map<std::string, pid_t> m_published;
    std::string m_savedBus;
};

class LocalNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string why = m_daemon.Start();
        if (!why.empty())
            GTEST_SKIP() << "DNS-SD tests skipped: " << why;
        // Browsing starts again on the private bus.
        RCNetworkStack::Instance().StopBrowsing();
        // With a daemon, announcement files are not read.
        std::ofstream(m_announce / "filed") << "127.0.0.1:6001\nFiled\n";
        setenv("TN_HOST_ANNOUNCE_DIR", m_announce.path().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("TN_HOST_ANNOUNCE_DIR");
        RCNetworkStack::Instance().StopBrowsing();
    }

    DNSSDDaemon m_daemon;
    TempDir m_announce;
    TempDir m_home;
};

std::vector<std::string> HostRows(CNetSelectDlog& dialog)
{
    std::vector<std::string> rows;
    auto* list = MAC_DYNAMIC_DOWNCAST(CMacListCtrl, dialog.GetDlgItem(unsigned(CNetSelectDlog::kHostList)));
    for (long row = 0; list && row < list->GetItemCount(); ++row)
        rows.push_back(list->GetItemText(row, 0).ToUTF8());
    return rows;
}

// The open-remote dialog lists the hosts announced on the network, names
// as they were given; a host withdrawn is gone when the list is filled
// again.
TEST_F(LocalNetworkTest, AnnouncedHostsAreListedAndAWithdrawnOneGoes)
{
    ASSERT_TRUE(m_daemon.Publish("Clinic", 5433));
    ASSERT_TRUE(m_daemon.Publish("Ward/B'x; DROP TABLE", 5434));
    ASSERT_TRUE(m_daemon.Publish("Annex", 5435));
    std::vector<std::string> first, later;
    int kind = -1;
    InOpenRemoteShell(m_home, [&] {
        NSModalAnswers::push([&] {
            NSModalAnswer answer;
            answer.response = NSModalResponseStop;
            answer.action = [&](NSWindow* w) {
                auto* dialog = dynamic_cast<CNetSelectDlog*>(CMacDialog::LookupDialogByWindowRef(w));
                ASSERT_NE(dialog, nullptr);
                kind = dialog->GetKind();
                first = HostRows(*dialog);
                m_daemon.Withdraw("Annex");
                auto* popup = NSDynamicCast<NSPopUpButton>(dialog->GetCocoaControl(CNetSelectDlog::kKindPopup, "NSPopUpButton"));
                // The daemon tells the browser soon after; each refresh
                // fills the list anew from what it knows.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                do {
                    popup->selectItemAtIndex(CNetSelectDlog::kFavorites);
                    dialog->OnHostTypeViewMenu();
                    popup->selectItemAtIndex(CNetSelectDlog::kLocalNetwork);
                    dialog->OnHostTypeViewMenu();
                    later = HostRows(*dialog);
                } while (later.size() == first.size() && std::chrono::steady_clock::now() < deadline);
                CocoaPerformClick(w->contentView()->viewWithTag(2));
            };
            return answer;
        }());
        AppExecuteCommand(nullptr, 50410, Scripted::No, Confirm::Yes);
    });
    EXPECT_EQ(kind, CNetSelectDlog::kLocalNetwork);
    EXPECT_EQ(first, (std::vector<std::string> { "Annex (127.0.0.1:5435)", "Clinic (127.0.0.1:5433)",
                         "Ward/B'x; DROP TABLE (127.0.0.1:5434)" }));
    EXPECT_EQ(later, (std::vector<std::string> { "Clinic (127.0.0.1:5433)", "Ward/B'x; DROP TABLE (127.0.0.1:5434)" }));
}

// A daemon that takes the connection and never answers holds the list
// no longer than the wait for first answers (the bus would wait 25
// seconds): the announcement files stand in.
TEST_F(LocalNetworkTest, AStalledDaemonLeavesTheListToTheAnnouncements)
{
    ASSERT_TRUE(m_daemon.Publish("Clinic", 5433));
    m_daemon.Pause(true);
    RCNetworkStack::Instance().StopBrowsing();
    RCNetworkStack::Instance().Initialize(false);
    std::vector<HostInfo> hosts;
    const auto start = std::chrono::steady_clock::now();
    RCNetworkStack::Instance().GetLocalHostList(hosts);
    const auto waited = std::chrono::steady_clock::now() - start;
    m_daemon.Pause(false);
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].hostName, unistring(u"Filed"));
    EXPECT_LT(waited, std::chrono::seconds(10));
    // Answering again, the daemon's hosts come back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do
        RCNetworkStack::Instance().GetLocalHostList(hosts);
    while ((hosts.empty() || hosts[0].hostName != unistring(u"Clinic")) && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].hostName, unistring(u"Clinic"));
}

}
