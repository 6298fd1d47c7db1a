/*
 * Edits a toolbar's item list through a modal GTK dialog. The palette object holds the real list;
 * each button handler turns the selected row into an index, asks the palette for the change and,
 * when it is accepted, has fillShown() rebuild the right-hand list from it. Row numbers therefore
 * double as palette indexes, which holds only while both lists are filled in the palette's order.
 * The edits reach the palette as the buttons are clicked, and run() only reports how the dialog
 * was closed.
 */
#include "GtkToolbarPalette.h"

#include "AppKit/NSToolbarCustomizationPalette.h"

#include <string>

namespace {

// The order must match the column types given to gtk_list_store_new; kColumns is their count.
enum Column { kLabel, kIdentifier, kColumns };

GtkTreeView* ListOf(GtkListStore* store, const char* title)
{
    // The view takes its own reference to the store, so the caller still owns the one it created.
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    GtkCellRenderer* text = gtk_cell_renderer_text_new();
    gtk_tree_view_append_column(GTK_TREE_VIEW(view),
        gtk_tree_view_column_new_with_attributes(title, text, "text", kLabel, nullptr));
    return GTK_TREE_VIEW(view);
}

void Append(GtkListStore* store, const std::string& label, const std::string& identifier)
{
    GtkTreeIter row;
    gtk_list_store_append(store, &row);
    gtk_list_store_set(store, &row, kLabel, label.c_str(), kIdentifier, identifier.c_str(), -1);
}

GtkWidget* Scrolled(GtkTreeView* view)
{
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_widget_set_size_request(scroller, 220, 260);
    gtk_container_add(GTK_CONTAINER(scroller), GTK_WIDGET(view));
    return scroller;
}

}

GtkToolbarPalette::GtkToolbarPalette(GtkWindow* parent, NSToolbarCustomizationPalette& palette) : m_palette(palette)
{
    m_dialog = gtk_dialog_new_with_buttons(kTitle, parent, GTK_DIALOG_MODAL, "_Cancel", GTK_RESPONSE_CANCEL, "_Done",
        GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(m_dialog), GTK_RESPONSE_ACCEPT);
    m_allowedStore = gtk_list_store_new(kColumns, G_TYPE_STRING, G_TYPE_STRING);
    m_shownStore = gtk_list_store_new(kColumns, G_TYPE_STRING, G_TYPE_STRING);
    // Filled once: onAdd looks a row up by its number in allowedItemIdentifiers(), so that list
    // must keep its order while the dialog lives.
    for (const std::string& identifier : palette.allowedItemIdentifiers())
        Append(m_allowedStore, palette.labelOf(identifier), identifier);
    m_allowed = ListOf(m_allowedStore, "Items");
    m_shown = ListOf(m_shownStore, "Toolbar");
    fillShown(-1);

    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    const struct {
        const char* title;
        void (*handler)(GtkButton*, gpointer);
    } actions[] = { { "_Add", &onAdd }, { "_Remove", &onRemove }, { "Move _Up", &onUp }, { "Move Do_wn", &onDown },
        { "Default _Set", &onDefault } };
    for (const auto& action : actions) {
        GtkWidget* button = gtk_button_new_with_mnemonic(action.title);
        // The handlers get a bare pointer to this object, which must stay at its address until the
        // destructor destroys the dialog and its buttons.
        g_signal_connect(button, "clicked", G_CALLBACK(action.handler), this);
        gtk_box_pack_start(GTK_BOX(buttons), button, false, false, 0);
    }
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    gtk_box_pack_start(GTK_BOX(row), Scrolled(m_allowed), true, true, 0);
    gtk_box_pack_start(GTK_BOX(row), buttons, false, false, 0);
    gtk_box_pack_start(GTK_BOX(row), Scrolled(m_shown), true, true, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(m_dialog))), row, true, true, 0);
}

GtkToolbarPalette::~GtkToolbarPalette()
{
    gtk_widget_destroy(m_dialog);
    // Drops the references from gtk_list_store_new; the views' own went with the dialog.
    g_object_unref(m_allowedStore);
    g_object_unref(m_shownStore);
}

bool GtkToolbarPalette::run()
{
    gtk_widget_show_all(m_dialog);
    // Cancel, the close box and any other response all give false.
    return gtk_dialog_run(GTK_DIALOG(m_dialog)) == GTK_RESPONSE_ACCEPT;
}

// Rebuilds the right-hand list and selects the row given, or none when it is negative. Clearing
// the store loses the old selection, so a caller that wants to keep one passes the row's new
// index.
void GtkToolbarPalette::fillShown(int select)
{
    gtk_list_store_clear(m_shownStore);
    for (const std::string& identifier : m_palette.itemIdentifiers())
        Append(m_shownStore, m_palette.labelOf(identifier), identifier);
    if (select < 0)
        return;
    GtkTreePath* path = gtk_tree_path_new_from_indices(select, -1);
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(m_shown), path);
    gtk_tree_path_free(path);
}

// Gives the row's index from the top, or -1 when nothing is selected.
int GtkToolbarPalette::selectedRow(GtkTreeView* view) const
{
    GtkTreeModel* model = nullptr;
    GtkTreeIter row;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(view), &model, &row))
        return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &row);
    // The lists are flat, so the first index is the row. The array belongs to the path and must be
    // read before the path is freed.
    const int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return index;
}

void GtkToolbarPalette::onAdd(GtkButton*, gpointer self)
{
    auto* me = static_cast<GtkToolbarPalette*>(self);
    const int chosen = me->selectedRow(me->m_allowed);
    if (chosen < 0)
        return;
    // After the selected item of the toolbar, else at its end.
    const int at = me->selectedRow(me->m_shown);
    // With row 1 selected the new item goes to index 2; with none selected and three items shown,
    // to index 3.
    const size_t index = at < 0 ? me->m_palette.itemIdentifiers().size() : size_t(at) + 1;
    // The new item becomes the selection, so repeated adds line up one after another.
    if (me->m_palette.insertItem(me->m_palette.allowedItemIdentifiers()[size_t(chosen)], index))
        me->fillShown(int(index));
}

void GtkToolbarPalette::onRemove(GtkButton*, gpointer self)
{
    auto* me = static_cast<GtkToolbarPalette*>(self);
    const int at = me->selectedRow(me->m_shown);
    if (at >= 0 && me->m_palette.removeItem(size_t(at)))
        me->fillShown(-1);
}

void GtkToolbarPalette::onUp(GtkButton*, gpointer self)
{
    auto* me = static_cast<GtkToolbarPalette*>(self);
    const int at = me->selectedRow(me->m_shown);
    // Excludes both no selection (-1) and the top row, where at - 1 would wrap to a huge size_t.
    if (at > 0 && me->m_palette.moveItem(size_t(at), size_t(at - 1)))
        me->fillShown(at - 1);
}

void GtkToolbarPalette::onDown(GtkButton*, gpointer self)
{
    auto* me = static_cast<GtkToolbarPalette*>(self);
    const int at = me->selectedRow(me->m_shown);
    // For the last row at + 1 equals the item count; moveItem's result decides whether the list is
    // redrawn.
    if (at >= 0 && me->m_palette.moveItem(size_t(at), size_t(at + 1)))
        me->fillShown(at + 1);
}

void GtkToolbarPalette::onDefault(GtkButton*, gpointer self)
{
    auto* me = static_cast<GtkToolbarPalette*>(self);
    me->m_palette.useDefaultSet();
    // The old row number may now name another item, so no selection is carried over.
    me->fillShown(-1);
}
