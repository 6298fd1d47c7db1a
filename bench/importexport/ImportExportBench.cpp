// Importing 1,000,000 comma-separated rows of 10 fields (5 numbers, 5
// texts, two of them indexed) through the import manager, beside the
// sqlite3 tool's .import into the same columns and indexes (the text one
// with the engine's collation), and both without indexes; exporting them
// again beside sqlite3 -csv. Prints both ratios (engine / sqlite3) and the
// peak memory of the program.

#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNExportManager.h"
#include "Trellis/TNImportManager.h"
#include "Trellis/TNTranslationData.h"

#include "Quick.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Vireo;

namespace {

// Times the engine's import and export of a generated file against the sqlite3 tool, which is run
// through the shell. Source writes the rows once and later runs reuse them, while EngineFile
// creates a new engine file with ten columns that match the tool's table. BM_SqliteExport reads
// the database that BM_SqliteImport leaves on disk, so the imports are registered first. main
// pairs the times by their full benchmark names.
const int64_t kRows = tn::bench::Size(1'000'000, 1'000);
const std::filesystem::path kDir = std::filesystem::path(IMPORTEXPORT_BENCH_DIR) / "importexport";

// The name carries the row count, so quick and full runs keep separate files. An existing file is
// taken as it is: after a change to the row format the old one has to be deleted.
std::filesystem::path Source()
{
    std::filesystem::path p = kDir / ("rows-" + std::to_string(kRows) + ".csv");
    if (std::filesystem::exists(p))
        return p;
    std::filesystem::create_directories(kDir);
    std::ofstream out(p);
    for (int64_t i = 0; i < kRows; ++i) {
        // Row 100 reads 100,700,3.0,1300,1,"Name 3100",City 100,Street 100,"Note, 100",x2. The
        // comma inside the quoted ninth field makes both importers handle quoting, not just split
        // at commas.
        out << i << ',' << (i * 7) % 1000 << ',' << i % 97 << '.' << i % 10 << ',' << (i * 13) % 100000 << ',' << i % 3
            << ",\"Name " << (i * 31) % 50000 << "\",City " << i % 500 << ",Street " << i % 9000 << ",\"Note, "
            << i << "\",x" << i % 7 << '\n';
    }
    return p;
}

// Waits for the command to end; callers take any result other than 0 as failure.
int Run(const std::string& command)
{
    return std::system(command.c_str());
}

// A new engine file with one table, open for as long as the object lives.
struct EngineFile {
    DBSession session;
    DBFileUserPtr user;
    // Fields are created under the table id, while the import and the row set address the table by
    // its alias.
    uint64_t table = 0, alias = 0;
    // Field ids in column order, which the export uses as its field list.
    std::vector<uint64_t> fields;

    explicit EngineFile(const std::filesystem::path& path, bool indexed = true)
    {
        // A file left by an earlier run would otherwise stand in the way of creating this one.
        std::filesystem::remove(path);
        if (session.CreateFileUser(user, path, DBAuthenticationInfo(u"Admin", u"secret")))
            std::abort();
        DBSchema& schema = user->GetSchema();
        schema.CreateTable(u"Rows", table, &alias);
        for (int i = 0; i < 10; ++i) {
            DBFieldDefinition def;
            def.dataType = i < 5 ? DBDataType::kNumber : DBDataType::kText;
            // These are c2 and c6, the columns that i2 and i6 index in BM_SqliteImport.
            if (indexed && (i == 1 || i == 5))
                def.options = DBFieldDefinition::kIndexed;
            uint64_t f = 0;
            schema.CreateField(table, unistring::FromUTF8("c" + std::to_string(i + 1)), def, f);
            fields.push_back(f);
        }
    }
    ~EngineFile() { session.CloseFileUser(user); }
};

// Argument 1: with the two indexes; 0: without.
void BM_EngineImport(benchmark::State& state)
{
    // Fetched before the loop, so writing the rows is never timed.
    auto source = Source();
    for (auto _ : state) {
        state.PauseTiming();
        // Created with the clock stopped, but destroyed at the end of the pass with it running, so
        // closing the file counts towards the import.
        EngineFile file(kDir / "engine.tnp12", state.range(0) != 0);
        TNImportManager manager(*file.user);
        manager.GetImportOptions().table = file.alias;
        // The source has no heading line; its first line is data and belongs to the kRows expected
        // below.
        manager.SetFirstRowIsNames(false);
        state.ResumeTiming();
        if (manager.PerformImport(source, TNTranslationData::FTCommaSep) || manager.GetAddedCount() != kRows)
            state.SkipWithError("the import failed");
    }
}

// The same columns, and the same indexes with the engine's collation for
// text from the project's extension (loaded on both runs of the tool).
void BM_SqliteImport(benchmark::State& state)
{
    auto source = Source();
    auto db = kDir / "plain.sqlite";
    // SQLite keeps collations per connection and each Run starts a new process, so the insert into
    // the indexed table needs the extension as much as the CREATE INDEX does.
    const std::string load = "sqlite3 -cmd '.load " TN_SQLITE_EXTENSION "' '" + db.string() + "' ";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(db);
        std::string schema = "CREATE TABLE t(c1 REAL, c2 REAL, c3 REAL, c4 REAL, c5 REAL, c6 TEXT, c7 TEXT, c8 TEXT, "
                             "c9 TEXT, c10 TEXT);";
        if (state.range(0))
            schema += " CREATE INDEX i2 ON t(c2); CREATE INDEX i6 ON t(c6 COLLATE tn_icu);";
        if (Run(load + "'" + schema + "'"))
            state.SkipWithError("sqlite3 cannot make the table");
        state.ResumeTiming();
        // As the table already exists, .import takes the first line as data. The time includes
        // starting the tool and loading the extension.
        if (Run(load + "'.import --csv " + source.string() + " t'"))
            state.SkipWithError("sqlite3 .import failed");
    }
    // test exits with a nonzero status when the counts differ, and Run passes that on. The check
    // comes after the loop and is not timed.
    if (tn::bench::Quick()
        && Run("test \"$(sqlite3 '" + db.string() + "' 'SELECT count(*) FROM t')\" = " + std::to_string(kRows)))
        state.SkipWithError("sqlite3 .import did not add every row");
}

void BM_EngineExport(benchmark::State& state)
{
    EngineFile file(kDir / "export.tnp12");
    TNImportManager manager(*file.user);
    manager.GetImportOptions().table = file.alias;
    manager.SetFirstRowIsNames(false);
    if (manager.PerformImport(Source(), TNTranslationData::FTCommaSep)) {
        // SkipWithError does not leave the function, hence the return.
        state.SkipWithError("the import failed");
        return;
    }
    DBTableProxy proxy(*file.user, file.alias);
    DBRowSetPtr rows;
    DBRowSet::All(proxy, rows);
    for (auto _ : state) {
        TNExportManager exporter;
        // Names all ten columns in order, to match the tool's SELECT *.
        exporter.GetExportOptions().SetFields(file.fields);
        if (exporter.PerformExport(*rows, kDir / "engine-out.csv", TNTranslationData::FTCommaSep))
            state.SkipWithError("the export failed");
    }
}

void BM_SqliteExport(benchmark::State& state)
{
    auto db = kDir / "plain.sqlite";
    // Reached when a filter selects this benchmark alone and no earlier run left a database.
    if (!std::filesystem::exists(db)) {
        state.SkipWithError("run the sqlite3 import first");
        return;
    }
    for (auto _ : state)
        if (Run("sqlite3 -csv '" + db.string() + "' 'SELECT * FROM t' > '" + (kDir / "sqlite-out.csv").string() + "'"))
            state.SkipWithError("sqlite3 -csv failed");
}

// Real time is needed because the tool works in a child process, whose CPU time the benchmark's
// own CPU clock would miss.
BENCHMARK(BM_EngineImport)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Apply(tn::bench::Once);
// The run without indexes comes last, so that is the database BM_SqliteExport reads.
BENCHMARK(BM_SqliteImport)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Apply(tn::bench::Once);
BENCHMARK(BM_EngineExport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Apply(tn::bench::Once);
BENCHMARK(BM_SqliteExport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Gives 0 when the second benchmark has no time, so a printed 0.00 means not measured. The
    // names include the argument, iteration and real_time parts, and must follow any change to the
    // registrations above.
    auto ratio = [&](const char* a, const char* b) {
        double tb = reporter.Time(b);
        return tb > 0 ? reporter.Time(a) / tb : 0.0;
    };
    std::printf("import engine / sqlite3 .import, indexed: %.2f (goal <= 1.5)\n",
        ratio("BM_EngineImport/1/iterations:1/real_time", "BM_SqliteImport/1/iterations:1/real_time"));
    std::printf("import engine / sqlite3 .import, no indexes: %.2f (goal <= 1.5)\n",
        ratio("BM_EngineImport/0/iterations:1/real_time", "BM_SqliteImport/0/iterations:1/real_time"));
    std::printf("export engine / sqlite3 -csv: %.2f\n",
        ratio("BM_EngineExport/iterations:1/real_time", "BM_SqliteExport/iterations:1/real_time"));
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB. RUSAGE_SELF leaves out the sqlite3 child processes.
    std::printf("peak memory: %ld MiB\n", usage.ru_maxrss / 1024);
    return reporter.failed ? 1 : 0;
}
