// The engine's formulas and the script runtime's Set Field loop on the
// primary file with many patients, beside the same work done directly on
// SQLite: a formula of text, number and logical functions over two fields
// for every record against one SELECT, and the loop (Set Field, Go to
// Record next, exit after last) against a hand-written loop that updates
// each row in its own transaction. Prints records per second and ratios.

#include "PatientsFile.h"
#include "RatioReporter.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBLocalFile.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNWindowModel.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Vireo;

namespace {

using RB = ScriptRuntimeBase;

constexpr int64_t kFormulaRecords = 100'000;
constexpr const char16_t* kFormula
    = u"Upper ( Left ( LastName ; 3 ) ) & \"-\" & Length ( FirstName ) & If ( Length ( LastName ) > 9 and "
      u"not IsEmpty ( FirstName ) ; \"L\" ; \"S\" )";
constexpr const char* kSelect = "SELECT upper(substr(%1$s, 1, 3)) || '-' || length(%2$s) || "
                                "CASE WHEN length(%1$s) > 9 AND coalesce(%2$s, '') <> '' THEN 'L' ELSE 'S' END "
                                "FROM %3$s";

// One open copy of a patients file, with a window on the patient form.
struct Open {
    explicit Open(int64_t records)
    {
        const auto source = tn::bench::PatientsFile(records);
        path = source.string() + ".work.tnp12";
        // A journal left by a run that was cut short must not join the copy.
        for (const char* journal : { "-wal", "-shm" })
            std::filesystem::remove(path.string() + journal);
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        if (session.OpenFileUser(file, { path }))
            tn::bench::Fail("cannot open the patients file");
        fu = dynamic_cast<TNFileUser*>(file.get());
        DBSchema& schema = fu->GetSchema();
        table = schema.FindTable(u"Patients");
        alias = schema.FindTableAlias(u"Patients");
        last = schema.FindField(table, u"LastName");
        first = schema.FindField(table, u"FirstName");
        db = DBLocalFileHandle(fu->GetFile());
    }
    ~Open()
    {
        session.CloseFileUser(file);
        std::filesystem::remove(path);
    }
    std::vector<uint64_t> RecordIDs() const
    {
        std::vector<uint64_t> out;
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT rowid FROM " + DBSchema::TableName(table);
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(uint64_t(sqlite3_column_int64(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

    tn::bench::AdminSession session;
    DBFileUserPtr file;
    TNFileUser* fu = nullptr;
    std::filesystem::path path;
    uint64_t table = 0, alias = 0, last = 0, first = 0;
    sqlite3* db = nullptr;
};

void BM_FormulaEngine(benchmark::State& state)
{
    Open o(kFormulaRecords);
    const auto rids = o.RecordIDs();
    DBCalcFormula f;
    if (f.Parse(kFormula, o.alias, o.fu->GetSchema()))
        tn::bench::Fail("the formula does not parse");
    for (auto _ : state) {
        DBCalcFormula::Cache cache;
        for (uint64_t rid : rids) {
            DBData out;
            if (f.Evaluate(*o.fu, rid, out, nullptr, cache))
                tn::bench::Fail("the formula did not evaluate");
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rids.size()));
}

void BM_FormulaSQLite(benchmark::State& state)
{
    Open o(kFormulaRecords);
    char sql[512];
    std::snprintf(sql, sizeof sql, kSelect, DBSchema::ColumnName(o.last).c_str(),
        DBSchema::ColumnName(o.first).c_str(), DBSchema::TableName(o.table).c_str());
    int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(o.db, sql, -1, &st, nullptr) != SQLITE_OK)
            tn::bench::Fail(sqlite3_errmsg(o.db));
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
            ++rows;
        }
        sqlite3_finalize(st);
    }
    state.SetItemsProcessed(rows);
}

TNScriptStep SetFirstName()
{
    TNScriptStep step(RB::kStepSetField);
    step.SetCalculation(TNScriptStep::kValue, { u"FirstName & \"x\"", {}, 0 });
    step.SetFieldSpec(TNScriptStep::kField, { {}, u"FirstName", 1 });
    return step;
}

TNScriptStep GoTo(uint16_t option, bool exitAfterLast)
{
    TNScriptStep step(RB::kStepGoToRecord);
    step.option = option;
    step.optionBits = exitAfterLast ? TNScriptStep::kExitAfterLast : 0;
    return step;
}

// Set Field over every record of the found set, one record after another.
void BM_SetFieldLoop(benchmark::State& state)
{
    Open o(state.range(0));
    TNWindowModel* window = nullptr;
    if (o.session.OpenWindow(*o.fu, 1, nullptr, nullptr, 0, &window) || !window)
        tn::bench::Fail("cannot open a window on the patient form");
    auto script = MakeRefCounted<TNScript>();
    script->SetName(u"Loop");
    script->GetSteps() = { GoTo(1, false), TNScriptStep(RB::kStepLoop), SetFirstName(), GoTo(4, true),
        TNScriptStep(RB::kStepEndLoop) };
    if (o.fu->GetScriptCatalog().AddScript(script))
        tn::bench::Fail("cannot add the script");
    ScriptRuntimeBase& rt = *o.session.GetScriptRuntime();
    const int64_t records = int64_t(o.RecordIDs().size());
    for (auto _ : state) {
        if (Error e = rt.CallScript(window, script->GetKey(), {}, 0, false, nullptr, nullptr, false)) {
            std::fprintf(stderr, "error %d\n", e.Code());
            tn::bench::Fail("the loop failed");
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * records);
}

// The same change by hand: each row read, changed and written in its own
// transaction.
void BM_SetFieldSQLite(benchmark::State& state)
{
    Open o(state.range(0));
    const auto rids = o.RecordIDs();
    const std::string column = DBSchema::ColumnName(o.first);
    const std::string update = "UPDATE " + DBSchema::TableName(o.table) + " SET " + column + " = coalesce(" + column
        + ", '') || 'x', modcount = modcount + 1 WHERE rowid = ?";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(o.db, update.c_str(), -1, &st, nullptr) != SQLITE_OK)
        tn::bench::Fail(sqlite3_errmsg(o.db));
    for (auto _ : state) {
        for (uint64_t rid : rids) {
            sqlite3_exec(o.db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_bind_int64(st, 1, int64_t(rid));
            if (sqlite3_step(st) != SQLITE_DONE)
                tn::bench::Fail(sqlite3_errmsg(o.db));
            sqlite3_reset(st);
            sqlite3_exec(o.db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rids.size()));
}

BENCHMARK(BM_FormulaEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FormulaSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetFieldLoop)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetFieldSQLite)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void Ratio(const char* what, double engine, double direct, double goal)
{
    if (engine <= 0 || direct <= 0)
        return;
    std::printf("%-40s %8.2fx (goal: within %.1fx)\n", what, engine / direct, goal);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto perRecord = [&](const std::string& name, double records) { return reporter.Time(name) / records; };
    Ratio("formula: engine / SQLite SELECT", reporter.Time("BM_FormulaEngine/iterations:3"),
        reporter.Time("BM_FormulaSQLite/iterations:3"), 3);
    Ratio("Set Field loop: runtime / SQLite loop", reporter.Time("BM_SetFieldLoop/100000/iterations:1"),
        reporter.Time("BM_SetFieldSQLite/100000/iterations:1"), 5);
    Ratio("time per step: 100,000 / 1,000 records", perRecord("BM_SetFieldLoop/100000/iterations:1", 100'000),
        perRecord("BM_SetFieldLoop/1000/iterations:1", 1'000), 1.2);
    benchmark::Shutdown();
    return 0;
}
