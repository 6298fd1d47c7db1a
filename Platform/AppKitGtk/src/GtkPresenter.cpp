/*
 * Puts the program's visible windows on the desktop through GTK and runs its file, colour, alert
 * and menu dialogs there. Work that must not run inside a GTK callback is queued with defer() and
 * carried out by idle(), which the run-loop clock calls and which also decides when refresh() is
 * due. refresh() makes or updates the GTK counterpart of each visible window, kept in m_windows by
 * window number, and then settles modality, pointer grab, focus, stacking, cursor and clipboard.
 * Screen positions depend on m_flipBase, so updateScreens() runs before anything is placed.
 * Dialogs and menus block in a nested GTK loop until they are answered.
 */
#include "AppKitGtk/GtkPresenter.h"

#include "AppKitGtk/GtkAccessibleArea.h"

#include "GtkClipboardBridge.h"
#include "GtkCursors.h"
#include "GtkMenus.h"
#include "GtkPanelAccessory.h"
#include "GtkPresentedWindow.h"
#include "GtkRunLoopClock.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSCursor.h"
#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSUserDefaults.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

// Repaints after a window shown or a deferred action come at most this
// often (seconds), after input at once; after a run-loop pass alone (a
// timer, the program's idle work) at most every kQuietInterval, so an idle
// program that wakes often does not look at its windows each time. A look
// draws only what views marked, nothing when they marked nothing.
constexpr double kFrameInterval = 1.0 / 60;
constexpr double kQuietInterval = 0.25;

// GDK counts y downward from the top, AppKit upward from the bottom of the primary monitor, so the
// rectangle's lower edge becomes its origin. With a flipBase of 1080, a rectangle at y 100 with
// height 200 gets the origin 1080 - 300 = 780.
CGRect Flipped(const GdkRectangle& r, double flipBase)
{
    return CGRectMake(r.x, flipBase - (r.y + r.height), r.width, r.height);
}

// Runs from GDK's monitor signals, so the work is put off to the next idle pass.
void ScreensChanged()
{
    if (GtkPresenter* presenter = GtkPresenter::current())
        presenter->defer([] {
            // Looked up again when the action runs, since the presenter may have been stopped
            // since it was queued; nothing is captured that could dangle.
            if (GtkPresenter* current = GtkPresenter::current())
                current->screensChanged();
        });
}

// The program's own file types go first among the desktop's, so that the
// file choosers know the database files by name and never open one to
// guess its type (a close of any descriptor drops the process's locks).
void AddOwnFileTypes()
{
    // The environment variable wins over the built-in directory; an empty value counts as unset,
    // here and for XDG_DATA_DIRS below.
    const char* share = std::getenv("TN_SHARE_DIR");
    const std::string own = share && *share ? share : TN_SHARE_DIR;
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    const std::string rest = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Skipped when the directory already leads the list, so a second start does not make it
    // longer. With "/opt/app" as its own directory, "/usr/share" becomes "/opt/app:/usr/share" and
    // is then left alone.
    if (rest.rfind(own + ":", 0) != 0)
        setenv("XDG_DATA_DIRS", (own + ":" + rest).c_str(), 1);
}

void OnMonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer) { ScreensChanged(); }
void OnScreenChanged(GdkScreen*, gpointer) { ScreensChanged(); }

}

// Starting twice gives back the running presenter. When the display cannot be opened the result is
// null, nothing is installed, and the reason goes to error if the caller passed one.
GtkPresenter* GtkPresenter::start(std::string* error)
{
    if (GtkPresenter* running = current())
        return running;
    // Has to come before GTK starts, because GLib reads the data directories once and keeps the
    // list.
    AddOwnFileTypes();
    if (!gtk_init_check(nullptr, nullptr)) {
        if (error)
            *error = "GTK cannot open the display";
        return nullptr;
    }
    // Text carets blink as the desktop's do.
    gboolean blink = TRUE;
    // Stands in if the settings give no value. The desktop's time covers a whole blink in
    // milliseconds, so 1200 becomes 600 on and 600 off; with blinking switched off the off period
    // is 0.
    gint cycle = 1200;
    g_object_get(gtk_settings_get_default(), "gtk-cursor-blink", &blink, "gtk-cursor-blink-time", &cycle, nullptr);
    NSUserDefaults::standardUserDefaults().registerDefaults({
        { "NSTextInsertionPointBlinkPeriodOn", CFPropertyValue::Integer(std::max(1, cycle / 2)) },
        { "NSTextInsertionPointBlinkPeriodOff", CFPropertyValue::Integer(blink ? std::max(1, cycle / 2) : 0) },
    });
    auto presenter = std::make_unique<GtkPresenter>();
    // Taken before the ownership moves to NSPresenter, since the clock still has to be reached
    // through it.
    GtkPresenter* raw = presenter.get();
    NSPresenter::install(std::move(presenter));
    NSClock::Install(raw->m_clock);
    return raw;
}

// Undoes start() in reverse: the clock goes before the presenter whose idle() it calls. Without a
// running presenter it does nothing.
void GtkPresenter::stop()
{
    if (!current())
        return;
    NSClock::Install(nullptr);
    NSPresenter::install(nullptr);
    NSScreen::resetScreens();
    // Lets the display see the windows go.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Null when no presenter is installed or when the installed one is of another kind, so callers
// have to check it.
GtkPresenter* GtkPresenter::current() { return dynamic_cast<GtkPresenter*>(NSPresenter::current()); }

// The clock calls back into this object through idle(), and what idle() returns is the time at
// which it wants to be called next.
GtkPresenter::GtkPresenter()
    : m_clock(std::make_shared<GtkRunLoopClock>([this](bool entering) { return idle(entering); }))
    , m_clipboard(std::make_unique<GtkClipboardBridge>())
{
    updateScreens();
    // Logging stays off unless the variable names a file that can be opened; a null m_keyLog is
    // what noteKeyArrival() and notePixelsHandedOver() test. An existing file is emptied.
    if (const char* log = std::getenv("TN_PRESENTER_KEY_LOG"); log && *log)
        m_keyLog = std::fopen(log, "w");
    GdkDisplay* display = gdk_display_get_default();
    g_signal_connect(display, "monitor-added", G_CALLBACK(&OnMonitorsChanged), nullptr);
    g_signal_connect(display, "monitor-removed", G_CALLBACK(&OnMonitorsChanged), nullptr);
    // A monitor that changes its size or place.
    g_signal_connect(gdk_display_get_default_screen(display), "monitors-changed", G_CALLBACK(&OnScreenChanged), nullptr);
    GtkAccessibleArea_ListenForNotices();
    // The window is looked up by number at the time of the drag, so a drag from a window that is
    // not presented is simply declined with false.
    NSDraggingSession::setDesktopHandoff([this](NSDraggingSession& session, const NSEvent& event) {
        const auto shown = m_windows.find(session.window().windowNumber());
        return shown != m_windows.end() && shown->second->dragOut(session, event);
    });
}

// First cuts the callbacks that could still reach this object. The windows go before the cursor,
// because they hold it without owning it, and they also refer back to the presenter.
GtkPresenter::~GtkPresenter()
{
    NSDraggingSession::setDesktopHandoff({});
    g_signal_handlers_disconnect_by_func(gdk_display_get_default(), gpointer(&OnMonitorsChanged), nullptr);
    g_signal_handlers_disconnect_by_func(gdk_display_get_default_screen(gdk_display_get_default()),
        gpointer(&OnScreenChanged), nullptr);
    if (m_trigger)
        gdk_event_free(static_cast<GdkEvent*>(m_trigger));
    m_windows.clear();
    if (m_cursor)
        g_object_unref(static_cast<GdkCursor*>(m_cursor));
    if (m_keyLog)
        std::fclose(m_keyLog);
}

namespace {

// A steady clock, so that setting the system time cannot distort the measured delays.
double SteadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}

// Remembers when a key came in; notePixelsHandedOver() later turns the times into delays. Without
// a log nothing is collected, so the list cannot grow.
void GtkPresenter::noteKeyArrival()
{
    if (m_keyLog)
        m_keysWaiting.push_back(SteadySeconds());
}

// One painted image can answer several keys, and each gets a line of its own in milliseconds. Keys
// at 10.000 s and 10.010 s with pixels at 10.025 s give 25.000 and 15.000.
void GtkPresenter::notePixelsHandedOver()
{
    if (!m_keyLog || m_keysWaiting.empty())
        return;
    const double now = SteadySeconds();
    for (double arrival : m_keysWaiting)
        std::fprintf(m_keyLog, "%.3f\n", (now - arrival) * 1000);
    // Written out now, so the log can be read while the program still runs.
    std::fflush(m_keyLog);
    m_keysWaiting.clear();
}

// Rebuilds the list of screens and the base that all flipping between GDK's and AppKit's
// coordinates uses.
void GtkPresenter::updateScreens()
{
    GdkDisplay* display = gdk_display_get_default();
    int count = gdk_display_get_n_monitors(display);
    // With no monitor at the moment, the last known screens and flip base stay in force.
    if (count <= 0)
        return;
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    // A display need not name a primary monitor; the first one then takes that part.
    if (!primary)
        primary = gdk_display_get_monitor(display, 0);
    GdkRectangle g;
    gdk_monitor_get_geometry(primary, &g);
    // The primary monitor's bottom edge is AppKit's y of 0. With a primary of height 1080 at the
    // top, a 1024 high monitor beside it, also at y 0, gets the origin 1080 - 1024 = 56.
    m_flipBase = g.y + g.height;
    // The primary goes first and so becomes screen number 1; the others follow in GDK's order,
    // numbered from 2.
    std::vector<GdkMonitor*> monitors { primary };
    for (int i = 0; i < count; ++i) {
        GdkMonitor* m = gdk_display_get_monitor(display, i);
        if (m != primary)
            monitors.push_back(m);
    }
    std::vector<NSRef<NSScreen>> screens;
    for (GdkMonitor* m : monitors) {
        GdkRectangle geometry, work;
        gdk_monitor_get_geometry(m, &geometry);
        gdk_monitor_get_workarea(m, &work);
        screens.push_back(NSMake<NSScreen>(Flipped(geometry, m_flipBase), Flipped(work, m_flipBase),
            int(screens.size() + 1)));
    }
    NSScreen::setScreens(std::move(screens));
}

// The new screens are set before the notification goes out, so observers that ask for them see the
// new layout. The urgent refresh then places the windows by the new flip base.
void GtkPresenter::screensChanged()
{
    updateScreens();
    m_refreshUrgent = true;
    if (NSApp)
        NSNotificationCenter::defaultCenter().postNotificationName(NSApplicationDidChangeScreenParametersNotification, NSApp);
}

// Just asks for a refresh within a frame; the GTK window itself is made or shown there, so several
// windows ordered front together cost one refresh.
void GtkPresenter::windowDidOrderFront(NSWindow&) { m_refreshUrgent = true; }

// Beyond asking for a refresh, the time recorded here lets idle() skip the frame interval for
// views that the input caused to be marked.
void GtkPresenter::noteInput()
{
    m_refreshUrgent = true;
    m_lastInput = m_clock->now();
}

// Keeps a copy of the event that may open a menu, because GDK frees its own after the handler
// returns. popUpMenu() uses it; null clears it.
void GtkPresenter::noteTrigger(void* event)
{
    if (m_trigger)
        gdk_event_free(static_cast<GdkEvent*>(m_trigger));
    m_trigger = event ? gdk_event_copy(static_cast<GdkEvent*>(event)) : nullptr;
}

// Hides at once instead of waiting for refresh(). The entry stays in m_windows, so the same GTK
// window serves when the window is ordered front again.
void GtkPresenter::windowDidOrderOut(NSWindow& window)
{
    if (GtkPresentedWindow* shown = presentedWindow(window.windowNumber()))
        shown->hide();
}

// Drops the GTK window too, since the entry owns it. No entry for the number is fine.
void GtkPresenter::windowWillBeDestroyed(NSWindow& window) { m_windows.erase(window.windowNumber()); }

// False for a window that has no GTK counterpart yet, as well as when setFullScreen() refuses.
bool GtkPresenter::windowToggleFullScreen(NSWindow& window, bool enter)
{
    GtkPresentedWindow* shown = presentedWindow(window.windowNumber());
    return shown && shown->setFullScreen(enter);
}

// The refresh asked for here is what reaches the clipboard's flush(), at the end of refresh().
void GtkPresenter::pasteboardDidChange(NSPasteboard&)
{
    m_clipboard->pasteboardDidChange();
    m_refreshUrgent = true;
}

void GtkPresenter::pasteboardWillBeRead(const NSPasteboard&) { m_clipboard->settle(); }

// Queues work for the next idle pass. The wake keeps the action from lying there until some
// unrelated event ends the run loop's wait.
void GtkPresenter::defer(std::function<void()> action)
{
    m_deferred.push_back(std::move(action));
    m_clock->wake();
}

bool GtkPresenter::runDeferred()
{
    if (m_deferred.empty())
        return false;
    // The queue is emptied before anything runs: an action may call defer() itself, which would
    // otherwise change the vector being walked. What it adds waits for the next pass.
    std::vector<std::function<void()>> actions;
    actions.swap(m_deferred);
    for (auto& action : actions)
        action();
    return true;
}

// Called by the clock around the run loop's waits. Returns the time by which it must be called
// again, or the distant future when no refresh is pending.
double GtkPresenter::idle(bool entering)
{
    if (runDeferred()) {
        // What ran may have posted events or added timers: the run loop
        // looks again before it waits.
        m_clock->wake();
        m_refreshUrgent = true;
    }
    // A pass of the run loop by itself only makes a refresh wanted, not urgent, so it falls under
    // the longer quiet interval.
    if (entering)
        m_refreshWanted = true;
    // Menus the program changed (an idle pass, a closed dialog) reach the
    // bars at the next frame, before the user opens one.
    if (!m_refreshUrgent && NSApp && NSApp->mainMenu() && !m_windows.empty()) {
        // The signature is worked out only when no refresh is urgent yet, as an urgent one brings
        // the menu bars up to date anyway.
        const std::string signature = GTKMENU_Signature(*NSApp->mainMenu());
        for (const auto& [number, shown] : m_windows)
            if (!shown->showsMenus(signature))
                m_refreshUrgent = true;
    }
    // Views that asked to be drawn again (typing, the caret) are shown
    // within a frame.
    bool drawn = false;
    for (NSWindow* window : NSWindow::allWindows()) {
        if (window->isVisible() && window->viewsNeedDisplay())
            drawn = m_refreshUrgent = true;
    }
    if (!m_refreshWanted && !m_refreshUrgent)
        return NSClock::kDistantFuture;
    // What input changes shows at once, for a frame after it came.
    const double now = m_clock->now();
    // Three cases, say with the last refresh at 5.000: views marked less than a frame after input
    // are due at once, other urgent work at about 5.017, and a mere run-loop pass at 5.250.
    double interval = drawn && now - m_lastInput < kFrameInterval ? 0 : m_refreshUrgent ? kFrameInterval : kQuietInterval;
    double due = m_lastRefresh + interval;
    // The flags stay set on this early return, so the call at the due time goes on to refresh.
    if (now < due)
        return due;
    // Cleared before refresh() and not after it, so that a request made while the windows are
    // drawn survives for the next pass.
    m_refreshWanted = m_refreshUrgent = false;
    m_lastRefresh = now;
    refresh();
    return NSClock::kDistantFuture;
}

// Null for a window that was never presented. It looks up without inserting, unlike the indexing
// in refresh(), so asking does not leave an empty entry behind.
GtkPresentedWindow* GtkPresenter::presentedWindow(NSInteger windowNumber) const
{
    auto it = m_windows.find(windowNumber);
    return it == m_windows.end() ? nullptr : it->second.get();
}

// Takes a rectangle in AppKit's screen coordinates and returns an image of that size, also where
// the rectangle reaches beyond the desktop. Null when there is no root window or no image could be
// made.
CGContextRef GtkPresenter::captureScreen(CGRect rect)
{
    GdkWindow* root = gdk_get_default_root_window();
    const int width = int(std::lround(rect.size.width)), height = int(std::lround(rect.size.height));
    CGContextRef image = CGContext::CreateImage(width, height);
    if (!root || !image)
        return nullptr;
    // The part of the rectangle on the root window; the rest stays black.
    const int x = int(std::lround(rect.origin.x)), y = int(std::lround(m_flipBase - (rect.origin.y + rect.size.height)));
    // Cuts the rectangle to the root window. With a flip base of 1080, a rectangle at (-10, 980)
    // of 100 by 50 has x -10 and y 1080 - 1030 = 50, so left is 0 and top 50.
    const int left = std::max(0, x), top = std::max(0, y);
    const int right = std::min(x + width, gdk_window_get_width(root)), bottom = std::min(y + height, gdk_window_get_height(root));
    cairo_t* cr = image->cairo();
    cairo_save(cr);
    // Drops whatever transform the context carries, so that the positions below are the image's
    // own pixels counted from its top left. The save and restore around it give the transform
    // back.
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (right > left && bottom > top) {
        if (GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, left, top, right - left, bottom - top)) {
            // Moves the shot to where it belongs in the image: in the example above, 10 pixels to
            // the right, leaving a black strip at the left.
            gdk_cairo_set_source_pixbuf(cr, shot, left - x, top - y);
            cairo_paint(cr);
            g_object_unref(shot);
        }
    }
    cairo_restore(cr);
    // Finishes cairo's pending drawing, so that the surface's memory can be read directly.
    cairo_surface_flush(image->surface());
    return image;
}

// Brings the desktop in line with the program's windows. The order matters: the windows are
// updated first, since the later steps set parents, focus and stacking among GTK windows that must
// exist by then.
void GtkPresenter::refresh()
{
    NSWindow* modal = NSApp ? NSApp->modalWindow() : nullptr;
    std::set<NSInteger> visible;
    GtkPresentedWindow* parentForModal = nullptr;
    // A document window that came up over the others this time.
    GtkPresentedWindow* raised = nullptr;
    NSWindow* catcher = nullptr;
    for (NSWindow* window : NSWindow::allWindows()) {
        if (!window->isVisible())
            continue;
        // A fully transparent window gets no GTK window; the first such one becomes the catcher,
        // for which updateCatcher() grabs the pointer. One that was shown before is missing from
        // the visible set and so is hidden below.
        if (window->alphaValue() <= 0) {
            catcher = catcher ? catcher : window;
            continue;
        }
        // Updating draws the window's views, whose code might let go of the window. Holding it
        // here also keeps its entry in m_windows, which windowWillBeDestroyed() would erase while
        // the update is using it.
        NSRef<NSWindow> keepAlive(window);
        std::unique_ptr<GtkPresentedWindow>& shown = m_windows[window->windowNumber()];
        if (!shown)
            shown = std::make_unique<GtkPresentedWindow>(*this, *window);
        // Read before update(), which shows the window; afterwards a newly shown window could not
        // be told from the others.
        const bool wasShown = shown->isShown();
        shown->update(*window, modal);
        if (!wasShown && shown->isDocumentLevel())
            raised = shown.get();
        visible.insert(window->windowNumber());
        // The first visible window that is not the dialog serves as the dialog's parent and as the
        // window that takes the catcher's grab.
        if (window != modal && !parentForModal)
            parentForModal = shown.get();
    }
    for (auto& [number, shown] : m_windows) {
        if (!visible.count(number))
            shown->hide();
    }
    // Set on each refresh, since the frontmost window may have changed while the dialog runs.
    // Without a candidate the dialog loses any earlier parent.
    if (GtkPresentedWindow* shownModal = modal ? presentedWindow(modal->windowNumber()) : nullptr)
        gtk_window_set_transient_for(shownModal->gtkWindow(), parentForModal ? parentForModal->gtkWindow() : nullptr);
    updateCatcher(catcher, parentForModal ? parentForModal->inputArea() : nullptr);
    // A window the program made key (a click in it, the Window menu) takes
    // the desktop's focus from the window that was key and had it, so that
    // the keys go where the menus' commands go. Focus the desktop gave
    // elsewhere (a dialog of its own, another program) stays there.
    NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
    // Zero stands for no visible key window, in m_keyPresented too.
    const NSInteger keyNumber = key && key->isVisible() ? key->windowNumber() : 0;
    // Acts on a change of key window alone. Repeating it on each refresh would pull the focus back
    // whenever the user moved it elsewhere.
    if (keyNumber != m_keyPresented) {
        GtkPresentedWindow* was = m_keyPresented ? presentedWindow(m_keyPresented) : nullptr;
        GtkPresentedWindow* shownKey = keyNumber ? presentedWindow(keyNumber) : nullptr;
        if (shownKey && shownKey->isShown() && !shownKey->isActive() && was && was->isActive()) {
            shownKey->present();
            if (shownKey->isDocumentLevel())
                raised = shownKey;
        }
        m_keyPresented = keyNumber;
    }
    // Comes after the focus step, because presenting the key window may have raised it over the
    // panels.
    keepFloatingAbove(raised, modal);
    updateCursor();
    m_clipboard->flush();
}

// Puts floating windows back above a document window that was raised. With none raised, each keeps
// its place and only its transient parent is brought up to date.
void GtkPresenter::keepFloatingAbove(GtkPresentedWindow* raised, NSWindow* modal)
{
    // Back to front, by level: each goes just above the one before it.
    std::vector<std::pair<NSInteger, GtkPresentedWindow*>> floating;
    const std::vector<NSWindow*> windows = NSWindow::allWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        GtkPresentedWindow* shown = presentedWindow((*it)->windowNumber());
        if (shown && shown->floats() && *it != modal)
            floating.emplace_back((*it)->level(), shown);
    }
    if (floating.empty())
        return;
    // The stable sort keeps the back-to-front order within a level: A at level 1, B at level 2 and
    // C at level 1 become A, C, B.
    std::stable_sort(floating.begin(), floating.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    // A panel belongs to the dialog running, else to the main window.
    NSWindow* main = NSApp ? NSApp->mainWindow() : nullptr;
    GtkPresentedWindow* parent = modal ? presentedWindow(modal->windowNumber()) : nullptr;
    if (!parent && main && main->isVisible())
        parent = presentedWindow(main->windowNumber());
    // A hidden GTK window is no use as a parent; the panels then belong to none.
    if (parent && !parent->isShown())
        parent = nullptr;
    // Builds a chain: the first goes above the raised window, the next above the first, and so on.
    // Null, when nothing was raised, tells keepAbove() to leave the place alone.
    GtkPresentedWindow* below = raised;
    for (const auto& entry : floating) {
        entry.second->keepAbove(below, parent);
        below = raised ? entry.second : nullptr;
    }
}

// Several restacks in a row lead to a single check, as m_stackingCheck stays set until the queued
// action runs. It is cleared before followStacking(), so a restack noted during the check queues a
// new one.
void GtkPresenter::noteRestacked()
{
    if (m_stackingCheck)
        return;
    m_stackingCheck = true;
    defer([] {
        if (GtkPresenter* presenter = GtkPresenter::current()) {
            presenter->m_stackingCheck = false;
            presenter->followStacking();
        }
    });
}

// Keeps dialogs and panels over the topmost document window on an X11 display where the windows
// lie directly under the root. It changes nothing when they are already above it, which lets the
// checks its own restacking brings come to an end.
void GtkPresenter::followStacking()
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    // The root's children, bottom to top. A window manager reparents the
    // windows (none is found here) and keeps transients above by itself.
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return;
    // Maps each X window to its height in the stack; a larger number is nearer the viewer.
    std::map<unsigned long, unsigned int> place;
    for (unsigned int i = 0; i < count; ++i)
        place[children[i]] = i;
    if (children)
        XFree(children);
    // Gives -1 for no window, for a hidden one and for one that is not a direct child of the root,
    // as under a window manager that reparents.
    auto placeOf = [&](GtkPresentedWindow* shown) {
        const auto it = shown && shown->isShown() ? place.find(shown->nativeId()) : place.end();
        return it == place.end() ? -1 : int(it->second);
    };
    // Looks for the document window highest in the stack. Starting from -1 means that windows
    // without a place are never picked.
    GtkPresentedWindow* top = nullptr;
    int topPlace = -1;
    for (const auto& [number, shown] : m_windows) {
        const int at = shown->isDocumentLevel() ? placeOf(shown.get()) : -1;
        if (at > topPlace) {
            top = shown.get();
            topPlace = at;
        }
    }
    if (!top)
        return;
    NSWindow* modal = NSApp ? NSApp->modalWindow() : nullptr;
    GtkPresentedWindow* shownModal = modal ? presentedWindow(modal->windowNumber()) : nullptr;
    const int modalPlace = placeOf(shownModal);
    // Back to front, by level; while a dialog runs, those that do not work
    // with it go under it.
    std::vector<std::pair<NSInteger, GtkPresentedWindow*>> under, over;
    // Notes whether anything that belongs above has sunk below the document window, such as a
    // dialog at place 5 under a document at place 7. The loop below adds the floating windows to
    // the test.
    bool covered = modalPlace >= 0 && modalPlace < topPlace;
    const std::vector<NSWindow*> windows = NSWindow::allWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        GtkPresentedWindow* shown = presentedWindow((*it)->windowNumber());
        if (!shown || !shown->floats() || *it == modal || placeOf(shown) < 0)
            continue;
        covered = covered || placeOf(shown) < topPlace;
        (shownModal && modalPlace >= 0 && (*it)->worksWhenModal() ? over : under).emplace_back((*it)->level(), shown);
    }
    if (!covered)
        return;
    auto byLevel = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(under.begin(), under.end(), byLevel);
    std::stable_sort(over.begin(), over.end(), byLevel);
    // From back to front: panels that do not work during the dialog, the dialog, then panels that
    // do. Without a dialog in the stack, every panel is in the first group.
    std::vector<GtkPresentedWindow*> order;
    for (const auto& entry : under)
        order.push_back(entry.second);
    if (modalPlace >= 0)
        order.push_back(shownModal);
    for (const auto& entry : over)
        order.push_back(entry.second);
    // Each window goes just above the one before it, so the whole pile ends up over the document
    // window in this order.
    GtkPresentedWindow* below = top;
    for (GtkPresentedWindow* shown : order) {
        shown->restackAbove(below);
        below = shown;
    }
}

void GtkPresenter::updateCursor()
{
    NSCursor* cursor = NSCursor::currentCursor();
    const bool hidden = NSCursor::isHidden();
    // A GDK cursor is made again only when the shape or its hiding changed, or when none was made
    // yet, and not on each refresh.
    if (cursor != m_cursorShown || hidden != m_cursorHidden || !m_cursor) {
        if (m_cursor)
            g_object_unref(static_cast<GdkCursor*>(m_cursor));
        m_cursor = GTKCURSOR_Make(gdk_display_get_default(), *cursor, hidden);
        m_cursorShown = cursor;
        m_cursorHidden = hidden;
    }
    // Every window shows it: the pointer is over the one whose views set it.
    for (auto& [number, shown] : m_windows) {
        if (shown->isShown())
            shown->showCursor(static_cast<GdkCursor*>(m_cursor));
    }
}

// While a transparent catcher window is up, the pointer is grabbed for the given widget's window,
// so that clicks anywhere on the desktop come in through it. A null catcher ends the grab.
void GtkPresenter::updateCatcher(NSWindow* catcher, void* grabWindow)
{
    m_catcher = catcher ? catcher->windowNumber() : 0;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (!catcher) {
        if (m_grabSeat)
            gdk_seat_ungrab(static_cast<GdkSeat*>(m_grabSeat));
        m_grabSeat = nullptr;
        return;
    }
    GtkWidget* widget = static_cast<GtkWidget*>(grabWindow);
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    // m_grabSeat doubles as the sign that a grab is in force, so there is no second one. With no
    // window to grab for yet, the next refresh tries again.
    if (m_grabSeat || !seat || !window)
        return;
    GdkCursor* cross = gdk_cursor_new_from_name(gdk_display_get_default(), "crosshair");
    // A refused grab, for instance while another program holds the pointer, leaves m_grabSeat
    // null, and the next refresh tries once more.
    if (gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, cross, nullptr, nullptr, nullptr)
        == GDK_GRAB_SUCCESS)
        m_grabSeat = seat;
    if (cross)
        g_object_unref(cross);
}

bool GtkPresenter::hasActiveWindow() const
{
    return std::any_of(m_windows.begin(), m_windows.end(), [](const auto& w) { return w.second->isActive(); });
}

// Zero stands for a window that is not presented.
unsigned long GtkPresenter::nativeWindowId(NSInteger windowNumber) const
{
    GtkPresentedWindow* shown = presentedWindow(windowNumber);
    return shown ? shown->nativeId() : 0;
}

int GtkPresenter::contentTop(NSInteger windowNumber) const
{
    GtkPresentedWindow* shown = presentedWindow(windowNumber);
    return shown ? shown->menuBarHeight() : 0;
}

void* GtkPresenter::gtkWindow(NSInteger windowNumber) const
{
    GtkPresentedWindow* shown = presentedWindow(windowNumber);
    return shown ? shown->gtkWindow() : nullptr;
}

bool GtkPresenter::showsNativeWidget(NSInteger windowNumber, void* widget) const
{
    GtkPresentedWindow* shown = presentedWindow(windowNumber);
    return shown && shown->showsNativeChild(widget);
}

// Turns the panel's settings into a GTK file chooser, runs it until it is answered, and writes the
// chosen paths back to the panel. The panel's URLs are left untouched on a cancel.
std::optional<NSModalResponse> GtkPresenter::runPanel(NSSavePanel& panel)
{
    bool open = panel.isOpenPanel();
    auto* openPanel = open ? static_cast<NSOpenPanel*>(&panel) : nullptr;
    GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_SAVE;
    if (openPanel) {
        // A folder chooser is used only when files are ruled out; a panel that allows both gets
        // the ordinary file chooser.
        action = openPanel->canChooseDirectories() && !openPanel->canChooseFiles() ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                                    : GTK_FILE_CHOOSER_ACTION_OPEN;
    }
    // The first of title, message and a default that is not empty. A message that ends up as the
    // title is not shown a second time below.
    std::string title = !panel.title().empty() ? panel.title() : !panel.message().empty() ? panel.message() : open ? "Open" : "Save";
    std::string accept = !panel.prompt().empty() ? panel.prompt() : open ? "_Open" : "_Save";
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), dialogParent(), action,
        "_Cancel", GTK_RESPONSE_CANCEL, accept.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (!panel.message().empty() && panel.message() != title)
        gtk_file_chooser_set_extra_widget(chooser, gtk_label_new(panel.message().c_str()));
    if (!panel.directoryURL().empty())
        gtk_file_chooser_set_current_folder(chooser, panel.directoryURL().c_str());
    if (!open) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, panel.confirmsReplacement());
        if (!panel.nameFieldStringValue().empty())
            gtk_file_chooser_set_current_name(chooser, panel.nameFieldStringValue().c_str());
    }
    if (openPanel)
        gtk_file_chooser_set_select_multiple(chooser, openPanel->allowsMultipleSelection());
    GtkPanelAccessory accessory(chooser, panel);
    // The panel's types become a filter only when the accessory brought none of its own. Types
    // "txt" and "md" make one filter, named "*.txt, *.md".
    if (!accessory.hasTypeFilters() && !panel.allowedFileTypes().empty() && action != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) {
        GtkFileFilter* filter = gtk_file_filter_new();
        std::string name;
        for (const std::string& type : panel.allowedFileTypes()) {
            gtk_file_filter_add_pattern(filter, ("*." + type).c_str());
            name += (name.empty() ? "*." : ", *.") + type;
        }
        gtk_file_filter_set_name(filter, name.c_str());
        gtk_file_chooser_add_filter(chooser, filter);
        // An open panel also offers every file; a save panel keeps to its types.
        if (open) {
            GtkFileFilter* all = gtk_file_filter_new();
            gtk_file_filter_add_pattern(all, "*");
            gtk_file_filter_set_name(all, "All files");
            gtk_file_chooser_add_filter(chooser, all);
        }
    }

    std::vector<std::filesystem::path> chosen;
    // A panel may be opened while another runs. Putting the outer one back afterwards makes
    // panelCancel() act on the innermost dialog still open.
    GtkWidget* outer = m_panelDialog;
    m_panelDialog = dialog;
    int response = gtk_dialog_run(GTK_DIALOG(dialog));
    m_panelDialog = outer;
    if (response == GTK_RESPONSE_ACCEPT) {
        // Has to happen while the chooser still exists, as the dialog is destroyed further down.
        accessory.finish();
        // Both the list and each name in it belong to the caller: the names are freed one by one
        // as they are copied, then the list.
        GSList* files = gtk_file_chooser_get_filenames(chooser);
        for (GSList* f = files; f; f = f->next) {
            chosen.emplace_back(static_cast<const char*>(f->data));
            g_free(f->data);
        }
        g_slist_free(files);
    }
    gtk_widget_destroy(dialog);
    // Covers a cancel and a closed dialog as well as an accept that yielded no file name.
    if (chosen.empty())
        return NSModalResponseCancel;
    // A name typed without an allowed extension gets the first one.
    const std::vector<std::string>& types = panel.allowedFileTypes();
    if (!open && !types.empty()) {
        std::string extension = chosen.front().extension().string();
        // The extension comes with its dot, which substr(1) takes off; the test for an empty one
        // must stay first, or substr would throw. With the type "txt", "notes" becomes "notes.txt"
        // and "notes.md" becomes "notes.md.txt".
        if (extension.empty() || std::find(types.begin(), types.end(), extension.substr(1)) == types.end())
            chosen.front() += "." + types.front();
    }
    panel.setURLs(std::move(chosen));
    return NSModalResponseOK;
}

void GtkPresenter::panelCancel(NSSavePanel&)
{
    // Answers for the user, so that the gtk_dialog_run() in runPanel() returns and the dialog is
    // cleaned up there.
    if (m_panelDialog)
        gtk_dialog_response(GTK_DIALOG(m_panelDialog), GTK_RESPONSE_CANCEL);
}

// The key window's GTK window, or null when there is none on the screen; the dialog then opens
// without a parent.
GtkWindow* GtkPresenter::dialogParent() const
{
    NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
    GtkPresentedWindow* parent = key ? presentedWindow(key->windowNumber()) : nullptr;
    return parent && parent->isShown() ? parent->gtkWindow() : nullptr;
}

namespace {

// GTK reads underscores in button titles as mnemonics.
std::string Literal(const std::string& title)
{
    // Doubles each underscore, which GTK shows as a single one: "a_b" becomes "a__b" and reads
    // "a_b" on the button.
    std::string out;
    for (char c : title) {
        if (c == '_')
            out += '_';
        out += c;
    }
    return out;
}

}

std::optional<std::optional<NSRGBColor16>> GtkPresenter::runColorChooser(const std::string& prompt,
    const NSRGBColor16& initial)
{
    refresh();
    GtkWidget* dialog = gtk_color_chooser_dialog_new(prompt.empty() ? nullptr : prompt.c_str(), dialogParent());
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    // GTK's channels run from 0 to 1, the program's from 0 to 65535. The chooser starts opaque and
    // offers no alpha, which the result could not carry.
    const GdkRGBA start { initial.red / 65535.0, initial.green / 65535.0, initial.blue / 65535.0, 1 };
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &start);
    std::optional<NSRGBColor16> chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
        // Clamped first so that the product fits 16 bits, then rounded instead of cut: 0.5 gives
        // 32767.5 and so 32768, and a colour left unchanged comes back the same.
        auto channel = [](double v) { return uint16_t(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
        chosen = NSRGBColor16 { channel(rgba.red), channel(rgba.green), channel(rgba.blue) };
    }
    gtk_widget_destroy(dialog);
    refresh();
    // The outer optional is set in either case and says the chooser ran; an empty inner one means
    // the user cancelled.
    return chosen;
}

std::optional<NSModalResponse> GtkPresenter::runAlert(NSAlert& alert)
{
    // Up to date first, so the window the alert is about shows behind it.
    refresh();
    const std::vector<NSAlert::Button>& buttons = alert.buttons();
    GtkMessageType type = alert.alertStyle() == NSAlertStyleCritical ? GTK_MESSAGE_WARNING : GTK_MESSAGE_INFO;
    // An alert with just an informative text shows it as the main one, and the secondary text is
    // then left out.
    const std::string& primary = alert.messageText().empty() ? alert.informativeText() : alert.messageText();
    // The text goes through "%s", because the function takes a format: a percent sign in the alert
    // would otherwise be read as a conversion.
    GtkWidget* dialog = gtk_message_dialog_new(dialogParent(), GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s",
        primary.c_str());
    if (!alert.messageText().empty() && !alert.informativeText().empty())
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", alert.informativeText().c_str());
    // The first button ends up rightmost, as the desktop places the
    // affirmative one.
    for (size_t i = buttons.size(); i-- > 0;)
        gtk_dialog_add_button(GTK_DIALOG(dialog), Literal(buttons[i].title).c_str(), gint(i));
    // The buttons' GTK response ids are their indices, so a response code becomes an id by taking
    // off NSAlertFirstButtonReturn. Here Cancel as an answer means that no button has that key.
    NSModalResponse escape = alert.responseForKeyEquivalent("\x1b");
    NSModalResponse enter = alert.responseForKeyEquivalent("\r");
    if (enter != NSModalResponseCancel)
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), gint(enter - NSAlertFirstButtonReturn));
    // Without a button for Escape the alert waits for a button.
    gtk_window_set_deletable(GTK_WINDOW(dialog), escape != NSModalResponseCancel);
    gtk_window_set_title(GTK_WINDOW(dialog), primary.c_str());
    NSModalResponse response = NSModalResponseCancel;
    // An id from 0 up is a button: the second one, id 1, gives NSAlertFirstButtonReturn + 1. GTK's
    // own ids, such as the one for a closed dialog, are negative; they count as Escape if a button
    // has it, and otherwise the dialog runs again.
    for (;;) {
        gint answer = gtk_dialog_run(GTK_DIALOG(dialog));
        if (answer >= 0 && size_t(answer) < buttons.size()) {
            response = NSAlertFirstButtonReturn + answer;
            break;
        }
        if (escape != NSModalResponseCancel) {
            response = escape;
            break;
        }
    }
    gtk_widget_destroy(dialog);
    // Answering the alert counts as input, so what the program changes in response is shown
    // without the usual delay.
    noteInput();
    return response;
}

namespace {

// The pointer leads to a local variable of popUpMenu(), which disconnects this handler before it
// returns.
void OnMenuDone(GtkMenuShell*, gpointer done) { *static_cast<bool*>(done) = true; }

}

// Shows the menu and waits in a nested GTK loop until it closes, then returns the item chosen or
// null. With a view of the window the menu hangs from the rectangle; otherwise it opens at the
// pointer.
std::optional<NSMenuItem*> GtkPresenter::popUpMenu(NSMenu& menu, NSView* view, CGRect rect)
{
    // Holds the menu while the nested loop runs other code, since the chosen item is one of its
    // own.
    NSRef<NSMenu> keepAlive(&menu);
    NSWindow* window = view ? view->window() : nullptr;
    if (!window)
        window = NSApp ? NSApp->keyWindow() : nullptr;
    GtkPresentedWindow* shown = window ? presentedWindow(window->windowNumber()) : nullptr;
    // A null item inside the optional, not an empty optional: the request was dealt with and
    // nothing was chosen.
    if (!shown || !shown->isShown() || menu.numberOfItems() == 0)
        return nullptr;
    refresh();
    GtkWidget* popup = gtk_menu_new();
    gtk_menu_attach_to_widget(GTK_MENU(popup), GTK_WIDGET(shown->gtkWindow()), nullptr);
    // Handed over by address and read after the nested loop, so it must outlive the popup.
    NSMenuItem* chosen = nullptr;
    GTKMENU_Build(popup, menu, &chosen);
    gtk_widget_show_all(popup);
    bool done = false;
    g_signal_connect(popup, "deactivate", G_CALLBACK(&OnMenuDone), &done);
    GdkWindow* area = shown->areaWindow();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(area)));
    GdkRectangle anchor { 0, 0, 1, 1 };
    GdkGravity rectAnchor = GDK_GRAVITY_NORTH_WEST;
    if (view && view->window() == window) {
        // The rectangle in the drawing area: the view's frame origins up to
        // the window, then down from the window's top.
        CGPoint origin = view->convertPointFromWindow(CGPoint { 0, 0 });
        // For an unflipped view at (20, 300) in a window 400 high, origin is (-20, -300). A
        // rectangle at (5, 10) of 80 by 20 then has its top at 330, which puts the anchor at x 25
        // and y 400 - 330 = 70.
        double top = rect.origin.y + rect.size.height - origin.y;
        anchor = { int(std::lround(rect.origin.x - origin.x)), int(std::lround(window->frame().size.height - top)),
            std::max(1, int(std::lround(rect.size.width))), std::max(1, int(std::lround(rect.size.height))) };
        // The menu's top left corner meets the rectangle's bottom left one, so it drops down from
        // the control without covering it.
        rectAnchor = GDK_GRAVITY_SOUTH_WEST;
    } else if (pointer) {
        gdk_window_get_device_position(area, pointer, &anchor.x, &anchor.y, nullptr);
    }
    // GTK takes the grab's device and time from the press that opened the
    // menu; without one (a menu the program opens by itself) a press at
    // the pointer stands in.
    GdkEvent* trigger = m_trigger ? gdk_event_copy(static_cast<GdkEvent*>(m_trigger)) : nullptr;
    if (!trigger) {
        trigger = gdk_event_new(GDK_BUTTON_PRESS);
        // The extra reference belongs to the event: gdk_event_free() below releases the event's
        // window.
        trigger->button.window = GDK_WINDOW(g_object_ref(area));
        trigger->button.send_event = TRUE;
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.button = 1;
        trigger->button.x = anchor.x;
        trigger->button.y = anchor.y;
        gdk_event_set_device(trigger, pointer);
    }
    gtk_menu_popup_at_rect(GTK_MENU(popup), area, &anchor, rectAnchor, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
    // A menu that could not take the pointer never shows.
    if (!gtk_widget_get_visible(gtk_widget_get_toplevel(popup)))
        done = true;
    while (!done)
        g_main_context_iteration(nullptr, TRUE);
    // An item's activation follows the menu's end in the same pass.
    for (int i = 0; i < 16 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    // Ends the handler's hold on the local flag before the popup goes.
    g_signal_handlers_disconnect_by_func(popup, gpointer(&OnMenuDone), &done);
    gtk_widget_destroy(popup);
    noteInput();
    return chosen;
}
