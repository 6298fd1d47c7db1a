/*
 * Runs a web page inside a document window: it queues loads, steps through the history, waits for
 * pages, and reads back the address, content, picture or script result. New addresses and data
 * pass through Schedule, which hands them to the web view from a zero-delay timer, so such a load
 * starts once the run loop turns. The waiting calls turn that loop themselves with RunEventsOnce
 * until they have their answer or the task is stopped. m_pendingLoad marks a load not yet handed
 * over, and m_scheduleGeneration makes older timers void. DownloadToLocalFile stands apart and
 * fetches with curl.
 */
#include "browse/PlatformWebViewerMac.h"

#include "DesignSurface/WebContainerContents.h"

#include "browse/TNWebDelegate.h"
#include "browse/TNWebView.h"

#include "dialogs/TNTaskHandler.h"
#include "docwindow/TNDocWindow.h"
#include "AppKit/NSApplication.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSRunLoop.h"
#include "AppKit/NSTimer.h"
#include "Lattice/IView.h"
#include "Plinth/Task.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Stratum/DBResource.h"
#include "WebKit/FakeWebView.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int32_t kWaitTask = 1289;

bool EqualsNoCase(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

Vireo::unistring Resource(int16_t list, int16_t index)
{
    return Vireo::DBResource::GetResourceString(list, index);
}

// The folder downloads from pages go to, private to the user: made for the
// first viewer, shared by those made while one lives, and removed when the
// last is gone unless it holds a download (rmdir takes only an empty folder).
std::shared_ptr<const std::string> SharedDownloadFolder()
{
    static std::weak_ptr<const std::string> shared;
    if (std::shared_ptr<const std::string> folder = shared.lock())
        return folder;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tn-downloads-XXXXXX";
    // mkdtemp writes the real name over the X's, so pattern holds the folder's path afterwards. On
    // failure the viewer gets an empty path, which is not stored in shared, so the next viewer
    // tries again.
    if (!::mkdtemp(pattern.data()))
        return std::make_shared<const std::string>();
    std::shared_ptr<const std::string> folder(new std::string(std::move(pattern)), [](const std::string* path) {
        ::rmdir(path->c_str());
        delete path;
    });
    shared = folder;
    return folder;
}

// Lets a unique_ptr free the curl handle on every way out of DownloadToLocalFile.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// What Receive has gathered so far, and whether it stopped because of the size limit.
struct Received {
    std::vector<uint8_t> bytes;
    bool tooLarge = false;
};

// Taking fewer bytes than curl offers makes it abort the transfer. The limit is checked before the
// bytes are added, so the buffer never grows past kDownloadMaxBytes.
size_t Receive(char* data, size_t size, size_t count, void* user)
{
    auto* received = static_cast<Received*>(user);
    const size_t n = size * count;
    if (received->bytes.size() + n > PlatformWebViewerMac::kDownloadMaxBytes) {
        received->tooLarge = true;
        return 0;
    }
    received->bytes.insert(received->bytes.end(), data, data + n);
    return n;
}

}

// Tells ReplayPostponedMouseEvent whether the button is still held. It answers false until another
// function is put in its place.
bool (*PlatformWebViewerMac::s_mouseButtonDown)() = [] { return false; };

void PlatformWebViewerMac::SetFocus(bool focus)
{
    if (!focus) {
        ELO_Instance::SetFocus(false);
        return;
    }
    if (HasFocus() || IsInactive())
        return;
    ELO_Instance::SetFocus(true);
    if (m_webView->IsLoading())
        return;
    // Entered by Tab the focus goes on into the page, else to the page itself.
    const NSEvent* event = NSApplication::sharedApplication().currentEvent();
    const bool tab = event && event->type() == NSEventTypeKeyDown && (event->keyCode() == 48 || event->characters() == "\t");
    const Vireo::ActiveObjectBase* active = m_docWindow ? m_docWindow->GetDataEntryModel().GetActiveObject() : nullptr;
    // Tab moves into the page unless a web container is already the active object. With Shift
    // held, the page is entered backwards.
    if (tab && m_docWindow && !(active && active->GetActiveKind() == Vireo::ActiveObjectBase::kActiveWebContainer))
        TabIntoWebViewer(!(event->modifierFlags() & NSEventModifierFlagShift));
    else if (!tab)
        m_webView->Platform().FocusPage(0);
}

// FocusPage takes 1 for forward and -1 for backward; SetFocus passes 0 when no Tab was pressed.
void PlatformWebViewerMac::TabIntoWebViewer(bool forward)
{
    m_webView->Platform().FocusPage(forward ? 1 : -1);
}

bool PlatformWebViewerMac::HasPostponedMouseEvent() const
{
    return m_webView->GetPostponedMouseEvent().has_value();
}

// The event passed in is only tested for null. What gets replayed is the mouse event the web view
// put aside earlier, at once or, during a load, after it.
void PlatformWebViewerMac::SendEvent(const void* event)
{
    if (!event || !IsActiveObject() || IsInactive() || !AllowsInteraction() || !m_webView->GetPostponedMouseEvent())
        return;
    if (m_webView->IsLoading())
        m_webView->ReplayPostponedAfterLoad();
    else
        ReplayPostponedMouseEvent();
}

void PlatformWebViewerMac::ReplayPostponedMouseEvent()
{
    // Held as a copy, because the web view's own one is cleared before this one is sent. Clearing
    // first also keeps the same click from being replayed twice if sending it leads back here.
    const std::optional<Vireo::WebMouseEvent> postponed = m_webView->GetPostponedMouseEvent();
    if (!IsActiveObject() || IsInactive() || !AllowsInteraction() || !postponed || m_webView->IsLoading()
        || m_webView->IsAtAboutBlank())
        return;
    m_webView->ClearPostponedMouseEvent();
    Vireo::IPlatformWebView& web = m_webView->Platform();
    web.SendMouse(*postponed);
    // If the button is still down, the real release is yet to come. Otherwise it has already
    // passed, and the page would be left with a press that never ends, so a release is made up
    // from the press.
    if (s_mouseButtonDown())
        return;
    Vireo::WebMouseEvent up = *postponed;
    // The release has to match the press: type 25 is followed by 26, 3 by 4, and any other by 2.
    up.type = postponed->type == 25 ? 26 : postponed->type == 3 ? 4 : 2;
    up.clickCount = 1;
    web.SendMouse(up);
}

void* PlatformWebViewerMac::GetNativeWindow() const
{
    return m_webView->Platform().NativeWidget();
}

// Returned by reference, so a caller can put in another factory. The change affects viewers built
// afterwards, since the constructor calls it once for each.
PlatformWebViewerMac::ViewFactory& PlatformWebViewerMac::Factory()
{
    static ViewFactory factory = [] { return std::make_unique<Vireo::FakeWebView>(); };
    return factory;
}

PlatformWebViewerMac::PlatformWebViewerMac()
    : m_webView(std::make_unique<TNWebView>(Factory()()))
    , m_delegate(std::make_unique<TNWebDelegate>())
{
}

PlatformWebViewerMac::~PlatformWebViewerMac()
{
    // A timer that is still waiting holds a plain pointer to this viewer. Giving up m_alive makes
    // the timer's weak pointer expire, so it returns without touching the viewer.
    ClearPendingLoad(true);
    *m_alive = false;
    m_alive.reset();
    m_webView->Platform().StopLoading();
    // The view, the viewer and the delegate point at one another, so the links are cut before any
    // of them is destroyed.
    m_webView->SetWebViewer(nullptr);
    m_webView->SetDelegate(nullptr);
    m_delegate->SetWebView(nullptr);
    InternalSetVisible(false);
}

int PlatformWebViewerMac::Init(Vireo::QuadChar type, uint16_t unused, const Vireo::ELO_Param& params)
{
    ELO_Instance::Init(type, unused, params);
    Vireo::WebViewSettings settings;
    // Pages may run scripts, but get no plugins, and a page opened from a file URL may not reach
    // other files or origins.
    settings.javaScript = true;
    settings.plugins = false;
    settings.fileAccessFromFileURLs = false;
    settings.universalAccessFromFileURLs = false;
    settings.applicationName = "TablinumNova";
    m_webView->Platform().Configure(settings);
    InternalSetVisible(false);
    m_webView->SetWebViewer(this);
    m_delegate->SetWebView(m_webView.get());
    // Holding the pointer keeps the folder in place for as long as this viewer lives. The path is
    // empty if the folder could not be made.
    m_downloadFolder = SharedDownloadFolder();
    m_delegate->SetDownloadPath(*m_downloadFolder);
    m_webView->SetDelegate(m_delegate.get());
    return 0;
}

// Only the newest call takes effect. If two loads are scheduled before the loop turns, with
// generations 1 and 2, the first timer finds 1 against 2 and returns, and the second one loads.
void PlatformWebViewerMac::Schedule(const std::shared_ptr<LoadDescriptor>& descriptor)
{
    const uint64_t generation = ++m_scheduleGeneration;
    const std::weak_ptr<bool> alive = m_alive;
    NSTimer::scheduledTimerWithTimeInterval(0, false, [this, descriptor, generation, alive](NSTimer&) {
        // alive has to be tested first, because m_scheduleGeneration is read through this.
        if (alive.expired() || generation != m_scheduleGeneration)
            return;
        m_webView->LoadThisNext(descriptor);
        m_pendingLoad.reset();
    });
    // Set at once, not when the timer fires, so that a DownloadWait begun right after this call
    // knows a load is outstanding.
    m_pendingLoad = descriptor;
    m_webView->SetDownloadInProgress();
}

void PlatformWebViewerMac::LoadURL(const std::string& url)
{
    ClearPendingLoad(true);
    Schedule(LoadDescriptor::ForURL(url));
}

void PlatformWebViewerMac::SetSource(const Vireo::DBData& source, bool load)
{
    // A container with a document stream is shown as HTML from memory, and the source text becomes
    // "about:content" in place of an address. Any other value is left to WebViewerCommon.
    const std::vector<uint8_t>* page = source.GetKind() == Vireo::DBData::Kind::kContainer
        ? source.GetBinary().GetStream(Vireo::DBBinaryData::Type(WebContainerPage::kDocumentStream))
        : nullptr;
    if (!page) {
        WebViewerCommon::SetSource(source, load);
        return;
    }
    // Marks a change when the viewer turns from another source to content, not when one content
    // replaces another.
    if (GetSourceText() != u"about:content")
        SetIsChanged(true);
    SetSourceText(u"about:content");
    if (load)
        LoadContent(page->data(), page->size(), "text/html", "utf-8", false);
}

bool PlatformWebViewerMac::RenewContentStyle(const std::string& page)
{
    // With a load queued, or with a source other than content, the page on show is not the one
    // whose style is to be renewed.
    if (m_pendingLoad || GetSourceText() != u"about:content")
        return false;
    return m_webView->RenewContentStyle(page);
}

void PlatformWebViewerMac::LoadSource(const Vireo::unistring& url)
{
    LoadURL(url.ToUTF8());
    DisplayUrlLoading(url);
}

void PlatformWebViewerMac::LoadContent(const uint8_t* bytes, size_t length, const std::string& mimeType,
    const std::string& encoding, bool)
{
    Vireo::WebBytes data(bytes, bytes + length);
    ClearPendingLoad(true);
    Schedule(LoadDescriptor::ForData(std::move(data), mimeType, encoding));
}

// Forgets the queued load. The timer has its own hold on the descriptor, so it still loads unless
// cancelScheduled moves the generation on. With nothing pending, the generation stays as it is.
void PlatformWebViewerMac::ClearPendingLoad(bool cancelScheduled)
{
    if (!m_pendingLoad)
        return;
    if (cancelScheduled)
        ++m_scheduleGeneration;
    m_pendingLoad.reset();
}

void PlatformWebViewerMac::ClearPage()
{
    LoadURL("about:blank");
}

void PlatformWebViewerMac::Refresh()
{
    const bool hasItem = m_webView->Platform().HasCurrentItem();
    // A page really on show is reloaded in place. If the view is blank or has no item although a
    // source is set, the source is loaded anew, from the data already held or by its address.
    if (GetSourceText().empty() || (!m_webView->IsAtAboutBlank() && hasItem)) {
        if (hasItem)
            m_webView->Reload();
        return;
    }
    if (m_webView->IsDataUrl())
        m_webView->ReloadCurrentDataUrl();
    else
        LoadURL(GetSourceText().ToUTF8());
}

void PlatformWebViewerMac::Reload()
{
    m_webView->Platform().StopLoading();
    m_webView->Reload();
}

// A step through the history is a load: waits last until it has finished.
void PlatformWebViewerMac::GoBackward()
{
    if (!m_webView->Platform().CanGoBack())
        return;
    m_webView->SetDownloadInProgress();
    m_webView->Platform().GoBack();
}

void PlatformWebViewerMac::GoForward()
{
    if (!m_webView->Platform().CanGoForward())
        return;
    m_webView->SetDownloadInProgress();
    m_webView->Platform().GoForward();
}

void PlatformWebViewerMac::ClearHistory()
{
    m_webView->Platform().ClearHistory();
}

Vireo::unistring PlatformWebViewerMac::GetUrlDisplayStr(const Vireo::unistring& url) const
{
    // In a web container context the message is a fixed text that leaves out the address.
    if (GetWebContainerContext())
        return Resource(329, 1710);
    Vireo::unistring text = Resource(329, 2674);
    text += Resource(129, 1018);
    text += url;
    text += Resource(129, 1019);
    return text;
}

void PlatformWebViewerMac::DisplayUrlLoading(const Vireo::unistring& url)
{
    if (url.empty())
        return;
    // 11 is the length of "about:blank", the longer of the two prefixes. Blank pages and mail
    // links get no loading message.
    const std::string prefix = Lower(url.ToUTF8().substr(0, 11));
    if (prefix.starts_with("mailto") || prefix == "about:blank")
        return;
    IView* view = GetView();
    SetMessage(GetUrlDisplayStr(url), view && view->IsVisible());
}

void PlatformWebViewerMac::RunEventsOnce()
{
    // Long enough for the zero-delay timers (a tenth of a millisecond) to come due.
    NSRunLoop::currentRunLoop().runModeBeforeDate(NSDefaultRunLoopMode, NSClock::Current().now() + 0.0001);
    m_webView->Platform().Pump();
}

std::optional<std::vector<uint8_t>> PlatformWebViewerMac::DrawToImage(int width, int height, bool asPDF)
{
    // The outer optional says whether an answer has come, the inner one whether it holds a
    // picture. The callback shares ownership, so it can still write its answer after the wait was
    // given up and this call has returned.
    auto answer = std::make_shared<std::optional<std::optional<Vireo::WebBytes>>>();
    m_webView->Platform().Snapshot(asPDF, width, height, [answer](std::optional<Vireo::WebBytes> bytes) {
        *answer = std::move(bytes);
    });
    Vireo::TaskHandler* handler = m_taskHandler ? m_taskHandler : &TNTaskHandler::GetDefaultHandler();
    Vireo::Task task(handler, kWaitTask, true, 0, 100);
    task.Begin();
    while (!answer->has_value()) {
        RunEventsOnce();
        // Looks again before asking the task, so that an answer which has just come is not lost to
        // a stop.
        if (!answer->has_value() && !task.Continue())
            break;
    }
    task.End();
    if (!answer->has_value() || !**answer)
        return std::nullopt;
    return std::vector<uint8_t>((***answer).begin(), (***answer).end());
}

// Returns true once nothing is queued, redirecting or downloading, and false if the task was
// stopped first.
bool PlatformWebViewerMac::DownloadWait()
{
    Vireo::TaskHandler* handler = m_taskHandler ? m_taskHandler : &TNTaskHandler::GetDefaultHandler();
    auto* client = dynamic_cast<TNTaskHandler*>(handler);
    // Polling is switched on for this wait alone and must be switched off again below. Other kinds
    // of handler are left as they are.
    if (client)
        client->SetPollAlways(true);
    Vireo::Task task(handler, kWaitTask, true, 0, 100);
    task.Begin();
    const Vireo::unistring text = GetUrlDisplayStr(GetSourceText());
    task.Reset(&text);
    bool finished = false;
    for (;;) {
        RunEventsOnce();
        const double progress = m_webView->Platform().EstimatedProgress();
        if (!m_pendingLoad && !m_webView->IsRedirecting() && !m_webView->IsDownloadingNow()) {
            finished = true;
            break;
        }
        // Progress is a fraction and the task runs from 0 to 100, so 0.5 is shown as 50.
        task.SetCurrentValue(int16_t(progress * 100));
        if (!task.Continue())
            break;
    }
    task.End();
    if (client)
        client->SetPollAlways(false);
    return finished;
}

void PlatformWebViewerMac::GetSource(Vireo::DBData& out) const
{
    // Emptied first, so that the early return below hands back no old value.
    out = Vireo::DBData();
    const std::string source = GetSourceText().ToUTF8();
    if (!IsSourceUpToDate() || source.empty() || EqualsNoCase(source, "http://"))
        return;
    // After a finished load the page's own address is preferred, as it may differ from the source
    // following a redirect. During a load, after a failure or on a blank page, the source text is
    // given instead.
    if (!m_webView->IsDownloadingNow() && !m_webView->LastLoadFailed()) {
        const std::string url = m_webView->Platform().MainFrameURL();
        if (!url.empty() && !EqualsNoCase(url, "about:blank")) {
            out = Vireo::DBData::Text(Vireo::unistring::FromUTF8(url));
            return;
        }
    }
    out = Vireo::DBData::Text(GetSourceText());
}

void PlatformWebViewerMac::GetContent(Vireo::DBData& out) const
{
    out = Vireo::DBData();
    const std::string source = GetSourceText().ToUTF8();
    if (!IsSourceUpToDate() || source.empty() || m_webView->LastLoadFailed() || EqualsNoCase(source, "http://"))
        return;
    // Comes before the loading test, because content from a data URL can be given even while the
    // view is busy.
    if (m_webView->IsDataUrl()) {
        out = Vireo::DBData::Text(Vireo::unistring::FromUTF8(m_webView->CurrentContentForDataUrl()));
        return;
    }
    if (m_webView->IsLoading() || m_webView->IsDownloadingNow())
        return;
    const std::optional<std::string> document = m_webView->Platform().DocumentSource();
    out = Vireo::DBData::Text(document ? Vireo::unistring::FromUTF8(*document) : Resource(129, 67));
}

// Answers 0 for a command it knows, even if there was nothing to do, and 4 for one it doesn't.
// Command 11 passes on the result of RunJavaScript.
int PlatformWebViewerMac::SendCommand(int command, const Vireo::DBDataVect& args, Vireo::DBData* out)
{
    Vireo::IPlatformWebView& web = m_webView->Platform();
    switch (command) {
    case 1: Refresh(); return 0;
    case 2: GoForward(); return 0;
    case 3: GoBackward(); return 0;
    case 4: web.ExecuteEdit(Vireo::WebEditCommand::kCut); return 0;
    case 5: web.ExecuteEdit(Vireo::WebEditCommand::kCopy); return 0;
    case 6: web.ExecuteEdit(Vireo::WebEditCommand::kPaste); return 0;
    case 7: web.ExecuteEdit(Vireo::WebEditCommand::kSelectAll); return 0;
    case 8:
        // Delete depends on the same state as cut, just as GetCommandStatus reports it.
        if (web.GetEditState().cut)
            web.ExecuteEdit(Vireo::WebEditCommand::kDelete);
        return 0;
    case 11: return RunJavaScript(args, out);
    default: return 4;
    }
}

// 0 means the command can be used now, 3 that it can't at the moment, and 4 that the number isn't
// known here.
int PlatformWebViewerMac::GetCommandStatus(int command) const
{
    const Vireo::IPlatformWebView& web = m_webView->Platform();
    const Vireo::WebEditState edit = web.GetEditState();
    switch (command) {
    case 1: return 0;
    case 2: return web.CanGoForward() ? 0 : 3;
    case 3: return web.CanGoBack() ? 0 : 3;
    case 4: case 8: return edit.cut ? 0 : 3;
    case 5: return edit.copy ? 0 : 3;
    case 6: return edit.paste ? 0 : 3;
    case 7: return 0;
    case 9: case 10: return 3;
    default: return 4;
    }
}

int PlatformWebViewerMac::RunJavaScript(const Vireo::DBDataVect& args, Vireo::DBData* out)
{
    // The function may be defined by a page still on its way, so the load is waited for first. A
    // stopped wait doesn't end the call.
    DownloadWait();
    if (args.empty())
        return 5;
    // The first argument names the function to call; the others are passed to it as text.
    const std::string name = args[0].GetAsText().ToUTF8();
    std::vector<std::string> rest;
    for (size_t i = 1; i < args.size(); ++i)
        rest.push_back(args[i].GetAsText().ToUTF8());
    bool answered = false;
    std::optional<Vireo::WebScriptValue> result;
    m_webView->Platform().CallFunction(name, rest, [&](std::optional<Vireo::WebScriptValue> value) {
        answered = true;
        result = std::move(value);
    });
    Vireo::TaskHandler* handler = m_taskHandler ? m_taskHandler : &TNTaskHandler::GetDefaultHandler();
    Vireo::Task task(handler, kWaitTask, true);
    task.Begin();
    while (!answered) {
        RunEventsOnce();
        if (!answered && !task.Continue())
            break;
    }
    task.End();
    // No answer, no value and undefined all give 5, and a value that isn't a string gives 22. In
    // these cases out is left untouched.
    if (!answered || !result || result->kind == Vireo::WebScriptValue::kUndefined)
        return 5;
    if (result->kind != Vireo::WebScriptValue::kString)
        return 22;
    if (out)
        *out = Vireo::DBData::Text(Vireo::unistring::FromUTF8(result->text));
    return 0;
}

// Gathers the whole body in memory before the file is created, so a failed transfer leaves nothing
// on disk. The result is 0 on success, 2 for a bad or oversized answer, 3 for a file error, and 5
// if the address can't be used or reached.
int PlatformWebViewerMac::DownloadToLocalFile(const Vireo::unistring& url, const std::string& path)
{
    const std::string address = url.ToUTF8();
    const std::string scheme = TNWebDelegate::SchemeOf(address);
    if (scheme != "http" && scheme != "https")
        return 5;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return 5;
    CURL* c = curl.get();
    Received received;
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects need their own limit, since the scheme test above sees only the first address.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kDownloadSeconds);
    // Keeps curl from using signals for its timeouts, which would disturb other threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &received);
    const CURLcode code = curl_easy_perform(c);
    if (received.tooLarge)
        return 2;
    if (code != CURLE_OK) {
        // No answer at all (no host, refused, timed out) is 5; a broken one 2.
        if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT
            || code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL)
            return 5;
        return 2;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // curl counts an HTTP error page as a successful transfer, so the status is checked here. An
    // empty body is a failure too.
    if (status >= 400 || received.bytes.empty())
        return 2;
    // O_EXCL makes this fail if the path already exists. No existing file is overwritten, and the
    // unlink below removes a file made here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return 3;
    size_t written = 0;
    while (written < received.bytes.size()) {
        // write may take just a part. If 4096 of 10000 bytes go out, the next round starts at 4096
        // with 5904 left.
        const ssize_t n = ::write(fd, received.bytes.data() + written, received.bytes.size() - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    // Closed before the test, so the descriptor is released after a short write as well. Closing
    // can itself report a write error, and then the file is removed too.
    const bool closed = ::close(fd) == 0;
    if (written != received.bytes.size() || !closed) {
        ::unlink(path.c_str());
        return 3;
    }
    return 0;
}
