#pragma once

#include <gtk/gtk.h>

#include <string>

class NSMenu;
class NSMenuItem;

// What a menu shows, so a menu bar is rebuilt only when it changed.
std::string GTKMENU_Signature(const NSMenu& menu);

// Fills the menu shell with the menu's items: titles, enabled states,
// check marks, separators, submenus and key equivalents. Without a choice
// an activated item's action is sent at the run loop's next pass (a menu
// bar); with one the item is only noted there (a pop-up menu).
void GTKMENU_Build(GtkWidget* shell, const NSMenu& menu, NSMenuItem** choice = nullptr);

// Gives the bar's titles the menu's menus anew, keeping the titles
// themselves, when the bar shows the menu's titles in its order (only what
// their menus hold changed); false, with the bar left as it was, when not.
// A click on a title that comes meanwhile still finds it, where a bar built
// anew has no titles in place until it is laid out again.
bool GTKMENU_Refill(GtkWidget* bar, const NSMenu& menu);
