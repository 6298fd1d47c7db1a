// The engine against the same queries run directly on SQLite, on a file of
// 1,000,000 records of a 10-field table (generated once, kept in the build
// folder). Prints the ratio engine / direct of each pair at the end.

#include "Stratum/DBCursor.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTransaction.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using namespace Vireo;

namespace {

constexpr int64_t kRecords = 1'000'000;

struct Layout {
    uint64_t table = 0, alias = 0;
    uint64_t name = 0, city = 0, amount = 0; // name indexed, city not
    std::vector<uint64_t> fields;
};

std::string CachePath(int64_t records)
{
    return std::string(STRATUM_BENCH_DIR) + "/stratum-" + std::to_string(records) + ".tnp12";
}

// Makes the file through the engine's schema, then fills it in one
// transaction with prepared inserts.
Layout Generate(int64_t records)
{
    std::string path = CachePath(records);
    Layout l;
    bool exists = std::filesystem::exists(path);
    DBSession s;
    DBFileUserPtr u;
    DBError e = exists ? s.OpenFileUser(u, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"bench"))
                       : s.CreateFileUser(u, path, DBAuthenticationInfo(u"Admin", u"bench"));
    if (e) {
        std::fprintf(stderr, "cannot open %s: %d\n", path.c_str(), e.Code());
        std::exit(1);
    }
    DBSchema& schema = u->GetSchema();
    if (exists) {
        l.table = schema.FindTable(u"Bench");
        l.alias = schema.FindTableAlias(u"Bench");
        l.fields = schema.GetFields(l.table);
        l.name = l.fields[0];
        l.city = l.fields[1];
        l.amount = l.fields[5];
        return l;
    }
    std::fprintf(stderr, "generating %lld records in %s ...\n", static_cast<long long>(records), path.c_str());
    schema.CreateTable(u"Bench", l.table, &l.alias);
    const char16_t* names[] = { u"Name", u"City", u"Street", u"Note", u"Code", u"Amount", u"Qty", u"Score", u"Day", u"Flag" };
    for (int i = 0; i < 10; ++i) {
        DBFieldDefinition d;
        d.dataType = i < 5 ? DBDataType::kText : i == 8 ? DBDataType::kDate : DBDataType::kNumber;
        if (i == 0)
            d.options = DBFieldDefinition::kIndexed;
        uint64_t f = 0;
        schema.CreateField(l.table, names[i], d, f);
        l.fields.push_back(f);
    }
    l.name = l.fields[0];
    l.city = l.fields[1];
    l.amount = l.fields[5];
    sqlite3* db = u->GetFile().Handle();
    std::string cols;
    for (uint64_t f : l.fields)
        cols += ", " + DBSchema::ColumnName(f);
    std::string sql = "INSERT INTO " + DBSchema::TableName(l.table) + "(modcount" + cols + ") VALUES(0" + std::string(", ?", 0);
    for (size_t i = 0; i < l.fields.size(); ++i)
        sql += ", ?";
    sql += ")";
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    uint64_t seed = 42;
    auto rnd = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    for (int64_t i = 0; i < records; ++i) {
        // Appended rather than "literal" + string, which g++ 12 warns about wrongly.
        auto text = [](const char* prefix, uint64_t n) { return std::string(prefix).append(std::to_string(n)); };
        std::string name = text("Name", rnd() % 100000);
        std::string city = text("City", rnd() % 1000);
        std::string street = std::to_string(rnd() % 500).append(" Main Street");
        std::string note = text("note ", uint64_t(i));
        std::string code = text("C", rnd() % 10000);
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, city.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, street.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, note.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, double(rnd() % 100000) / 100.0);
        sqlite3_bind_int64(st, 7, int64_t(rnd() % 50));
        sqlite3_bind_double(st, 8, double(rnd() % 1000));
        sqlite3_bind_int64(st, 9, 738000 + int64_t(rnd() % 3650));
        sqlite3_bind_int64(st, 10, int64_t(rnd() % 2));
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    return l;
}

const Layout& Big()
{
    static Layout l = Generate(kRecords);
    return l;
}

// The direct side registers the same ICU collation the engine uses.
int IcuCompare(void* ctx, int n1, const void* p1, int n2, const void* p2)
{
    UErrorCode st = U_ZERO_ERROR;
    auto r = static_cast<icu::Collator*>(ctx)->compareUTF8(icu::StringPiece(static_cast<const char*>(p1), n1),
        icu::StringPiece(static_cast<const char*>(p2), n2), st);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

sqlite3* OpenDirect(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    UErrorCode st = U_ZERO_ERROR;
    icu::Collator* coll = icu::Collator::createInstance(icu::Locale::getRoot(), st);
    coll->setStrength(icu::Collator::SECONDARY);
    sqlite3_create_collation_v2(db, "tn_icu", SQLITE_UTF8, coll, IcuCompare,
        [](void* p) { delete static_cast<icu::Collator*>(p); });
    return db;
}

// A session with the big file open, kept for the whole run.
struct Engine {
    DBSession session;
    DBFileUserPtr user;
    Engine()
    {
        Big();
        session.OpenFileUser(user, { CachePath(kRecords) }, nullptr, DBAuthenticationInfo(u"Admin", u"bench"));
    }
};

Engine& TheEngine()
{
    static Engine e;
    return e;
}

// Steps a prepared query to the end, keeping the record ids.
size_t Collect(sqlite3_stmt* st, const std::string& text)
{
    if (!text.empty())
        sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<int64_t> rids;
    while (sqlite3_step(st) == SQLITE_ROW)
        rids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    return rids.size();
}

sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    return st;
}

void EngineFind(benchmark::State& state, uint64_t field, const char16_t* criterion)
{
    Engine& e = TheEngine();
    DBTableProxy p(*e.user, Big().alias);
    for (auto _ : state) {
        DBRequestCursor r;
        r.AddRequest().Add(field, criterion);
        DBRowSetPtr set;
        DBRowSet::Find(p, r, set);
        std::vector<uint64_t> first;
        set->GetRows(0, 50, first);
        benchmark::DoNotOptimize(set->GetRowCount());
    }
}

void DirectFind(benchmark::State& state, uint64_t field, const std::string& value)
{
    sqlite3* db = OpenDirect(CachePath(kRecords));
    std::string sql = "SELECT rid FROM " + DBSchema::TableName(Big().table) + " WHERE " + DBSchema::ColumnName(field)
        + " = ?1 COLLATE tn_icu ORDER BY rid";
    sqlite3_stmt* st = Prepare(db, sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(Collect(st, value));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void BM_FindIndexed_Engine(benchmark::State& s) { EngineFind(s, Big().name, u"==Name4242"); }
void BM_FindIndexed_Direct(benchmark::State& s) { DirectFind(s, Big().name, "Name4242"); }
void BM_FindUnindexed_Engine(benchmark::State& s) { EngineFind(s, Big().city, u"==City42"); }
void BM_FindUnindexed_Direct(benchmark::State& s) { DirectFind(s, Big().city, "City42"); }

void BM_SortTwoLevels_Engine(benchmark::State& state)
{
    Engine& e = TheEngine();
    DBTableProxy p(*e.user, Big().alias);
    DBSortSpec spec;
    spec.AddEntry({ Big().name, DBSortSpec::kAscending });
    spec.AddEntry({ Big().amount, DBSortSpec::kDescending });
    for (auto _ : state) {
        DBRowSetPtr all;
        DBRowSet::All(p, all);
        all->Sort(spec);
        std::vector<uint64_t> first;
        all->GetRows(0, 50, first);
        benchmark::DoNotOptimize(first.data());
    }
}

void BM_SortTwoLevels_Direct(benchmark::State& state)
{
    sqlite3* db = OpenDirect(CachePath(kRecords));
    std::string sql = "SELECT rid FROM " + DBSchema::TableName(Big().table) + " t ORDER BY t."
        + DBSchema::ColumnName(Big().name) + " COLLATE tn_icu ASC, t." + DBSchema::ColumnName(Big().amount) + " DESC, t.rid";
    sqlite3_stmt* st = Prepare(db, sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(Collect(st, {}));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Opening the file and reading every field of the first 50 records. The
// account check is left out on both sides: its cost is the password hash's
// deliberate work (BM_Login shows it).
void OpenEngine(benchmark::State& state, int64_t records)
{
    std::string path = CachePath(records);
    DBSession session;
    for (auto _ : state) {
        RefCountedObjPtr<DBFile> file;
        DBFile::Open(path, HBFile::kReadWrite, file);
        DBFileUserPtr user(new DBFileUser(session, file.get(), nullptr));
        user->SetLogin(u"Admin", KIndex, ~0u);
        DBSchema& schema = user->GetSchema();
        DBTableProxy p(*user, schema.FindTableAlias(u"Bench"));
        DBRowSetPtr all;
        DBRowSet::All(p, all);
        DBCursor c(all);
        // Stops on the 50th record: a step past it would read the next page.
        for (size_t n = 0; c.IsValid(); ++n) {
            for (const auto& [f, def] : p.Fields()) {
                DBData d;
                c.GetField(f, 1, d);
                benchmark::DoNotOptimize(d.GetNumber());
            }
            if (n + 1 == 50 || !c.Next())
                break;
        }
    }
}

void OpenDirectSqlite(benchmark::State& state, int64_t records)
{
    std::string path = CachePath(records);
    for (auto _ : state) {
        sqlite3* db = OpenDirect(path);
        sqlite3_stmt* st = nullptr;
        std::string sql = "SELECT * FROM r1 ORDER BY rid LIMIT 50";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

void BM_Open50_Engine(benchmark::State& s) { Big(); OpenEngine(s, kRecords); }
void BM_Open50_Direct(benchmark::State& s) { Big(); OpenDirectSqlite(s, kRecords); }
void BM_Open50Small_Engine(benchmark::State& s) { Generate(1000); OpenEngine(s, 1000); }
void BM_Open50Small_Direct(benchmark::State& s) { Generate(1000); OpenDirectSqlite(s, 1000); }

void BM_Login(benchmark::State& state)
{
    Generate(1000);
    for (auto _ : state) {
        DBSession s;
        DBFileUserPtr u;
        s.OpenFileUser(u, { CachePath(1000) }, nullptr, DBAuthenticationInfo(u"Admin", u"bench"));
    }
}

// The machine's load varies: fast cases are repeated and their medians compared.
BENCHMARK(BM_FindIndexed_Engine)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindIndexed_Direct)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FindUnindexed_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindUnindexed_Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTwoLevels_Engine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortTwoLevels_Direct)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Open50_Engine)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Open50_Direct)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Open50Small_Engine)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Open50Small_Direct)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tn::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nengine / direct SQLite (goal: at most 1.5)\n");
    for (const char* pair : { "FindIndexed", "FindUnindexed", "SortTwoLevels", "Open50", "Open50Small" }) {
        // The median of repeated cases, else the single run.
        auto find = [&](const std::string& suffix) {
            std::string base = std::string("BM_") + pair + suffix;
            for (const std::string& name : { base + "/repeats:5_median", base, base + "/iterations:3" }) {
                auto it = reporter.times.find(name);
                if (it != reporter.times.end())
                    return it->second;
            }
            return 0.0;
        };
        double e = find("_Engine"), d = find("_Direct");
        if (e > 0 && d > 0)
            std::printf("  %-14s %6.2f\n", pair, e / d);
    }
    auto big = reporter.times.find("BM_Open50_Engine/repeats:5_median");
    auto small = reporter.times.find("BM_Open50Small_Engine/repeats:5_median");
    if (big != reporter.times.end() && small != reporter.times.end())
        std::printf("  open 1M / open 1k records: %.2f\n", big->second / small->second);
    return 0;
}
