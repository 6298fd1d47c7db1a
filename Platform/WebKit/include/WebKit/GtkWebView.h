#pragma once

#include "WebKit/IPlatformWebView.h"

#include <memory>

namespace Vireo {

// The web view on WebKitGTK. Each view has an engine context of its own, so
// its web processes end with it. Only where the build found the engine and
// a display is open (Available).
class GtkWebView : public IPlatformWebView {
public:
    // Whether views can be made: the engine is built in and GTK has a display.
    static bool Available();
    GtkWebView();
    ~GtkWebView() override;

    void SetClient(IPlatformWebViewClient* client) override;
    void Configure(const WebViewSettings& settings) override;
    const WebViewSettings& GetSettings() const override;
    void LoadURL(const std::string& url) override;
    void LoadData(const WebBytes& data, const std::string& mimeType, const std::string& encoding,
        const std::string& baseURL) override;
    bool IsLoading() const override;
    double EstimatedProgress() const override;
    void StopLoading() override;
    void Reload() override;
    bool CanShowMIMEType(const std::string& mimeType) const override;
    std::string MainFrameURL() const override;
    bool CanGoBack() const override;
    bool CanGoForward() const override;
    void GoBack() override;
    void GoForward() override;
    bool HasCurrentItem() const override;
    std::string CurrentItemURL() const override;
    void StepBackInList() override;
    void ClearHistory() override;
    std::optional<std::string> DocumentSource() const override;
    void CallFunction(const std::string& name, const std::vector<std::string>& args,
        std::function<void(std::optional<WebScriptValue>)> done) override;
    void SetPageStyle(const std::string& css) override;
    void FocusPage(int direction) override;
    WebEditState GetEditState() const override;
    void ExecuteEdit(WebEditCommand command) override;
    void Snapshot(bool asPDF, int width, int height, std::function<void(std::optional<WebBytes>)> done) override;
    void SendMouse(const WebMouseEvent& event) override;
    void Resize(int width, int height) override;
    void* NativeWidget() const override;
    void Pump() override;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}
