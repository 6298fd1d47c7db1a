/*
 * Hands a drag begun inside the program over to GTK. The start of the drag takes a snapshot of the
 * pasteboard into one string per format, builds the target list from the strings that are not
 * empty, and starts the GTK drag. Later requests for data are answered from that snapshot alone,
 * so neither the pasteboard nor the dragging session is needed by then. The held drag context ties
 * the callbacks to the current drag, and the end signal releases it.
 */
#include "GtkDragSource.h"

#include "AppKitGtk/GtkDragData.h"

#include "AppKit/NSDragging.h"
#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSWindow.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// These numbers go into the target list and come back as the info argument of onDataGet, which
// picks the string by them.
enum Target : guint { kUtf8String, kUtf8Text, kPng, kUriList, kPdf, kJpeg };

// A declared type without data does not end the search, as a later type that also matches may have
// some. The result points to a string this function does not own, so callers copy it at once.
const std::string* Data(const NSPasteboard& board, const std::string& wanted)
{
    for (const std::string& type : board.types())
        if (NSPasteboardTypeIsType(type, wanted))
            if (const std::string* data = board.dataForType(type))
                return data;
    return nullptr;
}

// The data of a type the pasteboard holds, else asked of the drag's source
// where it declared the type without data.
const std::string* Provided(NSPasteboard& board, NSDraggingSource* source, const std::string& wanted)
{
    if (const std::string* data = Data(board, wanted))
        return data;
    if (!source)
        return nullptr;
    // The list is copied first because the source is handed the pasteboard and may change its
    // types while the loop runs.
    const std::vector<std::string> declared = board.types();
    for (const std::string& type : declared)
        if (NSPasteboardTypeIsType(type, wanted)) {
            source->pasteboardProvideDataForType(board, type);
            if (const std::string* data = board.dataForType(type))
                return data;
        }
    return nullptr;
}

}

GtkDragSource::GtkDragSource(GtkWidget* area) : m_area(area)
{
    g_signal_connect(area, "drag-data-get", G_CALLBACK(&onDataGet), this);
    g_signal_connect(area, "drag-end", G_CALLBACK(&onEnd), this);
}

GtkDragSource::~GtkDragSource()
{
    // The handlers carry this object as a bare pointer, so they are cut off before it goes. The
    // widget must still exist here.
    g_signal_handlers_disconnect_by_data(m_area, this);
    if (m_context)
        g_object_unref(m_context);
}

bool GtkDragSource::begin(NSDraggingSession& session, const NSEvent& event)
{
    NSPasteboard& board = session.draggingPasteboard();
    auto* source = dynamic_cast<NSDraggingSource*>(session.draggingSource());
    // Strings left from an earlier drag would otherwise be offered again, since an empty string is
    // what marks a format as absent.
    m_text.clear();
    m_png.clear();
    m_uri.clear();
    m_pdf.clear();
    m_jpeg.clear();
    // Pictures a source promised are taken now: its drag ends once the
    // desktop's begins.
    if (const std::string* pdf = Provided(board, source, "com.adobe.pdf"))
        m_pdf = *pdf;
    if (const std::string* jpeg = Provided(board, source, "public.jpeg"))
        m_jpeg = *jpeg;
    if (const std::string* text = Data(board, "public.utf8-plain-text"))
        m_text = *text;
    // The type identifier is tried first; the pasteboard's own PNG type name is asked for only
    // when that gives nothing.
    if (const std::string* png = Data(board, "public.png"))
        m_png = *png;
    else if (const std::string* named = board.dataForType(NSPNGPboardType))
        m_png = *named;
    if (const std::string* url = Data(board, "public.file-url")) {
        // A URL that is not a local file URI gives null. Then, as after a failed copy, m_uri stays
        // empty and promised files are tried next.
        gchar* path = g_filename_from_uri(url->c_str(), nullptr, nullptr);
        if (path) {
            if (std::optional<std::filesystem::path> copy = GTKDRAG_PrivateCopy(path))
                if (gchar* uri = g_filename_to_uri(copy->c_str(), nullptr, nullptr)) {
                    // Lines of text/uri-list end in CR LF, the last one too.
                    m_uri = std::string(uri) + "\r\n";
                    g_free(uri);
                }
            g_free(path);
        }
    }
    // Files the source promised are written into a private folder of their
    // own; the first that is there as a regular file is offered.
    if (m_uri.empty() && board.dataForType(NSFilesPromisePboardType))
        if (NSDraggingSource* promising = source)
            if (const std::optional<std::filesystem::path> folder = GTKDRAG_PrivateFolder())
                for (const std::string& name : promising->namesOfPromisedFilesDroppedAtDestination(*folder)) {
                    // The source's name is cut to a plain one, so the path looked at lies directly
                    // in the folder made for this drag.
                    const std::filesystem::path file = *folder / GTKDRAG_PlainName(name);
                    std::error_code error;
                    // symlink_status does not follow links, so a symbolic link counts as no
                    // regular file and the next name is tried.
                    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
                        continue;
                    if (gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr)) {
                        m_uri = std::string(uri) + "\r\n";
                        g_free(uri);
                    }
                    break;
                }
    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    // The file comes first, then pictures, then text, so a receiver that takes the first target it
    // knows gets the richest form.
    if (!m_uri.empty())
        gtk_target_list_add(targets, gdk_atom_intern_static_string("text/uri-list"), 0, kUriList);
    if (!m_png.empty())
        gtk_target_list_add(targets, gdk_atom_intern_static_string("image/png"), 0, kPng);
    if (!m_pdf.empty())
        gtk_target_list_add(targets, gdk_atom_intern_static_string("application/pdf"), 0, kPdf);
    if (!m_jpeg.empty())
        gtk_target_list_add(targets, gdk_atom_intern_static_string("image/jpeg"), 0, kJpeg);
    if (!m_text.empty()) {
        // The same text goes under two names, as receivers may ask for either.
        gtk_target_list_add(targets, gdk_atom_intern_static_string("UTF8_STRING"), 0, kUtf8String);
        gtk_target_list_add(targets, gdk_atom_intern_static_string("text/plain;charset=utf-8"), 0, kUtf8Text);
    }
    if (m_uri.empty() && m_png.empty() && m_text.empty() && m_pdf.empty() && m_jpeg.empty()) {
        gtk_target_list_unref(targets);
        return false;
    }
    // The event's y counts from the window's bottom and GTK's from the top: in a window 600 high,
    // a y of 150 becomes 450. The 1 is the mouse button that holds the drag.
    const CGPoint at = event.locationInWindow();
    const double height = session.window().frame().size.height;
    GdkDragContext* context = gtk_drag_begin_with_coordinates(m_area, targets, GDK_ACTION_COPY, 1,
        gtk_get_current_event(), int(at.x), int(height - at.y));
    gtk_target_list_unref(targets);
    if (!context)
        return false;
    // The earlier context is released only now, when a new drag has begun. From here on, callbacks
    // for the old one fail the comparison with m_context and do nothing.
    if (m_context)
        g_object_unref(m_context);
    m_context = GDK_DRAG_CONTEXT(g_object_ref(context));
    return true;
}

void GtkDragSource::onDataGet(GtkWidget*, GdkDragContext* context, GtkSelectionData* selection, guint info, guint,
    gpointer data)
{
    auto* self = static_cast<GtkDragSource*>(data);
    if (context != self->m_context)
        return;
    // Both text targets reach the last branch.
    const std::string* value = info == kPng ? &self->m_png
        : info == kUriList                  ? &self->m_uri
        : info == kPdf                      ? &self->m_pdf
        : info == kJpeg                     ? &self->m_jpeg
                                            : &self->m_text;
    // The 8 is the size of a unit in bits, so the bytes are sent as they are. GTK copies them into
    // the selection.
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
        reinterpret_cast<const guchar*>(value->data()), int(value->size()));
}

void GtkDragSource::onEnd(GtkWidget*, GdkDragContext* context, gpointer data)
{
    auto* self = static_cast<GtkDragSource*>(data);
    if (context != self->m_context)
        return;
    // Gives back the reference taken in begin; the null keeps the destructor from giving it back
    // twice.
    g_object_unref(self->m_context);
    self->m_context = nullptr;
}
