#pragma once

#include "WebKit/WebViewTypes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace Vireo {

// What the web view asks of the program and tells it, always on the thread
// that pumps the view. Load events are those of the main frame.
class IPlatformWebViewClient {
public:
    virtual ~IPlatformWebViewClient() = default;

    virtual void OnLoadStarted(const std::string& url) = 0;
    virtual void OnLoadCommitted(const std::string& url) = 0;
    virtual void OnProgress(double progress) = 0;
    virtual void OnLoadFinished() = 0;
    virtual void OnLoadFailed(const WebLoadError& error, bool provisional) = 0;
    virtual void OnClientRedirect(double delay) = 0;

    virtual WebPolicy DecideNavigation(const WebNavigationAction& action) = 0;
    virtual WebPolicy DecideResponse(const WebResponseInfo& response) = 0;

    virtual void RunAlert(const std::string& message) = 0;
    virtual bool RunConfirm(const std::string& message) = 0;
    virtual std::optional<std::string> RunPrompt(const std::string& prompt, const std::string& defaultText) = 0;
    // The file a page's file button is given, or none when the user cancelled.
    virtual std::optional<std::string> ChooseFile() = 0;

    // The path a download is written to, or none to cancel it; the engine
    // never overwrites a file there.
    virtual std::optional<std::string> DownloadDestination(const std::string& url, const std::string& suggestedName) = 0;
    virtual void OnDownloadStarted(const std::string& url) = 0;

    // A file of the program's content scheme (tn-content:///name): its bytes
    // and MIME type, or false when there is no such file.
    virtual bool ProvideContent(const std::string& name, WebBytes& bytes, std::string& mimeType) = 0;
    // A range of such a file, as a player asks for it: at most length bytes
    // from offset, and the file's whole size.
    virtual bool ProvideContentRange(const std::string& name, uint64_t offset, uint64_t length, WebBytes& bytes,
        std::string& mimeType, uint64_t& size)
    {
        if (!ProvideContent(name, bytes, mimeType))
            return false;
        size = bytes.size();
        if (offset >= bytes.size()) {
            bytes.clear();
            return true;
        }
        const uint64_t end = offset + std::min<uint64_t>(length, bytes.size() - offset);
        bytes = WebBytes(bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(end));
        return true;
    }

    // True when the program showed a menu of its own in place of the page's.
    virtual bool HandleContextMenu() = 0;
};

}
