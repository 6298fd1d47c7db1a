#pragma once

#include "AppKitGtk/GtkKeys.h"

#include "AppKit/NSEvent.h"
#include "AppKit/NSObject.h"
#include "CoreGraphics/CGGeometry.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class GtkDragSource;
class GtkDropTarget;
class NSDraggingSession;
class NSEvent;
class GtkPresenter;
class NSMenu;
class NSWindow;

// One window on the desktop: a GTK window with the application's menu bar
// over a drawing area that paints the window's last image. GTK's input on
// it becomes the stand-in's events, posted through the one injection entry;
// moves, resizes, focus and close requests go back to the window through
// the presenter's deferred actions. It refers to its window by number only,
// so a window that is gone is simply not found.
class GtkPresentedWindow {
public:
    GtkPresentedWindow(GtkPresenter& presenter, NSWindow& window);
    ~GtkPresentedWindow();
    GtkPresentedWindow(const GtkPresentedWindow&) = delete;
    GtkPresentedWindow& operator=(const GtkPresentedWindow&) = delete;

    // Shows the GTK window and brings it up to date with the window: frame,
    // title, modality, menu bar and the areas its views marked since the
    // last time, drawn and handed to GTK alone.
    void update(NSWindow& window, NSWindow* modalWindow);
    // The window's menu bar shows the menus of this signature, or needs
    // no change now: the window is hidden, has no bar or has a menu open.
    bool showsMenus(const std::string& signature) const;
    void hide();
    // Raises the window and asks the desktop to give it the focus.
    void present();
    // Asks the window manager for full screen, or to leave it; false when
    // the window is not shown or no window manager that knows full screen
    // runs.
    bool setFullScreen(bool enter);
    bool isShown() const { return m_shown; }
    // Shown at a level above the document windows (a floating panel, a
    // pop-up over them).
    bool floats() const;
    // Shown as a document window: titled, of the normal level, no dialog.
    bool isDocumentLevel() const;
    // Puts the window just above the one given (null: where it is), and
    // makes a titled one the transient of the parent, so that a window
    // manager keeps it above too (null: of none).
    void keepAbove(GtkPresentedWindow* below, GtkPresentedWindow* parent);
    // Puts the window just above the one given on the screen.
    void restackAbove(GtkPresentedWindow* below);
    bool isActive() const;

    GtkWindow* gtkWindow() const { return GTK_WINDOW(m_window); }
    // The drawing area that takes the window's input.
    GtkWidget* inputArea() const { return m_area; }
    // A drag of the window's that the pointer carried out of it goes on
    // among the desktop's programs.
    bool dragOut(NSDraggingSession& session, const NSEvent& event);
    // The drawing area's own window, where pop-up menus are placed.
    GdkWindow* areaWindow() const { return gtk_widget_get_window(m_area); }
    unsigned long nativeId() const;
    int menuBarHeight() const;
    // The pointer's shape over the window (not owned; null for the default).
    void showCursor(GdkCursor* cursor);
    // GTK's touchpad and scroll events as the stand-in's: pinches and swipes
    // become begin-gesture, magnify or swipe, and end-gesture events, and a
    // touchpad's smooth scroll carries its phase. Tests call it with events
    // of their own; true when the event was taken.
    bool takeEvent(GdkEvent* event);
    // Whether the toolkit widget of one of the window's views shows now.
    bool showsNativeChild(void* widget) const;

private:
    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean onButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean onTouchpad(GtkWidget*, GdkEvent* event, gpointer self);
    static gboolean onQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer self);
    static gboolean onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self);
    // The pointer over a hosted widget is over the views below it: the
    // window hears its moves, enters and leaves, and shows their tooltips.
    static gboolean onChildCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
    static gboolean onChildMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
    static gboolean onChildButton(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static gboolean onChildQueryTooltip(GtkWidget* widget, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
        gpointer self);
    // Tells the views the pointer is at the hosted widget's point.
    void pointerOverChild(GtkWidget* widget, double x, double y, guint state);
    // Counts a press as the next of a double or triple click, or a first.
    void countPress(const GdkEventButton& event, double x, double y);
    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static void onCommit(GtkIMContext*, const char* text, gpointer self);
    static void onPreeditChanged(GtkIMContext*, gpointer self);
    static gboolean onFocus(GtkWidget*, GdkEventFocus* event, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static void onSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer self);
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);

    CGPoint location(double x, double y) const;
    void injectKey(bool down, std::string characters, std::string ignoringModifiers, unsigned short keyCode,
        unsigned state, bool isRepeat);
    void syncFrame(const NSWindow& window);
    // Tells the input method where the key window's caret is.
    void syncInputCursor(NSWindow& window);
    void reportFrame();
    void syncMenuBar(NSMenu* menu);
    void paint(NSWindow& window);
    void injectGesture(NSEventType type, double x, double y, unsigned state, double magnification, double dx,
        double dy);
    bool takeScroll(const GdkEventScroll& event);
    // The window's toolkit widgets follow their views: each lies in a
    // clipping layout of its own at the view's frame, shown with it.
    void syncNativeChildren(NSWindow& window);
    void releaseNativeChild(GtkWidget* widget);
    // The widget was destroyed by its owner.
    void forgetNativeChild(GtkWidget* widget);
    // The tooltip of what lies under the point of the drawing area.
    std::string toolTipAt(double x, double y) const;

    GtkPresenter& m_presenter;
    NSInteger m_number;
    GtkWidget* m_window = nullptr;
    GtkWidget* m_menuBar = nullptr;
    GtkWidget* m_menuHolder = nullptr;
    GtkWidget* m_area = nullptr;
    GtkWidget* m_overlay = nullptr;
    struct NativeChild {
        GtkWidget* clip = nullptr;
        gulong destroyHandler = 0;
        std::vector<gulong> pointerHandlers;
        int clipX = -1, clipY = -1, clipW = -1, clipH = -1;
        int x = -1, y = -1, w = -1, h = -1;
        bool visible = false;
        // The button whose press the views took in place of the widget;
        // its moves and release are theirs too.
        guint pressToViews = 0;
    };
    std::map<GtkWidget*, NativeChild> m_nativeChildren;
    GtkIMContext* m_im = nullptr;
    std::unique_ptr<GtkDropTarget> m_drop;
    std::unique_ptr<GtkDragSource> m_drag;
    cairo_surface_t* m_pixels = nullptr;
    bool m_shown = false;
    NSInteger m_level = 0;
    bool m_borderless = false;
    bool m_dialog = false;
    // The window is in a window group of its own.
    bool m_ownGroup = false;
    std::string m_title;
    std::string m_menuSignature = "-";
    // The menus changed while one was open: they are built again once it closes.
    bool m_menuSyncPending = false;
    // The frame both sides last agreed on, in AppKit's screen coordinates.
    CGRect m_frame;
    int m_gtkX = 0, m_gtkY = 0;
    // The key event the input method is filtering, so a commit it makes
    // carries that key's code and modifiers.
    GdkEventKey* m_filtering = nullptr;
    // The input method shows a composition: its end is passed on too.
    bool m_composing = false;
    // A key arrived since the input method last heard of the caret.
    bool m_cursorStale = true;
    GtkInputCursor m_inputCursor {};
    // Click counting: GTK's double-press events are not used.
    guint32 m_lastPressTime = 0;
    double m_lastPressX = 0, m_lastPressY = 0;
    guint m_lastPressButton = 0;
    NSInteger m_clickCount = 0;
    GdkCursor* m_cursor = nullptr;
    // The pinch's scale so far, and the swipe's travel.
    double m_pinchScale = 1;
    double m_swipeX = 0, m_swipeY = 0;
    // A touchpad scroll that began and has not stopped.
    bool m_touchScrolling = false;
    // The tooltip GTK shows now, and where the pointer is in the area.
    std::string m_toolTip;
    bool m_pointerInside = false;
    double m_pointerX = 0, m_pointerY = 0;
};
