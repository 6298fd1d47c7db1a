#pragma once

#include "DesignSurface/ExternalChildView.h"
#include "Plinth/unistring.h"

#include <optional>
#include <string>

// The content of a web viewer. Nothing is fetched and no script runs: a
// "data:" address of plain text shows that text, and any other address is
// shown as it stands.
class NovaWebViewerView : public ExternalChildView {
public:
    void UpdateContent(bool reload) override;
    void DrawView(IGraphics& graphics, const Vireo::CoordRect& dirty) override;
    const Vireo::unistring& GetAddress() const { return m_address; }
    // The text shown: the plain text of a data address, else the address.
    const Vireo::unistring& GetShownText() const { return m_shown; }
    bool ShowsDataText() const { return m_dataText; }
    std::string DebugStr() const override { return "NovaWebViewerView"; }

    // The text of a "data:" address of plain text (percent-escapes or
    // base64 decoded, UTF-8); none for other addresses, other types and
    // damaged escapes.
    static std::optional<std::string> PlainTextOfDataURL(const std::string& url);

protected:
    ~NovaWebViewerView() override = default;

private:
    Vireo::unistring m_address;
    Vireo::unistring m_shown;
    bool m_dataText = false;
};
