// Addresses from outside: product URLs (with their query of script,
// parameter and variables), addresses found in field text, the address
// splitter and escaper, the text a web viewer shows of a data address, and
// the file URLs of drops.
#include "FuzzSupport.h"
#include "DesignSurface/NovaWebViewerView.h"
#include "Plinth/UniversalPath.h"
#include "Stratum/DBVarMap.h"
#include "app/TNURL.h"
#include "framework/XURL.h"

using namespace Vireo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    std::string utf8 = tn::fuzz::Text(data, size);
    unistring text = unistring::FromUTF8(utf8);

    TNURL url;
    if (url.SetWithURLString(text)) {
        url.IsTNURL();
        url.GetNetworkAddress();
        url.GetFileName();
        url.InsureAddressIsFilledIn();
    }
    unistring script, parameter;
    DBVarMap variables;
    TNURL::ExtractQuery(text, script, parameter, variables);

    TextBuffer buffer(text);
    uint32_t mid = uint32_t(text.size() / 2);
    unistring found;
    XFindURL(found, buffer, mid, mid);
    XFindURL(found, buffer, 0, uint32_t(text.size()));

    uint16_t service = 0, port = 0;
    unistring host, path;
    XParseURL(service, host, path, port, text);

    NovaWebViewerView::PlainTextOfDataURL(utf8);

    std::string escaped = XURLAddPercentEscapes(utf8);
    XURLMac_AlreadyHasPercentEncoding(escaped);

    const std::string local = UniversalPath::PathOfFileURL(utf8);
    TN_FUZZ_CHECK(local.empty() || (local.front() == '/' && local.find('\0') == std::string::npos));
    return 0;
}
