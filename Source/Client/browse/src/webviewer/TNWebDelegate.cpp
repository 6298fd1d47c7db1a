/*
 * Decides what an embedded web page may do in its host: which navigations are shown, ignored, sent
 * outside or stored in a container field, which responses become downloads, and which menu a right
 * click gets. The Decide functions turn an address or a response into a verdict, while the On
 * handlers gather the state of the view and viewer, ask for that verdict and carry it out. Alerts,
 * prompts, file choice, download consent and the container menu go through one shared table of
 * hooks, so a replaced entry applies to every delegate. The view and its viewer can be absent, and
 * each handler tests for them before use.
 */
#include "browse/TNWebDelegate.h"

#include "DesignSurface/NovaWebViewerView.h"

#include "browse/PlatformWebViewerMac.h"
#include "TNWebPromptDlog.h"
#include "browse/TNWebView.h"

#include "app/MenuState.h"
#include "app/TNURL.h"
#include "framework/CMacCmdUI.h"
#include "framework/CMacWnd.h"
#include "framework/CocoaBridge.h"
#include "framework/XMenu.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSSavePanel.h"
#include "framework/XURL.h"
#include "Plinth/PercentText.h"
#include "Stratum/DBResource.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Equal lengths are required before folding, and folding works byte by byte, so "About:Blank"
// matches "about:blank" but a trailing slash would already make them differ.
bool EqualsNoCase(const std::string& a, std::string_view b)
{
    return a.size() == b.size() && Lower(a) == Lower(std::string(b));
}

// The path part of a URL: after the scheme and authority, before query and fragment.
std::string PathOf(const std::string& url)
{
    size_t start = url.find(':');
    start = start == std::string::npos ? 0 : start + 1;
    if (url.compare(start, 2, "//") == 0) {
        start = url.find('/', start + 2);
        if (start == std::string::npos)
            return {};
    }
    const size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ExtensionOf(const std::string& path)
{
    // When there is no slash, npos + 1 wraps to 0 and the whole path is the name. Cutting to the
    // last segment first keeps a dot in a folder from counting: "/v1.2/readme" has no extension,
    // while "/v1.2/a.tar.gz" gives "gz" without its dot.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The per-user folder that pages of container content are cached in.
std::string ContainerCacheFolder()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A variable that is set but empty counts as unset. The trailing slash added below matters to
    // the prefix test in DecideNavigation: it makes the test match this folder and not a sibling
    // whose name merely begins the same way.
    std::string base = cache && *cache ? cache : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.cache";
    return base + "/TablinumNova/ContainerCache/";
}

Vireo::unistring Resource(int16_t list, int16_t index)
{
    return Vireo::DBResource::GetResourceString(list, index);
}

}

std::string TNWebDelegate::SchemeOf(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!(std::isalnum(c) || ((c == '+' || c == '-' || c == '.') && i > 0)))
            return {};
    }
    return Lower(url.substr(0, colon));
}

std::optional<std::string> TNWebDelegate::DecodedResource(const std::string& url)
{
    // Query and fragment are cut off before decoding, so an escaped question mark or hash inside a
    // file name is not mistaken for a separator. An empty optional means there is no usable path,
    // and callers then leave the file alone.
    return Vireo::PercentText::Decode(PathOf(url));
}

TNWebDelegate::Navigation TNWebDelegate::DecideNavigation(const std::string& url, bool container, bool dropped,
    bool newWindow, const std::function<bool(const std::string&)>& canLoad)
{
    // The tests below run in order and the first match wins, so moving one changes the outcome for
    // addresses that fit several. The scheme arrives in lower case, which is why plain comparisons
    // are enough.
    const std::string scheme = SchemeOf(url);
    // The product's own addresses open files and run scripts: never from a page.
    if (scheme == TNURL::s_TNProtocol.ToUTF8())
        return Navigation::kIgnore;
    // Each path through this block returns, so something dropped on a container is stored, fetched
    // or ignored but never replaces the page being shown. canLoad is not asked in this case.
    if (container && dropped) {
        if (scheme == "file") {
            const std::optional<std::string> path = DecodedResource(url);
            // A file from the cache folder is a copy of container content, and dropping it back
            // would store that copy as if it were new. The test uses the decoded path, so an
            // escaped spelling of the folder is recognised too.
            if (!path || path->starts_with(ContainerCacheFolder()))
                return Navigation::kIgnore;
            return Navigation::kStoreFile;
        }
        if (scheme == "http" || scheme == "https")
            return Navigation::kFetchIntoContainer;
        return Navigation::kIgnore;
    }
    // No second window is made for a page. The address goes outside even when canLoad would have
    // accepted its scheme, and one without a scheme is dropped since nothing outside could resolve
    // it.
    if (newWindow)
        return scheme.empty() ? Navigation::kIgnore : Navigation::kOpenOutside;
    // Placed ahead of canLoad so that a local m4a file is revealed in its folder even for a caller
    // whose canLoad accepts the file scheme.
    if (scheme == "file" && ExtensionOf(PathOf(url)) == "m4a")
        return Navigation::kRevealFile;
    if (canLoad && canLoad(scheme))
        return Navigation::kShow;
    return scheme.empty() ? Navigation::kIgnore : Navigation::kOpenOutside;
}

Vireo::WebPolicy TNWebDelegate::DecideMIMEType(const Vireo::WebResponseInfo& response,
    const std::function<bool(const std::string&)>& canShow)
{
    // Headers are looked up under lower-case names, so the map must hold them that way. Values are
    // searched rather than compared because they can carry parameters, as in "Attachment;
    // filename=a.pdf". These tests come first, so an HTML page sent as an attachment is still
    // downloaded.
    if (!response.headers.empty()) {
        const auto disposition = response.headers.find("content-disposition");
        if (disposition != response.headers.end() && Lower(disposition->second).find("attachment") != std::string::npos)
            return Vireo::WebPolicy::kDownload;
        const auto type = response.headers.find("content-type");
        if (type != response.headers.end() && Lower(type->second).find("application/octet-stream") != std::string::npos)
            return Vireo::WebPolicy::kDownload;
    }
    // The extension in the address outranks the declared type: "/a/index.html" is shown even if
    // its MIME type is one the view does not know.
    const std::string extension = ExtensionOf(PathOf(response.url));
    if (extension == "html" || extension == "htm")
        return Vireo::WebPolicy::kUse;
    // SVG is accepted whatever canShow answers, and "image/svg+xml" is caught by the substring.
    // Without a canShow function, SVG is the only type that passes here.
    if ((canShow && canShow(Lower(response.mimeType))) || Lower(response.mimeType).find("svg") != std::string::npos)
        return Vireo::WebPolicy::kUse;
    return Vireo::WebPolicy::kDownload;
}

std::optional<std::string> TNWebDelegate::DownloadPath(const std::string& folder, const std::string& suggestedName)
{
    // Both kinds of slash end a folder part, so "../../x.txt" becomes "x.txt" and the result
    // cannot point out of the download folder. With no slash, npos + 1 is 0 and the name stays
    // whole.
    std::string name = suggestedName.substr(suggestedName.find_last_of("/\\") + 1);
    if (name.empty() || name == "." || name == ".." || folder.empty())
        return std::nullopt;
    // Control characters, line breaks among them, refuse the download. Bytes from 0x80 up pass, so
    // UTF-8 names are kept.
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return std::nullopt;
    namespace fs = std::filesystem;
    const fs::path first = fs::path(folder) / name;
    std::error_code ec;
    // symlink_status looks at the entry itself and does not follow it, so even a link with a
    // missing target counts as a taken name.
    if (!fs::exists(fs::symlink_status(first, ec)))
        return first.string();
    const std::string stem = first.stem().string(), extension = first.extension().string();
    // If "report.pdf" exists, "report 2.pdf" is tried, then "report 3.pdf", up to 999; after that
    // the download is refused rather than overwriting a file. Just the last extension is split
    // off, so "a.tar.gz" continues as "a.tar 2.gz".
    for (int n = 2; n < 1000; ++n) {
        const fs::path next = fs::path(folder) / (stem + " " + std::to_string(n) + extension);
        if (!fs::exists(fs::symlink_status(next, ec)))
            return next.string();
    }
    return std::nullopt;
}

namespace {

// The menu's commands come back to the delegate: enabled as it validates
// them, and the chosen one held.
class ContainerMenuTarget : public CMacWnd {
public:
    explicit ContainerMenuTarget(TNWebDelegate& delegate) : m_delegate(delegate) {}
    bool OnCmdMsg(unsigned int id, int code, void* extra, MAC_CMDHANDLERINFO*) override
    {
        // As in MFC, code -1 asks for the state of an item and code 0 reports a choice. The choice
        // is merely recorded here; the delegate runs it after the menu has been destroyed.
        if (code == -1 && extra) {
            static_cast<CMacCmdUI*>(extra)->Enable(m_delegate.ValidateContextMenuCommand(id) ? 1 : 0);
            return true;
        }
        if (code == 0)
            m_chosen = id;
        return true;
    }
    // Stays empty when the menu is dismissed without a choice, which is how the caller tells that
    // from a command.
    std::optional<uint32_t> m_chosen;

private:
    TNWebDelegate& m_delegate;
};

std::optional<uint32_t> ShowContainerMenu(TNWebDelegate& delegate, const std::vector<TNWebDelegate::MenuItem>& items)
{
    constexpr short kWebContainerMenuID = 39;
    XMenu* menu = XMenu::Create(kWebContainerMenuID, u"x");
    if (!menu)
        return std::nullopt;
    for (const TNWebDelegate::MenuItem& item : items) {
        // The count is read again for each item, so the index stays right after separators and
        // after an insertion that failed.
        const short at = short(menu->GetItemCount());
        // An empty title is the builder's way of asking for a separator; its command is not looked
        // at.
        if (item.title.empty()) {
            MENU::AppendSeparator(*menu);
            continue;
        }
        // Both the builder's own flag and the delegate's check must agree, so an item that either
        // of them refuses is shown disabled.
        if (menu->InsertCommand(item.title, item.command, at))
            menu->EnableItem(at, item.enabled && delegate.ValidateContextMenuCommand(item.command));
    }
    ContainerMenuTarget target(delegate);
    const CGPoint at = NSEvent::mouseLocation();
    // The target lives on this stack frame and its choice is read two lines below, so this call
    // must not return before the menu has closed.
    menu->TrackPopupMenu(at.x, at.y, &target, nullptr);
    menu->Destroy();
    return target.m_chosen;
}

}

TNWebDelegate::Hooks& TNWebDelegate::DefaultHooks()
{
    // The functions are matched to the members of Hooks by position, so their order must follow
    // its declaration. The table is built on the first call and handed out by reference, so a
    // change made by one caller is seen by all.
    static Hooks hooks {
        [](const std::string& url) { return XSendURL(Vireo::unistring::FromUTF8(url)); },
        [](const std::string& path) {
            XSendURL(Vireo::unistring::FromUTF8("file://" + std::filesystem::path(path).parent_path().string()));
        },
        [](const std::string&, const std::string& name) {
            Vireo::unistring message = Resource(329, 2675);
            // The resource text marks the place of the file name with the character U+007F
            // followed by a zero.
            message.ReplaceAll(u"\u007F0", Vireo::unistring::FromUTF8(name).str());
            const Vireo::unistring save = Resource(329, 2676), cancel = Resource(329, 94);
            const Vireo::unistring* buttons[] = { &save, &cancel };
            // Save is the first button, and answer 1 is the sole one that allows the download;
            // closing the alert in another way refuses it.
            return CocoaStandardAlert(0, message, {}, nullptr, buttons, nullptr, 2) == 1;
        },
        [](const std::string& message) {
            const Vireo::unistring ok = Resource(329, 93), informative = Vireo::unistring::FromUTF8(message);
            const Vireo::unistring* buttons[] = { &ok };
            CocoaStandardAlert(0, u"JavaScript", {}, &informative, buttons, nullptr, 1);
        },
        [](const std::string& message) {
            const Vireo::unistring ok = Resource(329, 93), cancel = Resource(329, 94);
            const Vireo::unistring informative = Vireo::unistring::FromUTF8(message);
            const Vireo::unistring* buttons[] = { &ok, &cancel };
            return CocoaStandardAlert(0, u"JavaScript", {}, &informative, buttons, nullptr, 2) == 1;
        },
        [](const std::string& prompt, const std::string& text) -> std::optional<std::string> {
            Vireo::unistring value = Vireo::unistring::FromUTF8(text);
            // The dialog receives value by reference and edits it in place, which is why it is
            // read again after DoModal. A cancelled dialog returns no value, so the page can tell
            // it from an empty text that was confirmed.
            TNWebPromptDlog dialog(Vireo::unistring::FromUTF8(prompt), value);
            if (dialog.DoModal() != 1)
                return std::nullopt;
            return value.ToUTF8();
        },
        // The page is given the one file the user chose, never another.
        []() -> std::optional<std::string> {
            auto panel = NSMake<NSOpenPanel>();
            panel->setCanChooseDirectories(false);
            panel->setAllowsMultipleSelection(false);
            if (panel->runModal() != NSModalResponseOK || panel->URLs().empty())
                return std::nullopt;
            return panel->URLs().front().string();
        },
        [](TNWebDelegate& delegate, const std::vector<MenuItem>& items) { return ShowContainerMenu(delegate, items); },
    };
    return hooks;
}

TNWebDelegate::ContextMenu TNWebDelegate::ChooseContextMenu(std::vector<MenuItem>& items)
{
    // Cleared before any early return, so the list is empty whenever no container menu was chosen.
    items.clear();
    PlatformWebViewerMac* viewer = m_view ? m_view->GetWebViewer() : nullptr;
    if (!viewer || m_view->IsKioskMode())
        return ContextMenu::kNone;
    // A viewer showing an ordinary web page keeps the engine's own menu.
    if (!viewer->HasExtendedFlag(WebViewerCommon::kShowsContainer))
        return ContextMenu::kEngine;
    uint64_t unresolved = 0;
    const bool missing = viewer->GetExtendedAttribute(Vireo::ELO_Instance::kUnresolvedReference, unresolved) && unresolved;
    Vireo::DBContainerContextMenuBuilderInterface* builder = viewer->PrepareContextMenu();
    // Content drawn by a plug-in, or a container without a builder, is left to the engine. A
    // reference that could not be resolved overrides both and keeps the container menu; without a
    // builder its item list is then empty, and RunContextMenu shows nothing but still reports the
    // click as dealt with.
    if (!missing && (!builder || builder->PluginContentData()))
        return ContextMenu::kEngine;
    if (builder)
        builder->GetMenuItems(true, items);
    // The host view's object shows no menu of its own for this click.
    if (auto* host = dynamic_cast<NovaWebViewerView*>(IView::ViewByIDIfExists(viewer->GetHostViewID())))
        host->MarkContextMenuHandled();
    return ContextMenu::kContainer;
}

// True means the click is finished, even if no menu appeared; false asks the engine to show its
// own. TNWebView passes this result straight on.
bool TNWebDelegate::RunContextMenu()
{
    std::vector<MenuItem> items;
    switch (ChooseContextMenu(items)) {
    case ContextMenu::kNone:
        return true;
    case ContextMenu::kEngine:
        return false;
    case ContextMenu::kContainer:
        break;
    }
    if (items.empty())
        return true;
    if (const std::optional<uint32_t> chosen = DefaultHooks().showMenu(*this, items))
        DoContextMenuCommand(*chosen);
    return true;
}

bool TNWebDelegate::DoContextMenuCommand(uint32_t command)
{
    PlatformWebViewerMac* viewer = m_view ? m_view->GetWebViewer() : nullptr;
    // Preparing again resets a container builder to the value of the moment, so the command is
    // validated against, and acts on, the content as it is now and not as it was when the menu
    // opened.
    Vireo::DBContainerContextMenuBuilderInterface* builder = viewer ? viewer->PrepareContextMenu() : nullptr;
    return builder && ValidateContextMenuCommand(command) && builder->DoTNCommand(command);
}

bool TNWebDelegate::ValidateContextMenuCommand(uint32_t command)
{
    PlatformWebViewerMac* viewer = m_view ? m_view->GetWebViewer() : nullptr;
    // The existing builder is reused without a reset, since this runs for each item while the menu
    // is built and shown. Preparing one is the fallback, and with no viewer or builder every
    // command counts as disabled.
    Vireo::DBContainerContextMenuBuilderInterface* builder = viewer ? viewer->GetContextMenuInterface() : nullptr;
    if (!builder && viewer)
        builder = viewer->PrepareContextMenu();
    return builder && builder->IsTNCommandEnabled(command);
}

Vireo::WebPolicy TNWebDelegate::OnNavigation(const Vireo::WebNavigationAction& action)
{
    PlatformWebViewerMac* viewer = m_view ? m_view->GetWebViewer() : nullptr;
    const bool container = viewer && viewer->HasExtendedFlag(Vireo::ELO_Instance::kShowsContainer);
    // A drop can be reported by the action itself or by the flag that the view holds during a
    // drag; either is enough.
    const bool dropped = action.dropped || (m_view && m_view->IsDraggingURL());
    const Navigation decision = DecideNavigation(action.url, container, dropped, action.newWindow,
        [](const std::string& scheme) {
            return scheme == "http" || scheme == "https" || scheme == "about" || scheme == "data"
                || scheme == "tn-content";
        });
    // The flag covers one navigation. If it stayed set, the next plain click in the container
    // would be taken for a drop and its target stored in the field.
    if (container && dropped && m_view)
        m_view->SetDraggingURL(false);
    Hooks& hooks = DefaultHooks();
    switch (decision) {
    case Navigation::kShow:
        return Vireo::WebPolicy::kUse;
    case Navigation::kIgnore:
        return Vireo::WebPolicy::kIgnore;
    case Navigation::kStoreFile:
        if (viewer)
            if (const std::optional<std::string> path = DecodedResource(action.url))
                viewer->LoadDroppedContentIntoWebContainerData(Vireo::unistring::FromUTF8(*path));
        return Vireo::WebPolicy::kIgnore;
    case Navigation::kFetchIntoContainer:
        if (viewer) {
            const std::string scheme = SchemeOf(action.url);
            viewer->FetchContentIntoWebContainerData(Vireo::unistring::FromUTF8(scheme),
                Vireo::unistring::FromUTF8(action.url.substr(scheme.size() + 1)));
        }
        return Vireo::WebPolicy::kIgnore;
    case Navigation::kOpenOutside:
        if (hooks.openOutside)
            hooks.openOutside(action.url);
        return Vireo::WebPolicy::kIgnore;
    case Navigation::kRevealFile:
        if (hooks.reveal)
            if (const std::optional<std::string> path = DecodedResource(action.url))
                hooks.reveal(*path);
        return Vireo::WebPolicy::kIgnore;
    }
    return Vireo::WebPolicy::kIgnore;
}

Vireo::WebPolicy TNWebDelegate::OnResponse(const Vireo::WebResponseInfo& response)
{
    // Without a view no type counts as showable, which leaves HTML by extension and SVG as the
    // responses still displayed.
    return DecideMIMEType(response, [this](const std::string& type) {
        return m_view && m_view->Platform().CanShowMIMEType(type);
    });
}

void TNWebDelegate::OnProvisionalStart(const std::string& url)
{
    if (!url.empty())
        RememberURL(url);
    if (m_view)
        m_view->DisplayLoading(url);
}

void TNWebDelegate::OnCommit(const std::string& url)
{
    // Judged by the scheme of the committed address, so the icon belongs to the page that has
    // arrived and not to one that was merely asked for.
    if (m_view)
        m_view->DisplaySecurityIcon(SchemeOf(url) == "https");
}

void TNWebDelegate::OnFinish()
{
    if (!m_view || !m_view->GetWebViewer())
        return;
    Vireo::IPlatformWebView& platform = m_view->Platform();
    // A blank page with an entry before it is left by stepping back to that entry. With nothing
    // behind it, the blank page stays.
    if (platform.CanGoBack() && EqualsNoCase(platform.CurrentItemURL(), "about:blank"))
        platform.StepBackInList();
}

void TNWebDelegate::OnFailure(const Vireo::WebLoadError& error, bool)
{
    if (!m_view)
        return;
    using E = Vireo::WebLoadError;
    // These outcomes are not failures to report. LoadThisNext stops a running load on purpose, and
    // a message for that would cover the page about to follow; returning here also leaves the
    // last-load-failed flag unset.
    if (error.domain == E::kCancelled || error.code == -999 || (error.domain == E::kPolicy && error.code == 102)
        || (error.domain == E::kPlugin && (error.code == 203 || error.code == 204)))
        return;
    m_view->DisplayMessage(error.message);
    m_view->SetLastLoadFailed(true);
}

void TNWebDelegate::RunAlert(const std::string& message)
{
    if (DefaultHooks().alert)
        DefaultHooks().alert(message);
}

bool TNWebDelegate::RunConfirm(const std::string& message)
{
    // A missing hook answers no, just as the prompt and the file choice below give no value
    // without theirs.
    return DefaultHooks().confirm && DefaultHooks().confirm(message);
}

std::optional<std::string> TNWebDelegate::RunPrompt(const std::string& prompt, const std::string& text)
{
    return DefaultHooks().prompt ? DefaultHooks().prompt(prompt, text) : std::nullopt;
}

std::optional<std::string> TNWebDelegate::ChooseFile()
{
    return DefaultHooks().chooseFile ? DefaultHooks().chooseFile() : std::nullopt;
}

std::optional<std::string> TNWebDelegate::DownloadDestination(const std::string& url, const std::string& suggestedName)
{
    // The free name is found before the user is asked, so the question shows the name that will
    // really be used, for example "report 2.pdf". If no folder is set or the name is unusable, the
    // download is refused without a question.
    const std::optional<std::string> path = DownloadPath(m_downloadPath, suggestedName);
    if (!path)
        return std::nullopt;
    Hooks& hooks = DefaultHooks();
    if (!hooks.confirmDownload || !hooks.confirmDownload(url, std::filesystem::path(*path).filename().string()))
        return std::nullopt;
    return path;
}

void TNWebDelegate::OnDownloadStarted(const std::string& url)
{
    PlatformWebViewerMac* viewer = m_view ? m_view->GetWebViewer() : nullptr;
    // When the viewer's own source turns out to be a download, there is no page to display for it,
    // so the viewer is cleared. Downloads started from links inside a page leave that page alone.
    if (viewer && EqualsNoCase(url, viewer->GetSourceText().ToUTF8()))
        viewer->ClearPage();
}
