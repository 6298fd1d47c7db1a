#pragma once

#include "browse/LoadDescriptor.h"
#include "browse/WebViewerCommon.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vireo {
class IPlatformWebView;
class TaskHandler;
}
class TNWebDelegate;
class TNWebView;

// The web viewer on the platform's engine: its loads are queued and taken
// on the next pass of the event loop, so that several in one event load
// the last one; waits for a page run the loop under a task the user can end.
class PlatformWebViewerMac : public WebViewerCommon {
public:
    using ViewFactory = std::function<std::unique_ptr<Vireo::IPlatformWebView>()>;
    // Makes the engine's views; tests give a scripted one.
    static ViewFactory& Factory();

    PlatformWebViewerMac();
    ~PlatformWebViewerMac() override;

    int Init(Vireo::QuadChar type, uint16_t, const Vireo::ELO_Param& params) override;
    void GetSource(Vireo::DBData& out) const override;
    void GetContent(Vireo::DBData& out) const override;
    int SendCommand(int command, const Vireo::DBDataVect& args, Vireo::DBData* out) override;
    int GetCommandStatus(int command) const override;
    // A source holding a container page (WebContainerPage::kDocumentStream)
    // is loaded as content when asked to load; any other as the base does.
    void SetSource(const Vireo::DBData& source, bool load) override;
    using WebViewerCommon::SetSource;
    void LoadSource(const Vireo::unistring& url) override;
    // A container page whose only change is its style block renews the
    // shown page's style; false when the page must be loaded instead.
    bool RenewContentStyle(const std::string& page);
    void LoadContent(const uint8_t* bytes, size_t length, const std::string& mimeType, const std::string& encoding,
        bool) override;
    void Refresh() override;
    void GoBackward() override;
    void GoForward() override;
    void ClearHistory() override;
    void ClearPage() override;
    int DownloadToLocalFile(const Vireo::unistring& url, const std::string& path) override;
    void Reload() override;
    int RunJavaScript(const Vireo::DBDataVect& args, Vireo::DBData* out) override;
    TNDocWindow* GetDocWindow() const override { return m_docWindow; }
    void SetDocWindow(TNDocWindow* window) { m_docWindow = window; }

    // Taking the focus by a Tab key-down moves it into the page (TabIntoWebViewer).
    void SetFocus(bool focus) override;
    // The keyboard focus goes to the page's first (forward) or last element.
    void TabIntoWebViewer(bool forward);
    // Replays the press kept while the viewer was not active (event is the
    // entering one), with its release when the button is up by now; entered
    // while its page loads, once the load has ended.
    void SendEvent(const void* event) override;
    void ReplayPostponedMouseEvent();
    bool HasPostponedMouseEvent() const override;
    bool IsActiveObject() const { return HasFocus(); }
    // Whether a mouse button is held now; tests set it.
    static bool (*s_mouseButtonDown)();

    void LoadURL(const std::string& url);
    void ClearPendingLoad(bool cancelScheduled);
    bool HasPendingLoad() const { return m_pendingLoad != nullptr; }
    // Runs the event loop until the page finished; false when the user ended the wait.
    bool DownloadWait();
    // A PNG picture (or a one-page PDF) of the page at the pixel size, waited for under a task
    // the user can end; none without a page or when the wait was ended.
    std::optional<std::vector<uint8_t>> DrawToImage(int width, int height, bool asPDF = false);
    // One pass of the event loop: timers, then the engine.
    void RunEventsOnce();
    Vireo::unistring GetUrlDisplayStr(const Vireo::unistring& url) const;
    void DisplayUrlLoading(const Vireo::unistring& url);
    // The task handler of the waits; the client's default handler unless set.
    void SetTaskHandler(Vireo::TaskHandler* handler) { m_taskHandler = handler; }

    TNWebView& GetWebView() const { return *m_webView; }
    // The engine view's toolkit widget, null without one.
    void* GetNativeWindow() const override;
    // Expires with the viewer; zero-delay work checks it.
    std::weak_ptr<bool> Alive() const { return m_alive; }
    TNWebDelegate& GetDelegate() const { return *m_delegate; }
    // Limits of a download: its time in seconds and its size in bytes.
    static constexpr long kDownloadSeconds = 9;
    static constexpr size_t kDownloadMaxBytes = 9'437'183;

private:
    void Schedule(const std::shared_ptr<LoadDescriptor>& descriptor);
    bool TextResponderState(int command) const;

    // The download folder the viewers share while any of them lives; let go
    // after the engine view.
    std::shared_ptr<const std::string> m_downloadFolder;
    std::unique_ptr<TNWebView> m_webView;
    std::unique_ptr<TNWebDelegate> m_delegate;
    std::shared_ptr<LoadDescriptor> m_pendingLoad;
    // Bumped for every scheduled load; a stale timer does nothing.
    uint64_t m_scheduleGeneration = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TNDocWindow* m_docWindow = nullptr;
    Vireo::TaskHandler* m_taskHandler = nullptr;
};
