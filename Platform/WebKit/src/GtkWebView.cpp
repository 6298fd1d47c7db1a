/*
 * Drives a WebKitGTK view and turns its signals into calls on the program's client. Impl holds the
 * engine objects and is the data pointer of the signal handlers. When the engine reports a load
 * finished, the page's source is fetched first, and only then does the client hear of the end.
 * Requests that end later carry a weak pointer to Impl's alive flag, so an answer that outlives
 * the view is dropped. Events arrive while the default GLib main context runs, which Pump does one
 * iteration at a time. Without TN_HAVE_WEBKITGTK the methods are stubs with empty answers.
 */
#include "WebKit/GtkWebView.h"

#include "WebKit/IPlatformWebViewClient.h"

#ifdef TN_HAVE_WEBKITGTK

#include <cairo-pdf.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cstdio>

namespace Vireo {

namespace {

// The lambda takes an unsigned char because tolower is undefined for negative values, which bytes
// above 127 can be as plain char.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Turns a C string that may be null into a std::string, which cannot be built from null. It copies
// and does not free, so the caller still owns what it passed.
std::string Text(const char* s)
{
    return s ? s : "";
}

// Cairo's stream writer calls this for each chunk, so the bytes must be appended, never assigned.
// The closure is the WebBytes to fill and must live until the surface is finished.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<WebBytes*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Translates an engine error to the program's domains and codes. Cancellation becomes -999 and an
// interrupted load 102, the numbers FakeWebView also sends, so a client can treat both views
// alike. Errors not matched below keep the network domain and the engine's code; a null error
// gives code 0 and no text.
WebLoadError ErrorOf(const GError* error)
{
    WebLoadError e;
    e.code = error ? error->code : 0;
    e.message = error && error->message ? error->message : "";
    if (!error)
        return e;
    // Error codes repeat between GLib domains, so a code means something only once its domain has
    // matched.
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED) {
        e.domain = WebLoadError::kCancelled;
        e.code = -999;
    } else if (error->domain == WEBKIT_POLICY_ERROR) {
        e.domain = WebLoadError::kPolicy;
        if (error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)
            e.code = 102;
    } else if (error->domain == WEBKIT_PLUGIN_ERROR) {
        e.domain = WebLoadError::kPlugin;
        e.code = 203;
    } else if (error->domain == WEBKIT_DOWNLOAD_ERROR) {
        e.domain = WebLoadError::kDownload;
    }
    return e;
}

// Runs a function body in the page with its arguments, its answer unused.
void CallPageFunction(WebKitWebView* view, const char* body, GVariant* arguments)
{
    // The length -1 marks the body as ending at its null byte. The callback uses nothing of Impl,
    // so it needs no check that the view still lives.
    webkit_web_view_call_async_javascript_function(view, body, -1, arguments, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
            // The finish call hands over a reference to the value, or sets the error when the
            // script threw; either must be released even though nobody reads it.
            GError* error = nullptr;
            if (JSCValue* value
                = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error))
                g_object_unref(value);
            g_clear_error(&error);
        }, nullptr);
}

}

// State shared by the view's methods and the signal handlers, which hold its raw address. It lives
// on the heap and must neither move nor be freed while they are connected.
struct GtkWebView::Impl {
    // Owned: one reference, given back in the destructor.
    WebKitWebContext* context = nullptr;
    // Owned through the reference sunk in the constructor, so it stays valid even after the widget
    // is destroyed.
    WebKitWebView* view = nullptr;
    // Not owned and may be null, so handlers test it before each use.
    IPlatformWebViewClient* client = nullptr;
    // The settings as Configure keeps them, which can differ from those asked for.
    WebViewSettings settings;
    // The main resource's bytes; none from the start of a load until its source has been fetched.
    std::optional<std::string> document;
    // Bumped by every new load: a late answer of an older one is dropped.
    uint64_t generation = 0;
    // Alive while the view is; callbacks that end later check it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // Fetches the finished page's source and then tells the client that the load is over. Waiting
    // for the bytes means DocumentSource can already answer inside OnLoadFinished.
    void FetchDocument()
    {
        document.reset();
        // With no main resource there is nothing to wait for, so the end is reported at once and
        // the document stays none.
        WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
        if (!resource) {
            if (client)
                client->OnLoadFinished();
            return;
        }
        // What the callback needs, on the heap because a C function pointer cannot capture. The
        // generation is that of the load being fetched.
        struct Ask {
            Impl* impl;
            std::weak_ptr<bool> alive;
            uint64_t generation;
        };
        // Ownership passes to the callback, which takes it back into a unique_ptr.
        auto* ask = new Ask { this, alive, generation };
        webkit_web_resource_get_data(resource, nullptr, [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Ask> ask(static_cast<Ask*>(data));
            gsize length = 0;
            guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, nullptr);
            // The flag must be tested first, since impl dangles once it has expired. A fetch made
            // in generation 3 that answers after a new load raised it to 4 is dropped, and the
            // newer load reports its own end.
            if (!ask->alive.expired() && ask->generation == ask->impl->generation) {
                // A failed fetch leaves the document none, yet the end is still reported below.
                // The explicit length keeps null bytes in the content.
                if (bytes)
                    ask->impl->document = std::string(reinterpret_cast<const char*>(bytes), length);
                if (ask->impl->client)
                    ask->impl->client->OnLoadFinished();
            }
            // Runs for dropped answers too; g_free accepts null.
            g_free(bytes);
        }, ask);
    }

    // Follows the main frame's load. The client is told of start and commit here, but of the end
    // only through FetchDocument.
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        const std::string uri = Text(webkit_web_view_get_uri(view));
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            // Raised before the client hears of the start, so a fetch still pending for the last
            // page can no longer store its bytes.
            ++impl->generation;
            impl->document.reset();
            if (impl->client)
                impl->client->OnLoadStarted(uri);
            break;
        case WEBKIT_LOAD_COMMITTED:
            if (impl->client)
                impl->client->OnLoadCommitted(uri);
            break;
        case WEBKIT_LOAD_FINISHED:
            // The engine sends this event after a failed load as well, so the client gets its
            // finish call then too.
            impl->FetchDocument();
            break;
        default:
            break;
        }
    }

    // Reports the failure; every stage but the committed one counts as provisional. The finish
    // call follows from the engine's finished event.
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar*, GError* error, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        if (impl->client)
            impl->client->OnLoadFailed(ErrorOf(error), event != WEBKIT_LOAD_COMMITTED);
        // TRUE keeps the engine from showing an error page of its own.
        return TRUE;
    }

    // Answers a property change, which carries no value, so the progress is read from the view.
    static void OnProgress(GObject* view, GParamSpec*, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        if (impl->client)
            impl->client->OnProgress(webkit_web_view_get_estimated_load_progress(WEBKIT_WEB_VIEW(view)));
    }

    // Puts the engine's question to the client and settles it before returning. TRUE says it was
    // handled, so each path must have used, ignored or downloaded the decision.
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
        gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        // Without a client nothing may load, not even a page the program asked for.
        if (!impl->client) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        WebPolicy policy = WebPolicy::kIgnore;
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            WebKitNavigationAction* action
                = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            WebKitURIRequest* request = webkit_navigation_action_get_request(action);
            WebNavigationAction a;
            a.url = Text(webkit_uri_request_get_uri(request));
            a.newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
            policy = impl->client->DecideNavigation(a);
            // The client's answer is overruled: using the request would load it into a new view,
            // and none is made. The program acts on it inside DecideNavigation.
            if (a.newWindow)
                policy = WebPolicy::kIgnore;
        } else {
            WebKitResponsePolicyDecision* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            // Images, scripts and inner frames go through unasked; the client judges only the page
            // itself.
            if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) {
                webkit_policy_decision_use(decision);
                return TRUE;
            }
            WebKitURIResponse* r = webkit_response_policy_decision_get_response(response);
            WebResponseInfo info;
            info.url = Text(webkit_uri_response_get_uri(r));
            info.mimeType = Text(webkit_uri_response_get_mime_type(r));
            // Responses that did not come over HTTP may have no headers, and the map then stays
            // empty.
            if (SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(r)) {
                SoupMessageHeadersIter iter;
                soup_message_headers_iter_init(&iter, headers);
                const char *name = nullptr, *value = nullptr;
                // "Content-Type" is stored as "content-type". When a field repeats, the last value
                // replaces the earlier ones.
                while (soup_message_headers_iter_next(&iter, &name, &value))
                    info.headers[Lower(Text(name))] = Text(value);
            }
            policy = impl->client->DecideResponse(info);
        }
        switch (policy) {
        case WebPolicy::kUse: webkit_policy_decision_use(decision); break;
        case WebPolicy::kDownload: webkit_policy_decision_download(decision); break;
        case WebPolicy::kIgnore: webkit_policy_decision_ignore(decision); break;
        }
        return TRUE;
    }

    // Script dialogs block the page, so the client must answer within this call. TRUE suppresses
    // the engine's own dialog.
    static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        const std::string message = Text(webkit_script_dialog_get_message(dialog));
        switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            if (impl->client)
                impl->client->RunAlert(message);
            break;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            // Leaving a page is asked like any confirm. Without a client the answer is no.
            webkit_script_dialog_confirm_set_confirmed(dialog, impl->client && impl->client->RunConfirm(message));
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT: {
            const std::optional<std::string> text = impl->client
                ? impl->client->RunPrompt(message, Text(webkit_script_dialog_prompt_get_default_text(dialog)))
                : std::nullopt;
            // With no text set, the page's prompt call gives null, which is how a script sees a
            // cancelled prompt.
            if (text)
                webkit_script_dialog_prompt_set_text(dialog, text->c_str());
            break;
        }
        }
        return TRUE;
    }

    // Gives the page at most one file, even where it would accept several. With none, the request
    // must be cancelled explicitly.
    static gboolean OnFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        const std::optional<std::string> file = impl->client ? impl->client->ChooseFile() : std::nullopt;
        if (file) {
            // The engine reads the list up to its null entry.
            const gchar* files[] = { file->c_str(), nullptr };
            webkit_file_chooser_request_select_files(request, files);
        } else {
            webkit_file_chooser_request_cancel(request);
        }
        return TRUE;
    }

    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        // TRUE stops the engine's menu, so it appears only when the client has shown none.
        return impl->client && impl->client->HandleContextMenu();
    }

    static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data)
    {
        // No new views: the request goes to the program as a new window.
        auto* impl = static_cast<Impl*>(data);
        if (impl->client) {
            WebNavigationAction a;
            a.url = Text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
            a.newWindow = true;
            impl->client->DecideNavigation(a);
        }
        // Null refuses the window, so the script that asked gets none back.
        return nullptr;
    }

    // Asks the client where a download goes. Every path either sets a destination or cancels, and
    // TRUE stops other handlers from choosing one.
    static gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        WebKitURIRequest* request = webkit_download_get_request(download);
        const std::string url = Text(request ? webkit_uri_request_get_uri(request) : nullptr);
        const std::optional<std::string> path
            = impl->client ? impl->client->DownloadDestination(url, Text(suggested)) : std::nullopt;
        if (!path) {
            webkit_download_cancel(download);
            return TRUE;
        }
        // The engine takes the destination as a file URI. The conversion fails for a relative
        // path, and the download is then cancelled.
        gchar* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
        // Set before the destination, so a file already there makes the download fail instead of
        // being replaced.
        webkit_download_set_allow_overwrite(download, FALSE);
        if (uri)
            webkit_download_set_destination(download, uri);
        else
            webkit_download_cancel(download);
        g_free(uri);
        return TRUE;
    }

    // The first range of a "Range: bytes=a-b" header ("a-" to the end);
    // none for any other form, which is answered whole.
    static bool RequestedRange(WebKitURISchemeRequest* request, uint64_t& first, uint64_t& last)
    {
        SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
        const char* range = headers ? soup_message_headers_get_one(headers, "Range") : nullptr;
        // The 6 is the length of "bytes=", which is skipped below.
        if (!range || std::strncmp(range, "bytes=", 6) != 0)
            return false;
        const char* p = range + 6;
        char* end = nullptr;
        // strtoull would accept blanks or a sign, so a digit is required first. This also turns
        // away the suffix form "bytes=-500".
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        first = std::strtoull(p, &end, 10);
        if (*end != '-')
            return false;
        p = end + 1;
        // Stands for "to the end" when no second number follows: "bytes=100-" gives 100 and
        // UINT64_MAX, "bytes=100-199" gives 100 and 199.
        last = UINT64_MAX;
        if (std::isdigit(static_cast<unsigned char>(*p))) {
            last = std::strtoull(p, &end, 10);
            p = end;
        }
        // Only the end of the text or a comma may follow, so "bytes=0-99,200-299" gives 0 and 99
        // and the second range is ignored.
        return (*p == 0 || *p == ',') && last >= first;
    }

    // Answers a page's request for stored content with bytes from the client, whole or as a range.
    // The request is settled before returning, with an error or a response.
    static void OnContentRequest(WebKitURISchemeRequest* request, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        std::string name = Text(webkit_uri_scheme_request_get_path(request));
        // The client knows names without the leading slash: "/clip.mp4" becomes "clip.mp4".
        if (!name.empty() && name[0] == '/')
            name.erase(0, 1);
        WebBytes bytes;
        std::string type;
        uint64_t first = 0, last = UINT64_MAX, size = 0;
        const bool ranged = RequestedRange(request, first, last);
        // Both ends are included, so 100 to 199 is 100 bytes. The open end is kept apart because
        // adding 1 to 0 through UINT64_MAX would wrap to 0.
        const uint64_t length = last == UINT64_MAX ? UINT64_MAX : last - first + 1;
        // The client call must come before the size test, since it is what fills in size. A range
        // starting at or past the end gets the same error as an unknown file.
        if (!impl->client || !impl->client->ProvideContentRange(name, first, length, bytes, type, size)
            || (ranged && first >= size && size > 0)) {
            GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
            webkit_uri_scheme_request_finish_error(request, error);
            g_error_free(error);
            return;
        }
        // Copies the bytes, which matters because the engine may read the stream after this
        // function and its vector are gone.
        GBytes* content = g_bytes_new(bytes.data(), bytes.size());
        GInputStream* stream = g_memory_input_stream_new_from_bytes(content);
        WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(bytes.size()));
        webkit_uri_scheme_response_set_content_type(response, type.c_str());
        // Players ask for ranges; each answer says which range of how much.
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Accept-Ranges", "bytes");
        if (ranged) {
            // The end is counted from the bytes served, not those asked for, and is inclusive:
            // asking 100-199 of a 150-byte file gives 50 bytes and "bytes 100-149/150".
            const std::string range = "bytes " + std::to_string(first) + "-" + std::to_string(first + bytes.size() - (bytes.empty() ? 0 : 1))
                + "/" + std::to_string(size);
            soup_message_headers_append(headers, "Content-Range", range.c_str());
            // Status 206 tells the player it got a part; without a range the default status
            // stands.
            webkit_uri_scheme_response_set_status(response, 206, "Partial Content");
        }
        // The response takes ownership of the headers, so they are not freed below.
        webkit_uri_scheme_response_set_http_headers(response, headers);
        webkit_uri_scheme_request_finish_with_response(request, response);
        // These drop only this function's own references; the request keeps what it still needs.
        g_object_unref(response);
        g_object_unref(stream);
        g_bytes_unref(content);
    }

    // Reports a download and arranges for its destination to be asked. The signal comes from the
    // context, which belongs to this view alone.
    static void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data)
    {
        auto* impl = static_cast<Impl*>(data);
        WebKitURIRequest* request = webkit_download_get_request(download);
        if (impl->client)
            impl->client->OnDownloadStarted(Text(request ? webkit_uri_request_get_uri(request) : nullptr));
        // The destination signal belongs to the download object, so it can be connected only now
        // that one exists.
        g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), impl);
    }
};

// GTK is set up on the first call and the result kept, so a display opened later does not change
// the answer. This has to run before any view is made.
bool GtkWebView::Available()
{
    static const bool available = gtk_init_check(nullptr, nullptr);
    return available;
}

// Builds the context, then the view in it, then connects the signals, and applies the default
// settings last. Impl's address is handed out as callback data throughout.
GtkWebView::GtkWebView()
    : m_impl(std::make_unique<Impl>())
{
    Impl& i = *m_impl;
    // An ephemeral context keeps cookies, storage and cache off the disk.
    i.context = webkit_web_context_new_ephemeral();
    webkit_web_context_set_cache_model(i.context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Stored content reaches pages through a scheme of the program's own.
    webkit_web_context_register_uri_scheme(i.context, "tn-content", Impl::OnContentRequest, &i, nullptr);
    // Lets pages of other origins reach the scheme by requests that are subject to cross-origin
    // checks.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(webkit_web_context_get_security_manager(i.context), "tn-content");
    i.view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(i.context));
    // A new widget's reference is floating; sinking it makes it this object's own, matched by the
    // unref in the destructor.
    g_object_ref_sink(i.view);
    // Pages are drawn without GL, which many displays (and virtual ones) lack.
    webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(i.view), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(i.view, "load-changed", G_CALLBACK(Impl::OnLoadChanged), &i);
    g_signal_connect(i.view, "load-failed", G_CALLBACK(Impl::OnLoadFailed), &i);
    g_signal_connect(i.view, "notify::estimated-load-progress", G_CALLBACK(Impl::OnProgress), &i);
    g_signal_connect(i.view, "decide-policy", G_CALLBACK(Impl::OnDecidePolicy), &i);
    g_signal_connect(i.view, "script-dialog", G_CALLBACK(Impl::OnScriptDialog), &i);
    g_signal_connect(i.view, "run-file-chooser", G_CALLBACK(Impl::OnFileChooser), &i);
    g_signal_connect(i.view, "context-menu", G_CALLBACK(Impl::OnContextMenu), &i);
    g_signal_connect(i.view, "create", G_CALLBACK(Impl::OnCreate), &i);
    // Downloads are announced on the context, not on the view.
    g_signal_connect(i.context, "download-started", G_CALLBACK(Impl::OnDownloadStarted), &i);
    // Needs the view to exist, as the settings object is taken from it.
    Configure(i.settings);
}

// Takes the view down in a fixed order: late answers are cut off, handlers disconnected, the
// engine stopped, references released and leftover events run.
GtkWebView::~GtkWebView()
{
    Impl& i = *m_impl;
    *i.alive = false;
    // This is the only strong reference, so pending requests find their weak pointer expired from
    // here on.
    i.alive.reset();
    i.client = nullptr;
    // Must come before the load is stopped, which would otherwise signal a failure into an Impl
    // that is going away.
    g_signal_handlers_disconnect_by_data(i.view, &i);
    g_signal_handlers_disconnect_by_data(i.context, &i);
    webkit_web_view_stop_loading(i.view);
    webkit_web_view_terminate_web_process(i.view);
    // Destroying takes the widget out of its parent; the object itself lasts until the unref
    // below.
    gtk_widget_destroy(GTK_WIDGET(i.view));
    g_object_unref(i.view);
    g_object_unref(i.context);
    // Runs what is already pending, so cancelled requests can free their Ask while Impl still
    // exists. This is the default context, so other sources' events run here too.
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
}

// The client is borrowed: it must outlive the view, or be replaced by null first. Past events are
// not sent again to a new one.
void GtkWebView::SetClient(IPlatformWebViewClient* client)
{
    m_impl->client = client;
}

// Can be called again at any time; the constructor does so with the defaults. GetSettings gives
// back what is kept here, so plug-ins asked for as true read as false.
void GtkWebView::Configure(const WebViewSettings& settings)
{
    m_impl->settings = settings;
    // Plug-ins and file access stay off whatever is asked.
    m_impl->settings.plugins = false;
    m_impl->settings.fileAccessFromFileURLs = false;
    m_impl->settings.universalAccessFromFileURLs = false;
    // Belongs to the view and is not released here.
    WebKitSettings* s = webkit_web_view_get_settings(m_impl->view);
    webkit_settings_set_enable_javascript(s, settings.javaScript);
    webkit_settings_set_allow_file_access_from_file_urls(s, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(s, FALSE);
    // No new view is ever made: a window a page opens goes to the program as a
    // new-window request, which the opener's rules decide.
    webkit_settings_set_javascript_can_open_windows_automatically(s, TRUE);
    webkit_settings_set_enable_developer_extras(s, FALSE);
    // An empty name leaves the user agent as it is, including one set by an earlier call.
    if (!settings.applicationName.empty())
        webkit_settings_set_user_agent_with_application_details(s, settings.applicationName.c_str(), nullptr);
}

const WebViewSettings& GtkWebView::GetSettings() const
{
    return m_impl->settings;
}

// Only starts the load and returns; the client hears of its course while the event loop runs.
void GtkWebView::LoadURL(const std::string& url)
{
    webkit_web_view_load_uri(m_impl->view, url.c_str());
}

void GtkWebView::LoadData(const WebBytes& data, const std::string& mimeType, const std::string& encoding,
    const std::string& baseURL)
{
    // The bytes are copied, so the caller's vector need not outlive the call.
    GBytes* bytes = g_bytes_new(data.data(), data.size());
    // With null the engine takes the text as UTF-8 and the base as the blank page.
    webkit_web_view_load_bytes(m_impl->view, bytes, mimeType.c_str(), encoding.empty() ? nullptr : encoding.c_str(),
        baseURL.empty() ? nullptr : baseURL.c_str());
    g_bytes_unref(bytes);
}

bool GtkWebView::IsLoading() const { return webkit_web_view_is_loading(m_impl->view); }
double GtkWebView::EstimatedProgress() const { return webkit_web_view_get_estimated_load_progress(m_impl->view); }
// The client hears of the stop through load-failed, where the cancellation becomes -999.
void GtkWebView::StopLoading() { webkit_web_view_stop_loading(m_impl->view); }
void GtkWebView::Reload() { webkit_web_view_reload(m_impl->view); }

bool GtkWebView::CanShowMIMEType(const std::string& mimeType) const
{
    return webkit_web_view_can_show_mime_type(m_impl->view, mimeType.c_str());
}

// The engine has no URL before the first load; Text turns that null into an empty string.
std::string GtkWebView::MainFrameURL() const { return Text(webkit_web_view_get_uri(m_impl->view)); }
bool GtkWebView::CanGoBack() const { return webkit_web_view_can_go_back(m_impl->view); }
bool GtkWebView::CanGoForward() const { return webkit_web_view_can_go_forward(m_impl->view); }
void GtkWebView::GoBack() { webkit_web_view_go_back(m_impl->view); }
void GtkWebView::GoForward() { webkit_web_view_go_forward(m_impl->view); }

bool GtkWebView::HasCurrentItem() const
{
    return webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(m_impl->view)) != nullptr;
}

std::string GtkWebView::CurrentItemURL() const
{
    // Borrowed from the engine's list, so it is not released.
    WebKitBackForwardListItem* item
        = webkit_back_forward_list_get_current_item(webkit_web_view_get_back_forward_list(m_impl->view));
    return item ? Text(webkit_back_forward_list_item_get_uri(item)) : std::string();
}

// The engine's list moves only with a load; the blank page's item stays.
void GtkWebView::StepBackInList() {}
void GtkWebView::ClearHistory() {}

// Gives the source as it arrived, without decoding it. Changes made by scripts or by SetPageStyle
// do not show.
std::optional<std::string> GtkWebView::DocumentSource() const
{
    return m_impl->document;
}

// Packs the arguments as JSON, has the page look the function up by name, and turns its answer
// into a WebScriptValue. A name that is no function answers undefined; a script that throws
// answers none. The done callback runs later from the event loop, and not at all if the view goes
// first.
void GtkWebView::CallFunction(const std::string& name, const std::vector<std::string>& args,
    std::function<void(std::optional<WebScriptValue>)> done)
{
    // The arguments travel as one JSON text: the engine takes no lists.
    std::string json = "[";
    for (size_t i = 0; i < args.size(); ++i) {
        json += i ? ",\"" : "\"";
        for (unsigned char c : args[i]) {
            // Quotes and backslashes would end or bend the JSON string. An argument a"b becomes
            // "a\"b".
            if (c == '"' || c == '\\') {
                json += '\\';
                json += char(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                json += escaped;
            } else {
                // Bytes of 0x80 and above pass unchanged, so arguments must be valid UTF-8, which
                // GVariant strings require.
                json += char(c);
            }
        }
        json += '"';
    }
    json += "]";
    GVariantBuilder dict;
    g_variant_builder_init(&dict, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&dict, "{sv}", "name", g_variant_new_string(name.c_str()));
    g_variant_builder_add(&dict, "{sv}", "args", g_variant_new_string(json.c_str()));
    // The dictionary's keys become the body's variables. As name and args arrive as values, no
    // text from the caller is run as script.
    static const char kBody[]
        = "const f = window[name]; return typeof f === 'function' ? f.apply(window, JSON.parse(args)) : undefined;";
    struct Ask {
        std::function<void(std::optional<WebScriptValue>)> done;
        std::weak_ptr<bool> alive;
    };
    auto* ask = new Ask { std::move(done), m_impl->alive };
    // The null world name selects the page's own script world; in another one, window would not
    // show the page's functions.
    webkit_web_view_call_async_javascript_function(m_impl->view, kBody, -1, g_variant_builder_end(&dict), nullptr,
        nullptr, nullptr, [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Ask> ask(static_cast<Ask*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
            g_clear_error(&error);
            // The value is released even when the view is gone; returning without that would leak
            // it.
            if (ask->alive.expired()) {
                if (value)
                    g_object_unref(value);
                return;
            }
            std::optional<WebScriptValue> out;
            if (value) {
                WebScriptValue v;
                // The kinds are tested from the specific to the general, and what matches none of
                // them, an array for instance, is an object.
                if (jsc_value_is_string(value)) {
                    v.kind = WebScriptValue::kString;
                    gchar* text = jsc_value_to_string(value);
                    v.text = Text(text);
                    // jsc_value_to_string allocates a new string, and Text has already copied it.
                    g_free(text);
                } else if (jsc_value_is_number(value)) {
                    v.kind = WebScriptValue::kNumber;
                    v.number = jsc_value_to_double(value);
                } else if (jsc_value_is_boolean(value)) {
                    v.kind = WebScriptValue::kBoolean;
                } else if (jsc_value_is_undefined(value) || jsc_value_is_null(value)) {
                    // A null from the page is reported as undefined, still distinct from none,
                    // which means that the call failed.
                    v.kind = WebScriptValue::kUndefined;
                } else {
                    v.kind = WebScriptValue::kObject;
                }
                out = v;
                g_object_unref(value);
            }
            ask->done(out);
        }, ask);
}

void GtkWebView::SetPageStyle(const std::string& css)
{
    // The text is an argument, never part of the script.
    GVariantBuilder dict;
    g_variant_builder_init(&dict, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&dict, "{sv}", "css", g_variant_new_string(css.c_str()));
    // textContent takes the text literally, so a "</style>" in the CSS cannot close the element
    // and add markup.
    static const char kBody[] = "const s = document.getElementsByTagName('style')[0]; if (s) s.textContent = css; return !!s;";
    CallPageFunction(m_impl->view, kBody, g_variant_builder_end(&dict));
}

// Focuses the widget, then for 1 or -1 has the page focus its own first or last element. The
// second step ends later, and a page with no such element keeps the focus on the view.
void GtkWebView::FocusPage(int direction)
{
    GtkWidget* widget = GTK_WIDGET(m_impl->view);
    // Comes first, because an element focused in the page receives keys only while the widget has
    // the toolkit's focus.
    gtk_widget_grab_focus(widget);
    if (direction == 0)
        return;
    // The page's first or last element in its Tab order: positive tab indexes
    // first, in their order, then the rest in the document's order.
    GVariantBuilder dict;
    g_variant_builder_init(&dict, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&dict, "{sv}", "direction", g_variant_new_string(direction > 0 ? "forward" : "backward"));
    // Elements that are disabled, not rendered or have a negative tab index are left out. Tab
    // indexes 0, 2, 1 are ordered 1, 2, 0, so forward takes the 1 and backward the 0.
    static const char kBody[]
        = "const all = Array.from(document.querySelectorAll('a[href], area[href], button, input, select, textarea, "
          "iframe, [tabindex], [contenteditable]')).filter(e => e.tabIndex >= 0 && !e.disabled && "
          "e.getClientRects().length > 0);"
          "const ordered = all.filter(e => e.tabIndex > 0).sort((a, b) => a.tabIndex - b.tabIndex)"
          ".concat(all.filter(e => e.tabIndex === 0));"
          "const e = direction === 'forward' ? ordered[0] : ordered[ordered.length - 1]; if (e) e.focus(); return !!e;";
    CallPageFunction(m_impl->view, kBody, g_variant_builder_end(&dict));
}

// Reads the state the engine last reported. The object belongs to the view, and without one
// nothing is allowed.
WebEditState GtkWebView::GetEditState() const
{
    WebKitEditorState* state = webkit_web_view_get_editor_state(m_impl->view);
    if (!state)
        return {};
    return { bool(webkit_editor_state_is_cut_available(state)), bool(webkit_editor_state_is_copy_available(state)),
        bool(webkit_editor_state_is_paste_available(state)) };
}

void GtkWebView::ExecuteEdit(WebEditCommand command)
{
    const char* name = WEBKIT_EDITING_COMMAND_COPY;
    switch (command) {
    case WebEditCommand::kCut: name = WEBKIT_EDITING_COMMAND_CUT; break;
    case WebEditCommand::kCopy: name = WEBKIT_EDITING_COMMAND_COPY; break;
    case WebEditCommand::kPaste: name = WEBKIT_EDITING_COMMAND_PASTE; break;
    case WebEditCommand::kSelectAll: name = WEBKIT_EDITING_COMMAND_SELECT_ALL; break;
    // Given as the editor's own command name in plain text, where the others use the library's
    // constants.
    case WebEditCommand::kDelete: name = "Delete"; break;
    }
    webkit_web_view_execute_editing_command(m_impl->view, name);
}

// Takes the visible part of the page and encodes it as PNG or PDF once the engine delivers it. An
// empty answer means that no picture was made; if the view is gone, done is not called.
void GtkWebView::Snapshot(bool asPDF, int width, int height, std::function<void(std::optional<WebBytes>)> done)
{
    struct Ask {
        std::function<void(std::optional<WebBytes>)> done;
        std::weak_ptr<bool> alive;
        bool pdf;
        // Used for the PDF page, in points.
        int width, height;
    };
    auto* ask = new Ask { std::move(done), m_impl->alive, asPDF, width, height };
    webkit_web_view_get_snapshot(m_impl->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Ask> ask(static_cast<Ask*>(data));
            cairo_surface_t* shot = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            // Only the picture is released here; the callback may refer to things that went with
            // the view.
            if (ask->alive.expired()) {
                if (shot)
                    cairo_surface_destroy(shot);
                return;
            }
            std::optional<WebBytes> out;
            if (shot) {
                WebBytes bytes;
                if (ask->pdf) {
                    // The page is written through AppendBytes into the local vector, with the
                    // picture drawn unscaled from the top left corner.
                    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, ask->width, ask->height);
                    cairo_t* cr = cairo_create(pdf);
                    cairo_set_source_surface(cr, shot, 0, 0);
                    cairo_paint(cr);
                    cairo_destroy(cr);
                    // Finishing writes the rest of the PDF, so bytes is complete only after this.
                    cairo_surface_finish(pdf);
                    cairo_surface_destroy(pdf);
                } else {
                    cairo_surface_write_to_png_stream(shot, AppendBytes, &bytes);
                }
                // If the encoder wrote nothing, the answer stays none and is not an empty picture.
                if (!bytes.empty())
                    out = std::move(bytes);
                cairo_surface_destroy(shot);
            }
            ask->done(out);
        }, ask);
}

// Builds a GDK button event and gives it to GTK, which handles it before this returns. Types 1 and
// 2 become button 1, 3 and 4 button 3, 25 and 26 button 2.
void GtkWebView::SendMouse(const WebMouseEvent& e)
{
    GtkWidget* widget = GTK_WIDGET(m_impl->view);
    GdkWindow* window = gtk_widget_get_window(widget);
    // A widget has no window until it is realized, and the event is then dropped.
    if (!window)
        return;
    const bool down = e.type == 1 || e.type == 3 || e.type == 25;
    GdkEvent* event = gdk_event_new(down ? GDK_BUTTON_PRESS : GDK_BUTTON_RELEASE);
    // gdk_event_free releases the event's window, so the event needs a reference of its own.
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = e.x;
    event->button.y = e.y;
    // Passed on unchanged, so the modifiers must already be GDK state bits.
    event->button.state = e.modifiers;
    event->button.button = e.type == 1 || e.type == 2 ? 1 : e.type == 3 || e.type == 4 ? 3 : 2;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    // GTK expects pointer events to name their device; the default seat's pointer stands in as the
    // source.
    gdk_event_set_device(event, seat ? gdk_seat_get_pointer(seat) : nullptr);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Sets the least size the widget asks for; its container decides what it really gets.
void GtkWebView::Resize(int width, int height)
{
    gtk_widget_set_size_request(GTK_WIDGET(m_impl->view), width, height);
}

// The pointer is borrowed and ends with this object; a caller that keeps it longer must take its
// own reference.
void* GtkWebView::NativeWidget() const
{
    return m_impl->view;
}

// Handles at most one round of ready events and returns at once if there are none, so callers must
// pump repeatedly to finish a load. Other sources on the default context are served as well.
void GtkWebView::Pump()
{
    g_main_context_iteration(nullptr, FALSE);
}

}

#else

namespace Vireo {

// Built without the engine: no view is ever made.
struct GtkWebView::Impl {};
bool GtkWebView::Available() { return false; }
// m_impl stays null in this build, so none of these methods may touch it.
GtkWebView::GtkWebView() = default;
GtkWebView::~GtkWebView() = default;
void GtkWebView::SetClient(IPlatformWebViewClient*) {}
void GtkWebView::Configure(const WebViewSettings&) {}
// A reference has to be returned, so one constant default object serves all views.
const WebViewSettings& GtkWebView::GetSettings() const { static const WebViewSettings s; return s; }
void GtkWebView::LoadURL(const std::string&) {}
void GtkWebView::LoadData(const WebBytes&, const std::string&, const std::string&, const std::string&) {}
bool GtkWebView::IsLoading() const { return false; }
double GtkWebView::EstimatedProgress() const { return 0; }
void GtkWebView::StopLoading() {}
void GtkWebView::Reload() {}
bool GtkWebView::CanShowMIMEType(const std::string&) const { return false; }
std::string GtkWebView::MainFrameURL() const { return {}; }
bool GtkWebView::CanGoBack() const { return false; }
bool GtkWebView::CanGoForward() const { return false; }
void GtkWebView::GoBack() {}
void GtkWebView::GoForward() {}
bool GtkWebView::HasCurrentItem() const { return false; }
std::string GtkWebView::CurrentItemURL() const { return {}; }
void GtkWebView::StepBackInList() {}
void GtkWebView::ClearHistory() {}
std::optional<std::string> GtkWebView::DocumentSource() const { return std::nullopt; }
// Answers none within the call itself, so a caller waiting for done is not left hanging; with the
// engine the answer comes from the event loop.
void GtkWebView::CallFunction(const std::string&, const std::vector<std::string>&,
    std::function<void(std::optional<WebScriptValue>)> done) { done(std::nullopt); }
void GtkWebView::SetPageStyle(const std::string&) {}
void GtkWebView::FocusPage(int) {}
WebEditState GtkWebView::GetEditState() const { return {}; }
void GtkWebView::ExecuteEdit(WebEditCommand) {}
// Like CallFunction, answers before it returns.
void GtkWebView::Snapshot(bool, int, int, std::function<void(std::optional<WebBytes>)> done) { done(std::nullopt); }
void GtkWebView::SendMouse(const WebMouseEvent&) {}
void GtkWebView::Resize(int, int) {}
void* GtkWebView::NativeWidget() const { return nullptr; }
void GtkWebView::Pump() {}

}

#endif
