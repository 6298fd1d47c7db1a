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
