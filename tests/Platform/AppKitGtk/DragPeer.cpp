// Another program on the desktop for drags: a small window at a given
// place that offers what it is given as a drag source once the button goes
// down on it and the pointer moves off.
//
//   DragPeer <x> <y> <target> <data>
//
// target is a GTK target name ("text/uri-list", "UTF8_STRING", ...); data
// is sent as it stands, or read from the file named after "@". It prints
// "ready" once shown and "end" when its drag has ended.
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

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer)
{
    std::printf("ready\n");
    std::fflush(stdout);
    return FALSE;
}

}

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    gtk_init(&argc, &argv);
    gTarget = argv[3];
    gData = argv[4];
    if (!gData.empty() && gData[0] == '@') {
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
    GtkTargetEntry entry { const_cast<gchar*>(gTarget.c_str()), 0, 0 };
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &entry, 1, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
    g_signal_connect(box, "drag-data-get", G_CALLBACK(&OnDataGet), nullptr);
    g_signal_connect(box, "drag-end", G_CALLBACK(&OnDragEnd), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(&OnMapped), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(&gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
