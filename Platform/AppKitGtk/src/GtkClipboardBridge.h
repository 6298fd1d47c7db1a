#pragma once

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

// The general pasteboard and the desktop's clipboard, for the types that
// have a MIME form: text, RTF, PNG, TIFF, PDF and a file URL (of another
// program's file list, its first local regular file). What the program
// copies is offered to other programs (read from the pasteboard when they
// ask); what another program copies is fetched, without waiting, into the
// pasteboard, which it replaces even when none of it is usable; a read of
// the pasteboard waits for a fetch under way.
class GtkClipboardBridge {
public:
    GtkClipboardBridge();
    ~GtkClipboardBridge();
    GtkClipboardBridge(const GtkClipboardBridge&) = delete;
    GtkClipboardBridge& operator=(const GtkClipboardBridge&) = delete;

    // The pasteboard was written: it is offered at the next flush, so a
    // declaration and the data written after it are offered together.
    void pasteboardDidChange();
    void flush();
    // Waits, a short while at most, for what another program copied to
    // arrive, so a paste right after the copy gets it.
    void settle();

    // The pasteboard type of a MIME type, or empty; and back.
    static std::string pasteboardType(const std::string& mimeType);
    static std::vector<std::string> mimeTypes(const std::string& pasteboardType);

private:
    static void onOwnerChange(GtkClipboard*, GdkEvent*, gpointer self);
    static void onTargets(GtkClipboard*, GdkAtom* atoms, gint count, gpointer generation);
    static void onContents(GtkClipboard*, GtkSelectionData* data, gpointer generation);
    static void onText(GtkClipboard*, const gchar* text, gpointer generation);
    static void provide(GtkClipboard*, GtkSelectionData* data, guint info, gpointer owner);
    static void cleared(GtkClipboard*, gpointer owner);
    void fetch();
    void received(const std::string& type, const char* bytes, size_t length);

    GtkClipboard* m_clipboard = nullptr;
    GObject* m_owner = nullptr;
    bool m_changed = false;
    bool m_importing = false;
    // Replies to an older fetch are dropped.
    unsigned m_generation = 0;
    int m_awaiting = 0;
    // A fetch is under way (its targets or data have not all come).
    bool m_pending = false;
    bool m_settling = false;
    std::vector<std::string> m_fetchedTypes;
    std::map<std::string, std::string> m_fetched;
};
