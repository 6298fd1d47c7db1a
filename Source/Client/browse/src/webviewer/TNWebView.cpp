/*
 * Stands between the web engine, the viewer object in a document window and the delegate: it
 * starts loads, takes the engine's callbacks, updates the viewer and passes decisions on. A new
 * load requested during a running one is parked in m_loadThisNext, the running one is stopped, and
 * OnLoadFinished starts the parked one from a timer. Without a delegate, navigations and responses
 * are ignored and dialogs and downloads refused. Mouse events are filtered here before the page
 * sees them, and named content is served from the shared cache folder or from the hosted container
 * stream.
 */
#include "browse/TNWebView.h"

#include "app/Globals.h"
#include "browse/PlatformWebViewerMac.h"
#include "browse/TNWebDelegate.h"

#include "cocoa/ModalDialogUIWrapperMac.h"
#include "dialogs/CTNAlertDialog.h"
#include "docwindow/TNDocWindow.h"
#include "files/OpenMgr.h"
#include "AppKit/NSTimer.h"
#include "Stratum/DBContainerStream.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DiskCache.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Lattice/IView.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

bool EqualsNoCase(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}

TNWebView::TNWebView(std::unique_ptr<Vireo::IPlatformWebView> view)
    : m_view(std::move(view))
{
    m_view->SetClient(this);
}

TNWebView::~TNWebView()
{
    // The engine view calls back through a plain pointer to this object. Clearing it before the
    // members are destroyed keeps a late callback from reaching them.
    m_view->SetClient(nullptr);
}

bool TNWebView::ViewVisible() const
{
    IView* view = m_viewer ? m_viewer->GetView() : nullptr;
    return view && view->IsVisible();
}

void TNWebView::LoadThisNext(const std::shared_ptr<LoadDescriptor>& descriptor)
{
    if (!m_viewer)
        return;
    if (IsLoading()) {
        // Stored before the stop, because OnLoadFinished and OnLoadFailed look at m_loadThisNext
        // and may be called from within StopLoading. A further request before the stop is through
        // replaces this one, so the latest wins.
        m_loadThisNext = descriptor;
        m_view->StopLoading();
    } else {
        LoadThis(descriptor);
        m_loadThisNext.reset();
    }
}

void TNWebView::LoadThis(const std::shared_ptr<LoadDescriptor>& descriptor)
{
    if (!m_viewer || !descriptor)
        return;
    // The state is reset before the engine is called, since its callbacks build on it:
    // OnLoadStarted counts up from this zero, and a reset made afterwards could wipe out a start
    // already counted.
    m_downloadCount = 0;
    m_atDataURL = false;
    m_lastLoadFailed = false;
    m_draggingURL = false;
    m_currentlyLoaded = descriptor;
    if (descriptor->GetType() == LoadDescriptor::kURL)
        m_view->LoadURL(descriptor->GetURL());
    else {
        m_view->LoadData(descriptor->GetData(), descriptor->GetMimeType(), descriptor->GetEncoding(), {});
        // Data is loaded with an empty base address, for which the engine can report about:blank.
        // This flag keeps IsAtAboutBlank from taking such a page for an empty one, which would
        // make HitTest refuse its mouse events.
        m_atDataURL = true;
    }
    // An idle engine with no progress has nothing under way, so the load counts as complete at
    // once; otherwise a wait for it might have no finish to end it.
    m_downloadComplete = m_view->EstimatedProgress() == 0 && !m_view->IsLoading();
}

bool TNWebView::IsAtAboutBlank() const
{
    return !m_atDataURL && EqualsNoCase(m_view->MainFrameURL(), "about:blank");
}

bool TNWebView::IsDataUrl() const
{
    return m_currentlyLoaded && m_currentlyLoaded->GetType() != LoadDescriptor::kURL;
}

std::string TNWebView::CurrentContentForDataUrl() const
{
    return m_currentlyLoaded ? m_currentlyLoaded->Description() : std::string();
}

void TNWebView::ReloadCurrentDataUrl()
{
    // Goes through LoadThisNext so that a load still running is stopped first.
    if (IsDataUrl())
        LoadThisNext(m_currentlyLoaded);
}

bool TNWebView::RenewContentStyle(const std::string& page)
{
    // The style is exchanged in the live document, which needs an HTML data page that has settled:
    // nothing loading, nothing parked, and a document present. False tells the caller that the
    // page was left unchanged.
    if (m_view->IsLoading() || m_loadThisNext || !IsDataUrl() || m_currentlyLoaded->GetMimeType() != "text/html"
        || !m_view->DocumentSource())
        return false;
    const size_t open = page.find("<style>");
    const size_t close = page.find("</style>");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    // 7 is the length of the opening tag. With that tag at 0 and the closing tag at 10, the text
    // taken starts at 7 and is 10 - 0 - 7 = 3 characters long.
    m_view->SetPageStyle(page.substr(open + 7, close - open - 7));
    // A reload shows the page as it is now.
    m_currentlyLoaded = LoadDescriptor::ForData(Vireo::WebBytes(page.begin(), page.end()),
        m_currentlyLoaded->GetMimeType(), m_currentlyLoaded->GetEncoding());
    return true;
}

void TNWebView::Reload()
{
    // A data page has no address to fetch again, so it is loaded anew from the descriptor that was
    // kept.
    if (IsDataUrl()) {
        ReloadCurrentDataUrl();
        return;
    }
    // Marked incomplete only if there is an item to reload; with none, no load might start and the
    // flag would have nothing to set it back.
    if (m_view->HasCurrentItem())
        m_downloadComplete = false;
    m_view->Reload();
}

bool TNWebView::ShouldIgnoreMouseEvents() const
{
    TNDocWindow* window = m_viewer ? m_viewer->GetDocWindow() : nullptr;
    // An open modal dialog blocks the page in every window, while a refusal by the document window
    // concerns its own viewer alone.
    if (ModalDialogUIWrapperMac::OpenDialogCount() > 0 || (window && !window->AllowMouseDown()))
        return true;
    if (CTNAlertDialog::m_nAlertCount > 0 || OpenMgr::IsFileDialogUp())
        return true;
    // A paused script holds every window but the one it acts on.
    for (const Vireo::ScriptRuntimeBase* runtime : { gpScriptRuntime, window ? window->GetScriptRuntime() : nullptr })
        if (runtime && runtime->IsScriptPaused() && runtime->GetWindow(false) != window)
            return true;
    return false;
}

bool TNWebView::HitTest(const Vireo::WebMouseEvent& event)
{
    if (!m_viewer)
        return false;
    // A new event makes an earlier kept press obsolete, so it is dropped before anything else is
    // decided.
    ClearPostponedMouseEvent();
    // Types 1 to 4 are treated as button events and of these 1 and 3 as presses. Other types skip
    // the modal check below but still need an active, interactive viewer.
    const bool button = event.type >= 1 && event.type <= 4;
    const bool down = event.type == 1 || event.type == 3;
    if (button && ShouldIgnoreMouseEvents())
        return false;
    // The first press on an inactive object is kept from the page and stored, so that it can be
    // replayed once the object has become active.
    if (!m_viewer->IsActiveObject() && down) {
        m_postponed = event;
        return false;
    }
    if (m_viewer->IsInactive() || !m_viewer->AllowsInteraction() || IsAtAboutBlank())
        return false;
    // Type 3 is the press that brings up a context menu, so it passes only where the viewer allows
    // such menus.
    return event.type != 3 || m_viewer->ContextMenusAllowed();
}

bool TNWebView::IsKioskMode() const
{
    return m_viewer && !m_viewer->ContextMenusAllowed();
}

bool TNWebView::HasFocus() const
{
    return m_viewer && m_viewer->HasFocus();
}

void TNWebView::DisplayMessage(const std::string& text)
{
    if (m_viewer)
        m_viewer->SetMessage(Vireo::unistring::FromUTF8(text), ViewVisible());
}

void TNWebView::DisplayLoading(const std::string& url)
{
    if (m_viewer)
        m_viewer->DisplayUrlLoading(Vireo::unistring::FromUTF8(url));
}

void TNWebView::DisplaySecurityIcon(bool secure)
{
    if (m_viewer)
        m_viewer->SetSecure(secure, ViewVisible());
}

void TNWebView::OnLoadStarted(const std::string& url)
{
    m_downloadComplete = false;
    m_redirecting = false;
    ++m_downloadCount;
    // The count starts at 0 in LoadThis, so the load that was asked for makes it 1. A second start
    // means the page has moved on by itself or by a click, and the viewer is marked as changed.
    if (m_downloadCount >= 2 && m_viewer)
        m_viewer->SetIsChanged(true);
    if (m_delegate)
        m_delegate->OnProvisionalStart(url);
}

void TNWebView::OnLoadCommitted(const std::string& url)
{
    if (m_delegate)
        m_delegate->OnCommit(url);
}

void TNWebView::OnProgress(double progress)
{
    if (m_viewer)
        m_viewer->SetProgress(float(progress), ViewVisible());
}

void TNWebView::OnLoadFinished()
{
    // Set before the delegate and viewer are told, so code they call already sees the load as
    // complete.
    m_downloadComplete = true;
    if (m_delegate)
        m_delegate->OnFinish();
    if (m_viewer) {
        m_viewer->SetProgress(float(m_view->EstimatedProgress()), ViewVisible());
        m_viewer->SetMessage({}, ViewVisible());
    }
    if (!m_loadThisNext) {
        if (m_replayAfterLoad && m_viewer) {
            // Once the finished load has unwound, with the viewer still entered.
            m_replayAfterLoad = false;
            // The timer's function holds a bare pointer to this object. It therefore tests the
            // viewer's life token before reading any member; the order of the two conditions
            // matters.
            const std::weak_ptr<bool> alive = m_viewer->Alive();
            NSTimer::scheduledTimerWithTimeInterval(0, false, [this, alive](NSTimer&) {
                if (!alive.expired() && m_viewer)
                    m_viewer->ReplayPostponedMouseEvent();
            });
        }
        return;
    }
    // Taken out of the member first, so that the finish of the next load does not find the same
    // descriptor and load it again.
    std::shared_ptr<LoadDescriptor> next = std::move(m_loadThisNext);
    m_loadThisNext.reset();
    if (!m_viewer)
        return;
    DisplayLoading(next->Description());
    // Still downloading: a wait goes on until the next page has finished too.
    m_downloadComplete = false;
    // Taken on the next pass, once the stopped load has unwound.
    const std::weak_ptr<bool> alive = m_viewer->Alive();
    NSTimer::scheduledTimerWithTimeInterval(0, false, [this, next, alive](NSTimer&) {
        if (!alive.expired())
            LoadThis(next);
    });
}

void TNWebView::OnLoadFailed(const Vireo::WebLoadError& error, bool provisional)
{
    // A stopped load gives way to the next one; the kept press waits for that.
    if (!m_loadThisNext)
        m_replayAfterLoad = false;
    // Stopped loads are passed on as well; the delegate sorts out those that deserve no message.
    if (m_delegate)
        m_delegate->OnFailure(error, provisional);
}

Vireo::WebPolicy TNWebView::DecideNavigation(const Vireo::WebNavigationAction& action)
{
    return m_delegate ? m_delegate->OnNavigation(action) : Vireo::WebPolicy::kIgnore;
}

Vireo::WebPolicy TNWebView::DecideResponse(const Vireo::WebResponseInfo& response)
{
    return m_delegate ? m_delegate->OnResponse(response) : Vireo::WebPolicy::kIgnore;
}

void TNWebView::RunAlert(const std::string& message)
{
    // Script dialogs need a viewer as well as a delegate. For a page whose viewer is gone an alert
    // does nothing, a confirm answers false and a prompt gives no value.
    if (m_delegate && m_viewer)
        m_delegate->RunAlert(message);
}

bool TNWebView::RunConfirm(const std::string& message)
{
    return m_delegate && m_viewer && m_delegate->RunConfirm(message);
}

std::optional<std::string> TNWebView::RunPrompt(const std::string& prompt, const std::string& defaultText)
{
    return m_delegate && m_viewer ? m_delegate->RunPrompt(prompt, defaultText) : std::nullopt;
}

std::optional<std::string> TNWebView::ChooseFile()
{
    return m_delegate && m_viewer ? m_delegate->ChooseFile() : std::nullopt;
}

std::optional<std::string> TNWebView::DownloadDestination(const std::string& url, const std::string& suggestedName)
{
    return m_delegate && m_viewer ? m_delegate->DownloadDestination(url, suggestedName) : std::nullopt;
}

void TNWebView::OnDownloadStarted(const std::string& url)
{
    if (m_delegate)
        m_delegate->OnDownloadStarted(url);
}

std::string TNWebView::MimeTypeOf(const std::string& name)
{
    static const std::pair<const char*, const char*> kTypes[] = {
        { ".png", "image/png" }, { ".jpg", "image/jpeg" }, { ".jpeg", "image/jpeg" }, { ".gif", "image/gif" },
        { ".pdf", "application/pdf" }, { ".html", "text/html" }, { ".txt", "text/plain" }, { ".mp4", "video/mp4" },
        { ".m4v", "video/mp4" }, { ".mov", "video/quicktime" }, { ".m4a", "audio/mp4" }, { ".mp3", "audio/mpeg" },
        { ".wav", "audio/wav" }, { ".svg", "image/svg+xml" },
    };
    // The extension keeps its dot, as in the table, and is put in lower case: "Clip.MOV" becomes
    // ".mov" and gives "video/quicktime". A name without a dot or with an unknown ending falls
    // through to the general binary type.
    const size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [suffix, type] : kTypes)
        if (extension == suffix)
            return type;
    return "application/octet-stream";
}

bool TNWebView::ProvideContent(const std::string& name, Vireo::WebBytes& bytes, std::string& mimeType)
{
    // The hosted stream takes precedence over the cache folder. Asking from 0 with the largest
    // possible length means the whole content, and the size reported back is not needed.
    if (m_hostedStream && name == m_hostedStream->name) {
        uint64_t size = 0;
        return ProvideContentRange(name, 0, UINT64_MAX, bytes, mimeType, size);
    }
    // Just plain names beginning with "tn_" are served; a slash would let a page name files
    // outside the shared folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." || !name.starts_with("tn_"))
        return false;
    std::filesystem::path folder;
    if (Vireo::DiskCache::SharedFolder(folder))
        return false;
    // O_NOFOLLOW makes the open fail if the name is a symbolic link, so the content comes from a
    // file in the folder itself.
    const int fd = ::open((folder / name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bytes.clear();
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // Zero is the end of the file and a negative count an error; both close the descriptor
        // first. After an error bytes may hold part of the file, so a caller must not use it when
        // false is returned.
        if (n <= 0) {
            ::close(fd);
            if (n < 0)
                return false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    mimeType = MimeTypeOf(name);
    return true;
}

bool TNWebView::ProvideContentRange(const std::string& name, uint64_t offset, uint64_t length, Vireo::WebBytes& bytes,
    std::string& mimeType, uint64_t& size)
{
    if (!m_hostedStream || name != m_hostedStream->name)
        return IPlatformWebViewClient::ProvideContentRange(name, offset, length, bytes, mimeType, size);
    if (const auto& held = m_hostedStream->held) {
        size = held->size();
        // Both ends are clipped to the content. With 100 bytes held, offset 90 and length 50 give
        // 10 bytes, and offset 200 gives none but still succeeds. Clipping from first keeps size -
        // from from wrapping below zero.
        const uint64_t from = std::min<uint64_t>(offset, size);
        const uint64_t n = std::min<uint64_t>(length, size - from);
        bytes.assign(held->begin() + std::ptrdiff_t(from), held->begin() + std::ptrdiff_t(from + n));
        mimeType = MimeTypeOf(name);
        return true;
    }
    TNDocWindow* window = m_viewer ? m_viewer->GetDocWindow() : nullptr;
    // Bytes not held in memory are read from the record, which needs a window for file access. A
    // value marked as edited is not read that way, so it can be served only from held bytes.
    if (!window || m_hostedStream->value.edited)
        return false;
    const WebContainerHostedValue& at = m_hostedStream->value;
    Vireo::DBTableProxy proxy(window->GetFileUser(), at.alias);
    // A non-zero result of the read is a failure. On success it has filled both the bytes and the
    // full size.
    if (!proxy.IsValid()
        || Vireo::ReadContainerStreamRange(proxy, at.record, at.field, at.repetition, m_hostedStream->stream, offset, length,
            bytes, size))
        return false;
    mimeType = MimeTypeOf(name);
    return true;
}

bool TNWebView::HandleContextMenu()
{
    // A kiosk viewer shows no menu at all; a container shows its own.
    if (IsKioskMode())
        return true;
    // False, also for a missing delegate, leaves the click to the engine's own menu.
    return m_delegate && m_delegate->RunContextMenu();
}
