#include "docwindow/DocWindowPrinting.h"

#include "docwindow/TNDocWindow.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/NovaDocPrintJobBase.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PrintSettings.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/igColor.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"

#include <memory>

namespace {

// A print run has no preview page to render first.
constexpr int32_t kEveryPage = 0x7fffffff;

}

Vireo::Error PrintDocWindowToPDFFile(TNDocWindow& window, const std::filesystem::path& path, const PageFormat& format,
    const PrintSettings& settings, int16_t printType)
{
    NovaLayoutObjectRenderProxyManager* proxies = window.GetLayoutObjectRenderProxyManagerForPrinting();
    if (!proxies)
        return Vireo::Error(3);
    DSDocPreviewControllerBase controller(window, kEveryPage);
    XGraphicsTextEmulation text;
    NovaDocPrintJobBase job(window, controller, *proxies, &text,
        std::make_unique<XGraphicsTextStyle>(0, 10, 0, igColor::kBlack, false));
    job.SetPrintStyle(printType);
    job.SetPageNumberingOffset(settings.GetPageNumberingOffset());
    IPrintInfo info;
    NovaDocPrintJobBase::SetUpPrintInfo(info, format, &settings);
    return job.PrintToPDFFile(info, path);
}
