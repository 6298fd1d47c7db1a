// Writes that fail (a full disk, an I/O error): a commit reported as done is
// in the file, one that failed says why and leaves the connection as before
// its transaction, and the next one after space is freed reaches the file.
#include "FullDiskVfs.h"
#include "SqliteCli.h"
#include "StratumFixture.h"

#include "Stratum/DBRowSet.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"

#include <chrono>
#include <optional>
#include <set>
#include <thread>

using namespace Vireo;

namespace {

class WriteFailureTest : public StratumFileTest {
protected:
    void SetUp() override
    {
        StratumFileTest::SetUp();
        ASSERT_FALSE(schema().CreateTable(u"People", table, &alias));
        ASSERT_FALSE(schema().CreateField(table, u"Name", DBFieldDefinition(), nameField));
        ASSERT_FALSE(session.CloseFileUser(user));
    }
    // The file closes before its VFS goes.
    void TearDown() override
    {
        if (user)
            session.CloseFileUser(user);
        disk.reset();
    }

    // One record in a transaction of its own, as a user's commit.
    DBError Commit(const std::string& name)
    {
        DBTransaction t(*user);
        if (DBError e = t.Begin())
            return e;
        DBTableProxy proxy(*user, alias);
        DBRowKey rid;
        if (DBError e = proxy.NewRecord(rid))
            return e;
        const std::string text = name + std::string(4000, 'x');
        if (DBError e = proxy.SetField(rid.Value(), nameField, 1, DBData::Text(unistring::FromUTF8(text))))
            return e;
        return t.Commit();
    }

    // What another connection (the sqlite3 tool) reads.
    std::set<std::string> NamesOnDisk() const
    {
        const std::string column = DBSchema::ColumnName(nameField);
        const std::string query
            = "SELECT substr(" + column + ", 1, instr(" + column + ", 'x') - 1) FROM " + DBSchema::TableName(table);
        const std::string out = tn::test::Cli(path, query, true);
        std::set<std::string> names;
        size_t at = 0;
        while (at < out.size()) {
            size_t end = out.find('\n', at);
            if (end == std::string::npos)
                end = out.size();
            names.insert(out.substr(at, end - at));
            at = end + 1;
        }
        return names;
    }

    // Another connection can take the write lock only when the engine's
    // connection holds no transaction.
    bool FileIsFree() const { return tn::test::Cli(path, "BEGIN IMMEDIATE; ROLLBACK;", false).empty(); }

    uint64_t table = 0, alias = 0, nameField = 0;
    std::optional<FullDiskVfs> disk;
};

TEST_P(WriteFailureTest, AFailedCommitSaysWhyAndLeavesNoAcknowledgedCommitOut)
{
    struct Case {
        int failure;
        int16_t code;
    };
    for (const Case c : { Case { SQLITE_FULL, DBErr::kDiskFull }, Case { SQLITE_IOERR_WRITE, DBErr::kDiskIO } }) {
        SCOPED_TRACE(c.failure);
        std::set<std::string> acknowledged = NamesOnDisk();
        {
            disk.emplace(96 * 1024);
            disk->SetFailure(c.failure);
            ASSERT_FALSE(Open(session, user));
            int n = 0;
            for (int round = 0; round < 3; ++round) {
                // Until the disk is full.
                DBError failed;
                for (int i = 0; i < 200 && !failed; ++i, ++n) {
                    const std::string name = std::to_string(c.failure) + "-" + std::to_string(n);
                    if (!(failed = Commit(name)))
                        acknowledged.insert(name);
                }
                ASSERT_TRUE(failed) << "the disk never filled";
                EXPECT_EQ(failed.Code(), c.code) << Describe(failed);
                EXPECT_EQ(file().SavepointDepth(), 0);
                EXPECT_TRUE(FileIsFree()) << "the failed transaction still holds the file";
                EXPECT_EQ(NamesOnDisk(), acknowledged);
                // Space is freed: the next commits reach the file.
                disk->SetFree(512 * 1024);
                for (int i = 0; i < 3; ++i, ++n) {
                    const std::string name = std::to_string(c.failure) + "-" + std::to_string(n);
                    DBError e = Commit(name);
                    ASSERT_FALSE(e) << Describe(e);
                    acknowledged.insert(name);
                    EXPECT_TRUE(NamesOnDisk().count(name)) << name << " is not in the file";
                }
            }
            EXPECT_GT(disk->Failures(), 0);
            // What is left of the space fills up again.
            disk->SetFree(0);
            DBError closed = session.CloseFileUser(user);
            EXPECT_FALSE(closed) << Describe(closed);
            disk.reset();
        }
        EXPECT_EQ(NamesOnDisk(), acknowledged);
        ASSERT_FALSE(Open(session, user));
        DBTableProxy proxy(*user, alias);
        DBRowSetPtr all;
        ASSERT_FALSE(DBRowSet::All(proxy, all));
        EXPECT_EQ(size_t(all->GetRowCount()), acknowledged.size());
        ASSERT_FALSE(session.CloseFileUser(user));
        EXPECT_EQ(tn::test::Cli(path, "PRAGMA integrity_check", true), "ok");
    }
}

// Changes made while the file holds its writes in a batch (a script's loop)
// are in the file once the batch is let go, or once it has held them past
// its span; a batch whose commit meets a full disk says so, and the file
// stays as it was before the batch.
TEST_P(WriteFailureTest, AWriteBatchReachesTheFileWhenLetGoOrSaysWhyItCouldNot)
{
    disk.emplace(512 * 1024);
    ASSERT_FALSE(Open(session, user));
    std::set<std::string> acknowledged = NamesOnDisk();
    const auto batch = [&](const std::string& prefix) {
        file().HoldWrites();
        for (int i = 0; i < 3; ++i) {
            const DBError e = Commit(prefix + std::to_string(i));
            ASSERT_FALSE(e) << Describe(e);
        }
    };
    batch("held-");
    EXPECT_FALSE(FileIsFree()) << "the batch holds the file";
    DBError e = file().ReleaseWrites();
    ASSERT_FALSE(e) << Describe(e);
    for (int i = 0; i < 3; ++i)
        acknowledged.insert("held-" + std::to_string(i));
    EXPECT_TRUE(FileIsFree());
    EXPECT_EQ(NamesOnDisk(), acknowledged);

    batch("lost-");
    disk->SetFree(0);
    e = file().ReleaseWrites();
    EXPECT_EQ(e.Code(), DBErr::kDiskFull) << Describe(e);
    EXPECT_FALSE(file().HoldsWrites());
    EXPECT_TRUE(FileIsFree()) << "the failed batch still holds the file";
    EXPECT_EQ(NamesOnDisk(), acknowledged);
    disk->SetFree(512 * 1024);
    ASSERT_FALSE(Commit("after"));
    acknowledged.insert("after");
    EXPECT_EQ(NamesOnDisk(), acknowledged);

    // Past its span the batch commits as the next change ends, and holds on.
    file().HoldWrites();
    ASSERT_FALSE(Commit("early"));
    std::this_thread::sleep_for(std::chrono::milliseconds(DBFile::kWriteBatchSpan + 20));
    ASSERT_FALSE(Commit("late"));
    acknowledged.insert({ "early", "late" });
    EXPECT_TRUE(FileIsFree());
    EXPECT_EQ(NamesOnDisk(), acknowledged);
    EXPECT_TRUE(file().HoldsWrites());
    ASSERT_FALSE(file().ReleaseWrites());
    ASSERT_FALSE(session.CloseFileUser(user));
    EXPECT_EQ(tn::test::Cli(path, "PRAGMA integrity_check", true), "ok");
}

// The VFS is SQLite's: local files only.
INSTANTIATE_TEST_SUITE_P(Local, WriteFailureTest, ::testing::Values(Backend::kLocal), BackendName);

}
