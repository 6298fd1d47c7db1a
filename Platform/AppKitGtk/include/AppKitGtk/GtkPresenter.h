#pragma once

#include "AppKit/NSObject.h"
#include "AppKit/NSPresenter.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;
class GtkClipboardBridge;
class NSCursor;
class GtkPresentedWindow;
class GtkRunLoopClock;

// Shows every visible window of the application in a GTK 3 window and
// feeds GTK's input back through NSApplication::injectEvent. The run loop
// waits in GLib's main context (through the clock it installs), and each
// time it is about to wait the presenter brings the GTK windows up to date:
// shown and hidden, frames, titles, modality, menu bars and the pixels that
// changed. Alerts, open and save panels and pop-up menus are GTK's own,
// each run in its own loop until the user answers.
class GtkPresenter : public NSPresenter {
public:
    // Opens the display and installs the presenter and its clock; null with
    // the reason when GTK cannot open a display.
    static GtkPresenter* start(std::string* error = nullptr);
    // Back to headless: the presenter and its windows go, the system clock
    // comes back.
    static void stop();
    // The installed GTK presenter, or null.
    static GtkPresenter* current();

    GtkPresenter();
    ~GtkPresenter() override;

    void windowDidOrderFront(NSWindow& window) override;
    void windowDidOrderOut(NSWindow& window) override;
    void windowWillBeDestroyed(NSWindow& window) override;
    // Asks the window manager, when it knows full screen; the window hears
    // of the new state from the window's state event.
    bool windowToggleFullScreen(NSWindow& window, bool enter) override;
    void pasteboardDidChange(NSPasteboard& pasteboard) override;
    void pasteboardWillBeRead(const NSPasteboard& pasteboard) override;
    std::optional<NSModalResponse> runPanel(NSSavePanel& panel) override;
    void panelCancel(NSSavePanel& panel) override;
    std::optional<NSModalResponse> runAlert(NSAlert& alert) override;
    std::optional<NSMenuItem*> popUpMenu(NSMenu& menu, NSView* view, CGRect rect) override;
    // GTK's colour chooser dialog, without opacity.
    std::optional<std::optional<NSRGBColor16>> runColorChooser(const std::string& prompt, const NSRGBColor16& initial) override;
    // Reads the root window's pixels.
    CGContextRef captureScreen(CGRect rect) override;
    // A visible window of no opacity (a screen sampler's) is not shown: it
    // takes the pointer's clicks and moves anywhere on the screen while it
    // is up. 0 when there is none.
    NSInteger catcherWindow() const { return m_catcher; }

    // Brings every GTK window up to date with its window now.
    void refresh();
    // The monitors changed: the screens follow and the program is told.
    void screensChanged();
    // Input went to the program: the next repaint comes soon.
    void noteInput();
    // With TN_PRESENTER_KEY_LOG naming a file, each key press's time from
    // its arrival to the first repainted pixels handed to GTK after it is
    // written there, in milliseconds, one a line (for the benchmarks).
    void noteKeyArrival();
    void notePixelsHandedOver();
    // Runs the action at the run loop's next pass, outside GTK's handlers;
    // actions that reach the program's code go this way.
    void defer(std::function<void()> action);
    // The press that may open a pop-up menu (a GdkEvent*, untyped here so
    // the header needs no GTK): GTK places and grabs for menus with it.
    void noteTrigger(void* event);

    // The X window showing the window (0 without one), and the height of its
    // menu bar above the window's content; for tests and screenshots.
    unsigned long nativeWindowId(NSInteger windowNumber) const;
    int contentTop(NSInteger windowNumber) const;
    // The GTK window of the window, or null (GtkWindow*, untyped here so the
    // header needs no GTK).
    void* gtkWindow(NSInteger windowNumber) const;
    // Whether a toolkit widget of the window's views shows in it now.
    bool showsNativeWidget(NSInteger windowNumber, void* widget) const;

    // Between AppKit's screen coordinates (up from the primary screen's
    // bottom) and GDK's (down from its top).
    double flipBase() const { return m_flipBase; }
    // Whether one of the GTK windows has the desktop's focus.
    bool hasActiveWindow() const;

private:
    double idle(bool entering);
    bool runDeferred();
    void updateScreens();
    GtkPresentedWindow* presentedWindow(NSInteger windowNumber) const;
    // The GTK window dialogs are kept over: the key window's, or null.
    GtkWindow* dialogParent() const;

    std::shared_ptr<GtkRunLoopClock> m_clock;
    std::map<NSInteger, std::unique_ptr<GtkPresentedWindow>> m_windows;
    std::unique_ptr<GtkClipboardBridge> m_clipboard;
    std::vector<std::function<void()>> m_deferred;
    void* m_trigger = nullptr;
    // The key window the desktop's focus was last brought to.
    NSInteger m_keyPresented = 0;
    double m_lastRefresh = 0;
    bool m_refreshWanted = true;
    bool m_refreshUrgent = true;
    // When input last came: what it changes is shown at the end of the
    // pass that handled it, not a frame later.
    double m_lastInput = -1;
    double m_flipBase = 900;
    NSInteger m_catcher = 0;
    void* m_grabSeat = nullptr;
    void updateCatcher(NSWindow* catcher, void* grabWindow);
    // The pointer's shape over the windows follows NSCursor's current one.
    void updateCursor();
    // Floating windows stay above the document window raised (null: none
    // was) and belong to the main window or the modal one.
    void keepFloatingAbove(GtkPresentedWindow* raised, NSWindow* modal);
public:
    // A document window's place or stacking changed, maybe by another
    // client: the floating windows are put back above it at the next pass.
    void noteRestacked();

private:
    // With no window manager, a raise from outside the program: the
    // floating windows go back just above the topmost document window,
    // under a modal dialog that was over it, unless they work while it runs.
    void followStacking();
    bool m_stackingCheck = false;
    void* m_cursor = nullptr;
    const NSCursor* m_cursorShown = nullptr;
    bool m_cursorHidden = false;
    std::FILE* m_keyLog = nullptr;
    std::vector<double> m_keysWaiting;
    // The file chooser that runs now, or null.
    GtkWidget* m_panelDialog = nullptr;
};
