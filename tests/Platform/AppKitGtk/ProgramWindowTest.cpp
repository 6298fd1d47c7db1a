// The program itself on a private X server, with the presenter chosen by
// the setting, started over a copy of its primary file.
#include "MenuChoice.h"
#include "OldLayoutFile.h"
#include "ProgramLaunch.h"
#include "ScreenWord.h"
#include "ScreenshotRegion.h"
#include "XServer.h"

#include "FileLocks.h"
#include "StoredCatalogOrder.h"
#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

using namespace tn::test;

namespace {


// GTK's menu bar above the window's content, in the default theme at the
// test server's scale.
constexpr int kMenuBarHeight = 25;
// The document window's area above its layout: the toolbar (38) and the
// status area (40).
constexpr int kTopArea = 78;

// The share of pixels unlike the first one: a blank window has none.
double VariedShare(const std::string& png)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(shot) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(shot);
        return 0;
    }
    int width = cairo_image_surface_get_width(shot), height = cairo_image_surface_get_height(shot);
    int stride = cairo_image_surface_get_stride(shot);
    const unsigned char* data = cairo_image_surface_get_data(shot);
    uint32_t first = *reinterpret_cast<const uint32_t*>(data);
    long varied = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            varied += reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] != first;
    }
    cairo_surface_destroy(shot);
    return width && height ? double(varied) / (double(width) * height) : 0;
}

// The first column from fromX on, along row y of a screenshot, whose pixel
// differs from the one at fromX; -1 when there is none or no screenshot.
int FirstChangeAlongRow(const std::string& png, int fromX, int toX, int y)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    int found = -1;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && y < cairo_image_surface_get_height(shot)) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            cairo_image_surface_get_data(shot) + size_t(y) * cairo_image_surface_get_stride(shot));
        toX = std::min(toX, cairo_image_surface_get_width(shot));
        for (int x = fromX + 1; x < toX && found < 0; ++x)
            if (row[x] != row[fromX])
                found = x;
    }
    cairo_surface_destroy(shot);
    return found;
}

// The lines of text of a screenshot between two columns, top to bottom:
// for each, the darkest channel value of its ink (a label drawn enabled is
// far darker than one drawn disabled).
std::vector<int> TextLines(const std::string& png, int fromX, int toX)
{
    constexpr int kInk = 200;
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    std::vector<int> lines;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(shot);
        int stride = cairo_image_surface_get_stride(shot);
        toX = std::min(toX, cairo_image_surface_get_width(shot));
        bool inLine = false;
        for (int y = 0; y < cairo_image_surface_get_height(shot); ++y) {
            int darkest = 255;
            for (int x = fromX; x < toX; ++x) {
                uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
                darkest = std::min(darkest, int(std::max({ (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff })));
            }
            if (darkest < kInk && !inLine)
                lines.push_back(darkest);
            else if (darkest < kInk)
                lines.back() = std::min(lines.back(), darkest);
            inLine = darkest < kInk;
        }
    }
    cairo_surface_destroy(shot);
    return lines;
}

// The middles of the words of a strip of a screenshot, left to right: ink
// columns closer than the gap belong to one word.
std::vector<int> WordMiddles(const std::string& png, int fromY, int toY, int gap)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    std::vector<int> middles;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(shot);
        int stride = cairo_image_surface_get_stride(shot);
        int start = -1, last = -1;
        for (int x = 0; x < cairo_image_surface_get_width(shot); ++x) {
            bool ink = false;
            for (int y = fromY; y < toY && !ink; ++y) {
                uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
                ink = std::max({ (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff }) < 128;
            }
            if (!ink)
                continue;
            if (start >= 0 && x - last > gap) {
                middles.push_back((start + last) / 2);
                start = -1;
            }
            if (start < 0)
                start = x;
            last = x;
        }
        if (start >= 0)
            middles.push_back((start + last) / 2);
    }
    cairo_surface_destroy(shot);
    return middles;
}

// The rows of a screenshot holding dark ink between two columns, top to
// bottom, each as its first and last row (a label drawn disabled has none).
std::vector<std::pair<int, int>> InkRows(const std::string& png, int fromX, int toX)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    std::vector<std::pair<int, int>> rows;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(shot);
        int stride = cairo_image_surface_get_stride(shot);
        fromX = std::max(fromX, 0);
        toX = std::min(toX, cairo_image_surface_get_width(shot));
        bool inRow = false;
        for (int y = 0; y < cairo_image_surface_get_height(shot); ++y) {
            bool ink = false;
            for (int x = fromX; x < toX && !ink; ++x) {
                uint32_t p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];
                ink = std::max({ (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff }) < 128;
            }
            if (ink && !inRow)
                rows.push_back({ y, y });
            else if (ink)
                rows.back().second = y;
            inRow = ink;
        }
    }
    cairo_surface_destroy(shot);
    return rows;
}

// The longest run of dark pixels in any row of a screenshot's region (as
// Region() returns it).
int LongestDarkRun(const std::string& pixels, int width)
{
    int longest = 0;
    for (size_t row = 0; (row + 1) * size_t(width) * 4 <= pixels.size(); ++row) {
        int run = 0;
        for (int x = 0; x < width; ++x) {
            auto p = reinterpret_cast<const unsigned char*>(pixels.data() + (row * size_t(width) + size_t(x)) * 4);
            run = std::max({ p[0], p[1], p[2] }) < 100 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// A window with its layout drawn has far more than this share of pixels
// unlike its first one.
constexpr double kDrawnShare = 0.02;

std::string Screenshot(const std::string& name);

class ProgramWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        m_program = LinkProgram(m_dir.path());
        m_file = m_dir / std::filesystem::path(TN_PRIMARY_FILE).filename().string();
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_file);
    }

    void start()
    {
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { m_program.string() }, m_server.display(),
            ProgramEnvironment(m_dir.path()));
        ASSERT_TRUE(m_child->started());
    }

    // The program's largest visible window once it is there, 0 when none
    // comes while the program runs.
    unsigned long waitForWindow()
    {
        const std::string pid = std::to_string(m_child->pid());
        unsigned long window = 0;
        // A hang guard only: a busy machine starts the program slowly.
        WaitUntil(
            [&] {
            std::string out;
            RunToEnd({ "xdotool", "search", "--onlyvisible", "--pid", pid }, m_server.display(), &out);
            std::istringstream in(out);
            unsigned long id = 0, largest = 0;
            long largestArea = 0;
            while (in >> id) {
                std::string geometry;
                RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(id) }, m_server.display(), &geometry);
                long width = 0, height = 0;
                std::istringstream lines(geometry);
                for (std::string line; std::getline(lines, line);) {
                    if (line.rfind("WIDTH=", 0) == 0)
                        width = std::atol(line.c_str() + 6);
                    if (line.rfind("HEIGHT=", 0) == 0)
                        height = std::atol(line.c_str() + 7);
                }
                if (width * height > largestArea) {
                    largestArea = width * height;
                    largest = id;
                }
            }
            // A window that is more than a placeholder.
            if (largestArea > 100 * 100)
                window = largest;
            return window || m_child->poll();
            },
            240, 0.2);
        return window;
    }

    // A screenshot of the window while it is shown. The tool waits for ever
    // on a window that is no longer mapped (a dialog whose X window the
    // toolkit replaced), so a window that is gone is not shot.
    bool shoot(unsigned long window, const std::string& shot)
    {
        std::string out;
        RunToEnd({ "xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(m_child->pid()) },
            m_server.display(), &out);
        std::istringstream in(out);
        bool shown = false;
        for (unsigned long id = 0; in >> id;)
            shown = shown || id == window;
        return shown && RunToEnd({ "import", "-window", std::to_string(window), shot }, m_server.display()) == 0;
    }

    // Screenshots of the window until it shows more than a blank (the
    // layout is drawn); false when it never does while the program runs.
    bool waitForContent(unsigned long window, const std::string& shot)
    {
        bool drawn = false;
        WaitUntil([&] { return (drawn = shoot(window, shot) && VariedShare(shot) > kDrawnShare) || m_child->poll(); },
            120, 0.2);
        return drawn;
    }

    // The window's screenshot region after the condition on it holds, or
    // empty when it never does while the program runs (a hang guard only).
    std::string waitForRegion(unsigned long window, int x, int y, int width, int height,
        const std::function<bool(const std::string&)>& condition)
    {
        // A file of the case's own: cases run side by side.
        const std::string shot = (m_dir / "region.png").string();
        std::string found;
        WaitUntil(
            [&] {
                if (m_child->poll())
                    return true;
                if (shoot(window, shot)) {
                    std::string now = Region(shot, x, y, width, height);
                    if (!now.empty() && condition(now))
                        found = std::move(now);
                }
                return !found.empty();
            },
            120, 0.05);
        return found;
    }

    // The window's region once two screenshots in a row show it alike: what
    // the program draws in steps has come to rest. Empty when it never does
    // while the program runs (a hang guard only).
    std::string waitForSettledRegion(unsigned long window, int x, int y, int width, int height)
    {
        std::string last;
        return waitForRegion(window, x, y, width, height, [&](const std::string& now) {
            const bool same = now == last;
            last = now;
            return same;
        });
    }

    std::string clipboard()
    {
        std::string out;
        RunToEnd({ "xclip", "-selection", "clipboard", "-o" }, m_server.display(), &out);
        return out;
    }

    bool waitForClipboard(const std::string& expected)
    {
        bool held = false;
        WaitUntil([&] { return (held = clipboard() == expected) || m_child->poll(); }, 60);
        return held;
    }

    bool xdotool(const std::vector<std::string>& commands)
    {
        std::vector<std::string> argv { "xdotool" };
        argv.insert(argv.end(), commands.begin(), commands.end());
        return RunToEnd(argv, m_server.display()) == 0;
    }

    // The program's other visible windows (menus, lists, dialogs).
    std::vector<unsigned long> otherWindows(unsigned long window)
    {
        std::string out;
        RunToEnd({ "xdotool", "search", "--onlyvisible", "--pid", std::to_string(m_child->pid()) }, m_server.display(), &out);
        std::istringstream in(out);
        std::vector<unsigned long> others;
        for (unsigned long id = 0; in >> id;) {
            if (id != window)
                others.push_back(id);
        }
        return others;
    }

    // Clicks the menu bar's title at x; the menu's window once it shows, 0
    // when none comes while the program runs. A bar the program builds anew
    // (its titles changed) has no titles in place until it is laid out
    // again: a click that opened nothing is given again, while no menu shows.
    unsigned long openMenu(unsigned long window, int x)
    {
        unsigned long menu = 0;
        WaitUntil(
            [&] {
                if (!xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(x), "12", "click", "1" }))
                    return true;
                WaitUntil(
                    [&] {
                        const std::vector<unsigned long> others = otherWindows(window);
                        if (!others.empty())
                            menu = others.front();
                        return menu || m_child->poll();
                    },
                    10);
                return menu || m_child->poll();
            },
            60);
        return menu;
    }

    // The open menu's item in the row centred at y, chosen once it and the
    // enabled row at otherY have shown highlighted under the pointer; empty
    // when the menu closed on the click, else the step that did not come.
    std::string chooseFromMenu(unsigned long menu, int y, int otherY)
    {
        return ChooseMenuRow(m_server.display(), menu, y, otherY, (m_dir / "menu.png").string(),
            [&](unsigned long w, const std::string& shot) { return shoot(w, shot); }, [&] { return m_child->poll(); });
    }

    // Screenshots of the window until the condition holds of one; false
    // when it never does while the program runs (a hang guard only).
    bool waitForShot(unsigned long window, const std::function<bool(const std::string&)>& condition)
    {
        const std::string shot = (m_dir / "step.png").string();
        bool held = false;
        WaitUntil([&] { return m_child->poll() || (held = shoot(window, shot) && condition(shot)); }, 120, 0.05);
        return held;
    }

    // The program's visible window of that title, 0 when there is none.
    unsigned long titled(const std::string& title)
    {
        std::string out;
        RunToEnd({ "xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(m_child->pid()), "--name",
                     "^" + title + "$" },
            m_server.display(), &out);
        return std::strtoul(out.c_str(), nullptr, 10);
    }

    // The same once there is one, 0 when none comes while the program runs.
    unsigned long waitForTitled(const std::string& title)
    {
        unsigned long id = 0;
        WaitUntil([&] { return (id = titled(title)) || m_child->poll(); }, 120);
        return id;
    }

    // File > Open's chooser once it is drawn, 0 when none comes. The
    // chooser is looked for anew at each try: the window found first may be
    // gone by the time it is read.
    unsigned long openChooser(unsigned long window, const std::string& shot)
    {
        if (!xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+o" }))
            return 0;
        unsigned long chooser = 0;
        WaitUntil(
            [&] {
                const unsigned long shown = titled("Open");
                if (shown && shoot(shown, shot) && VariedShare(shot) > kDrawnShare)
                    chooser = shown;
                return chooser || m_child->poll();
            },
            120, 0.2);
        return chooser;
    }

    // Types the path into the chooser's location field once that is drawn;
    // the chooser is looked up again before each step for the same reason.
    bool typePath(unsigned long chooser, const std::filesystem::path& path)
    {
        auto current = [&] {
            const unsigned long now = titled("Open");
            return now ? now : chooser;
        };
        std::string before = waitForRegion(current(), 0, 0, 400, 60, [](const std::string&) { return true; });
        return xdotool({ "windowfocus", "--sync", std::to_string(current()), "key", "ctrl+l" })
            && !waitForRegion(current(), 0, 0, 400, 60, [&](const std::string& now) { return now != before; }).empty()
            && xdotool({ "key", "ctrl+a", "type", "--delay", "30", path.string() });
    }

    // Return until the answer shows: the chooser's completion may take the
    // first one.
    bool confirm(const std::function<bool()>& answered)
    {
        for (int tries = 0; tries < 5 && !m_child->poll(); ++tries) {
            if (!xdotool({ "key", "Return" }))
                return false;
            if (WaitUntil([&] { return answered() || m_child->poll(); }, 20) && !m_child->poll())
                return true;
        }
        return false;
    }

    // A click past the text of the field whose 20-point high row starts at
    // the top, and the wait for the field to show it is entered.
    bool enterField(unsigned long window, int x, int top)
    {
        std::string before = waitForRegion(window, 160, top, 240, 20, [](const std::string&) { return true; });
        if (before.empty() || !xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(x),
                                   std::to_string(top + 10), "click", "1" }))
            return false;
        return !waitForRegion(window, 160, top, 240, 20, [&](const std::string& now) { return now != before; }).empty();
    }

    // The file's dump once it holds the text, or the last one read.
    std::string waitForStored(const std::string& text)
    {
        std::string dump;
        WaitUntil(
            [&] {
                dump.clear();
                RunToEnd({ "sqlite3", m_file.string(), ".dump" }, m_server.display(), &dump);
                return dump.find(text) != std::string::npos || m_child->poll();
            },
            120, 0.2);
        return dump;
    }

    // The Patient List shown as a table: the header's cells lie 103..122
    // from the window's top, its rows are 24 points high below, the status
    // area's Table choice at 625 by 83.
    static constexpr int kTableHeaderTop = kMenuBarHeight + kTopArea, kTableHeaderHeight = 19, kTableRowHeight = 24;

    // Goes to the Patient List (Command-1) and shows it as a table: the
    // list's header, then the table's in its place. False when either does
    // not show.
    bool showPatientTable(unsigned long window)
    {
        const std::string id = std::to_string(window);
        if (!xdotool({ "windowfocus", "--sync", id, "key", "ctrl+1" }))
            return false;
        const std::string list = waitForRegion(window, 0, kTableHeaderTop, 500, kTableHeaderHeight,
            [](const std::string& p) { return LongestDarkRun(p, 500) > 0; });
        return !list.empty()
            && xdotool({ "mousemove", "--window", id, "625", std::to_string(kMenuBarHeight + 58), "click", "1" })
            && !waitForRegion(window, 0, kTableHeaderTop, 500, kTableHeaderHeight, [&](const std::string& now) {
                    return now != list;
                }).empty();
    }

    // The last name of the record in the table's row, as the window copies
    // the record after a click beside the row's cells; empty when none comes.
    std::string lastNameInTableRow(unsigned long window, int row)
    {
        // A marker seen on the clipboard first: xclip takes the selection
        // after it returns, so an unseen one could take it back from the
        // window's copy.
        const std::string marker = "(no copy yet)";
        const std::filesystem::path markerFile = m_dir / "marker.txt";
        std::ofstream(markerFile) << marker;
        if (RunToEnd({ "xclip", "-selection", "clipboard", "-i", markerFile.string() }, m_server.display()) != 0
            || !waitForClipboard(marker))
            return {};
        const int y = kTableHeaderTop + kTableHeaderHeight + row * kTableRowHeight + kTableRowHeight / 2;
        std::string text;
        if (!xdotool({ "mousemove", "--window", std::to_string(window), "600", std::to_string(y), "click", "1" })
            || !xdotool({ "key", "ctrl+c" }))
            return text;
        WaitUntil([&] { return ((text = clipboard()) != marker && !text.empty()) || m_child->poll(); }, 120);
        return text == marker ? std::string() : text.substr(0, text.find('\t'));
    }

    // The last names of the table's first rows.
    std::vector<std::string> firstTableRows(unsigned long window, int count)
    {
        std::vector<std::string> names;
        for (int row = 0; row < count; ++row)
            names.push_back(lastNameInTableRow(window, row));
        return names;
    }

    XServer m_server;
    TempDir m_dir;
    std::filesystem::path m_program;
    std::filesystem::path m_file;
    std::unique_ptr<ChildProcess> m_child;
};

std::string Screenshot(const std::string& name)
{
    std::filesystem::path folder = TN_SCREENSHOT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

TEST_F(ProgramWindowTest, ThePrimaryFileOpensInAWindowOnTheDesktop)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    EXPECT_TRUE(waitForContent(window, Screenshot("PrimaryFileWindow.png"))) << "the window stays blank";
}

TEST_F(ProgramWindowTest, AValueTypedIntoAFieldThroughTheDesktopIsStoredInTheFile)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileEntry.png")));
    // The last-name field of the patient form lies at 160..400 by 80..100
    // from the top left of the layout, which starts under the menu bar and
    // the window's top area. A click past its text puts the insertion point
    // at the end.
    std::string id = std::to_string(window);
    int top = kMenuBarHeight + kTopArea + 80;
    std::string shot = Screenshot("PrimaryFileEntry.png");
    const std::string before = Region(shot, 160, top, 240, 20);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, "390", std::to_string(top + 10), "click", "1" }));
    // The field shows that it is entered before the keys come.
    const bool entered
        = !waitForRegion(window, 160, top, 240, 20, [&](const std::string& now) { return now != before; }).empty();
    ASSERT_TRUE(entered) << "the click does not enter the field";
    ASSERT_TRUE(xdotool({ "key", "--delay", "30", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
        "BackSpace" }));
    ASSERT_TRUE(xdotool({ "type", "--delay", "30", "Brandt" }));
    ASSERT_TRUE(xdotool({ "key", "KP_Enter" }));
    // The record's new value reaches the file (its text, wherever the engine
    // keeps it) while the program runs, and the old one is gone.
    const std::string dump = waitForStored("Brandt");
    RunToEnd({ "import", "-window", id, Screenshot("PrimaryFileEntry.png") }, m_server.display());
    m_child->terminate();
    EXPECT_NE(dump.find("Brandt"), std::string::npos);
    EXPECT_EQ(dump.find("'Becker'"), std::string::npos);
}


TEST_F(ProgramWindowTest, AClickIntoAFieldPutsTheCaretWhereItWentDown)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileCaret.png")));
    // The last-name field as above; a click at its left edge lands before
    // the first letter, not at the end of "Becker".
    std::string id = std::to_string(window);
    const int top = kMenuBarHeight + kTopArea + 80;
    std::string shown = waitForRegion(window, 160, top, 240, 20, [](const std::string&) { return true; });
    ASSERT_FALSE(shown.empty());
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, "162", std::to_string(top + 10), "click", "1" }));
    ASSERT_FALSE(waitForRegion(window, 160, top, 240, 20, [&](const std::string& now) { return now != shown; }).empty())
        << "the click does not enter the field";
    ASSERT_TRUE(xdotool({ "type", "--delay", "30", "Mc" }));
    ASSERT_TRUE(xdotool({ "key", "KP_Enter" }));
    const std::string dump = waitForStored("McBecker");
    RunToEnd({ "import", "-window", id, Screenshot("PrimaryFileCaret.png") }, m_server.display());
    m_child->terminate();
    EXPECT_NE(dump.find("McBecker"), std::string::npos) << "the typed letters went before the name";
}

TEST_F(ProgramWindowTest, TypedLinesGrowTheEditedFieldOverWhatLiesBelowIt)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileGrowth.png")));
    // The insurance number field lies at 160..400 by 170..190 and takes
    // Return as a line break; the carrier field sits below it at 200..220.
    std::string id = std::to_string(window);
    const int top = kMenuBarHeight + kTopArea + 170;
    const std::string below = waitForRegion(window, 160, top + 28, 240, 14, [](const std::string&) { return true; });
    ASSERT_FALSE(below.empty());
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, "390", std::to_string(top + 10), "click", "1" }));
    ASSERT_TRUE(xdotool({ "type", "--delay", "40", "1" }));
    for (const char* line : { "2", "3" }) {
        ASSERT_TRUE(xdotool({ "key", "Return" }));
        ASSERT_TRUE(xdotool({ "type", "--delay", "40", line }));
    }
    EXPECT_FALSE(waitForRegion(window, 160, top + 28, 240, 14, [&](const std::string& now) { return now != below; }).empty())
        << "the third line does not show over the field below";
    RunToEnd({ "import", "-window", id, Screenshot("PrimaryFileGrowth.png") }, m_server.display());
    m_child->terminate();
}

TEST_F(ProgramWindowTest, EditingShowsAsItHappensAndTheClipboardKeysWork)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileTyping.png")));
    std::string id = std::to_string(window);
    // The last-name field, as in the test above.
    const int top = kMenuBarHeight + kTopArea + 80;
    auto field = [&](const std::function<bool(const std::string&)>& condition) {
        return waitForRegion(window, 160, top, 240, 20, condition);
    };
    std::string shown = field([](const std::string&) { return true; });
    ASSERT_FALSE(shown.empty());
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, "390", std::to_string(top + 10), "click", "1" }));
    shown = field([&](const std::string& now) { return now != shown; });
    ASSERT_FALSE(shown.empty()) << "the click does not enter the field";
    // Each key shows before the next one is sent.
    for (const char* key : { "Z", "e", "d" }) {
        ASSERT_TRUE(xdotool({ "key", key }));
        std::string now = field([&](const std::string& pixels) { return pixels != shown; });
        ASSERT_FALSE(now.empty()) << "typed " << key << " does not show";
        shown = now;
    }

    ASSERT_TRUE(xdotool({ "key", "ctrl+a", "ctrl+c" }));
    EXPECT_TRUE(waitForClipboard("BeckerZed")) << "the clipboard holds \"" << clipboard() << "\"";

    std::filesystem::path pasted = m_dir / "pasted.txt";
    std::ofstream(pasted) << "Brandt";
    ASSERT_EQ(RunToEnd({ "xclip", "-selection", "clipboard", "-i", pasted.string() }, m_server.display()), 0);
    ASSERT_TRUE(waitForClipboard("Brandt"));
    const std::string selected = field([](const std::string&) { return true; });
    ASSERT_TRUE(xdotool({ "key", "ctrl+v" }));
    const std::string afterPaste = field([&](const std::string& now) { return now != selected; });
    ASSERT_FALSE(afterPaste.empty()) << "the paste does not show";
    ASSERT_TRUE(xdotool({ "key", "ctrl+z" }));
    EXPECT_FALSE(field([&](const std::string& now) { return now != afterPaste; }).empty()) << "undo does not show";
    ASSERT_TRUE(xdotool({ "key", "shift+ctrl+z" }));
    EXPECT_FALSE(field([&](const std::string& now) { return now == afterPaste; }).empty()) << "redo does not show";

    ASSERT_TRUE(xdotool({ "key", "KP_Enter" }));
    const std::string dump = waitForStored("Brandt");
    m_child->terminate();
    EXPECT_NE(dump.find("Brandt"), std::string::npos);
}


// Styled text another program put on the clipboard as RTF pastes with its
// runs; copied again, the clipboard offers it as RTF that unrtf reads.
TEST_F(ProgramWindowTest, StyledTextTravelsThroughTheClipboardAsRtf)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileRtf.png")));
    const int top = kMenuBarHeight + kTopArea + 80;
    auto field = [&](const std::function<bool(const std::string&)>& condition) {
        return waitForRegion(window, 160, top, 240, 20, condition);
    };
    auto rtfOnClipboard = [&] {
        std::string out;
        RunToEnd({ "xclip", "-selection", "clipboard", "-t", "text/rtf", "-o" }, m_server.display(), &out);
        return out;
    };
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}\\f0 Br{\\b and}t}";
    std::filesystem::path in = m_dir / "in.rtf";
    std::ofstream(in, std::ios::binary) << rtf;
    ASSERT_EQ(RunToEnd({ "xclip", "-selection", "clipboard", "-t", "text/rtf", "-i", in.string() }, m_server.display()),
        0);
    WaitUntil([&] { return rtfOnClipboard() == rtf; }, 60);
    ASSERT_EQ(rtfOnClipboard(), rtf);

    ASSERT_TRUE(enterField(window, 390, top)) << "the click does not enter the field";
    const std::string shown = field([](const std::string&) { return true; });
    ASSERT_TRUE(xdotool({ "key", "ctrl+a", "ctrl+v" }));
    ASSERT_FALSE(field([&](const std::string& now) { return now != shown; }).empty()) << "the paste does not show";
    ASSERT_TRUE(xdotool({ "key", "ctrl+a", "ctrl+c" }));
    std::string copied;
    WaitUntil(
        [&] {
            copied = rtfOnClipboard();
            return (copied != rtf && copied.rfind("{\\rtf", 0) == 0) || m_child->poll();
        },
        60);
    ASSERT_EQ(copied.rfind("{\\rtf", 0), 0u) << "no RTF of the program's on the clipboard: " << copied;
    EXPECT_NE(copied, rtf) << "the clipboard still holds the other program's bytes";
    EXPECT_TRUE(std::regex_search(copied, std::regex(R"(\\b(\\[a-z]+-?[0-9]*)*\s?and)"))) << "the bold run was lost: " << copied;
    std::filesystem::path out = m_dir / "out.rtf";
    std::ofstream(out, std::ios::binary) << copied;
    std::string text;
    ASSERT_EQ(RunToEnd({ "unrtf", "--text", out.string() }, m_server.display(), &text), 0);
    EXPECT_NE(text.find("Brandt"), std::string::npos) << text;
    m_child->terminate();
}

// Reddish pixels of a region (a spelling mark), counted.
int RedPixels(const std::string& pixels)
{
    return int(tn::test::CountRegionPixels(pixels, [](uint32_t p) {
        return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
    }));
}

// Questionable words are underlined as the primary file's options say
// (the default): a misspelt word is marked once the space after it is typed.
TEST_F(ProgramWindowTest, AMisspeltWordIsMarkedOnceTyped)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("SpellingAsYouType.png")));
    const std::string id = std::to_string(window);
    const int top = kMenuBarHeight + kTopArea + 80;
    auto field = [&](const std::function<bool(const std::string&)>& condition) {
        return waitForRegion(window, 160, top, 240, 20, condition);
    };
    const std::string shown = field([](const std::string&) { return true; });
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(RedPixels(shown), 0);
    ASSERT_TRUE(enterField(window, 390, top)) << "the click does not enter the field";
    ASSERT_TRUE(xdotool({ "type", "--delay", "40", " recieved " }));
    const std::string marked = field([](const std::string& now) { return RedPixels(now) > 5; });
    RunToEnd({ "import", "-window", id, Screenshot("SpellingAsYouType.png") }, m_server.display());
    EXPECT_FALSE(marked.empty()) << "the misspelt word is not marked";
    m_child->terminate();
}

TEST_F(ProgramWindowTest, TheEditMenuOffersUndoCutCopyAndPasteOnceTextIsTypedAndSelected)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    std::string shot = Screenshot("PrimaryFileEditMenu.png");
    ASSERT_TRUE(waitForContent(window, shot));
    std::filesystem::path copied = m_dir / "copied.txt";
    std::ofstream(copied) << "Brandt";
    ASSERT_EQ(RunToEnd({ "xclip", "-selection", "clipboard", "-i", copied.string() }, m_server.display()), 0);
    ASSERT_TRUE(waitForClipboard("Brandt"));

    const int top = kMenuBarHeight + kTopArea + 80;
    ASSERT_TRUE(enterField(window, 390, top)) << "the click does not enter the field";
    ASSERT_TRUE(xdotool({ "type", "--delay", "30", "Zed" }));
    std::string typed = waitForRegion(window, 160, top, 240, 20, [](const std::string&) { return true; });
    ASSERT_TRUE(xdotool({ "key", "shift+Left" }));
    ASSERT_FALSE(waitForRegion(window, 160, top, 240, 20, [&](const std::string& now) { return now != typed; }).empty())
        << "the selection does not show";

    // The menu bar's titles: the application's, File, Edit.
    ASSERT_EQ(RunToEnd({ "import", "-window", std::to_string(window), shot }, m_server.display()), 0);
    std::vector<int> titles = WordMiddles(shot, 2, kMenuBarHeight - 2, 8);
    ASSERT_GE(titles.size(), 3u);
    auto openEdit = [&] {
        return xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(titles[2]),
            std::to_string(kMenuBarHeight / 2), "click", "1" });
    };
    ASSERT_TRUE(openEdit());
    // Undo and Redo, then Cut, Copy and Paste after the separator.
    constexpr int kEnabledInk = 100;
    std::vector<int> lines;
    std::string menuShot = Screenshot("PrimaryFileEditMenuOpen.png");
    auto offered = [&] {
        return lines.size() >= 5 && lines[0] < kEnabledInk && lines[1] >= kEnabledInk && lines[2] < kEnabledInk
            && lines[3] < kEnabledInk && lines[4] < kEnabledInk;
    };
    // A click while the bar is being rebuilt opens nothing: click again
    // when no menu has come for a while.
    bool clicked = true;
    WaitUntil(
        [&] {
            WaitUntil(
                [&] {
                    std::vector<unsigned long> menus = otherWindows(window);
                    if (menus.size() == 1
                        && RunToEnd({ "import", "-window", std::to_string(menus[0]), menuShot }, m_server.display()) == 0)
                        lines = TextLines(menuShot, 20, 140);
                    return offered() || !menus.empty() || m_child->poll();
                },
                5);
            if (offered() || m_child->poll())
                return true;
            if (otherWindows(window).empty())
                clicked = openEdit();
            return !clicked;
        },
        120);
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(offered()) << "Undo, Cut, Copy and Paste are not all enabled (and Redo off): " << testing::PrintToString(lines);
    ASSERT_TRUE(xdotool({ "key", "Escape" }));
    m_child->terminate();
}

// Keys in the last-name field, whose Tab moves on to the next field (the
// primary file's fields have that option), and what the file holds after Enter.
TEST_F(ProgramWindowTest, KeysInAFieldActAsTheKeyTablesSay)
{
    struct Case {
        std::vector<std::string> keys;
        const char* stored;
    } cases[] = {
        { { "End", "X" }, "'BeckerX'" },
        { { "Home", "X" }, "'XBecker'" },
        { { "shift+Home", "Y" }, "'Y'" },
        { { "Left", "Left", "shift+Right", "Z" }, "'BeckZr'" },
    };
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileKeys.png")));
    const int top = kMenuBarHeight + kTopArea + 80;
    for (const Case& c : cases) {
        const std::string stored = c.stored;
        ASSERT_TRUE(enterField(window, 390, top)) << stored;
        std::vector<std::string> commands { "key", "--delay", "40" };
        commands.insert(commands.end(), c.keys.begin(), c.keys.end());
        commands.push_back("KP_Enter");
        ASSERT_TRUE(xdotool(commands));
        EXPECT_NE(waitForStored(stored).find(stored), std::string::npos) << stored;
        // Back to the first value for the next case.
        ASSERT_TRUE(enterField(window, 390, top));
        ASSERT_TRUE(xdotool({ "key", "--delay", "40", "ctrl+a", "B", "e", "c", "k", "e", "r", "KP_Enter" }));
        ASSERT_NE(waitForStored("'Becker'").find("'Becker'"), std::string::npos);
    }
    m_child->terminate();
}

TEST_F(ProgramWindowTest, TheCalendarOfADateFieldLeavesTheKeysWithTheFieldAndEscapeClosesAndOpensIt)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileCalendar.png")));
    auto waitForOthers = [&](size_t count) {
        bool shown = false;
        WaitUntil([&] { return (shown = otherWindows(window).size() == count) || m_child->poll(); }, 60);
        return shown;
    };
    // The date of birth, two rows under the last name: a click opens its
    // calendar.
    ASSERT_TRUE(enterField(window, 250, kMenuBarHeight + kTopArea + 140));
    ASSERT_TRUE(waitForOthers(1)) << "the click does not open the calendar";
    RunToEnd({ "import", "-window", "root", Screenshot("PrimaryFileCalendar.png") }, m_server.display());
    ASSERT_TRUE(xdotool({ "key", "Escape" }));
    EXPECT_TRUE(waitForOthers(0)) << "Escape does not close the calendar";
    ASSERT_TRUE(xdotool({ "key", "Escape" }));
    EXPECT_TRUE(waitForOthers(1)) << "Escape does not open the calendar again";
    m_child->terminate();
}


TEST_F(ProgramWindowTest, ComposedTextShowsUnderlinedWhileComposingAndIsStoredOnceCommitted)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileComposing.png")));
    const int top = kMenuBarHeight + kTopArea + 80;
    ASSERT_TRUE(enterField(window, 390, top));
    const std::string entered = waitForRegion(window, 160, top, 240, 20, [](const std::string&) { return true; });
    const int plain = LongestDarkRun(entered, 240);
    // A character by its code through the input method: "ue9" composes.
    ASSERT_TRUE(xdotool({ "key", "--delay", "40", "ctrl+shift+u", "e", "9" }));
    EXPECT_FALSE(waitForRegion(window, 160, top, 240, 20, [&](const std::string& now) {
        return LongestDarkRun(now, 240) >= plain + 12;
    }).empty()) << "the composition is not underlined";
    RunToEnd({ "import", "-window", std::to_string(window), Screenshot("PrimaryFileComposing.png") }, m_server.display());
    ASSERT_TRUE(xdotool({ "key", "--delay", "40", "space", "KP_Enter" }));
    EXPECT_NE(waitForStored("'Becker\xC3\xA9'").find("'Becker\xC3\xA9'"), std::string::npos);
    m_child->terminate();
}


// A window's place on the screen and its size from the X server, all 0
// when it cannot be read.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

Placement PlacementOf(unsigned long window, const XServer& server)
{
    std::string out;
    RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(window) }, server.display(), &out);
    Placement p;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        for (auto [key, value] : { std::pair { "X=", &p.x }, { "Y=", &p.y }, { "WIDTH=", &p.width }, { "HEIGHT=", &p.height } }) {
            if (line.rfind(key, 0) == 0)
                *value = std::atoi(line.c_str() + std::strlen(key));
        }
    }
    return p;
}

// The share of a screenshot's rectangle taken by its commonest pixel, and
// that pixel's lightest channel: a list drawn over a background of its own
// is mostly one light colour, one that lets what lies below show through
// (or is left undrawn, black) is not.
double CommonestShare(const std::string& png, const Placement& r, int* lightness)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    double share = 0;
    *lightness = 0;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0
        && r.x + r.width <= cairo_image_surface_get_width(shot) && r.y + r.height <= cairo_image_surface_get_height(shot)) {
        const unsigned char* data = cairo_image_surface_get_data(shot);
        const int stride = cairo_image_surface_get_stride(shot);
        std::map<uint32_t, long> counts;
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                ++counts[reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] & 0xffffff];
        const auto commonest = std::max_element(counts.begin(), counts.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
        share = double(commonest->second) / (double(r.width) * r.height);
        const uint32_t p = commonest->first;
        *lightness = int(std::max({ (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff }));
    }
    cairo_surface_destroy(shot);
    return share;
}

// Scripts > New Appointment: the appointments list shows its new last row,
// a click into the row's service code opens its drop-down list, opaque and
// just below the field, and a click on an item is the value the file keeps.
TEST_F(ProgramWindowTest, ANewAppointmentShowsInTheListAndItsDropDownListChoosesTheServiceCode)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileDropDown.png")));
    auto stored = [&](const std::string& value) {
        std::string dump;
        RunToEnd({ "sqlite3", m_file.string(), ".dump" }, m_server.display(), &dump);
        size_t count = 0;
        for (size_t at = dump.find(value); at != std::string::npos; at = dump.find(value, at + 1))
            ++count;
        return count;
    };
    const size_t before = stored("'X1501'");
    // At the screen's top, the window leaves the list room below its last row.
    ASSERT_TRUE(xdotool({ "windowmove", "--sync", std::to_string(window), "0", "0" }));
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+2" }));
    // The list's rows are 24 points high; the new one is the last shown, at
    // the bottom of the rows, above the row of the zoom and mode bar and the
    // horizontal scroller (the window's bottom 15 points). Its service code
    // field lies at 314..404 from the window's left, 2..20 into the row.
    std::string geometry;
    RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(window) }, m_server.display(), &geometry);
    const size_t h = geometry.find("HEIGHT=");
    ASSERT_NE(h, std::string::npos);
    const int height = std::atoi(geometry.c_str() + h + 7);
    const int rowTop = height - 15 - 24;
    // The new row's service code is still empty, the row above (the last
    // record before) has one.
    const std::string rows = waitForRegion(window, 318, rowTop - 20, 60, 38, [](const std::string& pixels) {
        const size_t half = pixels.size() / 38 * 19;
        return LongestDarkRun(pixels.substr(0, half), 60) > 0 && LongestDarkRun(pixels.substr(half), 60) == 0;
    });
    ASSERT_FALSE(rows.empty()) << "the new row is not in sight";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(window), "340", std::to_string(rowTop + 6), "click", "1" }));
    unsigned long list = 0;
    WaitUntil(
        [&] {
            std::vector<unsigned long> others = otherWindows(window);
            if (others.size() == 1)
                list = others[0];
            return list || m_child->poll();
        },
        60);
    ASSERT_NE(list, 0ul) << "the click does not open the list";
    const Placement field = PlacementOf(window, m_server);
    const Placement shown = PlacementOf(list, m_server);
    const int fieldBottom = field.y + rowTop + 20;
    EXPECT_GE(shown.y, fieldBottom - 2) << "the list does not start below its field";
    EXPECT_LE(shown.y, fieldBottom + 8) << "the list lies away from its field";
    EXPECT_NEAR(shown.x, field.x + 314, 12) << "the list is not under its field";
    // Opaque once drawn: what the window shows there does not show through.
    const std::string shot = Screenshot("PrimaryFileDropDown.png");
    double share = 0;
    int lightness = 0;
    WaitUntil(
        [&] {
            if (RunToEnd({ "import", "-window", "root", shot }, m_server.display()) == 0)
                share = CommonestShare(shot, shown, &lightness);
            return (share > 0.7 && lightness > 200) || m_child->poll();
        },
        60);
    EXPECT_GT(share, 0.7) << "the list's background is not one colour";
    EXPECT_GT(lightness, 200) << "the list's background is not light";
    // Items are 17 points high: X0106, X0301, X0501, X1201, X1501.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(list), "40", std::to_string(4 * 17 + 8), "click", "1" }));
    WaitUntil([&] { return otherWindows(window).empty() || m_child->poll(); }, 60);
    EXPECT_TRUE(otherWindows(window).empty()) << "the click on the item does not close the list";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "KP_Enter" }));
    size_t after = before;
    WaitUntil([&] { return (after = stored("'X1501'")) != before || m_child->poll(); }, 60, 0.2);
    m_child->terminate();
    EXPECT_EQ(after, before + 1) << "the chosen code is not stored";
}

// Two finds, then items of Records > Saved Finds one after the other: each
// recent or saved find chosen performs its find (its found count shows in
// the status area), and the menu offers the finds anew after each choice.
TEST_F(ProgramWindowTest, RecentAndSavedFindsChosenFromTheSavedFindsMenuPerformTheirFinds)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("RecentFindMenu.png");
    ASSERT_TRUE(waitForContent(window, shot));
    const std::string id = std::to_string(window);
    // The record count and the found state at the status area's left.
    const int statusTop = kMenuBarHeight + 43;
    auto waitForStatus = [&](const std::function<bool(const std::string&)>& condition) {
        return waitForRegion(window, 0, statusTop, 300, 30, condition);
    };
    // The status area once the condition holds and it has settled (two
    // shots alike): a shot taken while it redraws is never seen again.
    auto waitForSettledStatus = [&](const std::function<bool(const std::string&)>& condition) {
        std::string now = waitForStatus(condition);
        std::string settled;
        WaitUntil(
            [&] {
                if (now.empty())
                    return true;
                const std::string next = waitForStatus([](const std::string&) { return true; });
                if (next == now)
                    settled = next;
                now = next;
                return !settled.empty();
            },
            60);
        return settled;
    };
    const std::string all = waitForSettledStatus([](const std::string&) { return true; });
    ASSERT_FALSE(all.empty());
    // The finds start from the toolbar's find button (right of the record
    // navigation); the request's last name field is where the form's is. The status area shows find mode
    // until the find is performed.
    auto find = [&](const std::string& lastName, const std::string& before) {
        if (!xdotool({ "mousemove", "--window", id, "455", std::to_string(kMenuBarHeight + 19), "click", "1" })
            || !enterField(window, 390, kMenuBarHeight + kTopArea + 80))
            return std::string();
        const std::string request = waitForSettledStatus([&](const std::string& now) { return now != before; });
        if (!xdotool({ "key", "ctrl+a", "type", "--delay", "30", lastName }) || !xdotool({ "key", "KP_Enter" }))
            return std::string();
        return waitForSettledStatus([&](const std::string& now) { return now != before && now != request; });
    };
    const std::string becker = find("Becker", all);
    ASSERT_FALSE(becker.empty()) << "the first find is not performed";
    const std::string startingWithB = find("B", becker);
    ASSERT_FALSE(startingWithB.empty()) << "the second find is not performed or finds as many";

    // The menu bar's titles: the application's, File, Edit, View, Insert,
    // Format, Records.
    const std::vector<int> titles = WordMiddles(shot, 2, kMenuBarHeight - 2, 8);
    ASSERT_GE(titles.size(), 7u);
    // The menu opened last, once it is drawn.
    auto waitForMenu = [&](size_t open, const std::string& menuShot, double seconds = 60) -> unsigned long {
        unsigned long menu = 0;
        WaitUntil(
            [&] {
                std::vector<unsigned long> menus = otherWindows(window);
                if (menus.size() == open + 1 && shoot(menus.back(), menuShot) && VariedShare(menuShot) > kDrawnShare)
                    menu = menus.back();
                return menu || m_child->poll();
            },
            seconds);
        return menu;
    };
    auto waitForMenusClosed = [&] {
        return WaitUntil([&] { return otherWindows(window).empty() || m_child->poll(); }, 60);
    };
    auto place = [&](unsigned long menu, int& x, int& y, int& width) {
        std::string out;
        RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(menu) }, m_server.display(), &out);
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("X=", 0) == 0)
                x = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0)
                y = std::atoi(line.c_str() + 2);
            if (line.rfind("WIDTH=", 0) == 0)
                width = std::atoi(line.c_str() + 6);
        }
    };
    // The submenu's enabled items: Save Current Find, Edit Saved Finds, the
    // saved finds, the recents (newest first), Clear Recent Finds. Save
    // Current Find asks for the name; Return keeps the one shown.
    struct Step {
        const char* what;
        size_t items;
        size_t chosen;
        const std::string* performs;
        const char* dialog = nullptr;
    } steps[] = {
        { "the older recent, Becker", 5, 3, &becker },
        { "Save Current Find", 5, 0, nullptr, "Save Find" },
        { "the older recent, B", 6, 4, &startingWithB },
        { "the saved find, Becker", 6, 2, &becker },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A menu opened while the bar still holds its former items shows
        // those: it is closed and the bar opened again.
        unsigned long submenu = 0;
        int subX = 0, subY = 0, subWidth = 0, savedFinds = 0;
        std::vector<std::pair<int, int>> items;
        std::string failed;
        // Records, then its Saved Finds submenu, opened once; false with
        // what went wrong when they do not show the step's items.
        auto openSavedFinds = [&] {
            failed.clear();
            items.clear();
            // The bar shows a changed menu at its next refresh: a click that
            // comes as it is rebuilt opens nothing and is given again.
            const std::string recordsShot = Screenshot("RecentFindRecordsMenu.png");
            unsigned long records = 0;
            int x = 0, y = 0, width = 0;
            WaitUntil(
                [&] {
                    if (!xdotool({ "mousemove", "--window", id, std::to_string(titles[6]),
                            std::to_string(kMenuBarHeight / 2), "click", "1" }))
                        return true;
                    records = waitForMenu(0, recordsShot, 5);
                    return records || m_child->poll();
                },
                60);
            if (!records)
                return (failed = "Records does not open"), false;
            place(records, x, y, width);
            // Saved Finds is the one item with a submenu's arrow at its right.
            // A menu shot while the bar rebuilds it may show more.
            const std::vector<std::pair<int, int>> arrows = InkRows(recordsShot, width - 20, width);
            if (arrows.size() != 1)
                return (failed = "Records shows not one submenu"), false;
            savedFinds = y + (arrows[0].first + arrows[0].second) / 2;
            if (!xdotool({ "mousemove", std::to_string(x + width / 2), std::to_string(savedFinds) })
                || !xdotool({ "mousemove", std::to_string(x + width - 10), std::to_string(savedFinds) }))
                return (failed = "the pointer does not move"), false;
            const std::string submenuShot = Screenshot("RecentFindSavedFindsMenu.png");
            submenu = waitForMenu(1, submenuShot);
            if (!submenu)
                return (failed = "Saved Finds does not open"), false;
            place(submenu, subX, subY, subWidth);
            // A submenu shot while it is still drawn shows fewer rows: shot
            // again until it has settled (two shots alike).
            std::vector<std::pair<int, int>> last { { -1, -1 } };
            WaitUntil(
                [&] {
                    if (m_child->poll())
                        return true;
                    if (RunToEnd({ "import", "-window", std::to_string(submenu), submenuShot }, m_server.display()) != 0)
                        return false;
                    items = InkRows(submenuShot, 10, subWidth - 10);
                    const bool settled = items == last;
                    last = items;
                    return settled;
                },
                30, 0.2);
            if (items.size() != step.items)
                return (failed = "Saved Finds offers " + std::to_string(items.size()) + " items"), false;
            return true;
        };
        // A menu opened while the bar still holds its former items shows
        // those: it is closed and the bar opened again.
        WaitUntil(
            [&] {
                if (openSavedFinds() || m_child->poll())
                    return true;
                return !xdotool({ "key", "Escape", "key", "Escape" }) || !waitForMenusClosed();
            },
            180);
        ASSERT_EQ(items.size(), step.items) << failed;
        const int chosen = subY + (items[step.chosen].first + items[step.chosen].second) / 2;
        ASSERT_TRUE(xdotool({ "mousemove", std::to_string(subX + 20), std::to_string(savedFinds) }));
        ASSERT_TRUE(xdotool({ "mousemove", std::to_string(subX + 20), std::to_string(chosen), "click", "1" }));
        if (step.performs) {
            EXPECT_FALSE(waitForStatus([&](const std::string& now) { return now == *step.performs; }).empty())
                << "the chosen find is not performed";
        }
        if (step.dialog) {
            const unsigned long dialog = waitForTitled(step.dialog);
            ASSERT_NE(dialog, 0ul) << "no dialog";
            EXPECT_TRUE(waitForContent(dialog, Screenshot("SaveFindDialog.png")));
            ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(dialog), "key", "Return" }));
        }
        waitForMenusClosed();
    }
    RunToEnd({ "import", "-window", id, Screenshot("RecentFindPerformed.png") }, m_server.display());
    m_child->terminate();
}

// File > Open through the desktop's chooser, three times over: cancelled,
// a copy of the primary file typed by its path, and a text file.
TEST_F(ProgramWindowTest, FileOpenShowsTheChooserEachTimeAndOpensTheFileTypedIntoIt)
{
    std::filesystem::copy_file(m_file, m_dir / "Copy.tnp12");
    std::ofstream(m_dir / "notes.tnp12") << "not a database\n";
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PrimaryFileOpen.png")));
    unsigned long chooser = openChooser(window, Screenshot("FileOpenFirst.png"));
    ASSERT_NE(chooser, 0ul) << "the first File > Open shows no chooser";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(chooser), "key", "Escape" }));

    chooser = openChooser(window, Screenshot("FileOpenSecond.png"));
    ASSERT_NE(chooser, 0ul) << "the second File > Open shows no chooser";
    ASSERT_TRUE(typePath(chooser, m_dir / "Copy.tnp12"));
    unsigned long copy = 0;
    ASSERT_TRUE(confirm([&] { return (copy = titled("Copy")) != 0; })) << "the copy does not open in a window of its own";
    EXPECT_TRUE(waitForContent(copy, Screenshot("FileOpenCopy.png")));

    chooser = openChooser(window, Screenshot("FileOpenThird.png"));
    ASSERT_NE(chooser, 0ul) << "the third File > Open shows no chooser";
    ASSERT_TRUE(typePath(chooser, m_dir / "notes.tnp12"));
    // The message about the file, and no window for it.
    unsigned long message = 0;
    ASSERT_TRUE(confirm([&] {
        for (unsigned long id : otherWindows(window)) {
            if (id != copy && id != chooser)
                message = id;
        }
        return message != 0;
    })) << "no message about the text file";
    RunToEnd({ "import", "-window", "root", Screenshot("FileOpenNotADatabase.png") }, m_server.display());
    EXPECT_EQ(titled("notes"), 0ul);
    m_child->terminate();
}



// The desktop's chooser lists the open file's folder without opening the
// file, its log or its shared memory to guess their types: the program keeps
// its locks, and another user of the file cannot take the log away after it.
TEST_F(ProgramWindowTest, TheChooserOverTheOpenFilesFolderLeavesTheProgramItsLocks)
{
    const std::filesystem::path wal = m_file.string() + "-wal", shm = m_file.string() + "-shm";
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("LocksOpen.png")));
    ASSERT_TRUE(HoldsLock(m_child->pid(), m_file));
    ASSERT_TRUE(HoldsLock(m_child->pid(), shm));
    unsigned long chooser = openChooser(window, Screenshot("LocksChooser.png"));
    ASSERT_NE(chooser, 0ul) << "File > Open shows no chooser";
    // The folder typed in: the chooser completes the path from the files it
    // reads there, the open file among them.
    const std::string empty = waitForRegion(chooser, 170, 30, 700, 120, [](const std::string&) { return true; });
    ASSERT_TRUE(typePath(chooser, m_dir.path().string() + "/"));
    EXPECT_FALSE(waitForRegion(chooser, 170, 30, 700, 120, [&](const std::string& now) { return now != empty; }).empty());
    RunToEnd({ "import", "-window", "root", Screenshot("LocksFolder.png") }, m_server.display());
    EXPECT_TRUE(HoldsLock(m_child->pid(), m_file)) << "while the chooser shows the folder";
    EXPECT_TRUE(HoldsLock(m_child->pid(), shm));
    // Escape closes the completion first, then the chooser.
    WaitUntil([&] {
        if (const unsigned long open = titled("Open"))
            xdotool({ "windowfocus", "--sync", std::to_string(open), "key", "Escape" });
        return !titled("Open") || m_child->poll();
    }, 60, 1);
    EXPECT_EQ(titled("Open"), 0ul);
    EXPECT_TRUE(HoldsLock(m_child->pid(), m_file)) << "after the chooser";
    std::string out;
    EXPECT_EQ(RunToEnd({ "sqlite3", m_file.string(), "SELECT count(*) > 0 FROM sqlite_master;" }, m_server.display(), &out), 0);
    EXPECT_TRUE(std::filesystem::exists(wal)) << "the other user could not take the file to itself";
    EXPECT_TRUE(std::filesystem::exists(shm));
    m_child->terminate();
}

// An older file chosen in File > Open asks to be converted and for the
// converted file's name; the converted file opens in a window of its own
// with the converted layout and the records, and the older file keeps every
// byte.
TEST_F(ProgramWindowTest, AnOlderFileOpenedIsConvertedAndTheConvertedFileOpensInItsWindow)
{
    const auto old = m_dir / "People.tnp12", converted = m_dir / "People Converted.tnp12";
    MakeOldFile(old, R"(<solution account="Admin" password="" autologin="yes">
  <table name="People">
    <field name="Name" type="text"/>
    <field name="City" type="text"/>
    <record><value field="Name">Anna</value><value field="City">Basel</value></record>
    <record><value field="Name">Bruno</value><value field="City">Chur</value></record>
    <record><value field="Name">Carla</value><value field="City">Davos</value></record>
  </table>
</solution>)",
        1204, [](Vireo::DBFile& f) { return std::vector<OldLayout> { FormLayout(KeysOf(f)) }; });
    ASSERT_FALSE(HasFatalFailure());
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(old);

    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("ConversionPrimary.png")));
    unsigned long chooser = openChooser(window, Screenshot("ConversionChooser.png"));
    ASSERT_NE(chooser, 0ul) << "File > Open shows no chooser";
    ASSERT_TRUE(typePath(chooser, old));
    unsigned long question = 0;
    ASSERT_TRUE(confirm([&] { return (question = titled("Conversion")) != 0; })) << "no conversion question";
    ASSERT_TRUE(waitForContent(question, Screenshot("ConversionQuestion.png")));
    // OK is the question's default button; the panel proposes the name.
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(question), "key", "Return" }));
    unsigned long panel = waitForTitled("Name the Converted File");
    ASSERT_NE(panel, 0ul) << "no panel for the converted file's name";
    ASSERT_TRUE(waitForContent(panel, Screenshot("ConversionSavePanel.png")));
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(panel) }));
    unsigned long opened = 0;
    ASSERT_TRUE(confirm([&] { return (opened = titled("People Converted")) != 0; }))
        << "the converted file opens in no window of its own";
    const std::string shot = Screenshot("ConversionOpened.png");
    ASSERT_TRUE(waitForContent(opened, shot));
    // Inside its border, the Name field of the form's body shows the first
    // record's value.
    const int fieldTop = kMenuBarHeight + kTopArea + 50;
    EXPECT_FALSE(waitForRegion(opened, 33, fieldTop + 3, 140, 14, [](const std::string& p) {
        return LongestDarkRun(p, 140) > 0;
    }).empty()) << "the converted layout's field is blank";

    ASSERT_TRUE(std::filesystem::exists(converted));
    std::string check, dump;
    RunToEnd({ "sqlite3", converted.string(), "PRAGMA integrity_check" }, m_server.display(), &check);
    EXPECT_EQ(check, "ok\n");
    RunToEnd({ "sqlite3", converted.string(), ".dump" }, m_server.display(), &dump);
    for (const char* value : { "Anna", "Bruno", "Carla", "Davos" })
        EXPECT_NE(dump.find(value), std::string::npos) << value;
    EXPECT_EQ(bytes(old), before);
    m_child->terminate();
}

// File > Import Records through the desktop: the menu, the chooser with its
// type choice, the first-row question, the mapping, the import options and the summary; the
// records are stored and the window's record count shows them.
TEST_F(ProgramWindowTest, ImportRecordsFromTheFileMenuStoresTheChosenFilesRecords)
{
    // Away from the open file: the chooser reads the files of every folder
    // the typed path passes through, and closing them drops the program's
    // locks on the database's shared memory, which the test's own reader
    // then truncates.
    TempDir elsewhere;
    const std::filesystem::path csv = elsewhere / "patients.csv";
    std::ofstream(csv) << "LastName,FirstName,Phone\nZimmermann,Xaver,0301234\nYilmaz,Yara,0305678\n";
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("ImportRecords.png")));
    const std::string count = waitForRegion(window, 0, 70, 120, 24, [](const std::string&) { return true; });
    ASSERT_FALSE(count.empty());
    // A visible window of the program that was not there before.
    auto newWindow = [&](const std::vector<unsigned long>& known) -> unsigned long {
        unsigned long found = 0;
        WaitUntil(
            [&] {
                for (unsigned long id : otherWindows(window)) {
                    if (std::find(known.begin(), known.end(), id) == known.end())
                        found = id;
                }
                return found || m_child->poll();
            },
            60);
        return found;
    };
    // File is the second title of the menu bar; Import Records the
    // twenty-second row of its menu (rows are 25 points high, separators 1).
    const unsigned long fileMenu = openMenu(window, 132);
    ASSERT_NE(fileMenu, 0ul) << "the File menu does not open";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(fileMenu), "80", "517" }));
    const unsigned long importMenu = newWindow({ fileMenu });
    ASSERT_NE(importMenu, 0ul) << "Import Records shows no submenu";
    // Its first item, above Import from ODBC Source.
    ASSERT_EQ(chooseFromMenu(importMenu, 12, 37), "") << "File > Import Records > Import Records";

    unsigned long chooser = waitForTitled("Open");
    ASSERT_NE(chooser, 0ul) << "no chooser";
    ASSERT_TRUE(waitForContent(chooser, Screenshot("ImportRecordsChooser.png")));
    unsigned long question = 0;
    for (int tries = 0; tries < 5 && !question && !m_child->poll(); ++tries) {
        // Under load the typed path can miss the chooser's entry: while the
        // chooser is there, focus it and type the path again.
        if (titled("Open")) {
            xdotool({ "windowfocus", "--sync", std::to_string(chooser), "key", "ctrl+l" });
            xdotool({ "key", "ctrl+a", "type", "--delay", "30", csv.string() });
        }
        ASSERT_TRUE(xdotool({ "key", "Return" }));
        WaitUntil([&] { return (question = titled("Import Records")) || m_child->poll(); }, 20);
    }
    ASSERT_NE(question, 0ul) << "no question about the first record";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(question), "key", "Return" }));
    const unsigned long mapping = waitForTitled("Import Field Mapping");
    ASSERT_NE(mapping, 0ul) << "no mapping dialog";
    EXPECT_TRUE(waitForContent(mapping, Screenshot("ImportRecordsMapping.png")));
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(mapping), "key", "Return" }));
    // Patients enter their Id themselves: the import options ask first.
    const unsigned long options = waitForTitled("Import Options");
    ASSERT_NE(options, 0ul) << "no import options";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(options), "key", "Return" }));
    const unsigned long summary = waitForTitled("Import Summary");
    ASSERT_NE(summary, 0ul) << "no summary";
    const std::string dump = waitForStored("'Yilmaz','Yara'");
    EXPECT_NE(dump.find("'Zimmermann','Xaver'"), std::string::npos);
    EXPECT_NE(dump.find("'Yilmaz','Yara'"), std::string::npos);
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(summary), "key", "Return" }));
    EXPECT_FALSE(waitForRegion(window, 0, 70, 120, 24, [&](const std::string& now) { return now != count; }).empty())
        << "the record count does not change";
    m_child->terminate();
}

}

namespace {

// The window's height from the X server, 0 when it cannot be read.
int WindowHeight(unsigned long window, const XServer& server)
{
    std::string geometry;
    RunToEnd({ "xdotool", "getwindowgeometry", "--shell", std::to_string(window) }, server.display(), &geometry);
    const size_t h = geometry.find("HEIGHT=");
    return h == std::string::npos ? 0 : std::atoi(geometry.c_str() + h + 7);
}

// The Appointments list: a 30 point header over 24 point rows, a 3 point
// record gutter at its left; the bottom bar takes the window's bottom 15
// points at the left: the zoom level (0..30), zoom out (30..46), zoom in
// (46..62).
// Manage Layouts, chosen from layout mode's Layouts menu, lists the layouts
// with a triangle on each folder: a click on the triangle of Reports closes
// it, in the file too, and a search for "patient" lists the matches with
// their paths in a column of their own.
TEST_F(ProgramWindowTest, ManageLayoutsFromTheLayoutsMenuClosesAFolderAndShowsThePathsOfASearch)
{
    // Under the window's menu bar, the list's rows start below its header
    // at 97, 18 high; the names lie at 40..160, right of the folders'
    // triangles (23..31), the search's paths at 400..560; the search field
    // is at 176..620 by 45..67.
    constexpr int kRowsTop = kMenuBarHeight + 72, kRow = 18, kReportsRow = 6, kListsRow = 1;
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("ManageLayoutsBrowse.png")));
    const std::string id = std::to_string(window);
    const std::string browseBar = waitForRegion(window, 0, 0, 760, kMenuBarHeight, [](const std::string&) { return true; });
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", id, "key", "ctrl+l" }));
    std::string lastBar;
    ASSERT_FALSE(waitForRegion(window, 0, 0, 760, kMenuBarHeight, [&](const std::string& now) {
        const bool settled = now != browseBar && now == lastBar;
        lastBar = now;
        return settled;
    }).empty()) << "layout mode's menu bar does not come";
    // The titles: the application's, File, Edit, View, Insert, Format, Layouts.
    const std::string barShot = Screenshot("ManageLayoutsBar.png");
    ASSERT_EQ(RunToEnd({ "import", "-window", id, barShot }, m_server.display()), 0);
    const std::vector<int> titles = WordMiddles(barShot, 2, kMenuBarHeight - 2, 8);
    ASSERT_GE(titles.size(), 7u);
    // Manage Layouts… is the sixth row, under Delete Layout….
    const unsigned long menu = openMenu(window, titles[6]);
    ASSERT_NE(menu, 0ul) << "the Layouts menu does not open";
    RunToEnd({ "import", "-window", "root", Screenshot("ManageLayoutsMenu.png") }, m_server.display());
    ASSERT_EQ(chooseFromMenu(menu, 5 * 25 + 12, 4 * 25 + 12), "") << "Layouts > Manage Layouts…";
    const unsigned long dialog = waitForTitled("Manage Layouts for “Praxis”");
    ASSERT_NE(dialog, 0ul) << "Manage Layouts does not open";
    const std::string dlg = std::to_string(dialog);
    // The rows of the list with text between the columns.
    const auto rowsShown = [&](const std::string& png, int fromX, int toX) {
        size_t rows = 0;
        for (int row = 0; row < 12; ++row)
            rows += LongestDarkRun(Region(png, fromX, kRowsTop + row * kRow + 3, toX - fromX, kRow - 6), toX - fromX) > 0;
        return rows;
    };
    const std::string open = Screenshot("ManageLayoutsOpen.png");
    ASSERT_TRUE(waitForContent(dialog, open));
    size_t seen = 0;
    ASSERT_TRUE(waitForShot(dialog, [&](const std::string& png) {
        std::filesystem::copy_file(png, open, std::filesystem::copy_options::overwrite_existing);
        return (seen = rowsShown(png, 40, 160)) == 9;
    }))
        << "the nine rows of the layouts and their folders: " << seen << " (" << open << ")";
    ASSERT_TRUE(shoot(dialog, open));
    const auto middle = [&](int row) { return kRowsTop + row * kRow + kRow / 2; };
    const auto triangle = [&](const std::string& png, int row) { return Region(png, 22, middle(row) - 6, 11, 12); };
    ASSERT_GT(LongestDarkRun(triangle(open, kReportsRow), 11), 0) << "a triangle on the folder's row";

    ASSERT_TRUE(xdotool({ "mousemove", "--window", dlg, "27", std::to_string(middle(kReportsRow)), "click", "1" }));
    ASSERT_TRUE(waitForShot(dialog, [&](const std::string& png) { return rowsShown(png, 40, 160) == 7; }))
        << "Reports does not close";
    const std::string closed = Screenshot("ManageLayoutsClosed.png");
    ASSERT_TRUE(shoot(dialog, closed));
    EXPECT_GT(LongestDarkRun(triangle(closed, kReportsRow), 11), 0) << "the closed folder keeps a triangle";
    EXPECT_NE(triangle(closed, kReportsRow), triangle(open, kReportsRow)) << "it turns";
    EXPECT_EQ(triangle(closed, kListsRow), triangle(open, kListsRow)) << "the open folder's stays";

    ASSERT_TRUE(xdotool({ "mousemove", "--window", dlg, "300", "56", "click", "1" }));
    ASSERT_TRUE(xdotool({ "type", "--delay", "30", "patient" }));
    ASSERT_TRUE(waitForShot(dialog, [&](const std::string& png) {
        return rowsShown(png, 40, 150) == 4 && rowsShown(png, 400, 560) == 4;
    })) << "the search does not list the four matches with their paths";
    const std::string searched = Screenshot("ManageLayoutsSearch.png");
    ASSERT_TRUE(shoot(dialog, searched));
    m_child->terminate();

    const Vireo::HBAbstractKey order = Vireo::KLayoutDefs + Vireo::KDescription;
    const std::vector<std::string> stored = StoredOrder(m_file, order, [](uint32_t) { return std::string(); });
    EXPECT_NE(std::find(stored.begin(), stored.end(), "[Reports+"), stored.end()) << "Reports is kept closed in the file";
}

// In layout mode, the Patient List button's context menu, Button Action >
// Perform Script opens the script picker on the button's script; a drag of
// that script with the mouse, shown by a line where it will go, puts it
// after the next one, in the list and in the file's order.
TEST_F(ProgramWindowTest, AScriptDraggedInThePickerOfAButtonTakesItsNewPlaceInTheFile)
{
    // The button's middle: right of the part labels, in the header.
    constexpr int kLayoutTop = kMenuBarHeight + kTopArea, kPartLabels = 20;
    constexpr int kButtonX = kPartLabels + 270, kButtonY = kLayoutTop + 32;
    // The picker (no menu bar): its list's rows start below the header at
    // 100, 18 high; the names lie at 40..200.
    constexpr int kRowsTop = 100, kRow = 18;
    const Vireo::HBAbstractKey orderKey = Vireo::KScriptDefs + Vireo::KDescription;
    const auto keyOf = [](uint32_t key) { return std::to_string(key); };
    const std::vector<std::string> before = tn::test::StoredOrder(m_file, orderKey, keyOf);
    ASSERT_GE(before.size(), 3u) << before.front();
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("PickerDragBrowse.png")));
    const std::string id = std::to_string(window);
    const std::string browseBar = waitForRegion(window, 0, 0, 760, kMenuBarHeight,
        [](const std::string&) { return true; });
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", id, "key", "ctrl+l" }));
    std::string lastBar;
    ASSERT_FALSE(waitForRegion(window, 0, 0, 760, kMenuBarHeight,
        [&](const std::string& now) {
            const bool settled = now != browseBar && now == lastBar;
            lastBar = now;
            return settled;
        }).empty())
        << "layout mode's menu bar does not come";
    // The button selected, then its menu.
    ASSERT_TRUE(
        xdotool({ "mousemove", "--window", id, std::to_string(kButtonX), std::to_string(kButtonY), "click", "1" }));
    const std::string selected = Screenshot("PickerDragSelected.png");
    ASSERT_TRUE(waitForShot(window, [&](const std::string& png) {
        std::filesystem::copy_file(png, selected, std::filesystem::copy_options::overwrite_existing);
        return otherWindows(window).empty();
    }));
    ASSERT_TRUE(
        xdotool({ "mousemove", "--window", id, std::to_string(kButtonX), std::to_string(kButtonY), "click", "3" }));
    const std::string menuShot = Screenshot("PickerDragMenu.png");
    unsigned long menu = 0;
    WaitUntil(
        [&] {
            for (unsigned long other : otherWindows(window))
                if (!menu && shoot(other, menuShot) && VariedShare(menuShot) > kDrawnShare)
                    menu = other;
            return menu || m_child->poll();
        },
        60);
    ASSERT_NE(menu, 0ul) << "the button's menu does not open";
    // The words of a menu once it is drawn whole: shot again until they are read.
    const auto findInMenu = [&](unsigned long shown, const std::string& shot, const std::string& word) {
        tn::test::Point at;
        WaitUntil(
            [&] {
                at = shoot(shown, shot) ? tn::test::FindWord(shot, m_server.display(), 0, 0, 300, 900, word)
                                        : tn::test::Point {};
                return at.x >= 0 || m_child->poll();
            },
            60, 0.2);
        return at;
    };
    const tn::test::Point action = findInMenu(menu, menuShot, "Action");
    ASSERT_GE(action.x, 0) << "no Button Action in the menu (" << menuShot << ")";
    // Resting on Button Action opens its submenu beside it.
    ASSERT_TRUE(
        xdotool({ "mousemove", "--window", std::to_string(menu), std::to_string(action.x), std::to_string(action.y) }));
    unsigned long submenu = 0;
    const std::string subShot = Screenshot("PickerDragSubmenu.png");
    WaitUntil(
        [&] {
            for (unsigned long other : otherWindows(window))
                if (!submenu && other != menu && shoot(other, subShot) && VariedShare(subShot) > kDrawnShare)
                    submenu = other;
            return submenu || m_child->poll();
        },
        60);
    ASSERT_NE(submenu, 0ul) << "Button Action's submenu does not open";
    const tn::test::Point perform = findInMenu(submenu, subShot, "Perform");
    const tn::test::Point none = findInMenu(submenu, subShot, "No");
    ASSERT_GE(perform.x, 0) << "no Perform Script in the submenu (" << subShot << ")";
    ASSERT_GE(none.x, 0) << "no No Action in the submenu (" << subShot << ")";
    ASSERT_EQ(chooseFromMenu(submenu, perform.y, none.y), "") << "Button Action > Perform Script";
    const unsigned long dialog = waitForTitled("Specify Script");
    ASSERT_NE(dialog, 0ul) << "the script picker does not open";
    const std::string dlg = std::to_string(dialog);
    const auto rowTop = [&](int row) { return kRowsTop + row * kRow; };
    const auto name = [&](const std::string& png, int row) { return Region(png, 40, rowTop(row) + 2, 160, kRow - 4); };
    const std::string open = Screenshot("PickerDragOpen.png");
    ASSERT_TRUE(waitForShot(dialog,
        [&](const std::string& png) {
            std::filesystem::copy_file(png, open, std::filesystem::copy_options::overwrite_existing);
            return LongestDarkRun(name(png, 0), 160) > 0 && LongestDarkRun(name(png, 1), 160) > 0
                && tn::test::ShowsSelection(Region(png, 205, rowTop(0) + 3, 40, kRow - 6));
        }))
        << "the picker does not list the scripts with the button's selected (" << open << ")";

    // Pressed on the first script, moved down in steps to the lower edge of
    // the second, held while the line shows, then let go.
    const int x = 120, from = rowTop(0) + kRow / 2, to = rowTop(1) + kRow - 3;
    std::vector<std::string> press { "mousemove", "--window", dlg, std::to_string(x), std::to_string(from), "mousedown",
        "1", "sleep", "0.3" };
    for (int step = 1; step <= 4; ++step)
        for (const std::string& arg : { std::string("mousemove"), std::string("--window"), dlg, std::to_string(x),
                 std::to_string(from + (to - from) * step / 4), std::string("sleep"), std::string("0.1") })
            press.push_back(arg);
    ASSERT_TRUE(xdotool(press));
    // A blue line between the second row and the third, across the list.
    const auto lineAt = [&](const std::string& png, int y) {
        const std::string line = Region(png, 60, y, 200, 1);
        return tn::test::CountRegionPixels(line, [](uint32_t p) { return int(p & 0xFF) > int((p >> 16) & 0xFF) + 100; }) > 150;
    };
    const std::string dragging = Screenshot("PickerDragLine.png");
    const bool lineShown = waitForShot(dialog, [&](const std::string& png) {
        std::filesystem::copy_file(png, dragging, std::filesystem::copy_options::overwrite_existing);
        return lineAt(png, rowTop(2) - 1) || lineAt(png, rowTop(2));
    });
    ASSERT_TRUE(xdotool({ "sleep", "0.2", "mouseup", "1" }));
    EXPECT_TRUE(lineShown) << "no drop line under the second script (" << dragging << ")";
    const std::string dropped = Screenshot("PickerDragDropped.png");
    EXPECT_TRUE(waitForShot(dialog,
        [&](const std::string& png) {
            std::filesystem::copy_file(png, dropped, std::filesystem::copy_options::overwrite_existing);
            return name(png, 0) == name(open, 1) && !lineAt(png, rowTop(2) - 1) && !lineAt(png, rowTop(2));
        }))
        << "the second script is not first now (" << dropped << ")";
    // The drag renamed nothing: no field opens on the row a while later.
    const std::string later = Screenshot("PickerDragLater.png");
    ASSERT_TRUE(xdotool({ "sleep", "1" }));
    ASSERT_TRUE(shoot(dialog, later));
    EXPECT_EQ(name(later, 0), name(dropped, 0));
    EXPECT_EQ(name(later, 1), name(dropped, 1));
    // Cancel keeps the button's script and the order the drag stored.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", dlg, "275", "411", "click", "1" }));
    EXPECT_TRUE(WaitUntil([&] { return !titled("Specify Script") || m_child->poll(); }, 60)) << "the picker stays";
    m_child->terminate();

    std::vector<std::string> expected = before;
    std::swap(expected[0], expected[1]);
    EXPECT_EQ(tn::test::StoredOrder(m_file, orderKey, keyOf), expected) << "the file's order of the scripts";
}

TEST_F(ProgramWindowTest, TheListsHeaderStaysWhileItsRowsScrollAndTheBottomBarZooms)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("ChromeList.png")));
    const std::string id = std::to_string(window);
    const int height = WindowHeight(window, m_server);
    ASSERT_GT(height, kMenuBarHeight + kTopArea + 30 + 2 * 24);
    const int headerTop = kMenuBarHeight + kTopArea;
    const int rowsTop = headerTop + 30;
    const std::string form = waitForSettledRegion(window, 10, headerTop, 380, 30);
    ASSERT_FALSE(form.empty()) << "the form does not come to rest";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", id, "key", "ctrl+2" }));
    // The list is there once the form's top has gone and its rows show text
    // (the form's fields show text there too).
    ASSERT_FALSE(waitForRegion(window, 10, headerTop, 380, 30, [&](const std::string& p) { return p != form; }).empty())
        << "waiting on the list in place of the form";
    ASSERT_FALSE(waitForRegion(window, 10, rowsTop, 380, 48, [](const std::string& p) { return LongestDarkRun(p, 380) > 0; })
                     .empty())
        << "waiting on the list's rows";
    // The header and the rows at rest together, from one shot.
    const std::string list = waitForSettledRegion(window, 10, headerTop, 380, 30 + 48);
    ASSERT_FALSE(list.empty()) << "the list does not come to rest";
    const std::string headerBefore = list.substr(0, size_t(30) * 380 * 4), rowsBefore = list.substr(headerBefore.size());
    // The shot at rest, for the record.
    const std::string atRest = Screenshot("ChromeListAtRest.png");
    std::filesystem::copy_file(m_dir / "region.png", atRest, std::filesystem::copy_options::overwrite_existing);

    // The wheel over the rows scrolls them up; the header stays as it was.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, "200", std::to_string(rowsTop + 30), "click", "--repeat", "3", "4" }));
    const std::string moved = waitForRegion(window, 10, rowsTop, 380, 48, [&](const std::string& now) { return now != rowsBefore; });
    ASSERT_FALSE(moved.empty()) << "the wheel does not scroll the rows";
    ASSERT_FALSE(waitForSettledRegion(window, 10, rowsTop, 380, 48).empty()) << "the rows do not come to rest";
    // The header is drawn again with the rows: it shows as before once the
    // window has come to rest (one shot may catch it while it is redrawn).
    EXPECT_FALSE(waitForRegion(window, 10, headerTop, 380, 30, [&](const std::string& now) { return now == headerBefore; })
                     .empty())
        << "the header moved with the rows (at rest before: " << atRest << ", after: ChromeListScrolled.png)";
    RunToEnd({ "import", "-window", id, Screenshot("ChromeListScrolled.png") }, m_server.display());
    const std::string level
        = waitForRegion(window, 0, height - 15, 30, 15, [](const std::string& p) { return LongestDarkRun(p, 30) > 0; });
    ASSERT_FALSE(level.empty()) << "no zoom level in the bottom bar";

    // Zoom in changes the level shown.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, "54", std::to_string(height - 7), "click", "1" }));
    EXPECT_FALSE(waitForRegion(window, 0, height - 15, 30, 15, [&](const std::string& now) { return now != level; }).empty())
        << "zoom in does not change the level";
    RunToEnd({ "import", "-window", id, Screenshot("ChromeListZoomed.png") }, m_server.display());
    m_child->terminate();
}

}

namespace {

// The Patient List shown as a table; the last name's header cell lies at
// 33..226.
TEST_F(ProgramWindowTest, SortAscendingFromAColumnHeadersMenuSortsTheTable)
{
    constexpr int kHeaderTop = kTableHeaderTop, kHeaderHeight = kTableHeaderHeight, kLastNameX = 120;
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("TableSort.png")));
    const std::string id = std::to_string(window);
    ASSERT_TRUE(showPatientTable(window)) << "the Patient List does not show as a table";
    auto lastNameInRow = [&](int row) { return lastNameInTableRow(window, row); };
    auto firstRows = [&](int count) { return firstTableRows(window, count); };
    const std::vector<std::string> unsorted { "Becker", "Hoffmann", "Schulz", "Wagner", "Müller" };
    ASSERT_EQ(firstRows(5), unsorted) << "the table does not show the records in their stored order";
    // The window keeps its current record in sight as it sorts: the first,
    // which sorts first too, keeps the table at its top.
    ASSERT_EQ(lastNameInRow(0), "Becker");

    // A secondary click on the header opens the column's menu (the
    // toolkit's own small windows aside); Sort Ascending is its first item.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(kLastNameX),
        std::to_string(kHeaderTop + kHeaderHeight / 2), "click", "3" }));
    const std::string menuShot = Screenshot("TableColumnMenu.png");
    unsigned long menu = 0;
    WaitUntil(
        [&] {
            for (unsigned long other : otherWindows(window)) {
                if (!menu && shoot(other, menuShot) && VariedShare(menuShot) > kDrawnShare
                    && InkRows(menuShot, 10, 200).size() >= 2)
                    menu = other;
            }
            return menu || m_child->poll();
        },
        60);
    ASSERT_NE(menu, 0ul) << "the column header's menu does not open";
    RunToEnd({ "import", "-window", "root", Screenshot("TableColumnMenuOpen.png") }, m_server.display());
    // The rows of enabled items; Sort Descending is the second.
    const std::vector<std::pair<int, int>> items = InkRows(menuShot, 10, 200);
    ASSERT_EQ(chooseFromMenu(menu, (items[0].first + items[0].second) / 2, (items[1].first + items[1].second) / 2), "")
        << "the column menu's Sort Ascending";

    // The rows in the order of the last names.
    const std::vector<std::string> sorted { "Becker", "Berger", "Braun", "Fischer", "Frank" };
    std::vector<std::string> shown;
    WaitUntil([&] { return (shown = firstRows(5)) == sorted || m_child->poll(); }, 60, 0.2);
    RunToEnd({ "import", "-window", id, Screenshot("TableSortedAscending.png") }, m_server.display());
    EXPECT_EQ(shown, sorted) << "Sort Ascending does not sort the rows by the column";
    m_child->terminate();
}


// Records > Sort Records on the patient form: the Sort dialog, two fields
// moved into the sort order, Sort; the Patient List's table then shows the
// records by carrier and, within a carrier, by last name.
TEST_F(ProgramWindowTest, SortRecordsFromTheRecordsMenuSortsByTheTwoFieldsMovedOver)
{
    // Dialog coordinates (a dialog has no menu bar): the field list's rows
    // 18 points high from 67 at 20..260, the Move button's label at 290..350
    // by 138..152, the sort order's rows from 67 at 380..620, Sort's label at
    // 550..600 by 524..538.
    constexpr int kFieldRowsTop = 67, kFieldRow = 18, kCarrierRow = 2, kLastNameRow = 3;
    constexpr int kMoveX = 320, kMoveY = 145, kSortX = 575, kSortY = 531;
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("SortRecordsForm.png")));
    const std::string id = std::to_string(window);
    const std::string status = waitForRegion(window, 0, 70, 260, 24, [](const std::string&) { return true; });
    ASSERT_FALSE(status.empty());

    // Records is the seventh title of the menu bar; Sort Records the
    // nineteenth row of its menu (rows 25 points high, separators 1), Unsort
    // the next.
    const unsigned long menu = openMenu(window, 389);
    ASSERT_NE(menu, 0ul) << "the Records menu does not open";
    RunToEnd({ "import", "-window", "root", Screenshot("RecordsMenu.png") }, m_server.display());
    const std::string chosen = chooseFromMenu(menu, 18 * 25 + 3 + 12, 19 * 25 + 3 + 12);
    ASSERT_EQ(chosen, "") << "Records > Sort Records";
    const unsigned long dialog = waitForTitled("Sort Records");
    ASSERT_NE(dialog, 0ul) << "Sort Records shows no Sort dialog";
    const std::string shot = Screenshot("SortRecordsDialog.png");
    ASSERT_TRUE(waitForContent(dialog, shot)) << "the Sort dialog is not drawn";
    const std::string dlg = std::to_string(dialog);

    // What the dialog shows: a selected row of either list, the lines of
    // text in the sort order, and whether a button's label is drawn enabled.
    auto rowSelected = [](const std::string& png, int left, int y) { return ShowsSelection(Region(png, left, y - 3, 60, 6)); };
    auto orderLines = [&](const std::string& png) {
        size_t lines = 0;
        for (const auto& [top, bottom] : InkRows(png, 400, 560))
            lines += top >= kFieldRowsTop && bottom < kFieldRowsTop + 3 * kFieldRow;
        return lines;
    };
    auto enabled = [](const std::string& png, int x, int y) { return LongestDarkRun(Region(png, x - 30, y - 7, 60, 14), 60) > 0; };
    auto middle = [&](int row) { return kFieldRowsTop + row * kFieldRow + kFieldRow / 2; };

    // Each field is chosen and shows selected, with the sort order's rows
    // left and Move enabled, before Move is clicked; the sort order then
    // shows one more line.
    size_t moved = 0;
    for (int row : { kCarrierRow, kLastNameRow }) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(xdotool({ "mousemove", "--window", dlg, "80", std::to_string(middle(row)), "click", "1" }));
        ASSERT_TRUE(waitForShot(dialog, [&](const std::string& png) {
            return rowSelected(png, 150, middle(row)) && !rowSelected(png, 520, middle(0)) && !rowSelected(png, 520, middle(1))
                && enabled(png, kMoveX, kMoveY);
        })) << "waiting on the field's row to show selected and Move enabled";
        ASSERT_TRUE(xdotool({ "mousemove", "--window", dlg, std::to_string(kMoveX), std::to_string(kMoveY), "click", "1" }));
        ++moved;
        ASSERT_TRUE(waitForShot(dialog, [&](const std::string& png) { return orderLines(png) == moved; }))
            << "waiting on the sort order to show " << moved << " fields after Move";
    }
    // Two lines of text in the sort order, one per field.
    const std::string orderShot = Screenshot("SortRecordsOrder.png");
    ASSERT_TRUE(shoot(dialog, orderShot));
    EXPECT_EQ(orderLines(orderShot), 2u) << "the sort order does not show the two fields: " << orderShot;
    ASSERT_TRUE(waitForShot(dialog, [&](const std::string& png) { return enabled(png, kSortX, kSortY); }))
        << "waiting on Sort to show enabled";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", dlg, std::to_string(kSortX), std::to_string(kSortY), "click", "1" }));
    WaitUntil([&] { return !titled("Sort Records") || m_child->poll(); }, 60);
    ASSERT_EQ(titled("Sort Records"), 0ul) << "waiting on Sort to close the dialog";
    // The status area says the found set is sorted now.
    EXPECT_FALSE(waitForRegion(window, 0, 70, 260, 24, [&](const std::string& now) { return now != status; }).empty())
        << "waiting on the status area to show the sorted found set";
    RunToEnd({ "import", "-window", id, Screenshot("SortRecordsSorted.png") }, m_server.display());

    // The Patient List as a table; its rows copied one by one.
    ASSERT_TRUE(showPatientTable(window)) << "the Patient List does not show as a table";
    // AOK's patients first, by last name (by last name alone Berger would
    // be second, by carrier alone Fischer).
    const std::vector<std::string> sorted { "Becker", "Braun", "Fischer", "Huber", "Keller" };
    std::vector<std::string> shown;
    WaitUntil([&] { return (shown = firstTableRows(window, 5)) == sorted || m_child->poll(); }, 60, 0.2);
    RunToEnd({ "import", "-window", id, Screenshot("SortRecordsTable.png") }, m_server.display());
    EXPECT_EQ(shown, sorted) << "the records are not sorted by carrier, then last name";
    m_child->terminate();
}

// The patient form's tab control and popover button, clicked on the desktop:
// the Invoices tab shows its panel in place of the appointments, and the
// Contact button opens its popover over the form.
TEST_F(ProgramWindowTest, TheInvoicesTabAndTheContactPopoverOpenOnAClick)
{
    constexpr int kLayoutTop = kMenuBarHeight + kTopArea;
    // Layout coordinates: the tab labels' row 240..262, the panels below it,
    // the Contact button at 330..430 by 20..44, its popover 330..610 by 45..135.
    constexpr int kTabsTop = kLayoutTop + 240, kPanelTop = kLayoutTop + 300, kPanelLeft = 30, kPanelWidth = 600;
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const std::string shot = Screenshot("TabsAndPopover.png");
    ASSERT_TRUE(waitForContent(window, shot));
    const std::string id = std::to_string(window);

    // The labels' words, left to right: the second is Invoices.
    const std::vector<int> labels = WordMiddles(shot, kTabsTop + 6, kTabsTop + 16, 8);
    ASSERT_GE(labels.size(), 2u) << "no tab labels in " << shot;
    const int invoicesX = labels[labels.size() >= 4 ? 2 : 1];
    const std::string appointments = waitForRegion(window, kPanelLeft, kPanelTop, kPanelWidth, 60,
        [](const std::string&) { return true; });
    ASSERT_FALSE(appointments.empty());
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, std::to_string(invoicesX), std::to_string(kTabsTop + 11), "click", "1" }));
    EXPECT_FALSE(waitForRegion(window, kPanelLeft, kPanelTop, kPanelWidth, 60, [&](const std::string& now) {
        return now != appointments;
    }).empty()) << "the Invoices tab does not show its panel (clicked at " << invoicesX << ")";
    RunToEnd({ "import", "-window", id, Screenshot("TabInvoices.png") }, m_server.display());

    const std::string closed = waitForRegion(window, 330, kLayoutTop + 50, 280, 80, [](const std::string&) { return true; });
    ASSERT_FALSE(closed.empty());
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, "380", std::to_string(kLayoutTop + 32), "click", "1" }));
    EXPECT_FALSE(waitForRegion(window, 330, kLayoutTop + 50, 280, 80, [&](const std::string& now) {
        return now != closed;
    }).empty()) << "the Contact button does not open its popover";
    RunToEnd({ "import", "-window", id, Screenshot("PopoverContactWindow.png") }, m_server.display());
    m_child->terminate();
}


// Layout mode on the desktop: the last-name field dragged 40 points right,
// the drag undone and made again, the layout saved on leaving; browse mode
// and the file opened again show the field at its new place.
TEST_F(ProgramWindowTest, AFieldDraggedInLayoutModeIsSavedAndShownThereInBrowseMode)
{
    // Layout mode shows the part labels' column left of the layout.
    constexpr int kLayoutTop = kMenuBarHeight + kTopArea, kPartLabels = 20, kDrag = 40;
    constexpr int kFieldLeft = 160, kFieldTop = kLayoutTop + 80, kFieldWidth = 240, kFieldHeight = 20;
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("LayoutDragBrowse.png")));
    const std::string id = std::to_string(window);
    const std::string field = waitForRegion(window, kFieldLeft, kFieldTop, kFieldWidth, kFieldHeight,
        [](const std::string&) { return true; });
    ASSERT_FALSE(field.empty());

    // View is the fourth title of the menu bar; Layout Mode the third row
    // of its menu, under Find Mode.
    const std::string browseBar = waitForRegion(window, 0, kMenuBarHeight, 760, 36, [](const std::string&) { return true; });
    const unsigned long menu = openMenu(window, 217);
    ASSERT_NE(menu, 0ul) << "the View menu does not open";
    ASSERT_EQ(chooseFromMenu(menu, 2 * 25 + 12, 25 + 12), "") << "View > Layout Mode";
    // The menu lying over the bar changes it too: the bar counts once the
    // menu has gone and it has come to rest.
    ASSERT_TRUE(WaitUntil([&] { return otherWindows(window).empty() || m_child->poll(); }, 60)) << "the menu stays";
    std::string lastBar;
    ASSERT_FALSE(waitForRegion(window, 0, kMenuBarHeight, 760, 36, [&](const std::string& now) {
        const bool settled = now != browseBar && now == lastBar;
        lastBar = now;
        return settled;
    }).empty()) << "Layout Mode does not show the layout tools";
    const int x = kPartLabels + kFieldLeft + 120, y = kFieldTop + kFieldHeight / 2;
    // Where the field's frame (or its knobs) begins, right of its label.
    const int labelEnd = kPartLabels + kFieldLeft - 5;
    const auto fieldLeftBecomes = [&](const std::function<bool(int)>& wanted, const std::string& name) {
        const std::string shot = Screenshot(name);
        bool became = false;
        WaitUntil(
            [&] {
                became = shoot(window, shot) && wanted(FirstChangeAlongRow(shot, labelEnd, labelEnd + 200, y));
                return became || m_child->poll();
            },
            60, 0.05);
        return became;
    };
    const auto atStart = [&](int left) { return left > labelEnd && left < kPartLabels + kFieldLeft + 5; };
    const auto moved = [&](int left) { return left > kPartLabels + kFieldLeft + kDrag - 5 && left < kPartLabels + kFieldLeft + kDrag + 5; };
    ASSERT_TRUE(fieldLeftBecomes(atStart, "LayoutDragLayout.png")) << "no field right of its label";
    const auto drag = [&] {
        std::vector<std::string> steps { "mousemove", "--window", id, std::to_string(x), std::to_string(y), "mousedown", "1",
            "sleep", "0.3" };
        for (int step = 1; step <= 4; ++step)
            for (const std::string& arg : { std::string("mousemove"), std::string("--window"), id,
                     std::to_string(x + kDrag * step / 4), std::to_string(y), std::string("sleep"), std::string("0.1") })
                steps.push_back(arg);
        steps.insert(steps.end(), { "sleep", "0.3", "mouseup", "1" });
        return xdotool(steps);
    };
    ASSERT_TRUE(drag());
    ASSERT_TRUE(fieldLeftBecomes(moved, "LayoutDragMoved.png")) << "the drag does not move the field";
    // Undo puts it back.
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", id, "key", "ctrl+z" }));
    ASSERT_TRUE(fieldLeftBecomes(atStart, "LayoutDragUndone.png")) << "undo does not take the move back";
    ASSERT_TRUE(drag());
    ASSERT_TRUE(fieldLeftBecomes(moved, "LayoutDragAgain.png")) << "the second drag does not move the field";

    // Exit Layout asks whether to save; Save keeps the move.
    ASSERT_TRUE(xdotool({ "mousemove", "--window", id, "705", "82", "click", "1" }));
    const unsigned long ask = waitForTitled("Save changes to the layout\\?");
    ASSERT_NE(ask, 0ul) << "leaving layout mode does not ask about the changes";
    ASSERT_TRUE(waitForContent(ask, (m_dir / "ask.png").string())) << "waiting on the question to be drawn";
    ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(ask), "260", "63", "click", "1" }));
    // Browse mode draws the field where it was dragged to, as it was drawn
    // before, and the file holds the layout with the new place.
    const std::string shifted = waitForRegion(window, kFieldLeft + kDrag, kFieldTop, kFieldWidth, kFieldHeight,
        [&](const std::string& now) { return now == field; });
    RunToEnd({ "import", "-window", id, Screenshot("LayoutDragSaved.png") }, m_server.display());
    EXPECT_FALSE(shifted.empty()) << "browse mode does not show the field moved " << kDrag << " points right";
    std::string stored;
    for (const char c : std::string("bounds=\"80 200 100 440\"")) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
        stored += hex;
    }
    // The layout is stored as bytes, which the dump shows in lower-case hex.
    const std::string dump = waitForStored(stored);
    EXPECT_NE(dump.find(stored), std::string::npos) << "the file does not hold the field's new bounds";
    m_child->terminate();

    // Opened again, the form shows the field at its new place.
    start();
    window = waitForWindow();
    ASSERT_NE(window, 0ul);
    ASSERT_TRUE(waitForContent(window, Screenshot("LayoutDragReopened.png")));
    EXPECT_FALSE(waitForRegion(window, kFieldLeft + kDrag, kFieldTop, kFieldWidth, kFieldHeight,
        [&](const std::string& now) { return now == field; }).empty())
        << "the file opened again does not show the field moved";
    RunToEnd({ "import", "-window", std::to_string(window), Screenshot("LayoutDragReopened.png") }, m_server.display());
    m_child->terminate();
}

// The Scripts menu's Update Phone Number shows a custom dialog with the
// patient's phone number; what is typed into it and confirmed is stored.
TEST_F(ProgramWindowTest, ACustomDialogsInputTypedOnTheDesktopIsStoredInTheRecord)
{
    start();
    unsigned long window = waitForWindow();
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_TRUE(waitForContent(window, Screenshot("CustomDialogForm.png")));
    // The file's fourth script in the Scripts menu.
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+4" }));
    const unsigned long dialog = waitForTitled("Phone Number");
    ASSERT_NE(dialog, 0ul) << "no custom dialog";
    const std::string shot = Screenshot("CustomDialog.png");
    ASSERT_TRUE(waitForContent(dialog, shot));
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(dialog), "key", "ctrl+a", "type", "--delay", "30", "0711 555 0199" }));
    ASSERT_TRUE(xdotool({ "key", "Return" }));
    const std::string dump = waitForStored("'0711 555 0199'");
    EXPECT_NE(dump.find("'0711 555 0199'"), std::string::npos) << "the typed number is not stored";
    m_child->terminate();
}

}

// A second start of the program with a file hands the file to the program
// running already and ends: one process remains, in which the file's
// window opens.
TEST_F(ProgramWindowTest, ASecondStartWithAFileOpensItInTheRunningProgram)
{
    start();
    ASSERT_NE(waitForWindow(), 0ul) << "no window of the primary file";
    const auto visible = [&] {
        std::string out;
        RunToEnd({ "xdotool", "search", "--onlyvisible", "--name", "Second copy" }, m_server.display(), &out);
        return out;
    };
    ASSERT_EQ(visible(), "");
    const std::filesystem::path second = m_dir / "Second copy.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, second);
    ChildProcess again({ m_program.string(), second.string() }, m_server.display(), ProgramEnvironment(m_dir.path()));
    ASSERT_TRUE(again.started());
    WaitUntil([&] { return again.poll(); }, 120, 0.1);
    ASSERT_TRUE(again.poll()) << "the second start ends";
    EXPECT_EQ(again.exitStatus(), 0);
    std::string shown;
    WaitUntil([&] { return !(shown = visible()).empty() || m_child->poll(); }, 120, 0.2);
    EXPECT_NE(shown, "") << "the file's window opens in the running program";
    EXPECT_FALSE(m_child->poll()) << "the first program still runs";
}
