/*
 * Prints a document window through AppKit print jobs: to the print command's destination, to a
 * file, to a named printer or at another program's request. The first three meet in RunCocoaJob,
 * where a destination callback adjusts the print info just before the job runs. The window methods
 * supply the graphics context and text implementation, preferring those of a print in progress,
 * and the set-up functions give a job its table header, layout refresh and margins.
 */
#include "docwindow/DocWindowPrinting.h"

#include "docwindow/CVColumnHeaderView.h"
#include "docwindow/DocViewController.h"
#include "docwindow/NovaDocPrintJobFromAppleEvent.h"
#include "docwindow/TNDocWindow.h"
#include "app/TNAppFileUser.h"
#include "AppKit/NSPrintInfo.h"
#include "AppKit/NSString.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "DesignSurface/ReferenceGraphics.h"
#include "Lattice/IGraphics.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/IViewPrintOperation.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "text/TextView.h"
#include "text/XGraphicsTextEmulation.h"

#include <algorithm>
#include "Stratum/DBError.h"

namespace {

// The print command's job over the format and settings given, sent where
// destination sets the print info.
Vireo::Error RunCocoaJob(TNDocWindow& window, const PageFormat& format, const PrintSettings& settings,
    int16_t printType, bool showProgress, const PrintDestination& destination, std::string& reason)
{
    reason.clear();
    NovaLayoutObjectRenderProxyManager* proxies = window.GetLayoutObjectRenderProxyManagerForPrinting();
    if (!proxies)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    NovaDocPrintJobCocoa job(window, *proxies, format, settings, printType, showProgress);
    NSRef<NSPrintInfo> info = job.CreatePrintInfo();
    // The destination works on the info the job has already filled in, so its choices replace the
    // job's own. If it fails, nothing is printed and its reason goes back to the caller.
    if (destination)
        if (Vireo::Error e = destination(*info, reason))
            return e;
    return job.ExecutePrintJob(*info, reason);
}

// A print that a script step runs without its dialog shows no progress either.
bool ShowsProgress(const TNDocWindow& window)
{
    const Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime();
    // With no script runtime, as with a step that isn't marked to run without its dialog, progress
    // is shown.
    return !(runtime && runtime->IsStepWithoutDialog());
}

PrintDestination SaveTo(const std::filesystem::path& path)
{
    // Takes a copy of the path, so the callback stays valid after the caller's own is gone. AppKit
    // uses the saving URL only for a save job, so the disposition and the URL are needed together.
    return [path](NSPrintInfo& info, std::string&) {
        info.setJobDisposition(NSPrintSaveJob);
        info.dictionary().setObjectForKey(NSString::stringWithUTF8String("file://" + path.string()),
            NSPrintJobSavingURL);
        return Vireo::Error();
    };
}

// Only a queue the print system lists gets the job.
PrintDestination SpoolTo(const std::string& queue)
{
    return [queue](NSPrintInfo& info, std::string& reason) {
        NSRef<NSPrinter> printer = NSPrinter::printerWithName(queue);
        if (!printer) {
            reason = "The printer \"" + queue + "\" is not available.";
            return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
        }
        info.setPrinter(std::move(printer));
        info.setJobDisposition(NSPrintSpoolJob);
        return Vireo::Error();
    };
}

}

// A print in progress has priority; otherwise the window's own context is made on the first
// request and kept for later ones.
IGraphics* TNDocWindow::GetReferenceContext()
{
    if (m_printingReference)
        return m_printingReference;
    if (!m_reference)
        m_reference.reset(ReferenceGraphics::Create());
    return m_reference ? m_reference->GetGraphics() : nullptr;
}

IGraphicsTextImplementation* TNDocWindow::GetTextImplementationForDrawing()
{
    // A printing context without a text implementation falls through to the window's own
    // emulation.
    if (m_printingReference && m_printingReference->GetTextImplementation())
        return m_printingReference->GetTextImplementation();
    if (!m_reference)
        m_reference.reset(ReferenceGraphics::Create());
    return m_reference ? m_reference->GetTextEmulation() : nullptr;
}

void TNDocWindow::OnLayoutHierarchyPrepareForPrinting(IView* view)
{
    if (m_printProxies)
        m_printProxies->MakeViewsRebuildRelatedSetIfNeeded();
    OnUpdateTextProvider(view);
}

void TNDocWindow::OnUpdateTextProvider(IView* view)
{
    if (!view)
        return;
    // The update works on a whole hierarchy from its topmost view, so a caller may pass any view
    // inside it.
    while (view->GetParent())
        view = view->GetParent();
    TextView::UpdatePendingTextObjectProvidersForTopLevelView(view);
}

// Both callbacks hold the window by reference, so it must outlive the job's use of them. The
// display bounds are brought up to date once here and again at each layout refresh, where they are
// marked stale before the recalculation, which runs only if needed.
void SetUpDocWindowPrintJob(NovaDocPrintJobBase& job, TNDocWindow& window)
{
    job.SetTableHeaderFactory([&window](double width) -> Vireo::RefCountedObjPtr<IView> {
        auto titles = Vireo::MakeRefCounted<CVColumnHeaderView>();
        titles->SetDocumentWindow(&window);
        titles->SetRenderProxyManager(window.GetLayoutObjectRenderProxyManagerForPrinting());
        titles->SetFrame({ 0, 0, width, window.GetTableViewTableHeaderHeight() });
        titles->Init();
        return titles;
    });
    window.LayoutDisplayBoundsNeedsUpdate();
    window.RecalcLayoutDisplayBoundsIfNeeded(false);
    job.SetLayoutRefresh([&window] {
        window.LayoutDisplayBoundsNeedsUpdate();
        if (DocViewController* doc = window.GetDocViewController())
            doc->LayoutViewNeedsUpdate(true);
        window.RecalcLayoutDisplayBoundsIfNeeded(false);
    });
}

void SetUpDocWindowPrintInfo(IPrintInfo& info, const TNDocWindow& window, const PageFormat& format,
    const PrintSettings* settings, bool mirrored)
{
    NovaDocPrintJobBase::SetUpPrintInfo(info, format, settings);
    // Insets: right and bottom are the rectangle's width and height.
    Vireo::CoordRect m = info.GetMargins();
    window.GetFixedPaperMargins(m);
    const bool facing = window.HasFacingPages();
    mirrored = mirrored && facing;
    const double left = m.left, right = m.width;
    info.SetFacingPages(facing);
    // Mirroring counts only with facing pages. Both sides then get the smaller margin, while the
    // real pair is recorded separately: left 72 and right 36 give 36 on both sides, with 72 and 36
    // as the unmirrored margins.
    info.SetMargins({ mirrored ? std::min(left, right) : left, m.top, mirrored ? std::min(left, right) : right,
        m.height });
    info.SetUnmirroredMargins(left, right);
}

Vireo::Error DoPlatformPrintJobForNovaDocWindow(TNDocWindow& window, bool showProgress,
    const PrintDestination& destination, std::string& reason)
{
    // Format and settings come from the file user; with one of another class the cast gives null
    // and the print is refused as unsupported.
    auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
    const PageFormat* format = file ? file->GetPageFormat() : nullptr;
    const PrintSettings* settings = file ? file->GetPrintSettings() : nullptr;
    if (!format || !settings)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    return RunCocoaJob(window, *format, *settings, int16_t(file->GetDocPrintType()), showProgress, destination,
        reason);
}

Vireo::Error DoPlatformPrintJobForNovaDocWindowFromExternalSystem(TNDocWindow& window, const PrintSettings& settings,
    std::string& reason)
{
    reason.clear();
    auto* file = dynamic_cast<TNAppFileUser*>(&window.GetFileUser());
    const PageFormat* format = file ? file->GetPageFormat() : nullptr;
    const PrintSettings* stored = file ? file->GetPrintSettings() : nullptr;
    // Checked here because this path doesn't go through RunCocoaJob, which makes the same test for
    // the others.
    NovaLayoutObjectRenderProxyManager* proxies = window.GetLayoutObjectRenderProxyManagerForPrinting();
    if (!format || !stored || !proxies)
        return Vireo::Error(Vireo::DBErr::kUnsupported);
    NovaDocPrintJobFromAppleEvent job(window, *proxies, *format, *stored, settings, int16_t(file->GetDocPrintType()));
    NSRef<NSPrintInfo> info = job.CreatePrintInfo();
    // Another program chooses no file to write: the job always goes to a printer.
    info->setJobDisposition(NSPrintSpoolJob);
    return job.ExecutePrintJob(*info, reason);
}

Vireo::Error PrintDocWindowToPDFFile(TNDocWindow& window, const std::filesystem::path& path, const PageFormat& format,
    const PrintSettings& settings, int16_t printType)
{
    // Only the error code reaches the caller; the text of the reason ends here.
    std::string reason;
    return RunCocoaJob(window, format, settings, printType, ShowsProgress(window), SaveTo(path), reason);
}

Vireo::Error PrintDocWindowToPrinter(TNDocWindow& window, const std::string& queue, const PageFormat& format,
    const PrintSettings& settings, int16_t printType, std::string& error)
{
    return RunCocoaJob(window, format, settings, printType, ShowsProgress(window), SpoolTo(queue), error);
}
