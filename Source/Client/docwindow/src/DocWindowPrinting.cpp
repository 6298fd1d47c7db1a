#include "docwindow/DocWindowPrinting.h"

#include "docwindow/CVColumnHeaderView.h"
#include "docwindow/TNDocWindow.h"
#include "dialogs/TNTaskHandler.h"
#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/NovaDocPrintJobBase.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PrintSettings.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/igColor.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"
#include "CorePrinting/PMPaper.h"
#include "CorePrinting/PMPrinter.h"
#include "DesignSurface/PageFormat.h"
#include "Lattice/IViewPrintOperation.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace {

// A print run has no preview page to render first.
constexpr int32_t kEveryPage = 0x7fffffff;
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
        if (!ec && mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}

void SetUpDocWindowPrintJob(NovaDocPrintJobBase& job, TNDocWindow& window)
{
    job.SetTableHeaderFactory([&window](double width) -> Vireo::RefCountedObjPtr<IView> {
        auto titles = Vireo::MakeRefCounted<CVColumnHeaderView>();
        titles->SetDocumentWindow(&window);
        titles->SetFrame({ 0, 0, width, window.GetTableViewTableHeaderHeight() });
        titles->Init();
        return titles;
    });
}

void SetUpDocWindowPrintInfo(IPrintInfo& info, const TNDocWindow& window, const PageFormat& format,
    const PrintSettings* settings)
{
    NovaDocPrintJobBase::SetUpPrintInfo(info, format, settings);
    Vireo::CoordRect own;
    if (window.GetFixedPaperMargins(own))
        info.SetMargins(own);
    info.SetFacingPages(window.HasFacingPages());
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
    SetUpDocWindowPrintJob(job, window);
    // The run is one engine task: its progress shows after the handler's
    // delay, and the cancel key or the dialog's stop button ends it before
    // the next page, leaving no file.
    TNTaskHandler& handler = TNTaskHandler::GetDefaultHandler();
    Vireo::Task task(&handler, kPrintTask, true);
    task.Begin();
    controller.SetTaskHandler(&handler);
    job.SetShouldContinue([&task](uint32_t page) {
        task.SetCurrentValue(page);
        return task.Continue();
    });
    job.SetPrintStyle(printType);
    job.SetPageNumberingOffset(settings.GetPageNumberingOffset());
    IPrintInfo info;
    SetUpDocWindowPrintInfo(info, window, format, &settings);
    return job.PrintToPDFFile(info, path);
}

Vireo::Error PrintDocWindowToPrinter(TNDocWindow& window, const std::string& queue, const PageFormat& format,
    const PrintSettings& settings, int16_t printType, std::string& error)
{
    error.clear();
    PrivateFolder folder;
    if (folder.Path().empty())
        return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
    const std::filesystem::path pdf = folder.Path() / "job.pdf";
    if (Vireo::Error e = PrintDocWindowToPDFFile(window, pdf, format, settings, printType))
        return e;
    PMPrinter::JobOptions options;
    options.copies = std::max<int>(1, settings.GetCopies());
    options.collate = settings.GetCollate();
    // Papers are listed upright.
    const double w = format.GetPaperWidth(), h = format.GetPaperHeight();
    const PMPaper paper = PMPaper::ForSize(std::min(w, h), std::max(w, h), kPaperTolerance);
    if (paper.name != PMPaper::kCustomName)
        options.media = paper.name;
    const std::string title = settings.GetJobName().empty() ? "Tablinum Nova" : settings.GetJobName().ToUTF8();
    // The server has read the file when the call returns.
    if (PMPrinter(queue).PrintWithFile(pdf, title, options, error) == 0)
        return Vireo::Error(IViewPrintOperation::kErrCannotWrite);
    return {};
}
