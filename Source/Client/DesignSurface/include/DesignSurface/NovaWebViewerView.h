#pragma once

#include "DesignSurface/ExternalChildView.h"
#include "DesignSurface/WebContainerContents.h"
#include "Lattice/NativeWidgetHosting.h"
#include "Plinth/unistring.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vireo {
class ELO_Instance;
class TNWindowModel;
}

// The content of a web viewer or web container. A web viewer's instance
// takes the address; where the instance has a toolkit widget (a web engine
// under a presenter) that widget is shown over this view, above the status
// bar, and taken over from a former host. Otherwise nothing is fetched and
// no script runs: a "data:" address of plain text shows that text, and any
// other address is shown as it stands. A web container's page is made from
// its value and loaded again only when it changed or a reload is asked for;
// an update that is not forced renews only the style of the page shown.
class NovaWebViewerView : public ExternalChildView {
public:
    // Messages besides the status text (20000): the pressed and hover
    // states (a 64-bit 1 sets them), a forced update, the status area.
    static constexpr int32_t kMessagePressed = 20001, kMessageHover = 20002, kMessageUpdate = 20003,
                             kMessageStatusArea = 20004;
    // Makes the picture the container's page waits for, then the page again.
    static constexpr int32_t kMessagePicture = 20005;
    // Makes a container's page again for the view's new size, unless one
    // was made for it since.
    static constexpr int32_t kMessageResized = 20006;
    // What the view asks of the layers above it; data entry installs them.
    struct Hooks {
        // A picture of the instance's page at the pixel size, a PNG or a
        // one-page PDF, once a load on its way has ended when waiting; none
        // when it has none.
        std::function<std::optional<std::vector<uint8_t>>(Vireo::ELO_Instance&, int width, int height, bool asPDF, bool wait)> snapshot;
        // Brings the window's status area up to date.
        std::function<void(Vireo::TNWindowModel&)> invalidateStatusArea;
        // Gives the shown container page the style block of the page without
        // loading it; false when the page must be loaded.
        std::function<bool(Vireo::ELO_Instance&, const std::string& page)> renewStyle;
        // Whether the instance's engine shows a response of the MIME type itself.
        std::function<bool(Vireo::ELO_Instance&, const std::string& mimeType)> showsType;
        // Forgets the press the instance keeps for its replay.
        std::function<void(Vireo::ELO_Instance&)> dropPress;
        // The hosted stream the page about to be shown names, or none.
        std::function<void(Vireo::ELO_Instance&, const std::optional<WebContainerStream>&)> serveStream;
        // Whether the instance's engine takes a press over its widget now;
        // a press it does not take goes to the layout alone (and may be
        // kept for the replay).
        std::function<bool(Vireo::ELO_Instance&, const NativeWidgetHosting::Press&)> takesPress;
    };
    static Hooks& GetHooks();
    // The side of the globe a web viewer shows in layout mode, centred.
    static Vireo::CoordRect GlobeRect(const Vireo::CoordRect& bounds);

    void UpdateContent(bool reload) override;
    // A press kept while the viewer was not active that became a drag, or
    // was released outside, is no click: it is not replayed.
    void DropPostponedPress();
    // The page loses the focus with its object.
    void OnResignActive() override;
    // A web container whose page was made for another size makes it again
    // (a forced update, posted once): positions and sizes in the page follow
    // the bounds.
    void SetFrame(const Vireo::CoordRect& frame) override;
    // The address as text.
    void GetSource(Vireo::DBData& result) const override;
    // A web container's value; for a web viewer the text shown as a
    // "utxt" stream, with the address as "url " when it is not a data
    // address of text.
    void GetContent(Vireo::DBData& result) override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    // The status bar's message text (20000) is shown in the bar.
    void OnMessage(int32_t message, const std::vector<uint8_t>& data) override;
    const Vireo::unistring& GetStatusText() const { return m_statusText; }
    // The window's instance of this viewer, or null.
    Vireo::ELO_Instance* GetELOInstance() const;
    const Vireo::unistring& GetAddress() const { return m_address; }
    // The text shown: the plain text of a data address, else the address.
    const Vireo::unistring& GetShownText() const { return m_shown; }
    bool ShowsDataText() const { return m_dataText; }
    // Extended attributes of a web container's instance: a file reference
    // that does not resolve, a stored media file or a stored PDF shown.
    static constexpr uint32_t kAttrUnresolved = 3, kAttrInteractiveFile = 5, kAttrPDFFile = 6;
    // The picture a printed viewer drew last (PNG, or PDF where the device
    // draws PDF itself), empty before one.
    const std::vector<uint8_t>& GetLastSnapshot() const { return m_snapshot; }
    bool LastSnapshotIsPDF() const { return m_snapshotIsPDF; }
    // A web container's page (its HTML, or the address of a file the engine
    // shows), and how often a page was loaded.
    const std::string& GetPage() const { return m_page; }
    int GetPageLoads() const { return m_pageLoads; }
    // How often the page shown took a new style without being loaded.
    int GetStyleRenewals() const { return m_styleRenewals; }
    std::string DebugStr() const override { return "NovaWebViewerView"; }
    // The part of the bounds the page shows in: all but the status bar.
    Vireo::CoordRect CalcWebViewerContentBounds() const;
    // Hosts the instance's widget when it has one that this view does not
    // host yet, taking it over from another view.
    void ReinstallWebViewerAsNeeded();
    // Set when the page's engine showed the container's own menu; the
    // object's right click then shows no second one. Reading clears it.
    void MarkContextMenuHandled() { m_contextMenuHandled = true; }
    bool ContextMenuHandled()
    {
        const bool handled = m_contextMenuHandled;
        m_contextMenuHandled = false;
        return handled;
    }
    // The widget this view hosts, or null.
    void* GetHostedWidget() const { return m_hostedWidget; }

    // The text of a "data:" address of plain text (percent-escapes or
    // base64 decoded, UTF-8); none for other addresses, other types and
    // damaged escapes.
    static std::optional<std::string> PlainTextOfDataURL(const std::string& url);

protected:
    ~NovaWebViewerView() override;

private:
    // Hands the page to the window's instance of the container.
    void ShowContainerPage(const WebContainerPage& page);
    // Whether the page shown was made for the view's size.
    bool PageFitsBounds() const;

    void* m_hostedWidget = nullptr;
    Vireo::unistring m_address;
    Vireo::unistring m_shown;
    bool m_dataText = false;
    std::string m_page;
    WebContainerPage::Kind m_pageKind = WebContainerPage::Kind::kNone;
    Vireo::CoordSize m_pageSize {};
    bool m_resizePosted = false;
    int m_pageLoads = 0;
    int m_styleRenewals = 0;
    bool m_contextMenuHandled = false;
    std::optional<WebContainerPage::PendingPicture> m_pendingPicture;
    Vireo::unistring m_statusText;
    std::vector<uint8_t> m_snapshot;
    bool m_snapshotIsPDF = false;
};
