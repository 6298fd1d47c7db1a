#include "PresenterFixture.h"

#include "AppKitGtk/GtkPresenter.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSProcessState.h"
#include "AppKit/NSWindow.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace tn::test {

namespace {

XServer& Server()
{
    // One server for the process: GTK opens one display for its life.
    static XServer server;
    return server;
}

double Seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}

std::string ScreenshotPath(const std::string& name)
{
    std::filesystem::path folder = TN_SCREENSHOT_DIR;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / name).string();
}

const std::string& PresenterTest::display() const { return Server().display(); }

void PresenterTest::SetUp()
{
    XServer& server = Server();
    ASSERT_TRUE(server.running()) << server.error();
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // The plain input method composes dead keys the same everywhere; the
    // accessibility bus is not there.
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    NSResetProcessState();
    std::string error;
    m_presenter = GtkPresenter::start(&error);
    ASSERT_NE(m_presenter, nullptr) << error;
    NSApplication::sharedApplication();
}

void PresenterTest::TearDown()
{
    NSResetProcessState();
    GtkPresenter::stop();
}

bool PresenterTest::runUntil(const std::function<bool()>& condition, double seconds)
{
    NSApplication& app = NSApplication::sharedApplication();
    double limit = Seconds() + seconds;
    while (!condition()) {
        if (Seconds() >= limit)
            return false;
        double until = NSClock::Current().now() + 0.05;
        if (NSRef<NSEvent> event = app.nextEventMatchingMask(NSEventMaskAny, until, NSDefaultRunLoopMode, true))
            app.sendEvent(*event);
    }
    return true;
}

void PresenterTest::runFor(double seconds)
{
    double limit = Seconds() + seconds;
    runUntil([limit] { return Seconds() >= limit; }, seconds + 1);
}

bool PresenterTest::waitForWindow(NSWindow& window)
{
    NSInteger number = window.windowNumber();
    bool mapped = runUntil([&] {
        auto* w = static_cast<GtkWidget*>(m_presenter->gtkWindow(number));
        return w && gtk_widget_get_mapped(w) && m_presenter->nativeWindowId(number) != 0;
    });
    // The first expose reaches the server.
    runFor(0.3);
    return mapped;
}

bool PresenterTest::xdotool(const std::vector<std::string>& commands)
{
    std::vector<std::string> argv { "xdotool" };
    argv.insert(argv.end(), commands.begin(), commands.end());
    ChildProcess tool(argv, display());
    if (!tool.started())
        return false;
    runUntil([&] { return tool.poll(); }, 60);
    // What it sent is handled.
    runFor(0.3);
    return tool.poll() && tool.exitStatus() == 0;
}

}
