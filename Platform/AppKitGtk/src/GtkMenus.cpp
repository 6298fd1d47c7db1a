/*
 * Turns NSMenu trees into GTK menu widgets and carries what the user picks back to the program. A
 * recursive build makes one entry per item, and the handlers it connects work on small heap
 * records that hold the items and menus and are freed with the connection. An activated entry
 * either notes its item for the caller or defers the item's action to the presenter, while an item
 * with a view draws and hears the pointer through handlers of its own. A text signature of the
 * same tree tells a caller whether anything shown has changed, and a bar whose titles still match
 * can have just its submenus replaced.
 */
#include "GtkMenus.h"

#include "AppKitGtk/GtkKeys.h"
#include "AppKitGtk/GtkPresenter.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNotificationCenter.h"
#include "AppKit/NSView.h"
#include "CoreGraphics/CGContext.h"

#include <cmath>

namespace {

// Walks the tree depth first, each submenu in brackets. An enabled, unchecked "File" whose submenu
// "File" holds a disabled "Save" with key "s" gives "|File+ [File|Save. s]". What is not written
// here, such as a key's modifiers, makes no difference between two signatures.
void AppendSignature(std::string& out, const NSMenu& menu)
{
    for (const NSRef<NSMenuItem>& item : menu.itemArray()) {
        if (item->isSeparatorItem()) {
            out += "|-";
            continue;
        }
        out += '|';
        out += item->title();
        out += item->isEnabled() ? '+' : '.';
        out += item->state() ? '*' : ' ';
        out += item->keyEquivalent();
        if (NSMenu* sub = item->submenu()) {
            out += '[';
            out += sub->title();
            AppendSignature(out, *sub);
            out += ']';
        }
    }
}

// Command becomes Ctrl, as the desktop's shortcuts use it, so Control has to show as another key,
// Super. Command with Shift gives GDK_CONTROL_MASK | GDK_SHIFT_MASK.
GdkModifierType AccelModifiers(NSUInteger mask)
{
    unsigned mods = 0;
    if (mask & NSEventModifierFlagCommand)
        mods |= GDK_CONTROL_MASK;
    if (mask & NSEventModifierFlagOption)
        mods |= GDK_MOD1_MASK;
    if (mask & NSEventModifierFlagShift)
        mods |= GDK_SHIFT_MASK;
    if (mask & NSEventModifierFlagControl)
        mods |= GDK_SUPER_MASK;
    return GdkModifierType(mods);
}

// A menu of the bar that opens tells the program that its menus are
// being tracked, as the system's menu bar does.
void OnBarMenuShown(GtkWidget*, gpointer data)
{
    NSNotificationCenter::defaultCenter().postNotificationName(NSMenuDidBeginTrackingNotification,
        static_cast<NSRef<NSMenu>*>(data)->get());
}

// GObject calls this when the handler is disconnected or its widget is finalized, which ends the
// reference AnnounceTracking took.
void ReleaseMenu(gpointer data, GClosure*) { delete static_cast<NSRef<NSMenu>*>(data); }

void AnnounceTracking(GtkWidget* submenu, const NSMenu& menu)
{
    // The handler holds a reference of its own, so the menu is still there when the widget is
    // shown later, even if the program has put another menu in its place.
    auto* held = new NSRef<NSMenu>(const_cast<NSMenu*>(&menu));
    g_signal_connect_data(submenu, "show", G_CALLBACK(&OnBarMenuShown), held, &ReleaseMenu, GConnectFlags(0));
}

// What an entry's activate handler works on. The item is held for as long as the entry is
// connected; choice points into the caller's storage, which must outlive the built menu, and is
// null for a menu that sends actions.
struct Activation {
    NSRef<NSMenuItem> item;
    NSMenuItem** choice;
};

void DeleteActivation(gpointer data, GClosure*) { delete static_cast<Activation*>(data); }

void OnActivate(GtkMenuItem*, gpointer data)
{
    auto* activation = static_cast<Activation*>(data);
    // The pointer noted is not retained, so it is good for as long as the menu or this entry still
    // holds the item.
    if (activation->choice) {
        *activation->choice = activation->item.get();
        return;
    }
    GtkPresenter* presenter = GtkPresenter::current();
    if (!presenter)
        return;
    // The closure takes its own reference: a refill of the bar may destroy the entry, and its
    // Activation with it, before the deferred call runs.
    presenter->defer([item = activation->item] {
        // Asked again here, as the application may be gone or the item disabled between the click
        // and this pass.
        if (NSApp && item->isEnabled()) {
            NSMenu::postWillSendAction(*item);
            NSApp->sendAction(item->action(), item->target(), item.get());
        }
    });
}

}

namespace {

// A styled title: its family, size, weight, slant, underline and
// strikethrough on the item's label.
void ApplyTitleFaces(GtkWidget* entry, const NSTitleAttributes& faces)
{
    // An entry whose child is not a plain label keeps its look.
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(entry));
    if (!GTK_IS_LABEL(label))
        return;
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, faces.fontFamily.empty() ? "DejaVu Sans" : faces.fontFamily.c_str());
    // Pango counts sizes in 1/PANGO_SCALE of a point, with PANGO_SCALE 1024, so 13 points become
    // 13312. A size of zero or less is left unset and the label's own size stays.
    if (faces.pointSize > 0)
        pango_font_description_set_size(font, int(faces.pointSize * PANGO_SCALE));
    pango_font_description_set_weight(font, faces.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, faces.obliqueness != 0 ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
    PangoAttrList* list = pango_attr_list_new();
    // The attribute copies the description and the list takes the attribute over. The label then
    // keeps its own reference to the list, so both the list and the description can be let go at
    // the end.
    pango_attr_list_insert(list, pango_attr_font_desc_new(font));
    if (faces.underline)
        pango_attr_list_insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (faces.strikethrough)
        pango_attr_list_insert(list, pango_attr_strikethrough_new(TRUE));
    gtk_label_set_attributes(GTK_LABEL(label), list);
    pango_attr_list_unref(list);
    pango_font_description_free(font);
}

}

namespace {

// An item that shows a view: the view draws into the item and takes the
// pointer's moves and clicks over it itself.
struct ViewItem {
    // One record serves the draw, press, motion and release handlers. View and menu are held,
    // while area is a bare pointer to a widget inside the shell the handlers are connected to.
    NSRef<NSView> view;
    NSRef<NSMenu> menu;
    GtkWidget* area;
};

void DeleteViewItem(gpointer data, GClosure*) { delete static_cast<ViewItem*>(data); }

// The view is drawn afresh into an image at every draw, with nothing kept between draws. Sizes are
// rounded up, so a view 20.4 wide gets 21 pixels and loses no edge.
gboolean OnViewItemDraw(GtkWidget*, cairo_t* cr, gpointer data)
{
    auto* shown = static_cast<ViewItem*>(data);
    const CGSize size = shown->view->frame().size;
    CGContextRef image = CGContext::CreateImage(int(std::ceil(size.width)), int(std::ceil(size.height)));
    if (!image)
        return FALSE;
    shown->view->displayInContext(*image);
    cairo_set_source_surface(cr, image->surface(), 0, 0);
    cairo_paint(cr);
    return TRUE;
}

// The point of the view under a point of the shell, in the view's base
// coordinates (origin lower left); false outside it.
bool ViewPoint(const ViewItem& shown, GtkWidget* shell, double x, double y, CGPoint& out)
{
    // The half pixel aims at the pixel's centre and keeps the point inside the view after the
    // flip. In a view 20 high, the top row 0 becomes 19.5 and the bottom row 19 becomes 0.5;
    // without it row 0 would give 20, which is outside.
    int ax = 0, ay = 0;
    if (!gtk_widget_translate_coordinates(shell, shown.area, int(x), int(y), &ax, &ay))
        return false;
    const CGSize size = shown.view->frame().size;
    if (ax < 0 || ay < 0 || ax >= size.width || ay >= size.height)
        return false;
    out = { double(ax) + 0.5, size.height - double(ay) - 0.5 };
    return true;
}

void SendToView(ViewItem& shown, NSEventType type, CGPoint point)
{
    // The target is looked up for each event, so a release goes to the view under the pointer
    // then, which may differ from the one that was pressed.
    NSView* target = shown.view->hitTest(point);
    if (!target)
        return;
    NSRef<NSEvent> event = NSEvent::mouseEvent(type, point, 0, 0, 0, 1);
    switch (type) {
    case NSEventTypeLeftMouseDown: target->mouseDown(*event); break;
    case NSEventTypeLeftMouseUp: target->mouseUp(*event); break;
    case NSEventTypeRightMouseUp: target->rightMouseUp(*event); break;
    default: target->mouseMoved(*event); break;
    }
    // The handlers may have changed how the view looks, and it is this area that shows it.
    gtk_widget_queue_draw(shown.area);
}

// Climbs from a submenu through the item it is attached to, up to the outermost shell: the menu
// bar, or the pop-up menu itself. A menu attached to something other than a menu item ends the
// climb.
GtkWidget* TopShell(GtkWidget* shell)
{
    while (GTK_IS_MENU(shell)) {
        GtkWidget* attached = gtk_menu_get_attach_widget(GTK_MENU(shell));
        GtkWidget* parent = attached && GTK_IS_MENU_ITEM(attached) ? gtk_widget_get_parent(attached) : nullptr;
        if (!parent || !GTK_IS_MENU_SHELL(parent))
            break;
        shell = parent;
    }
    return shell;
}

// An action may cancel the tracking of its own menu or of one further up, and one cancelled level
// is enough to close them all.
bool TrackingCancelled(const NSMenu* menu)
{
    for (; menu; menu = menu->supermenu())
        if (menu->isTrackingCancelled())
            return true;
    return false;
}

// Connected to the shell once for each view item in it. Outside its own view it returns FALSE, so
// the handlers of the other view items and the shell's own still get the event.
gboolean OnViewItemButton(GtkWidget* shell, GdkEventButton* button, gpointer data)
{
    auto* shown = static_cast<ViewItem*>(data);
    CGPoint point;
    if (!ViewPoint(*shown, shell, button->x, button->y, point))
        return FALSE;
    if (button->type == GDK_BUTTON_PRESS) {
        if (button->button == 1)
            SendToView(*shown, NSEventTypeLeftMouseDown, point);
        // The press is kept from the shell, which would otherwise treat it as a press on an
        // ordinary entry. Buttons other than the first are taken without telling the view.
        return TRUE;
    }
    if (button->type != GDK_BUTTON_RELEASE)
        return TRUE;
    // Cleared along the whole chain before the release is delivered, so that a cancellation found
    // afterwards comes from this click and not from an earlier one.
    for (NSMenu* m = shown->menu.get(); m; m = m->supermenu())
        m->resetTrackingCancelled();
    SendToView(*shown, button->button == 3 ? NSEventTypeRightMouseUp : NSEventTypeLeftMouseUp, point);
    // Deactivating the top shell closes every open level; deactivating this one alone could leave
    // its parents open.
    if (TrackingCancelled(shown->menu.get()))
        gtk_menu_shell_deactivate(GTK_MENU_SHELL(TopShell(shell)));
    return TRUE;
}

// Returns FALSE even when the view took the move, as the shell still needs it to select entries
// and open submenus.
gboolean OnViewItemMotion(GtkWidget* shell, GdkEventMotion* motion, gpointer data)
{
    auto* shown = static_cast<ViewItem*>(data);
    CGPoint point;
    if (ViewPoint(*shown, shell, motion->x, motion->y, point))
        SendToView(*shown, NSEventTypeMouseMoved, point);
    return FALSE;
}

void AppendViewItem(GtkWidget* shell, const NSMenu& menu, NSMenuItem& item)
{
    GtkWidget* entry = gtk_menu_item_new();
    GtkWidget* area = gtk_drawing_area_new();
    const CGSize size = item.view()->frame().size;
    gtk_widget_set_size_request(area, int(std::ceil(size.width)), int(std::ceil(size.height)));
    gtk_container_add(GTK_CONTAINER(entry), area);
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), entry);
    gtk_widget_set_sensitive(entry, item.isEnabled());
    auto* shown = new ViewItem { NSRef<NSView>(item.view()), NSRef<NSMenu>(const_cast<NSMenu*>(&menu)), area };
    g_signal_connect(area, "draw", G_CALLBACK(&OnViewItemDraw), shown);
    gtk_widget_add_events(shell, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    g_signal_connect(shell, "button-press-event", G_CALLBACK(&OnViewItemButton), shown);
    g_signal_connect(shell, "motion-notify-event", G_CALLBACK(&OnViewItemMotion), shown);
    // This connection alone carries the destroy notify. Giving it to the other three as well would
    // free the shared record more than once.
    g_signal_connect_data(shell, "button-release-event", G_CALLBACK(&OnViewItemButton), shown, &DeleteViewItem,
        GConnectFlags(0));
}

}

// An empty menu gives an empty string, which is also what GtkPresentedWindow uses for having no
// menu.
std::string GTKMENU_Signature(const NSMenu& menu)
{
    std::string out;
    AppendSignature(out, menu);
    return out;
}

// Appends to whatever the shell already holds and shows nothing: emptying it first and showing it
// afterwards are the caller's part. Submenus are filled by recursion with the same choice, so a
// pick at any depth ends in the same place.
void GTKMENU_Build(GtkWidget* shell, const NSMenu& menu, NSMenuItem** choice)
{
    for (const NSRef<NSMenuItem>& item : menu.itemArray()) {
        if (item->isSeparatorItem()) {
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), gtk_separator_menu_item_new());
            continue;
        }
        if (item->view()) {
            AppendViewItem(shell, menu, *item);
            continue;
        }
        NSMenu* sub = item->submenu();
        // An untitled item takes its submenu's title. GTKMENU_Refill compares with the same rule,
        // so the two must change together.
        std::string title = item->title().empty() && sub ? sub->title() : item->title();
        GtkWidget* entry = item->state() && !sub ? gtk_check_menu_item_new_with_label(title.c_str())
                                                 : gtk_menu_item_new_with_label(title.c_str());
        if (GTK_IS_CHECK_MENU_ITEM(entry))
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry), TRUE);
        if (item->titleAttributes())
            ApplyTitleFaces(entry, *item->titleAttributes());
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), entry);
        gtk_widget_set_sensitive(entry, item->isEnabled());
        if (sub) {
            GtkWidget* submenu = gtk_menu_new();
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry), submenu);
            GTKMENU_Build(submenu, *sub, choice);
            // Only submenus directly under a bar announce tracking; deeper ones are built with a
            // GtkMenu as their shell and fail this test.
            if (GTK_IS_MENU_BAR(shell))
                AnnounceTracking(submenu, *sub);
            continue;
        }
        const std::string& key = item->keyEquivalent();
        if (!key.empty()) {
            // Looks at the first character only. Malformed text gives -1 and text cut short gives
            // -2; both become key value 0, which shows no key.
            gunichar c = g_utf8_get_char_validated(key.c_str(), gssize(key.size()));
            // The label only shows the keys: the program answers them itself,
            // through its own enabling.
            guint keyval = c != gunichar(-1) && c != gunichar(-2) ? GTKKEY_KeyvalOfCharacter(c) : 0;
            if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(entry)); keyval && GTK_IS_ACCEL_LABEL(label))
                gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), keyval, AccelModifiers(item->effectiveKeyEquivalentModifiers()));
        }
        // Connected after the check mark is set: setting it activates the item.
        g_signal_connect_data(entry, "activate", G_CALLBACK(&OnActivate), new Activation { item, choice },
            &DeleteActivation, GConnectFlags(0));
    }
}

// Works in two passes, first comparing every title and then replacing the submenus, so a mismatch
// found late has not changed anything yet.
bool GTKMENU_Refill(GtkWidget* bar, const NSMenu& menu)
{
    GList* children = gtk_container_get_children(GTK_CONTAINER(bar));
    const auto& items = menu.itemArray();
    // An empty menu does not count as alike. The equal lengths are also what keeps items[i] within
    // range in both loops.
    bool alike = !items.empty() && g_list_length(children) == items.size();
    size_t i = 0;
    for (GList* c = children; c && alike; c = c->next, ++i) {
        const NSMenuItem& item = *items[i];
        NSMenu* sub = item.submenu();
        const char* label = GTK_IS_MENU_ITEM(c->data) ? gtk_menu_item_get_label(GTK_MENU_ITEM(c->data)) : nullptr;
        alike = sub && !item.view() && !item.isSeparatorItem() && label
            && (item.title().empty() ? sub->title() : item.title()) == label;
    }
    i = 0;
    for (GList* c = alike ? children : nullptr; c; c = c->next, ++i) {
        const NSMenuItem& item = *items[i];
        GtkMenuItem* entry = GTK_MENU_ITEM(c->data);
        // The former menu goes with its items (and what they hold of the
        // program's); held meanwhile, as detaching it may let it go already.
        GtkWidget* former = gtk_menu_item_get_submenu(entry);
        if (former)
            g_object_ref(former);
        GtkWidget* submenu = gtk_menu_new();
        GTKMENU_Build(submenu, *item.submenu());
        // Announced here because GTKMENU_Build was given the new submenu as its shell and not the
        // bar, so its own test for a bar does not cover this level.
        AnnounceTracking(submenu, *item.submenu());
        // A menu shows its items, not itself.
        gtk_widget_show_all(submenu);
        gtk_menu_item_set_submenu(entry, submenu);
        if (former) {
            gtk_widget_destroy(former);
            g_object_unref(former);
        }
        // The title's text is known to match, but its enabled state and styling were not compared
        // and may have changed.
        gtk_widget_set_sensitive(GTK_WIDGET(entry), item.isEnabled());
        if (item.titleAttributes())
            ApplyTitleFaces(GTK_WIDGET(entry), *item.titleAttributes());
    }
    // Frees the list alone; the entries belong to the bar.
    g_list_free(children);
    return alike;
}
