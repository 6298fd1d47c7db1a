/*
 * Runs one print or preview of a window's pages and lends the page machinery what it needs
 * meanwhile: a view factory, a page arranger and an off-screen reference graphics for text. Each
 * public output method wraps a different IViewPrintOperation call in a lambda and hands it to Run,
 * which does the shared setup and cleanup. A job that is not a preview also switches the window to
 * printing mode for its whole lifetime, and the destructor switches it back.
 */
#include "DesignSurface/NovaDocPrintJobBase.h"

#include "DesignSurface/DSDocPageArranger.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/DSDocPrintable.h"
#include "DesignSurface/NovaLayoutObjectViewFactory.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IGraphicsTextStyle.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/IViewPrintOperation.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"
#include "Trellis/TemporaryFullAccessDisabler.h"

#include <cairo.h>

#include <algorithm>
#include <utility>

// Shared by all jobs and counted rather than flagged, so nested runs keep it above zero until the
// outermost one ends.
int NovaDocPrintJobBase::sInProgress = 0;

NovaDocPrintJobBase::NovaDocPrintJobBase(Vireo::TNWindowModel& window, DSDocPreviewControllerBase& controller,
    LayoutObjectRenderProxyManager& manager, IGraphicsTextImplementation* text,
    std::unique_ptr<IGraphicsTextStyle> plainText, PrintJobOriginator originator)
    : m_window(window)
    , m_controller(controller)
    , m_manager(manager)
    , m_factory(std::make_unique<NovaLayoutObjectViewFactory>())
    , m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1))
    , m_cr(cairo_create(m_surface))
    , m_reference(std::make_unique<IGraphics>(m_cr, 1, 1))
    , m_plainText(std::move(plainText))
    , m_stamp(std::chrono::system_clock::now())
    , m_originator(originator)
{
    m_reference->SetTextImplementation(text);
    m_reference->SetPrinting(true);
    // A preview must not disturb the mode the user is working in, so it stops before saving or
    // changing it.
    if (originator == kPreview)
        return;
    // Read before the switch below, as afterwards the user's mode could no longer be learned.
    m_savedMode = window.GetUserMode();
    // A window that cannot switch still prints.
    (void)window.SetUserMode(Vireo::DataEntryView::kPrintingMode);
}

NovaDocPrintJobBase::~NovaDocPrintJobBase()
{
    if (m_savedMode != kNoSavedMode) {
        // Lives to the end of this block, so it covers the mode switch, the release of external
        // objects and the refresh callback.
        Vireo::TemporaryFullAccessDisabler disabler(m_window.GetFileUser().GetScriptRuntime());
        (void)m_window.SetUserMode(m_savedMode);
        // External objects were made for the printed records.
        Vireo::ELOManager::Release(m_window, 0);
        if (m_refresh)
            m_refresh();
    }
    // The text implementation is detached while the graphics still exists; the graphics then goes
    // before the context it wraps, and the context before its surface.
    m_reference->SetTextImplementation(nullptr);
    m_reference.reset();
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

DSDocPageArranger* NovaDocPrintJobBase::AcquireDocPageArranger(Vireo::TNWindowModel& window,
    DSDocPreviewControllerBase& controller, bool preview)
{
    // The job owns the arranger and callers only borrow it. A second call destroys the one handed
    // out before.
    m_arranger = std::make_unique<NovaDocPageArranger>(window, controller, preview, m_presenter);
    return m_arranger.get();
}

void NovaDocPrintJobBase::ReleaseDocPageArranger(DSDocPageArranger* arranger)
{
    // A pointer that is not the current arranger is ignored, so a late release cannot destroy its
    // successor.
    if (arranger == m_arranger.get())
        m_arranger.reset();
}

LayoutObjectViewFactory* NovaDocPrintJobBase::AcquireLOVFactory() { return m_factory.get(); }

Vireo::Error NovaDocPrintJobBase::Run(IPrintInfo& info,
    const std::function<Vireo::Error(IViewPrintOperation&)>& output)
{
    // The destructor lowers the count on every way out, an exception included.
    struct InProgress {
        InProgress() { ++sInProgress; }
        ~InProgress() { --sInProgress; }
    } inProgress;
    m_stamp = std::chrono::system_clock::now();
    DSDocPrintable printable(m_window, *this, m_controller, m_manager);
    IViewPrintOperation operation(printable, info);
    operation.SetTextImplementation(m_reference->GetTextImplementation());
    operation.SetShouldContinue(m_continue);
    Vireo::Error e = output(operation);
    // Copied out now because the operation is local to this call. Previews come through here too
    // and replace the count as well.
    m_printed = operation.GetPagesPrinted();
    // Called whether or not the output reported an error, so the controller leaves its print job
    // either way.
    m_controller.ExitPrintJob();
    return e;
}

Vireo::Error NovaDocPrintJobBase::PrintToPDF(IPrintInfo& info, std::string& pdf)
{
    return Run(info, [&](IViewPrintOperation& op) { return op.RunToPDF(pdf); });
}

IViewPrintOperation::Image NovaDocPrintJobBase::PreviewPageImage(IPrintInfo& info, uint32_t page, double pixelsPerPoint)
{
    IViewPrintOperation::Image image;
    // The lambda reports no error of its own and Run's result is dropped; the caller gets a
    // default image if none was produced.
    Run(info, [&](IViewPrintOperation& op) {
        image = op.DrawPageImage(page, pixelsPerPoint);
        return Vireo::Error();
    });
    return image;
}

bool NovaDocPrintJobBase::PreviewPageInto(IPrintInfo& info, uint32_t page, IGraphics& graphics)
{
    bool drawn = false;
    Run(info, [&](IViewPrintOperation& op) {
        drawn = op.DrawPageInto(graphics, page);
        return Vireo::Error();
    });
    return drawn;
}

Vireo::Error NovaDocPrintJobBase::PrintToPDFFile(IPrintInfo& info, const std::filesystem::path& path)
{
    return Run(info, [&](IViewPrintOperation& op) { return op.RunToPDFFile(path); });
}

void NovaDocPrintJobBase::SetUpPrintInfo(IPrintInfo& info, const PageFormat& format, const PrintSettings* settings)
{
    // The sheet as the page is turned.
    const Vireo::PageFormatCommon::Rect& paper = format.GetUnadjustedPaperRect();
    info.SetPaperSize({ paper.width, paper.height });
    const PageFormat::Margins m = format.GetMargins();
    info.SetMargins({ m.left, m.top, m.right, m.bottom });
    // The format keeps a percentage and the print info a factor: 85 becomes 0.85.
    info.SetScale(format.GetScale() / 100.0);
    // Without settings, or when all pages are wanted, the info's page range stays untouched. An
    // open end is passed on as last page 0.
    if (settings && !settings->IsPrintAllPages())
        info.SetPageRange(uint32_t(settings->GetFirstPage()),
            settings->GetLastPage() == PrintSettings::kLastPageOfAll ? 0 : uint32_t(settings->GetLastPage()));
}
