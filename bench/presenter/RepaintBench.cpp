// A 1200 by 800 window of 400 views that each fill, outline and write their
// area: drawing it in full (what the presenter did each frame and quiet
// refresh), drawing only a caret's marked area, and a pass with nothing
// marked. Prints full / caret, how many caret frames one full frame costs.

#include "Quick.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <benchmark/benchmark.h>

#include <cairo.h>
#include <chrono>
#include <cstdio>

namespace {

class Cell : public NSView {
public:
    using NSView::NSView;
    void drawRect(CGContext& cg, CGRect) override
    {
        cg.SetRGBFillColor(0.9, 0.95, 1);
        cg.FillRect(bounds());
        cairo_t* cr = cg.cairo();
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
        cairo_rectangle(cr, 0.5, 0.5, bounds().size.width - 1, bounds().size.height - 1);
        cairo_stroke(cr);
        cairo_move_to(cr, 4, 14);
        cairo_set_font_size(cr, 11);
        cairo_show_text(cr, "Appointment");
    }
};

NSRef<NSWindow> MakeWindow()
{
    auto window = NSMake<NSWindow>(CGRectMake(0, 0, 1200, 800));
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            window->contentView()->addSubview(NSMake<Cell>(CGRectMake(column * 60, row * 40, 60, 40)));
    window->displayIfNeeded();
    return window;
}

// Seconds a frame, of the last run of each.
double g_full = 0, g_caret = 0;

template <typename Frame>
double TimeFrames(benchmark::State& state, Frame frame)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return state.iterations() ? spent.count() / double(state.iterations()) : 0;
}

void BM_FullRepaint(benchmark::State& state)
{
    NSRef<NSWindow> window = MakeWindow();
    g_full = TimeFrames(state, [&] { benchmark::DoNotOptimize(&window->display()); });
}

void BM_CaretRepaint(benchmark::State& state)
{
    NSRef<NSWindow> window = MakeWindow();
    NSView* cell = window->contentView()->subviews()[210].get();
    g_caret = TimeFrames(state, [&] {
        cell->setNeedsDisplayInRect(CGRectMake(30, 12, 2, 16));
        benchmark::DoNotOptimize(window->displayIfNeeded());
    });
}

void BM_NothingMarked(benchmark::State& state)
{
    NSRef<NSWindow> window = MakeWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(window->displayIfNeeded());
}

BENCHMARK(BM_FullRepaint)->MinTime(0.5);
BENCHMARK(BM_CaretRepaint)->MinTime(0.5);
BENCHMARK(BM_NothingMarked)->MinTime(0.5);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_full > 0 && g_caret > 0)
        std::printf("full / caret: %.1f\n", g_full / g_caret);
    benchmark::Shutdown();
    return 0;
}
