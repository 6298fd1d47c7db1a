// The program's web viewer on a private X server: the therapists layout's
// viewer shows a page of a loopback server through the web engine, where
// the layout puts the viewer, and the engine's processes end with the
// program.
#include "LoopbackWebServer.h"
#include "ProgramDesktopFixture.h"
#include "ScreenWord.h"

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <set>

namespace tn::test {

namespace {

// The viewer's frame in the layout (top, left, bottom, right: 10 420 60 590).
constexpr int kViewerLeft = 420, kViewerTop = 10, kViewerWidth = 170, kViewerHeight = 50;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The processes below the one (children, their children and so on) whose
// name starts with the prefix.
std::set<pid_t> DescendantsNamed(pid_t root, const std::string& prefix)
{
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> names;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0)
                continue;
            const std::string stat = ReadFile(std::filesystem::path("/proc") / entry->d_name / "stat");
            const size_t open = stat.find('('), close = stat.rfind(')');
            if (open == std::string::npos || close == std::string::npos || close + 4 > stat.size())
                continue;
            names[pid] = stat.substr(open + 1, close - open - 1);
            parents[pid] = std::atoi(stat.c_str() + close + 4);
        }
        closedir(proc);
    }
    std::set<pid_t> found;
    for (const auto& [pid, name] : names) {
        for (pid_t up = parents[pid]; up > 1; up = parents.count(up) ? parents[up] : 0) {
            if (up == root) {
                if (name.rfind(prefix, 0) == 0)
                    found.insert(pid);
                break;
            }
        }
    }
    return found;
}

bool Alive(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

struct RedArea {
    int left = 0, top = 0, width = 0, height = 0;
    long count = 0;
};

// The bounding box of the screenshot's pure red pixels.
RedArea FindRed(const std::string& png)
{
    RedArea area;
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(shot) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(shot), height = cairo_image_surface_get_height(shot);
        const int stride = cairo_image_surface_get_stride(shot);
        const unsigned char* data = cairo_image_surface_get_data(shot);
        int right = -1, bottom = -1;
        area.left = width;
        area.top = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] & 0xFFFFFF) == 0xFF0000) {
                    ++area.count;
                    area.left = std::min(area.left, x);
                    area.top = std::min(area.top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        area.width = right - area.left + 1;
        area.height = bottom - area.top + 1;
    }
    cairo_surface_destroy(shot);
    return area;
}

class ProgramWebViewerTest : public ProgramDesktopTest {
protected:
    void SetUp() override { Build("/red.html", {}); }

    // The primary file with the therapists layout first and its viewer on
    // the loopback page; edits are made to the description first.
    void Build(const std::string& page, const std::function<void(std::string& xml)>& edit)
    {
        ProgramDesktopTest::SetUp();
        std::ofstream(m_dir / "red.html") << "<html><body style='margin:0;background:#ff0000'></body></html>";
        // Tells the server of its loads, presses and clicks.
        std::ofstream(m_dir / "clicks.html")
            << "<html><body style='margin:0;background:#ff0000'><script>var n = 0;"
               "function tell(what) { new Image().src = '/' + what + '-' + (++n) + '-' + Date.now(); }"
               "window.addEventListener('load', function () { tell('loaded'); });"
               "document.addEventListener('mousedown', function () { tell('pressed'); });"
               "document.addEventListener('click', function () { tell('clicked'); });</script></body></html>";
        m_web = std::make_unique<LoopbackWebServer>(m_dir.path());
        ASSERT_TRUE(m_web->Started());
        // The primary file with the therapists layout first and its viewer
        // on the loopback page.
        std::string xml = ReadFile(std::filesystem::path(TN_RESOURCE_DIR) / "solution" / "Praxis.xml");
        const std::string url = "url=\"&quot;data:text/plain,Therapists%20of%20the%20practice&quot;\"";
        const size_t at = xml.find(url);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, url.size(), "url=\"&quot;" + m_web->URL(page) + "&quot;\"");
        const size_t begin = xml.find("  <layout version=\"2\" key=\"4\" name=\"Therapists\"");
        ASSERT_NE(begin, std::string::npos);
        const size_t end = xml.find("</layout>\n", begin) + std::strlen("</layout>\n");
        const std::string therapists = xml.substr(begin, end - begin);
        xml.erase(begin, end - begin);
        const size_t first = xml.find("  <layout version=\"2\" key=\"1\"");
        ASSERT_NE(first, std::string::npos);
        xml.insert(first, therapists);
        if (edit)
            edit(xml);
        const auto description = m_dir / "Praxis.xml";
        std::ofstream(description) << xml;
        std::filesystem::remove(m_file);
        ChildProcess builder({ TN_SOLUTION_TOOL, description.string(), m_file.string() }, m_server.display(),
            { "TN_RESOURCE_DIR=" TN_RESOURCE_DIR });
        ASSERT_TRUE(builder.started());
        ASSERT_TRUE(WaitFor([&] { return builder.poll(); }, 120));
        ASSERT_EQ(builder.exitStatus(), 0);
    }

    // The page's red as the window shows it, once it shows.
    RedArea ShownPage(unsigned long window, const std::string& shotName)
    {
        const std::string shot = Screenshot(shotName);
        RedArea red;
        EXPECT_TRUE(WaitFor([&] {
            red = shoot(window, shot) ? FindRed(shot) : RedArea {};
            return red.count > 0 || m_child->poll();
        }, 120)) << "the page never shows (" << shot << ")";
        return red;
    }
    // A click in the middle of the viewer.
    bool ClickViewer(unsigned long window)
    {
        return xdotool({ "mousemove", "--window", std::to_string(window), std::to_string(kViewerLeft + kViewerWidth / 2),
            std::to_string(kMenuBarHeight + kTopArea + kViewerTop + kViewerHeight / 2), "click", "1" });
    }
    // The page fills the viewer inside its one-point border, where the
    // layout puts it (the layout starts at the window's left edge, under
    // the toolbar and status area), and nothing of it shows outside; at
    // the screen's scale in device pixels.
    static void ExpectFillsTheViewer(const RedArea& red, int scale)
    {
        EXPECT_EQ(red.left, scale * (kViewerLeft + 1));
        EXPECT_EQ(red.top, scale * (kMenuBarHeight + kTopArea + kViewerTop + 1));
        EXPECT_EQ(red.width, scale * (kViewerWidth - 2));
        EXPECT_EQ(red.height, scale * (kViewerHeight - 2)) << "a viewer without a status bar gives the page its whole height";
        EXPECT_EQ(red.count, long(red.width) * red.height) << "the page is one solid rectangle";
    }

    std::unique_ptr<LoopbackWebServer> m_web;
};

}

TEST_F(ProgramWebViewerTest, TheTherapistsViewerShowsALoopbackPageAndItsEngineEndsWithTheProgram)
{
    // The private server has no GL: the program has its engine draw without it.
    const unsigned long window = startAndWait("WebViewerWindow.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const RedArea red = ShownPage(window, "WebViewerPage.png");
    ASSERT_GT(red.count, 0);
    ExpectFillsTheViewer(red, 1);

    const std::set<pid_t> engine = DescendantsNamed(m_child->pid(), "WebKit");
    EXPECT_FALSE(engine.empty()) << "the page was not shown by the engine";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+q" }));
    ASSERT_TRUE(waitForExit(120)) << "the program does not end";
    EXPECT_TRUE(WaitFor([&] {
        for (pid_t pid : engine)
            if (Alive(pid))
                return false;
        return true;
    }, 60)) << "a web engine process outlives the program";
}

// On a screen of scale 2 the engine's widget covers the same points of
// the layout, in twice the pixels.
TEST_F(ProgramWebViewerTest, OnAScreenOfScaleTwoThePageFillsTheViewerInDevicePixels)
{
    const unsigned long window = startAndWait("WebViewerWindowScaled.png", { "GDK_SCALE=2" });
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    const RedArea red = ShownPage(window, "WebViewerPageScaled.png");
    ASSERT_GT(red.count, 0);
    ExpectFillsTheViewer(red, 2);
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+q" }));
    EXPECT_TRUE(waitForExit(120)) << "the program does not end";
}

// A press on the viewer while it is not entered goes to the layout first:
// the viewer is entered (its enter trigger runs), and the press kept for it
// reaches the page once it is entered, as one click.
class ProgramWebViewerPressTest : public ProgramWebViewerTest {
protected:
    void SetUp() override
    {
        Build("/clicks.html", [](std::string& xml) {
            const std::string viewer = "<object key=\"6\" kind=\"13\" bounds=\"10 420 60 590\" component=\"webviewer\" url=\"";
            const size_t at = xml.find(viewer);
            ASSERT_NE(at, std::string::npos);
            const size_t end = xml.find("/>", at);
            xml.replace(end, 2, "><trigger event=\"1\" script=\"Note Viewer Entered\"/></object>");
            const size_t scripts = xml.find("  <script name=\"Show Patient List\">");
            ASSERT_NE(scripts, std::string::npos);
            // A dialog: a change of the record would load the page again.
            xml.insert(scripts, "  <script name=\"Note Viewer Entered\" hidden=\"yes\">\n"
                                "    <step id=\"87\"><calc n=\"50\">\"Viewer\"</calc><calc n=\"51\">\"Entered\"</calc>"
                                "<text n=\"60\">OK</text></step>\n  </script>\n");
            // No script runs as the window opens (its end would show the page again).
            const std::string opening = "<trigger event=\"201\" script=\"Start Practice Day\" param=\"Get ( AccountName )\"/>";
            const size_t open = xml.find(opening);
            ASSERT_NE(open, std::string::npos);
            xml.erase(open, opening.size());
        });
    }
};

TEST_F(ProgramWebViewerPressTest, APressOnTheViewerEntersItAndReachesThePageAsOneClick)
{
    const unsigned long window = startAndWait("WebViewerPressWindow.png");
    ASSERT_NE(window, 0ul) << "no window of the primary file";
    ASSERT_GT(ShownPage(window, "WebViewerPress.png").count, 0);
    ASSERT_TRUE(WaitFor([&] { return m_web->Requests("/loaded") > 0; }, 120)) << "the page never loaded";
    ASSERT_TRUE(ClickViewer(window));
    const unsigned long dialog = waitForTitled("Viewer");
    EXPECT_NE(dialog, 0ul) << "the press did not enter the viewer: its trigger did not run";
    // The kept press reaches the page once the page has the focus, which
    // on a busy machine can come only after the trigger's dialog has gone.
    if (dialog) {
        ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(dialog), "key", "Return" }));
        ASSERT_TRUE(WaitFor([&] { return !isShown(dialog) || m_child->poll(); }));
    }
    EXPECT_TRUE(WaitFor([&] { return m_web->Requests("/clicked-") > 0; }, 120)) << "the page never had the click";
    ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(window), "key", "ctrl+q" }));
    EXPECT_TRUE(waitForExit(120)) << "the program does not end";
    EXPECT_EQ(m_web->Requests("/pressed-"), 1u) << "the page had the press more than once";
    EXPECT_EQ(m_web->Requests("/clicked-"), 1u);
}

// A script paused over one window holds the presses on another window's
// viewer: the page gets none of them. Once the script goes on (the status
// area's Continue), a press there enters the viewer and reaches the page
// once.
class ProgramWebViewerPauseTest : public ProgramWebViewerTest {
protected:
    void SetUp() override
    {
        Build("/clicks.html", [](std::string& xml) {
            const std::string viewer = "<object key=\"6\" kind=\"13\" bounds=\"10 420 60 590\" component=\"webviewer\" url=\"";
            const size_t at = xml.find(viewer);
            ASSERT_NE(at, std::string::npos);
            // A button that runs a script pausing until it is continued.
            xml.insert(at, "<object key=\"8\" kind=\"10\" bounds=\"85 20 105 120\" label=\"Hold\" script=\"Hold\"/>\n    ");
            const size_t scripts = xml.find("  <script name=\"Show Patient List\">");
            ASSERT_NE(scripts, std::string::npos);
            xml.insert(scripts, "  <script name=\"Hold\" hidden=\"yes\">\n    <step id=\"62\"/>\n  </script>\n");
            const std::string opening = "<trigger event=\"201\" script=\"Start Practice Day\" param=\"Get ( AccountName )\"/>";
            const size_t open = xml.find(opening);
            ASSERT_NE(open, std::string::npos);
            xml.erase(open, opening.size());
        });
    }
    // Whether the window's status area says a script is paused, as
    // tesseract reads it (the words are there, or they are gone).
    bool saysPaused(unsigned long window, bool paused)
    {
        const std::string shot = Screenshot("WebViewerPauseStatus.png");
        return WaitFor([&] {
            return shoot(window, shot)
                && (FindWords(shot, m_server.display(), 440, kMenuBarHeight + 45, 300, 24, { "Script" })[0].x >= 0)
                == paused;
        }, 120);
    }
    // A script pauses over the first window; a press on the second window's
    // viewer is held (with the second window raised and key first when
    // asked). After the status area's Continue a press there reaches the
    // page: it has had exactly one press and one click in the end.
    void HoldAPressUntilTheScriptGoesOn(bool raiseTheViewersWindow)
    {
        constexpr int kWindowMenuX = 636, kNewWindowItem = 12, kHideWindowItem = 25 + 12;
        const unsigned long first = startAndWait("WebViewerPauseFirst.png");
        ASSERT_NE(first, 0ul) << "no window of the primary file";
        ASSERT_TRUE(WaitFor([&] { return m_web->Requests("/loaded") > 0; }, 120)) << "the page never loaded";
        ASSERT_EQ(chooseMenuItem(first, kWindowMenuX, kNewWindowItem, kHideWindowItem), "") << "Window ▸ New Window";
        const Geometry frame = geometry(first);
        const unsigned long second = otherWindowOfItsSize(first);
        ASSERT_NE(second, 0ul) << "no second window";
        ASSERT_TRUE(xdotool({ "windowmove", std::to_string(second), std::to_string(frame.x + frame.width + 20),
            std::to_string(frame.y) }));
        ASSERT_TRUE(WaitFor([&] { return geometry(second).x > frame.x + frame.width && m_web->Requests("/loaded") > 1; }, 120))
            << "the second window's page";
        ASSERT_TRUE(WaitFor([&] { return ShownPage(second, "WebViewerPauseSecond.png").count > 0; }));

        // The first window's script pauses.
        ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(first) }));
        ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(first), "70",
            std::to_string(kMenuBarHeight + kTopArea + 95), "click", "1" }));
        ASSERT_TRUE(saysPaused(first, true)) << "the script did not pause";
        if (raiseTheViewersWindow) {
            ASSERT_TRUE(xdotool({ "windowraise", std::to_string(second) }));
            ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(second) }));
        }
        // Held: the press on the second window's viewer reaches nothing (a
        // press taken now would show below as a second one).
        ASSERT_TRUE(ClickViewer(second));
        if (raiseTheViewersWindow) {
            ASSERT_TRUE(xdotool({ "windowraise", std::to_string(first) }));
            ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(first) }));
        }
        // The status area's Continue, where the layout of the paused status puts it.
        ASSERT_TRUE(xdotool({ "mousemove", "--window", std::to_string(first), "576", std::to_string(kMenuBarHeight + 57),
            "click", "1" }));
        ASSERT_TRUE(saysPaused(first, false)) << "the script did not go on";
        // The server gives the second window the focus before the busy
        // program has made it key, and a click on a window that is not key
        // only makes it key: the click is made again until the page has a
        // press, each time after the last had long enough to arrive.
        ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(second) }));
        bool pressed = false;
        for (int attempt = 0; attempt < 4 && !pressed; ++attempt) {
            ASSERT_TRUE(ClickViewer(second));
            pressed = WaitFor([&] { return m_web->Requests("/pressed-") > 0 || m_child->poll(); }, 30);
        }
        EXPECT_TRUE(WaitFor([&] { return m_web->Requests("/clicked-") > 0; }, 120)) << "the page never had the click";
        ASSERT_TRUE(xdotool({ "windowfocus", "--sync", std::to_string(second), "key", "ctrl+q" }));
        EXPECT_TRUE(waitForExit(120)) << "the program does not end";
        EXPECT_EQ(m_web->Requests("/pressed-"), 1u) << "the press made while the script was paused reached the page";
        EXPECT_EQ(m_web->Requests("/clicked-"), 1u);
    }
};

TEST_F(ProgramWebViewerPauseTest, AScriptPausedOverAnotherWindowHoldsTheViewersPressesUntilItGoesOn)
{
    HoldAPressUntilTheScriptGoesOn(false);
}

// Raising the viewer's window and giving it the keyboard while the script is
// paused over the other window does not let a press through to its page.
TEST_F(ProgramWebViewerPauseTest, ARaisedWindowsViewerTakesNoPressWhileAScriptIsPausedOverAnother)
{
    HoldAPressUntilTheScriptGoesOn(true);
}

}
