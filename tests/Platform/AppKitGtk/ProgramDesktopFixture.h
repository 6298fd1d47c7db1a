#pragma once

// The program on a private X server as a person meets it: a server of the
// case's own, the program started over a copy of its primary file, and
// the looks and clicks of xdotool. Every wait is on a condition, with a
// limit of generous seconds.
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

namespace tn::test {

// GTK's menu bar above the window's content, in the default theme at the
// test server's scale.
constexpr int kMenuBarHeight = 25;
// The document window's area above its layout: the toolbar (38) and the
// status area (40).
constexpr int kTopArea = 78;
// The middles of the application menu's items About, Preferences and Quit,
// from the top of the menu's window.
constexpr int kAboutItem = 12, kPreferencesItem = 63, kQuitItem = 89;

inline std::string Screenshot(const std::string& name)
{
    std::filesystem::path folder = TN_SCREENSHOT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

// True once the condition holds, false when the seconds pass first. The
// step between tries is no wait on the program, only a pause between looks.
inline bool WaitFor(const std::function<bool()>& condition, double seconds = 60)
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
inline double VariedShare(const std::string& png)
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
inline bool DrawnNearRightEdge(const std::string& png, int y, int columns)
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

    // Starts the program, with the extra environment entries, and waits for
    // its document window to be drawn.
    unsigned long startAndWait(const std::string& shotName, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> environment = ProgramEnvironment(m_dir.path());
        environment.insert(environment.end(), extra.begin(), extra.end());
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { m_program.string() }, m_server.display(),
            environment);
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

    // Another shown window as large as the window, once one shows; 0 when
    // none came or the program ended.
    unsigned long otherWindowOfItsSize(unsigned long window)
    {
        const Geometry frame = geometry(window);
        unsigned long other = 0;
        WaitFor([&] {
            for (unsigned long id : visibleWindows()) {
                const Geometry g = geometry(id);
                if (id != window && g.width == frame.width && g.height == frame.height)
                    other = id;
            }
            return other != 0 || m_child->poll();
        });
        return other;
    }

    // Clicks the menu bar's title at x, then chooses the menu's item in the
    // row centred at y once it and the enabled row at otherY have shown
    // highlighted; empty when the menu closed on the click, else the step
    // that did not come. A menu bar the program rebuilds just then closes
    // the menu: the title is clicked again. The menu is a window that was
    // not shown before the click (another document window, a tooltip).
    std::string chooseMenuItem(unsigned long window, int x, int y, int otherY)
    {
        const std::vector<unsigned long> before = visibleWindows();
        unsigned long menu = 0;
        for (int tries = 0; tries < 5 && !menu && !m_child->poll(); ++tries) {
            if (!xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(x), "12", "click", "1" }))
                return "the click on the menu bar";
            WaitFor([&] {
                for (unsigned long id : visibleWindows())
                    if (id != window && std::find(before.begin(), before.end(), id) == before.end()
                        && geometry(id).height > 20)
                        menu = id;
                return menu != 0 || m_child->poll();
            }, 10);
        }
        if (!menu)
            return "the menu to open";
        return ChooseMenuRow(m_server.display(), menu, y, otherY, (m_dir / "menu.png").string(),
            [&](unsigned long w, const std::string& shot) { return shoot(w, shot); }, [&] { return m_child->poll(); });
    }

    // View ▸ Layout Mode from the window's menu bar, and the wait until the
    // window shows layout mode at rest: the column left of the layout, where
    // layout mode labels the parts, changed from browse mode, and the tools
    // and the layout alike in two shots. (A menu just closed can stay on the
    // screen until the busy program draws again, so a changed and steady row
    // of tools is no sign of the mode.) Empty once shown, else the step that
    // did not come.
    std::string chooseLayoutMode(unsigned long window, const std::string& shot)
    {
        constexpr int kViewMenuX = 217, kLayoutModeItem = 2 * 25 + 12, kAboveItem = 25 + 12;
        const auto partColumn = [](const std::string& png) { return Region(png, 0, kMenuBarHeight + kTopArea, 18, 300); };
        const auto sorted = [](std::vector<unsigned long> ids) {
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        std::string browse;
        if (!WaitFor([&] { return shoot(window, shot) && !(browse = partColumn(shot)).empty(); }))
            return "the window's look in browse mode";
        const std::vector<unsigned long> shown = sorted(visibleWindows());
        const std::string chosen = chooseMenuItem(window, kViewMenuX, kLayoutModeItem, kAboveItem);
        if (!chosen.empty())
            return chosen;
        std::string last;
        if (!WaitFor([&] {
                // The menu closed: the windows shown are those shown before it.
                if (!shoot(window, shot) || sorted(visibleWindows()) != shown)
                    return false;
                const std::string now = Region(shot, 0, kMenuBarHeight, 700, kTopArea + 400);
                const bool settled = !now.empty() && partColumn(shot) != browse && now == last;
                last = now;
                return settled;
            }))
            return "layout mode shown at rest";
        return "";
    }

    // A click on the window once it is drawn (one not drawn yet shows black
    // or what lies under it, and may drop the click), then the wait until
    // the region looks other than before the click and alike in two shots:
    // the click taken and its result drawn.
    bool clickUntilChanged(unsigned long window, int x, int y, const std::string& shot, int left, int top, int width, int height)
    {
        std::string before;
        if (!WaitFor([&] {
                return shoot(window, shot) && VariedShare(shot) > 0.02
                    && !(before = Region(shot, left, top, width, height)).empty();
            })
            || !xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y), "click", "1" }))
            return false;
        std::string last;
        return WaitFor([&] {
            if (!shoot(window, shot))
                return false;
            const std::string now = Region(shot, left, top, width, height);
            const bool settled = !now.empty() && now != before && now == last;
            last = now;
            return settled;
        });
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

    // Whether the program shows the window now.
    bool isShown(unsigned long window)
    {
        const std::vector<unsigned long> ids = visibleWindows();
        return std::find(ids.begin(), ids.end(), window) != ids.end();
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

}
