// 200 keys typed through a private X server into the last-name field of the
// primary file's window (letters, each deleted again): the time from each key's arrival at the presenter
// to its repainted pixels handed to GTK, as the presenter logs it. Prints
// the median and the 95th percentile (goal: 95th percentile at most 16 ms,
// one frame).

#include "Quick.h"
#include "XServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using tn::test::ChildProcess;
using tn::test::RunToEnd;
using tn::test::XServer;

const int kKeys = int(tn::bench::Size(200, 10));
// The field's place in the window: under the menu bar and the top area.
constexpr int kFieldX = 390, kFieldY = 25 + 78 + 90;

struct Figures {
    double median = 0, p95 = 0;
    size_t count = 0;
};

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "desktop bench: %s\n", what.c_str());
    std::exit(1);
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::vector<double> ReadLog(const std::filesystem::path& path)
{
    std::vector<double> out;
    std::ifstream in(path);
    for (double ms; in >> ms;)
        out.push_back(ms);
    return out;
}

Figures Measure()
{
    XServer server;
    if (!server.running())
        Fail(server.error());
    char pattern[] = "/tmp/tn-desktop-bench-XXXXXX";
    if (!mkdtemp(pattern))
        Fail("no temporary folder");
    const std::filesystem::path dir = pattern;
    std::filesystem::copy_file(TN_PROGRAM, dir / "TablinumNova");
    std::filesystem::copy_file(TN_PRIMARY_FILE, dir / std::filesystem::path(TN_PRIMARY_FILE).filename());
    const std::filesystem::path log = dir / "keys.log";
    Figures figures;
    {
        ChildProcess program({ (dir / "TablinumNova").string() }, server.display(),
            { "TN_PRESENTER=gtk", "TN_RESOURCE_DIR=" TN_RESOURCE_DIR, "TN_PRESENTER_KEY_LOG=" + log.string(),
                "NO_AT_BRIDGE=1", "GSETTINGS_BACKEND=memory", "GTK_IM_MODULE=gtk-im-context-simple", "GDK_BACKEND=x11" });
        if (!program.started())
            Fail("the program does not start");
        std::string window;
        for (int i = 0; i < 600 && window.empty(); ++i) {
            std::string out;
            RunToEnd({ "xdotool", "search", "--onlyvisible", "--pid", std::to_string(program.pid()), "--name", "." },
                server.display(), &out);
            std::istringstream(out) >> window;
            if (program.poll())
                Fail("the program ended");
            if (window.empty())
                Sleep(0.1);
        }
        if (window.empty())
            Fail("no window");
        // The layout is drawn and the window takes input.
        Sleep(2);
        RunToEnd({ "xdotool", "mousemove", "--window", window, std::to_string(kFieldX), std::to_string(kFieldY), "click",
                     "1" },
            server.display());
        Sleep(1);
        // What the click and the start logged is not counted.
        const size_t before = ReadLog(log).size();
        // A letter and its deletion in turn, so every key changes what the
        // field shows while its text stays inside it.
        std::vector<std::string> argv { "xdotool", "key", "--delay", "40" };
        for (int i = 0; i < kKeys; ++i)
            argv.push_back(i % 2 ? "BackSpace" : std::string(1, char('a' + i / 2 % 26)));
        RunToEnd(argv, server.display());
        std::vector<double> times;
        for (int i = 0; i < 600 && (times = ReadLog(log)).size() < before + kKeys; ++i)
            Sleep(0.1);
        program.terminate();
        times.erase(times.begin(), times.begin() + std::ptrdiff_t(std::min(before, times.size())));
        if (times.empty())
            Fail("no key reached a repaint");
        std::sort(times.begin(), times.end());
        figures.count = times.size();
        figures.median = times[times.size() / 2];
        figures.p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return figures;
}

Figures& Last()
{
    static Figures figures;
    return figures;
}

void BM_KeyToRepaint(benchmark::State& state)
{
    for (auto _ : state) {
        Last() = Measure();
        state.SetIterationTime(Last().median / 1000);
    }
    state.counters["median_ms"] = Last().median;
    state.counters["p95_ms"] = Last().p95;
    state.counters["keys"] = double(Last().count);
}

BENCHMARK(BM_KeyToRepaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nkey to repainted surface over %zu keys: median %.2f ms, 95th percentile %.2f ms (goal: at most 16)\n",
        Last().count, Last().median, Last().p95);
    return 0;
}
