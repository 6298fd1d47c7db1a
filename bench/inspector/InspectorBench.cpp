// Two windows on the primary file's patient form: rebinding both inspector
// proxies from one window's groups to the other's, and a prepare-and-finalize
// pass over the selection's properties with nothing changed, each against
// an idle frame of the window drawn unchanged. Both run at every menu
// update and idle pass. Prints each ratio (goal: at most 0.1).

#include "Quick.h"
#include "DocumentSession.h"
#include "PatientsFile.h"
#include "RatioReporter.h"
#include "ScrollFrame.h"

#include "docwindow/ScrollerViewController.h"
#include "docwindow/TNDocWindow.h"
#include "layoutmode/DocWindowPropMgr.h"
#include "layoutmode/PropGroup.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/SelectionPropMgr.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "text/XGraphicsTextEmulation.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <memory>

namespace {

// Times three operations on one shared pair of form windows, held in gWindows from before the
// first benchmark until main tears them down. BM_IdleFrame draws the first window into an
// offscreen cairo image and is the yardstick by which main divides the other two times. The
// inspector proxies are reached through static accessors and point at property groups of the
// windows, so they have to be unbound before the windows close.
constexpr double kWidth = 720, kHeight = 600;

using tn::bench::DocumentSession;
using tn::bench::Fail;
using tn::bench::PatientsFile;

struct FormWindows {
    DocumentSession session;
    Vireo::DBFileUserPtr file;
    TNDocWindow* windows[2] = {};
    XGraphicsTextEmulation text;

    FormWindows()
    {
        if (session.OpenFileUser(file, { PatientsFile(1000) }))
            Fail("cannot open the patients file");
        auto* fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        auto layout = fu->GetLayoutCatalog().FindLayoutByName(u"Patient Form");
        // A reference to the array element, so the assignment below fills windows itself.
        for (TNDocWindow*& w : windows) {
            Vireo::TNWindowModel* model = nullptr;
            if (!layout || session.OpenWindow(*fu, layout->GetKey(), nullptr, nullptr, 0, &model))
                Fail("cannot open the patient form");
            w = dynamic_cast<TNDocWindow*>(model);
            // The same size as the surface in BM_IdleFrame, so a frame covers the whole image.
            w->GetScrollerViewController()->SetFrame({ 0, 0, kWidth, kHeight });
            // Brings the window up to date once, before anything is timed.
            w->UpdateWindow();
        }
    }

    ~FormWindows()
    {
        // The proxies outlive this object; left bound, they would still point at the groups of
        // closed windows.
        PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(nullptr);
        PropGroupProxy::GetDocWindowPropsProxy().SetPropGroup(nullptr);
        for (TNDocWindow* w : windows)
            session.CloseWindow(*w, true);
        // The order matters: windows close first, views awaiting release are flushed while the
        // file is still open, and the view system is reset last.
        ViewSystem::ForceFlushAutoReleasedViews();
        session.CloseFileUser(file);
        ViewSystem::Reset();
    }

    // Points both proxies at the groups of one window, replacing whatever they showed before.
    void Bind(TNDocWindow& w)
    {
        PropGroupProxy::GetSelectionPropsProxy().SetPropGroup(&w.GetSelectionPropMgr().GetPropGroup());
        PropGroupProxy::GetDocWindowPropsProxy().SetPropGroup(&w.GetDocWindowPropMgr().GetPropGroup());
    }

    // The window catches up with nothing to do and draws what it shows.
    void IdleFrame(cairo_surface_t* surface)
    {
        TNDocWindow& w = *windows[0];
        w.OnIdle(false);
        w.UpdateWindow();
        ScrollView& scroll = *w.GetScrollerViewController()->GetScrollView();
        tn::bench::DrawScrollFrame(scroll, surface, text);
    }
};

// Empty until main fills it; the benchmarks use it without a check, so it must be set before they
// run.
std::unique_ptr<FormWindows> gWindows;

void BM_IdleFrame(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth), int(kHeight));
    // One untimed frame keeps the work of a first draw out of the loop.
    gWindows->IdleFrame(surface);
    for (auto _ : state)
        gWindows->IdleFrame(surface);
    cairo_surface_destroy(surface);
}

void BM_RebindProxies(benchmark::State& state)
{
    int i = 0;
    // Takes windows 1, 0, 1, 0 and so on, so each pass after the first really switches to the
    // other window's groups.
    for (auto _ : state)
        gWindows->Bind(*gWindows->windows[++i % 2]);
}

void BM_UnchangedAnalysisPass(benchmark::State& state)
{
    // Nothing alters the selection between passes, so each one finds the properties as the last
    // left them.
    PropGroup& group = gWindows->windows[0]->GetSelectionPropMgr().GetPropGroup();
    for (auto _ : state) {
        group.PrepareForUpdate();
        group.FinalizeAfterUpdate();
    }
}

// All three registrations share one unit, so main can divide their times directly.
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_RebindProxies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_UnchangedAnalysisPass)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gWindows = std::make_unique<FormWindows>();
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.Time("BM_IdleFrame");
    const double rebind = reporter.Time("BM_RebindProxies");
    const double pass = reporter.Time("BM_UnchangedAnalysisPass");
    // A filtered run may have no frame time to divide by. With a 400 us frame, a 20 us rebind
    // prints 0.050.
    if (frame > 0) {
        std::printf("\nrebind / idle frame (goal: at most 0.1): %.3f\n", rebind / frame);
        std::printf("unchanged pass / idle frame (goal: at most 0.1): %.3f\n", pass / frame);
    }
    // Runs the teardown while main is still active, not during static destruction, when the
    // proxies might already be gone.
    gWindows.reset();
    return reporter.failed ? 1 : 0;
}
