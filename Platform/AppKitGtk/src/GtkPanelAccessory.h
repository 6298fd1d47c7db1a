#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

class NSButton;
class NSPopUpButton;
class NSSavePanel;

// A panel's accessory as the file chooser's own controls: the type pop-up's
// items become the chooser's filters (each filtering through the panel's
// delegate with its type chosen), check boxes become its choices.
class GtkPanelAccessory {
public:
    GtkPanelAccessory(GtkFileChooser* chooser, NSSavePanel& panel);
    ~GtkPanelAccessory();
    GtkPanelAccessory(const GtkPanelAccessory&) = delete;
    GtkPanelAccessory& operator=(const GtkPanelAccessory&) = delete;

    // Whether the pop-up gave the chooser its filters.
    bool hasTypeFilters() const { return !m_filters.empty(); }
    // Writes the chooser's choices back into the controls.
    void finish();

    struct TypeFilter {
        NSSavePanel* panel;
        NSPopUpButton* popup;
        long index;
        GtkFileFilter* filter;
    };

private:
    // Another type chosen in the chooser: the pop-up takes it, and a save
    // chooser shows the name the panel then proposes.
    static void OnFilterChanged(GObject* chooser, GParamSpec*, gpointer self);

    GtkFileChooser* m_chooser;
    NSSavePanel* m_panel;
    gulong m_filterSignal = 0;
    std::vector<std::unique_ptr<TypeFilter>> m_filters;
    std::vector<std::pair<std::string, NSButton*>> m_choices;
};
