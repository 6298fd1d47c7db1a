// A Find that matches nothing, walking the patient form's fields over every
// record of found sets of 1,000 and 100,000 patients, beside SQLite's
// instr() scan of the same columns. Prints each size's ratio to the scan
// and the cost per record, and cost(100k) / cost(1k) (goal: at most 1.2).

#include "PatientsFile.h"
#include "Quick.h"
#include "RatioReporter.h"

#include "AppKit/NSApplication.h"
#include "browse/BRWS.h"
#include "browse/CFindReplace.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/TNDocWindow.h"
#include "Stratum/DBLocalFile.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace {

// Times one fruitless search two ways over the same open file: through the window's find engine
// and through SQL on the file's SQLite handle. Both benchmarks get their file from Open, which
// builds a session, file and window once per record count and keeps them in AllOpened, so opening
// stays out of the timed loops. main runs them through a RatioReporter, looks the times up by
// benchmark name to form the ratios, and then closes the files before it returns.
constexpr int64_t kSmall = 1'000;
constexpr int64_t kBig = 100'000;
// Must occur in none of the searched fields. The SQL in BM_SqliteInstr spells the same letters out
// again, so the two change together.
const char16_t kNowhere[] = u"qqzxq";

using tn::bench::Fail;

// Makes the session open TNDocWindow objects; the cast in Open fails with any other window class.
class BenchSession : public tn::bench::AdminSession {
public:
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateWindowObject(const Vireo::TNFileUser& fu,
        const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override
    {
        return Vireo::MakeRefCounted<TNDocWindow>(fu, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
    }
    std::unique_ptr<Vireo::ScriptRuntimeBase> CreateScriptRuntime() override
    {
        return std::make_unique<DSScriptRuntimeBase>(*this);
    }
};

// One open window over each size's file, kept for the whole run.
struct Opened {
    // Declared before the file, so it is destroyed after it.
    BenchSession session;
    Vireo::DBFileUserPtr file;
    // Not owned here: it points at the window the session opened.
    TNDocWindow* window = nullptr;
};

std::map<int64_t, std::unique_ptr<Opened>>& AllOpened()
{
    static std::map<int64_t, std::unique_ptr<Opened>> opened;
    return opened;
}

// The first call for a count does the work; each later one, such as a repetition or the other
// benchmark, gets the same window back.
Opened& Open(int64_t records)
{
    // operator[] adds a null entry for a new count, and the reference lets the code below fill it
    // in place.
    auto& slot = AllOpened()[records];
    if (slot)
        return *slot;
    slot = std::make_unique<Opened>();
    if (slot->session.OpenFileUser(slot->file, { tn::bench::PatientsFile(records) }))
        Fail("cannot open the patients file");
    auto* fu = dynamic_cast<Vireo::TNFileUser*>(slot->file.get());
    Vireo::TNWindowModel* window = nullptr;
    if (!fu || slot->session.OpenWindow(*fu, 0, nullptr, nullptr, 0, &window))
        Fail("cannot open a window");
    slot->window = dynamic_cast<TNDocWindow*>(window);
    // Both benchmarks divide by the record count, so a smaller found set would make the cost per
    // record look too low.
    if (!slot->window || slot->window->GetRowSet()->GetRowCount() != records)
        Fail("the window does not show every patient");
    return *slot;
}

// A walk takes long when sanitised: quick mode takes 100 records.
void Sizes(benchmark::internal::Benchmark* b)
{
    // The names main looks up, ending in kSmall and kBig, do not exist in quick mode.
    if (tn::bench::Quick())
        b->Arg(100);
    else
        b->Arg(kSmall)->Arg(kBig);
}

void BM_FindNothing(benchmark::State& state)
{
    Opened& opened = Open(state.range(0));
    CFindReplaceData settings;
    settings.findText = kNowhere;
    settings.operation = FindReplaceType::kFind;
    for (auto _ : state) {
        // Each pass starts from the first record with a new engine, so no position or summary
        // carries over from the pass before.
        opened.window->GotoRecord(0);
        CFindReplace engine(*opened.window, settings);
        engine.DoFindReplace();
        // A walk that stopped early would pass for a fast one, so the count of searched records is
        // compared as well.
        if (!engine.IsDone() || engine.GetSummary().recordsSearched != state.range(0))
            Fail("the find did not walk every record");
        if (engine.GetSummary().found != 0)
            Fail("the find found something");
    }
    // The rate is records per second and kInvert turns it into time per record: 1,000 records in a
    // 2 ms pass give 2 us.
    state.counters["per record"] = benchmark::Counter(double(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The fields the walk reads: the form's own (the phone lies in a closed
// popover, the photo is a container) and those of the appointments'
// portal, through the relationship.
void BM_SqliteInstr(benchmark::State& state)
{
    Opened& opened = Open(state.range(0));
    Vireo::DBSchema& schema = opened.file->GetSchema();
    const uint64_t patients = schema.FindTable(u"Patients"), appointments = schema.FindTable(u"Appointments");
    // Joins one instr() test per field with OR, each on the column named after the field's id. An
    // id of 0 means that the schema has no such field.
    const auto holds = [&](uint64_t table, const char* row, std::initializer_list<const char16_t*> fields) {
        std::string any;
        for (const char16_t* f : fields) {
            const uint64_t id = schema.FindField(table, f);
            if (!id)
                Fail("the primary file has no field the form shows");
            any += std::string(any.empty() ? "" : " OR ") + "instr(" + row + "." + Vireo::DBSchema::ColumnName(id)
                + ", 'qqzxq') > 0";
        }
        return any;
    };
    // EXISTS counts a patient once however many appointments match, where a join would count each
    // pair. With no match anywhere, neither OR nor EXISTS can stop early.
    const std::string sql = "SELECT count(*) FROM " + Vireo::DBSchema::TableName(patients) + " p WHERE "
        + holds(patients, "p", { u"LastName", u"FirstName", u"BirthDate", u"SocialInsuranceNumber", u"InsuranceCarrier", u"Notes" })
        + " OR EXISTS (SELECT 1 FROM " + Vireo::DBSchema::TableName(appointments) + " a WHERE a."
        + Vireo::DBSchema::ColumnName(schema.FindField(appointments, u"PatientId")) + " = p."
        + Vireo::DBSchema::ColumnName(schema.FindField(patients, u"Id")) + " AND ("
        + holds(appointments, "a", { u"Date", u"ServiceCode", u"Quantity", u"Method", u"Diagnosis", u"TransferStatus" }) + "))";
    sqlite3* db = Vireo::DBLocalFileHandle(opened.file->GetFile());
    sqlite3_stmt* st = nullptr;
    // Prepared once before the loop, so only running the query is timed.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        Fail(sqlite3_errmsg(db));
    for (auto _ : state) {
        if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_int64(st, 0) != 0)
            Fail("the scan found something");
        // Without the reset the next step would not start the query afresh.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.counters["per record"] = benchmark::Counter(double(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FindNothing)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_SqliteInstr)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    // Windows are first opened inside the benchmarks, so this setup comes before any of them
    // exists.
    NSApplication::sharedApplication();
    BRWS_Install(false);
    benchmark::Initialize(&argc, argv);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Rebuilds the name the library gives a run with one argument, such as BM_FindNothing/1000.
    const auto time = [&](const char* name, int64_t n) { return reporter.Time(std::string(name) + "/" + std::to_string(n)); };
    for (int64_t n : { kSmall, kBig }) {
        const double find = time("BM_FindNothing", n), scan = time("BM_SqliteInstr", n);
        if (find > 0 && scan > 0)
            std::printf("%lld records: find %.3f ms, instr() %.3f ms, ratio %.1f, %.0f ns a record\n",
                static_cast<long long>(n), find, scan, find / scan, find * 1e6 / double(n));
    }
    // With 2 ms for 1,000 records and 240 ms for 100,000, the costs are 0.002 and 0.0024 ms, which
    // prints 1.20.
    const double small = time("BM_FindNothing", kSmall) / double(kSmall), big = time("BM_FindNothing", kBig) / double(kBig);
    if (small > 0 && big > 0)
        std::printf("cost per record, 100k / 1k: %.2f (goal: at most 1.2)\n", big / small);
    std::fflush(stdout);
    // The windows and files close while the application still stands.
    for (auto& [records, opened] : AllOpened())
        opened->session.CloseFileUser(opened->file);
    // Destroys the sessions here instead of during static destruction after main.
    AllOpened().clear();
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
