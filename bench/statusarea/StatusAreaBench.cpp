// A document window over the primary file's patients: a full status update
// (every receiver told, every value the status area shows read back) and
// one record step with the navigation update it sends, over found sets of
// 1,000 and 1,000,000 patients. Prints update(1M) / update(1k) and
// step(1M) / step(1k) (goal: at most 1.2 each; no count scans the table).

#include "Quick.h"
#include "DocumentSession.h"
#include "PatientsFile.h"
#include "RatioReporter.h"

#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/TNDocWindow.h"
#include "docwindow/TNDocWindowControllerCocoa.h"
#include "docwindow/TNDocWindowStatusModel.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int64_t kBig = 1'000'000;
constexpr int64_t kSmall = 1'000;

using tn::bench::DocumentSession;
using tn::bench::Fail;
using tn::bench::PatientsFile;

struct FormWindow {
    DocumentSession session;
    Vireo::DBFileUserPtr file;
    TNDocWindow* window = nullptr;
    TNDocWindowStatusModel* status = nullptr;

    explicit FormWindow(int64_t records)
    {
        if (session.OpenFileUser(file, { PatientsFile(records) }))
            Fail("cannot open the patients file");
        auto* fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        auto layout = fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form");
        Vireo::TNWindowModel* model = nullptr;
        if (!layout || session.OpenWindow(*fu, layout->GetKey(), nullptr, nullptr, 0, &model))
            Fail("cannot open the patient form");
        window = dynamic_cast<TNDocWindow*>(model);
        if (!window || !window->GetRowSet() || window->GetRowSet()->GetRowCount() != records)
            Fail("the found set is not the file's patients");
        TNDocWindowControllerCocoa* cocoa = window->GetWindowController() ? window->GetWindowController()->GetCocoaController() : nullptr;
        status = cocoa ? cocoa->statusModel() : nullptr;
        if (!status)
            Fail("the window has no status model");
        window->UpdateWindow();
    }

    ~FormWindow()
    {
        session.CloseWindow(*window, true);
        ViewSystem::ForceFlushAutoReleasedViews();
        session.CloseFileUser(file);
        ViewSystem::Reset();
    }

    // What the status area and the toolbar's navigation show.
    int64_t ReadNavigation()
    {
        int64_t sum = status->currentNavIndex() + status->maxNavIndex() + status->countOfAllRecords()
            + status->countOfFoundSet() + status->percentageFound() + status->targetRecordIndex();
        sum += int64_t(status->browseNavTextFirstLine().size() + status->browseNavTextSecondLine().size()
            + status->stringForPercentageFound().size() + status->imageNameForPercentageFound().size());
        return sum + status->isPrevTargetRecordNavigable() + status->isNextTargetRecordNavigable();
    }
};

void BM_FullStatusUpdate(benchmark::State& state)
{
    FormWindow w(state.range(0));
    for (auto _ : state) {
        w.window->GetStatusModel()->EntireModelChanged();
        benchmark::DoNotOptimize(w.ReadNavigation());
    }
}

void BM_RecordStep(benchmark::State& state)
{
    const int64_t records = state.range(0);
    FormWindow w(records);
    // Around the middle of the found set, forward and back. The first jump
    // there reads the set's position marks once (a scan of its ids); the
    // steps from record to record are timed after it.
    const int64_t middle = records / 2;
    if (w.window->GotoRecord(middle))
        Fail("cannot go to the record");
    int64_t step = 0;
    for (auto _ : state) {
        if (w.window->GotoRecord(middle + (++step % 2)))
            Fail("cannot go to the record");
        w.window->GetStatusModel()->NavigationPropertiesChanged();
        benchmark::DoNotOptimize(w.ReadNavigation());
    }
}

BENCHMARK(BM_FullStatusUpdate)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_RecordStep)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PatientsFile(kSmall);
    if (!tn::bench::Quick())
        PatientsFile(kBig);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : { "BM_FullStatusUpdate", "BM_RecordStep" }) {
        const double big = reporter.Time(std::string(name) + "/1000000");
        const double small = reporter.Time(std::string(name) + "/1000");
        if (big > 0 && small > 0)
            std::printf("%s(1M) / %s(1k) (goal: at most 1.2): %.2f\n", name, name, big / small);
    }
    return reporter.failed ? 1 : 0;
}
