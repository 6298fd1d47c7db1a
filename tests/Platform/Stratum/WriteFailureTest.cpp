// Writes that fail (a full disk, an I/O error): a commit reported as done is
// in the file, one that failed says why and leaves the connection as before
// its transaction, and the next one after space is freed reaches the file.
#include "FullDiskVfs.h"
#include "SqliteCli.h"
#include "StratumFixture.h"

#include "Stratum/DBRowSet.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"

#include <optional>
#include <set>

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

// The VFS is SQLite's: local files only.
INSTANTIATE_TEST_SUITE_P(Local, WriteFailureTest, ::testing::Values(Backend::kLocal), BackendName);

}
