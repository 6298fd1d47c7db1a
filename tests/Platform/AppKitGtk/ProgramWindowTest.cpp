// The program itself on a private X server, with the presenter chosen by
// the setting, started over a copy of its primary file.
#include "XServer.h"

#include "TempDir.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

using namespace tn::test;

namespace {


// GTK's menu bar above the window's content, in the default theme at the
// test server's scale.
constexpr int kMenuBarHeight = 25;
// The document window's area above its layout (toolbar and status area
// included).
constexpr int kTopArea = 53;

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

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

// The pixels of a rectangle of the screenshot, empty when it cannot be read.
std::string Region(const std::string& png, int x, int y, int width, int height)
{
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    std::string pixels;
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS && x + width <= cairo_image_surface_get_width(shot)
        && y + height <= cairo_image_surface_get_height(shot)) {
        const unsigned char* data = cairo_image_surface_get_data(shot);
        int stride = cairo_image_surface_get_stride(shot);
        for (int row = y; row < y + height; ++row)
            pixels.append(reinterpret_cast<const char*>(data + size_t(row) * stride + size_t(x) * 4), size_t(width) * 4);
    }
    cairo_surface_destroy(shot);
    return pixels;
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
        // The program opens the primary file beside itself: a link (or a
        // copy) of both in a private folder keeps the built file untouched.
        m_program = m_dir / "TablinumNova";
        m_file = m_dir / std::filesystem::path(TN_PRIMARY_FILE).filename().string();
        std::error_code ec;
        std::filesystem::create_hard_link(TN_PROGRAM, m_program, ec);
        if (ec)
            std::filesystem::copy_file(TN_PROGRAM, m_program);
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_file);
    }

    void start()
    {
        m_child = std::make_unique<ChildProcess>(std::vector<std::string> { m_program.string() }, m_server.display(),
            std::vector<std::string> { "TN_PRESENTER=gtk", "TN_RESOURCE_DIR=" TN_RESOURCE_DIR, "NO_AT_BRIDGE=1",
                "GSETTINGS_BACKEND=memory", "GTK_IM_MODULE=gtk-im-context-simple", "GDK_BACKEND=x11",
                "GIO_USE_VFS=local", "GIO_USE_VOLUME_MONITOR=unix", "HOME=" + m_dir.path().string(),
                "ASAN_OPTIONS=detect_leaks=0" });
        ASSERT_TRUE(m_child->started());
    }

    // The program's largest visible window once it is there, 0 when none
    // comes while the program runs.
    unsigned long waitForWindow()
    {
        const std::string pid = std::to_string(m_child->pid());
        // A hang guard only: a busy machine starts the program slowly.
        for (int i = 0; i < 1200; ++i) {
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
                return largest;
            if (m_child->poll())
                return 0;
            Sleep(0.2);
        }
        return 0;
    }

    // Screenshots of the window until it shows more than a blank (the
    // layout is drawn); false when it never does while the program runs.
    bool waitForContent(unsigned long window, const std::string& shot)
    {
        for (int i = 0; i < 600; ++i) {
            if (RunToEnd({ "import", "-window", std::to_string(window), shot }, m_server.display()) == 0
                && VariedShare(shot) > kDrawnShare)
                return true;
            if (m_child->poll())
                return false;
            Sleep(0.2);
        }
        return false;
    }

    // The window's screenshot region after the condition on it holds, or
    // empty when it never does while the program runs (a hang guard only).
    std::string waitForRegion(unsigned long window, int x, int y, int width, int height,
        const std::function<bool(const std::string&)>& condition)
    {
        std::string shot = Screenshot("PrimaryFileTyping.png");
        for (int i = 0; i < 600 && !m_child->poll(); ++i) {
            if (RunToEnd({ "import", "-window", std::to_string(window), shot }, m_server.display()) == 0) {
                std::string now = Region(shot, x, y, width, height);
                if (!now.empty() && condition(now))
                    return now;
            }
            Sleep(0.05);
        }
        return {};
    }

    std::string clipboard()
    {
        std::string out;
        RunToEnd({ "xclip", "-selection", "clipboard", "-o" }, m_server.display(), &out);
        return out;
    }

    bool waitForClipboard(const std::string& expected)
    {
        for (int i = 0; i < 300 && !m_child->poll(); ++i) {
            if (clipboard() == expected)
                return true;
            Sleep(0.1);
        }
        return false;
    }

    bool xdotool(const std::vector<std::string>& commands)
    {
        std::vector<std::string> argv { "xdotool" };
        argv.insert(argv.end(), commands.begin(), commands.end());
        return RunToEnd(argv, m_server.display()) == 0;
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
    bool entered = false;
    for (int i = 0; i < 300 && !entered && !m_child->poll(); ++i) {
        if (RunToEnd({ "import", "-window", id, shot }, m_server.display()) == 0) {
            std::string now = Region(shot, 160, top, 240, 20);
            entered = !now.empty() && now != before;
        }
        if (!entered)
            Sleep(0.1);
    }
    ASSERT_TRUE(entered) << "the click does not enter the field";
    ASSERT_TRUE(xdotool({ "key", "--delay", "30", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
        "BackSpace" }));
    ASSERT_TRUE(xdotool({ "type", "--delay", "30", "Brandt" }));
    ASSERT_TRUE(xdotool({ "key", "KP_Enter" }));
    // The record's new value reaches the file (its text, wherever the engine
    // keeps it) while the program runs, and the old one is gone.
    std::string dump;
    for (int i = 0; i < 600 && dump.find("Brandt") == std::string::npos && !m_child->poll(); ++i) {
        Sleep(0.2);
        dump.clear();
        ASSERT_EQ(RunToEnd({ "sqlite3", m_file.string(), ".dump" }, m_server.display(), &dump), 0);
    }
    RunToEnd({ "import", "-window", id, Screenshot("PrimaryFileEntry.png") }, m_server.display());
    m_child->terminate();
    EXPECT_NE(dump.find("Brandt"), std::string::npos);
    EXPECT_EQ(dump.find("'Becker'"), std::string::npos);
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
    std::string dump;
    for (int i = 0; i < 600 && dump.find("Brandt") == std::string::npos && !m_child->poll(); ++i) {
        Sleep(0.2);
        dump.clear();
        ASSERT_EQ(RunToEnd({ "sqlite3", m_file.string(), ".dump" }, m_server.display(), &dump), 0);
    }
    m_child->terminate();
    EXPECT_NE(dump.find("Brandt"), std::string::npos);
}

}
