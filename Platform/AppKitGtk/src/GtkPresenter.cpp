#include "AppKitGtk/GtkPresenter.h"

#include "GtkClipboardBridge.h"
#include "GtkPresentedWindow.h"
#include "GtkRunLoopClock.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <set>

namespace {

// Repaints after input, a window shown or a deferred action come at most
// this often (seconds); after a run-loop pass alone (a timer, the program's
// idle work) at most every kQuietInterval, so an idle program that wakes
// often does not redraw each time.
constexpr double kFrameInterval = 1.0 / 60;
constexpr double kQuietInterval = 0.25;

CGRect Flipped(const GdkRectangle& r, double flipBase)
{
    return CGRectMake(r.x, flipBase - (r.y + r.height), r.width, r.height);
}

void OnMonitorsChanged(GdkDisplay*, GdkMonitor*, gpointer)
{
    GtkPresenter* presenter = GtkPresenter::current();
    if (!presenter)
        return;
    presenter->defer([] {
        if (NSApp)
            NSNotificationCenter::defaultCenter().postNotificationName(NSApplicationDidChangeScreenParametersNotification, NSApp);
    });
}

}

GtkPresenter* GtkPresenter::start(std::string* error)
{
    if (GtkPresenter* running = current())
        return running;
    if (!gtk_init_check(nullptr, nullptr)) {
        if (error)
            *error = "GTK cannot open the display";
        return nullptr;
    }
    auto presenter = std::make_unique<GtkPresenter>();
    GtkPresenter* raw = presenter.get();
    NSPresenter::install(std::move(presenter));
    NSClock::Install(raw->m_clock);
    return raw;
}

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

GtkPresenter* GtkPresenter::current() { return dynamic_cast<GtkPresenter*>(NSPresenter::current()); }

GtkPresenter::GtkPresenter()
    : m_clock(std::make_shared<GtkRunLoopClock>([this](bool entering) { return idle(entering); }))
    , m_clipboard(std::make_unique<GtkClipboardBridge>())
{
    updateScreens();
    GdkDisplay* display = gdk_display_get_default();
    g_signal_connect(display, "monitor-added", G_CALLBACK(&OnMonitorsChanged), nullptr);
    g_signal_connect(display, "monitor-removed", G_CALLBACK(&OnMonitorsChanged), nullptr);
}

GtkPresenter::~GtkPresenter()
{
    g_signal_handlers_disconnect_by_func(gdk_display_get_default(), gpointer(&OnMonitorsChanged), nullptr);
    m_windows.clear();
}

void GtkPresenter::updateScreens()
{
    GdkDisplay* display = gdk_display_get_default();
    int count = gdk_display_get_n_monitors(display);
    if (count <= 0)
        return;
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    if (!primary)
        primary = gdk_display_get_monitor(display, 0);
    GdkRectangle g;
    gdk_monitor_get_geometry(primary, &g);
    m_flipBase = g.y + g.height;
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

void GtkPresenter::windowDidOrderFront(NSWindow&) { m_refreshUrgent = true; }

void GtkPresenter::noteInput() { m_refreshUrgent = true; }

void GtkPresenter::windowDidOrderOut(NSWindow& window)
{
    if (GtkPresentedWindow* shown = presentedWindow(window.windowNumber()))
        shown->hide();
}

void GtkPresenter::windowWillBeDestroyed(NSWindow& window) { m_windows.erase(window.windowNumber()); }

void GtkPresenter::pasteboardDidChange(NSPasteboard&)
{
    m_clipboard->pasteboardDidChange();
    m_refreshUrgent = true;
}

void GtkPresenter::defer(std::function<void()> action)
{
    m_deferred.push_back(std::move(action));
    m_clock->wake();
}

bool GtkPresenter::runDeferred()
{
    if (m_deferred.empty())
        return false;
    std::vector<std::function<void()>> actions;
    actions.swap(m_deferred);
    for (auto& action : actions)
        action();
    return true;
}

double GtkPresenter::idle(bool entering)
{
    if (runDeferred()) {
        // What ran may have posted events or added timers: the run loop
        // looks again before it waits.
        m_clock->wake();
        m_refreshUrgent = true;
    }
    if (entering)
        m_refreshWanted = true;
    if (!m_refreshWanted && !m_refreshUrgent)
        return NSClock::kDistantFuture;
    double due = m_lastRefresh + (m_refreshUrgent ? kFrameInterval : kQuietInterval);
    if (m_clock->now() < due)
        return due;
    m_refreshWanted = m_refreshUrgent = false;
    m_lastRefresh = m_clock->now();
    refresh();
    return NSClock::kDistantFuture;
}

GtkPresentedWindow* GtkPresenter::presentedWindow(NSInteger windowNumber) const
{
    auto it = m_windows.find(windowNumber);
    return it == m_windows.end() ? nullptr : it->second.get();
}

void GtkPresenter::refresh()
{
    NSWindow* modal = NSApp ? NSApp->modalWindow() : nullptr;
    std::set<NSInteger> visible;
    GtkPresentedWindow* parentForModal = nullptr;
    for (NSWindow* window : NSWindow::allWindows()) {
        if (!window->isVisible())
            continue;
        NSRef<NSWindow> keepAlive(window);
        std::unique_ptr<GtkPresentedWindow>& shown = m_windows[window->windowNumber()];
        if (!shown)
            shown = std::make_unique<GtkPresentedWindow>(*this, *window);
        shown->update(*window, modal);
        visible.insert(window->windowNumber());
        if (window != modal && !parentForModal)
            parentForModal = shown.get();
    }
    for (auto& [number, shown] : m_windows) {
        if (!visible.count(number))
            shown->hide();
    }
    if (GtkPresentedWindow* shownModal = modal ? presentedWindow(modal->windowNumber()) : nullptr)
        gtk_window_set_transient_for(shownModal->gtkWindow(), parentForModal ? parentForModal->gtkWindow() : nullptr);
    m_clipboard->flush();
}

bool GtkPresenter::hasActiveWindow() const
{
    return std::any_of(m_windows.begin(), m_windows.end(), [](const auto& w) { return w.second->isActive(); });
}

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

std::optional<NSModalResponse> GtkPresenter::runPanel(NSSavePanel& panel)
{
    bool open = panel.isOpenPanel();
    auto* openPanel = open ? static_cast<NSOpenPanel*>(&panel) : nullptr;
    GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_SAVE;
    if (openPanel) {
        action = openPanel->canChooseDirectories() && !openPanel->canChooseFiles() ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                                                    : GTK_FILE_CHOOSER_ACTION_OPEN;
    }
    std::string title = !panel.title().empty() ? panel.title() : !panel.message().empty() ? panel.message() : open ? "Open" : "Save";
    std::string accept = !panel.prompt().empty() ? panel.prompt() : open ? "_Open" : "_Save";
    NSWindow* key = NSApp ? NSApp->keyWindow() : nullptr;
    GtkPresentedWindow* parent = key ? presentedWindow(key->windowNumber()) : nullptr;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), parent ? parent->gtkWindow() : nullptr, action,
        "_Cancel", GTK_RESPONSE_CANCEL, accept.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (!panel.message().empty() && panel.message() != title)
        gtk_file_chooser_set_extra_widget(chooser, gtk_label_new(panel.message().c_str()));
    if (!panel.directoryURL().empty())
        gtk_file_chooser_set_current_folder(chooser, panel.directoryURL().c_str());
    if (!open) {
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        if (!panel.nameFieldStringValue().empty())
            gtk_file_chooser_set_current_name(chooser, panel.nameFieldStringValue().c_str());
    }
    if (openPanel)
        gtk_file_chooser_set_select_multiple(chooser, openPanel->allowsMultipleSelection());
    if (!panel.allowedFileTypes().empty() && action != GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER) {
        GtkFileFilter* filter = gtk_file_filter_new();
        std::string name;
        for (const std::string& type : panel.allowedFileTypes()) {
            gtk_file_filter_add_pattern(filter, ("*." + type).c_str());
            name += (name.empty() ? "*." : ", *.") + type;
        }
        gtk_file_filter_set_name(filter, name.c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }

    std::vector<std::filesystem::path> chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(chooser);
        for (GSList* f = files; f; f = f->next) {
            chosen.emplace_back(static_cast<const char*>(f->data));
            g_free(f->data);
        }
        g_slist_free(files);
    }
    gtk_widget_destroy(dialog);
    if (chosen.empty())
        return NSModalResponseCancel;
    // A name typed without an allowed extension gets the first one.
    const std::vector<std::string>& types = panel.allowedFileTypes();
    if (!open && !types.empty()) {
        std::string extension = chosen.front().extension().string();
        if (extension.empty() || std::find(types.begin(), types.end(), extension.substr(1)) == types.end())
            chosen.front() += "." + types.front();
    }
    panel.setURLs(std::move(chosen));
    return NSModalResponseOK;
}
