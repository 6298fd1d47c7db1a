#pragma once

#include "Trellis/DBContainerContextMenuBuilderInterface.h"
#include "WebKit/WebViewTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TNWebView;

// The web view's answers to its engine: what a navigation, a response or a
// new window does, the page's dialogs, its file chooser and downloads.
class TNWebDelegate {
public:
    // What becomes of a navigation.
    enum class Navigation {
        kShow,
        kIgnore,
        // A dropped file or link stored into the container.
        kStoreFile,
        kFetchIntoContainer,
        // Handed to the desktop's opener (which asks first for schemes other
        // than http, https and mailto).
        kOpenOutside,
        kRevealFile,
    };

    // For the page's navigation (newWindow: a new window asked for; dropped:
    // a URL dropped onto a container viewer's page). canLoad says whether
    // the engine loads the URL's scheme.
    static Navigation DecideNavigation(const std::string& url, bool container, bool dropped, bool newWindow,
        const std::function<bool(const std::string& scheme)>& canLoad);
    // Show or download a response; canShow says whether the engine shows the type.
    static Vireo::WebPolicy DecideMIMEType(const Vireo::WebResponseInfo& response,
        const std::function<bool(const std::string&)>& canShow);
    // The scheme in lower case, empty when the text has none.
    static std::string SchemeOf(const std::string& url);
    // The path of a URL with its percent escapes replaced; none when damaged.
    static std::optional<std::string> DecodedResource(const std::string& url);
    // Where a download named by the server goes: its base name in the folder;
    // none for a name that is no file name.
    static std::optional<std::string> DownloadPath(const std::string& folder, const std::string& suggestedName);

    using MenuItem = Vireo::DBContainerContextMenuBuilderInterface::MenuItemDef;
    // The menu a right click shows: none in a kiosk viewer, the engine's
    // on a page, a container's own items where its file reference does not
    // resolve or it holds no plug-in document.
    enum class ContextMenu { kNone, kEngine, kContainer };
    ContextMenu ChooseContextMenu(std::vector<MenuItem>& items);
    // Shows the menu that ChooseContextMenu picks and runs the command
    // chosen; false when the engine's own menu is to show.
    bool RunContextMenu();
    bool DoContextMenuCommand(uint32_t command);
    bool ValidateContextMenuCommand(uint32_t command);

    // What the delegate asks of the user and the desktop; tests replace them.
    struct Hooks {
        std::function<int16_t(const std::string& url)> openOutside;
        std::function<void(const std::string& path)> reveal;
        std::function<bool(const std::string& url, const std::string& name)> confirmDownload;
        std::function<void(const std::string& message)> alert;
        std::function<bool(const std::string& message)> confirm;
        std::function<std::optional<std::string>(const std::string& prompt, const std::string& text)> prompt;
        std::function<std::optional<std::string>()> chooseFile;
        // Shows a container's menu; the command chosen, none when nothing was.
        std::function<std::optional<uint32_t>(TNWebDelegate& delegate, const std::vector<MenuItem>& items)> showMenu;
    };
    static Hooks& DefaultHooks();

    void SetWebView(TNWebView* view) { m_view = view; }
    void SetDownloadPath(std::string path) { m_downloadPath = std::move(path); }
    const std::string& GetDownloadPath() const { return m_downloadPath; }
    const std::string& GetCurrentURL() const { return m_currentURL; }
    void RememberURL(const std::string& url) { m_currentURL = url; }

    Vireo::WebPolicy OnNavigation(const Vireo::WebNavigationAction& action);
    Vireo::WebPolicy OnResponse(const Vireo::WebResponseInfo& response);
    void OnProvisionalStart(const std::string& url);
    void OnCommit(const std::string& url);
    void OnFinish();
    void OnFailure(const Vireo::WebLoadError& error, bool provisional);
    void RunAlert(const std::string& message);
    bool RunConfirm(const std::string& message);
    std::optional<std::string> RunPrompt(const std::string& prompt, const std::string& text);
    std::optional<std::string> ChooseFile();
    std::optional<std::string> DownloadDestination(const std::string& url, const std::string& suggestedName);
    void OnDownloadStarted(const std::string& url);

private:
    TNWebView* m_view = nullptr;
    std::string m_currentURL;
    std::string m_downloadPath;
};
