/*
 * Runs GTK presenter tests against one X server shared by the whole process, and lets a test wait
 * for windows and send them real input through xdotool. Waiting goes through runUntil, which takes
 * application events until a condition holds. Input for a window that is not up yet is queued as
 * an answer: a GTK timeout polls for the widget, then starts xdotool as a child process. SetUp
 * prepares the environment before the presenter starts, and TearDown finishes the answers before
 * it stops.
 */
#include "PresenterFixture.h"

#include "AppKitGtk/GtkPresenter.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSProcessState.h"
#include "AppKit/NSWindow.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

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

namespace {

// The widgets whose windows the X server has mapped (their map events came
// back), this test.
std::set<GtkWidget*>& MappedOnServer()
{
    static std::set<GtkWidget*> widgets;
    return widgets;
}

// An emission hook sees map-event for every widget, with the emitting instance in values[0].
// Returning TRUE keeps it installed; FALSE would drop it while gMapHook stayed nonzero, so SetUp
// would not add it again.
gboolean NoteMapEvent(GSignalInvocationHint*, guint, const GValue* values, gpointer)
{
    if (auto* widget = GTK_WIDGET(g_value_get_object(&values[0])))
        MappedOnServer().insert(widget);
    return TRUE;
}

gulong gMapHook = 0;

gboolean LookForAnswer(gpointer data)
{
    auto* answer = static_cast<PresenterTest::Answer*>(data);
    GtkWidget* widget = answer->find();
    // GTK's mapped flag alone can be set before the server has mapped the window, so the recorded
    // map event is required too.
    GdkWindow* window = widget && gtk_widget_get_mapped(widget) && MappedOnServer().count(widget)
        ? gtk_widget_get_window(widget)
        : nullptr;
    if (!window || !GDK_IS_X11_WINDOW(window))
        return G_SOURCE_CONTINUE;
    std::vector<std::string> argv { "xdotool" };
    // Each command is copied, so the stored list keeps its placeholder. Only a whole argument
    // matches: with window id 4194307, {"windowfocus", "{window}"} runs as xdotool windowfocus
    // 4194307.
    for (std::string command : answer->commands) {
        if (command == "{window}")
            command = std::to_string(gdk_x11_window_get_xid(window));
        argv.push_back(command);
    }
    answer->tool = std::make_unique<ChildProcess>(argv, answer->display);
    // Returning G_SOURCE_REMOVE destroys the timeout, so the id is zeroed to keep TearDown from
    // removing it a second time.
    answer->source = 0;
    return G_SOURCE_REMOVE;
}

}

GtkWidget* FindShownToplevel(const std::function<bool(GtkWidget*)>& predicate)
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* t = toplevels; t && !found; t = t->next) {
        auto* widget = GTK_WIDGET(t->data);
        if (gtk_widget_get_mapped(widget) && predicate(widget))
            found = widget;
    }
    // Frees only the list; the widgets in it still belong to GTK.
    g_list_free(toplevels);
    return found;
}

void PresenterTest::answerWhenShown(std::function<GtkWidget*()> find, std::vector<std::string> commands)
{
    auto answer = std::make_unique<Answer>();
    answer->display = display();
    answer->find = std::move(find);
    answer->commands = std::move(commands);
    // The timeout holds a bare pointer to the answer. It stays valid when m_answers grows, because
    // only the unique_ptr moves.
    answer->source = g_timeout_add(20, &LookForAnswer, answer.get());
    m_answers.push_back(std::move(answer));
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
    // GDK reads these variables when it opens the display, so they must be set before the
    // presenter starts.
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
    // A new widget may get the address of a destroyed one and would otherwise count as already
    // mapped.
    MappedOnServer().clear();
    if (!gMapHook)
        gMapHook = g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, &NoteMapEvent, nullptr, nullptr);
}

void PresenterTest::TearDown()
{
    // The user's xdotool runs end on their own: stopped halfway, one would
    // leave a key held down on the server for the tests after.
    for (auto& answer : m_answers) {
        // A timeout left behind would fire with a pointer to a freed answer.
        if (answer->source)
            g_source_remove(answer->source);
        if (answer->tool)
            runUntil([&] { return answer->tool->poll(); }, 30);
    }
    m_answers.clear();
    NSResetProcessState();
    GtkPresenter::stop();
}

// The condition is tested before the deadline, so one that already holds succeeds even with zero
// seconds.
bool PresenterTest::runUntil(const std::function<bool()>& condition, double seconds)
{
    NSApplication& app = NSApplication::sharedApplication();
    double limit = Seconds() + seconds;
    while (!condition()) {
        if (Seconds() >= limit)
            return false;
        // Waits at most 0.05 s for an event, so conditions changed by something other than an
        // event are still noticed.
        double until = NSClock::Current().now() + 0.05;
        if (NSRef<NSEvent> event = app.nextEventMatchingMask(NSEventMaskAny, until, NSDefaultRunLoopMode, true))
            app.sendEvent(*event);
    }
    return true;
}

namespace {

// Searches depth first, starting with the widget itself, and returns null if there is no drawing
// area.
GtkWidget* FindDrawingArea(GtkWidget* widget)
{
    if (GTK_IS_DRAWING_AREA(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next)
        found = FindDrawingArea(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

void NotePainted(GdkFrameClock*, gpointer painted) { *static_cast<bool*>(painted) = true; }

}

bool PresenterTest::waitForWindow(NSWindow& window)
{
    NSInteger number = window.windowNumber();
    GdkFrameClock* clock = nullptr;
    bool painted = false;
    // Mapped on the server, then a frame painted with the drawing area
    // asked to draw.
    bool shown = runUntil([&] {
        auto* w = static_cast<GtkWidget*>(m_presenter->gtkWindow(number));
        if (!w || !gtk_widget_get_mapped(w) || m_presenter->nativeWindowId(number) == 0)
            return false;
        // Connects once, on the first pass that finds a frame clock; later passes only check the
        // flag.
        if (!clock) {
            clock = gtk_widget_get_frame_clock(w);
            if (!clock)
                return false;
            g_signal_connect(clock, "after-paint", G_CALLBACK(&NotePainted), &painted);
            if (GtkWidget* area = FindDrawingArea(w))
                gtk_widget_queue_draw(area);
        }
        return painted;
    });
    // The handler writes to a local variable, so it must be disconnected on timeout as well as on
    // success.
    if (clock)
        g_signal_handlers_disconnect_by_func(clock, gpointer(&NotePainted), &painted);
    return shown;
}

bool PresenterTest::xdotool(const std::vector<std::string>& commands)
{
    std::vector<std::string> argv { "xdotool" };
    argv.insert(argv.end(), commands.begin(), commands.end());
    ChildProcess tool(argv, display());
    if (!tool.started())
        return false;
    // Its events reach the program in order after it ends; each test waits
    // for what they do.
    runUntil([&] { return tool.poll(); }, 60);
    // A tool still running after 60 seconds counts as a failure, as does a nonzero exit status.
    return tool.poll() && tool.exitStatus() == 0;
}

}
