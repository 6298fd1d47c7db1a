// Another program on the desktop for drags: a small window at a given
// place that offers what it is given as a drag source once the button goes
// down on it and the pointer moves off.
//
//   DragPeer <x> <y> <target> <data>
//   DragPeer <x> <y> --receive <target> <file>
//
// target is a GTK target name ("text/uri-list", "UTF8_STRING", ...); data
// is sent as it stands, or read from the file named after "@". It prints
// "ready" once shown and "end" when its drag has ended. With --receive it
// takes drops of the target instead, writes what a drop brings to the file
// and prints "motion" when a drag first moves over it and "dropped".
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string gTarget;
std::string gData;

void OnDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint, gpointer)
{
    gtk_selection_data_set(selection, gdk_atom_intern(gTarget.c_str(), FALSE), 8,
        reinterpret_cast<const guchar*>(gData.data()), int(gData.size()));
}

void OnDragEnd(GtkWidget*, GdkDragContext*, gpointer)
{
    std::printf("end\n");
    std::fflush(stdout);
}

void OnReceived(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* selection, guint, guint, gpointer)
{
    const gint length = gtk_selection_data_get_length(selection);
    const guchar* bytes = gtk_selection_data_get_data(selection);
    std::ofstream out(gData, std::ios::binary);
    if (bytes && length > 0)
        out.write(reinterpret_cast<const char*>(bytes), length);
    out.close();
    std::printf("dropped\n");
    std::fflush(stdout);
}

gboolean OnMotion(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer)
{
    static bool told = false;
    if (!told) {
        told = true;
        std::printf("motion\n");
        std::fflush(stdout);
    }
    return FALSE;
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer)
{
    std::printf("ready\n");
    std::fflush(stdout);
    return FALSE;
}

}

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
        return 2;
    gtk_init(&argc, &argv);
    const bool receive = argc == 6 && std::string(argv[3]) == "--receive";
    gTarget = argv[receive ? 4 : 3];
    gData = argv[receive ? 5 : 4];
    if (!receive && !gData.empty() && gData[0] == '@') {
        std::ifstream in(gData.substr(1), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        gData = all.str();
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag peer");
    gtk_window_set_default_size(GTK_WINDOW(window), 120, 80);
    gtk_window_move(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkTargetEntry entry { const_cast<gchar*>(gTarget.c_str()), GTK_TARGET_OTHER_APP, 0 };
    if (receive) {
        gtk_drag_dest_set(box, GTK_DEST_DEFAULT_ALL, &entry, 1, GDK_ACTION_COPY);
        g_signal_connect(box, "drag-data-received", G_CALLBACK(&OnReceived), nullptr);
        g_signal_connect(box, "drag-motion", G_CALLBACK(&OnMotion), nullptr);
    } else {
        entry.flags = 0;
        gtk_drag_source_set(box, GDK_BUTTON1_MASK, &entry, 1, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
        g_signal_connect(box, "drag-data-get", G_CALLBACK(&OnDataGet), nullptr);
        g_signal_connect(box, "drag-end", G_CALLBACK(&OnDragEnd), nullptr);
    }
    g_signal_connect(window, "map-event", G_CALLBACK(&OnMapped), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(&gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
