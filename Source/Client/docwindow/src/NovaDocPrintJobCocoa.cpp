/*
 * Prints a document window to a PDF file or to a print queue. CreatePrintInfo builds the native
 * print info from the job's page format and settings, and ExecutePrintJob reads the disposition of
 * an info to choose between PrintToFile and PrintToQueue. The queue path goes through PrintToFile
 * as well: it renders a PDF into a private temporary folder and hands that file to the printer.
 * Failures come back as a Vireo::Error, some of them with a reason text.
 */
#include "docwindow/NovaDocPrintJobCocoa.h"

#include "docwindow/DocWindowPrinting.h"
#include "docwindow/TNDocWindow.h"
#include "dialogs/TNTaskHandler.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "AppKit/NSPrintInfo.h"
#include "CorePrinting/PMPaper.h"
#include "CorePrinting/PMPrinter.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/IViewPrintOperation.h"
#include "Lattice/igColor.h"
#include "Plinth/Task.h"
#include "text/XGraphicsTextStyle.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace {

// The task handler's entry for printing.
constexpr int32_t kPrintTask = 160;
// Within this many points a paper of the list is the page format's.
constexpr double kPaperTolerance = 2;

// A new folder only this user can enter, removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "TablinumNova-Print-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so pattern holds the real path only
        // after the call. On failure m_path stays empty, which a user of the folder has to test.
        if (!ec && mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateFolder()
    {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    // Two copies would own one folder, and the first to end would remove it under the other.
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The file a saving URL names: a file URL or an absolute path; empty for
// any other address.
std::filesystem::path SavingPath(const std::string& url)
{
    constexpr std::string_view kFileScheme = "file://";
    std::string path = url;
    if (path.starts_with(kFileScheme))
        path.erase(0, kFileScheme.size());
    if (path.empty() || path.front() != '/')
        return {};
    return path;
}

}

NovaDocPrintJobCocoa::NovaDocPrintJobCocoa(TNDocWindow& window, NovaLayoutObjectRenderProxyManager& proxies,
    const PageFormat& format, const PrintSettings& settings, int16_t printType, bool showProgress)
    : NovaDocPrintJobBase(window, window.GetPrintController(), proxies, &m_text,
          std::make_unique<XGraphicsTextStyle>(0, 10, 0, igColor::kBlack, false))
    , m_docWindow(window)
    , m_format(format)
    , m_settings(settings)
    , m_showProgress(showProgress)
{
    SetUpDocWindowPrintJob(*this, window);
    SetPrintStyle(printType);
    SetPageNumberingOffset(settings.GetPageNumberingOffset());
}

NSRef<NSPrintInfo> NovaDocPrintJobCocoa::CreatePrintInfo() const
{
    NSRef<NSPrintInfo> info = NSMake<NSPrintInfo>();
    GetJobSettings().InstallPrinterIntoSession(*info);
    if (const PMPageFormat* format = m_format.GetPMPageFormat()) {
        // The copy fills the info's own Core Printing object; the update call after it brings the
        // NSPrintInfo attributes into line with that object. The settings below need the same two
        // steps.
        PMCopyPageFormat(*format, info->PMPageFormat());
        info->updateFromPMPageFormat();
    }
    if (const PMPrintSettings* settings = GetJobSettings().GetPMPrintSettings()) {
        PMCopyPrintSettings(*settings, info->PMPrintSettings());
        info->updateFromPMPrintSettings();
    }
    // A file's saved location is no file the user chose for this job.
    info->dictionary().setObjectForKey(nullptr, NSPrintJobSavingURL);
    info->setHorizontallyCentered(false);
    info->setVerticallyCentered(false);
    return info;
}

Vireo::Error NovaDocPrintJobCocoa::ExecutePrintJob(NSPrintInfo& info, std::string& reason)
{
    // Text from an earlier run must not go with this result; a cancelled job leaves the reason
    // empty.
    reason.clear();
    const std::string& disposition = info.jobDisposition();
    if (disposition == NSPrintCancelJob)
        return Vireo::Error(IViewPrintOperation::kErrCancelled);
    // A preview disposition is handled like a save: both write to the saving URL and need one that
    // names a file.
    if (disposition == NSPrintSaveJob || disposition == NSPrintPreviewJob) {
        const std::filesystem::path path = SavingPath(info.savingURL());
        if (path.empty()) {
            reason = "Choose a file to save the printed pages in.";
            return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
        }
        return PrintToFile(path);
    }
    return PrintToQueue(info, reason);
}

Vireo::Error NovaDocPrintJobCocoa::PrintToFile(const std::filesystem::path& path)
{
    DSDocPreviewControllerBase& controller = m_docWindow.GetPrintController();
    // The run is one engine task: with progress shown it appears after the
    // handler's delay, and the cancel key or the dialog's stop button ends
    // it before the next page, leaving no file.
    Vireo::TaskHandler* handler = m_showProgress ? &TNTaskHandler::GetDefaultHandler() : nullptr;
    Vireo::Task task(handler, kPrintTask, true);
    task.Begin();
    controller.SetTaskHandler(handler);
    // The callback holds a reference to the local task, so it has to be taken off again before
    // this method returns.
    SetShouldContinue([&task](uint32_t page) {
        task.SetCurrentValue(page);
        return task.Continue();
    });
    IPrintInfo info;
    SetUpDocWindowPrintInfo(info, m_docWindow, m_format, &GetJobSettings(), true);
    const Vireo::Error e = PrintToPDFFile(info, path);
    // Reached after a failed run too: neither the callback nor the handler stays installed for a
    // later job.
    SetShouldContinue({});
    controller.SetTaskHandler(nullptr);
    return e;
}

Vireo::Error NovaDocPrintJobCocoa::PrintToQueue(NSPrintInfo& info, std::string& reason)
{
    // The printer chosen in the info comes first and the system's default only stands in when the
    // info has none.
    std::string queue;
    if (const NSPrinter* printer = info.printer())
        queue = printer->name();
    else if (std::optional<PMPrinter> standard = PMPrinter::Default())
        queue = standard->GetName();
    if (queue.empty()) {
        reason = "No printer is available.";
        return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
    }
    // The folder lives until this method returns, so the PDF is still there for the print call and
    // is removed on the error returns too.
    PrivateFolder folder;
    if (folder.Path().empty())
        return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
    const std::filesystem::path pdf = folder.Path() / "job.pdf";
    if (Vireo::Error e = PrintToFile(pdf))
        return e;
    const PrintSettings& settings = GetJobSettings();
    PMPrinter::JobOptions options;
    // A copy count of zero or less is sent as one copy.
    options.copies = std::max<int>(1, settings.GetCopies());
    options.collate = settings.GetCollate();
    // Papers are listed upright.
    const double w = m_format.GetPaperWidth(), h = m_format.GetPaperHeight();
    // A landscape page of 792 by 612 is looked up as 612 by 792. A size that matches no listed
    // paper has no name to send, so the media option is then left alone.
    const PMPaper paper = PMPaper::ForSize(std::min(w, h), std::max(w, h), kPaperTolerance);
    if (paper.name != PMPaper::kCustomName)
        options.media = paper.name;
    const std::string title = settings.GetJobName().empty() ? "Tablinum Nova" : settings.GetJobName().ToUTF8();
    // The server has read the file when the call returns.
    if (PMPrinter(queue).PrintWithFile(pdf, title, options, reason) == 0)
        return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
    return {};
}
