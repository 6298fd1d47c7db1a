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
    GtkFileChooser* m_chooser;
    std::vector<std::unique_ptr<TypeFilter>> m_filters;
    std::vector<std::pair<std::string, NSButton*>> m_choices;
};
