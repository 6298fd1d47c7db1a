/*
 * Carries a drag from another program through GTK's motion, leave, drop and data signals into one
 * dragging session. Motion creates the session, with types declared but no data, and feeds it
 * pointer positions; the answer goes back to the source as a drag status. A drop asks for one
 * format, and its arrival fills the pasteboard and defers the session's perform. Leaving ends the
 * session from an idle callback, so a drop that follows at once still finds it. The session, its
 * context and the dropping flag are reset together.
 */
#include "GtkDropTarget.h"

#include "AppKitGtk/GtkDropData.h"
#include "AppKitGtk/GtkKeys.h"
#include "AppKitGtk/GtkPresenter.h"

#include "AppKit/NSDraggingSession.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "AppKit/NSWindow.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum Target : guint { kUriList, kUtf8Text, kUtf8String, kPng, kJpeg };

// The order is the order of preference in onDrop: a drag that offers both a file and text is taken
// as a file. GTK_TARGET_OTHER_APP shuts out drags that start in this program.
constexpr GtkTargetEntry kTargets[] = {
    { const_cast<gchar*>("text/uri-list"), GTK_TARGET_OTHER_APP, kUriList },
    { const_cast<gchar*>("image/png"), GTK_TARGET_OTHER_APP, kPng },
    { const_cast<gchar*>("image/jpeg"), GTK_TARGET_OTHER_APP, kJpeg },
    { const_cast<gchar*>("text/plain;charset=utf-8"), GTK_TARGET_OTHER_APP, kUtf8Text },
    { const_cast<gchar*>("UTF8_STRING"), GTK_TARGET_OTHER_APP, kUtf8String },
};

constexpr const char* kFileUrl = "public.file-url";
constexpr const char* kText = "public.utf8-plain-text";

// The pasteboard type of what a target of the desktop carries; null for
// one that is not taken.
const char* PasteboardType(const std::string& target)
{
    if (target == "text/uri-list")
        return kFileUrl;
    if (target == "text/plain;charset=utf-8" || target == "UTF8_STRING")
        return kText;
    if (target == "image/png")
        return "public.png";
    if (target == "image/jpeg")
        return "public.jpeg";
    return nullptr;
}

std::vector<std::string> OfferedTargets(GdkDragContext* context)
{
    std::vector<std::string> names;
    for (GList* t = gdk_drag_context_list_targets(context); t; t = t->next) {
        gchar* name = gdk_atom_name(GDK_POINTER_TO_ATOM(t->data));
        // gdk_atom_name returns a new string, so it is copied and freed.
        names.emplace_back(name ? name : "");
        g_free(name);
    }
    return names;
}

// A source that allows copying also gets the generic operation, so a view that asks for either can
// agree with it.
NSDragOperation SourceMask(GdkDragContext* context)
{
    const GdkDragAction actions = gdk_drag_context_get_actions(context);
    unsigned mask = 0;
    if (actions & GDK_ACTION_COPY)
        mask |= NSDragOperationCopy | NSDragOperationGeneric;
    if (actions & GDK_ACTION_MOVE)
        mask |= NSDragOperationMove;
    if (actions & GDK_ACTION_LINK)
        mask |= NSDragOperationLink;
    return NSDragOperation(mask);
}

// Copy is tested before link, so an operation holding both is answered as a copy. A result of 0
// tells the source that nothing is accepted.
GdkDragAction Action(NSDragOperation operation)
{
    // What comes from another program is copied: nothing of it is moved
    // out of that program by a drop here.
    if (operation & (NSDragOperationCopy | NSDragOperationGeneric | NSDragOperationMove))
        return GDK_ACTION_COPY;
    if (operation & NSDragOperationLink)
        return GDK_ACTION_LINK;
    return GdkDragAction(0);
}

}

GtkDropTarget::GtkDropTarget(GtkPresenter& presenter, GtkWidget* area, NSInteger windowNumber)
    : m_presenter(presenter), m_area(area), m_number(windowNumber)
{
    // With no defaults set GTK does none of the work itself: these handlers must send each status,
    // ask for the data and finish the drag.
    gtk_drag_dest_set(area, GtkDestDefaults(0), kTargets, G_N_ELEMENTS(kTargets),
        GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    g_signal_connect(area, "drag-motion", G_CALLBACK(&onMotion), this);
    g_signal_connect(area, "drag-leave", G_CALLBACK(&onLeave), this);
    g_signal_connect(area, "drag-drop", G_CALLBACK(&onDrop), this);
    g_signal_connect(area, "drag-data-received", G_CALLBACK(&onReceived), this);
}

GtkDropTarget::~GtkDropTarget()
{
    // The idle callback holds a bare pointer to this object, so it must not run after this.
    if (m_leaveSource)
        g_source_remove(m_leaveSource);
    g_signal_handlers_disconnect_by_data(m_area, this);
    gtk_drag_dest_unset(m_area);
    endSession();
}

double GtkDropTarget::flippedY(int y) const
{
    NSWindow* w = NSWindow::windowWithNumber(m_number);
    // GTK counts y from the top and the session from the bottom: at a height of 600 a y of 100
    // becomes 500. The widget's height serves when the window number finds no window.
    return (w ? w->frame().size.height : gtk_widget_get_allocated_height(m_area)) - y;
}

NSDraggingSession* GtkDropTarget::session(GdkDragContext* context)
{
    // Motion comes many times for one drag, so the same context keeps its session. Another context
    // ends the old session before a new one is made.
    if (m_session && m_context == context)
        return m_session.get();
    endSession();
    NSWindow* window = NSWindow::windowWithNumber(m_number);
    if (!window)
        return nullptr;
    std::vector<std::string> types;
    for (const std::string& target : OfferedTargets(context)) {
        const char* type = PasteboardType(target);
        // Two text targets lead to the same pasteboard type, which is declared once.
        if (type && std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    }
    if (types.empty())
        return nullptr;
    NSPasteboard& pasteboard = NSPasteboard::pasteboardWithName(NSDragPboard);
    // Only the types are known yet; the data are put on the pasteboard in onReceived.
    pasteboard.declareTypes(types);
    m_session = std::make_unique<NSDraggingSession>(*window, pasteboard, nullptr, SourceMask(context));
    // The reference keeps the context alive, so its address cannot pass to a later drag while it
    // is being compared.
    m_context = GDK_DRAG_CONTEXT(g_object_ref(context));
    return m_session.get();
}

// May be called with no session open, as every step accepts the empty state.
void GtkDropTarget::endSession()
{
    m_dropping = false;
    m_session.reset();
    if (m_context)
        g_object_unref(m_context);
    m_context = nullptr;
}

gboolean GtkDropTarget::onMotion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time, gpointer data)
{
    auto* self = static_cast<GtkDropTarget*>(data);
    // Motion after a leave means the drag is back, so the pending end is called off and the
    // session goes on.
    if (self->m_leaveSource) {
        g_source_remove(self->m_leaveSource);
        self->m_leaveSource = 0;
    }
    NSDraggingSession* session = self->session(context);
    if (!session) {
        // Action 0 refuses the drag at this point. TRUE still tells GTK that the motion was
        // handled.
        gdk_drag_status(context, GdkDragAction(0), time);
        return TRUE;
    }
    // The signal carries no modifier keys, so they are read from the pointer device. Without a
    // window or seat the state stays 0.
    GdkModifierType state = GdkModifierType(0);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(self->m_area));
    if (GdkWindow* window = gtk_widget_get_window(self->m_area); window && seat)
        gdk_window_get_device_position(window, gdk_seat_get_pointer(seat), nullptr, nullptr, &state);
    const NSDragOperation operation = session->moveTo(CGPoint { double(x), self->flippedY(y) }, GTKKEY_ModifierFlags(state));
    gdk_drag_status(context, Action(operation), time);
    return TRUE;
}

void GtkDropTarget::onLeave(GtkWidget*, GdkDragContext*, guint, gpointer data)
{
    auto* self = static_cast<GtkDropTarget*>(data);
    // One pending leave is enough, and after a drop has asked for its data the session must last
    // until they come.
    if (self->m_leaveSource || self->m_dropping)
        return;
    // For a drop the signals run leave, then drop. The drop sets m_dropping before this callback
    // runs, and the session is spared. The id is cleared first because returning G_SOURCE_REMOVE
    // destroys the source, and its number must not be removed again later.
    self->m_leaveSource = g_idle_add(+[](gpointer data) -> gboolean {
        auto* self = static_cast<GtkDropTarget*>(data);
        self->m_leaveSource = 0;
        if (!self->m_dropping)
            self->endSession();
        return G_SOURCE_REMOVE;
    }, self);
}

gboolean GtkDropTarget::onDrop(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer data)
{
    auto* self = static_cast<GtkDropTarget*>(data);
    // The session is looked up without session(), which would start a new one: a drop counts only
    // where motion has already begun the session.
    NSDraggingSession* session = self->m_context == context ? self->m_session.get() : nullptr;
    // Without a view under the pointer, or with no operation agreed, the drop is turned down. The
    // source still has to be told by gtk_drag_finish.
    if (!session || !session->target() || session->operation() == NSDragOperationNone) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        self->endSession();
        return TRUE;
    }
    // The first of the targets in the order taken that the drag offers.
    const std::vector<std::string> offered = OfferedTargets(context);
    for (const GtkTargetEntry& entry : kTargets) {
        if (std::find(offered.begin(), offered.end(), entry.target) == offered.end())
            continue;
        // Set before the request, since onReceived refuses data that arrive while the flag is
        // down. The request returns without the data, which come by the drag-data-received signal.
        self->m_dropping = true;
        gtk_drag_get_data(self->m_area, context, gdk_atom_intern(entry.target, FALSE), time);
        return TRUE;
    }
    gtk_drag_finish(context, FALSE, FALSE, time);
    self->endSession();
    return TRUE;
}

void GtkDropTarget::onReceived(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint info,
    guint time, gpointer data)
{
    auto* self = static_cast<GtkDropTarget*>(data);
    // Data for another context leave the current session alone; only their own drag is finished.
    if (!self->m_dropping || self->m_context != context || !self->m_session) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        return;
    }
    const gint length = gtk_selection_data_get_length(selection);
    const guchar* bytes = gtk_selection_data_get_data(selection);
    std::string type, value;
    // The length is negative when the source could not deliver, and is tested before the cast to
    // an unsigned size.
    if (bytes && length > 0 && size_t(length) <= kMaxBytes) {
        const std::string_view raw(reinterpret_cast<const char*>(bytes), size_t(length));
        switch (info) {
        case kUriList:
            // The first file of this machine that is a regular file, named
            // again as a URI of its resolved path.
            if (std::optional<std::string> uri = GTKDROP_FirstFileUri(raw)) {
                type = kFileUrl;
                value = std::move(*uri);
            }
            break;
        case kUtf8Text:
        case kUtf8String:
            // kMaxText is passed on as a limit to cut at, unlike kMaxBytes, above which a drop is
            // refused.
            if (std::optional<std::string> text = GTKDROP_Text(raw, kMaxText); text && !text->empty()) {
                type = kText;
                value = std::move(*text);
            }
            break;
        case kPng:
            type = "public.png";
            value.assign(raw);
            break;
        case kJpeg:
            type = "public.jpeg";
            value.assign(raw);
            break;
        }
    }
    // An empty type means that no case above accepted the data.
    if (type.empty()) {
        gtk_drag_finish(context, FALSE, FALSE, time);
        self->endSession();
        return;
    }
    NSPasteboard& pasteboard = self->m_session->draggingPasteboard();
    // Declared anew with the one type that arrived, as the types from the motion stage have no
    // data behind them.
    pasteboard.declareTypes({ type });
    pasteboard.setDataForType(std::move(value), type);
    // TRUE reports success; the FALSE after it tells the source not to delete its data.
    gtk_drag_finish(context, TRUE, FALSE, time);
    // The views take the drop at the run loop's next pass, outside GTK's
    // handlers.
    std::shared_ptr<NSDraggingSession> session(std::move(self->m_session));
    // The session has been moved out by now, so this clears only the context and the flag. The
    // shared pointer lets the deferred lambda be copied and keeps the session alive until perform
    // has run.
    self->endSession();
    self->m_presenter.defer([session] { session->perform(); });
}
