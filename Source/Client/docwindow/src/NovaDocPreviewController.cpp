#include "docwindow/NovaDocPreviewController.h"

#include "app/TNAppFileUser.h"
#include "docwindow/DocWindowPrinting.h"
#include "docwindow/NovaDocPrintJobPreview.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IPrintInfo.h"
#include "text/XScrap.h"

#include <cairo.h>

namespace {

constexpr int32_t kFirstPage = 1;

}

NovaDocPreviewControllerBase::NovaDocPreviewControllerBase(TNDocWindow& window)
    : DSDocPreviewControllerBase(window, kFirstPage), m_window(window)
{
}

void NovaDocPreviewControllerBase::Reset(bool all)
{
    ResetCachedPicture();
    DSDocPreviewControllerBase::Reset(all);
}

void NovaDocPreviewControllerBase::InitiatePrintJob()
{
    ModifyPreviewFlags(kAllPagesArranged, 0);
}

bool NovaDocPreviewControllerBase::RunPrintJob(const std::function<void(NovaDocPrintJobPreview&, IPrintInfo&)>& run)
{
    NovaLayoutObjectRenderProxyManager* proxies = m_window.GetLayoutObjectRenderProxyManagerForPrinting();
    auto* file = dynamic_cast<TNAppFileUser*>(&m_window.GetFileUser());
    const PageFormat* format = file ? file->GetPageFormat() : nullptr;
    if (!proxies || !format)
        return false;
    NovaDocPrintJobPreview job(m_window, *this, *proxies);
    job.SetPrintStyle(int16_t(file->GetDocPrintType()));
    if (const PrintSettings* settings = file->GetPrintSettings())
        job.SetPageNumberingOffset(settings->GetPageNumberingOffset());
    IPrintInfo info;
    SetUpDocWindowPrintInfo(info, m_window, *format, nullptr, false);
    run(job, info);
    return true;
}

bool NovaDocPreviewControllerBase::EnsureCachedPicture()
{
    if (HasCachedPicture())
        return true;
    RunPrintJob([&](NovaDocPrintJobPreview& job, IPrintInfo& info) {
        m_picture = job.ImageCurrentPage(info);
    });
    return HasCachedPicture();
}

bool NovaDocPreviewControllerBase::PutCachedPictureOnScrap()
{
    if (!EnsureCachedPicture())
        return false;
    std::string pdf;
    Vireo::Error error;
    const bool ran = RunPrintJob([&](NovaDocPrintJobPreview& job, IPrintInfo& info) {
        info.SetPageRange(CurrentPage(), CurrentPage());
        error = job.PrintToPDF(info, pdf);
    });
    if (!ran || error || pdf.empty())
        return false;
    return XScrap::Clear() && XScrap::PutScrap(XScrap::kType_PDF, pdf.data(), int64_t(pdf.size()));
}

bool NovaDocPreviewControllerBase::DrawCachedPicture(IGraphics& graphics, const Vireo::CoordRect& rect) const
{
    cairo_t* cr = graphics.GetCairoContext();
    if (!m_picture || !cr)
        return false;
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width, rect.height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, m_picture.get(), rect.left, rect.top);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}
