// A value-list catalogue of 10,000 members: the list model's rows read in
// the custom order, two members moved after a third, and a list made
// afresh, beside the same ordered read straight from SQLite. Prints each
// ratio to the read.

#include "Quick.h"
#include "RatioReporter.h"

#include "dialogs/TNCatalogListData.h"

#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const int kMembers = int(tn::bench::Size(10'000, 500));

// Holds what has to stay open for the whole run. The catalog pointer is taken from the file's
// schema, so it may be used only while the file is open.
struct Opened {
    Vireo::TNSession session;
    Vireo::DBFileUserPtr file;
    Vireo::DBCatalog* catalog = nullptr;
    std::filesystem::path path;
};

// Builds the catalogue on the first call and returns the same one afterwards, so the benchmarks
// and main() share one data file.
Opened& File()
{
    static std::unique_ptr<Opened> opened = [] {
        auto o = std::make_unique<Opened>();
        o->path = std::filesystem::path(CATALOG_BENCH_DIR) / "catalog-list.tnp12";
        std::filesystem::create_directories(o->path.parent_path());
        // Removes the file of an earlier run, so the catalogue does not start with old members.
        std::filesystem::remove(o->path);
        // A true result means failure; with no file there is nothing to measure, so the process
        // ends.
        if (o->session.CreateFileUser(o->file, o->path, { u"Admin", u"bench" })) {
            std::fprintf(stderr, "cannot create %s\n", o->path.c_str());
            std::exit(1);
        }
        o->catalog = &o->file->GetSchema().GetValueListCatalog();
        o->catalog->Open();
        for (int i = 0; i < kMembers; ++i) {
            Vireo::HBAbstractKey key;
            o->catalog->CreateMember(Vireo::unistring::FromUTF8("List " + std::to_string(i)), key);
        }
        // BM_SqliteOrderedRead opens its own connection to this file, and that sees only committed
        // rows.
        o->catalog->Commit();
        return o;
    }();
    return *opened;
}

// Reads one text from each row and adds up the lengths. The sum depends on all rows, so handing it
// to DoNotOptimize() keeps the reads from being optimised away.
size_t ReadAll(const TNCatalogListData& list)
{
    size_t chars = 0;
    for (int row = 0; row < list.GetItemCount(); ++row)
        chars += list.GetItemText(row, 2).size();
    return chars;
}

// The list is set up once, outside the loop, so a pass times only the rebuild and the reading of
// its rows.
void BM_ListCatalog(benchmark::State& state)
{
    TNCatalogListData list(nullptr, nullptr);
    list.SetCatalog(File().catalog);
    list.Sort(Vireo::DBCatalog::kByCustomOrder, true, false);
    for (auto _ : state) {
        list.RebuildList();
        benchmark::DoNotOptimize(ReadAll(list));
    }
}

// A list made afresh each time: nothing kept from a read before.
void BM_FirstListCatalog(benchmark::State& state)
{
    for (auto _ : state) {
        TNCatalogListData list(nullptr, nullptr);
        list.SetCatalog(File().catalog);
        list.Sort(Vireo::DBCatalog::kByCustomOrder, true, false);
        benchmark::DoNotOptimize(ReadAll(list));
    }
}

// Times a move of the first two rows to the middle, row 5,000 of 10,000, together with a full
// read. The keys are fetched again in each pass because the move before it changed which members
// stand in those rows.
void BM_ReorderCatalog(benchmark::State& state)
{
    TNCatalogListData list(nullptr, nullptr);
    list.SetCatalog(File().catalog);
    list.Sort(Vireo::DBCatalog::kByCustomOrder, true, false);
    for (auto _ : state) {
        Vireo::HBAbstractKey first, second, drop;
        list.GetItemKey(0, first);
        list.GetItemKey(1, second);
        list.GetItemKey(kMembers / 2, drop);
        list.MoveKeys({ first, second }, true, drop, true);
        benchmark::DoNotOptimize(ReadAll(list));
    }
}

// The baseline for the ratios: the same names in stored order, read without the list model. Each
// name is still converted to a unistring, so the cost of building strings counts here too.
void BM_SqliteOrderedRead(benchmark::State& state)
{
    // File() has to come before the open, since a read-only connection cannot create the database.
    Opened& o = File();
    sqlite3* db = nullptr;
    sqlite3_open_v2(o.path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM member WHERE cat = ? ORDER BY pos, id", -1, &st, nullptr);
    const std::vector<uint8_t> cat = o.catalog->GetCatalogKey().Bytes();
    for (auto _ : state) {
        // SQLite refuses to bind a statement that has been stepped and not reset, so the reset
        // comes first in each pass.
        sqlite3_reset(st);
        // SQLITE_STATIC makes SQLite use the bytes in place, so cat has to live until the last
        // step.
        sqlite3_bind_blob(st, 1, cat.data(), int(cat.size()), SQLITE_STATIC);
        size_t chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            chars += Vireo::unistring::FromUTF8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).size();
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

BENCHMARK(BM_ListCatalog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_FirstListCatalog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_ReorderCatalog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_SqliteOrderedRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);

}

// Runs the benchmarks, then sets the three list times against the plain SQLite read. The exit code
// is 1 if the reporter noted a failure, so a script can tell.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double list = reporter.Time("BM_ListCatalog"), reorder = reporter.Time("BM_ReorderCatalog"),
                 direct = reporter.Time("BM_SqliteOrderedRead");
    const double first = reporter.Time("BM_FirstListCatalog");
    // Guards the divisions: without a positive baseline time no summary is printed. A list time of
    // 6 ms over a read of 2 ms gives the ratio 3.0.
    if (direct > 0)
        std::printf("%d members: list %.2f ms, reorder and list %.2f ms, a new list %.2f ms, SQLite read %.2f ms; "
                    "ratios %.1f, %.1f and %.1f\n",
            kMembers, list, reorder, first, direct, list / direct, reorder / direct, first / direct);
    std::fflush(stdout);
    // Closed only after the last benchmark, as they share the file. If none of them has called
    // File(), this call creates the catalogue first.
    File().session.CloseFileUser(File().file);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
