#include "browse/WebViewerCommon.h"

#include "browse/PlatformWebViewerMac.h"

#include "framework/XKeyState.h"
#include "Lattice/IView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

bool CommandKeyDown()
{
    return XKeyState(55);
}

std::string LowerExtension(const std::string& url)
{
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size())
        return {};
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// A private folder for fetched links, made once per run.
std::string FetchFolder()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tn-fetch-XXXXXX";
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return folder;
}

}

bool (*WebViewerCommon::s_commandKeyDown)() = CommandKeyDown;

WebViewerCommon::~WebViewerCommon() = default;

std::unique_ptr<WebViewerCommon> WebViewerCommon::Create()
{
    return std::make_unique<PlatformWebViewerMac>();
}

void WebViewerCommon::SetIView(IView* view)
{
    m_view = view;
}

void WebViewerCommon::InternalSetVisible(bool visible)
{
    if (m_view)
        m_view->SetVisible(visible && !GetSourceText().empty());
}

int WebViewerCommon::LoadContentIntoWebContainerData(const Vireo::unistring& path)
{
    (void)path;
    if (!GetDocWindow() || !GetWebContainerContext())
        return 0;
    // Storing into the window's record is not built yet: say so, never succeed.
    return 3;
}

int WebViewerCommon::FetchContentIntoWebContainerData(const Vireo::unistring& scheme, const Vireo::unistring& url)
{
    if (!s_commandKeyDown() || !GetWebContainerContext())
        return 3;
    const std::string lowerScheme = [&] {
        std::string s = scheme.ToUTF8();
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    }();
    if (lowerScheme != "http" && lowerScheme != "https")
        return 3;
    const std::string extension = LowerExtension(url.ToUTF8());
    if (extension.empty() || extension == ".htm" || extension == ".html" || extension == ".asp")
        return 3;
    const std::string folder = FetchFolder();
    if (folder.empty())
        return 3;
    static unsigned serial = 0;
    const std::string file = folder + "/fetched-" + std::to_string(++serial) + extension;
    const int result = DownloadToLocalFile(Vireo::unistring::FromUTF8(lowerScheme + ":" + url.ToUTF8()), file);
    if (result != 0)
        return result;
    const int stored = LoadContentIntoWebContainerData(Vireo::unistring::FromUTF8(file));
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return stored;
}
