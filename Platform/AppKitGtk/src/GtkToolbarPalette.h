#pragma once

#include <gtk/gtk.h>

class NSToolbarCustomizationPalette;

// A toolbar's customisation palette as a dialog of the desktop: the items
// the toolbar allows on the left, those it shows on the right, with Add,
// Remove, Move Up, Move Down and Default Set between them; Done keeps the
// edits, Cancel or the close box drops them.
class GtkToolbarPalette {
public:
    GtkToolbarPalette(GtkWindow* parent, NSToolbarCustomizationPalette& palette);
    ~GtkToolbarPalette();
    GtkToolbarPalette(const GtkToolbarPalette&) = delete;
    GtkToolbarPalette& operator=(const GtkToolbarPalette&) = delete;

    // Runs the dialog; true for Done.
    bool run();

    static constexpr const char* kTitle = "Customise Toolbar";

private:
    static void onAdd(GtkButton*, gpointer self);
    static void onRemove(GtkButton*, gpointer self);
    static void onUp(GtkButton*, gpointer self);
    static void onDown(GtkButton*, gpointer self);
    static void onDefault(GtkButton*, gpointer self);

    void fillShown(int select);
    int selectedRow(GtkTreeView* view) const;

    NSToolbarCustomizationPalette& m_palette;
    GtkWidget* m_dialog = nullptr;
    GtkListStore* m_allowedStore = nullptr;
    GtkListStore* m_shownStore = nullptr;
    GtkTreeView* m_allowed = nullptr;
    GtkTreeView* m_shown = nullptr;
};
