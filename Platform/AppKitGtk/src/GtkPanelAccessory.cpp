/*
 * Shows the controls of a save panel's accessory view as filters and choices of a GtkFileChooser,
 * and keeps the two in step. The constructor searches the view tree and sets the chooser up; while
 * the chooser runs, its filter callbacks and filter changes drive the pop-up, and finish writes
 * the final state back. Panel, pop-up, buttons and chooser are held as bare pointers, so they must
 * outlive this object.
 */
#include "GtkPanelAccessory.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"

#include <functional>

namespace {

// Runs the pop-up's action only on a real change. The filter callback comes here for each file it
// judges, and would otherwise run the action every time.
void Choose(NSPopUpButton& popup, long index)
{
    if (popup.indexOfSelectedItem() == index)
        return;
    popup.selectItemAtIndex(index);
    popup.performClick(&popup);
}

gboolean FilterThroughPanel(const GtkFileFilterInfo* info, gpointer data)
{
    auto* type = static_cast<GtkPanelAccessory::TypeFilter*>(data);
    if (!info->filename)
        return TRUE;
    // The type is chosen before the panel is asked, so that its answer is given for this filter's
    // type and not for the one chosen before.
    Choose(*type->popup, type->index);
    return type->panel->offersItem(info->filename) ? TRUE : FALSE;
}

// Visits the views below the given one depth first, parents before children; the starting view
// itself is not visited.
void Walk(NSView* view, const std::function<void(NSView*)>& visit)
{
    for (const auto& sub : view->subviews()) {
        visit(sub.get());
        Walk(sub.get(), visit);
    }
}

}

GtkPanelAccessory::GtkPanelAccessory(GtkFileChooser* chooser, NSSavePanel& panel) : m_chooser(chooser), m_panel(&panel)
{
    NSView* accessory = panel.accessoryView();
    if (!accessory)
        return;
    NSPopUpButton* popup = nullptr;
    Walk(accessory, [&](NSView* view) {
        // The first pop-up in the walk's order is taken and later ones are ignored. Check boxes
        // are numbered as they are found: "choice0", "choice1" and so on.
        if (auto* p = NSDynamicCast<NSPopUpButton>(view); p && !popup)
            popup = p;
        if (auto* b = NSDynamicCast<NSButton>(view); b && b->buttonType() == NSButtonTypeSwitch)
            m_choices.emplace_back("choice" + std::to_string(m_choices.size()), b);
    });
    if (popup) {
        long selected = popup->indexOfSelectedItem();
        for (long i = 0; i < popup->numberOfItems(); ++i) {
            const NSPopUpButton::Item* item = popup->itemAtIndex(i);
            // Skipped items leave gaps, so a filter remembers the pop-up's index and not its own.
            // Two types with a separator between them get 0 and 2.
            if (!item || item->separator || !item->enabled)
                continue;
            GtkFileFilter* filter = gtk_file_filter_new();
            gtk_file_filter_set_name(filter, item->title.c_str());
            auto type = std::make_unique<TypeFilter>(TypeFilter { &panel, popup, i, filter });
            // The filter keeps this raw pointer, and the unique_ptr keeps its address fixed while
            // m_filters grows.
            gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, FilterThroughPanel, type.get(), nullptr);
            gtk_file_chooser_add_filter(chooser, filter);
            if (i == selected)
                gtk_file_chooser_set_filter(chooser, filter);
            m_filters.push_back(std::move(type));
        }
    }
    for (const auto& [id, button] : m_choices) {
        // Without a list of options the chooser shows a check box, whose values are "true" and
        // "false".
        gtk_file_chooser_add_choice(chooser, id.c_str(), button->title().c_str(), nullptr, nullptr);
        gtk_file_chooser_set_choice(chooser, id.c_str(), button->state() ? "true" : "false");
    }
    // Connected after the initial filter is set, so that setting it does not run the pop-up's
    // action.
    if (!m_filters.empty())
        m_filterSignal = g_signal_connect(chooser, "notify::filter", G_CALLBACK(&GtkPanelAccessory::OnFilterChanged), this);
}

GtkPanelAccessory::~GtkPanelAccessory()
{
    if (m_filterSignal)
        g_signal_handler_disconnect(m_chooser, m_filterSignal);
}

void GtkPanelAccessory::OnFilterChanged(GObject*, GParamSpec*, gpointer self)
{
    auto* accessory = static_cast<GtkPanelAccessory*>(self);
    GtkFileFilter* current = gtk_file_chooser_get_filter(accessory->m_chooser);
    for (const auto& type : accessory->m_filters) {
        if (type->filter != current)
            continue;
        const bool saving = gtk_file_chooser_get_action(accessory->m_chooser) == GTK_FILE_CHOOSER_ACTION_SAVE;
        // The name as the user left it gets the new type's extension.
        std::string before;
        // The typed name reaches the panel before the action runs, so the action works on it; it
        // is written back only if the action changed it to something not empty.
        if (saving) {
            if (gchar* typed = gtk_file_chooser_get_current_name(accessory->m_chooser)) {
                before = typed;
                g_free(typed);
                accessory->m_panel->setNameFieldStringValue(before);
            }
        }
        // Filtering may have chosen the type already; its action runs again
        // on the name as typed.
        type->popup->selectItemAtIndex(type->index);
        type->popup->performClick(type->popup);
        const std::string& after = accessory->m_panel->nameFieldStringValue();
        if (saving && after != before && !after.empty())
            gtk_file_chooser_set_current_name(accessory->m_chooser, after.c_str());
    }
}

void GtkPanelAccessory::finish()
{
    GtkFileFilter* current = gtk_file_chooser_get_filter(m_chooser);
    // Has an effect only where the pop-up is not at the chosen type already, for instance after
    // filtering left it at another one.
    for (const auto& type : m_filters)
        if (type->filter == current)
            Choose(*type->popup, type->index);
    for (const auto& [id, button] : m_choices) {
        const char* value = gtk_file_chooser_get_choice(m_chooser, id.c_str());
        button->setState(value && std::string(value) == "true" ? 1 : 0);
    }
}
