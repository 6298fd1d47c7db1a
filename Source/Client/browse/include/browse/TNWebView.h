#pragma once

#include "browse/LoadDescriptor.h"
#include "DesignSurface/WebContainerContents.h"
#include "WebKit/IPlatformWebView.h"
#include "WebKit/IPlatformWebViewClient.h"

#include <memory>

class PlatformWebViewerMac;
class TNWebDelegate;

// The web viewer's view: its load queue (one request waits while the
// current one stops), progress and status back to the viewer, and the
// engine's callbacks passed to the delegate.
class TNWebView : public Vireo::IPlatformWebViewClient {
public:
    explicit TNWebView(std::unique_ptr<Vireo::IPlatformWebView> view);
    ~TNWebView() override;

    Vireo::IPlatformWebView& Platform() const { return *m_view; }
    void SetWebViewer(PlatformWebViewerMac* viewer) { m_viewer = viewer; }
    PlatformWebViewerMac* GetWebViewer() const { return m_viewer; }
    void SetDelegate(TNWebDelegate* delegate) { m_delegate = delegate; }

    // The target of the viewer's zero-delay load.
    void LoadThisNext(const std::shared_ptr<LoadDescriptor>& descriptor);
    void LoadThis(const std::shared_ptr<LoadDescriptor>& descriptor);
    bool IsLoading() const { return m_view->IsLoading(); }
    bool IsAtAboutBlank() const;
    bool IsDataUrl() const;
    std::string CurrentContentForDataUrl() const;
    void ReloadCurrentDataUrl();
    // Takes a page that differs from the shown content page only in its
    // first style block without loading it: the shown document gets the
    // block's text. False (nothing done) while a load is on its way, when
    // no content page is shown or when the page has no style block.
    bool RenewContentStyle(const std::string& page);
    void Reload();
    const LoadDescriptor* GetCurrentlyLoaded() const { return m_currentlyLoaded.get(); }

    bool IsDownloadingNow() const { return !m_downloadComplete; }
    void SetDownloadInProgress() { m_downloadComplete = false; }
    void SetRedirecting(bool on) { m_redirecting = on; }
    bool IsRedirecting() const { return m_redirecting; }
    void SetLastLoadFailed(bool on) { m_lastLoadFailed = on; }
    bool LastLoadFailed() const { return m_lastLoadFailed; }
    bool IsDraggingURL() const { return m_draggingURL; }
    void SetDraggingURL(bool on) { m_draggingURL = on; }
    bool IsKioskMode() const;
    bool HasFocus() const;

    // Whether the page takes a mouse event now. A press on a viewer that is
    // not active is kept for the replay and goes to the layout; nothing
    // reaches a viewer while a dialog, an alert or a file panel is up, and a
    // kiosk viewer takes no right clicks.
    bool HitTest(const Vireo::WebMouseEvent& event);
    bool ShouldIgnoreMouseEvents() const;
    const std::optional<Vireo::WebMouseEvent>& GetPostponedMouseEvent() const { return m_postponed; }
    void ClearPostponedMouseEvent()
    {
        m_postponed.reset();
        m_replayAfterLoad = false;
    }
    // The kept press goes to the page once the load in progress has ended.
    void ReplayPostponedAfterLoad() { m_replayAfterLoad = m_postponed.has_value(); }

    void DisplayMessage(const std::string& text);
    void DisplayLoading(const std::string& url);
    void DisplaySecurityIcon(bool secure);

    // IPlatformWebViewClient
    void OnLoadStarted(const std::string& url) override;
    void OnLoadCommitted(const std::string& url) override;
    void OnProgress(double progress) override;
    void OnLoadFinished() override;
    void OnLoadFailed(const Vireo::WebLoadError& error, bool provisional) override;
    void OnClientRedirect(double delay) override { m_redirecting = delay == 0; }
    Vireo::WebPolicy DecideNavigation(const Vireo::WebNavigationAction& action) override;
    Vireo::WebPolicy DecideResponse(const Vireo::WebResponseInfo& response) override;
    void RunAlert(const std::string& message) override;
    bool RunConfirm(const std::string& message) override;
    std::optional<std::string> RunPrompt(const std::string& prompt, const std::string& defaultText) override;
    std::optional<std::string> ChooseFile() override;
    std::optional<std::string> DownloadDestination(const std::string& url, const std::string& suggestedName) override;
    void OnDownloadStarted(const std::string& url) override;
    bool HandleContextMenu() override;
    // Files of the per-user content cache, by base name alone.
    bool ProvideContent(const std::string& name, Vireo::WebBytes& bytes, std::string& mimeType) override;
    // The hosted stream the page shown names is read from the host, only
    // the range asked for; files of the cache as above.
    bool ProvideContentRange(const std::string& name, uint64_t offset, uint64_t length, Vireo::WebBytes& bytes,
        std::string& mimeType, uint64_t& size) override;
    // The hosted stream the page about to be shown names, or none.
    void ServeHostedStream(std::optional<WebContainerStream> stream) { m_hostedStream = std::move(stream); }
    static std::string MimeTypeOf(const std::string& name);

private:
    bool ViewVisible() const;

    std::unique_ptr<Vireo::IPlatformWebView> m_view;
    PlatformWebViewerMac* m_viewer = nullptr;
    TNWebDelegate* m_delegate = nullptr;
    int16_t m_downloadCount = 0;
    bool m_downloadComplete = true;
    std::shared_ptr<LoadDescriptor> m_loadThisNext;
    std::shared_ptr<LoadDescriptor> m_currentlyLoaded;
    bool m_redirecting = false, m_lastLoadFailed = false, m_atDataURL = false, m_draggingURL = false;
    std::optional<Vireo::WebMouseEvent> m_postponed;
    bool m_replayAfterLoad = false;
    std::optional<WebContainerStream> m_hostedStream;
};
