#include "AdminSession.h"
#include "CommandOutput.h"
#include "HeadlessApp.h"
#include "ShellTestApp.h"
#include "SqliteCli.h"
#include "TempDir.h"

#include "app/CFileRecover.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSKeyboardState.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSModalAnswers.h"
#include "Stratum/DBDamagedFile.h"
#include "Stratum/DBError.h"
#include "Stratum/DBLogger.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Rows = std::map<std::string, std::set<std::string>>;

// Every row of every table, as its values.
Rows ReadRows(const std::filesystem::path& file)
{
    Rows rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> tables;
    sqlite3_exec(db, "SELECT name FROM sqlite_master WHERE type = 'table'",
        [](void* out, int, char** v, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(v[0]);
            return 0;
        }, &tables, nullptr);
    for (const std::string& t : tables) {
        rows[t];
        sqlite3_exec(db, ("SELECT * FROM \"" + t + "\"").c_str(), [](void* out, int n, char** v, char**) {
            std::string row;
            for (int i = 0; i < n; ++i)
                row += std::string(v[i] ? v[i] : "<null>") + "|";
            static_cast<std::set<std::string>*>(out)->insert(row);
            return 0;
        }, &rows[t], nullptr);
    }
    sqlite3_close(db);
    return rows;
}

std::string Quick(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(db, sql.c_str(), [](void* o, int, char** v, char**) {
            *static_cast<std::string*>(o) += std::string(v[0] ? v[0] : "") + "\n";
            return 0;
        }, &out, nullptr);
    sqlite3_close(db);
    return out;
}

// What the sqlite3 tool salvages of the file: its dump, kept up to the
// damage (the tool rolls back a dump with errors), read back from the
// database it makes. (.recover needs sqlite_dbpage, which the system's
// sqlite3 is built without.)
Rows SalvagedBySqlite(const std::filesystem::path& file)
{
    tn::test::TempDir dir;
    const std::filesystem::path copy = dir / "damaged.db", salvage = dir / "salvage.db";
    std::filesystem::copy_file(file, copy);
    std::error_code ec;
    std::filesystem::path wal = file;
    wal += "-wal";
    if (std::filesystem::exists(wal, ec))
        std::filesystem::copy_file(wal, dir / "damaged.db-wal");
    const std::string load = std::string("-cmd '.load ") + TN_SQLITE_EXTENSION + "' ";
    tn::test::CommandOutput("sqlite3 -batch " + load + "'" + copy.string()
        + "' .dump 2>/dev/null | sed 's/^ROLLBACK; -- due to errors$/COMMIT;/' | sqlite3 -batch " + load + "'"
        + salvage.string() + "' > /dev/null 2>&1");
    return ReadRows(salvage);
}

// Commits the statements into the file's log and dies before the log is
// written back into the file.
void KilledAfterCommits(const std::filesystem::path& file, const std::string& sql)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, ("PRAGMA wal_autocheckpoint = 0;" + sql).c_str(), nullptr, nullptr, nullptr);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

void Execute(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::filesystem::path Wal(const std::filesystem::path& file)
{
    std::filesystem::path wal = file;
    wal += "-wal";
    return wal;
}

class RecoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_file = m_dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_file);
        m_before = ReadRows(m_file);
        CFileRecover::sLastSummary = {};
    }
    void TearDown() override { NSModalAnswers::clear(); }

    TNError Recover(bool withoutDialog = true)
    {
        CFileRecover::ScriptRequest request { { m_file }, withoutDialog };
        return CFileRecover().Recover(request);
    }
    // Overwrites a page of the file with zeros.
    void ZeroPage(int64_t page)
    {
        std::fstream f(m_file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * 4096);
        const std::string zeros(4096, '\0');
        f.write(zeros.data(), std::streamsize(zeros.size()));
    }
    // Writes bytes of a fixed random sequence into a page at an offset.
    void RandomBytes(int64_t page, int64_t offset, size_t count, unsigned seed)
    {
        std::mt19937 rng(seed);
        std::string bytes(count, '\0');
        for (char& c : bytes)
            c = char(rng());
        std::fstream f(m_file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * 4096 + offset);
        f.write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Where a leaf page's cells begin.
    int64_t CellContentStart(int64_t page)
    {
        std::ifstream f(m_file, std::ios::binary);
        unsigned char header[8] = {};
        f.seekg((page - 1) * 4096);
        f.read(reinterpret_cast<char*>(header), sizeof header);
        return int64_t(header[5]) << 8 | header[6];
    }
    int64_t Page(const std::string& sql) { return std::stoll(Quick(m_file.string(), sql)); }
    void ExpectSound()
    {
        // The engine's own check, with its collations.
        Vireo::DBDamagedFile::Statistics stats;
        Vireo::DBLogger log(m_dir / "check.log", true);
        EXPECT_FALSE(Vireo::DBDamagedFile(m_file).Verify(stats, log, false)) << "the recovered file is sound";
        EXPECT_EQ(tn::test::Cli(m_file, "PRAGMA integrity_check", true), "ok") << "and so to the outside tool";
    }
    void ExpectOpens()
    {
        ExpectSound();
        tn::test::AdminSession session;
        Vireo::DBFileUserPtr user;
        EXPECT_FALSE(session.OpenFileUser(user, { m_file })) << "the recovered file opens";
        if (user)
            session.CloseFileUser(user);
    }

    // Rows that were in the file or in a copy whose log it was given.
    void AddGenuine(const Rows& rows)
    {
        for (const auto& [table, values] : rows)
            m_genuine[table].insert(values.begin(), values.end());
    }

    tn::test::HeadlessApp m_app;
    tn::test::TempDir m_dir;
    std::filesystem::path m_file;
    Rows m_before, m_genuine;
};

TEST_F(RecoverTest, ASoundFileIsCopiedWholeAndTakesTheOldName)
{
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    ASSERT_FALSE(Recover(false));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the summary was shown";
    EXPECT_EQ(CFileRecover::sLastSummary.kind, 1);
    EXPECT_EQ(CFileRecover::sLastSummary.text.ToUTF8().rfind("Recovery finished. No problems were found.", 0), 0u)
        << CFileRecover::sLastSummary.text.ToUTF8();
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Praxis Damaged.tnp12"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Praxis Recovered.tnp12"));
    EXPECT_EQ(ReadRows(m_file), m_before);
    EXPECT_EQ(ReadRows(m_dir / "Praxis Damaged.tnp12"), m_before) << "the damaged file is only read";
    ExpectOpens();
    std::ifstream log(m_dir / "Recovery.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("No problems were found."), std::string::npos) << text;
    EXPECT_NE(text.find("The damaged file is now named \"Praxis Damaged.tnp12\"."), std::string::npos) << text;
}

TEST_F(RecoverTest, DamagedPagesLoseOnlyTheirRecords)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        // A table the damage does not reach.
        const char* whole;
        // Whether the file keeps what it needs to open.
        bool opens;
        // Whether records are lost, and what the summary then names.
        bool loses;
        const char* named;
        // A table whose rows recovery mends in place of copying them.
        const char* mended;
        // Whether what the summary says is checked: a log beside the file
        // may agree with it page by page however it came there.
        bool summaryKnown = true;
        // A table the damage reaches of which most rows must come back.
        const char* mostly = nullptr;
    };
    const Case cases[] = {
        // A leaf of the appointments' tree that is neither its first nor its last.
        { "a page of appointments zeroed",
            [this] { ZeroPage(Page("SELECT pageno FROM dbstat WHERE name = 'r3' AND pagetype = 'leaf' LIMIT 1 OFFSET 1")); },
            "r1", true, true, "Problems were found", nullptr },
        // Cut below its last page in use: free pages may follow it.
        { "the file cut at a page boundary",
            [this] {
                const int64_t last = Page("SELECT max(pageno) FROM dbstat");
                std::filesystem::resize_file(m_file, uint64_t(last - 1) * 4096);
            },
            "r3", true, true, "Problems were found", nullptr },
        // The last page lacks only its last byte, a zero: nothing is lost.
        { "the last byte cut",
            [this] { std::filesystem::resize_file(m_file, std::filesystem::file_size(m_file) - 1); },
            "store", true, false, nullptr, nullptr },
        // Random bytes in the cells of the patients' page make records of
        // values the program never wrote.
        { "random bytes in the patients' page",
            [this] {
                const int64_t page = Page("SELECT pageno FROM dbstat WHERE name = 'r1' AND pagetype = 'leaf' LIMIT 1");
                const int64_t start = CellContentStart(page);
                RandomBytes(page, start + (4096 - start) * 3 / 10, 256, 77);
            },
            "r3", true, true, "Records left out because their values were damaged:", nullptr },
        // The content of a layout record, in the store's first overflow page.
        { "a layout record damaged",
            [this] { RandomBytes(Page("SELECT pageno FROM dbstat WHERE name = 'store' AND pagetype = 'overflow' LIMIT 1"), 100, 600, 29); },
            "r1", true, true, "Layouts, scripts, their orders or custom menus left out or mended:", "store" },
        // A date a number made, which no calendar has: the record is kept and named.
        { "a date no calendar day has",
            [this] {
                Execute(m_file, "UPDATE r1 SET f4 = -5 WHERE rid = (SELECT min(rid) FROM r1)");
                AddGenuine(ReadRows(m_file));
            },
            "r3", true, false, "Records kept with a date that cannot be right (the log names them): 1.", nullptr },
        // Half the pages gone, the store's leaves with them.
        { "the file cut to half its pages",
            [this] { std::filesystem::resize_file(m_file, std::filesystem::file_size(m_file) / 4096 / 2 * 4096); },
            "r1", true, true, "Problems were found", nullptr },
        // The root of the store's tree zeroed: its leaves are still there.
        { "the store's root page zeroed",
            [this] { ZeroPage(Page("SELECT rootpage FROM sqlite_master WHERE name = 'store'")); },
            "r3", true, true, "Problems were found", nullptr, true, "store" },
        // The log of another copy, changed in other ways since it was made.
        { "a foreign log",
            [this] {
                const std::filesystem::path other = m_dir / "other.db";
                std::filesystem::copy_file(TN_PRIMARY_FILE, other);
                Execute(other, "DELETE FROM r3 WHERE rid % 3 = 0; DELETE FROM r4 WHERE rid % 2 = 0;");
                KilledAfterCommits(other, "UPDATE r3 SET modcount = modcount + 1; DELETE FROM r2 WHERE rid > 2;");
                AddGenuine(ReadRows(other));
                std::filesystem::copy_file(Wal(other), Wal(m_file));
                for (const char* suffix : { "", "-wal", "-shm" })
                    std::filesystem::remove(other.string() + suffix);
            },
            nullptr, true, true, nullptr, nullptr, false },
        // The file's own log from before later changes were written into it.
        { "a stale log",
            [this] {
                KilledAfterCommits(m_file, "UPDATE r3 SET modcount = modcount + 1 WHERE rid % 2 = 0;");
                AddGenuine(ReadRows(m_file));
                const std::filesystem::path stale = m_dir / "stale-wal";
                std::filesystem::copy_file(Wal(m_file), stale);
                Execute(m_file, "PRAGMA wal_checkpoint(TRUNCATE); DELETE FROM r3 WHERE rid % 5 = 0; DELETE FROM r2 WHERE rid % 2 = 0;");
                AddGenuine(ReadRows(m_file));
                std::filesystem::remove(m_file.string() + "-shm");
                std::filesystem::rename(stale, Wal(m_file));
            },
            nullptr, true, false, nullptr, nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& old : std::filesystem::directory_iterator(m_dir.path()))
            std::filesystem::remove(old.path());
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_file);
        m_genuine = m_before;
        c.damage();
        const Rows damaged = ReadRows(m_file);
        const Rows salvaged = SalvagedBySqlite(m_file);
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        const TNError e = Recover(false);
        const size_t answers = NSModalAnswers::count();
        NSModalAnswers::clear();
        if (e) {
            std::ifstream log(m_dir / "Recovery.log");
            ADD_FAILURE() << "error " << e.Code() << "\n" << std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
            continue;
        }
        EXPECT_EQ(answers, 0u) << "the summary was shown";
        if (c.opens)
            ExpectOpens();
        else
            ExpectSound();
        const Rows after = ReadRows(m_file);
        size_t lost = 0;
        for (const auto& [table, rows] : m_before) {
            if (!after.count(table)) {
                ADD_FAILURE() << "table lost: " << table;
                continue;
            }
            if (c.mended && table == c.mended) {
                lost += after.at(table) != rows;
                continue;
            }
            for (const std::string& row : after.at(table))
                EXPECT_TRUE(m_genuine[table].count(row)) << "no record is made up: " << table << " " << row;
            lost += rows.size() - std::min(rows.size(), after.at(table).size());
        }
        const std::string summary = CFileRecover::sLastSummary.text.ToUTF8();
        if (c.loses) {
            EXPECT_GT(lost, 0u) << "something was lost";
            if (c.summaryKnown) {
                EXPECT_EQ(CFileRecover::sLastSummary.kind, 2) << summary;
            }
        } else if (c.summaryKnown) {
            EXPECT_EQ(lost, 0u) << "nothing was lost";
            EXPECT_EQ(ReadRows(m_file), damaged);
        }
        if (c.named) {
            EXPECT_NE(summary.find(c.named), std::string::npos) << "the summary names what was left out: " << summary;
        } else if (c.summaryKnown) {
            EXPECT_EQ(summary.rfind("Recovery finished. No problems were found.", 0), 0u) << summary;
        }
        // Every record the outside tool salvages is kept.
        size_t compared = 0;
        for (const auto& [table, rows] : m_genuine) {
            if (!salvaged.count(table) || (c.mended && table == c.mended))
                continue;
            for (const std::string& row : salvaged.at(table)) {
                if (!rows.count(row))
                    continue;
                ++compared;
                EXPECT_TRUE(after.count(table) && after.at(table).count(row)) << "salvaged by sqlite3 but lost: " << table << " " << row;
            }
        }
        EXPECT_GT(compared, 0u) << "sqlite3 salvaged records to compare";
        if (c.mostly) {
            const size_t kept = after.count(c.mostly) ? after.at(c.mostly).size() : 0;
            EXPECT_GE(kept * 10, m_before.at(c.mostly).size() * 9) << "the leaves' rows are read: " << kept;
        }
        if (c.whole) {
            EXPECT_EQ(after.count(c.whole) ? after.at(c.whole) : std::set<std::string> {}, m_before.at(c.whole));
        }
    }
}

TEST_F(RecoverTest, AWriterKilledInsideATransactionLeavesNothingOfIt)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(m_file.c_str(), &db);
        // Spill the open transaction into the journal before dying.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; CREATE TABLE uncommitted(x);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
                         " INSERT INTO uncommitted SELECT randomblob(200) FROM n;",
            nullptr, nullptr, nullptr);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_FALSE(Recover());
    ExpectOpens();
    EXPECT_EQ(Quick(m_file.string(), "SELECT count(*) FROM sqlite_master WHERE name = 'uncommitted'"), "0\n");
    EXPECT_EQ(ReadRows(m_file), m_before) << "every committed record";
}

// The commits of a writer killed after them are only in the file's log:
// the log moves with the damaged file, and the recovered file, which has
// them too, opens without the old log.
TEST_F(RecoverTest, AWriterKilledAfterCommitsLeavesItsLogWithTheDamagedFile)
{
    ASSERT_NO_FATAL_FAILURE(KilledAfterCommits(m_file, "UPDATE r1 SET modcount = modcount + 1 WHERE rid = (SELECT min(rid) FROM r1);"
                                                      "DELETE FROM r3 WHERE rid = (SELECT max(rid) FROM r3);"));
    ASSERT_GT(std::filesystem::file_size(Wal(m_file)), 0u) << "the commits are in the log";
    const Rows committed = ReadRows(m_file);
    ASSERT_NE(committed, m_before);
    const std::filesystem::path aside = m_dir / "Praxis Damaged.tnp12";
    // A log left by an earlier file of the name the damaged file takes.
    std::ofstream(m_dir / "Praxis Damaged.tnp12-wal") << "an old log";
    ASSERT_FALSE(Recover());
    const std::filesystem::path moved = m_dir / "Praxis Damaged 2.tnp12";
    EXPECT_TRUE(std::filesystem::exists(moved)) << "the damaged file is not put beside a log that is not its own";
    for (const char* suffix : { "-wal", "-shm" }) {
        std::filesystem::path side = m_file;
        side += suffix;
        EXPECT_FALSE(std::filesystem::exists(side)) << "no log beside the recovered file: " << suffix;
    }
    EXPECT_EQ(ReadRows(m_file), committed) << "every committed change is recovered";
    ExpectOpens();
    EXPECT_EQ(ReadRows(moved), committed) << "the damaged file keeps its committed changes";
    EXPECT_EQ(tn::test::Cli(moved, "PRAGMA integrity_check", true), "ok");
    std::ifstream old(m_dir / "Praxis Damaged.tnp12-wal");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()), "an old log")
        << "the old log is left alone";
    EXPECT_FALSE(std::filesystem::exists(aside));
}

// SQLite reads only the first statement of a schema entry; recovery runs
// no more of it, whatever the damage made of the rest.
TEST_F(RecoverTest, ASchemaEntryRunsNothingButItsCreate)
{
    const std::filesystem::path attached = m_dir / "attached.db";
    Execute(m_file, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = sql || '; ATTACH ''" + attached.string()
            + "'' AS other; CREATE TABLE other.t(a)' WHERE name = 'counter';");
    ASSERT_NE(Quick(m_file.string(), "SELECT sql FROM sqlite_master WHERE name = 'counter'").find("ATTACH"), std::string::npos);
    ASSERT_FALSE(Recover());
    EXPECT_FALSE(std::filesystem::exists(attached)) << "no file was attached";
    EXPECT_EQ(ReadRows(m_file), m_before) << "the table is made by its CREATE";
    ExpectOpens();
}

TEST_F(RecoverTest, FailuresLeaveTheFilesAsTheyWere)
{
    // Not a database at all.
    std::filesystem::remove(m_file);
    std::ofstream(m_file) << "no database here";
    TNError e = Recover();
    EXPECT_EQ(e.Code(), 807);
    Vireo::DBFileError info;
    ASSERT_TRUE(Vireo::DBFileError::Retrieve(e, info));
    EXPECT_EQ(info.path.ToUTF8(), m_file.string());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Praxis Recovered.tnp12")) << "the new file is removed";
    EXPECT_TRUE(std::filesystem::exists(m_file));

    // A step naming no file that is there, without its dialog.
    std::filesystem::remove(m_file);
    EXPECT_EQ(Recover(true).Code(), 100);
    // With the dialog the user chooses, and cancels.
    NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
    EXPECT_EQ(Recover(false).Code(), 1);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    for (const auto& f : std::filesystem::directory_iterator(m_dir.path())) {
        const std::string name = f.path().filename().string();
        EXPECT_TRUE(name.find("Recovered") == std::string::npos && name.find("Damaged") == std::string::npos) << name;
    }
}


// The engine's failures are reported as the file errors the user reads,
// on the file's path; others pass as they came.
TEST(RecoverErrors, EngineFailuresMapToFileErrorsOnThePath)
{
    const std::filesystem::path path = "/data/Praxis.tnp12";
    const struct {
        int16_t from, to, nested;
    } cases[] = {
        { 805, 807, 0 }, { 824, 807, 0 }, { 20402, 300, 0 }, { 20404, 300, 0 }, { 20406, 300, 0 }, { 20407, 300, 0 },
        { 20302, 100, 0 }, { 20403, 100, 0 }, { 20405, 100, 0 }, { 20410, 100, 0 }, { 20414, 802, 20414 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const TNError e = CFileRecover::MapError(Vireo::Error(c.from), path);
        EXPECT_EQ(e.Code(), c.to);
        Vireo::DBFileError info;
        ASSERT_TRUE(Vireo::DBFileError::Retrieve(e, info));
        EXPECT_EQ(info.path.ToUTF8(), path.string());
        EXPECT_EQ(info.nested, c.nested);
    }
    const TNError other = CFileRecover::MapError(Vireo::Error(809), path);
    EXPECT_EQ(other.Code(), 809);
    Vireo::DBFileError info;
    EXPECT_FALSE(Vireo::DBFileError::Retrieve(other, info));
}


// Option and Command held at start-up offer recovery again after each one
// until the user cancels the panel.
TEST_F(RecoverTest, OptionAndCommandAtStartUpOfferRecoveryUntilCancelled)
{
    ShellTestApp app;
    for (unsigned short key : { 58, 55 })
        NSKeyboardState::noteEvent(*NSEvent::keyEvent(NSEventTypeFlagsChanged, {},
            NSEventModifierFlagOption | NSEventModifierFlagCommand, 0, 0, "", "", false, key));
    const std::filesystem::path file = m_file;
    for (int round = 0; round < 2; ++round) {
        NSModalAnswers::push({ NSModalResponseOK, 0, [file](NSWindow* w) { NSDynamicCast<NSOpenPanel>(w)->setURL(file); } });
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr }); // the summary
    }
    NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
    m_app.at(0.2, [&] { NSKeyboardState::reset(); ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    NSKeyboardState::reset();
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "two recoveries, then the cancelled panel";
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Praxis Damaged.tnp12"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Praxis Damaged 2.tnp12")) << "the second recovery";
    EXPECT_TRUE(app.Logged("OpenPrimaryFile:opened")) << "the start-up goes on";
    EXPECT_FALSE(app.GetLaunchRecovery());
}
}
