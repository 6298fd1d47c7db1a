// The engine against the same queries run directly on SQLite, on a file of
// 1,000,000 records of a 10-field table (generated once, kept in the build
// folder), and the engine on a hosted copy of that file (on a throw-away
// PostgreSQL server) against the same queries through libpq. Prints the
// ratios engine / direct, hosted / direct libpq and hosted / local.

#include "Stratum/DBCatalog.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBLocalFile.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBTransaction.h"

#include "Quick.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace Vireo;

namespace {

// One million records in a full run and 1,000 in a quick one. In quick mode this is the same size,
// and so the same cached file, as the small file of the Open50Small cases.
const int64_t kRecords = tn::bench::Size(1'000'000, 1'000);

// Quick mode keeps the record ids each case found, by case name, to compare
// the engine with the direct side: the case leaves them in g_last, the
// reporter files them under the case's name.
std::vector<int64_t> g_last;
// The keys are full benchmark names with their suffixes, and main has to build exactly the same
// names to find an entry.
std::map<std::string, std::vector<int64_t>> g_found;

// Called after the timed loop. A full run drops the ids here, so only a quick run pays for storing
// them.
void Keep(benchmark::State&, std::vector<int64_t> rids)
{
    if (tn::bench::Quick())
        g_last = std::move(rids);
}

class FoundReporter : public tn::bench::RatioReporter {
public:
    // Relies on a case being reported before the next one calls Keep. Clearing g_last afterwards
    // matters: a case that keeps nothing, such as an open, would otherwise be filed with the ids
    // of the case before it.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            g_found[r.benchmark_name()] = g_last;
        g_last.clear();
        RatioReporter::ReportRuns(runs);
    }
};

// The ids that the SQL of the direct sides and the engine's requests are both built from, so the
// two sides address the same columns.
struct Layout {
    uint64_t table = 0, alias = 0;
    uint64_t name = 0, city = 0, amount = 0; // name indexed, city not
    std::vector<uint64_t> fields;
};

std::string CachePath(int64_t records)
{
    // The record count is part of the name, so files of different sizes lie side by side.
    return std::string(STRATUM_BENCH_DIR) + "/stratum-" + std::to_string(records) + ".tnp12";
}

// Makes the file through the engine's schema, then fills it in one
// transaction with prepared inserts.
Layout Generate(int64_t records)
{
    std::string path = CachePath(records);
    Layout l;
    // A file already there is used as it stands. A change to the fields or to the random draws
    // below shows only after the cached file has been deleted.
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
        // The indexes depend on the order of the names array below: 0 is Name, 1 is City and 5 is
        // Amount. Reordering that array means changing them here and after the creation loop.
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
        // Fields 0 to 4 are text, field 8 is a date and the rest are numbers. Only field 0 gets an
        // index, which is what separates the indexed find from the unindexed one.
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
    // The rows are written past the engine, straight through its SQLite connection, while the
    // table and columns were made by the engine's schema.
    sqlite3* db = DBLocalFileHandle(u->GetFile());
    std::string cols;
    for (uint64_t f : l.fields)
        cols += ", " + DBSchema::ColumnName(f);
    std::string sql = "INSERT INTO " + DBSchema::TableName(l.table) + "(modcount" + cols + ") VALUES(0" + std::string(", ?", 0);
    for (size_t i = 0; i < l.fields.size(); ++i)
        sql += ", ?";
    sql += ")";
    // One transaction around all the inserts; without it each insert would be committed by itself,
    // which is far slower over a million rows.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    // A linear congruential generator that wraps at 64 bits; the shift keeps the upper 31 bits.
    // The fixed start value makes the file the same each time it is generated, and Want repeats
    // the same arithmetic to know the first record's values.
    uint64_t seed = 42;
    auto rnd = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    for (int64_t i = 0; i < records; ++i) {
        // Appended rather than "literal" + string, which g++ 12 warns about wrongly.
        auto text = [](const char* prefix, uint64_t n) { return std::string(prefix).append(std::to_string(n)); };
        // Name and city must stay the first two draws of a record, in this order, because Want
        // replays them.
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
        // Dividing by 100 gives amounts from 0.00 to 999.99 in steps of a hundredth.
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
    // Moves the write-ahead log into the main file and empties it, so the generated rows are in
    // the .tnp12 file itself.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    return l;
}

const Layout& Big()
{
    // Generated or opened on first use and kept, so later calls cost next to nothing. Cases still
    // call it before their timed loop, to keep the generation out of the times.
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
    // Secondary strength tells accents apart but not case, so "name1" equals "NAME1" while "e" and
    // "é" differ.
    coll->setStrength(icu::Collator::SECONDARY);
    // SQLite owns the collator from here and calls the lambda to delete it when the connection
    // closes, so callers only close the connection.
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
        // Makes sure that the file exists before it is opened on the next line.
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
std::vector<int64_t> Collect(sqlite3_stmt* st, const std::string& text)
{
    if (!text.empty())
        sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<int64_t> rids;
    while (sqlite3_step(st) == SQLITE_ROW)
        rids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    return rids;
}

sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    return st;
}

// A find through the engine, on the local file or the hosted copy.
void FindIn(benchmark::State& state, DBFileUser& user, uint64_t field, const unistring& criterion)
{
    DBTableProxy p(user, Big().alias);
    std::vector<int64_t> found;
    for (auto _ : state) {
        // The request is built inside the loop, so its cost counts as part of the find.
        DBRequestCursor r;
        r.AddRequest().Add(field, criterion);
        DBRowSetPtr set;
        if (DBRowSet::Find(p, r, set) || !set) {
            state.SkipWithError("the find failed");
            return;
        }
        std::vector<uint64_t> first;
        // Reads the first 50 ids and asks for the count, so the time covers a usable result and
        // not only the making of the set.
        set->GetRows(0, 50, first);
        benchmark::DoNotOptimize(set->GetRowCount());
        // Reading all the ids is extra work that the comparison needs; a full run leaves it out.
        if (tn::bench::Quick()) {
            std::vector<uint64_t> all;
            set->GetRows(0, set->GetRowCount(), all);
            found.assign(all.begin(), all.end());
        }
    }
    Keep(state, std::move(found));
}

void DirectFind(benchmark::State& state, uint64_t field, const std::string& value)
{
    sqlite3* db = OpenDirect(CachePath(kRecords));
    // The explicit COLLATE decides how the values are compared, whatever the column declares. The
    // order by rid gives the ids a fixed order, since main compares the lists position by
    // position.
    std::string sql = "SELECT rid FROM " + DBSchema::TableName(Big().table) + " WHERE " + DBSchema::ColumnName(field)
        + " = ?1 COLLATE tn_icu ORDER BY rid";
    sqlite3_stmt* st = Prepare(db, sql);
    std::vector<int64_t> found;
    for (auto _ : state) {
        found = Collect(st, value);
        benchmark::DoNotOptimize(found.data());
    }
    Keep(state, std::move(found));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void EngineFind(benchmark::State& state, uint64_t field, const unistring& criterion)
{
    FindIn(state, *TheEngine().user, field, criterion);
}

// The values found: in the small file of quick mode, the first record's
// name and city (the generator's first two draws), so that a find finds.
struct Wanted {
    // In the full file names are drawn from 100,000 values and cities from 1,000, so among a
    // million records a name occurs about 10 times and a city about 1,000 times.
    std::string name = "Name4242", city = "City42";
    // The "==" belongs only to the engine's criterion; the direct queries get the bare value as a
    // parameter.
    unistring Criterion(const std::string& v) const { return unistring::FromUTF8("==" + v); }
};

const Wanted& Want()
{
    static const Wanted w = [] {
        Wanted w;
        if (tn::bench::Quick()) {
            uint64_t seed = 42;
            // Must stay the same as the generator's arithmetic in Generate. If the two differ, the
            // values may not occur among the 1,000 records, and the empty result makes main report
            // a failure.
            auto rnd = [&] {
                seed = seed * 6364136223846793005ull + 1442695040888963407ull;
                return seed >> 33;
            };
            w.name = "Name" + std::to_string(rnd() % 100000);
            w.city = "City" + std::to_string(rnd() % 1000);
        }
        return w;
    }();
    return w;
}

void BM_FindIndexed_Engine(benchmark::State& s) { EngineFind(s, Big().name, Want().Criterion(Want().name)); }
void BM_FindIndexed_Direct(benchmark::State& s) { DirectFind(s, Big().name, Want().name); }
void BM_FindUnindexed_Engine(benchmark::State& s) { EngineFind(s, Big().city, Want().Criterion(Want().city)); }
void BM_FindUnindexed_Direct(benchmark::State& s) { DirectFind(s, Big().city, Want().city); }

// A sort of every record through the engine, on either file, reading the
// first 50.
void SortIn(benchmark::State& state, DBFileUser& user)
{
    DBTableProxy p(user, Big().alias);
    DBSortSpec spec;
    spec.AddEntry({ Big().name, DBSortSpec::kAscending });
    spec.AddEntry({ Big().amount, DBSortSpec::kDescending });
    std::vector<uint64_t> first;
    for (auto _ : state) {
        // A new set for each iteration, so a sort never starts from a set that is already sorted.
        DBRowSetPtr all;
        DBRowSet::All(p, all);
        all->Sort(spec);
        all->GetRows(0, 50, first);
        benchmark::DoNotOptimize(first.data());
    }
    // Keeps the ids of the last iteration, at most 50; the direct sides are cut to the same
    // number.
    Keep(state, { first.begin(), first.end() });
}

void BM_SortTwoLevels_Engine(benchmark::State& state) { SortIn(state, *TheEngine().user); }

void BM_SortTwoLevels_Direct(benchmark::State& state)
{
    sqlite3* db = OpenDirect(CachePath(kRecords));
    // The rid at the end settles ties between equal names and amounts; without it the first 50 ids
    // could differ from the engine's though both sorts were right.
    std::string sql = "SELECT rid FROM " + DBSchema::TableName(Big().table) + " t ORDER BY t."
        + DBSchema::ColumnName(Big().name) + " COLLATE tn_icu ASC, t." + DBSchema::ColumnName(Big().amount) + " DESC, t.rid";
    sqlite3_stmt* st = Prepare(db, sql);
    std::vector<int64_t> found;
    for (auto _ : state) {
        found = Collect(st, {});
        benchmark::DoNotOptimize(found.data());
    }
    // All ids were read in the timed loop, and only the first 50 are kept, to match what SortIn
    // keeps. Taking the smaller of the two sizes keeps resize from adding zeros to a shorter list.
    found.resize(std::min<size_t>(found.size(), 50));
    Keep(state, std::move(found));
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The hosted copy of the big file: a server of its own for the run, the
// copy uploaded once, and a direct libpq connection beside the engine's.
struct Hosted {
    std::string state = std::string(STRATUM_BENCH_DIR) + "/pgserver.state";
    DBHostAddress address;
    DBSession session;
    DBFileUserPtr user;
    PGconn* direct = nullptr;

    Hosted()
    {
        Big();
        // The server tool's output goes to stderr, so that it does not mix with the results on
        // stdout.
        if (std::system((std::string(STRATUM_PGSERVER) + " start " + state + " >&2").c_str()) != 0) {
            std::fprintf(stderr, "cannot start the server\n");
            std::exit(1);
        }
        // Registered only once the server has started, so it is stopped also when a later step
        // here exits. atexit takes a plain function, so the lambda can capture nothing and builds
        // the path again.
        std::atexit([] { std::system((std::string(STRATUM_PGSERVER) + " stop " + std::string(STRATUM_BENCH_DIR)
                             + "/pgserver.state").c_str()); });
        std::ifstream in(state);
        std::string line, port;
        // The tool leaves its socket and port in the state file as KEY=value lines. Both keys are
        // seven characters long with their equals sign, so "PGPORT=5433" gives "5433".
        while (std::getline(in, line)) {
            if (line.starts_with("PGSOCK="))
                address.host = line.substr(7);
            if (line.starts_with("PGPORT="))
                port = line.substr(7);
        }
        address.port = uint16_t(std::atoi(port.c_str()));
        address.sslMode = "disable";
        std::fprintf(stderr, "uploading the big file ...\n");
        DBAuthenticationInfo admin(u"postgres", u""), account(u"Admin", u"bench");
        // The open is tried only if the upload reported no error, because || stops at the first
        // failure.
        if (DBHostTransfer::Upload(CachePath(kRecords), address, admin, "bench", account)
            || session.OpenHostedFileUser(user, address, u"bench", account)) {
            std::fprintf(stderr, "cannot host the big file\n");
            std::exit(1);
        }
        // libpq reads the two arrays side by side up to the null keyword, so entries have to be
        // added to both at the same place.
        const char* keys[] = { "host", "port", "dbname", "user", nullptr };
        const char* values[] = { address.host.c_str(), port.c_str(), "bench", "postgres", nullptr };
        direct = PQconnectdbParams(keys, values, 0);
    }
};

Hosted& TheHost()
{
    static Hosted h;
    return h;
}

void HostedFind(benchmark::State& state, uint64_t field, const unistring& criterion)
{
    FindIn(state, *TheHost().user, field, criterion);
}

// Runs a query through libpq, keeping the record ids.
std::vector<int64_t> PsqlCollect(PGconn* conn, const std::string& sql, const std::string& value)
{
    const char* params[] = { value.c_str() };
    PGresult* r = PQexecParams(conn, sql.c_str(), value.empty() ? 0 : 1, nullptr, params, nullptr, nullptr, 0);
    std::vector<int64_t> rids;
    for (int i = 0; i < PQntuples(r); ++i)
        rids.push_back(std::strtoll(PQgetvalue(r, i, 0), nullptr, 10));
    PQclear(r);
    return rids;
}

void PsqlFind(benchmark::State& state, uint64_t field, const std::string& value)
{
    Hosted& h = TheHost();
    std::string sql = "SELECT rid FROM " + DBSchema::TableName(Big().table) + " WHERE " + DBSchema::ColumnName(field)
        + " = $1 COLLATE tn_icu ORDER BY rid";
    std::vector<int64_t> found;
    for (auto _ : state) {
        found = PsqlCollect(h.direct, sql, value);
        benchmark::DoNotOptimize(found.data());
    }
    Keep(state, std::move(found));
}

void BM_FindIndexed_Hosted(benchmark::State& s) { HostedFind(s, Big().name, Want().Criterion(Want().name)); }
void BM_FindIndexed_Psql(benchmark::State& s) { PsqlFind(s, Big().name, Want().name); }
void BM_FindUnindexed_Hosted(benchmark::State& s) { HostedFind(s, Big().city, Want().Criterion(Want().city)); }
void BM_FindUnindexed_Psql(benchmark::State& s) { PsqlFind(s, Big().city, Want().city); }

void BM_SortTwoLevels_Hosted(benchmark::State& state) { SortIn(state, *TheHost().user); }

// The same 50 first rows the engine reads.
void BM_SortTwoLevels_Psql(benchmark::State& state)
{
    Hosted& h = TheHost();
    // SQLite sorts NULL below every value, while PostgreSQL puts it last when ascending and first
    // when descending. NULLS FIRST and NULLS LAST bring back SQLite's order, so that the sides can
    // agree on the first 50.
    std::string sql = "SELECT rid FROM " + DBSchema::TableName(Big().table) + " t ORDER BY t."
        + DBSchema::ColumnName(Big().name) + " COLLATE tn_icu ASC NULLS FIRST, t." + DBSchema::ColumnName(Big().amount)
        + " DESC NULLS LAST, t.rid LIMIT 50";
    std::vector<int64_t> found;
    for (auto _ : state) {
        found = PsqlCollect(h.direct, sql, {});
        benchmark::DoNotOptimize(found.data());
    }
    Keep(state, std::move(found));
}

// Opening the file and reading every field of the first 50 records. The
// account check is left out on both sides: its cost is the password hash's
// deliberate work (BM_Login shows it). Closing is left out too: the engine
// lets the check of the file's pages it started at the open end first.
void OpenEngine(benchmark::State& state, int64_t records)
{
    std::string path = CachePath(records);
    DBSession session;
    RefCountedObjPtr<DBFile> file;
    DBFileUserPtr user;
    for (auto _ : state) {
        // The file of the previous iteration is released while the clock stands still, the user
        // before the file it was built on. In the first iteration both are still null.
        state.PauseTiming();
        user = nullptr;
        file = nullptr;
        state.ResumeTiming();
        DBFile::Open(path, HBFile::kReadWrite, file);
        user = DBFileUserPtr(new DBFileUser(session, file.get(), nullptr));
        user->SetLogin(u"Admin", KIndex, ~0u);
        DBSchema& schema = user->GetSchema();
        DBTableProxy p(*user, schema.FindTableAlias(u"Bench"));
        DBRowSetPtr all;
        DBRowSet::All(p, all);
        DBCursor c(all);
        // Stops on the 50th record: a step past it would read the next page.
        for (size_t n = 0; c.IsValid(); ++n) {
            // Asks for each field's value and its number, so the time includes reading the data
            // and not only moving the cursor.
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
    sqlite3* db = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        // Closes the previous iteration's connection outside the timing. The first time db is
        // null, which sqlite3_close accepts and does nothing.
        sqlite3_close(db);
        state.ResumeTiming();
        // The timed part includes creating the ICU collator and registering it, as OpenDirect does
        // both.
        db = OpenDirect(path);
        sqlite3_stmt* st = nullptr;
        std::string sql = "SELECT * FROM r1 ORDER BY rid LIMIT 50";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// Big() runs before the timed loop starts, so a missing file is generated outside the measurement.
// The small cases call Generate(1000) for the same reason.
void BM_Open50_Engine(benchmark::State& s) { Big(); OpenEngine(s, kRecords); }
void BM_Open50_Direct(benchmark::State& s) { Big(); OpenDirectSqlite(s, kRecords); }
void BM_Open50Small_Engine(benchmark::State& s) { Generate(1000); OpenEngine(s, 1000); }
void BM_Open50Small_Direct(benchmark::State& s) { Generate(1000); OpenDirectSqlite(s, 1000); }

void BM_Login(benchmark::State& state)
{
    Generate(1000);
    // The user and the session are destroyed at the end of each pass, so this time includes
    // closing the file, unlike the opens above.
    for (auto _ : state) {
        DBSession s;
        DBFileUserPtr u;
        s.OpenFileUser(u, { CachePath(1000) }, nullptr, DBAuthenticationInfo(u"Admin", u"bench"));
    }
}

// The machine's load varies: fast cases are repeated and their medians
// compared. The opens run a fixed count: their untimed closes are long.
// A catalogue of many members (value lists) in a file of its own, made
// afresh each run: moving its first member halfway down and back, each
// move a change of its own, against the same renumbering written directly
// in SQLite (a range of places closing up, then the member's own place).
const int64_t kMembers = tn::bench::Size(10'000, 100);

struct Catalogued {
    std::string path = std::string(STRATUM_BENCH_DIR) + "/stratum-catalog.tnp12";
    DBSession session;
    DBFileUserPtr user;
    std::vector<uint8_t> key;
    Catalogued()
    {
        // An old log next to a new database of the same name could be taken for its own, so the
        // -wal and -shm files go along with the main file.
        for (const char* end : { "", "-wal", "-shm" })
            std::filesystem::remove(path + end);
        if (session.CreateFileUser(user, path, DBAuthenticationInfo(u"Admin", u"bench"))) {
            std::fprintf(stderr, "cannot make %s\n", path.c_str());
            std::exit(1);
        }
        DBCatalog lists(user->GetFile(), DBCatalogKeys::kValueLists);
        // One savepoint around all the creations makes them a single change instead of one for
        // each member.
        user->GetFile().BeginSavepoint();
        for (int64_t i = 0; i < kMembers; ++i) {
            HBAbstractKey k;
            lists.CreateMember(unistring::FromUTF8("List " + std::to_string(i)), k);
        }
        user->GetFile().EndSavepoint(true);
        // The direct side needs the catalogue's key as raw bytes, to match it against the cat
        // column of the member table.
        key = lists.GetCatalogKey().Bytes();
    }
};

Catalogued& TheCatalogue()
{
    static Catalogued c;
    return c;
}

void BM_CatalogShift_Engine(benchmark::State& state)
{
    Catalogued& c = TheCatalogue();
    DBCatalog lists(c.user->GetFile(), DBCatalogKeys::kValueLists);
    const int32_t half = int32_t(kMembers / 2);
    for (auto _ : state) {
        // With 10,000 members half is 5,000: the first member goes from place 1 to place 5,001 and
        // then back by the same distance. Each iteration therefore ends with the order it began
        // with.
        if (lists.ShiftItemPosition(1, half) || lists.ShiftItemPosition(half + 1, -half)) {
            state.SkipWithError("the move failed");
            return;
        }
    }
}

void BM_CatalogShift_Direct(benchmark::State& state)
{
    Catalogued& c = TheCatalogue();
    sqlite3* db = OpenDirect(c.path);
    // The engine's session keeps the same file open, so a lock may be held for a moment; SQLite
    // then retries for up to ten seconds instead of failing at once.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* at = Prepare(db, "SELECT id, pos FROM member WHERE cat = ?1 ORDER BY pos, id LIMIT 1 OFFSET ?2");
    // Both range updates take the member's old position as ?2 and its target as ?3. Moving
    // position 1 to 3 takes 2 and 3 down to 1 and 2; moving 3 to 1 takes 1 and 2 up to 2 and 3.
    // The moved member is then put on the freed target.
    sqlite3_stmt* down = Prepare(db, "UPDATE member SET pos = pos - 1 WHERE cat = ?1 AND pos > ?2 AND pos <= ?3");
    sqlite3_stmt* up = Prepare(db, "UPDATE member SET pos = pos + 1 WHERE cat = ?1 AND pos >= ?3 AND pos < ?2");
    sqlite3_stmt* put = Prepare(db, "UPDATE member SET pos = ?3 WHERE cat = ?1 AND id = ?2");
    // Finds the id and stored position of the member at a zero-based offset in the order. The
    // columns are read before the reset, which ends the row.
    const auto place = [&](int64_t offset, int64_t& id, int64_t& pos) {
        // SQLITE_STATIC passes the bytes without a copy; the key belongs to the static catalogue
        // and outlives the statements.
        sqlite3_bind_blob(at, 1, c.key.data(), int(c.key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(at, 2, offset);
        const bool ok = sqlite3_step(at) == SQLITE_ROW;
        id = sqlite3_column_int64(at, 0);
        pos = sqlite3_column_int64(at, 1);
        sqlite3_reset(at);
        return ok;
    };
    const auto move = [&](int64_t from, int64_t to) {
        int64_t id = 0, pos = 0, otherId = 0, target = 0;
        // Takes the write lock at once, so the positions read next cannot be changed by another
        // connection before the updates.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bool ok = place(from - 1, id, pos) && place(to - 1, otherId, target);
        // Moving to a later place closes the gap downwards, and moving to an earlier one makes
        // room upwards.
        sqlite3_stmt* close = to > from ? down : up;
        sqlite3_bind_blob(close, 1, c.key.data(), int(c.key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(close, 2, pos);
        sqlite3_bind_int64(close, 3, target);
        ok = ok && sqlite3_step(close) == SQLITE_DONE;
        sqlite3_reset(close);
        sqlite3_bind_blob(put, 1, c.key.data(), int(c.key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(put, 2, id);
        sqlite3_bind_int64(put, 3, target);
        ok = ok && sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
        // If either lookup or either update failed, the whole move is undone and the positions
        // stay as they were.
        sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    };
    const int64_t half = kMembers / 2;
    for (auto _ : state) {
        if (!move(1, half + 1) || !move(half + 1, 1)) {
            state.SkipWithError("the move failed");
            break;
        }
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so these
    // go first.
    for (sqlite3_stmt* st : { at, down, up, put })
        sqlite3_finalize(st);
    sqlite3_close(db);
}

// Unlike the single long runs, the short cases are repeated five times and report only aggregates.
// In quick mode main looks the cases up under "/iterations:1/repeats:1" instead.
BENCHMARK(BM_FindIndexed_Engine)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_FindIndexed_Direct)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_FindUnindexed_Engine)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);
BENCHMARK(BM_FindUnindexed_Direct)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);
BENCHMARK(BM_SortTwoLevels_Engine)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(tn::bench::Once);
BENCHMARK(BM_SortTwoLevels_Direct)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(tn::bench::Once);
BENCHMARK(BM_Open50_Engine)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_Open50_Direct)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_Open50Small_Engine)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_Open50Small_Direct)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_CatalogShift_Engine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_CatalogShift_Direct)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);
BENCHMARK(BM_FindIndexed_Hosted)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_FindIndexed_Psql)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->Apply(tn::bench::Once);
BENCHMARK(BM_FindUnindexed_Hosted)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);
BENCHMARK(BM_FindUnindexed_Psql)->Unit(benchmark::kMillisecond)->Apply(tn::bench::Once);
BENCHMARK(BM_SortTwoLevels_Hosted)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(tn::bench::Once);
BENCHMARK(BM_SortTwoLevels_Psql)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(tn::bench::Once);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    FoundReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A ratio whose sides ran but whose times were not found would be left
    // out silently: a quick run fails on it.
    std::vector<std::string> unmatched;
    // Records a name without a time only if no filter was given: with a filter, cases are left out
    // on purpose and their absence is no failure.
    auto find = [&](const char* pair, const std::string& suffix) {
        const std::string name = std::string("BM_") + pair + suffix;
        const double t = reporter.Time(name);
        if (t <= 0 && benchmark::GetBenchmarkFilter().empty())
            unmatched.push_back(name);
        return t;
    };
    // A most of 0 means that no goal is set, and the ratio is then printed alone, as for
    // CatalogShift.
    struct Goal {
        const char* pair;
        double most;
    };
    if (tn::bench::Quick())
        std::printf("\n(a quick run: one run of each at the smallest size; its ratios show only that each is found)");
    std::printf("\nengine / direct SQLite, and the goal\n");
    for (const Goal& g : { Goal { "FindIndexed", 1.2 }, Goal { "FindUnindexed", 1.1 }, Goal { "SortTwoLevels", 1.2 },
             Goal { "Open50", 1.5 }, Goal { "Open50Small", 1.5 }, Goal { "CatalogShift", 0 } }) {
        double e = find(g.pair, "_Engine"), d = find(g.pair, "_Direct");
        // For example, 130 against 100 gives 1.30, which with a goal of 1.2 is marked as missed.
        // The mark is only printed and does not change the exit code.
        if (e > 0 && d > 0 && g.most > 0)
            std::printf("  %-14s %6.2f   at most %.1f%s\n", g.pair, e / d, g.most, e / d > g.most ? "  (missed)" : "");
        else if (e > 0 && d > 0)
            std::printf("  %-14s %6.2f\n", g.pair, e / d);
    }
    std::printf("\nhosted engine / the same query through libpq (goal: at most 1.5), and hosted / local\n");
    for (const char* pair : { "FindIndexed", "FindUnindexed", "SortTwoLevels" }) {
        // The hosted time is set against libpq and also against the engine on the local file; if
        // the local case did not run, the second figure is 0.00.
        double h = find(pair, "_Hosted"), q = find(pair, "_Psql"), l = find(pair, "_Engine");
        if (h > 0 && q > 0)
            std::printf("  %-14s %6.2f   %6.2f\n", pair, h / q, l > 0 ? h / l : 0.0);
    }
    const double big = find("Open50", "_Engine"), small = find("Open50Small", "_Engine");
    if (big > 0 && small > 0)
        std::printf("  open 1M / open 1k records: %.2f   at most 1.1\n", big / small);
    if (tn::bench::Quick()) {
        int failures = 0, compared = 0;
        for (const char* pair : { "FindIndexed", "FindUnindexed", "SortTwoLevels" })
            for (const char* side : { "_Direct", "_Hosted", "_Psql" }) {
                // This suffix is the one the names carry in a quick run, and it has to match the
                // keys that FoundReporter stored.
                auto name = [](const char* p, const char* s) { return std::string("BM_") + p + s + "/iterations:1/repeats:1"; };
                auto e = g_found.find(name(pair, "_Engine")), o = g_found.find(name(pair, side));
                // A side that was filtered out has no entry and is passed over; the compared
                // counter shows how many pairs were left, at most nine.
                if (e == g_found.end() || o == g_found.end())
                    continue;
                ++compared;
                // The local engine is the reference for all other sides. An empty result fails
                // too, because two sides that found nothing would agree without proving anything.
                if (e->second.empty() || e->second != o->second) {
                    // side + 1 skips the underscore, so "_Direct" is printed as "Direct".
                    std::fprintf(stderr, "bench: %s: the engine found %zu records, %s %zu, or others\n", pair,
                        e->second.size(), side + 1, o->second.size());
                    ++failures;
                }
            }
        for (const std::string& name : unmatched) {
            std::fprintf(stderr, "bench: no time found for %s\n", name.c_str());
            ++failures;
        }
        // Without this check a filter or a changed name suffix that left no pair to compare would
        // pass as a success.
        if (compared == 0) {
            std::fprintf(stderr, "bench: no two sides were compared\n");
            ++failures;
        }
        std::printf("%d pairs of sides compared\n", compared);
        return failures || reporter.failed ? 1 : 0;
    }
    return reporter.failed ? 1 : 0;
}
