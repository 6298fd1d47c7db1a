#pragma once

#include <gtk/gtk.h>

#include <string>

class NSDraggingSession;
class NSEvent;

// Offers a drag that leaves the program's window to other programs on the
// desktop (XDND), with what the drag pasteboard holds: its text as UTF-8,
// a PNG, PDF or JPEG picture (one the source promised is asked of it as the
// drag begins), and a file as the URI of a copy in a private folder, never
// the file itself. Only what it holds is offered.
class GtkDragSource {
public:
    explicit GtkDragSource(GtkWidget* area);
    ~GtkDragSource();
    GtkDragSource(const GtkDragSource&) = delete;
    GtkDragSource& operator=(const GtkDragSource&) = delete;

    // Begins the desktop's drag from the pointer's place; false when the
    // pasteboard holds nothing another program takes.
    bool begin(NSDraggingSession& session, const NSEvent& event);

private:
    static void onDataGet(GtkWidget*, GdkDragContext* context, GtkSelectionData* data, guint info, guint time,
        gpointer self);
    static void onEnd(GtkWidget*, GdkDragContext* context, gpointer self);

    GtkWidget* m_area;
    GdkDragContext* m_context = nullptr;
    std::string m_text, m_png, m_uri, m_pdf, m_jpeg;
};
