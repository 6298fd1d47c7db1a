// Lays out and draws a 100,000-character styled text, then edits it at
// random: an edit relays out only the paragraphs it touched, a full
// relayout lays out everything.

#include "Quick.h"
#include "Lattice/IGraphics.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFontManager.h"
#include "text/XGraphicsTextEmulation.h"
#include "text/XInteractiveText.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <unistd.h>

namespace {

// Measures three operations on one shared styled text: a complete relayout, a draw, and single
// random edits. Each benchmark takes the same Fixture from Shared(), so the changes BM_RandomEdit
// makes stay in the text for whatever runs after it. BM_RandomEdit also times one complete
// relayout before its loop, which lets its counters compare both costs on the same text.
struct Fixture {
    Fixture()
    {
        dir = std::filesystem::temp_directory_path() / ("tn-text-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Vireo::DBFile::Create(dir / "bench.tnp12", u"Admin", u"", file);
        mapper = std::make_unique<Vireo::DBFontMapper>(*file);
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 800);
        cairo_t* cr = cairo_create(surface);
        graphics = std::make_unique<IGraphics>(cr, 600, 800);
        cairo_destroy(cr);
        graphics->SetTextImplementation(&emulation);
        text = std::make_unique<XInteractiveText>(*mapper, graphics.get());
        text->SetDestinationRectangle({ 0, 0, 580, 800 });
        text->SetViewport({ 0, 0, 580, 800 });
        // The fixed seed gives the same words and styles on each run, so timings can be compared.
        std::mt19937 rng(1);
        std::u16string s;
        const char16_t* words[] = { u"lorem", u"ipsum", u"dolor", u"sit", u"amet", u"consectetur", u"adipiscing", u"elit", u"sed", u"do" };
        // About one separator in 40 is a carriage return, which with words of 5.2 letters on
        // average puts some 250 characters between returns. The loop may overshoot by part of a
        // word, and the resize cuts the text to exactly 100,000.
        while (s.size() < 100000) {
            s += words[rng() % 10];
            s += (rng() % 40 == 0) ? u'\r' : u' ';
        }
        s.resize(100000);
        text->Set(s);
        Vireo::CharacterStyle st;
        // Styles 50 characters in each 400. Face repeats after three runs and size after four: p =
        // 0 is bold 10, p = 400 underlined 12, p = 1200 bold 16, p = 1600 underlined 10. The loop
        // condition keeps each run inside the text.
        for (uint32_t p = 0; p + 50 < text->GetLength(); p += 400) {
            st.face = (p / 400) % 3 == 0 ? Vireo::BaseCharacterStyle::kBold : Vireo::BaseCharacterStyle::kUnderline;
            st.size = 10 + float((p / 400) % 4) * 2;
            text->SetStyle(p, 50, st, Vireo::Text::kReplaceStyle);
        }
        text->Recalculate();
    }
    ~Fixture()
    {
        // Users go before what they were built on: the text before its graphics and mapper, the
        // mapper before the file. The folder goes last, with an error code so that a failure
        // cannot throw out of the destructor.
        text.reset();
        graphics.reset();
        cairo_surface_destroy(surface);
        mapper.reset();
        file.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    Vireo::RefCountedObjPtr<Vireo::DBFile> file;
    std::unique_ptr<Vireo::DBFontMapper> mapper;
    cairo_surface_t* surface;
    XGraphicsTextEmulation emulation;
    std::unique_ptr<IGraphics> graphics;
    std::unique_ptr<XInteractiveText> text;
};

Fixture& Shared()
{
    // Built on the first call, which comes after main() has set the font configuration and before
    // the caller's timed loop.
    static Fixture f;
    return f;
}

void BM_FullRelayout(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        f.text->GetModel().Reset();
        f.text->Recalculate();
        benchmark::DoNotOptimize(f.text->GetTextHeight());
    }
    state.counters["paragraphs"] = double(f.text->GetModel().GetParagraphCount());
}

void BM_DrawVisibleLines(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.text->Draw();
}

void BM_RandomEdit(benchmark::State& state)
{
    Fixture& f = Shared();
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    f.text->GetModel().Reset();
    f.text->Recalculate();
    double fullUs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    std::mt19937 rng(2);
    double editUs = 0;
    int64_t edits = 0;
    for (auto _ : state) {
        auto e0 = Clock::now();
        // The length is read again for each edit because the previous one may have changed it.
        uint32_t pos = rng() % f.text->GetLength();
        f.text->SetSelection(pos, pos);
        if (rng() % 2)
            f.text->InputSelection(u"x");
        else
            f.text->InputCommand(XInteractiveText::kDeleteBackward);
        // Read before the clock stops, so any layout work this call sets off counts towards the
        // edit.
        benchmark::DoNotOptimize(f.text->GetTextHeight());
        editUs += std::chrono::duration<double, std::micro>(Clock::now() - e0).count();
        ++edits;
    }
    double perEdit = edits ? editUs / double(edits) : 0;
    state.counters["full_relayout_us"] = fullUs;
    state.counters["edit_us"] = perEdit;
    // With 50,000 us for the full relayout and 100 us per edit this gives 500; without edits it
    // stays 0.
    state.counters["full_over_edit"] = perEdit > 0 ? fullUs / perEdit : 0;
}

}

BENCHMARK(BM_FullRelayout)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);
BENCHMARK(BM_DrawVisibleLines)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);
BENCHMARK(BM_RandomEdit)->Unit(benchmark::kMicrosecond)->Apply(tn::bench::Once);
int main(int argc, char** argv)
{
    // The last argument, 0, keeps a FONTCONFIG_FILE already set in the environment.
    setenv("FONTCONFIG_FILE", TN_TEXT_FONTS_CONF, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
