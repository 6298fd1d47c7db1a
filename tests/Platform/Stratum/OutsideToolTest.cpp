// A file stays a plain SQLite database: the sqlite3 tool with the engine's
// extension loaded checks it, and indexes built under another collator
// version are rebuilt when the file opens.
#include "SqliteCli.h"
#include "StratumFixture.h"

#include "Stratum/DBLocalFile.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSortSpec.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Vireo;

namespace {

// Orders text backwards: an index built with it is out of order for the
// engine's own collation.
int Backwards(void*, int n1, const void* p1, int n2, const void* p2)
{
    int c = std::memcmp(p1, p2, size_t(std::min(n1, n2)));
    return c ? -c : n2 - n1;
}

class OutsideToolTest : public StratumFileTest {
protected:
    void SetUp() override
    {
        StratumFileTest::SetUp();
        DBFieldDefinition name;
        name.options |= DBFieldDefinition::kIndexed;
        ASSERT_FALSE(schema().CreateTable(u"People", table, &alias));
        ASSERT_FALSE(schema().CreateField(table, u"Name", name, nameField));
        DBTableProxy proxy(*user, alias);
        for (int i = 0; i < 60; ++i) {
            DBRowKey rid;
            ASSERT_FALSE(proxy.NewRecord(rid));
            std::string n = std::string(1, char('a' + (i * 7) % 26)) + (i % 2 ? "\xC3\xA9" : "E") + std::to_string(i);
            ASSERT_FALSE(proxy.SetField(rid.Value(), nameField, 1, DBData::Text(unistring::FromUTF8(n))));
        }
        ASSERT_FALSE(session.CloseFileUser(user));
    }

    std::vector<uint8_t> CollatorVersionKey() const { return HBFile::CollatorVersionKey().Bytes(); }

    // As after an upgrade of ICU: the text index was built in another
    // order, and the file names another collator version.
    void BuildIndexesUnderAnotherCollator()
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_create_collation(db, "tn_icu", SQLITE_UTF8, nullptr, Backwards);
        EXPECT_EQ(sqlite3_exec(db, "REINDEX tn_icu", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE store SET v = X'312E30' WHERE k = ?1", -1, &st, nullptr), SQLITE_OK);
        std::vector<uint8_t> key = CollatorVersionKey();
        sqlite3_bind_blob(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // The names of the records in the set's order.
    std::vector<std::string> Names(DBTableProxy& proxy, const DBRowSet& set)
    {
        std::vector<std::string> names;
        for (int64_t i = 0; i < set.GetRowCount(); ++i) {
            DBRowKey rid;
            DBData name;
            if (!set.GetRowAt(i, rid) || proxy.GetField(rid.Value(), nameField, 1, name))
                return {};
            names.push_back(name.GetAsText().ToUTF8());
        }
        return names;
    }

    uint64_t table = 0, alias = 0, nameField = 0;
};

}

TEST_P(OutsideToolTest, Sqlite3ChecksTheFileWithTheExtensionLoaded)
{
    EXPECT_NE(tn::test::Cli(path, "PRAGMA integrity_check", false).find("no such collation sequence"), std::string::npos);
    EXPECT_EQ(tn::test::Cli(path, "PRAGMA integrity_check", true), "ok");
    // The engine's SQL functions come with it.
    EXPECT_EQ(tn::test::Cli(path, "SELECT tn_words('Anna Lee', 'le'), tn_glob('abc', 'a*', 1)", true), "1|1");

    std::filesystem::path primary = dir / "Primary.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, primary);
    EXPECT_EQ(tn::test::Cli(primary, "PRAGMA integrity_check", true), "ok");
}

TEST_P(OutsideToolTest, IndexesBuiltUnderAnotherCollatorVersionAreRebuiltOnOpening)
{
    BuildIndexesUnderAnotherCollator();
    ASSERT_NE(tn::test::Cli(path, "PRAGMA integrity_check", true), "ok");

    ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
    std::vector<uint8_t> version;
    ASSERT_FALSE(user->GetHBFile().Get(HBAbstractKey(CollatorVersionKey()), version));
    EXPECT_NE(std::string(version.begin(), version.end()), "1.0");
    EXPECT_FALSE(version.empty());
    ASSERT_FALSE(session.CloseFileUser(user));
    EXPECT_EQ(tn::test::Cli(path, "PRAGMA integrity_check", true), "ok");
}

TEST_P(OutsideToolTest, AReadOnlyFileWithStaleIndexesFindsAndSortsWithoutThem)
{
    // The sort order and a find of a writable copy are what the stale file must give.
    std::vector<std::string> sorted, found;
    auto query = [&](std::vector<std::string>& sortedOut, std::vector<std::string>& foundOut) {
        DBTableProxy proxy(*user, alias);
        DBRowSetPtr all, hits;
        ASSERT_FALSE(DBRowSet::All(proxy, all));
        DBSortSpec spec;
        spec.AddEntry({ nameField, DBSortSpec::kDescending });
        ASSERT_FALSE(all->Sort(spec));
        sortedOut = Names(proxy, *all);
        DBFindRequest request;
        request.Add(nameField, u"==h\u00e91");
        ASSERT_FALSE(DBRowSet::Find(proxy, DBRequestCursor({ request }), hits));
        foundOut = Names(proxy, *hits);
    };
    ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
    query(sorted, found);
    ASSERT_FALSE(session.CloseFileUser(user));
    ASSERT_EQ(found, std::vector<std::string> { "h\xC3\xA9" "1" });

    BuildIndexesUnderAnotherCollator();
    ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"secret"), HBFile::kReadOnly));
    EXPECT_TRUE(user->GetHBFile().TextIndexesStale());
    std::vector<std::string> staleSorted, staleFound;
    query(staleSorted, staleFound);
    EXPECT_EQ(staleSorted, sorted);
    EXPECT_EQ(staleFound, found) << "a find through the misordered index misses the record";
    ASSERT_FALSE(session.CloseFileUser(user));
}

namespace {

constexpr int kCannotArrange = 77;

// Runs body in a child process once arrange (also in the child) succeeded:
// a file protected from this user, or on read-only media, needs another
// user or mount namespace than the test's. Gives the problems the body
// found, or nothing when the child could not be arranged.
std::optional<std::string> InChild(const std::function<bool()>& arrange, const std::function<std::string()>& body)
{
    int out[2];
    if (pipe(out) != 0)
        return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        if (!arrange())
            _exit(kCannotArrange);
        const std::string problems = body();
        if (!problems.empty() && write(out[1], problems.data(), problems.size()) < 0)
            _exit(2);
        _exit(problems.empty() ? 0 : 1);
    }
    close(out[1]);
    std::string problems;
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        problems.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotArrange)
        return std::nullopt;
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && problems.empty()))
        return "the child ended with status " + std::to_string(status) + " " + problems;
    return problems;
}

std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Another user than the file's owner, who may not write it.
bool BecomeAnotherUser()
{
    const passwd* nobody = getpwnam("nobody");
    return nobody && setgroups(0, nullptr) == 0 && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
}

// The folder as on read-only media, in a mount namespace of the child's own.
bool MountReadOnly(const std::filesystem::path& folder)
{
    const char* f = folder.c_str();
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount(f, f, nullptr, MS_BIND, nullptr) == 0
        && mount(nullptr, f, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}

// Asked for read-write, a file the user may not write (or on read-only
// media) opens read-only: its text indexes of another collator are left
// as they are and not used, and edits are refused as on a read-only file.
TEST_P(OutsideToolTest, AFileThatCannotBeWrittenOpensReadOnlyWhenAskedForReadWrite)
{
    BuildIndexesUnderAnotherCollator();
    struct Case {
        const char* name;
        std::function<bool()> arrange;
    };
    const Case cases[] = {
        { "write-protected", [] { return BecomeAnotherUser(); } },
        { "read-only media", [this] { return MountReadOnly(dir.path()); } },
    };
    const std::string before = Contents(path);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read
            | std::filesystem::perms::others_read);
    for (const Case& c : cases) {
        auto problems = InChild(c.arrange, [this] {
            std::string problems;
            DBSession s;
            DBFileUserPtr u;
            DBError e = s.OpenFileUser(u, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"secret"));
            if (e)
                return "open: " + Describe(e);
            if (!u->GetHBFile().IsReadOnly())
                problems += "not read-only; ";
            if (!u->GetHBFile().TextIndexesStale())
                problems += "text indexes not marked stale; ";
            DBTableProxy proxy(*u, alias);
            DBRowSetPtr hits;
            DBFindRequest request;
            request.Add(nameField, u"==h\u00e91");
            if (DBRowSet::Find(proxy, DBRequestCursor({ request }), hits)
                || Names(proxy, *hits) != std::vector<std::string> { "h\xC3\xA9" "1" })
                problems += "the find through the stale index went wrong; ";
            DBRowKey rid;
            if (DBError n = proxy.NewRecord(rid); n.Code() != DBErr::kAccessDenied)
                problems += "new record: " + Describe(n) + "; ";
            if (DBError f = proxy.SetField(1, nameField, 1, DBData::Text(u"x")); f.Code() != DBErr::kAccessDenied)
                problems += "edit: " + Describe(f) + "; ";
            if (DBError closed = s.CloseFileUser(u))
                problems += "close: " + Describe(closed);
            return problems;
        });
        if (!problems) {
            std::printf("%s: not arranged here, left out\n", c.name);
            continue;
        }
        EXPECT_EQ(*problems, "") << c.name;
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(Contents(path), before) << "the protected file was changed";
}

// A file whose pages fail SQLite's check opens read-only before anything is
// read from it: edits name the damage (error 805 on its path, which points
// to recovery), and nothing is written into it, nor a log beside it that
// belongs to another copy checkpointed into it.
TEST_P(OutsideToolTest, ADamagedFileOpensReadOnlyAndNamesItsDamageToEdits)
{
    ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
    EXPECT_FALSE(user->GetHBFile().IsDamaged());
    EXPECT_FALSE(user->GetHBFile().IsReadOnly());
    ASSERT_FALSE(session.CloseFileUser(user));
    const long page = std::stol(tn::test::Cli(path, "SELECT rootpage FROM sqlite_master WHERE name = '"
            + DBSchema::TableName(table) + "'", true));
    auto overwrite = [page](const std::filesystem::path& file, long offset, const std::string& bytes) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * 4096 + offset);
        f.write(bytes.data(), std::streamsize(bytes.size()));
    };
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        bool mayFailTheOpen = false;
    };
    const Case cases[] = {
        { "a zeroed page", [&](const std::filesystem::path& f) { overwrite(f, 0, std::string(4096, '\0')); } },
        { "random bytes in a page's cells",
            [&](const std::filesystem::path& f) {
                std::string noise(256, '\0');
                uint32_t x = 2463534242u;
                for (char& c : noise) {
                    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                    c = char(x);
                }
                // 30 % of the way into the cell content area.
                std::ifstream in(f, std::ios::binary);
                unsigned char start[2] = {};
                in.seekg((page - 1) * 4096 + 5);
                in.read(reinterpret_cast<char*>(start), 2);
                const long cells = start[0] << 8 | start[1];
                overwrite(f, cells + (4096 - cells) * 3 / 10, noise);
            } },
        { "the log of another copy beside it",
            [&](const std::filesystem::path& f) {
                // The copy beside which the log lies has other pages.
                const std::string t = DBSchema::TableName(table), c = DBSchema::ColumnName(nameField);
                const std::string insert = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                                           " INSERT INTO " + t + "(modcount, " + c + ") SELECT 0, printf('%.200c%d', 'n', i) FROM n";
                ASSERT_EQ(tn::test::Cli(f, insert, true), "");
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
                EXPECT_EQ(sqlite3_exec(db, ("PRAGMA wal_autocheckpoint = 0; UPDATE " + DBSchema::TableName(table)
                                               + " SET modcount = modcount + 1")
                                               .c_str(),
                              nullptr, nullptr, nullptr),
                    SQLITE_OK);
                std::filesystem::path wal = path, foreign = f;
                wal += "-wal";
                foreign += "-wal";
                std::filesystem::copy_file(wal, foreign);
                sqlite3_close(db);
            },
            true },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path damaged = dir / ("Damaged" + std::to_string(++n) + ".tnp12");
        std::filesystem::copy_file(path, damaged);
        c.damage(damaged);
        if (HasFatalFailure())
            return;
        const std::string before = Contents(damaged);
        DBFileUserPtr u;
        DBError e = session.OpenFileUser(u, { damaged }, nullptr, DBAuthenticationInfo(u"Admin", u"secret"));
        // A log that leaves even the accounts unreadable fails the open.
        if (e.Code() == DBErr::kDamaged && c.mayFailTheOpen) {
            EXPECT_EQ(Contents(damaged), before) << "the damaged file was written";
            continue;
        }
        ASSERT_FALSE(e) << Describe(e);
        EXPECT_TRUE(u->GetHBFile().IsDamaged());
        EXPECT_TRUE(u->GetHBFile().IsReadOnly());
        DBTableProxy proxy(*u, alias);
        DBRowKey rid;
        for (DBError refused : { proxy.NewRecord(rid), proxy.SetField(1, nameField, 1, DBData::Text(u"x")),
                 proxy.DeleteRecord(1) }) {
            EXPECT_EQ(refused.Code(), DBErr::kDamaged) << Describe(refused);
            DBFileError fe;
            EXPECT_TRUE(DBFileError::Retrieve(refused, fe) && fe.path == unistring::FromUTF8(damaged.string()));
        }
        // Below the engine's calls too: no statement writes the file or
        // moves the log into it, while the connection's own temporary rows
        // (those of found sets) are still written.
        sqlite3* db = DBLocalFileHandle(u->GetFile());
        for (const char* write : { "UPDATE store SET v = v", "PRAGMA wal_checkpoint(TRUNCATE)", "CREATE TABLE x(a)" })
            EXPECT_NE(sqlite3_exec(db, write, nullptr, nullptr, nullptr), SQLITE_OK) << write;
        EXPECT_EQ(sqlite3_exec(db, "CREATE TEMP TABLE own(a); INSERT INTO own VALUES(1)", nullptr, nullptr, nullptr),
            SQLITE_OK)
            << sqlite3_errmsg(db);
        ASSERT_FALSE(session.CloseFileUser(u));
        EXPECT_EQ(Contents(damaged), before) << "the damaged file was written";
    }
}

// A file the check found whole is not checked again while it is unchanged,
// but any change after that check, even within the same clock tick or with
// its times set back, has it checked again at its next open.
TEST_P(OutsideToolTest, AFileChangedAfterItsCheckFoundItWholeIsCheckedAgain)
{
    const long page = std::stol(tn::test::Cli(path, "SELECT rootpage FROM sqlite_master WHERE name = '"
            + DBSchema::TableName(table) + "'", true));
    const auto zeroPage = [page](const std::filesystem::path& file) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * 4096);
        f.write(std::string(4096, '\0').data(), 4096);
    };
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
        bool damaged;
    };
    const Case cases[] = {
        { "unchanged", [](const std::filesystem::path&) {}, false },
        { "a page zeroed right after", zeroPage, true },
        { "a page zeroed, its times set back",
            [&](const std::filesystem::path& f) {
                struct stat before = {};
                ASSERT_EQ(::stat(f.c_str(), &before), 0);
                zeroPage(f);
                const struct timespec times[2] = { before.st_atim, before.st_mtim };
                ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
            },
            true },
    };
    std::vector<std::filesystem::path> files;
    for (size_t i = 0; i < std::size(cases); ++i) {
        files.push_back(dir / ("Checked" + std::to_string(i) + ".tnp12"));
        std::filesystem::copy_file(path, files.back());
    }
    // A file changed a moment before its check is checked at every open:
    // the copies wait until their last change is a while back.
    const auto changedAt = [](const std::filesystem::path& f) {
        struct stat info = {};
        ::stat(f.c_str(), &info);
        return std::chrono::seconds(info.st_ctim.tv_sec) + std::chrono::nanoseconds(info.st_ctim.tv_nsec);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::system_clock::now().time_since_epoch() - changedAt(files.back()) < std::chrono::seconds(2)
        && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const auto& f : files) {
        DBFileUserPtr u;
        ASSERT_FALSE(session.OpenFileUser(u, { f }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
        ASSERT_TRUE(u->GetHBFile().CheckEnded(60));
        EXPECT_FALSE(u->GetHBFile().IsDamaged());
        ASSERT_FALSE(session.CloseFileUser(u));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        c.change(files[i]);
        if (HasFatalFailure())
            return;
        DBFileUserPtr u;
        ASSERT_FALSE(session.OpenFileUser(u, { files[i] }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
        EXPECT_EQ(u->GetHBFile().IsDamaged(), c.damaged);
        DBTableProxy proxy(*u, alias);
        DBError e = proxy.SetField(1, nameField, 1, DBData::Text(u"changed"));
        EXPECT_EQ(e.Code(), c.damaged ? DBErr::kDamaged : 0) << Describe(e);
        ASSERT_FALSE(session.CloseFileUser(u));
        if (!c.damaged) {
            // The edit reached the file itself at the close, as after a check.
            std::error_code ec;
            std::filesystem::path log = files[i];
            log += "-wal";
            EXPECT_FALSE(std::filesystem::exists(log, ec) && std::filesystem::file_size(log, ec) > 0);
            EXPECT_EQ(tn::test::Cli(files[i], "SELECT " + DBSchema::ColumnName(nameField) + " FROM "
                    + DBSchema::TableName(table) + " WHERE rid = 1", true), "changed");
        }
    }
}

// An index whose order no longer matches its collation passes the check at
// open (it looks at pages, not at what they hold); an edit that meets it
// names the damage of the file, not an unknown error.
TEST_P(OutsideToolTest, AnEditThatMeetsADamagedIndexNamesTheDamage)
{
    auto versionOf = [this](const char* sql, std::vector<uint8_t>* value) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK);
        const std::vector<uint8_t> key = CollatorVersionKey();
        sqlite3_bind_blob(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (!value->empty())
            sqlite3_bind_blob(st, 2, value->data(), int(value->size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW && value->empty()) {
            const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, 0));
            value->assign(p, p + sqlite3_column_bytes(st, 0));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    };
    std::vector<uint8_t> version;
    versionOf("SELECT v FROM store WHERE k = ?1", &version);
    ASSERT_FALSE(version.empty());
    BuildIndexesUnderAnotherCollator();
    // The file names this collator again, so the index is not rebuilt.
    versionOf("UPDATE store SET v = ?2 WHERE k = ?1", &version);

    ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, DBAuthenticationInfo(u"Admin", u"secret")));
    EXPECT_FALSE(user->GetHBFile().IsDamaged());
    DBTableProxy proxy(*user, alias);
    DBError e = proxy.SetField(2, nameField, 1, DBData::Text(u"zz"));
    EXPECT_EQ(e.Code(), DBErr::kDamaged) << Describe(e);
    DBFileError fe;
    EXPECT_TRUE(DBFileError::Retrieve(e, fe) && fe.path == unistring::FromUTF8(path.string())) << Describe(e);
    ASSERT_FALSE(session.CloseFileUser(user));
}

// Outside tools read local files only.
INSTANTIATE_TEST_SUITE_P(Local, OutsideToolTest, ::testing::Values(Backend::kLocal), BackendName);
