// Two copies of the program on one private X server, both opening the
// primary file hosted on a server of the test's own: what one commits shows
// in the other's window, a record one edits is locked for the other, a
// stopped host is reported in both and both come back when it returns.
// Everything is read from outside: windows through the X server, alerts
// by their text, what was committed from the server itself.
#include "MenuChoice.h"
#include "ProgramLaunch.h"
#include "ScreenshotRegion.h"
#include "StratumFixture.h"
#include "XServer.h"

#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBUserAccountCatalog.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

using namespace tn::test;

// The engine tests' fixture comes along for its server; its file cases do not.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StratumFileTest);

namespace {

using Vireo::DBAuthenticationInfo;

// Hang guards only: a loaded machine starts and answers slowly (beside
// a full build and stress-ng, the certificate alert once took three
// minutes to show).
constexpr double kWait = 300;

bool WaitFor(const std::function<bool()>& condition, double seconds = kWait)
{
    return WaitUntil(condition, seconds, 0.2);
}

std::string Shot(const std::string& name) { return std::string(TN_SCREENSHOT_DIR) + "/" + name; }

// The patient form's last-name field, from the window's top left: under
// the menu bar (25) and the window's top area (78), 80 into the layout.
constexpr int kFieldX = 150, kFieldY = 25 + 78 + 80, kFieldWidth = 330, kFieldHeight = 20;
// A click past the field's text puts the insertion point at its end.
constexpr int kFieldClickX = 390;

// One copy of the program in a folder of its own, over its own home.
class Client {
public:
    Client(const std::string& name, const XServer& server) : m_name(name), m_display(server.display())
    {
        const std::filesystem::path home = m_dir / "home";
        std::filesystem::create_directories(home);
        // Settings and the key store of its own.
        std::vector<std::string> environment = ProgramEnvironment(home);
        environment.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
        environment.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
        m_program = LinkProgram(m_dir.path());
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_dir / std::filesystem::path(TN_PRIMARY_FILE).filename());
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { m_program.string() }, m_display,
            environment);
    }

    bool running() { return m_child->started() && !m_child->poll(); }
    const std::string& name() const { return m_name; }

    bool xdotool(std::vector<std::string> commands) const
    {
        commands.insert(commands.begin(), "xdotool");
        return RunToEnd(commands, m_display) == 0;
    }

    // The program's visible windows with their titles.
    std::vector<std::pair<unsigned long, std::string>> windows() const
    {
        std::string out;
        RunToEnd({ "xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(m_child->pid()) }, m_display,
            &out);
        std::vector<std::pair<unsigned long, std::string>> found;
        std::istringstream in(out);
        for (unsigned long id = 0; in >> id;) {
            std::string title;
            RunToEnd({ "xdotool", "getwindowname", std::to_string(id) }, m_display, &title);
            while (!title.empty() && title.back() == '\n')
                title.pop_back();
            found.push_back({ id, title });
        }
        return found;
    }

    // A visible window of that title that is none of the known ones, once
    // there is one; 0 when none comes while the program runs.
    unsigned long waitForWindow(const std::string& title, const std::vector<unsigned long>& known = {})
    {
        unsigned long found = 0;
        WaitFor([&] {
            // Of the windows of that title, the one that is more than a
            // placeholder.
            for (const auto& [id, t] : windows())
                if (t == title && std::find(known.begin(), known.end(), id) == known.end() && area(id) > 100 * 100)
                    found = id;
            return found || !running();
        });
        return found;
    }

    long area(unsigned long window) const
    {
        std::string geometry;
        RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(window) }, m_display, &geometry);
        const size_t w = geometry.find("WIDTH="), h = geometry.find("HEIGHT=");
        return w == std::string::npos || h == std::string::npos
            ? 0
            : std::atol(geometry.c_str() + w + 6) * std::atol(geometry.c_str() + h + 7);
    }

    // The window's pixels as the screen shows them: it is raised first, as
    // the other program's windows (raised when they are shown again) may
    // lie over it, and there is no window manager to keep them apart.
    bool shoot(unsigned long window, const std::string& png) const
    {
        for (const auto& [id, title] : windows())
            if (id == window)
                return xdotool({ "windowraise", std::to_string(window) })
                    && RunToEnd({ "import", "-window", std::to_string(window), png }, m_display) == 0;
        return false;
    }

    // The window's text as read off its pixels (enlarged for the reader).
    std::string text(unsigned long window, const std::string& shotName) const
    {
        const std::string png = Shot(m_name + shotName), big = png + ".large.png";
        if (!shoot(window, png)
            || RunToEnd({ "convert", png, "-resize", "300%", "-colorspace", "Gray", big }, m_display) != 0)
            return {};
        std::string out;
        RunToEnd({ "tesseract", big, "stdout" }, m_display, &out);
        return out;
    }

    // A window of the program titled as its alerts are, other than the
    // known ones, whose read text holds the words; 0 when none comes.
    unsigned long waitForAlert(const std::string& words, const std::vector<unsigned long>& known,
        const std::string& shotName, std::string* seen = nullptr)
    {
        unsigned long found = 0;
        WaitFor([&] {
            for (const auto& [id, title] : windows()) {
                if (title != "Tablinum Nova" || std::find(known.begin(), known.end(), id) != known.end())
                    continue;
                const std::string t = text(id, shotName);
                if (seen && !t.empty())
                    *seen = t;
                if (t.find(words) != std::string::npos)
                    found = id;
            }
            return found || !running();
        });
        return found;
    }

    // The last-name field's pixels once the condition holds; empty when it
    // never does while the program runs.
    std::string waitForField(unsigned long window, const std::function<bool(const std::string&)>& condition,
        double seconds = kWait)
    {
        return waitForPixels(window, kFieldX, kFieldY, kFieldWidth, kFieldHeight, "Field.png", condition, seconds);
    }

    // The same for a rectangle of any of its windows.
    std::string waitForPixels(unsigned long window, int x, int y, int width, int height, const std::string& shotName,
        const std::function<bool(const std::string&)>& condition, double seconds = kWait)
    {
        const std::string png = Shot(m_name + shotName);
        std::string now;
        const bool held = WaitFor([&] {
            now = shoot(window, png) ? Region(png, x, y, width, height) : std::string();
            return (!now.empty() && condition(now)) || !running();
        }, seconds);
        return held && !now.empty() && condition(now) ? now : std::string();
    }

    // File > Open Remote, the file's path typed, the host's certificate
    // trusted, the account's login: the hosted file's window, or 0.
    unsigned long openRemote(unsigned long primary, const std::string& path, const std::string& account,
        const std::string& password)
    {
        // File is the second title of the menu bar, Open Remote the fourth
        // row of its menu (rows 25 points high), under Open.
        const std::string id = std::to_string(primary);
        unsigned long menu = 0;
        const auto shownMenu = [&] {
            for (const auto& [w, t] : windows())
                if (w != primary)
                    menu = w;
            return menu != 0;
        };
        // A click that came before the window took clicks is made again;
        // one that opened the menu late is not undone by another.
        WaitFor([&] {
            if (shownMenu() || !running())
                return true;
            // The other program's windows may lie over this one.
            xdotool({ "windowraise", id, "mousemove", "--window", id, "132", "12", "click", "1" });
            return WaitFor(shownMenu, 3);
        });
        m_step = "the File menu";
        if (!menu)
            return 0;
        const std::string chosen = ChooseMenuRow(m_display, menu, 87, 62, Shot(m_name + "FileMenu.png"),
            [&](unsigned long w, const std::string& png) { return shoot(w, png); }, [&] { return !running(); }, 80, kWait);
        if (!chosen.empty()) {
            m_step = "File > Open Remote: " + chosen;
            return 0;
        }
        m_step = "the Open Remote dialog";
        const unsigned long dialog = waitForWindow("Open Remote File");
        // The Network File Path field's row (a dialog has no menu bar);
        // Return opens. The other program's window may have come over the
        // dialog and taken the keys: it is raised and focused, and the field
        // is drawn before the click and shows the path before Return. Keys
        // that do not show are typed again over what they left.
        const auto pathRow = [&](const std::function<bool(const std::string&)>& condition, double seconds = kWait) {
            return waitForPixels(dialog, 10, 336, 520, 18, "PathField.png", condition, seconds);
        };
        const auto drawn = [](const std::string& pixels) {
            return pixels.find_first_not_of(pixels.substr(0, 4)) != std::string::npos;
        };
        std::string row;
        if (!dialog || !xdotool({ "windowraise", std::to_string(dialog) }) || (row = pathRow(drawn)).empty()
            || !WaitFor([&] {
                   if (!running())
                       return true;
                   // The keys go to the window with the server's focus, which
                   // the other program takes when it shows a window.
                   xdotool({ "windowraise", std::to_string(dialog), "windowfocus", "--sync", std::to_string(dialog),
                       "mousemove", "--window", std::to_string(dialog), "300", "345", "click", "1", "key", "ctrl+a",
                       "type", "--delay", "30", path });
                   std::string last;
                   return !pathRow(
                       [&](const std::string& now) {
                           const bool settled = now != row && now == last;
                           last = now;
                           return settled;
                       },
                       30)
                               .empty();
               })
            || !xdotool({ "windowfocus", "--sync", std::to_string(dialog), "key", "Return" }))
            return 0;
        // The certificate alert (no menu bar above it): always trust it for
        // this host (the box at 28 by 134), and connect (395 by 175).
        m_step = "the certificate alert";
        const unsigned long alert = waitForAlert("could not be verified", { primary, dialog }, "Certificate.png");
        // The box shows it is ticked before Connect is clicked; a click whose
        // tool failed is given again, one that came is never doubled (it
        // would take the tick off).
        const auto box = [&](const std::function<bool(const std::string&)>& condition, double seconds = kWait) {
            return waitForPixels(alert, 15, 122, 30, 24, "CertificateBox.png", condition, seconds);
        };
        const std::string unticked = alert ? box([](const std::string&) { return true; }) : std::string();
        m_step = "the certificate alert's box to show ticked";
        if (unticked.empty()
            || !WaitFor([&] {
                   return xdotool({ "windowraise", std::to_string(alert), "mousemove", "--window",
                              std::to_string(alert), "28", "134", "click", "1" })
                       || !running();
               })
            || box([&](const std::string& now) { return now != unticked; }).empty())
            return 0;
        m_step = "Connect to close the certificate alert";
        const auto alertShown = [&] {
            for (const auto& [id, title] : windows())
                if (id == alert)
                    return true;
            return false;
        };
        if (!WaitFor([&] {
                if (!alertShown() || !running())
                    return true;
                xdotool({ "windowraise", std::to_string(alert), "mousemove", "--window", std::to_string(alert), "395",
                    "175", "click", "1" });
                return WaitFor([&] { return !alertShown(); }, 30);
            }))
            return 0;
        const std::string stem = path.substr(path.rfind('/') + 1);
        m_step = "the login";
        const unsigned long login = waitForWindow("Open " + stem);
        if (!login
            || !xdotool({ "windowraise", std::to_string(login), "windowfocus", "--sync", std::to_string(login),
                "mousemove", "--window", std::to_string(login), "275", "112", "click", "1", "key", "--repeat", "20",
                "--delay", "20", "BackSpace", "type", "--delay", "30", account })
            || !xdotool({ "windowraise", std::to_string(login), "mousemove", "--window", std::to_string(login), "275",
                "143", "click", "1",
                "key", "--repeat", "20", "--delay", "20", "BackSpace", "type", "--delay", "30", password })
            || !shoot(login, Shot(m_name + "Login.png")) || !xdotool({ "key", "Return" }))
            return 0;
        m_step = "the hosted file's window";
        return waitForWindow(stem, { primary });
    }

    // The step that openRemote() did not get past, with a screenshot of
    // the whole screen for the record.
    std::string step() const
    {
        const std::string png = Shot(m_name + "Stopped.png");
        RunToEnd({ "import", "-window", "root", png }, m_display);
        return m_step + " (" + png + ")";
    }

    void terminate() { m_child->terminate(); }

private:
    std::string m_name;
    std::string m_display;
    std::string m_step;
    TempDir m_dir;
    std::filesystem::path m_program;
    std::unique_ptr<ChildProcess> m_child;
};

// The hosted database's data as the server's administrator dumps it.
std::string Committed(const TestHost& host, const std::string& database)
{
    std::string out;
    RunToEnd({ "pg_dump", "--data-only", "-h", host.adminAddress.host, "-p", std::to_string(host.address.port), "-U",
                 "postgres", "-d", database },
        ":0", &out);
    return out;
}

// How many of the database's accounts have a session of the program on the server.
int ProgramSessions(const TestHost& host, const std::string& database)
{
    std::string out;
    RunToEnd({ "psql", "-h", host.adminAddress.host, "-p", std::to_string(host.address.port), "-U", "postgres", "-d",
                 database, "-qAt", "-c",
                 "SELECT count(DISTINCT usename) FROM pg_stat_activity WHERE datname = current_database()"
                 " AND application_name = 'Tablinum Nova'" },
        ":0", &out);
    return std::atoi(out.c_str());
}

TEST(HostedProgramTest, TwoProgramsShareTheHostedPrimaryFileAndComeBackAfterTheHostStops)
{
    // The server speaks TLS with a throw-away authority the programs do not
    // know: each accepts its certificate through the certificate alert.
    setenv("PGSERVER_TLS", "1", 1);
    PrivateHost server;
    const TestHost* host = server.Get();
    if (!host)
        GTEST_SKIP() << "the test's own database server did not start (TN_PGSERVER, package postgresql)";
    // Room for the two hosted windows side by side: a window another lies
    // over cannot be shot.
    XServer x(1600, 1280);
    ASSERT_TRUE(x.running()) << x.error();
    for (const char* tool : { "tesseract", "pg_dump", "psql" })
        ASSERT_EQ(RunToEnd({ "sh", "-c", std::string("command -v ") + tool }, x.display()), 0) << tool << " is missing";

    // The primary file with a password for its full-access account and a
    // second account, hosted as "Praxis".
    TempDir dir;
    const auto local = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, local);
    const DBAuthenticationInfo admin(u"Admin", u"pr4xis");
    {
        Vireo::DBSession session;
        Vireo::DBFileUserPtr user;
        ASSERT_FALSE(session.OpenFileUser(user, { local }, nullptr, DBAuthenticationInfo(u"Admin", u"")));
        Vireo::DBUserAccountCatalog accounts(user->GetFile());
        ASSERT_FALSE(accounts.SetPassword(u"Admin", admin.GetPassword()));
        ASSERT_FALSE(accounts.CreateAccount(u"Frontdesk", u"d3sk", Vireo::KIndex));
        session.CloseFileUser(user);
    }
    const std::string database = "Praxis";
    Vireo::DBError uploaded = Vireo::DBHostTransfer::Upload(local, host->adminAddress, host->admin, database, admin);
    ASSERT_FALSE(uploaded) << Describe(uploaded);
    Vireo::DBError login = Vireo::DBHostTransfer::SetLogin(host->adminAddress, host->admin, database,
        DBAuthenticationInfo(u"Frontdesk", u"d3sk"));
    ASSERT_FALSE(login) << Describe(login);
    const std::string path = "tnnet:/localhost:" + std::to_string(host->address.port) + "/" + database;

    Client a("ClientA", x), b("ClientB", x);
    const unsigned long primaryA = a.waitForWindow("Praxis"), primaryB = b.waitForWindow("Praxis");
    ASSERT_NE(primaryA, 0ul) << "the first program shows no window";
    ASSERT_NE(primaryB, 0ul) << "the second program shows no window";
    // The two programs' windows apart in the screen's lower half; their
    // dialogs open above them.
    ASSERT_TRUE(a.xdotool({ "windowmove", "--sync", std::to_string(primaryA), "0", "660" }));
    ASSERT_TRUE(b.xdotool({ "windowmove", "--sync", std::to_string(primaryB), "820", "660" }));
    const unsigned long windowA = a.openRemote(primaryA, path, "Admin", "pr4xis");
    ASSERT_NE(windowA, 0ul) << "the first program does not open the hosted file: " << a.step();
    const unsigned long windowB = b.openRemote(primaryB, path, "Frontdesk", "d3sk");
    ASSERT_NE(windowB, 0ul) << "the second program does not open the hosted file: " << b.step();
    EXPECT_TRUE(WaitFor([&] { return ProgramSessions(*host, database) == 2; })) << "both accounts on the host";
    ASSERT_TRUE(a.xdotool({ "windowmove", "--sync", std::to_string(windowA), "0", "0" }));
    ASSERT_TRUE(b.xdotool({ "windowmove", "--sync", std::to_string(windowB), "820", "660" }));

    // A click past the last name's text, for typing at its end.
    const auto clickField = [](Client& c, unsigned long window) {
        const std::string id = std::to_string(window);
        return c.xdotool({ "windowraise", id, "windowfocus", "--sync", id, "mousemove", "--window", id,
            std::to_string(kFieldClickX), std::to_string(kFieldY + 10), "click", "1" });
    };
    // A's last name replaced and committed (Enter on the keypad): what
    // went wrong, or nothing once the host has it.
    const auto commitLastName = [&](const std::string& name) -> std::string {
        const std::string before = a.waitForField(windowA, [](const std::string&) { return true; });
        if (before.empty() || !clickField(a, windowA)
            || a.waitForField(windowA, [&](const std::string& now) { return now != before; }).empty())
            return "the click does not enter the first window's field";
        if (!a.xdotool({ "key", "--repeat", "12", "--delay", "30", "BackSpace" })
            || !a.xdotool({ "type", "--delay", "30", name }) || !a.xdotool({ "key", "KP_Enter" }))
            return "the keys do not reach the first window";
        if (!WaitFor([&] { return Committed(*host, database).find(name) != std::string::npos; }))
            return name + " is not committed on the host";
        return {};
    };
    // Once A has left the field, both windows show its new value alike.
    const auto bothShow = [&](const std::string& old) {
        std::string shownA;
        return WaitFor([&] {
            shownA = a.waitForField(windowA, [&](const std::string& now) { return now != old; });
            return !shownA.empty()
                && !b.waitForField(windowB, [&](const std::string& now) { return now == shownA; }, 1).empty();
        });
    };

    // An edit committed in A shows in B's window with nobody touching B.
    const std::string first = b.waitForField(windowB, [](const std::string&) { return true; });
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(a.waitForField(windowA, [&](const std::string& now) { return now == first; }).empty())
        << "both windows show the same record";
    ASSERT_EQ(commitLastName("Brandt"), "");
    EXPECT_TRUE(bothShow(first)) << "the second window does not show the committed edit";
    const std::string committed = b.waitForField(windowB, [](const std::string&) { return true; });

    // B starts editing the record: A is told that Frontdesk holds it.
    ASSERT_TRUE(clickField(b, windowB));
    ASSERT_FALSE(b.waitForField(windowB, [&](const std::string& now) { return now != committed; }).empty())
        << "the click does not enter the second window's field";
    ASSERT_TRUE(b.xdotool({ "type", "--delay", "30", "x" }));
    ASSERT_TRUE(clickField(a, windowA));
    ASSERT_TRUE(a.xdotool({ "type", "--delay", "30", "y" }));
    const unsigned long locked = a.waitForWindow("Record in use");
    ASSERT_NE(locked, 0ul) << "the first program does not say that the record is in use";
    // Read from whichever dialog shows: one whose count-down ended is
    // followed by another.
    std::string lockText;
    WaitFor([&] {
        const unsigned long shown = a.waitForWindow("Record in use");
        lockText = shown ? a.text(shown, "Locked.png") : std::string();
        return lockText.find("Frontdesk") != std::string::npos || !a.running();
    });
    EXPECT_NE(lockText.find("being used by another user"), std::string::npos) << lockText;
    EXPECT_NE(lockText.find("Frontdesk"), std::string::npos) << "the holder's account: " << lockText;
    // Cancel, and the dialog goes. When its count-down ends first, the
    // edit is tried again and a new dialog of the same title shows: Cancel
    // is clicked in whichever is shown until none is.
    EXPECT_TRUE(WaitFor([&] {
        bool shown = false;
        for (const auto& [id, title] : a.windows())
            if (title == "Record in use" && a.area(id) > 100 * 100) {
                shown = true;
                a.xdotool({ "mousemove", "--window", std::to_string(id), "255", "279", "click", "1" });
            }
        return !shown;
    })) << "the dialog stays";

    // The host stops: both programs say so.
    std::string seen;
    ASSERT_TRUE(server.Halt());
    for (Client* c : { &a, &b }) {
        const unsigned long primary = c == &a ? primaryA : primaryB, window = c == &a ? windowA : windowB;
        const unsigned long lost = c->waitForAlert("host closed the connection", { primary, window }, "Lost.png", &seen);
        ASSERT_NE(lost, 0ul) << c->name() << " shows no lost connection; last read: " << seen;
        ASSERT_TRUE(c->xdotool({ "windowfocus", "--sync", std::to_string(lost), "key", "Return" }));
        ASSERT_NE(c->waitForWindow("Connection Lost"), 0ul) << c->name() << " offers no reconnection";
    }

    // It comes back: both reconnect from the connection-lost dialog, and
    // the committed edit is still there.
    ASSERT_TRUE(server.Resume());
    for (Client* c : { &a, &b }) {
        const unsigned long dialog = c->waitForWindow("Connection Lost");
        if (dialog) {
            ASSERT_TRUE(c->xdotool({ "windowfocus", "--sync", std::to_string(dialog), "key", "Return" }));
        }
    }
    EXPECT_TRUE(WaitFor([&] { return ProgramSessions(*host, database) == 2; })) << "both programs are back on the host";
    const std::string after = Committed(*host, database);
    EXPECT_NE(after.find("Brandt"), std::string::npos) << "the committed edit is lost";
    EXPECT_EQ(after.find("Brandtx"), std::string::npos) << "the second program's open edit was committed";
    EXPECT_FALSE(b.waitForField(windowB, [&](const std::string& now) { return now == committed; }).empty())
        << "the second window does not show the committed value after reconnecting";
    // Both sessions work again: the record is free, A's next edit is
    // committed and shows in B.
    ASSERT_EQ(commitLastName("Brenner"), "") << "after reconnecting";
    EXPECT_TRUE(bothShow(committed)) << "the second window does not show the edit made after reconnecting";
    a.terminate();
    b.terminate();
}

}
