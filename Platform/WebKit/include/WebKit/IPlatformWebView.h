#pragma once

#include "WebKit/WebViewTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vireo {

class IPlatformWebViewClient;

// One web engine view: loads, history, the page's source, page functions,
// edit commands and snapshots. Calls that end later answer through the
// view's event loop, which the caller drives with Pump.
class IPlatformWebView {
public:
    virtual ~IPlatformWebView() = default;

    virtual void SetClient(IPlatformWebViewClient* client) = 0;
    virtual void Configure(const WebViewSettings& settings) = 0;
    virtual const WebViewSettings& GetSettings() const = 0;

    virtual void LoadURL(const std::string& url) = 0;
    // Content with its MIME type and text encoding, shown under the base URL
    // (none: the blank page's).
    virtual void LoadData(const WebBytes& data, const std::string& mimeType, const std::string& encoding,
        const std::string& baseURL) = 0;
    virtual bool IsLoading() const = 0;
    virtual double EstimatedProgress() const = 0;
    virtual void StopLoading() = 0;
    virtual void Reload() = 0;
    // Whether a response of the type is shown in the page.
    virtual bool CanShowMIMEType(const std::string& mimeType) const = 0;
    // The URL of the main frame's current request; empty before any load.
    virtual std::string MainFrameURL() const = 0;

    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual bool HasCurrentItem() const = 0;
    virtual std::string CurrentItemURL() const = 0;
    // Steps the list back one item without loading it.
    virtual void StepBackInList() = 0;
    virtual void ClearHistory() = 0;

    // The document's source as text, none while there is no document.
    virtual std::optional<std::string> DocumentSource() const = 0;
    // Calls a function of the page's window with string arguments.
    virtual void CallFunction(const std::string& name, const std::vector<std::string>& args,
        std::function<void(std::optional<WebScriptValue>)> done) = 0;
    // Gives the document's first style element this text, without loading
    // the page again; a document without one is left alone.
    virtual void SetPageStyle(const std::string& css) = 0;
    // Gives the view the keyboard focus: to the page's first (direction 1)
    // or last (-1) element it reaches by Tab, or to the view itself (0).
    virtual void FocusPage(int direction) = 0;

    virtual WebEditState GetEditState() const = 0;
    virtual void ExecuteEdit(WebEditCommand command) = 0;

    // A picture of the page at the given size: PNG bytes, or a one-page PDF.
    virtual void Snapshot(bool asPDF, int width, int height, std::function<void(std::optional<WebBytes>)> done) = 0;

    // Hands a mouse event to the page as if the user made it.
    virtual void SendMouse(const WebMouseEvent& event) = 0;
    virtual void Resize(int width, int height) = 0;
    // The toolkit widget that shows the page, null without one.
    virtual void* NativeWidget() const = 0;
    // Runs one pass of the view's event loop without waiting.
    virtual void Pump() = 0;
};

}
