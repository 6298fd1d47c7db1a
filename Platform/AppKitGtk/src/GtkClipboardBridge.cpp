/*
 * Keeps the general pasteboard and the GTK clipboard in step, in both directions. Outward, a write
 * to the pasteboard only sets a flag; flush then offers the type names, and provide reads the
 * bytes when another program asks. Inward, a change of owner starts fetch, whose replies pass
 * through onTargets, then onText or onContents, and gather in received, which writes the
 * pasteboard once the last has come. A generation number ties replies to their fetch, and
 * m_importing marks the bridge's own writes.
 */
#include "GtkClipboardBridge.h"

#include "AppKitGtk/GtkDropData.h"

#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// Clipboard data from other programs beyond this are not taken.
constexpr size_t kMaxBytes = size_t(64) << 20;
// How long a read of the pasteboard waits for another program's data.
constexpr guint kSettleMilliseconds = 1000;
// The pasteboard type of a file URL ("furl").
constexpr char kFileUrl[] = "public.file-url";

// One row per pairing, so a pasteboard type may appear more than once. Row order decides which
// form is requested when a program offers several.
struct MimeType {
    const char* pasteboardType;
    const char* mime;
};

// Preferred form first.
constexpr MimeType kMimeTypes[] = {
    { NSRTFPboardType, "text/rtf" },
    { NSRTFPboardType, "application/rtf" },
    { NSPNGPboardType, "image/png" },
    { NSTIFFPboardType, "image/tiff" },
    { NSPDFPboardType, "application/pdf" },
    // Of a copied list only the first file of this machine that is a
    // regular file is taken.
    { kFileUrl, "text/uri-list" },
};

// These numbers are attached to the offered targets in flush and come back as info in provide,
// where they separate text, which GTK converts, from raw bytes.
constexpr guint kTextInfo = 1;
constexpr guint kDataInfo = 2;

NSPasteboard& General() { return NSPasteboard::pasteboardWithName(NSGeneralPboard); }

// The live bridge: GTK may answer a request after its bridge has gone.
GtkClipboardBridge* gLive = nullptr;
GtkClipboardBridge* Bridge() { return gLive; }

gboolean MarkExpired(gpointer expired)
{
    *static_cast<bool*>(expired) = true;
    return G_SOURCE_REMOVE;
}

}

std::string GtkClipboardBridge::pasteboardType(const std::string& mimeType)
{
    for (const MimeType& m : kMimeTypes) {
        if (mimeType == m.mime)
            return m.pasteboardType;
    }
    return {};
}

// Text has no row in the table and gives an empty list, which is why flush treats it separately.
// RTF gives two names, text/rtf first.
std::vector<std::string> GtkClipboardBridge::mimeTypes(const std::string& pasteboardType)
{
    std::vector<std::string> out;
    for (const MimeType& m : kMimeTypes) {
        if (pasteboardType == m.pasteboardType)
            out.emplace_back(m.mime);
    }
    return out;
}

// The plain GObject holds no data; it is an identity by which the bridge recognises its own offer.
// The closing fetch brings in what was on the clipboard before the bridge existed.
GtkClipboardBridge::GtkClipboardBridge()
    : m_clipboard(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD))
    , m_owner(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)))
{
    gLive = this;
    g_signal_connect(m_clipboard, "owner-change", G_CALLBACK(&onOwnerChange), this);
    fetch();
}

// The handler is disconnected before the clear, so giving up the clipboard can't start a new
// fetch. Only the bridge's own offer is withdrawn, and the owner object is released after the last
// comparison with it.
GtkClipboardBridge::~GtkClipboardBridge()
{
    gLive = nullptr;
    g_signal_handlers_disconnect_by_data(m_clipboard, this);
    if (gtk_clipboard_get_owner(m_clipboard) == m_owner)
        gtk_clipboard_clear(m_clipboard);
    g_object_unref(m_owner);
}

void GtkClipboardBridge::pasteboardDidChange()
{
    // Writes made by an import are not the program's own; counting them would make the next flush
    // take the clipboard from the program that owns it.
    if (m_importing)
        return;
    m_changed = true;
    // What the program wrote is newer than a fetch still under way.
    ++m_generation;
    m_pending = false;
}

// Runs the main loop from inside a call, so other handlers may run meanwhile; m_settling makes a
// nested call return at once. After a timeout m_pending stays true, so a late reply is still
// accepted.
void GtkClipboardBridge::settle()
{
    if (!m_pending || m_settling)
        return;
    m_settling = true;
    bool expired = false;
    GSource* timeout = g_timeout_source_new(kSettleMilliseconds);
    g_source_set_callback(timeout, &MarkExpired, &expired, nullptr);
    g_source_attach(timeout, nullptr);
    // Each iteration may block, but the timeout source wakes it, so the loop ends even if no reply
    // comes.
    while (m_pending && !expired)
        g_main_context_iteration(nullptr, TRUE);
    // When the data arrives first the timeout is still attached, and it would later write to
    // expired, a local of this call.
    g_source_destroy(timeout);
    g_source_unref(timeout);
    m_settling = false;
}

void GtkClipboardBridge::flush()
{
    if (!m_changed)
        return;
    m_changed = false;
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    bool any = false;
    for (const std::string& type : General().types()) {
        if (type == NSStringPboardType) {
            gtk_target_list_add_text_targets(list, kTextInfo);
            any = true;
            continue;
        }
        for (const std::string& mime : mimeTypes(type)) {
            gtk_target_list_add(list, gdk_atom_intern(mime.c_str(), FALSE), 0, kDataInfo);
            any = true;
        }
    }
    if (any) {
        int count = 0;
        GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
        gtk_clipboard_set_with_owner(m_clipboard, targets, guint(count), &provide, &cleared, m_owner);
        // Nothing can be offered in the branch below, so an earlier offer is withdrawn, but
        // another program's clipboard is left alone.
        gtk_target_table_free(targets, count);
    } else if (gtk_clipboard_get_owner(m_clipboard) == m_owner) {
        gtk_clipboard_clear(m_clipboard);
    }
    gtk_target_list_unref(list);
}

void GtkClipboardBridge::provide(GtkClipboard*, GtkSelectionData* data, guint info, gpointer)
{
    NSPasteboard& board = General();
    if (info == kTextInfo) {
        if (const std::string* text = board.dataForType(NSStringPboardType))
            gtk_selection_data_set_text(data, text->data(), gint(text->size()));
        return;
    }
    gchar* mime = gdk_atom_name(gtk_selection_data_get_target(data));
    std::string type = pasteboardType(mime ? mime : "");
    g_free(mime);
    if (const std::string* bytes = type.empty() ? nullptr : board.dataForType(type)) {
        gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
            reinterpret_cast<const guchar*>(bytes->data()), gint(bytes->size()));
    }
}

void GtkClipboardBridge::cleared(GtkClipboard*, gpointer) {}

void GtkClipboardBridge::onOwnerChange(GtkClipboard* clipboard, GdkEvent*, gpointer data)
{
    auto* self = static_cast<GtkClipboardBridge*>(data);
    // The bridge's own offer raises this signal too; fetching then would import the program's own
    // data.
    if (gtk_clipboard_get_owner(clipboard) == self->m_owner)
        return;
    self->fetch();
}

// Raising the generation orphans earlier requests: if fetch 4 is waiting when fetch 5 starts,
// replies carrying 4 are dropped. The number travels instead of a pointer to the bridge, which may
// be gone by then.
void GtkClipboardBridge::fetch()
{
    ++m_generation;
    m_awaiting = 0;
    m_fetched.clear();
    m_fetchedTypes.clear();
    m_pending = true;
    gtk_clipboard_request_targets(m_clipboard, &onTargets, GUINT_TO_POINTER(m_generation));
}

void GtkClipboardBridge::onTargets(GtkClipboard* clipboard, GdkAtom* atoms, gint count, gpointer generation)
{
    GtkClipboardBridge* self = Bridge();
    if (!self || GPOINTER_TO_UINT(generation) != self->m_generation)
        return;
    // With no targets at all the wait ends and the pasteboard keeps its contents.
    if (!atoms || count <= 0) {
        self->m_pending = false;
        return;
    }
    if (gtk_targets_include_text(atoms, count)) {
        self->m_fetchedTypes.push_back(NSStringPboardType);
        ++self->m_awaiting;
        gtk_clipboard_request_text(clipboard, &onText, generation);
    }
    for (const MimeType& m : kMimeTypes) {
        std::string type = m.pasteboardType;
        // One form per type is enough: if both text/rtf and application/rtf are offered, only
        // text/rtf is requested.
        if (std::find(self->m_fetchedTypes.begin(), self->m_fetchedTypes.end(), type) != self->m_fetchedTypes.end())
            continue;
        GdkAtom wanted = gdk_atom_intern_static_string(m.mime);
        if (std::find(atoms, atoms + count, wanted) == atoms + count)
            continue;
        self->m_fetchedTypes.push_back(type);
        ++self->m_awaiting;
        gtk_clipboard_request_contents(clipboard, wanted, &onContents, generation);
    }
    // No reply will come to finish this fetch in received, so it is finished here with an empty
    // declaration.
    if (self->m_awaiting == 0) {
        self->m_pending = false;
        self->m_importing = true;
        General().declareTypes({});
        self->m_importing = false;
    }
}

void GtkClipboardBridge::onText(GtkClipboard*, const gchar* text, gpointer generation)
{
    GtkClipboardBridge* self = Bridge();
    if (!self || GPOINTER_TO_UINT(generation) != self->m_generation)
        return;
    // A failed request gives null text, yet it is passed on, because received must count every
    // reply.
    self->received(NSStringPboardType, text, text ? std::char_traits<char>::length(text) : 0);
}

void GtkClipboardBridge::onContents(GtkClipboard*, GtkSelectionData* data, gpointer generation)
{
    GtkClipboardBridge* self = Bridge();
    if (!self || GPOINTER_TO_UINT(generation) != self->m_generation)
        return;
    gchar* mime = data ? gdk_atom_name(gtk_selection_data_get_target(data)) : nullptr;
    std::string type = pasteboardType(mime ? mime : "");
    g_free(mime);
    gint length = data ? gtk_selection_data_get_length(data) : -1;
    const guchar* bytes = data ? gtk_selection_data_get_data(data) : nullptr;
    self->received(type, reinterpret_cast<const char*>(bytes), length > 0 && bytes ? size_t(length) : 0);
}

// Called once per request, failed or not. With three requests m_awaiting goes 3, 2, 1, 0, and only
// the last call goes on to write the pasteboard; a type whose data was refused is simply not
// declared.
void GtkClipboardBridge::received(const std::string& type, const char* bytes, size_t length)
{
    if (!type.empty() && bytes && length > 0 && length <= kMaxBytes) {
        if (type != kFileUrl)
            m_fetched[type].assign(bytes, length);
        else if (std::optional<std::string> uri = GTKDROP_FirstFileUri(std::string_view(bytes, length)))
            m_fetched[type] = std::move(*uri);
    }
    if (--m_awaiting > 0)
        return;
    m_pending = false;
    std::vector<std::string> types;
    // Walking the request order, not the map's sorted keys, keeps text first and the rest in table
    // order.
    for (const std::string& t : m_fetchedTypes) {
        if (m_fetched.count(t))
            types.push_back(t);
    }
    // Even with nothing usable the clipboard is another program's now: a
    // paste must not bring back what was copied before.
    m_importing = true;
    NSPasteboard& board = General();
    board.declareTypes(types);
    for (const std::string& t : types)
        board.setDataForType(std::move(m_fetched[t]), t);
    m_importing = false;
    m_fetched.clear();
}
