// The first page of a report drawn through the preview, over found sets
// of 1,000 and 100,000 patients. Prints page1(100k) / page1(1k) (goal: at
// most 1.2): arranging stops at the page asked for, whatever follows.

#include "Quick.h"
#include "PatientsFile.h"
#include "RatioReporter.h"

#include "DesignSurface/DSDocPreviewControllerBase.h"
#include "DesignSurface/NovaDocPrintJobBase.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "Lattice/IPrintInfo.h"
#include "Lattice/ViewSystem.h"
#include "Lattice/igColor.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNWindowModel.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using tn::bench::Fail;

// Used again as the name endings /100000 and /1000 in main, which must follow a change made here.
constexpr int64_t kBig = 100'000;
constexpr int64_t kSmall = 1'000;

// The patient list open over the whole file, printed on A4.
struct ReportWindow {
    tn::bench::AdminSession session;
    Vireo::DBFileUserPtr file;
    Vireo::TNWindowModel* window = nullptr;
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> manager;
    XGraphicsTextEmulation text;
    IPrintInfo info;

    // Opens the file, the layout and the print manager once; pagination is left to
    // PreviewFirstPage.
    explicit ReportWindow(int64_t records)
    {
        if (session.OpenFileUser(file, { tn::bench::PatientsFile(records) }))
            Fail("cannot open the patients file");
        auto* fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        auto layout = fu->GetLayoutCatalog().FindLayoutByName(u"Patient List");
        if (!layout || session.OpenWindow(*fu, layout->GetKey(), nullptr, nullptr, 0, &window))
            Fail("cannot open the patient list");
        // Makes sure that the report really covers as many records as the benchmark's label says.
        if (!window->GetRowSet() || window->GetRowSet()->GetRowCount() != records)
            Fail("the found set is not the file's patients");
        manager = std::make_unique<NovaLayoutObjectRenderProxyManager>(*window, "printing");
        // The paper size is in points, 72 to the inch: 595 by 842 is about 210 by 297 mm.
        info.SetPaperSize({ 595, 842 });
    }

    ~ReportWindow()
    {
        // The manager was built on the window, so it goes before the view system is reset and the
        // file is closed.
        manager.reset();
        ViewSystem::Reset();
        session.CloseFileUser(file);
    }

    // Page 1 as the preview shows it; every call paginates afresh.
    void PreviewFirstPage(benchmark::State& state)
    {
        // Preview and job are locals, so no arranged page carries over to the next call. The job
        // is declared second and is therefore destroyed first, while the preview it refers to
        // still exists.
        DSDocPreviewControllerBase preview(*window, 1);
        NovaDocPrintJobBase job(*window, preview, *manager, &text,
            std::make_unique<XGraphicsTextStyle>(0, 10, 0, igColor::kBlack, false));
        // Asks for page 1 at a scale of 1.0; a false result marks the benchmark as failed instead
        // of letting it report a time for a page that was not drawn.
        if (!job.PreviewPageImage(info, 1, 1.0))
            state.SkipWithError("page 1 was not drawn");
    }
};

void BM_PreviewFirstPage(benchmark::State& state)
{
    // The window is opened outside the loop, so the time holds pagination and drawing but not the
    // opening of the file.
    ReportWindow w(state.range(0));
    for (auto _ : state)
        w.PreviewFirstPage(state);
}

BENCHMARK(BM_PreviewFirstPage)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tn::bench::PatientsFile(kSmall);
    // Quick mode does not request the big file.
    if (!tn::bench::Quick())
        tn::bench::PatientsFile(kBig);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const std::string& name) { return reporter.Time(name); };
    const double big = time("BM_PreviewFirstPage/100000"), small = time("BM_PreviewFirstPage/1000");
    // Needs both times, so nothing is printed when one of the sizes did not run.
    if (big > 0 && small > 0)
        std::printf("\npage1(100k) / page1(1k) (goal: at most 1.2): %.2f\n", big / small);
    // The exit code follows the reporter's failed flag and not the ratio, which is only printed.
    return reporter.failed ? 1 : 0;
}
