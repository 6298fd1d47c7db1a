#pragma once

#include "WebKit/IPlatformWebView.h"

#include <deque>
#include <map>

namespace Vireo {

// A scripted web view for tests: pages come from a table, every Pump moves
// the current load one step (policy and start, response and commit, finish)
// and answers the calls that end later. What the program did is recorded.
class FakeWebView : public IPlatformWebView {
public:
    struct Page {
        std::string mimeType = "text/html";
        std::string body;
        std::map<std::string, std::string> headers;
        // Fails before anything is shown.
        bool fails = false;
        WebLoadError error;
        // Never finishes.
        bool stalls = false;
    };

    void SetClient(IPlatformWebViewClient* client) override { m_client = client; }
    void Configure(const WebViewSettings& settings) override { m_settings = settings; }
    const WebViewSettings& GetSettings() const override { return m_settings; }

    void LoadURL(const std::string& url) override;
    void LoadData(const WebBytes& data, const std::string& mimeType, const std::string& encoding,
        const std::string& baseURL) override;
    bool IsLoading() const override { return m_stage != kIdle; }
    double EstimatedProgress() const override { return m_progress; }
    void StopLoading() override;
    void Reload() override;
    bool CanShowMIMEType(const std::string& mimeType) const override;
    std::string MainFrameURL() const override { return m_mainURL; }

    bool CanGoBack() const override { return m_index > 0; }
    bool CanGoForward() const override { return m_index + 1 < int(m_history.size()); }
    void GoBack() override;
    void GoForward() override;
    bool HasCurrentItem() const override { return m_index >= 0; }
    std::string CurrentItemURL() const override { return m_index >= 0 ? m_history[size_t(m_index)] : std::string(); }
    void StepBackInList() override;
    void ClearHistory() override;

    std::optional<std::string> DocumentSource() const override { return m_document; }
    void CallFunction(const std::string& name, const std::vector<std::string>& args,
        std::function<void(std::optional<WebScriptValue>)> done) override;
    void SetPageStyle(const std::string& css) override;
    void FocusPage(int direction) override { focusMoves.push_back(direction); }

    WebEditState GetEditState() const override { return editState; }
    void ExecuteEdit(WebEditCommand command) override { edits.push_back(command); }

    void Snapshot(bool asPDF, int width, int height, std::function<void(std::optional<WebBytes>)> done) override;

    void SendMouse(const WebMouseEvent& event) override { mouse.push_back(event); }
    void Resize(int width, int height) override { size = { width, height }; }
    void* NativeWidget() const override { return nullptr; }
    void Pump() override;

    // What the page does: follows a link (in a new window or not), a URL
    // dropped onto the view, script dialogs.
    void FollowLink(const std::string& url, bool newWindow);
    WebPolicy DropURL(const std::string& url);
    void ScriptAlert(const std::string& message);
    bool ScriptConfirm(const std::string& message);
    std::optional<std::string> ScriptPrompt(const std::string& prompt, const std::string& defaultText);

    std::map<std::string, Page> pages;
    std::map<std::string, WebScriptValue> functions;
    WebEditState editState;

    // Every load begun: the URL, or "data:" and the MIME type.
    std::vector<std::string> loads;
    std::vector<WebEditCommand> edits;
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    // Style texts given to the shown document.
    std::vector<std::string> pageStyles;
    // Directions the focus was given in.
    std::vector<int> focusMoves;
    std::vector<std::string> downloads;
    std::vector<WebMouseEvent> mouse;
    int reloads = 0;
    std::pair<int, int> size { 0, 0 };

private:
    enum Stage { kIdle, kQueued, kStarted, kCommitted };
    void Begin(const std::string& url, bool fromHistory);
    void Finish();
    void Download(const std::string& url, const Page& page);

    IPlatformWebViewClient* m_client = nullptr;
    WebViewSettings m_settings;
    Stage m_stage = kIdle;
    double m_progress = 0;
    std::string m_loading;
    bool m_loadingData = false, m_fromHistory = false;
    Page m_data;
    std::string m_mainURL;
    std::optional<std::string> m_document;
    std::vector<std::string> m_history;
    int m_index = -1;
    std::deque<std::function<void()>> m_answers;
};

}
