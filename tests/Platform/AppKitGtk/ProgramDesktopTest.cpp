// The program on a private X server as a person meets it: its dialogs
// closed by their frame, quitting, resizing, record keys. Every wait is on
// a condition, with a limit of generous seconds.
#include "MenuChoice.h"
#include "ProgramLaunch.h"
#include "ScreenshotRegion.h"
#include "WindowCloseRequest.h"
#include "XServer.h"

#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace tn::test;

namespace {

// GTK's menu bar above the window's content, in the default theme at the
// test server's scale.
constexpr int kMenuBarHeight = 25;
// The document window's area above its layout: the toolbar (38) and the
// status area (40).
constexpr int kTopArea = 78;
// The middles of the application menu's items About, Preferences and Quit,
// from the top of the menu's window.
constexpr int kAboutItem = 12, kPreferencesItem = 63, kQuitItem = 89;

std::string Screenshot(const std::string& name)
{
    std::filesystem::path folder = TN_SCREENSHOT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

// True once the condition holds, false when the seconds pass first. The
// step between tries is no wait on the program, only a pause between looks.
bool WaitFor(const std::function<bool()>& condition, double seconds = 60)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The share of pixels unlike the first one: a blank window has none.
double VariedShare(const std::string& png)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    double share = 0;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(shot), height = cairo_image_surface_get_height(shot);
        const int stride = cairo_image_surface_get_stride(shot);
        const unsigned char* data = cairo_image_surface_get_data(shot);
        const uint32_t first = *reinterpret_cast<const uint32_t*>(data);
        long varied = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                varied += reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] != first;
        share = width && height ? double(varied) / (double(width) * height) : 0;
    }
    cairo_surface_destroy(shot);
    return share;
}

// Whether a pixel of row y within the last columns of the screenshot
// differs from the row's last pixel: something is drawn there.
bool DrawnNearRightEdge(const std::string& png, int y, int columns)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    bool drawn = false;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && y < cairo_image_surface_get_height(shot)) {
        const int width = cairo_image_surface_get_width(shot);
        const auto* row = reinterpret_cast<const uint32_t*>(
            cairo_image_surface_get_data(shot) + size_t(y) * cairo_image_surface_get_stride(shot));
        for (int x = std::max(0, width - columns); x < width - 1 && !drawn; ++x)
            drawn = row[x] != row[width - 1];
    }
    cairo_surface_destroy(shot);
    return drawn;
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class ProgramDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        m_program = LinkProgram(m_dir.path());
        m_file = m_dir / std::filesystem::path(TN_PRIMARY_FILE).filename().string();
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_file);
    }

    // Starts the program and waits for its document window to be drawn.
    unsigned long startAndWait(const std::string& shotName)
    {
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { m_program.string() }, m_server.display(),
            ProgramEnvironment(m_dir.path()));
        if (!m_child->started())
            return 0;
        unsigned long window = 0;
        const std::string shot = Screenshot(shotName);
        WaitFor([&] {
            window = largestWindow();
            return (window && shoot(window, shot) && VariedShare(shot) > 0.02) || m_child->poll();
        }, 240);
        return m_child->poll() ? 0 : window;
    }

    bool xdotool(const std::vector<std::string>& commands)
    {
        std::vector<std::string> argv { "xdotool" };
        argv.insert(argv.end(), commands.begin(), commands.end());
        return RunToEnd(argv, m_server.display()) == 0;
    }

    std::vector<unsigned long> visibleWindows(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> argv { "xdotool", "search", "--all", "--onlyvisible", "--pid",
            std::to_string(m_child->pid()) };
        argv.insert(argv.end(), extra.begin(), extra.end());
        std::string out;
        RunToEnd(argv, m_server.display(), &out);
        std::istringstream in(out);
        std::vector<unsigned long> ids;
        for (unsigned long id = 0; in >> id;)
            ids.push_back(id);
        return ids;
    }

    Geometry geometry(unsigned long window)
    {
        std::string out;
        RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(window) }, m_server.display(), &out);
        Geometry g;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const auto value = [&](const char* name) { return std::atoi(line.c_str() + std::strlen(name)); };
            if (line.rfind("X=", 0) == 0)
                g.x = value("X=");
            else if (line.rfind("Y=", 0) == 0)
                g.y = value("Y=");
            else if (line.rfind("WIDTH=", 0) == 0)
                g.width = value("WIDTH=");
            else if (line.rfind("HEIGHT=", 0) == 0)
                g.height = value("HEIGHT=");
        }
        return g;
    }

    // The program's largest visible window of more than a placeholder's size.
    unsigned long largestWindow()
    {
        unsigned long largest = 0;
        long largestArea = 100 * 100;
        for (unsigned long id : visibleWindows()) {
            const Geometry g = geometry(id);
            if (long(g.width) * g.height > largestArea) {
                largestArea = long(g.width) * g.height;
                largest = id;
            }
        }
        return largest;
    }

    // A screenshot of the window while it is shown (the tool waits for ever
    // on a window that is gone).
    bool shoot(unsigned long window, const std::string& shot)
    {
        bool shown = false;
        for (unsigned long id : visibleWindows())
            shown = shown || id == window;
        return shown && RunToEnd({ "import", "-window", std::to_string(window), shot }, m_server.display()) == 0;
    }

    unsigned long titled(const std::string& title)
    {
        const std::vector<unsigned long> ids = visibleWindows({ "--name", "^" + title + "$" });
        return ids.empty() ? 0 : ids.front();
    }

    unsigned long waitForTitled(const std::string& title)
    {
        unsigned long id = 0;
        WaitFor([&] { return (id = titled(title)) != 0 || m_child->poll(); });
        return id;
    }

    // Clicks the menu bar's title at x, then chooses the menu's item in the
    // row centred at y once it and the enabled row at otherY have shown
    // highlighted; empty when the menu closed on the click, else the step
    // that did not come. A menu bar the program rebuilds just then closes
    // the menu: the title is clicked again.
    std::string chooseMenuItem(unsigned long window, int x, int y, int otherY)
    {
        unsigned long menu = 0;
        for (int tries = 0; tries < 5 && !menu && !m_child->poll(); ++tries) {
            if (!xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(x), "12", "click", "1" }))
                return "the click on the menu bar";
            WaitFor([&] {
                for (unsigned long id : visibleWindows())
                    if (id != window && geometry(id).height > 20)
                        menu = id;
                return menu != 0 || m_child->poll();
            }, 10);
        }
        if (!menu)
            return "the menu to open";
        return ChooseMenuRow(m_server.display(), menu, y, otherY, (m_dir / "menu.png").string(),
            [&](unsigned long w, const std::string& shot) { return shoot(w, shot); }, [&] { return m_child->poll(); });
    }

    bool closeByFrame(unsigned long window) { return RequestWindowClose(m_server.display(), window); }

    // A window of the program other than the given one that shows, such as
    // an open menu; 0 when none comes while the program runs.
    unsigned long waitForOtherWindow(unsigned long window)
    {
        unsigned long other = 0;
        WaitFor([&] {
            for (unsigned long id : visibleWindows())
                if (id != window && geometry(id).height > 20)
                    other = id;
            return other != 0 || m_child->poll();
        });
        return other;
    }

    // Whether the program shows no window but the given one.
    bool onlyWindowShown(unsigned long window)
    {
        for (unsigned long id : visibleWindows())
            if (id != window && geometry(id).height > 20)
                return false;
        return true;
    }

    // The file's dump once it holds the text, or the last one read.
    std::string waitForStored(const std::string& text)
    {
        std::string dump;
        WaitFor([&] {
            dump.clear();
            RunToEnd({ "sqlite3", m_file.string(), ".dump" }, m_server.display(), &dump);
            return dump.find(text) != std::string::npos || m_child->poll();
        });
        return dump;
    }

    // The Patient Form's last-name field: a click past its text, and a wait
    // for the field to show that it is entered.
    bool enterLastName(unsigned long window)
    {
        const int top = kMenuBarHeight + kTopArea + 80;
        const std::string shot = Screenshot("DesktopEnterField.png");
        std::string before;
        if (!WaitFor([&] { return shoot(window, shot) && !(before = Region(shot, 160, top, 240, 20)).empty(); }))
            return false;
        if (!xdotool({ "mousemove", "--window", std::to_string(window), "390", std::to_string(top + 10), "click", "1" }))
            return false;
        return WaitFor([&] {
            if (!shoot(window, shot))
                return false;
            const std::string now = Region(shot, 160, top, 240, 20);
            return !now.empty() && now != before;
        });
    }

    // Types the value over the last name and commits it with keypad Enter.
    bool typeLastName(unsigned long window, const std::string& value)
    {
        return enterLastName(window) && xdotool({ "key", "ctrl+a" })
            && xdotool({ "type", "--delay", "30", value }) && xdotool({ "key", "KP_Enter" });
    }

    // Whether the program ends within the seconds; its status is kept.
    bool waitForExit(double seconds) { return WaitFor([&] { return m_child->poll(); }, seconds); }

    XServer m_server { 1600, 1000 };
    TempDir m_dir;
    std::filesystem::path m_program;
    std::filesystem::path m_file;
    std::unique_ptr<ChildProcess> m_child;
};

TEST_F(ProgramDesktopTest, AboutClosedByItsFrameOrByEscapeLeavesTheProgramUsable)
{
    const unsigned long window = startAndWait("DesktopAbout.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_EQ(chooseMenuItem(window, 40, kAboutItem, kPreferencesItem), "") << "the application menu's About";
    unsigned long about = waitForTitled("About");
    ASSERT_NE(about, 0ul) << "About does not open";
    ASSERT_TRUE(closeByFrame(about));
    EXPECT_TRUE(WaitFor([&] { return titled("About") == 0; })) << "About stays after its frame closes it";

    // Preferences opens: About's modal run has ended. Its frame closes it too.
    ASSERT_EQ(chooseMenuItem(window, 40, kPreferencesItem, kAboutItem), "") << "the application menu's Preferences";
    const unsigned long preferences = waitForTitled("Preferences");
    ASSERT_NE(preferences, 0ul) << "Preferences does not open after About";
    ASSERT_TRUE(closeByFrame(preferences));
    EXPECT_TRUE(WaitFor([&] { return titled("Preferences") == 0; })) << "Preferences stays after its frame closes it";

    // A second About opens, and Escape closes it.
    ASSERT_EQ(chooseMenuItem(window, 40, kAboutItem, kPreferencesItem), "") << "the application menu's About";
    about = waitForTitled("About");
    ASSERT_NE(about, 0ul) << "a second About does not open";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(about), "key", "Escape" }));
    EXPECT_TRUE(WaitFor([&] { return titled("About") == 0; })) << "Escape does not close About";

    // The document window takes typing again, and the value is stored.
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window) }));
    ASSERT_TRUE(typeLastName(window, "Aboutsen"));
    EXPECT_NE(waitForStored("'Aboutsen'").find("'Aboutsen'"), std::string::npos) << "the document window takes no typing";
    m_child->terminate();
}

// Quitting after an edit saves it and ends the program cleanly, through
// the key and through the menu.
TEST_F(ProgramDesktopTest, QuittingSavesAndExitsWithStatusZero)
{
    struct Way {
        const char* name;
        const char* value;
        // Empty once the way is taken, else the step that did not come.
        std::function<std::string(unsigned long)> quit;
    };
    const Way ways[] = {
        { "Ctrl+Q", "Quitkey", [&](unsigned long w) {
             return xdotool({ "windowfocus", "--sync", std::to_string(w), "key", "ctrl+q" }) ? "" : "the key";
         } },
        { "menu", "Quitmenu", [&](unsigned long w) { return chooseMenuItem(w, 40, kQuitItem, kPreferencesItem); } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove(m_file);
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_file);
        const unsigned long window = startAndWait("DesktopQuit.png");
        ASSERT_NE(window, 0ul) << "no window of the primary file";
        ASSERT_TRUE(typeLastName(window, way.value));
        ASSERT_NE(waitForStored(way.value).find(way.value), std::string::npos);
        ASSERT_EQ(way.quit(window), "");
        ASSERT_TRUE(waitForExit(120)) << "the program does not end";
        EXPECT_EQ(m_child->exitStatus(), 0);
        std::string dump;
        RunToEnd({ "sqlite3", m_file.string(), ".dump" }, m_server.display(), &dump);
        EXPECT_NE(dump.find(way.value), std::string::npos) << "the edit is not in the file after quitting";
    }
}

// The window's content follows its size: the toolbar stays at the top and
// spans the width, the layout stays under it where it was, and a click
// lands in the field drawn there.
TEST_F(ProgramDesktopTest, AResizedWindowKeepsItsToolbarAtTheTopAcrossItsWidthAndItsLayoutBelow)
{
    const unsigned long window = startAndWait("DesktopResize.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("DesktopResize.png");
    const int fieldTop = kMenuBarHeight + kTopArea + 80, toolbarMiddle = kMenuBarHeight + 19;
    ASSERT_TRUE(shoot(window, shot));
    const std::string field = Region(shot, 160, fieldTop, 100, 20);
    ASSERT_FALSE(field.empty());
    struct Size {
        int width, height;
    };
    for (const Size size : { Size { 300, 250 }, Size { 1200, 800 } }) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_TRUE(xdotool({ "windowsize", std::to_string(window), std::to_string(size.width), std::to_string(size.height) }));
        EXPECT_TRUE(WaitFor([&] {
            const Geometry g = geometry(window);
            return (g.width == size.width && g.height == size.height && shoot(window, shot)
                       && DrawnNearRightEdge(shot, toolbarMiddle, 40)
                       && Region(shot, 160, fieldTop, 100, 20) == field)
                || m_child->poll();
        })) << "the toolbar does not reach the right edge, or the layout moved";
    }
    ASSERT_TRUE(typeLastName(window, "Resized"));
    EXPECT_NE(waitForStored("'Resized'").find("'Resized'"), std::string::npos) << "the click missed the field";
    m_child->terminate();
}

// A program dialog has no menu bar of its own (its top is not the document
// window's menu bar), and Select All in its input selects the text there,
// so what is typed next replaces it.
TEST_F(ProgramDesktopTest, ACustomDialogHasNoMenuBarAndSelectAllInItsInputSelectsItsText)
{
    const unsigned long window = startAndWait("DesktopDialog.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("DesktopDialog.png");
    ASSERT_TRUE(shoot(window, shot));
    const std::string menuBar = Region(shot, 0, 0, 200, kMenuBarHeight);
    ASSERT_FALSE(menuBar.empty());
    // The file's fourth script: a dialog with one input for the phone number.
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+4" }));
    const unsigned long dialog = waitForTitled("Phone Number");
    ASSERT_NE(dialog, 0ul) << "no custom dialog";
    const std::string dialogShot = Screenshot("DesktopDialogInput.png");
    ASSERT_TRUE(WaitFor([&] { return shoot(dialog, dialogShot) && VariedShare(dialogShot) > 0.02; }));
    EXPECT_NE(Region(dialogShot, 0, 0, 200, kMenuBarHeight), menuBar) << "the dialog carries the menu bar";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(dialog), "type", "--delay", "30", "0221 3456" }));
    ASSERT_TRUE(xdotool({ "key", "ctrl+a", "type", "--delay", "30", "0221 99999" }));
    ASSERT_TRUE(xdotool({ "key", "Return" }));
    const std::string dump = waitForStored("0221 99999'");
    EXPECT_NE(dump.find("'0221 99999'"), std::string::npos) << "Select All left text before the typed number";
    EXPECT_EQ(dump.find("0221 34560221"), std::string::npos);
    m_child->terminate();
}

// Ctrl+Down and Ctrl+Up go to the next and the previous record, from the
// layout and from inside a field alike; what is typed then goes into the
// record gone to.
TEST_F(ProgramDesktopTest, CtrlDownAndCtrlUpGoToTheNextAndThePreviousRecord)
{
    const unsigned long window = startAndWait("DesktopRecordKeys.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("DesktopRecordKeys.png");
    const int fieldTop = kMenuBarHeight + kTopArea + 80;
    // What is seen of a record: the status area's record number, the layout's
    // header (which a scrolled view moves) and the last name.
    struct Seen {
        std::string number, header, lastName;
    };
    auto look = [&] {
        Seen seen;
        if (shoot(window, shot)) {
            seen.number = Region(shot, 0, kMenuBarHeight + 38, 50, 40);
            seen.header = Region(shot, 0, kMenuBarHeight + kTopArea, 200, 40);
            seen.lastName = Region(shot, 160, fieldTop, 240, 20);
        }
        return seen;
    };
    Seen first;
    ASSERT_TRUE(WaitFor([&] { return !(first = look()).lastName.empty(); }));
    const std::string id = std::to_string(window);

    Seen second;
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", id, "key", "ctrl+Down" }));
    EXPECT_TRUE(WaitFor([&] {
        second = look();
        return (!second.number.empty() && second.number != first.number && second.header == first.header
                   && second.lastName != first.lastName)
            || m_child->poll();
    })) << "Ctrl+Down does not go to the next record";
    ASSERT_TRUE(xdotool({ "key", "ctrl+Up" }));
    EXPECT_TRUE(WaitFor([&] {
        const Seen now = look();
        return (now.number == first.number && now.lastName == first.lastName) || m_child->poll();
    })) << "Ctrl+Up does not go back to the first record";

    // From inside the field: the record changes and the field is left.
    ASSERT_TRUE(enterLastName(window));
    ASSERT_TRUE(xdotool({ "key", "ctrl+Down" }));
    EXPECT_TRUE(WaitFor([&] {
        const Seen now = look();
        return (now.number == second.number && now.lastName == second.lastName) || m_child->poll();
    })) << "Ctrl+Down in a field does not go to the next record";

    ASSERT_TRUE(typeLastName(window, "Zweiter"));
    const std::string dump = waitForStored("'Zweiter'");
    EXPECT_NE(dump.find("'Zweiter'"), std::string::npos);
    EXPECT_NE(dump.find("'Becker'"), std::string::npos) << "the typing went into the first record";
    m_child->terminate();
}

// The Carrier pop-up menu opens under its field, not at the pointer, and
// a second click on the field, now active, opens it again; each choice is
// the field's value.
TEST_F(ProgramDesktopTest, AValueListPopUpOpensUnderItsFieldAndAgainOnASecondClick)
{
    const unsigned long window = startAndWait("DesktopPopUp.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    // The field in the window, from the layout's 160..400 across and
    // 200..220 down.
    const int fieldLeft = 160, fieldBottom = kMenuBarHeight + kTopArea + 220, clickX = 300, clickY = fieldBottom - 10;
    // The menu's rows, from its top.
    constexpr int kRowHeight = 27, kFirstRowMiddle = 17;
    struct Choice {
        int row;
        const char* value;
    };
    for (const Choice choice : { Choice { 1, "BARMER" }, Choice { 2, "DAK" } }) {
        SCOPED_TRACE(choice.value);
        const Geometry placed = geometry(window);
        ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(clickX),
            std::to_string(clickY), "click", "1" }));
        const unsigned long menu = waitForOtherWindow(window);
        ASSERT_NE(menu, 0ul) << "the click shows no menu";
        const Geometry shown = geometry(menu);
        EXPECT_NEAR(shown.x, placed.x + fieldLeft, 6) << "the menu is not under the field's left edge";
        EXPECT_NEAR(shown.y, placed.y + fieldBottom, 6) << "the menu is not under the field";
        ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(menu), "40",
            std::to_string(kFirstRowMiddle + choice.row * kRowHeight), "click", "1" }));
        ASSERT_TRUE(WaitFor([&] { return onlyWindowShown(window); })) << "the menu stays open";
    }
    ASSERT_TRUE(xdotool({ "key", "KP_Enter" }));
    const std::string dump = waitForStored("'DAK'");
    EXPECT_NE(dump.find("'DAK'"), std::string::npos) << "the second choice is not the field's value";
    m_child->terminate();
}

}
