// Files encrypted at rest: an encrypted copy opens only with its password,
// outside tools see no database in it, and a page changed, moved or taken
// from another file is damage, never data.
#include "SqliteCli.h"
#include "TempDir.h"

#include "Stratum/DBError.h"
#include "Stratum/DBAuthenticationInfo.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileCopy.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBHostAddress.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBEncryptionHandler.h"
#include "Stratum/HBFile.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

using namespace Vireo;

namespace {

constexpr char16_t kPassword[] = u"correct horse battery";
// An encrypted file has a header of this size before its pages, so page 1 starts at byte 4096 and
// page n at kHeader + (n - 1) * kPage.
constexpr size_t kHeader = 4096;
constexpr size_t kPage = 4096;

// Answers each attempt with the next key of its list; an empty list entry
// gives no key, kFail gives an error.
struct Answers {
    // Indexed by the attempt number, which counts from 0 for each open: the key at index 1 answers
    // the second attempt.
    std::vector<std::u16string> keys;
    std::optional<int16_t> error;
    std::vector<int> attempts;

    static DBError Provide(HBFile&, int attempt, unistringSecure& key, bool&, bool&, void* context)
    {
        auto* self = static_cast<Answers*>(context);
        // Noted before anything is answered, so an attempt that ends in an error or without a key
        // is counted too.
        self->attempts.push_back(attempt);
        if (self->error)
            return DBError(*self->error);
        // Past the end of the list the key stays as it came and no error is returned; the tests
        // expect such an open to end as cancelled.
        if (size_t(attempt) < self->keys.size())
            key.Assign(self->keys[size_t(attempt)]);
        return {};
    }
};

std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites bytes in place. Opening for both reading and writing keeps the rest of the file,
// where writing alone would empty it first. An empty string changes nothing, which the "as made"
// case relies on.
void Patch(const std::filesystem::path& p, size_t offset, const std::string& bytes)
{
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(std::streamoff(offset));
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Each test gets its own copy of praxis.tnp12 and may patch or write it freely; the two files in
// sDir are shared by the suite and must stay as they were made.
class EncryptedFileTest : public ::testing::Test {
protected:
    // The keys are derived once for the program: the copies of each test
    // share the salt of these files.
    static void SetUpTestSuite()
    {
        sDir = new tn::test::TempDir();
        unistringSecure password(std::u16string_view { kPassword });
        ASSERT_EQ(HBFile::CreateEncryptedCopy(TN_PRIMARY_FILE, *sDir / "praxis.tnp12", password).Code(), 0);
        // Made from the same source with the same password, so a page taken from this file differs
        // from one of praxis.tnp12 only in the file it was sealed for.
        ASSERT_EQ(HBFile::CreateEncryptedCopy(TN_PRIMARY_FILE, *sDir / "other.tnp12", password).Code(), 0);
    }
    static void TearDownTestSuite()
    {
        delete sDir;
        sDir = nullptr;
    }

    void SetUp() override
    {
        std::filesystem::copy_file(*sDir / "praxis.tnp12", file);
        // The handler keeps a plain pointer to this fixture's answers. TearDown has to clear it,
        // or a later open would call back into an object that is gone.
        HBEncryptionHandler::SetFileEncryptionKeyCallback(&Answers::Provide, &answers);
    }
    void TearDown() override { HBEncryptionHandler::SetFileEncryptionKeyCallback(nullptr, nullptr); }

    static tn::test::TempDir* sDir;
    // Declared before file, whose initializer uses it; members are initialized in the order of
    // their declaration.
    tn::test::TempDir dir;
    std::filesystem::path file = dir / "copy.tnp12";
    Answers answers;
};

tn::test::TempDir* EncryptedFileTest::sDir = nullptr;

TEST_F(EncryptedFileTest, OpensOnlyWithItsPassword)
{
    struct Case {
        const char* name;
        std::vector<std::u16string> keys;
        std::optional<int16_t> error;
        int16_t expected;
        std::vector<int> attempts;
    };
    const std::u16string right = kPassword;
    // The right key of "always wrong" stands at index 5 and is never asked for, as the open gives
    // up after attempts 0 to 4. In "case differs" the first key is wrong by one capital letter,
    // and the empty second one counts as no key, so the open ends as cancelled and not as an
    // invalid login.
    const std::vector<Case> cases = {
        { "right at once", { right }, {}, 0, { 0 } },
        { "wrong, then right", { u"wrong", right }, {}, 0, { 0, 1 } },
        { "always wrong", { u"a", u"b", u"c", u"d", u"e", right }, {}, DBErr::kLoginInvalid, { 0, 1, 2, 3, 4 } },
        { "no key given", {}, {}, DBErr::kCancelled, { 0 } },
        { "provider refuses", {}, DBErr::kCancelled, DBErr::kCancelled, { 0 } },
        { "case differs", { u"Correct horse battery", u"" }, {}, DBErr::kCancelled, { 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the contents but not the object, so the pointer held by the handler stays good
        // and the list of attempts starts empty for each case.
        answers = { c.keys, c.error, {} };
        RefCountedObjPtr<DBFile> opened;
        DBError e = DBFile::Open(file, HBFile::kReadWrite, opened);
        EXPECT_EQ(e.Code(), c.expected);
        EXPECT_EQ(answers.attempts, c.attempts);
        // A DBError is true when it holds an error, so this part runs just for the cases expected
        // to open.
        if (!e) {
            ASSERT_TRUE(opened);
            EXPECT_TRUE(opened->GetHBFile().IsEncrypted());
            EXPECT_FALSE(opened->GetHBFile().IsDamaged());
            int16_t version = 0;
            EXPECT_FALSE(opened->GetHBFile().GetVersion(version));
            EXPECT_EQ(version, HBFile::kCurrentVersion);
        }
    }
}

TEST_F(EncryptedFileTest, OutsideToolsSeeNoDatabase)
{
    // The plain file shows its schema's text; the encrypted one nothing.
    EXPECT_NE(Bytes(TN_PRIMARY_FILE).find("CREATE TABLE"), std::string::npos);
    EXPECT_EQ(Bytes(file).find("CREATE TABLE"), std::string::npos);
    EXPECT_NE(tn::test::Cli(file, "SELECT count(*) FROM store", false).find("file is not a database"),
        std::string::npos);
}

TEST_F(EncryptedFileTest, TheVersionIsReadFromTheHeaderWithoutAskingForTheKey)
{
    // A newer file tells no version but opens as newer; a damaged header
    // is damage, asked for no key. (No key given: an open of a sound file
    // ends as cancelled.)
    struct Case {
        const char* name;
        size_t offset;
        std::string bytes;
        int16_t read;
        int16_t open;
    };
    // The lengths are passed along because the byte strings start with zeros: taken as C strings
    // they would end at once and patch nothing.
    const std::vector<Case> cases = {
        { "as made", 0, "", 0, DBErr::kCancelled },
        { "a later header format", 16, std::string("\0\0\0\2", 4), 0, DBErr::kNewerVersion },
        { "iterations below the least", 24, std::string("\0\0\0\1", 4), DBErr::kDamaged, DBErr::kDamaged },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        std::filesystem::copy_file(*sDir / "praxis.tnp12", file);
        Patch(file, c.offset, c.bytes);
        answers = {};
        int16_t version = 0;
        EXPECT_EQ(HBFile::ReadVersion(file, version).Code(), c.read);
        if (c.open == DBErr::kCancelled)
            EXPECT_EQ(version, HBFile::kCurrentVersion);
        // Checked before the open below, so that a question asked while reading the version can't
        // be taken for one asked by the open.
        EXPECT_TRUE(answers.attempts.empty());
        EXPECT_EQ(HBFile(file).Open().Code(), c.open);
        // The sound file asks once and is cancelled for want of a key. The other two are settled
        // by their header, so the count stays 0.
        EXPECT_EQ(answers.attempts.size(), c.open == DBErr::kCancelled ? 1u : 0u);
    }
}

TEST_F(EncryptedFileTest, TheToolMakesAnEncryptedFileFromADescription)
{
    // The password comes on the standard input, never on the command line.
    const std::filesystem::path xml = dir / "small.xml";
    std::ofstream(xml) << "<solution account=\"Admin\" password=\"\"><table name=\"Things\">"
                          "<field name=\"Name\" type=\"text\"/><record><value field=\"Name\">lamp</value></record>"
                          "</table></solution>";
    const std::filesystem::path made = dir / "made.tnp12";
    // The shell's printf turns the backslash and n into the line end after the password. The
    // status of a pipeline is that of its last command, so the check below sees the tool's own
    // result.
    const std::string command = std::string("printf 'correct horse battery\\n' | ") + STRATUM_MAKE_EXE + " --encrypt '"
        + xml.string() + "' '" + made.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(HBFile::IsEncryptedFile(made));
    EXPECT_EQ(Bytes(made).find("lamp"), std::string::npos);
    // The wrong key in front shows that the file is really bound to the password: attempt 0 must
    // fail and attempt 1 open it.
    answers.keys = { u"wrong", kPassword };
    RefCountedObjPtr<DBFile> opened;
    EXPECT_FALSE(DBFile::Open(made, HBFile::kReadOnly, opened));
    EXPECT_EQ(answers.attempts, (std::vector<int> { 0, 1 }));
    // Without a password the tool makes nothing.
    const std::filesystem::path none = dir / "none.tnp12";
    // With its input from /dev/null the tool meets the end of the input at once and gets no
    // password.
    EXPECT_NE(std::system((std::string(STRATUM_MAKE_EXE) + " --encrypt '" + xml.string() + "' '" + none.string()
                  + "' < /dev/null 2>/dev/null")
                              .c_str()),
        0);
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(EncryptedFileTest, ASavedCopyIsEncryptedWithTheSameKey)
{
    answers.keys = { kPassword };
    DBSession session;
    DBFileUserPtr user;
    ASSERT_FALSE(session.OpenFileUser(user, { file }, nullptr, DBAuthenticationInfo(u"Admin", u"")));
    // Each kind of copy is written while the source is still open, and must come out encrypted
    // without a password being passed to Write.
    for (DBFileCopy::Kind kind : { DBFileCopy::kPlain, DBFileCopy::kCompacted, DBFileCopy::kCompressed }) {
        SCOPED_TRACE(int(kind));
        const auto target = dir / ("saved" + std::to_string(int(kind)) + ".tnp12");
        ASSERT_FALSE(DBFileCopy::Write(*user, target, kind));
        EXPECT_TRUE(HBFile::IsEncryptedFile(target));
        EXPECT_EQ(Bytes(target).find("CREATE TABLE"), std::string::npos);
        EXPECT_NE(tn::test::Cli(target, "SELECT count(*) FROM store", false).find("file is not a database"),
            std::string::npos);
        // The copy is opened on its own with the password of the source, which shows that it did
        // not get another key.
        answers = { { kPassword }, {}, {} };
        HBFile copy(target);
        ASSERT_FALSE(copy.Open(HBFile::kReadOnly));
        EXPECT_EQ(copy.GetUniqueId(), user->GetFile().GetHBFile().GetUniqueId());
        EXPECT_FALSE(copy.IsDamaged());
        int16_t version = 0;
        EXPECT_FALSE(copy.GetVersion(version));
        EXPECT_EQ(version, HBFile::kCurrentVersion);
    }
    ASSERT_FALSE(session.CloseFileUser(user));
}

TEST_F(EncryptedFileTest, ASortThatSpillsToTemporaryFilesSortsRight)
{
    // A database of the same key, its sorts spilling to temporary files
    // early, which go through the key of their own.
    answers.keys = { kPassword };
    HBFile hb(file);
    ASSERT_FALSE(hb.Open(HBFile::kReadOnly));
    const std::string uri = hb.SameKeyUri(dir / "sorted.db");
    ASSERT_FALSE(uri.empty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr),
        SQLITE_OK);
    // Closes the database on every way out from here, a failed ASSERT included. Being declared
    // after hb, it is destroyed before it.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, &sqlite3_close_v2);
    // Its pages leave room for their seals.
    int reserve = 28;
    ASSERT_EQ(sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve), SQLITE_OK);
    // 4000 rows of 800 hex digits make about 3.2 million bytes to sort against a cache of 16
    // pages, so the sort can't be done in memory alone.
    ASSERT_EQ(sqlite3_exec(db,
                  "PRAGMA journal_mode = WAL; PRAGMA temp_store = FILE; PRAGMA cache_size = 16;"
                  "CREATE TABLE t(x, v);"
                  "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000)"
                  " INSERT INTO t SELECT x, hex(randomblob(400)) FROM c",
                  nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT v, x FROM t ORDER BY v", -1, &st, nullptr), SQLITE_OK);
    std::string last;
    int rows = 0;
    int64_t sum = 0;
    bool ordered = true;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Hex digits are plain ASCII, so comparing the strings byte by byte gives the same order
        // as SQLite's default collation.
        ordered = ordered && v >= last;
        last = std::move(v);
        sum += sqlite3_column_int64(st, 1);
        ++rows;
    }
    sqlite3_finalize(st);
    EXPECT_TRUE(ordered);
    EXPECT_EQ(rows, 4000);
    // The count alone would miss a row lost while another came twice; the sum of x from 1 to 4000,
    // which is 8002000, would not.
    EXPECT_EQ(sum, int64_t(4000) * 4001 / 2);
}

TEST_F(EncryptedFileTest, HostingRefusesAnEncryptedFile)
{
    // Refused before any server is reached or any password asked.
    DBHostAddress host;
    host.host = "127.0.0.1";
    host.port = 1;
    DBAuthenticationInfo admin(u"admin", u"pw");
    DBAuthenticationInfo account(u"Admin", u"pw");
    DBError e = DBHostTransfer::Upload(file, host, admin, "praxis", account);
    EXPECT_EQ(e.Code(), DBErr::kUnsupported);
    DBFileError info;
    // The code tells only that the request is unsupported; the reason a user can read is in the
    // details carried by the error.
    ASSERT_TRUE(DBFileError::Retrieve(e, info));
    EXPECT_NE(info.text.ToUTF8().find("encrypted"), std::string::npos);
    EXPECT_TRUE(answers.attempts.empty());
}

TEST_F(EncryptedFileTest, ChangesAreKeptSealedInTheLogAndTheFile)
{
    const std::string marker = "a marker no page holds in the clear";
    const HBAbstractKey key = KStatus + HBAbstractKey::Byte(200);
    answers.keys = { kPassword };
    {
        HBFile hb(file);
        ASSERT_FALSE(hb.Open());
        ASSERT_FALSE(hb.Put(key, std::vector<uint8_t>(marker.begin(), marker.end())));
        std::filesystem::path wal = file;
        wal += "-wal";
        ASSERT_TRUE(std::filesystem::exists(wal));
        // More than a page in the log shows that the change was written there, without which not
        // finding the marker would prove nothing.
        EXPECT_GT(std::filesystem::file_size(wal), kPage);
        EXPECT_EQ(Bytes(wal).find(marker), std::string::npos);
    }
    EXPECT_EQ(Bytes(file).find(marker), std::string::npos);
    answers.keys = { kPassword };
    HBFile again(file);
    ASSERT_FALSE(again.Open());
    std::vector<uint8_t> value;
    ASSERT_FALSE(again.Get(key, value));
    EXPECT_EQ(std::string(value.begin(), value.end()), marker);
    EXPECT_FALSE(again.IsDamaged());
}

TEST_F(EncryptedFileTest, ALogLeftByACrashIsReadBackOrItsTornEndDropped)
{
    // The file and its log as a crash leaves them: copied while open.
    const std::string marker = "kept only in the log";
    const HBAbstractKey key = KStatus + HBAbstractKey::Byte(202);
    const std::filesystem::path crashed = dir / "crashed.tnp12";
    std::filesystem::path wal = file, crashedWal = crashed;
    wal += "-wal";
    crashedWal += "-wal";
    answers.keys = { kPassword };
    {
        HBFile hb(file);
        ASSERT_FALSE(hb.Open());
        ASSERT_FALSE(hb.Put(key, std::vector<uint8_t>(marker.begin(), marker.end())));
        // Both are copied before hb closes, while the change is still in the log; after a close
        // there might be no log left to copy.
        std::filesystem::copy_file(file, crashed);
        std::filesystem::copy_file(wal, crashedWal);
    }
    const uintmax_t logSize = std::filesystem::file_size(crashedWal);
    struct Case {
        const char* name;
        uintmax_t cut;
        bool kept;
    };
    const Case cases[] = {
        { "the whole log", 0, true },
        // The last frame torn: its commit is lost, nothing is damaged.
        { "a torn last frame", 100, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path copy = dir / (std::string("copy ") + c.name + ".tnp12");
        // SQLite finds a log by the name of its database with "-wal" added, so the two copies must
        // be named alike.
        std::filesystem::path copyWal = copy;
        copyWal += "-wal";
        std::filesystem::copy_file(crashed, copy);
        std::filesystem::copy_file(crashedWal, copyWal);
        // A cut of 100 bytes leaves the last frame incomplete. SQLite reads a log only up to its
        // last whole commit, so the marker is gone, while the state before it stays readable.
        std::filesystem::resize_file(copyWal, logSize - c.cut);
        answers = { { kPassword }, {}, {} };
        HBFile hb(copy);
        ASSERT_FALSE(hb.Open());
        std::vector<uint8_t> value;
        EXPECT_EQ(!hb.Get(key, value), c.kept);
        if (c.kept)
            EXPECT_EQ(std::string(value.begin(), value.end()), marker);
        EXPECT_FALSE(hb.IsDamaged());
    }
}

TEST_F(EncryptedFileTest, ChangedMovedOrForeignPagesAreDamage)
{
    const std::string original = Bytes(file);
    const std::string other = Bytes(*sDir / "other.tnp12");
    // Makes sure that pages 2 and 3, which the cases take and overwrite, lie wholly within the
    // file.
    ASSERT_GT(original.size(), kHeader + 4 * kPage);
    // Pages count from 1, as in SQLite: page 3 is the 4096 bytes from 4096 + 2 * 4096 = 12288.
    auto page = [](const std::string& bytes, size_t n) { return bytes.substr(kHeader + (n - 1) * kPage, kPage); };
    struct Case {
        const char* name;
        size_t offset;
        std::string bytes;
        bool failsToOpen;
    };
    std::string flipped = page(original, 3);
    // An exclusive or changes the byte whatever it held, where a fixed value might happen to be
    // there already.
    flipped[100] = char(flipped[100] ^ 1);
    std::string seal = page(original, 3);
    // The seal is kept at the end of a page, so its last byte belongs to the seal and not to the
    // content.
    seal[kPage - 1] = char(seal[kPage - 1] ^ 0x80);
    // All cases but the last overwrite page 3. The moved and the foreign page are intact in
    // themselves, so they can be told only by the place and the file they were sealed for. The
    // last case hits page 1, without which the file can't be opened at all.
    const std::vector<Case> cases = {
        { "a bit of a page changed", kHeader + 2 * kPage, flipped, false },
        { "a page's seal changed", kHeader + 2 * kPage, seal, false },
        { "a page moved to another place", kHeader + 2 * kPage, page(original, 2), false },
        { "a page of another file with the same password", kHeader + 2 * kPage, page(other, 3), false },
        { "the first page changed", kHeader + 200, "\x01\x02", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        std::filesystem::copy_file(*sDir / "praxis.tnp12", file);
        Patch(file, c.offset, c.bytes);
        answers = { { kPassword }, {}, {} };
        HBFile hb(file);
        DBError e = hb.Open();
        if (c.failsToOpen) {
            EXPECT_EQ(e.Code(), DBErr::kDamaged);
            continue;
        }
        ASSERT_FALSE(e);
        // Damage beyond the first page does not stop the open, but it is known right after it,
        // before the test reads anything, and from then on a write is refused.
        EXPECT_TRUE(hb.IsDamaged());
        EXPECT_EQ(hb.Put(KStatus + HBAbstractKey::Byte(201), { 1 }).Code(), DBErr::kDamaged);
    }
}

}
