// A list layout of the primary file over found sets of 1,000 and 1,000,000
// patients: building the layout view, and one frame drawn after a scroll.
// Prints frame(1M) / frame(1k) (goal: at most 1.2) and checks that only
// the viewport's rows exist as views.

#include "Quick.h"
#include "PatientsFile.h"
#include "RatioReporter.h"

#include "DesignSurface/LayoutObjectRenderProxyManager.h"
#include "DesignSurface/LayoutView.h"
#include "DesignSurface/LayoutViewController.h"
#include "DesignSurface/MultiRowViewBuilder.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "DesignSurface/PartsView.h"
#include "DesignSurface/ScrollableViewStackManager.h"
#include "Lattice/IGraphics.h"
#include "Lattice/ViewSystem.h"
#include "Stratum/DBLocalFile.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayoutCatalog.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XGraphicsTextStyle.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// Both sizes end up in the benchmark names, such as BM_BuildList/1000000, which main spells out as
// strings; a change here needs the same change there.
constexpr int64_t kBig = 1'000'000;
constexpr int64_t kSmall = 1'000;
constexpr double kWidth = 720, kHeight = 600;

using tn::bench::AdminSession;
using tn::bench::Fail;
using tn::bench::PatientsFile;

// A window's controller with a scroll position of its own.
class BenchController : public LayoutViewController {
public:
    // Keeps references only, so the window and the manager must outlive the controller; ListWindow
    // resets the controller first for that reason.
    BenchController(Vireo::TNWindowModel& window, LayoutObjectRenderProxyManager& manager)
        : m_window(window), m_manager(manager) {}
    IView* GetActiveObjectView() const override { return nullptr; }
    Vireo::TNWindowModel* GetWindowModel() const override { return &m_window; }
    LayoutObjectViewFactory* GetLayoutObjectViewFactory() const override { return nullptr; }
    LayoutObjectRenderProxyManager* GetRenderProxyManager() const override { return &m_manager; }
    Vireo::CoordRect GetScrollableViewportBoundsInTermsOfLayoutView() const override { return viewport; }
    // This field is the scroll position. Build and Frame write it and then call UpdateViewport,
    // and the getter above hands it to whoever asks the controller for the viewport.
    Vireo::CoordRect viewport { 0, 0, kWidth, kHeight };

private:
    Vireo::TNWindowModel& m_window;
    LayoutObjectRenderProxyManager& m_manager;
};

// The list layout open over a found set of the given size.
struct ListWindow {
    AdminSession session;
    Vireo::DBFileUserPtr file;
    // Filled in by OpenWindow; not owned through this pointer.
    Vireo::TNWindowModel* window = nullptr;
    std::unique_ptr<NovaLayoutObjectRenderProxyManager> manager;
    std::unique_ptr<BenchController> controller;
    IViewReference root;
    XGraphicsTextEmulation text;

    // Opens the file and the list, then puts a controller under a bare root view of its own, with
    // no document window around it.
    explicit ListWindow(int64_t records)
    {
        if (session.OpenFileUser(file, { PatientsFile(records) }))
            Fail("cannot open the patients file");
        auto* fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        auto layout = fu->GetLayoutCatalog().FindLayoutByName(u"Patient List");
        if (!layout || session.OpenWindow(*fu, layout->GetKey(), nullptr, nullptr, 0, &window)
            || window->SetViewStyle(Vireo::DataEntryView::kListView))
            Fail("cannot open the patient list");
        // The results are labelled by record count, so a found set of another size would make the
        // comparison meaningless.
        if (!window->GetRowSet() || window->GetRowSet()->GetRowCount() != records)
            Fail("the found set is not the file's patients");
        manager = std::make_unique<NovaLayoutObjectRenderProxyManager>(*window, "screen");
        controller = std::make_unique<BenchController>(*window, *manager);
        // The root stands in for the parent view. It has to exist before Init, which attaches the
        // controller to it, and is let go only after the controller.
        root = Vireo::MakeRefCounted<IView>();
        root->SetOrphaned(false);
        root->SetFrame({ 0, 0, kWidth, kHeight });
        controller->Init(root.get());
        controller->GetView()->SetFrame({ 0, 0, kWidth, kHeight });
        controller->GetView()->SetPlainTextStyle(
            std::make_unique<XGraphicsTextStyle>(0, 12, 0, igColor::kBlack, false));
    }

    ~ListWindow()
    {
        // The object views give their proxies back as they go, before the manager.
        LayoutView* view = controller->GetView();
        // Children removed here may still wait for their automatic release; the flush on the next
        // line destroys them while the manager is alive.
        view->RemoveAllLayoutChildren();
        ViewSystem::ForceFlushAutoReleasedViews();
        view->RemoveFromParent();
        controller.reset();
        manager.reset();
        root = nullptr;
        ViewSystem::Reset();
        session.CloseFileUser(file);
    }

    // Starts again from the top of the list each time. The returned builder belongs to the
    // controller and is good only as long as that is.
    MultiRowViewBuilder& Build()
    {
        auto* builder = dynamic_cast<MultiRowViewBuilder*>(controller->GetLayoutViewBuilder());
        if (!builder)
            Fail("a list has no multi-row builder");
        // The viewport is put back before the rebuild, so that a position left by Frame cannot
        // decide which rows are made.
        controller->viewport = { 0, 0, kWidth, kHeight };
        controller->GetView()->Rebuild(*builder);
        builder->UpdateViewport();
        return *builder;
    }

    // Scrolls the viewport to top and draws the frame it shows.
    void Frame(MultiRowViewBuilder& builder, double top, cairo_surface_t* surface)
    {
        // The order matters: UpdateViewport works from the new viewport, and the rows must be in
        // place before the tree is drawn.
        controller->viewport = { 0, top, kWidth, kHeight };
        builder.UpdateViewport();
        LayoutView* view = controller->GetView();
        view->SetExplicitBounds(controller->viewport);
        cairo_t* cr = cairo_create(surface);
        // The surface is reused from frame to frame, so it is painted white first to cover the
        // previous one.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        {
            // The inner block ends the life of g before cairo_destroy drops the context it draws
            // on.
            IGraphics g(cr, int(kWidth), int(kHeight));
            g.SetTextImplementation(&text);
            // Moves layout coordinates onto the surface: with top at 12,037, a row at 12,040 is
            // drawn at y = 3.
            g.Translate(0, -top);
            view->DrawTree(g, controller->viewport);
            g.SetTextImplementation(nullptr);
        }
        cairo_destroy(cr);
    }
};

// Only the rows the viewport shows, and what waits in the pool, exist.
void CheckOnlyViewportRows(benchmark::State& state, MultiRowViewBuilder& builder, int64_t records)
{
    ScrollableViewStackManager& stack = *builder.GetStackManager();
    const size_t visible = stack.GetViewsInViewport().size();
    const size_t rows = stack.GetDocumentView()->GetChildren().size();
    // At 24 units a row, 600 / 24 gives 25 full rows, and 2 more allow for rows cut at the edges,
    // 27 in all. The document view may hold 2 beyond that, so 29 row views pass and 30 fail.
    const size_t fit = size_t(kHeight / 24) + 2;
    state.counters["rows"] = double(rows);
    if (visible > fit || rows > fit + 2) {
        std::fprintf(stderr, "%lld records: %zu row views for %zu visible rows\n", static_cast<long long>(records),
            rows, visible);
        // Marks the benchmark as failed with this message, while the line on stderr gives the
        // numbers behind it.
        state.SkipWithError("more row views than the viewport holds");
    }
}

// Opening the file and the window is outside the loop; each iteration is a full rebuild followed
// by one viewport update.
void BM_BuildList(benchmark::State& state)
{
    const int64_t records = state.range(0);
    ListWindow w(records);
    MultiRowViewBuilder* builder = nullptr;
    for (auto _ : state)
        builder = &w.Build();
    CheckOnlyViewportRows(state, *builder, records);
}

void BM_FrameAfterScroll(benchmark::State& state)
{
    const int64_t records = state.range(0);
    ListWindow w(records);
    MultiRowViewBuilder& builder = w.Build();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kWidth), int(kHeight));
    // Around the middle of the list, a few rows at a time, so that rows are recycled every frame.
    const double middle = 30 + 24.0 * double(records / 2);
    // The offset runs through 1 to 7 rows and back to 0, plus 7 units so that rows are cut at the
    // edges. For 1,000 records the middle is 12,030, so the tops go 12,061, 12,085 and so on up to
    // 12,205, then 12,037.
    int step = 0;
    // The jump from the top of the list to its middle is made before timing, so the loop measures
    // only short scrolls.
    w.Frame(builder, middle, surface);
    for (auto _ : state)
        w.Frame(builder, middle + 24.0 * double(++step % 8) + 7, surface);
    // Checked after the scrolling, when row views that were not recycled would have piled up.
    CheckOnlyViewportRows(state, builder, records);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_BuildList)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMicrosecond)->Apply(tn::bench::Once);
BENCHMARK(BM_FrameAfterScroll)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The files are requested before any benchmark starts; quick mode does without the big one.
    PatientsFile(kSmall);
    if (!tn::bench::Quick())
        PatientsFile(kBig);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto time = [&](const std::string& name) { return reporter.Time(name); };
    const double big = time("BM_FrameAfterScroll/1000000"), small = time("BM_FrameAfterScroll/1000");
    // Both times are needed for a ratio, so a run that leaves out one of the sizes prints none.
    if (big > 0 && small > 0)
        std::printf("\nframe(1M) / frame(1k) (goal: at most 1.2): %.2f\n", big / small);
    const double buildBig = time("BM_BuildList/1000000"), buildSmall = time("BM_BuildList/1000");
    if (buildBig > 0 && buildSmall > 0)
        std::printf("build(1M) / build(1k): %.2f\n", buildBig / buildSmall);
    return reporter.failed ? 1 : 0;
}
