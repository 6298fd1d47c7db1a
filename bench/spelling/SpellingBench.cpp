// Checks a 100,000-word text through the kit's block protocol (the text
// converted as the checker converts it, then one buffer call a word) and
// word by word through Hunspell's own interface; prints the ratio.

#include "Quick.h"
#include "Spelling/ProofReader.h"
#include "text/SpellChecker.h"

#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Fixture {
    Fixture()
    {
        // The process id in the folder's name keeps two runs at the same time from deleting each
        // other's manifest.
        dir = std::filesystem::temp_directory_path() / ("tn-spell-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        manifest = (dir / "English.mpr").string();
        // The temporary stream closes at the end of this statement, so the manifest is complete on
        // disk before the kit opens it below.
        std::ofstream(manifest) << "dictionary=en_US\n";
        // A fixed seed gives the same words on each run. The list and the text are filled
        // together, so both sides check the same words in the same order.
        std::mt19937 rng(1);
        const char* words[] = { "patient", "therapy", "knee", "shoulder", "recieved", "treatment", "lumbar", "paine",
            "exercise", "weekly" };
        for (int i = 0; i < 100000; ++i) {
            std::string w = words[rng() % 10];
            list.push_back(w);
            text += Vireo::unistring::FromUTF8(w).str();
            // Every twelfth word ends a paragraph (i = 11, 23, 35 and so on); the others are
            // followed by a space.
            text.str().push_back(i % 12 == 11 ? u'\r' : u' ');
        }
        // Points into the manifest member, which therefore must not change while the app record is
        // in use.
        app.mainPath = manifest.c_str();
        PRapp(&app, kPRFunctionOpen, 0);
        // The dictionary is opened through the application's handle, so the application has to be
        // opened first.
        db.app = app.handle;
        PRdb(&db, kPRFunctionOpen, 0);
        hunspell = std::make_unique<Hunspell>("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic");
    }
    ~Fixture()
    {
        PRapp(&app, kPRFunctionClose, 0);
        std::error_code ec;
        // The error_code form does not throw for a folder that cannot be removed, which matters in
        // a destructor.
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::string manifest;
    Vireo::unistring text;
    std::vector<std::string> list;
    PRappRec app;
    PRdbRec db;
    std::unique_ptr<Hunspell> hunspell;
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

// Walks the text by offset. A call is offered the rest of the text, up to kPRBlockMax, and reports
// in counters[0] how far it got; the next call starts there. A call that reports errors adds one
// to the count, however many it reports.
int BlockProtocol(Fixture& f)
{
    const uint32_t length = uint32_t(f.text.size());
    std::vector<char> buffer(length + 32);
    SpellChecker::FillBuffer(buffer.data(), f.text, 0, length);
    PRbufRec b;
    b.buffer = buffer.data();
    b.app = f.app.handle;
    b.mainDict = f.db.handle;
    int questionable = 0;
    uint32_t pos = 0;
    while (pos < length) {
        b.position = pos;
        b.length = std::min(length - pos, kPRBlockMax);
        // Stopping when nothing was consumed keeps the loop from standing at the same position for
        // ever.
        if (PRbuf(&b, kPRFunctionCheckBuffer, kPRCheckBlock) != 0 || b.counters[0] == 0)
            break;
        questionable += b.errors ? 1 : 0;
        pos += b.counters[0];
    }
    // Reached after an early break as well, so the release is made on each path.
    PRbuf(&b, kPRFunctionRelease, 0);
    return questionable;
}

int HunspellDirect(Fixture& f)
{
    int questionable = 0;
    for (const std::string& w : f.list)
        questionable += f.hunspell->spell(w) ? 0 : 1;
    return questionable;
}

void BM_BlockProtocol(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BlockProtocol(Shared()));
}
BENCHMARK(BM_BlockProtocol)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);

void BM_HunspellDirect(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(HunspellDirect(Shared()));
}
BENCHMARK(BM_HunspellDirect)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);

// Times a single run and drops its count; main calls both functions once more to get the counts it
// prints and compares.
double Seconds(int (*run)(Fixture&))
{
    auto t0 = std::chrono::steady_clock::now();
    run(Shared());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double block = Seconds(&BlockProtocol), direct = Seconds(&HunspellDirect);
    const int blockWords = BlockProtocol(Shared()), directWords = HunspellDirect(Shared());
    std::printf("block protocol / Hunspell per word: %.2f (%d and %d questionable)\n", block / direct, blockWords,
        directWords);
    benchmark::Shutdown();
    // Both sides check the same words with the same dictionary.
    if (tn::bench::Quick() && blockWords != directWords) {
        // Only a quick run fails on a difference; a full run just shows both counts in the line
        // above.
        std::fprintf(stderr, "bench: the block protocol and Hunspell disagree\n");
        return 1;
    }
    return 0;
}
