/*
 * Images the current page of a document window into a cached picture for preview. RunPrintJob sets
 * up a temporary job and print info from the file's page format and settings, then hands both to a
 * callback. The imaging step is such a callback, and EnsureCachedPicture runs it only when no
 * picture is held.
 */
#include "docwindow/NovaDocPreviewController.h"

#include "app/TNAppFileUser.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DocWindowPrinting.h"
#include "docwindow/NovaDocPrintJobPreview.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "Lattice/IPrintInfo.h"

namespace {

constexpr int32_t kFirstPage = 1;

}

NovaDocPreviewControllerBase::NovaDocPreviewControllerBase(TNDocWindow& window)
    : DSDocPreviewControllerBase(window, kFirstPage), m_window(window)
{
}

// The cached picture is dropped whatever the value of all, so the next EnsureCachedPicture images
// the page again.
void NovaDocPreviewControllerBase::Reset(bool all)
{
    ResetCachedPicture();
    DSDocPreviewControllerBase::Reset(all);
}

void NovaDocPreviewControllerBase::InitiatePrintJob()
{
    ModifyPreviewFlags(kAllPagesArranged, 0);
}

// Returns false, without calling run, if there is no proxy manager, application file or page
// format. True means that run was called, not that it succeeded. Job and info are locals, so run
// must not keep references to them.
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

void NovaDocPreviewControllerBase::RetainScaleFactor(float scale)
{
    m_window.GetControlMgr().SetScaleSetting(scale);
}

bool NovaDocPreviewControllerBase::EnsureCachedPicture()
{
    return HasCachedPicture() || ImageIntoCachedPicture();
}

bool NovaDocPreviewControllerBase::ImageIntoCachedPicture()
{
    // Carries the outcome out of the callback. It stays false if the callback is not run or gets
    // no graphics.
    bool imaged = false;
    RunPrintJob([&](NovaDocPrintJobPreview& job, IPrintInfo& info) {
        IGraphics* graphics = CachePictureBegin(info.GetPaperSize());
        if (!graphics)
            return;
        // The page is imaged at 100 %, whatever the window shows.
        const float scale = m_window.GetScaleSetting();
        // This changes the window's own scale setting, so the old value has to be put back after
        // imaging, whether or not the page was imaged.
        RetainScaleFactor(1);
        imaged = job.ImageCurrentPage(info, *graphics);
        RetainScaleFactor(scale);
        // Closes the picture begun above, even after failed imaging.
        CachePictureEnd();
    });
    // Drops a partly drawn picture, which HasCachedPicture could otherwise report as ready.
    if (!imaged)
        ResetCachedPicture();
    return imaged;
}
