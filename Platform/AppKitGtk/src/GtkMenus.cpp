#include "GtkMenus.h"

#include "AppKitGtk/GtkPresenter.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSMenu.h"

namespace {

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

struct Activation {
    NSRef<NSMenuItem> item;
    NSMenuItem** choice;
};

void DeleteActivation(gpointer data, GClosure*) { delete static_cast<Activation*>(data); }

void OnActivate(GtkMenuItem*, gpointer data)
{
    auto* activation = static_cast<Activation*>(data);
    if (activation->choice) {
        *activation->choice = activation->item.get();
        return;
    }
    GtkPresenter* presenter = GtkPresenter::current();
    if (!presenter)
        return;
    presenter->defer([item = activation->item] {
        if (NSApp && item->isEnabled())
            NSApp->sendAction(item->action(), item->target(), item.get());
    });
}

}

namespace {

// A styled title: its family, size, weight, slant, underline and
// strikethrough on the item's label.
void ApplyTitleFaces(GtkWidget* entry, const NSTitleAttributes& faces)
{
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(entry));
    if (!GTK_IS_LABEL(label))
        return;
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, faces.fontFamily.empty() ? "DejaVu Sans" : faces.fontFamily.c_str());
    if (faces.pointSize > 0)
        pango_font_description_set_size(font, int(faces.pointSize * PANGO_SCALE));
    pango_font_description_set_weight(font, faces.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, faces.obliqueness != 0 ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
    PangoAttrList* list = pango_attr_list_new();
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

std::string GTKMENU_Signature(const NSMenu& menu)
{
    std::string out;
    AppendSignature(out, menu);
    return out;
}

void GTKMENU_Build(GtkWidget* shell, const NSMenu& menu, NSMenuItem** choice)
{
    for (const NSRef<NSMenuItem>& item : menu.itemArray()) {
        if (item->isSeparatorItem()) {
            gtk_menu_shell_append(GTK_MENU_SHELL(shell), gtk_separator_menu_item_new());
            continue;
        }
        NSMenu* sub = item->submenu();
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
            continue;
        }
        const std::string& key = item->keyEquivalent();
        if (!key.empty()) {
            gunichar c = g_utf8_get_char_validated(key.c_str(), gssize(key.size()));
            guint keyval = c != gunichar(-1) && c != gunichar(-2) ? gdk_unicode_to_keyval(c) : 0;
            if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(entry)); keyval && GTK_IS_ACCEL_LABEL(label))
                gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), keyval, AccelModifiers(item->keyEquivalentModifierMask()));
        }
        // Connected after the check mark is set: setting it activates the item.
        g_signal_connect_data(entry, "activate", G_CALLBACK(&OnActivate), new Activation { item, choice },
            &DeleteActivation, GConnectFlags(0));
    }
}
