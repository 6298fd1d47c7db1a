// Reads a 5 MB RTF document of styled paragraphs (font and colour tables,
// bold and italic runs, \u and \' escapes, a table) into styled text, and
// the same file through unrtf --text; prints the ratio.

#include "Quick.h"
#include "Plinth/Text.h"
#include "text/XRTFParse.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The generated document, held both in memory for our parser and as a file for unrtf, so that both
// sides read the same bytes. The process id in the folder name keeps concurrent runs apart.
struct Fixture {
    Fixture()
    {
        dir = std::filesystem::temp_directory_path() / ("tn-rtf-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // A fixed seed gives the same document on each run, so times stay comparable.
        std::mt19937 rng(1);
        const char* words[] = { "patient", "therapy", "knee", "shoulder", "treatment", "lumbar", "exercise", "weekly",
            "caf\\'e9", "\\u945?-wave" };
        std::ostringstream out;
        out << "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss "
               "Helvetica;}{\\f2\\fmodern Courier;}}{\\colortbl;\\red0\\green0\\blue0;\\red200\\green30\\blue30;}"
               "{\\info{\\title Notes}}\\pard\\plain\\f0\\fs24 ";
        size_t paragraph = 0;
        // The size is checked once per paragraph, so the text ends slightly above the target.
        while (out.tellp() < tn::bench::Size(5 * 1024 * 1024, 256 * 1024)) {
            if (++paragraph % 50 == 0)
                out << "\\trowd\\cellx2000\\cellx4000\\intbl Date\\cell Units\\cell\\row\\pard ";
            for (int w = 0; w < 40; ++w) {
                // Values 0 to 2 pick a styled group and the other five plain text, so about three
                // words in eight are styled.
                const unsigned style = rng() % 8;
                const char* word = words[rng() % 10];
                if (style == 0)
                    out << "{\\b " << word << "} ";
                else if (style == 1)
                    out << "{\\i\\cf2 " << word << "} ";
                else if (style == 2)
                    out << "{\\f1\\fs20 " << word << "} ";
                else
                    out << word << ' ';
            }
            out << "\\par\r\n";
        }
        out << "}";
        rtf = out.str();
        path = dir / "notes.rtf";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before unrtf opens it. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << rtf;
    }
    ~Fixture()
    {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir, path;
    std::string rtf;
};

Fixture& Shared()
{
    // Built on first use and removed at normal program exit.
    static Fixture f;
    return f;
}

size_t ReadOurs(Fixture& f)
{
    Vireo::Text text;
    XRTFParse parse(f.rtf, nullptr, text);
    // A failed parse stops the program, so its time can't enter the results.
    if (parse.Parse() != 0)
        std::abort();
    return text.GetString().size();
}

int ReadUnrtf(Fixture& f)
{
    // The time includes starting the shell and the program; the converted text is thrown away.
    const std::string command = "unrtf --text '" + f.path.string() + "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

void BM_ReadOurs(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadOurs(Shared()));
}
BENCHMARK(BM_ReadOurs)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);

void BM_ReadUnrtf(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadUnrtf(Shared()));
}
BENCHMARK(BM_ReadUnrtf)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);

template <typename Run>
double Seconds(Run run)
{
    // Keeps the fastest of three passes, the one least disturbed by other load; the start value is
    // just larger than a pass will take.
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        run(Shared());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Timed apart from the table above. A ratio below 1 means our reader is faster: 50 ms against
    // 200 ms prints 0.25.
    const double ours = Seconds(&ReadOurs), unrtf = Seconds(&ReadUnrtf);
    std::printf("RTF read of %.1f MB / unrtf --text: %.2f (%zu characters read)\n",
        double(Shared().rtf.size()) / (1024 * 1024), ours / unrtf, ReadOurs(Shared()));
    benchmark::Shutdown();
    return 0;
}
