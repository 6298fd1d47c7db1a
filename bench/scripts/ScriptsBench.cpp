// The engine's formulas and the script runtime's Set Field loop on the
// primary file with many patients, beside the same work done directly on
// SQLite: a formula of text, number and logical functions over two fields
// for every record (in one call, and in one call a record) against one
// SELECT (with a Unicode upper()), and the
// loop (Set Field, Go to Record next, exit after last) against one transaction of per-row UPDATEs
// and against one UPDATE of every row. Prints records per second and
// ratios; in quick mode checks that every side computed the same values.

#include "PatientsFile.h"
#include "Quick.h"
#include "RatioReporter.h"

#include "scripts/ScanScript.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBLocalFile.h"
#include "Stratum/DBSchema.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptStepList.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNWindowModel.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace Vireo;

namespace {

using RB = ScriptRuntimeBase;

// The sizes also appear as text in the benchmark names that main looks up, such as
// BM_SetFieldLoop/100000/iterations:1. If they change here and not there, the lookup finds no time
// and Ratio prints nothing.
constexpr int64_t kSmall = 1'000;
constexpr int64_t kBig = 100'000;
// A full run takes the first size and a quick run the second, so the formula cases work on 100,000
// records or on 1,000.
const int64_t kFormulaRecords = tn::bench::Size(kBig, kSmall);
// For LastName "Montgomery" and FirstName "Ann" this gives "MON-3L": three letters in capitals, a
// dash, the length of the first name, then L because 10 is more than 9 and the first name is not
// empty. "Smith" and "Ann" give "SMI-3S".
constexpr const char16_t* kFormula
    = u"Upper ( Left ( LastName ; 3 ) ) & \"-\" & Length ( FirstName ) & If ( Length ( LastName ) > 9 and "
      u"not IsEmpty ( FirstName ) ; \"L\" ; \"S\" )";
// The same formula in SQL, to be changed together with kFormula. It is a printf pattern with
// numbered arguments: 1 is the LastName column, 2 the FirstName column and 3 the table, so a
// literal percent sign would have to be doubled. The rowid order matches RecordIDs, which Agree
// needs because it compares the results by index.
constexpr const char* kSelect = "SELECT upper(substr(%1$s, 1, 3)) || '-' || length(%2$s) || "
                                "CASE WHEN length(%1$s) > 9 AND coalesce(%2$s, '') <> '' THEN 'L' ELSE 'S' END "
                                "FROM %3$s ORDER BY rowid";

// The runtime links each script's control steps as it starts, as the
// application's runtime does.
class LinkingRuntime : public ScriptRuntimeBase {
public:
    using ScriptRuntimeBase::ScriptRuntimeBase;
    Error LinkSteps(TNScript& script) override
    {
        // ScanScript works on a step list, so the steps are moved out of the script, linked there
        // and moved back. They go back before the error is returned: leaving early would strip the
        // script of its steps.
        auto list = MakeRefCounted<ScriptStepList>(std::move(script.GetSteps()));
        const Error e = ScanScript(list);
        script.GetSteps() = list->TakeSteps();
        return e;
    }
};

class Session : public tn::bench::AdminSession {
public:
    std::unique_ptr<ScriptRuntimeBase> CreateScriptRuntime() override
    {
        // Scripts of this session thus run with LinkSteps above in place of the base class's own.
        return std::make_unique<LinkingRuntime>(*this);
    }
};

// One open copy of a patients file, with a window on the patient form.
struct Open {
    // Works on a copy because the Set Field cases change the names: the source file keeps its data
    // and each case starts from the same records. The ids looked up here serve both the formula
    // and the SQL.
    explicit Open(int64_t records)
    {
        const auto source = tn::bench::PatientsFile(records);
        path = source.string() + ".work.tnp12";
        // A journal left by a run that was cut short must not join the copy.
        for (const char* journal : { "-wal", "-shm" })
            std::filesystem::remove(path.string() + journal);
        // Overwriting matters after a run that was cut short: its copy may already hold names with
        // an x added.
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        if (session.OpenFileUser(file, { path }))
            tn::bench::Fail("cannot open the patients file");
        fu = dynamic_cast<TNFileUser*>(file.get());
        DBSchema& schema = fu->GetSchema();
        table = schema.FindTable(u"Patients");
        alias = schema.FindTableAlias(u"Patients");
        last = schema.FindField(table, u"LastName");
        first = schema.FindField(table, u"FirstName");
        // This is the engine's own SQLite connection, borrowed for the direct cases, not a second
        // one on the same file. Nothing here closes it, and it must not be used once the file is
        // closed.
        db = DBLocalFileHandle(fu->GetFile());
    }
    ~Open()
    {
        // The file is closed before its copy is deleted. A case that prepares statements on db has
        // to finalize them before its Open goes out of scope.
        session.CloseFileUser(file);
        std::filesystem::remove(path);
    }
    std::vector<uint64_t> RecordIDs() const
    {
        std::vector<uint64_t> out;
        sqlite3_stmt* st = nullptr;
        // Ascending rowid is the common order of all sides: the engine evaluates the records in it
        // and the SELECT returns its rows in it.
        const std::string sql = "SELECT rowid FROM " + DBSchema::TableName(table) + " ORDER BY rowid";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back(uint64_t(sqlite3_column_int64(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

    // Each row's FirstName, in rowid order.
    std::vector<std::string> FirstNames() const
    {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // coalesce turns a NULL name into an empty string; without it sqlite3_column_text would
        // return a null pointer, from which no std::string can be made.
        const std::string sql = "SELECT coalesce(" + DBSchema::ColumnName(first) + ", '') FROM "
            + DBSchema::TableName(table) + " ORDER BY rowid";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return out;
    }

    // Members are destroyed in reverse order, so the session, declared first, outlives the file
    // user opened through it.
    Session session;
    DBFileUserPtr file;
    TNFileUser* fu = nullptr;
    std::filesystem::path path;
    uint64_t table = 0, alias = 0, last = 0, first = 0;
    sqlite3* db = nullptr;
};

// What each side computed, kept in quick mode for the comparison.
std::vector<std::string> g_formulaEngine, g_formulaEachRecord, g_formulaSQLite, g_loopNames, g_sqliteNames, g_updateNames;

// Every record in one call, as a walk over a found set evaluates it.
void BM_FormulaEngine(benchmark::State& state)
{
    Open o(kFormulaRecords);
    const auto rids = o.RecordIDs();
    DBCalcFormula f;
    if (f.Parse(kFormula, o.alias, o.fu->GetSchema()))
        tn::bench::Fail("the formula does not parse");
    std::vector<DBData> out;
    for (auto _ : state) {
        // A new cache for each iteration, so that no pass gains from what an earlier one left
        // behind.
        DBCalcFormula::Cache cache;
        if (f.EvaluateRecords(*o.fu, rids, out, nullptr, nullptr, cache))
            tn::bench::Fail("the formula did not evaluate");
        benchmark::DoNotOptimize(out);
        // Each iteration appends its values to the same list, so Agree finds the sides equal only
        // if they ran the same number of iterations.
        if (tn::bench::Quick())
            for (const DBData& value : out)
                g_formulaEngine.push_back(value.GetAsText().ToUTF8());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rids.size()));
}

// One call a record, as a caller with one record at a time evaluates it.
void BM_FormulaEngineEachRecord(benchmark::State& state)
{
    Open o(kFormulaRecords);
    const auto rids = o.RecordIDs();
    DBCalcFormula f;
    if (f.Parse(kFormula, o.alias, o.fu->GetSchema()))
        tn::bench::Fail("the formula does not parse");
    for (auto _ : state) {
        // One cache serves all records of a pass, as in BM_FormulaEngine; what differs is that
        // each record costs a call of its own.
        DBCalcFormula::Cache cache;
        for (uint64_t rid : rids) {
            DBData out;
            if (f.Evaluate(*o.fu, rid, out, nullptr, cache))
                tn::bench::Fail("the formula did not evaluate");
            benchmark::DoNotOptimize(out);
            if (tn::bench::Quick())
                g_formulaEachRecord.push_back(out.GetAsText().ToUTF8());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rids.size()));
}

// SQLite's own upper() changes only ASCII letters; the formula's Upper
// changes every letter, so the SELECT gets a Unicode one.
void UnicodeUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // A SQL NULL arrives as a null pointer and goes back as NULL, as with the built-in function.
    if (!text) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(out);
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because out is
    // destroyed on return.
    sqlite3_result_text(ctx, out.c_str(), int(out.size()), SQLITE_TRANSIENT);
}

void BM_FormulaSQLite(benchmark::State& state)
{
    Open o(kFormulaRecords);
    // Takes the place of the built-in one-argument upper on this connection, so it has to be
    // registered before the SELECT is prepared.
    sqlite3_create_function(o.db, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, UnicodeUpper, nullptr,
        nullptr);
    char sql[512];
    std::snprintf(sql, sizeof sql, kSelect, DBSchema::ColumnName(o.last).c_str(),
        DBSchema::ColumnName(o.first).c_str(), DBSchema::TableName(o.table).c_str());
    int64_t rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(o.db, sql, -1, &st, nullptr) != SQLITE_OK)
            tn::bench::Fail(sqlite3_errmsg(o.db));
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The text belongs to the statement and lasts only until the next step, so quick mode
            // copies it. A NULL result is kept as an empty string.
            const unsigned char* text = sqlite3_column_text(st, 0);
            benchmark::DoNotOptimize(text);
            if (tn::bench::Quick())
                g_formulaSQLite.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            ++rows;
        }
        sqlite3_finalize(st);
    }
    state.SetItemsProcessed(rows);
}

TNScriptStep SetFirstName()
{
    TNScriptStep step(RB::kStepSetField);
    // One run of the step adds one x, turning "Ann" into "Annx", which is what the UPDATE
    // statements do with || 'x'.
    step.SetCalculation(TNScriptStep::kValue, { u"FirstName & \"x\"", {}, 0 });
    step.SetFieldSpec(TNScriptStep::kField, { {}, u"FirstName", 1 });
    return step;
}

TNScriptStep GoTo(uint16_t option, bool exitAfterLast)
{
    TNScriptStep step(RB::kStepGoToRecord);
    step.option = option;
    // In BM_SetFieldLoop this bit is the only way out of the loop; the step before the loop is
    // made without it.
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
    // The move with the exit comes after the Set Field, so the last record gets its x before the
    // loop ends. Putting the move first would skip the first record.
    script->GetSteps() = { GoTo(1, false), TNScriptStep(RB::kStepLoop), SetFirstName(), GoTo(4, true),
        TNScriptStep(RB::kStepEndLoop) };
    // The script goes into the file's catalogue first, since CallScript is given its key and not
    // the script itself.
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
    if (tn::bench::Quick())
        g_loopNames = o.FirstNames();
    state.SetItemsProcessed(int64_t(state.iterations()) * records);
}

// The same change by hand: one transaction of per-row UPDATEs, the way a
// program walking the rows would write it.
void BM_SetFieldSQLite(benchmark::State& state)
{
    Open o(state.range(0));
    const auto rids = o.RecordIDs();
    const std::string column = DBSchema::ColumnName(o.first);
    // In SQL, NULL || 'x' is NULL, so without coalesce an empty name would stay empty where the
    // formula gives "x". modcount is raised in the same statement.
    const std::string update = "UPDATE " + DBSchema::TableName(o.table) + " SET " + column + " = coalesce(" + column
        + ", '') || 'x', modcount = modcount + 1 WHERE rowid = ?";
    sqlite3_stmt* st = nullptr;
    // Prepared once, outside the timed loop; an iteration pays for binding, stepping and the
    // transaction.
    if (sqlite3_prepare_v2(o.db, update.c_str(), -1, &st, nullptr) != SQLITE_OK)
        tn::bench::Fail(sqlite3_errmsg(o.db));
    for (auto _ : state) {
        sqlite3_exec(o.db, "BEGIN", nullptr, nullptr, nullptr);
        for (uint64_t rid : rids) {
            sqlite3_bind_int64(st, 1, int64_t(rid));
            if (sqlite3_step(st) != SQLITE_DONE)
                tn::bench::Fail(sqlite3_errmsg(o.db));
            // A stepped statement must be reset before it can take the next rowid.
            sqlite3_reset(st);
        }
        if (sqlite3_exec(o.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            tn::bench::Fail(sqlite3_errmsg(o.db));
    }
    // Finalized here, while the connection is still open, since o closes the file at the end of
    // the function.
    sqlite3_finalize(st);
    if (tn::bench::Quick())
        g_sqliteNames = o.FirstNames();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rids.size()));
}

// The same change as one UPDATE of every row.
void BM_SetFieldOneUpdate(benchmark::State& state)
{
    Open o(state.range(0));
    const int64_t records = int64_t(o.RecordIDs().size());
    const std::string column = DBSchema::ColumnName(o.first);
    const std::string update = "UPDATE " + DBSchema::TableName(o.table) + " SET " + column + " = coalesce(" + column
        + ", '') || 'x', modcount = modcount + 1";
    // Without a BEGIN the statement is a transaction of its own, so its commit is part of the
    // time, as it is in the per-row case.
    for (auto _ : state)
        if (sqlite3_exec(o.db, update.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            tn::bench::Fail(sqlite3_errmsg(o.db));
    if (tn::bench::Quick())
        g_updateNames = o.FirstNames();
    state.SetItemsProcessed(int64_t(state.iterations()) * records);
}

// The iteration count becomes part of the benchmark's name, as "/iterations:3", and main looks the
// times up under that name.
BENCHMARK(BM_FormulaEngine)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(tn::bench::Once);
BENCHMARK(BM_FormulaEngineEachRecord)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(tn::bench::Once);
BENCHMARK(BM_FormulaSQLite)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(tn::bench::Once);
// Each iteration adds another x to the names, so the three Set Field cases need the same count to
// end with equal names.
BENCHMARK(BM_SetFieldLoop)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetFieldSQLite)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetFieldOneUpdate)->Apply(tn::bench::Sizes<kSmall, kBig>)->Unit(benchmark::kMillisecond)->Iterations(1);

// Quick mode: both sides of each case computed the same values.
int Agree()
{
    int failures = 0;
    auto check = [&](const char* what, const std::vector<std::string>& a, const std::vector<std::string>& b) {
        // Two empty lists count as a failure, since they would only show that neither side ran.
        if (a.empty() || a != b) {
            std::fprintf(stderr, "bench: %s: the two sides differ (%zu against %zu values)\n", what, a.size(), b.size());
            // Looks only as far as the shorter list. If one list is the start of the other, no
            // position is printed and the counts above tell the difference.
            for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
                if (a[i] != b[i]) {
                    std::fprintf(stderr, "  first at %zu: \"%s\" against \"%s\"\n", i, a[i].c_str(), b[i].c_str());
                    break;
                }
            ++failures;
        }
    };
    check("formula", g_formulaEngine, g_formulaSQLite);
    check("formula a record at a time", g_formulaEachRecord, g_formulaSQLite);
    check("Set Field loop against per-row UPDATEs", g_loopNames, g_sqliteNames);
    check("Set Field loop against one UPDATE", g_loopNames, g_updateNames);
    return failures;
}

// Prints engine over direct: 12 ms against 5 ms gives 2.40x. A time of zero or less means that the
// case has no result, and the line is left out; a goal of 0 prints the ratio without a goal.
void Ratio(const char* what, double engine, double direct, double goal)
{
    if (engine <= 0 || direct <= 0)
        return;
    if (goal > 0)
        std::printf("%-40s %8.2fx (goal: within %.1fx)\n", what, engine / direct, goal);
    else
        std::printf("%-40s %8.2fx\n", what, engine / direct);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Dividing by the record count makes the two sizes comparable: 500 ms for 100,000 records and
    // 5 ms for 1,000 are both 0.005 ms a record, a ratio of 1.00.
    auto perRecord = [&](const std::string& name, double records) { return reporter.Time(name) / records; };
    Ratio("formula: engine / SQLite SELECT", reporter.Time("BM_FormulaEngine/iterations:3"),
        reporter.Time("BM_FormulaSQLite/iterations:3"), 3);
    Ratio("formula a record a call / SQLite SELECT", reporter.Time("BM_FormulaEngineEachRecord/iterations:3"),
        reporter.Time("BM_FormulaSQLite/iterations:3"), 0);
    Ratio("Set Field loop: runtime / per-row UPDATEs", reporter.Time("BM_SetFieldLoop/100000/iterations:1"),
        reporter.Time("BM_SetFieldSQLite/100000/iterations:1"), 5);
    Ratio("Set Field loop: runtime / one UPDATE", reporter.Time("BM_SetFieldLoop/100000/iterations:1"),
        reporter.Time("BM_SetFieldOneUpdate/100000/iterations:1"), 0);
    Ratio("time per step: 100,000 / 1,000 records", perRecord("BM_SetFieldLoop/100000/iterations:1", 100'000),
        perRecord("BM_SetFieldLoop/1000/iterations:1", 1'000), 1.2);
    benchmark::Shutdown();
    // Agree runs only in quick mode, because the lists it compares are filled only then; one or
    // more differences make the exit code 1.
    return tn::bench::Quick() && Agree() ? 1 : 0;
}
