// Kills the program's shell with SIGKILL at random moments while it changes
// patients through its own commands: after every kill the sqlite3 tool
// finds the file intact, every committed name is there exactly, no record
// holds part of an uncommitted change, and the program opens the file again.
#include "CommandOutput.h"
#include "SoakLog.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <random>
#include <sstream>
#include <thread>

namespace {

using tn::test::ApplySoakChange;
using tn::test::FileSizeOrZero;

// Besides the changes: where the names live (T), each start of the program
// (O) and records made but not yet named (N, closing a "B new").
struct Expected {
    tn::test::SoakLog changes;
    std::set<uint64_t> unnamed;
    std::string table, field;
    size_t opens = 0;
};

Expected ReadLog(const std::filesystem::path& log)
{
    Expected e;
    e.changes = tn::test::ReadSoakLog(log, [&](const std::string& tag, std::istream& s, const auto& open) {
        if (tag == "T") {
            s >> e.table >> e.field;
        } else if (tag == "O") {
            ++e.opens;
            return true;
        } else if (tag == "N") {
            // The record announced by "B new" was made.
            uint64_t rid = 0;
            s >> rid;
            e.unnamed.insert(rid);
            return open && open->op == "new";
        } else if (tag == "C") {
            e.unnamed.erase(open->rid);
        }
        return false;
    });
    return e;
}

std::string Sqlite(const std::filesystem::path& file, const std::string& sql)
{
    std::string out = tn::test::CommandOutput("sqlite3 -batch -cmd '.load " TN_SQLITE_EXTENSION "' '" + file.string() + "' \"" + sql + "\"");
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class ProgramCrashSoakTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::copy_file(TN_PRIMARY_FILE, file); }

    pid_t Start(uint64_t seed)
    {
        return tn::test::SpawnSoakWorker({ TN_SOAK_WORKER, file.string(), log.string(), std::to_string(seed) });
    }
    // Waits until the worker logged more than `bytes` bytes beyond `before`.
    void WaitForLog(pid_t pid, size_t before, size_t bytes)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (FileSizeOrZero(log) <= before + bytes && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the worker ended by itself, status " << WEXITSTATUS(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Kill(pid_t pid)
    {
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the worker ended by itself, status " << WEXITSTATUS(status);
    }

    // The file as the sqlite3 tool finds it, against the log.
    void Verify(int round)
    {
        SCOPED_TRACE("after kill " + std::to_string(round));
        const Expected e = ReadLog(log);
        const std::optional<tn::test::SoakChange>& pending = e.changes.pending;
        ASSERT_FALSE(e.table.empty()) << "the worker never started changing";
        EXPECT_EQ(Sqlite(file, "PRAGMA integrity_check"), "ok");
        // The soak's records: named by it, or made and not named yet.
        const std::string name = "ifnull(\\\"f" + e.field + "\\\", '')";
        const std::string rows = Sqlite(file, "SELECT rid || ' ' || " + name + " FROM \\\"r" + e.table + "\\\" WHERE "
                + name + " = '' OR " + name + " LIKE 'soak-%' ORDER BY rid");
        std::map<uint64_t, int64_t> found;
        std::vector<uint64_t> made; // empty records the log does not know
        std::istringstream in(rows);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            uint64_t rid = 0;
            std::string name;
            s >> rid >> name;
            if (name.empty()) {
                if (!e.unnamed.count(rid) && !(pending && pending->rid == rid))
                    made.push_back(rid);
                continue;
            }
            const std::string prefix = "soak-" + std::to_string(rid) + "-v";
            ASSERT_TRUE(name.starts_with(prefix)) << "a damaged name: " << line;
            found[rid] = std::atoll(name.c_str() + prefix.size());
        }
        // Only a new record the kill cut short may be unknown to the log.
        const bool making = pending && pending->op == "new";
        EXPECT_LE(made.size(), making ? 1u : 0u) << "records lost their names:\n" << rows;
        std::map<uint64_t, int64_t> after = e.changes.records;
        if (pending && !making)
            ApplySoakChange(after, *pending);
        EXPECT_TRUE(found == e.changes.records || found == after) << "committed changes lost or changed:\n" << rows;
        // The change the kill cut short is settled by what the file holds.
        if (making)
            std::ofstream(log, std::ios::app) << (made.empty() ? std::string("A") : "N " + std::to_string(made[0])) << "\n";
        else if (pending)
            std::ofstream(log, std::ios::app) << (found == after && found != e.changes.records ? "C\n" : "A\n");
    }

    tn::test::TempDir dir;
    std::filesystem::path file = dir / "Praxis.tnp12";
    std::filesystem::path log = dir / "soak.log";
};

}

TEST_F(ProgramCrashSoakTest, KilledProgramNeverLosesOrHalfWritesACommittedChange)
{
    const char* env = std::getenv("TN_SOAK_KILLS");
    const int kills = env ? std::max(1, std::atoi(env)) / 10 + 1 : 8;
    std::mt19937_64 rng(20261227);
    for (int round = 1; round <= kills; ++round) {
        const size_t before = FileSizeOrZero(log);
        const pid_t pid = Start(rng());
        ASSERT_GT(pid, 0);
        // Once the program has opened the file and made a few changes, at a
        // random moment of the next ones.
        WaitForLog(pid, before, 40);
        if (HasFatalFailure())
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 200000));
        Kill(pid);
        if (HasFatalFailure())
            return;
        Verify(round);
        if (HasFailure())
            return;
    }
    // The program opens the file the last kill left.
    const size_t before = FileSizeOrZero(log);
    const pid_t pid = Start(rng());
    WaitForLog(pid, before, 2);
    Kill(pid);
    const Expected e = ReadLog(log);
    EXPECT_EQ(e.opens, size_t(kills) + 1);
    EXPECT_GT(e.changes.commits, size_t(kills)) << "the kills should land among many commits";
}
