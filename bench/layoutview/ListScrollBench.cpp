// A document window over the primary file's patient list, with the list's
// header (in table view its column headers) and record gutter installed
// around the rows: one scroll step and the frame it shows, over found sets
// of 1,000 and 1,000,000 patients. Prints scroll(1M) / scroll(1k) for the
// list and the table (goal: at most 1.2).

#include "Quick.h"
#include "DocumentSession.h"
#include "PatientsFile.h"
#include "RatioReporter.h"
#include "ScrollFrame.h"

#include "docwindow/DocViewController.h"
#include "docwindow/HeaderViewController.h"
#include "docwindow/GutterViewController.h"
#include "docwindow/ScrollerViewController.h"
#include "docwindow/TableHeaderViewController.h"
#include "docwindow/TNDocWindow.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ScrollView.h"
#include "Lattice/ViewSystem.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"
#include "text/XGraphicsTextEmulation.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>

namespace {

// These sizes reappear in main as the name endings /1000000 and /1000 and have to change together
// with them.
constexpr int64_t kBig = 1'000'000;
constexpr int64_t kSmall = 1'000;
constexpr double kWidth = 720, kHeight = 600;

using tn::bench::DocumentSession;
using tn::bench::Fail;
using tn::bench::PatientsFile;

// Unlike a bare layout view, this opens a full document window, so each frame includes the
// scroller and the header and gutter around the rows.
struct ListWindow {
    DocumentSession session;
    Vireo::DBFileUserPtr file;
    TNDocWindow* window = nullptr;
    XGraphicsTextEmulation text;

    // The style selects list or table view; everything else is set up the same way for both.
    ListWindow(int64_t records, int16_t style)
    {
        if (session.OpenFileUser(file, { PatientsFile(records) }))
            Fail("cannot open the patients file");
        auto* fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        auto layout = fu->GetLayoutCatalog().FindLayoutByName(u"Patient List");
        Vireo::TNWindowModel* model = nullptr;
        if (!layout || session.OpenWindow(*fu, layout->GetKey(), nullptr, nullptr, 0, &model))
            Fail("cannot open the patient list");
        window = dynamic_cast<TNDocWindow*>(model);
        // The session hands back a window model, and the cast gives null if it is not a document
        // window; that is tested before the first use.
        if (!window || window->SetViewStyle(style))
            Fail("cannot show the patients as a list or table");
        if (!window->GetRowSet() || window->GetRowSet()->GetRowCount() != records)
            Fail("the found set is not the file's patients");
        window->GetScrollerViewController()->SetFrame({ 0, 0, kWidth, kHeight });
        // One update has to run after the frame is set, so that the header and gutter are in place
        // when they are checked below.
        window->UpdateWindow();
        ScrollerViewController& scroller = *window->GetScrollerViewController();
        DocViewController& doc = *window->GetDocViewController();
        const bool table = style == Vireo::DataEntryView::kTableView;
        const HeaderViewController* header = table ? doc.GetTableHeaderViewController() : doc.GetListHeaderViewController();
        // Without the header and gutter a scroll step would have less to do, and the times would
        // not stand for the window described above.
        if (!scroller.IsAuxRulerViewInstalled(header) || !scroller.IsAuxRulerViewInstalled(doc.GetGutterViewController()))
            Fail("the header and gutter are not installed");
    }

    ~ListWindow()
    {
        // The window closes first, then the views it released are flushed, and only then does its
        // file close.
        session.CloseWindow(*window, true);
        ViewSystem::ForceFlushAutoReleasedViews();
        session.CloseFileUser(file);
        ViewSystem::Reset();
    }

    // Scrolls to top, lets the window catch up, and draws what it shows.
    void Frame(double top, cairo_surface_t* surface)
    {
        ScrollView& scroll = *window->GetScrollerViewController()->GetScrollView();
        // The update must come between the scroll and the drawing, or the frame would show the
        // rows of the earlier position.
        scroll.ScrollTo({ 0, top }, true);
        window->UpdateWindow();
        tn::bench::DrawScrollFrame(scroll, surface, text);
    }
};

// Shared by the list and the table benchmark, so that their steps differ in the view style alone.
void Scroll(benchmark::State& state, int16_t style)
{
    const int64_t records = state.range(0);
    ListWindow w(records, style);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth), int(kHeight));
    // Around the middle of the list, a few rows at a time, so that rows are recycled every step.
    const double middle = 24.0 * double(records / 2);
    int step = 0;
    // Drawn before timing starts, so the long jump from the top to the middle is not counted as a
    // step.
    w.Frame(middle, surface);
    // With 1,000 records the middle is 12,000, and the tops run 12,031, 12,055 up to 12,175, then
    // back to 12,007. Seven steps of eight move by one row, and the eighth goes back by seven.
    for (auto _ : state)
        w.Frame(middle + 24.0 * double(++step % 8) + 7, surface);
    cairo_surface_destroy(surface);
}

void BM_ScrollListWithHeaderAndGutter(benchmark::State& state) { Scroll(state, Vireo::DataEntryView::kListView); }
void BM_ScrollTableWithColumnHeadersAndGutter(benchmark::State& state) { Scroll(state, Vireo::DataEntryView::kTableView); }

BENCHMARK(BM_ScrollListWithHeaderAndGutter)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_ScrollTableWithColumnHeadersAndGutter)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Requested ahead of the benchmarks; the big file is left out in quick mode.
    PatientsFile(kSmall);
    if (!tn::bench::Quick())
        PatientsFile(kBig);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions exactly, since the size is appended to them to
    // look up each time.
    for (const char* name : { "BM_ScrollListWithHeaderAndGutter", "BM_ScrollTableWithColumnHeadersAndGutter" }) {
        const double big = reporter.Time(std::string(name) + "/1000000");
        const double small = reporter.Time(std::string(name) + "/1000");
        // Printed only when both sizes were timed, which also keeps the division away from zero.
        if (big > 0 && small > 0)
            std::printf("\n%s: scroll(1M) / scroll(1k) (goal: at most 1.2): %.2f\n", name, big / small);
    }
    return reporter.failed ? 1 : 0;
}
