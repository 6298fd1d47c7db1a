// Kills a process changing a file with SIGKILL at random moments: after
// every kill the file opens, passes SQLite's integrity check, holds every
// committed change exactly and no part of an uncommitted one.
#include "SoakLog.h"
#include "SqliteCli.h"
#include "StratumFixture.h"

#include "Stratum/DBLocalFile.h"
#include "Stratum/DBData.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBTableProxy.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <thread>

using namespace Vireo;

namespace {

using tn::test::ApplySoakChange;
using tn::test::SoakLog;

// A worker's restart ("R") drops the change it had announced.
bool Restart(const std::string& tag, std::istream&, const std::optional<tn::test::SoakChange>&)
{
    return tag == "R";
}

std::string IntegrityCheck(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    while (sqlite3_step(st) == SQLITE_ROW)
        out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

class CrashSoakTest : public StratumFileTest {
protected:
    void SetUp() override
    {
        StratumFileTest::SetUp();
        DBFieldDefinition name, version;
        name.options |= DBFieldDefinition::kIndexed;
        version.dataType = DBDataType::kNumber;
        ASSERT_FALSE(schema().CreateTable(u"Soak", table, &alias));
        ASSERT_FALSE(schema().CreateField(table, u"Name", name, nameField));
        ASSERT_FALSE(schema().CreateField(table, u"Version", version, versionField));
        ASSERT_FALSE(session.CloseFileUser(user));
    }

    pid_t Start(uint64_t seed)
    {
        return tn::test::SpawnSoakWorker({ TN_SOAK_WORKER, path.string(), log.string(), std::to_string(seed),
            std::to_string(alias), std::to_string(nameField), std::to_string(versionField) });
    }

    // Opens the file as a user would and compares it with the log: which
    // records there are, and the contents of those changed since the last
    // check, some others at random, or all.
    void Verify(int round, std::mt19937_64& rng, bool all)
    {
        SCOPED_TRACE("after kill " + std::to_string(round));
        const SoakLog& e = reader.Read();
        std::set<uint64_t> check = reader.TakeTouched();
        if (e.pending)
            check.insert(e.pending->rid);
        // First as an outside tool finds the file the kill left.
        EXPECT_EQ(tn::test::Cli(path, "PRAGMA integrity_check", true), "ok");
        ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
        EXPECT_EQ(IntegrityCheck(DBLocalFileHandle(file())), "ok");
        DBTableProxy proxy(*user, alias);
        DBRowSetPtr rows;
        ASSERT_FALSE(DBRowSet::All(proxy, rows));
        std::set<uint64_t> ids;
        for (int64_t i = 0; i < rows->GetRowCount(); ++i) {
            DBRowKey rid;
            ASSERT_TRUE(rows->GetRowAt(i, rid));
            ids.insert(rid.Value());
            if (all)
                check.insert(rid.Value());
        }
        for (int i = 0; i < 8 && rows->GetRowCount() > 0; ++i) {
            DBRowKey rid;
            ASSERT_TRUE(rows->GetRowAt(int64_t(rng() % uint64_t(rows->GetRowCount())), rid));
            check.insert(rid.Value());
        }
        std::map<uint64_t, int64_t> found;
        for (uint64_t id : check) {
            if (!ids.count(id))
                continue;
            DBData name, version;
            ASSERT_FALSE(proxy.GetField(id, nameField, 1, name));
            ASSERT_FALSE(proxy.GetField(id, versionField, 1, version));
            int64_t v = int64_t(version.AsNumber());
            EXPECT_EQ(name.GetAsText().ToUTF8(), "rec-" + std::to_string(id) + "-v" + std::to_string(v))
                << "a half-committed change";
            found[id] = v;
        }
        auto holds = [&](const std::map<uint64_t, int64_t>& want) {
            if (ids.size() != want.size())
                return false;
            for (const auto& w : want)
                if (!ids.count(w.first))
                    return false;
            for (const auto& [id, v] : found)
                if (auto it = want.find(id); it == want.end() || it->second != v)
                    return false;
            return true;
        };
        bool asAfter = false;
        if (e.pending) {
            std::map<uint64_t, int64_t> after = e.records;
            ApplySoakChange(after, *e.pending);
            asAfter = holds(after);
        }
        EXPECT_TRUE(asAfter || holds(e.records)) << "committed changes lost or changed";
        ASSERT_FALSE(session.CloseFileUser(user));
        // The change the kill cut short is settled by what the file holds.
        if (e.pending)
            std::ofstream(log, std::ios::app) << (asAfter ? "C\n" : "A\n");
    }

    std::filesystem::path log = dir / "soak.log";
    tn::test::SoakLogReader reader { log, Restart };
    uint64_t table = 0, alias = 0, nameField = 0, versionField = 0;
};

}

TEST_P(CrashSoakTest, KilledEngineNeverLosesOrHalfWritesACommittedRecord)
{
    const char* env = std::getenv("TN_SOAK_KILLS");
    int kills = env ? std::max(1, std::atoi(env)) : 40;
    std::mt19937_64 rng(20261227);
    size_t commits = 0;
    for (int round = 1; round <= kills; ++round) {
        const size_t before = commits;
        pid_t pid = Start(rng());
        ASSERT_GT(pid, 0);
        // The kill lands while changes run: once the worker has committed
        // at least once more (however loaded the machine), after a random
        // part of a few milliseconds.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (reader.Read().commits <= before && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the worker ended by itself, status " << status;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the worker ended by itself, status " << WEXITSTATUS(status);
        Verify(round, rng, round == kills);
        if (HasFatalFailure() || HasFailure())
            return;
        commits = reader.Read().commits;
    }
    EXPECT_GE(commits, size_t(kills)) << "each kill should land after a commit of its own";
}

// Kills can only tear a local file; the shared fixture has no other suite here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StratumFileTest);
INSTANTIATE_TEST_SUITE_P(Local, CrashSoakTest, ::testing::Values(Backend::kLocal), BackendName);
