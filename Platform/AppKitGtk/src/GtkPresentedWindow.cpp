/*
 * Shows one NSWindow as a GTK top-level window and turns that window's signals into the program's
 * events. On the way out, update brings menu bar, title, modality and frame in line, and paint
 * copies the freshly drawn parts into a surface that the draw handler shows. On the way in,
 * handlers convert positions to window coordinates, whose y runs up, and inject events, or defer
 * window changes and find the window again by its number, as it may be gone by then. The last
 * known frame and position are kept so that a change made on one side is not echoed back by the
 * other. Widgets owned by views lie in clips above the drawing area and pass the pointer on to the
 * views.
 */
#include "GtkPresentedWindow.h"

#include "GtkDragSource.h"
#include "GtkDropTarget.h"
#include "GtkMenus.h"

#include "AppKitGtk/GtkAccessibleArea.h"
#include "AppKitGtk/GtkKeys.h"
#include "AppKitGtk/GtkPresenter.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSPanel.h"
#include "AppKit/NSTextInputClient.h"
#include "AppKit/NSToolbarView.h"
#include "AppKit/NSWindow.h"
#include "AppKit/NSWindowNativeChildren.h"
#include "CoreGraphics/CGContext.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The grey under the window's pixels, used for red, green and blue alike: about 237 of 255. It
// shows where nothing has been painted yet.
constexpr double kBackground = 0.93;

// Takes the reference over and passes it on. Without an application the event is dropped, though
// the presenter still hears of the input.
void Inject(NSRef<NSEvent> event)
{
    if (GtkPresenter* presenter = GtkPresenter::current())
        presenter->noteInput();
    if (NSApp)
        NSApp->injectEvent(std::move(event));
}

// While a screen catcher is up the pointer's events are its own, at their
// place on the screen.
bool ToCatcher(GtkPresenter& presenter, NSEventType type, double xRoot, double yRoot, guint state)
{
    // The number 0 stands for no catcher, and the lookup by number also covers one that has closed
    // since.
    NSWindow* catcher = presenter.catcherWindow() ? NSWindow::windowWithNumber(presenter.catcherWindow()) : nullptr;
    if (!catcher)
        return false;
    // Root coordinates run down from the top of the screen, the program's run up: with a flip base
    // of 1080, a root y of 80 becomes 1000 before it is converted to the catcher's own base.
    const CGPoint base = catcher->convertScreenToBase({ xRoot, presenter.flipBase() - yRoot });
    Inject(NSEvent::mouseEvent(type, base, GTKKEY_ModifierFlags(state), 0, catcher->windowNumber(), 1));
    return true;
}

// Judges by the first byte. The cast matters where char is signed: the bytes of a letter such as
// "é" start above 0x7f and would compare as negative, hence as control characters.
bool IsPrintable(const std::string& text)
{
    return !text.empty() && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7f;
}

}

// Builds the whole widget tree without showing it: the window holds a box with the menu bar's
// holder above and the overlay with the drawing area below. Every handler gets this object's
// address, so it must stay where it is until the destructor disconnects them.
GtkPresentedWindow::GtkPresentedWindow(GtkPresenter& presenter, NSWindow& window)
    : m_presenter(presenter)
    , m_number(window.windowNumber())
{
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(m_window), box);
    m_menuBar = gtk_menu_bar_new();
    // The bar is clipped rather than keeping the window as wide as its
    // items: a window may be narrower than its menus.
    m_menuHolder = gtk_scrolled_window_new(nullptr, nullptr);
    // Sideways the bar can be cut off without a scroll bar appearing; upright it never scrolls, so
    // the holder takes the bar's full height.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_menuHolder), GTK_POLICY_EXTERNAL, GTK_POLICY_NEVER);
    gtk_container_add(GTK_CONTAINER(m_menuHolder), m_menuBar);
    if (GtkWidget* viewport = gtk_bin_get_child(GTK_BIN(m_menuHolder)); GTK_IS_VIEWPORT(viewport))
        gtk_viewport_set_shadow_type(GTK_VIEWPORT(viewport), GTK_SHADOW_NONE);
    gtk_box_pack_start(GTK_BOX(box), m_menuHolder, FALSE, FALSE, 0);
    m_area = GtkAccessibleArea_New(m_number);
    gtk_widget_set_can_focus(m_area, TRUE);
    // A drawing area hears of no pointer events it has not asked for.
    gtk_widget_add_events(m_area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK
            | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_TOUCHPAD_GESTURE_MASK | GDK_ENTER_NOTIFY_MASK
            | GDK_LEAVE_NOTIFY_MASK);
    // Tooltips are GTK's own, at the pointer after the desktop's delay.
    gtk_widget_set_has_tooltip(m_area, TRUE);
    // Toolkit widgets of the window's views (web views) lie over the
    // drawing area, each covering only its own place.
    m_overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(m_overlay), m_area);
    gtk_box_pack_start(GTK_BOX(box), m_overlay, TRUE, TRUE, 0);

    m_drop = std::make_unique<GtkDropTarget>(presenter, m_area, m_number);
    m_drag = std::make_unique<GtkDragSource>(m_area);

    // The input method reports through these two signals, and a commit may come from inside the
    // filtering of a key, which onCommit tells apart by m_filtering.
    m_im = gtk_im_multicontext_new();
    g_signal_connect(m_im, "commit", G_CALLBACK(&onCommit), this);
    g_signal_connect(m_im, "preedit-changed", G_CALLBACK(&onPreeditChanged), this);

    g_signal_connect(m_area, "draw", G_CALLBACK(&onDraw), this);
    g_signal_connect(m_area, "button-press-event", G_CALLBACK(&onButton), this);
    g_signal_connect(m_area, "button-release-event", G_CALLBACK(&onButton), this);
    g_signal_connect(m_area, "motion-notify-event", G_CALLBACK(&onMotion), this);
    g_signal_connect(m_area, "scroll-event", G_CALLBACK(&onScroll), this);
    // GTK emits the general "event" signal before the specific one, so a touchpad scroll taken in
    // takeEvent does not reach onScroll a second time.
    g_signal_connect(m_area, "event", G_CALLBACK(&onTouchpad), this);
    g_signal_connect(m_area, "query-tooltip", G_CALLBACK(&onQueryTooltip), this);
    g_signal_connect(m_area, "enter-notify-event", G_CALLBACK(&onCrossing), this);
    g_signal_connect(m_area, "leave-notify-event", G_CALLBACK(&onCrossing), this);
    g_signal_connect(m_area, "size-allocate", G_CALLBACK(&onSizeAllocate), this);
    // On a screen of another scale the window is drawn again at that scale.
    g_signal_connect_swapped(m_area, "notify::scale-factor", G_CALLBACK(+[](gpointer self) {
        static_cast<GtkPresentedWindow*>(self)->m_presenter.noteInput();
    }), this);
    // Closing a menu is no event of the program's: a change that waited
    // for it asks for the next refresh itself.
    g_signal_connect_swapped(m_menuBar, "deactivate", G_CALLBACK(+[](gpointer data) {
        auto* self = static_cast<GtkPresentedWindow*>(data);
        if (self->m_menuSyncPending)
            self->m_presenter.defer([] {});
    }), this);
    // Keys are heard on the top-level window, ahead of GTK's own handling there, so they reach the
    // program whichever widget inside has the focus.
    g_signal_connect(m_window, "key-press-event", G_CALLBACK(&onKey), this);
    g_signal_connect(m_window, "key-release-event", G_CALLBACK(&onKey), this);
    g_signal_connect(m_window, "focus-in-event", G_CALLBACK(&onFocus), this);
    g_signal_connect(m_window, "focus-out-event", G_CALLBACK(&onFocus), this);
    g_signal_connect(m_window, "configure-event", G_CALLBACK(&onConfigure), this);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(&onDelete), this);
    g_signal_connect(m_window, "window-state-event", G_CALLBACK(&onWindowState), this);
}

// Handlers are cut off before anything is taken down, since destroying widgets emits signals that
// would reach a half-destroyed object.
GtkPresentedWindow::~GtkPresentedWindow()
{
    g_signal_handlers_disconnect_by_data(m_im, this);
    // The input method lets go of the drawing area's window before that window is destroyed below.
    gtk_im_context_set_client_window(m_im, nullptr);
    g_object_unref(m_im);
    g_signal_handlers_disconnect_by_data(m_area, this);
    // Both were made on the drawing area, so they go while it still exists.
    m_drop.reset();
    m_drag.reset();
    g_signal_handlers_disconnect_by_data(m_menuBar, this);
    g_signal_handlers_disconnect_by_data(m_window, this);
    // The widgets shown are their views' own: they outlive the window.
    while (!m_nativeChildren.empty())
        releaseNativeChild(m_nativeChildren.begin()->first);
    gtk_widget_destroy(m_window);
    if (m_pixels)
        cairo_surface_destroy(m_pixels);
    if (m_cursor)
        g_object_unref(m_cursor);
}

// Keeps one reference to the cursor shown. The new cursor is referenced before the old one is
// released, and null gives the area its parent's cursor again. Before the area has a window
// nothing is noted, so a later call with the same cursor still sets it.
void GtkPresentedWindow::showCursor(GdkCursor* cursor)
{
    GdkWindow* area = gtk_widget_get_window(m_area);
    if (cursor == m_cursor || !area)
        return;
    if (cursor)
        g_object_ref(cursor);
    if (m_cursor)
        g_object_unref(m_cursor);
    m_cursor = cursor;
    gdk_window_set_cursor(area, cursor);
}

// The height that separates the GTK window's top from the content's top, 0 without a visible bar.
// Every conversion between the two frames uses it.
int GtkPresentedWindow::menuBarHeight() const
{
    if (!gtk_widget_get_visible(m_menuHolder) || !gtk_widget_get_visible(m_menuBar))
        return 0;
    int allocated = gtk_widget_get_allocated_height(m_menuHolder);
    // GTK reports 1 for a widget that has not been laid out. The natural height stands in then, so
    // that the window's first size already has room for the bar.
    if (allocated > 1)
        return allocated;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(m_menuHolder, &minimum, &natural);
    return natural;
}

// An X11 window id, or 0 when the window is not realized yet or the display is not X11.
unsigned long GtkPresentedWindow::nativeId() const
{
    GdkWindow* w = gtk_widget_get_window(m_window);
    if (!w || !GDK_IS_X11_WINDOW(w))
        return 0;
    return GDK_WINDOW_XID(w);
}

bool GtkPresentedWindow::dragOut(NSDraggingSession& session, const NSEvent& event)
{
    return m_shown && m_drag->begin(session, event);
}

void GtkPresentedWindow::present()
{
    if (m_shown)
        gtk_window_present(GTK_WINDOW(m_window));
}

bool GtkPresentedWindow::floats() const { return m_shown && m_level > NSNormalWindowLevel; }

// Sheets, modal windows, borderless pop-ups and windows above the normal level do not count;
// onConfigure reports restacking for the remaining ones only.
bool GtkPresentedWindow::isDocumentLevel() const
{
    return m_shown && m_level <= NSNormalWindowLevel && !m_borderless && !m_dialog;
}

// Needs both windows realized; with no window below, or with itself, it leaves the stacking as it
// is.
void GtkPresentedWindow::restackAbove(GtkPresentedWindow* below)
{
    GdkWindow* self = gtk_widget_get_window(m_window);
    GdkWindow* under = below ? gtk_widget_get_window(below->m_window) : nullptr;
    if (self && under && self != under)
        gdk_window_restack(self, under, TRUE);
}

// Besides restacking once, ties the window to its parent, so that the window manager keeps it
// above. A null parent undoes the tie, and a window is not made transient for itself. Borderless
// windows and dialogs are only restacked.
void GtkPresentedWindow::keepAbove(GtkPresentedWindow* below, GtkPresentedWindow* parent)
{
    restackAbove(below);
    if (!m_borderless && !m_dialog && parent != this) {
        GtkWindow* to = parent ? parent->gtkWindow() : nullptr;
        if (gtk_window_get_transient_for(gtkWindow()) != to)
            gtk_window_set_transient_for(gtkWindow(), to);
    }
}

bool GtkPresentedWindow::isActive() const { return m_shown && gtk_window_is_active(GTK_WINDOW(m_window)); }

// Brings the GTK side in line with the window and may be called at every refresh, as the steps
// compare with what was applied last. The menu bar comes before the frame, because syncFrame adds
// the bar's height to the window's, and the first show comes before painting.
void GtkPresentedWindow::update(NSWindow& window, NSWindow* modalWindow)
{
    // A borderless window (a drop-down list, a calendar) is a bare pop-up:
    // no frame and no menu bar. A dialog (a modal window, a sheet) has no
    // menu bar either: the application's menus are the document window's.
    // A panel (the inspector, the colour and font panels) has none either:
    // it never becomes main, so the menus act on the document window.
    const bool borderless = window.styleMask() == NSWindowStyleMaskBorderless;
    const bool dialog = window.isSheet() || (NSApp && NSApp->runsModalSessionFor(&window));
    const bool panel = dynamic_cast<NSPanel*>(&window) != nullptr;
    m_level = window.level();
    m_borderless = borderless;
    m_dialog = dialog;
    syncMenuBar(NSApp && !borderless && !dialog && !panel ? NSApp->mainMenu() : nullptr);
    if (window.title() != m_title || !m_shown) {
        m_title = window.title();
        gtk_window_set_title(GTK_WINDOW(m_window), m_title.empty() ? " " : m_title.c_str());
    }
    bool modal = &window == modalWindow;
    if (bool(gtk_window_get_modal(GTK_WINDOW(m_window))) != modal)
        gtk_window_set_modal(GTK_WINDOW(m_window), modal);
    // A window that works while another runs modally (a panel over a
    // dialog, a completion list) is out of reach of the modal window's grab.
    if (!m_ownGroup && window.worksWhenModal()) {
        // GTK's modal grab reaches the windows of one group only, so a group of its own keeps this
        // window responsive. The window holds its group, which is why the reference made here can
        // be dropped at once.
        GtkWindowGroup* group = gtk_window_group_new();
        gtk_window_group_add_window(group, GTK_WINDOW(m_window));
        g_object_unref(group);
        m_ownGroup = true;
    }
    syncFrame(window);
    if (!m_shown) {
        m_shown = true;
        // Decoration, hints and focus policy are set before the window is mapped, as window
        // managers read them at that moment.
        gtk_window_set_decorated(GTK_WINDOW(m_window), !borderless);
        gtk_window_set_skip_taskbar_hint(GTK_WINDOW(m_window), borderless);
        gtk_window_set_skip_pager_hint(GTK_WINDOW(m_window), borderless);
        if (panel)
            gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_UTILITY);
        // A window that never becomes key leaves the keyboard with the one
        // that is: the desktop does not give it the focus either.
        const bool takesKeys = window.canBecomeKeyWindow();
        gtk_window_set_accept_focus(GTK_WINDOW(m_window), takesKeys);
        gtk_window_set_focus_on_map(GTK_WINDOW(m_window), takesKeys);
        gtk_widget_show_all(m_window);
        // Showing everything has shown the menu holder too, so it is hidden again for windows
        // without a bar.
        if (borderless || dialog || panel || !NSApp || !NSApp->mainMenu() || NSApp->mainMenu()->numberOfItems() == 0)
            gtk_widget_hide(m_menuHolder);
        // The input method needs the area's GDK window, which exists only once the area is
        // realized.
        gtk_widget_realize(m_area);
        gtk_im_context_set_client_window(m_im, gtk_widget_get_window(m_area));
        if (takesKeys) {
            gtk_window_present(GTK_WINDOW(m_window));
            gtk_widget_grab_focus(m_area);
        }
    }
    paint(window);
    syncNativeChildren(window);
    syncInputCursor(window);
    // A tooltip that changed (or emptied) under a pointer at rest is asked
    // for again.
    if (m_pointerInside && toolTipAt(m_pointerX, m_pointerY) != m_toolTip)
        gtk_widget_trigger_tooltip_query(m_area);
}

// Climbs from the view under the pointer to the nearest one with a tooltip. Over a toolbar the
// item under the point decides, even when its own tooltip is empty. No window, no content view or
// no tooltip on the way up gives an empty string.
std::string GtkPresentedWindow::toolTipAt(double x, double y) const
{
    NSWindow* window = NSWindow::windowWithNumber(m_number);
    NSView* content = window ? window->contentView() : nullptr;
    if (!content)
        return {};
    const CGPoint base = location(x, y);
    NSView* hit = content->hitTest(base);
    for (NSView* view = hit; view; view = view->superview()) {
        if (auto* toolbar = dynamic_cast<NSToolbarView*>(view)) {
            if (NSToolbarItem* item = toolbar->itemAtPoint(toolbar->convertPointFromView(base, nullptr)))
                return item->toolTip();
        }
        if (!view->toolTip().empty())
            return view->toolTip();
    }
    return {};
}

gboolean GtkPresentedWindow::onQueryTooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
    gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    // A tooltip asked for by the keyboard has no pointer position to look under, so none is shown.
    if (keyboard) {
        self->m_toolTip.clear();
        return FALSE;
    }
    // Place and text are noted because update compares them with what the views would answer now,
    // and asks GTK to query again when they differ.
    self->m_pointerX = x;
    self->m_pointerY = y;
    self->m_toolTip = self->toolTipAt(x, y);
    if (self->m_toolTip.empty())
        return FALSE;
    // Texts come from files: plain text, never markup.
    gtk_tooltip_set_text(tooltip, self->m_toolTip.c_str());
    return TRUE;
}

// Returns FALSE so that GTK's own tooltip handling sees the crossing too.
gboolean GtkPresentedWindow::onCrossing(GtkWidget*, GdkEventCrossing* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    self->m_pointerInside = event->type == GDK_ENTER_NOTIFY;
    self->m_pointerX = event->x;
    self->m_pointerY = event->y;
    if (!self->m_pointerInside)
        self->m_toolTip.clear();
    return FALSE;
}

// Reports a pointer over a native widget to the views as a plain move, as if it were over the
// drawing area at the same place. GTK translates whole numbers only, hence the rounding.
void GtkPresentedWindow::pointerOverChild(GtkWidget* widget, double x, double y, guint state)
{
    int ax = 0, ay = 0;
    if (!gtk_widget_translate_coordinates(widget, m_area, int(std::lround(x)), int(std::lround(y)), &ax, &ay))
        return;
    m_pointerInside = true;
    m_pointerX = ax;
    m_pointerY = ay;
    Inject(NSEvent::mouseEvent(NSEventTypeMouseMoved, location(ax, ay), GTKKEY_ModifierFlags(state), 0, m_number, 0));
}

gboolean GtkPresentedWindow::onChildCrossing(GtkWidget* widget, GdkEventCrossing* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    // Crossings between the widget and its own windows stay inside it.
    if (event->detail == GDK_NOTIFY_INFERIOR || event->mode != GDK_CROSSING_NORMAL)
        return FALSE;
    if (event->type == GDK_ENTER_NOTIFY) {
        self->pointerOverChild(widget, event->x, event->y, event->state);
        return FALSE;
    }
    // Onto the window's own area that area hears the pointer; beyond the
    // window the views hear it leave.
    int ax = 0, ay = 0;
    gtk_widget_translate_coordinates(widget, self->m_area, int(std::lround(event->x)), int(std::lround(event->y)), &ax, &ay);
    GtkAllocation a {};
    gtk_widget_get_allocation(self->m_area, &a);
    // With an area of 800 by 600, a pointer leaving to (300, 200) is left to the area's own
    // handlers. At (805, 200) it has left the window, and the move sent below lies outside all
    // views so that they notice.
    if (ax >= 0 && ay >= 0 && ax < a.width && ay < a.height)
        return FALSE;
    self->m_pointerInside = false;
    self->m_toolTip.clear();
    Inject(NSEvent::mouseEvent(NSEventTypeMouseMoved, self->location(ax, ay), GTKKEY_ModifierFlags(event->state), 0,
        self->m_number, 0));
    return FALSE;
}

// With no button held this is a move for the views as well as for the widget, so it returns FALSE
// and both get it. With a button held the drag belongs to whoever took the press.
gboolean GtkPresentedWindow::onChildMotion(GtkWidget* widget, GdkEventMotion* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    if (!(event->state & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK))) {
        self->pointerOverChild(widget, event->x, event->y, event->state);
        return FALSE;
    }
    // A drag in the page is the page's own, one the views took is theirs.
    auto it = self->m_nativeChildren.find(widget);
    // pressToViews is the number of the button whose press the views took, 0 when there is none.
    // At 0 the widget gets the drag; for a button other than 1 or 3 it is swallowed without an
    // event.
    const guint button = it == self->m_nativeChildren.end() ? 0 : it->second.pressToViews;
    if (button != 1 && button != 3)
        return button != 0;
    int ax = 0, ay = 0;
    gtk_widget_translate_coordinates(widget, self->m_area, int(std::lround(event->x)), int(std::lround(event->y)), &ax, &ay);
    const NSEventType type = button == 1 ? NSEventTypeLeftMouseDragged : NSEventTypeRightMouseDragged;
    if (!ToCatcher(self->m_presenter, type, event->x_root, event->y_root, event->state))
        Inject(NSEvent::mouseEvent(type, self->location(ax, ay), GTKKEY_ModifierFlags(event->state), 0, self->m_number, 0));
    return TRUE;
}

// Shares presses between a native widget and the views. A press the widget may have passes through
// untouched; one the views take is remembered in pressToViews, and its drag and release follow it,
// so neither side sees half a click.
gboolean GtkPresentedWindow::onChildButton(GtkWidget* widget, GdkEventButton* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    auto it = self->m_nativeChildren.find(widget);
    // The engine's own synthetic presses (a replay) are its own.
    if (it == self->m_nativeChildren.end() || event->send_event)
        return FALSE;
    const bool press = event->type == GDK_BUTTON_PRESS;
    // GTK's double and triple presses follow their plain press.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return it->second.pressToViews == event->button;
    // The release of a button the views did not take goes to the widget that saw its press.
    if (!press) {
        if (it->second.pressToViews != event->button)
            return FALSE;
        it->second.pressToViews = 0;
    }
    int ax = 0, ay = 0;
    gtk_widget_translate_coordinates(widget, self->m_area, int(std::lround(event->x)), int(std::lround(event->y)), &ax, &ay);
    if (press) {
        // Counted before the views are asked, because the question carries the click count.
        // Presses that end up with the widget count as well.
        self->countPress(*event, ax, ay);
        NSWindowNativeChildren::Press asked;
        asked.location = { event->x, event->y };
        asked.button = int(event->button);
        asked.clickCount = int(self->m_clickCount);
        asked.toolkitState = event->state;
        // The views are asked first; the engine gets the press only where they let it.
        if (NSWindowNativeChildren::takesPress(widget, asked))
            return FALSE;
        // Set before the buttons are sorted below, so the release of a middle button is kept from
        // the widget just as its press was.
        it->second.pressToViews = event->button;
        self->m_presenter.noteTrigger(reinterpret_cast<GdkEvent*>(event));
    }
    // Taken from the widget, but other buttons have no event type here to be sent as.
    if (event->button != 1 && event->button != 3)
        return TRUE;
    const bool left = event->button == 1;
    const NSEventType type = press ? (left ? NSEventTypeLeftMouseDown : NSEventTypeRightMouseDown)
                                   : (left ? NSEventTypeLeftMouseUp : NSEventTypeRightMouseUp);
    if (ToCatcher(self->m_presenter, type, event->x_root, event->y_root, event->state))
        return TRUE;
    Inject(NSEvent::mouseEvent(type, self->location(ax, ay), GTKKEY_ModifierFlags(event->state), 0, self->m_number,
        self->m_clickCount));
    return TRUE;
}

// Translates the point to the drawing area and asks there. FALSE lets GTK go on to the widget's
// own tooltip.
gboolean GtkPresentedWindow::onChildQueryTooltip(GtkWidget* widget, gint x, gint y, gboolean keyboard,
    GtkTooltip* tooltip, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    int ax = 0, ay = 0;
    if (keyboard || !gtk_widget_translate_coordinates(widget, self->m_area, x, y, &ax, &ay))
        return FALSE;
    // The views' tooltip, else the widget's own.
    return onQueryTooltip(self->m_area, ax, ay, FALSE, tooltip, data);
}

// Tells the input method where the caret is, so that its candidate window opens beside it. Work is
// done only after a key press or while composing, since asking the client for a rectangle at each
// refresh would be wasted.
void GtkPresentedWindow::syncInputCursor(NSWindow& window)
{
    if (!m_cursorStale && !m_composing)
        return;
    m_cursorStale = false;
    const auto* client = dynamic_cast<const NSTextInputClient*>(window.firstResponder());
    if (!client || !window.isKeyWindow())
        return;
    // The start of the marked text while composing, else the start of the selection. The length 0
    // in the query asks for the caret's place and not for the whole range.
    const NSRange range = client->hasMarkedText() ? client->markedRange() : client->selectedRange();
    const CGRect screen = client->firstRectForCharacterRange({ range.location, 0 });
    // A rectangle without any extent is taken as no answer, and the last place stays.
    if (screen.size.width <= 0 && screen.size.height <= 0)
        return;
    const GtkInputCursor at = GTKKEY_InputCursorLocation(screen, window.frame());
    if (at == m_inputCursor)
        return;
    m_inputCursor = at;
    GdkRectangle rect { at.x, at.y, at.width, at.height };
    gtk_im_context_set_cursor_location(m_im, &rect);
}

// Keeps the widgets and their state; the next update goes through the first-show steps again
// because m_shown is false.
void GtkPresentedWindow::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    gtk_widget_hide(m_window);
}

// True means the desktop was asked, not that it has complied: the result arrives in onWindowState.
// An X11 window manager that does not announce full-screen support gives false, so the caller can
// do something else.
bool GtkPresentedWindow::setFullScreen(bool enter)
{
    if (!m_shown)
        return false;
    GdkScreen* screen = gtk_widget_get_screen(m_window);
    if (GDK_IS_X11_SCREEN(screen)
        && !gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN")))
        return false;
    if (enter)
        gtk_window_fullscreen(GTK_WINDOW(m_window));
    else
        gtk_window_unfullscreen(GTK_WINDOW(m_window));
    return true;
}

// Whether the bar can be left alone: the window is hidden, has no menus noted, shows this
// signature already, or has a menu open that must not change under the user.
bool GtkPresentedWindow::showsMenus(const std::string& signature) const
{
    return !m_shown || m_menuSignature.empty() || m_menuSignature == signature
        || gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(m_menuBar));
}

// Compares signatures first, so an unchanged menu costs one walk of the tree and no widget work.
void GtkPresentedWindow::syncMenuBar(NSMenu* menu)
{
    std::string signature = menu ? GTKMENU_Signature(*menu) : std::string();
    if (signature == m_menuSignature)
        return;
    // A menu the user has open stays as it is until it closes.
    if (gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(m_menuBar))) {
        // The old signature is kept, so the comparison fails again at the next update. The flag
        // makes the bar's "deactivate" handler ask for that update when the menu closes.
        m_menuSyncPending = true;
        return;
    }
    m_menuSyncPending = false;
    m_menuSignature = signature;
    // Tried first because it keeps the title widgets in place. Only when titles were added,
    // removed, renamed or moved is the bar emptied and built anew.
    if (menu && GTKMENU_Refill(m_menuBar, *menu))
        return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(m_menuBar));
    for (GList* c = children; c; c = c->next)
        gtk_widget_destroy(GTK_WIDGET(c->data));
    g_list_free(children);
    // Hiding the holder makes menuBarHeight give 0, so the next frame computed leaves no gap for a
    // bar.
    if (!menu || menu->numberOfItems() == 0) {
        gtk_widget_hide(m_menuHolder);
        return;
    }
    GTKMENU_Build(m_menuBar, *menu);
    // Shown before the window is, too: the window's first size makes room
    // for it, rather than the bar taking its height from the content.
    gtk_widget_show_all(m_menuHolder);
}

// Applies the program's frame to the GTK window, which is taller by the menu bar and measured from
// the top. With a flip base of 1080, an origin y of 200, a height of 600 and a bar of 30, the
// window becomes 630 high and its top goes to 1080 - 800 - 30 = 250.
void GtkPresentedWindow::syncFrame(const NSWindow& window)
{
    CGRect f = window.frame();
    bool sized = f.size.width == m_frame.size.width && f.size.height == m_frame.size.height;
    bool placed = f.origin.x == m_frame.origin.x && f.origin.y == m_frame.origin.y;
    // A window not shown yet is placed even if its frame is unchanged, as the bar's height may be
    // new.
    if (m_shown && sized && placed)
        return;
    m_frame = f;
    int width = std::max(1, int(std::lround(f.size.width)));
    int height = std::max(1, int(std::lround(f.size.height)));
    int bar = menuBarHeight();
    gtk_widget_set_size_request(m_area, -1, -1);
    gtk_window_resize(GTK_WINDOW(m_window), width, height + bar);
    m_gtkX = int(std::lround(f.origin.x));
    // Held at 0 so the bar does not start above the screen: a content top at 10 with a bar of 30
    // would otherwise give -20.
    m_gtkY = std::max(0, int(std::lround(m_presenter.flipBase() - (f.origin.y + f.size.height))) - bar);
    gtk_window_move(GTK_WINDOW(m_window), m_gtkX, m_gtkY);
}

// The way back from syncFrame, for moves and sizes made by the user or the desktop. A GTK top of
// 250 with a bar of 30 and an area 600 high gives an origin y of 1080 - (280 + 600) = 200 again.
void GtkPresentedWindow::reportFrame()
{
    GtkAllocation a;
    gtk_widget_get_allocation(m_area, &a);
    // An area still at GTK's 1 by 1 has not been laid out, and its size says nothing about the
    // window.
    if (a.width <= 1 || a.height <= 1)
        return;
    double top = m_gtkY + menuBarHeight();
    CGRect frame = CGRectMake(m_gtkX, m_presenter.flipBase() - (top + a.height), a.width, a.height);
    if (frame == m_frame)
        return;
    // Noted at once, before the window has heard of it, so that further signals for the same frame
    // stop at the comparison above, and syncFrame does not move the window again once the program
    // has taken the frame.
    m_frame = frame;
    NSInteger number = m_number;
    m_presenter.defer([number, frame] {
        NSWindow* w = NSWindow::windowWithNumber(number);
        if (w && !(w->frame() == frame))
            w->setFrame(frame);
    });
}

// Copies what the views have redrawn into m_pixels, a surface of this object's own that onDraw can
// paint at any time without calling the views. The scale is given to the window before it draws,
// so that its image is made in device pixels.
void GtkPresentedWindow::paint(NSWindow& window)
{
    int scale = std::max(1, gtk_widget_get_scale_factor(m_area));
    window.setBackingScaleFactor(scale);
    // Only what the views marked is drawn and handed over.
    const std::vector<CGRect> drawn = window.displayIfNeeded();
    CGContext* image = window.image();
    if (drawn.empty() || !image)
        return;
    cairo_surface_t* source = image->surface();
    // Cairo may still hold drawing back, and the flush puts it into memory before the bytes are
    // read directly.
    cairo_surface_flush(source);
    int width = cairo_image_surface_get_width(source);
    int height = cairo_image_surface_get_height(source);
    int stride = cairo_image_surface_get_stride(source);
    const unsigned char* from = cairo_image_surface_get_data(source);
    if (!from)
        return;
    // A new surface has none of the old pixels, so after a change of size everything is copied and
    // not just the parts drawn.
    bool fresh = !m_pixels || cairo_image_surface_get_width(m_pixels) != width
        || cairo_image_surface_get_height(m_pixels) != height;
    if (fresh) {
        if (m_pixels)
            cairo_surface_destroy(m_pixels);
        m_pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    // Lets onDraw paint in points: at scale 2, an image 1600 pixels wide covers 800 points.
    cairo_surface_set_device_scale(m_pixels, scale, scale);
    cairo_surface_flush(m_pixels);
    unsigned char* to = cairo_image_surface_get_data(m_pixels);
    int toStride = cairo_image_surface_get_stride(m_pixels);
    if (!to)
        return;
    const std::vector<CGRect> copied = fresh ? std::vector<CGRect> { CGRectMake(0, 0, width, height) } : drawn;
    for (const CGRect& r : copied) {
        // The rectangles are in pixels. Clamping keeps the row copies inside both images, and a
        // rectangle beyond the edge collapses to zero width or height and copies nothing.
        const int x0 = std::clamp(int(r.origin.x), 0, width), x1 = std::clamp(int(r.maxX()), 0, width);
        const int y0 = std::clamp(int(r.origin.y), 0, height), y1 = std::clamp(int(r.maxY()), 0, height);
        for (int y = y0; y < y1; ++y)
            std::memcpy(to + size_t(y) * toStride + size_t(x0) * 4, from + size_t(y) * stride + size_t(x0) * 4,
                size_t(x1 - x0) * 4);
        // In the drawing area's points, rounded out.
        const int left = x0 / scale, top = y0 / scale;
        // Rounding out keeps pixels that share a point from being missed: at scale 2, pixels 3 to
        // 7 become left 1 and width (7 + 1) / 2 - 1 = 3, that is points 1 to 4, or pixels 2 to 8.
        gtk_widget_queue_draw_area(m_area, left, top, (x1 + scale - 1) / scale - left, (y1 + scale - 1) / scale - top);
    }
    // Tells cairo that the bytes changed behind its back, so it does not go on using a copy it
    // made earlier.
    cairo_surface_mark_dirty(m_pixels);
    m_presenter.notePixelsHandedOver();
}

// Turns a point of the drawing area, with y down, into the window's base coordinates, with y up:
// 10 below the top of a window 600 high is 590. The height is the program's own frame, so that
// views and events agree even when GTK's allocation is a step ahead; the allocation serves only
// when the window is gone.
CGPoint GtkPresentedWindow::location(double x, double y) const
{
    NSWindow* w = NSWindow::windowWithNumber(m_number);
    double height = w ? w->frame().size.height : gtk_widget_get_allocated_height(m_area);
    return CGPoint { x, height - y };
}

// Runs no code of the views and just repaints the last pixels handed over. The grey stays visible
// where the area has grown beyond them.
gboolean GtkPresentedWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    cairo_set_source_rgb(cr, kBackground, kBackground, kBackground);
    cairo_paint(cr);
    if (self->m_pixels) {
        cairo_set_source_surface(cr, self->m_pixels, 0, 0);
        cairo_paint(cr);
    }
    return TRUE;
}

gboolean GtkPresentedWindow::onButton(GtkWidget*, GdkEventButton* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    // GTK adds double and triple presses after the plain ones; the count
    // is kept here instead.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return TRUE;
    if (event->button != 1 && event->button != 3)
        return FALSE;
    bool left = event->button == 1;
    bool press = event->type == GDK_BUTTON_PRESS;
    if (press) {
        // The event is noted with the presenter for presses only. The click count is settled
        // before the event is made, and the release carries the same count as its press.
        self->m_presenter.noteTrigger(reinterpret_cast<GdkEvent*>(event));
        gtk_widget_grab_focus(self->m_area);
        self->countPress(*event, event->x, event->y);
    }
    NSEventType type = press ? (left ? NSEventTypeLeftMouseDown : NSEventTypeRightMouseDown)
                             : (left ? NSEventTypeLeftMouseUp : NSEventTypeRightMouseUp);
    // A catcher gets the event in place of this window, but the focus and the click count above
    // have been updated by then.
    if (ToCatcher(self->m_presenter, type, event->x_root, event->y_root, event->state))
        return TRUE;
    Inject(NSEvent::mouseEvent(type, self->location(event->x, event->y), GTKKEY_ModifierFlags(event->state), 0,
        self->m_number, self->m_clickCount));
    return TRUE;
}

// A press counts on when the same button comes again soon enough and near enough to the press
// before it, not to the first. At an interval of 400 ms, presses at 1000, 1300 and 1650 in one
// place count 1, 2, 3.
void GtkPresentedWindow::countPress(const GdkEventButton& event, double x, double y)
{
    GtkSettings* settings = gtk_widget_get_settings(m_area);
    int interval = 400, distance = 5;
    g_object_get(settings, "gtk-double-click-time", &interval, "gtk-double-click-distance", &distance, nullptr);
    // Event times are unsigned 32-bit milliseconds, so the difference stays right when the clock
    // wraps around to 0.
    bool again = event.button == m_lastPressButton && event.time - m_lastPressTime <= guint32(interval)
        && std::fabs(x - m_lastPressX) <= distance && std::fabs(y - m_lastPressY) <= distance;
    m_clickCount = again ? m_clickCount + 1 : 1;
    m_lastPressButton = event.button;
    m_lastPressTime = event.time;
    m_lastPressX = x;
    m_lastPressY = y;
}

// A held button turns the move into a drag, and the left one wins when both are held. Motion
// carries a click count of 0.
gboolean GtkPresentedWindow::onMotion(GtkWidget*, GdkEventMotion* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    self->m_pointerInside = true;
    self->m_pointerX = event->x;
    self->m_pointerY = event->y;
    NSEventType type = NSEventTypeMouseMoved;
    if (event->state & GDK_BUTTON1_MASK)
        type = NSEventTypeLeftMouseDragged;
    else if (event->state & GDK_BUTTON3_MASK)
        type = NSEventTypeRightMouseDragged;
    if (ToCatcher(self->m_presenter, type, event->x_root, event->y_root, event->state))
        return TRUE;
    Inject(NSEvent::mouseEvent(type, self->location(event->x, event->y), GTKKEY_ModifierFlags(event->state), 0,
        self->m_number, 0));
    return TRUE;
}

// Gets what takeScroll has not taken: wheels, and smooth scrolling from devices other than a
// touchpad.
gboolean GtkPresentedWindow::onScroll(GtkWidget*, GdkEventScroll* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    // In notches of the wheel: a line each.
    double dx = 0, dy = 0;
    switch (event->direction) {
    case GDK_SCROLL_UP: dy = 1; break;
    case GDK_SCROLL_DOWN: dy = -1; break;
    case GDK_SCROLL_LEFT: dx = 1; break;
    case GDK_SCROLL_RIGHT: dx = -1; break;
    case GDK_SCROLL_SMOOTH:
        // GTK's smooth deltas grow downwards and to the right, so they change sign to match the
        // steps above: a delta_y of 1 gives dy -1, the same as GDK_SCROLL_DOWN.
        dx = -event->delta_x;
        dy = -event->delta_y;
        break;
    }
    if (dx == 0 && dy == 0)
        return TRUE;
    Inject(NSEvent::scrollEvent(self->location(event->x, event->y), GTKKEY_ModifierFlags(event->state), 0,
        self->m_number, dx, dy));
    return TRUE;
}

void GtkPresentedWindow::injectKey(bool down, std::string characters, std::string ignoringModifiers,
    unsigned short keyCode, unsigned state, bool isRepeat)
{
    Inject(NSEvent::keyEvent(down ? NSEventTypeKeyDown : NSEventTypeKeyUp, {}, GTKKEY_ModifierFlags(state), 0,
        m_number, std::move(characters), std::move(ignoringModifiers), isRepeat, keyCode));
}

// Offers each key to the input method, then sends it as a modifier change or as a translated key.
// It returns TRUE on every path, so GTK's own shortcuts and focus keys do not act on it as well.
gboolean GtkPresentedWindow::onKey(GtkWidget*, GdkEventKey* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    bool down = event->type == GDK_KEY_PRESS;
    if (down) {
        // Typing is likely to move the caret, so the next update looks up its place again.
        self->m_cursorStale = true;
        self->m_presenter.noteTrigger(reinterpret_cast<GdkEvent*>(event));
        if (!event->is_modifier)
            self->m_presenter.noteKeyArrival();
    }
    // Typing goes through the input method first: composed characters
    // arrive as its commit, and keys it swallows while composing go nowhere.
    self->m_filtering = event;
    // A commit made during this call finds the key in m_filtering. The pointer is valid just for
    // the call, which is why it is cleared straight after.
    bool filtered = gtk_im_context_filter_keypress(self->m_im, event);
    self->m_filtering = nullptr;
    if (filtered)
        return TRUE;
    if (event->is_modifier) {
        Inject(NSEvent::keyEvent(NSEventTypeFlagsChanged, {}, GTKKEY_ModifierFlags(event->state), 0, self->m_number,
            {}, {}, false, 0));
        return TRUE;
    }
    GtkKeyTranslation key = GTKKEY_Translate(event->keyval, event->state);
    // A key with neither characters nor a code has nothing the program could act on.
    if (key.characters.empty() && key.keyCode == 0)
        return TRUE;
    self->injectKey(down, key.characters, key.charactersIgnoringModifiers, key.keyCode, event->state, false);
    return TRUE;
}

// Turns text from the input method into a key press that carries it whole, however many characters
// it has. Text starting with a control character is dropped.
void GtkPresentedWindow::onCommit(GtkIMContext*, const char* text, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    std::string committed = text ? text : "";
    if (!IsPrintable(committed))
        return;
    if (GdkEventKey* event = self->m_filtering) {
        GtkKeyTranslation key = GTKKEY_Translate(event->keyval, event->state);
        // Of the modifiers only Shift is passed on. The text already shows the effect of the
        // others, and with them it could be taken for a shortcut.
        self->injectKey(true, committed, committed, key.keyCode, event->state & GDK_SHIFT_MASK, false);
        return;
    }
    // Text that came without a key, as from a candidate clicked with the mouse, has no key code
    // and no modifiers.
    self->injectKey(true, committed, committed, 0, 0, false);
}

void GtkPresentedWindow::onPreeditChanged(GtkIMContext* im, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    gchar* text = nullptr;
    gint cursor = 0;
    gtk_im_context_get_preedit_string(im, &text, nullptr, &cursor);
    NSEvent::Composition composition { text ? text : "", 0 };
    g_free(text);
    // The caret counts characters; the event counts UTF-16 units.
    const char* p = composition.text.c_str();
    // For "a😀b" with the caret after two characters, the loop adds 1 for the letter and 2 for the
    // emoji, giving 3. It also stops at the end of the text should the caret lie beyond it.
    for (gint i = 0; i < cursor && *p; ++i) {
        composition.caret += g_utf8_get_char(p) > 0xFFFF ? 2 : 1;
        p = g_utf8_next_char(p);
    }
    // An empty text is sent once, to end a composition that was under way; further empty ones are
    // ignored.
    if (composition.text.empty() && !self->m_composing)
        return;
    self->m_composing = !composition.text.empty();
    Inject(NSEvent::compositionEvent(0, self->m_number, std::move(composition)));
}

// Makes the focus of the desktop into the program's key and main window. The work is deferred with
// the window's number, not its address, as the window may close before it runs.
gboolean GtkPresentedWindow::onFocus(GtkWidget*, GdkEventFocus* event, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    NSInteger number = self->m_number;
    if (event->in) {
        gtk_im_context_focus_in(self->m_im);
        self->m_presenter.defer([number] {
            NSWindow* w = NSWindow::windowWithNumber(number);
            if (!NSApp || !w || !w->isVisible())
                return;
            NSWindow* modal = NSApp->modalWindow();
            // While a window runs modally no other becomes key, even if the desktop has given it
            // the focus.
            if ((modal && modal != w) || !w->canBecomeKeyWindow())
                return;
            w->makeKeyWindow();
            // A panel that never becomes main leaves the main window as it is.
            if (w->canBecomeMainWindow())
                w->makeMainWindow();
            if (!NSApp->isActive())
                NSApp->activateIgnoringOtherApps(true);
        });
        return FALSE;
    }
    gtk_im_context_focus_out(self->m_im);
    // Another of the program's windows (a popover just shown) may take the
    // focus a moment later: the program has lost it only if none has then.
    g_timeout_add(100, +[](gpointer) -> gboolean {
        // Neither the window nor the presenter is captured, since both may be gone after 100 ms;
        // the presenter is asked for again here and once more in the deferred call.
        if (GtkPresenter* presenter = GtkPresenter::current())
            presenter->defer([] {
                GtkPresenter* now = GtkPresenter::current();
                if (NSApp && NSApp->isActive() && now && !now->hasActiveWindow())
                    NSApp->deactivate();
            });
        return G_SOURCE_REMOVE;
    }, nullptr);
    return FALSE;
}

gboolean GtkPresentedWindow::onConfigure(GtkWidget*, GdkEventConfigure*, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(self->m_window), &x, &y);
    // syncFrame notes the position before it moves the window, so its own move comes back equal
    // and is not reported as the user's.
    if (x != self->m_gtkX || y != self->m_gtkY) {
        self->m_gtkX = x;
        self->m_gtkY = y;
        self->reportFrame();
    }
    // A raise comes as a configure event too, from whoever made it.
    if (self->isDocumentLevel())
        self->m_presenter.noteRestacked();
    return FALSE;
}

// The counterpart for sizes: an allocation that matches the rounded frame is the echo of
// syncFrame, and any other is reported.
void GtkPresentedWindow::onSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    if (allocation->width != int(std::lround(self->m_frame.size.width))
        || allocation->height != int(std::lround(self->m_frame.size.height)))
        self->reportFrame();
}

gboolean GtkPresentedWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data)
{
    // The signal also tells of other states, such as being maximized or losing focus, which are of
    // no concern here.
    if (!(event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN))
        return FALSE;
    auto* self = static_cast<GtkPresentedWindow*>(data);
    const NSInteger number = self->m_number;
    const bool fullScreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    // The desktop places the window; its new frame comes with its configure events.
    self->m_presenter.defer([number, fullScreen] {
        if (NSWindow* w = NSWindow::windowWithNumber(number))
            w->setFullScreenState(fullScreen);
    });
    return FALSE;
}

gboolean GtkPresentedWindow::onDelete(GtkWidget*, GdkEvent*, gpointer data)
{
    auto* self = static_cast<GtkPresentedWindow*>(data);
    NSInteger number = self->m_number;
    // The window decides: one that answers the close action may ask first.
    self->m_presenter.defer([number] {
        NSWindow* w = NSWindow::windowWithNumber(number);
        if (!w)
            return;
        // Closing may drop the last other reference to the window while its method is still
        // running.
        NSRef<NSWindow> keepAlive(w);
        SEL performClose("performClose:");
        if (w->respondsToSelector(performClose))
            w->performSelector(performClose, w);
        else
            w->close();
    });
    // Keeps GTK from destroying the window itself; it goes when the program closes it, and stays
    // if the program declines.
    return TRUE;
}

namespace {

// Asks the physical device behind the event. The logical pointer merges mouse and touchpad and
// could not tell them apart.
bool FromTouchpad(const GdkEvent* event)
{
    GdkDevice* device = gdk_event_get_source_device(event);
    return device && gdk_device_get_source(device) == GDK_SOURCE_TOUCHPAD;
}

}

// Returns true when the event is dealt with, which keeps it from onScroll. A wheel, or a smooth
// scroll from another device, gives false and goes on there.
bool GtkPresentedWindow::takeScroll(const GdkEventScroll& event)
{
    const bool stop = gdk_event_is_scroll_stop_event(reinterpret_cast<const GdkEvent*>(&event));
    if (event.direction != GDK_SCROLL_SMOOTH || !FromTouchpad(reinterpret_cast<const GdkEvent*>(&event)))
        return false;
    // A touchpad's scroll is a gesture: it begins, changes and ends with the
    // event GTK marks as its stop.
    NSEvent::GestureValues values;
    values.deltaX = values.scrollingDeltaX = -event.delta_x;
    values.deltaY = values.scrollingDeltaY = -event.delta_y;
    if (stop) {
        // A stop without a scroll under way is taken silently, so the program gets no end without
        // a beginning.
        if (!m_touchScrolling)
            return true;
        values.phase = NSEventPhaseEnded;
        m_touchScrolling = false;
    } else {
        values.phase = m_touchScrolling ? NSEventPhaseChanged : NSEventPhaseBegan;
        m_touchScrolling = true;
    }
    // The swipe it may be tracked as goes the way of its last moves.
    if (values.phase == NSEventPhaseEnded) {
        // The stop event brings no movement of its own, so the end repeats the last step that had
        // any: after GTK deltas of 3 and 5 downwards it carries a deltaY of -5.
        values.deltaX = values.scrollingDeltaX = m_swipeX;
        values.deltaY = values.scrollingDeltaY = m_swipeY;
        m_swipeX = m_swipeY = 0;
    } else if (values.scrollingDeltaX != 0 || values.scrollingDeltaY != 0) {
        m_swipeX = values.scrollingDeltaX;
        m_swipeY = values.scrollingDeltaY;
    }
    Inject(NSEvent::gestureEvent(NSEventTypeScrollWheel, location(event.x, event.y), GTKKEY_ModifierFlags(event.state),
        0, m_number, std::move(values)));
    return true;
}

void GtkPresentedWindow::injectGesture(NSEventType type, double x, double y, unsigned state, double magnification,
    double dx, double dy)
{
    NSEvent::GestureValues values;
    values.magnification = magnification;
    values.deltaX = dx;
    values.deltaY = dy;
    Inject(NSEvent::gestureEvent(type, location(x, y), GTKKEY_ModifierFlags(state), 0, m_number, std::move(values)));
}

gboolean GtkPresentedWindow::onTouchpad(GtkWidget*, GdkEvent* event, gpointer data)
{
    return static_cast<GtkPresentedWindow*>(data)->takeEvent(event);
}

// True ends the handling of the event, and false lets GTK go on to the signal for its type.
// Pinches and swipes begin and end as gestures with their own events between.
bool GtkPresentedWindow::takeEvent(GdkEvent* event)
{
    switch (event->type) {
    case GDK_SCROLL:
        return takeScroll(event->scroll);
    case GDK_TOUCHPAD_PINCH: {
        const GdkEventTouchpadPinch& pinch = event->touchpad_pinch;
        switch (pinch.phase) {
        case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN:
            m_pinchScale = 1;
            injectGesture(NSEventTypeBeginGesture, pinch.x, pinch.y, pinch.state, 0, 0, 0);
            break;
        case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE:
            // GTK's scale is the whole pinch's; a magnify event is its step.
            if (std::isfinite(pinch.scale) && pinch.scale > 0) {
                // Scales of 1.2 and then 1.5 give steps of 0.2 and 0.3. A scale that is not finite
                // or not positive is skipped, and the next step is taken from the last good one.
                injectGesture(NSEventTypeMagnify, pinch.x, pinch.y, pinch.state, pinch.scale - m_pinchScale, 0, 0);
                m_pinchScale = pinch.scale;
            }
            break;
        case GDK_TOUCHPAD_GESTURE_PHASE_END:
        case GDK_TOUCHPAD_GESTURE_PHASE_CANCEL:
            injectGesture(NSEventTypeEndGesture, pinch.x, pinch.y, pinch.state, 0, 0, 0);
            break;
        }
        return true;
    }
    case GDK_TOUCHPAD_SWIPE: {
        const GdkEventTouchpadSwipe& swipe = event->touchpad_swipe;
        switch (swipe.phase) {
        case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN:
            m_swipeX = m_swipeY = 0;
            injectGesture(NSEventTypeBeginGesture, swipe.x, swipe.y, swipe.state, 0, 0, 0);
            break;
        case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE:
            // Summed over the whole gesture, as a single swipe is sent at its end and not one for
            // each update.
            m_swipeX += swipe.dx;
            m_swipeY += swipe.dy;
            break;
        case GDK_TOUCHPAD_GESTURE_PHASE_END:
            // One swipe event in the fingers' direction, as a scroll would
            // move the content: to the left is +1.
            if (m_swipeX != 0 || m_swipeY != 0) {
                // The larger direction wins and the other becomes 0: a total of (-120, 30) gives
                // dx 1 and dy 0, and (10, 40) gives dx 0 and dy -1.
                const bool across = std::fabs(m_swipeX) > std::fabs(m_swipeY);
                const double dx = across ? (m_swipeX < 0 ? 1 : -1) : 0;
                const double dy = across ? 0 : (m_swipeY < 0 ? 1 : -1);
                injectGesture(NSEventTypeSwipe, swipe.x, swipe.y, swipe.state, 0, dx, dy);
            }
            // A finished swipe then closes like a cancelled one, which sends no swipe event.
            [[fallthrough]];
        case GDK_TOUCHPAD_GESTURE_PHASE_CANCEL:
            m_swipeX = m_swipeY = 0;
            injectGesture(NSEventTypeEndGesture, swipe.x, swipe.y, swipe.state, 0, 0, 0);
            break;
        }
        return true;
    }
    default:
        return false;
    }
}

// Brings the widgets over the drawing area in line with what the views want shown in this window:
// new ones are taken in, known ones moved, and those no longer listed released. Each sits in a
// clip of its own, so a view scrolled partly out of sight shows only its visible part.
void GtkPresentedWindow::syncNativeChildren(NSWindow& window)
{
    const double height = window.frame().size.height;
    std::map<GtkWidget*, bool> wanted;
    for (const auto& [pointer, placement] : NSWindowNativeChildren::place(window.windowNumber())) {
        auto* widget = static_cast<GtkWidget*>(pointer);
        if (!GTK_IS_WIDGET(widget))
            continue;
        auto it = m_nativeChildren.find(widget);
        // A known widget that has another parent was moved elsewhere in the meantime. It is
        // released and taken in anew, because its clip here no longer holds it.
        if (it == m_nativeChildren.end() || gtk_widget_get_parent(widget) != it->second.clip) {
            if (it != m_nativeChildren.end())
                releaseNativeChild(widget);
            // A widget another window showed moves here.
            if (GtkWidget* former = gtk_widget_get_parent(widget))
                gtk_container_remove(GTK_CONTAINER(former), widget);
            NativeChild child;
            // A layout's window clips the widget, and its size asks nothing
            // of its children's.
            child.clip = gtk_layout_new(nullptr, nullptr);
            gtk_widget_set_halign(child.clip, GTK_ALIGN_START);
            gtk_widget_set_valign(child.clip, GTK_ALIGN_START);
            gtk_overlay_add_overlay(GTK_OVERLAY(m_overlay), child.clip);
            gtk_layout_put(GTK_LAYOUT(child.clip), widget, 0, 0);
            // The widget's owner may destroy it at any time, and the entry must go then, or later
            // passes would use a dead pointer.
            child.destroyHandler = g_signal_connect(widget, "destroy", G_CALLBACK(+[](GtkWidget* gone, gpointer self) {
                static_cast<GtkPresentedWindow*>(self)->forgetNativeChild(gone);
            }), this);
            gtk_widget_add_events(widget, GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_POINTER_MOTION_MASK
                    | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
            gtk_widget_set_has_tooltip(widget, TRUE);
            // The handler ids are kept so that a release takes off exactly these and leaves the
            // widget's other handlers alone.
            child.pointerHandlers = {
                g_signal_connect(widget, "enter-notify-event", G_CALLBACK(&onChildCrossing), this),
                g_signal_connect(widget, "leave-notify-event", G_CALLBACK(&onChildCrossing), this),
                g_signal_connect(widget, "motion-notify-event", G_CALLBACK(&onChildMotion), this),
                g_signal_connect(widget, "query-tooltip", G_CALLBACK(&onChildQueryTooltip), this),
                g_signal_connect(widget, "button-press-event", G_CALLBACK(&onChildButton), this),
                g_signal_connect(widget, "button-release-event", G_CALLBACK(&onChildButton), this),
            };
            it = m_nativeChildren.emplace(widget, child).first;
        }
        wanted[widget] = true;
        NativeChild& child = it->second;
        // Window coordinates run up from the content's bottom; GTK's down.
        const int clipX = std::max(0, int(std::lround(placement.clip.origin.x)));
        // In a window 600 high, a clip at y 100 with a height of 300 starts 600 - 100 - 300 = 200
        // from the top.
        const int clipY = std::max(0, int(std::lround(height - placement.clip.origin.y - placement.clip.size.height)));
        const int clipW = std::max(0, int(std::lround(placement.clip.size.width)));
        const int clipH = std::max(0, int(std::lround(placement.clip.size.height)));
        // The widget's place is relative to its clip and may be negative: with the clip's top at
        // 200, a frame at y 50 with a height of 400 has its top at 150, so it lies at -50 and its
        // first 50 rows are cut off.
        const int x = int(std::lround(placement.frame.origin.x)) - clipX;
        const int y = int(std::lround(height - placement.frame.origin.y - placement.frame.size.height)) - clipY;
        const int w = std::max(1, int(std::lround(placement.frame.size.width)));
        const int h = std::max(1, int(std::lround(placement.frame.size.height)));
        const bool visible = placement.visible && clipW > 0 && clipH > 0;
        // Only values that changed are set, since each of these calls makes GTK lay the window out
        // again.
        if (child.clipX != clipX || child.clipY != clipY) {
            gtk_widget_set_margin_start(child.clip, std::max(0, clipX));
            gtk_widget_set_margin_top(child.clip, std::max(0, clipY));
        }
        if (child.clipW != clipW || child.clipH != clipH)
            gtk_widget_set_size_request(child.clip, std::max(1, clipW), std::max(1, clipH));
        if (child.x != x || child.y != y)
            gtk_layout_move(GTK_LAYOUT(child.clip), widget, x, y);
        if (child.w != w || child.h != h) {
            gtk_widget_set_size_request(widget, w, h);
            gtk_layout_set_size(GTK_LAYOUT(child.clip), guint(std::max(0, x) + w), guint(std::max(0, y) + h));
        }
        child.clipX = clipX, child.clipY = clipY, child.clipW = clipW, child.clipH = clipH;
        child.x = x, child.y = y, child.w = w, child.h = h;
        // A new clip starts out hidden, so its actual state is asked as well as the noted one.
        if (visible != child.visible || !gtk_widget_get_visible(child.clip)) {
            child.visible = visible;
            if (visible) {
                gtk_widget_show(widget);
                gtk_widget_show(child.clip);
            } else {
                gtk_widget_hide(child.clip);
            }
        }
    }
    // Widgets whose host let them go, or that another window shows now.
    for (auto it = m_nativeChildren.begin(); it != m_nativeChildren.end();) {
        GtkWidget* widget = it->first;
        // Stepped on first, because releaseNativeChild erases the entry the iterator would
        // otherwise stand on.
        ++it;
        if (!wanted.count(widget))
            releaseNativeChild(widget);
    }
}

// Gives a widget back unharmed and without this window's handlers. A widget that is not known here
// is ignored.
void GtkPresentedWindow::releaseNativeChild(GtkWidget* widget)
{
    auto it = m_nativeChildren.find(widget);
    if (it == m_nativeChildren.end())
        return;
    // Copied and erased before any widget call, so that signals emitted meanwhile no longer find
    // an entry.
    NativeChild child = it->second;
    m_nativeChildren.erase(it);
    g_signal_handler_disconnect(widget, child.destroyHandler);
    for (gulong handler : child.pointerHandlers)
        g_signal_handler_disconnect(widget, handler);
    // Another window may already have taken the widget into its own clip, and it must not be
    // pulled out of there.
    if (gtk_widget_get_parent(widget) == child.clip)
        gtk_container_remove(GTK_CONTAINER(child.clip), widget);
    // Done after the widget has left, as destroying a container destroys the children still in it.
    gtk_widget_destroy(child.clip);
}

// Runs from within the widget's own destruction, so its handlers are left to go with it. The clip
// is hidden and not destroyed, since the widget may still be on its way out of it; the overlay
// owns it until the window goes.
void GtkPresentedWindow::forgetNativeChild(GtkWidget* widget)
{
    auto it = m_nativeChildren.find(widget);
    if (it == m_nativeChildren.end())
        return;
    GtkWidget* clip = it->second.clip;
    m_nativeChildren.erase(it);
    gtk_widget_hide(clip);
}

// The pointer is only compared with known ones and not followed, so asking about a widget that is
// gone gives false.
bool GtkPresentedWindow::showsNativeChild(void* widget) const
{
    auto it = m_nativeChildren.find(static_cast<GtkWidget*>(widget));
    return it != m_nativeChildren.end() && it->second.visible;
}
