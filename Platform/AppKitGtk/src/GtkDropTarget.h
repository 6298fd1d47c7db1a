#pragma once

#include "AppKit/NSObject.h"

#include <gtk/gtk.h>

#include <memory>

class GtkPresenter;
class NSDraggingSession;

// Makes a window's drawing area a destination of drags from other programs
// (XDND): file URIs, UTF-8 text and PNG and JPEG pictures. While a drag is
// over the area it is the window's dragging session on the drag pasteboard,
// which offers the types the drag offers (files as "public.file-url", text
// as "public.utf8-plain-text", pictures by their types), so the views under
// the pointer hear it as they hear drags inside the program. The data are
// read at the drop, made safe (GtkDropData) and put on the pasteboard; the
// drop itself runs at the run loop's next pass.
class GtkDropTarget {
public:
    GtkDropTarget(GtkPresenter& presenter, GtkWidget* area, NSInteger windowNumber);
    ~GtkDropTarget();
    GtkDropTarget(const GtkDropTarget&) = delete;
    GtkDropTarget& operator=(const GtkDropTarget&) = delete;

    // Drops larger than this are refused whole.
    static constexpr size_t kMaxBytes = 64u << 20;
    static constexpr size_t kMaxText = 1u << 20;

private:
    static gboolean onMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
    static void onLeave(GtkWidget*, GdkDragContext* context, guint time, gpointer self);
    static gboolean onDrop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
    static void onReceived(GtkWidget*, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint info,
        guint time, gpointer self);

    // The session of the drag now over the area, begun at its first motion.
    NSDraggingSession* session(GdkDragContext* context);
    void endSession();
    double flippedY(int y) const;

    GtkPresenter& m_presenter;
    GtkWidget* m_area;
    NSInteger m_number;
    std::unique_ptr<NSDraggingSession> m_session;
    GdkDragContext* m_context = nullptr;
    // GTK leaves before it drops: the leave waits for a drop that may come.
    guint m_leaveSource = 0;
    bool m_dropping = false;
};
