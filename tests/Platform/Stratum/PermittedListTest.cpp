/*
 * Checks a list that ties a certificate fingerprint to a host and port and keeps the pairs in a
 * tab-separated text file. SetValue normalizes the address and fingerprint before storing them,
 * IsPermitted answers only on an exact pairing, and GetDecryptedMap shows what is held. The tests
 * use the file as the shared state: they write through one manager and read through another, or
 * plant content by hand and watch how it is read. An unreadable list gives no entries and a reason
 * from GetReadProblem, which the next successful SetValue clears.
 */
#include "Stratum/DBPermittedListManager.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

using Vireo::DBPermittedListManager;

namespace {

// The same 32 bytes as kPlain, in upper-case pairs split by colons. kPlain is the stored form: 64
// lower-case digits without separators.
const std::string kPrint = "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89";
const std::string kPlain = "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789";
// Differs from kPlain in the first byte alone, 00 for ab, so a comparison that skipped the start
// would wrongly match.
const std::string kOther = "00cdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789";

TEST(PermittedListTest, APinHoldsOnlyForItsHostPortAndCertificate)
{
    tn::test::TempDir dir;
    DBPermittedListManager list(dir / "permitted");
    ASSERT_TRUE(list.SetValue("db.example:5432", kPrint, "self-signed certificate"));
    ASSERT_TRUE(list.SetValue("[fd00::7]:5432", kPrint, "expired"));
    // Pinned without a port, so it answers for the bare host name and not for smtp.example:465.
    ASSERT_TRUE(list.SetValue("smtp.example", kPrint, "unknown issuer"));
    const struct {
        const char* address;
        // The row with "" makes a temporary string, which aggregate initialization keeps alive as
        // long as the array.
        const std::string& print;
        bool permitted;
    } cases[] = {
        { "db.example:5432", kPrint, true },
        { "db.example:5432", kPlain, true }, // the same hash without separators
        { "DB.Example:5432", kPlain, true }, // host names ignore case
        { "db.example:5433", kPrint, false },
        { "db.example", kPrint, false },
        { "db.example:5432", kOther, false },
        { "db.example:5432", "", false },
        { "other.example:5432", kPrint, false },
        { "[fd00::7]:5432", kPrint, true },
        { "[fd00::7]:5433", kPrint, false },
        { "fd00::7", kPrint, false },
        { "smtp.example", kPrint, true },
        { "smtp.example:465", kPrint, false },
        { "db.example:5432\n", kPrint, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.IsPermitted(c.address, c.print), c.permitted) << c.address << " " << c.print;

    // Accepting another certificate replaces the pin.
    ASSERT_TRUE(list.SetValue("db.example:5432", kOther, "self-signed certificate"));
    EXPECT_FALSE(list.IsPermitted("db.example:5432", kPrint));
    EXPECT_TRUE(list.IsPermitted("db.example:5432", kOther));
    // Nothing is kept for what is not an address or a fingerprint.
    for (const char* address : { "", "db.example:0", "db.example:70000", "db.example:x", "a b:1", "[fd00::7:1" })
        EXPECT_FALSE(list.SetValue(address, kPrint, "")) << address;
    EXPECT_FALSE(list.SetValue("db.example:5432", "not hex", ""));
    // Three addresses went in; replacing a pin adds no entry, and the refused calls neither add
    // one nor remove db.example's.
    EXPECT_EQ(list.GetDecryptedMap().size(), 3u);
}

TEST(PermittedListTest, TheListOutlivesItsSessionInAFileOnlyTheUserReads)
{
    tn::test::TempDir dir;
    // The config folder does not exist yet, so the first SetValue has to create it.
    const auto file = dir / "config" / "permitted";
    {
        DBPermittedListManager list(file);
        // Tab and newline separate fields and records in the file, so each must come back as a
        // space or the line would split.
        ASSERT_TRUE(list.SetValue("db.example:5432", kPrint, "self-signed\tcertificate\nline two"));
        ASSERT_TRUE(list.SetValue("files.example:5433", kOther, "expired"));
        ASSERT_TRUE(list.SetValue("gone.example:5432", kOther, "expired"));
        ASSERT_TRUE(list.DeleteKey("gone.example:5432"));
        EXPECT_FALSE(list.DeleteKey("gone.example:5432"));
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left beside the list";

    DBPermittedListManager again(file);
    const DBPermittedListManager::Map hosts = again.GetDecryptedMap();
    EXPECT_EQ(again.GetReadProblem(), "");
    ASSERT_EQ(hosts.size(), 2u);
    const Vireo::DBPermittedHost& db = hosts.at("db.example:5432");
    EXPECT_EQ(db, (Vireo::DBPermittedHost { "db.example", 5432, kPlain, "self-signed certificate line two" }));
    EXPECT_EQ(DBPermittedListManager::GetSSLErrorMessage(db), Vireo::unistring(u"self-signed certificate line two"));
    EXPECT_EQ(hosts.at("files.example:5433").sha256, kOther);
    EXPECT_TRUE(again.IsPermitted("files.example:5433", kOther));
}

TEST(PermittedListTest, ADamagedListReadsAsEmptyAndSaysWhyUntilItIsWrittenAgain)
{
    const std::string header = "# Tablinum Nova permitted hosts 1\n";
    const std::string good = "db.example\t5432\t" + kPlain + "\tself-signed\n";
    const struct {
        const char* what;
        // A std::string, since the binary case begins with a NUL byte that a C string would end
        // at.
        std::string content;
    } cases[] = {
        { "no header", good },
        { "binary", std::string("\0\x01\xff\xfe", 4) + header + good },
        { "a bad port", header + good + "db.example\t99999\t" + kPlain + "\tx\n" },
        { "a missing field", header + good + "db.example\t5433\t" + kPlain + "\n" },
        { "a bad hash", header + good + "db.example\t5433\tzz\tx\n" },
        { "an upper-case hash", header + "db.example\t5433\t" + kPrint + "\tx\n" },
        { "an empty host", header + "\t5433\t" + kPlain + "\tx\n" },
    };
    for (const auto& c : cases) {
        tn::test::TempDir dir;
        const auto file = dir / "permitted";
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the manager exists.
        std::ofstream(file, std::ios::binary) << c.content;
        DBPermittedListManager list(file);
        EXPECT_TRUE(list.GetDecryptedMap().empty()) << c.what;
        // This is the pin in the good line: one bad line after it discards the whole list, not
        // just itself.
        EXPECT_FALSE(list.IsPermitted("db.example:5432", kPlain)) << c.what;
        EXPECT_NE(list.GetReadProblem(), "") << c.what;
        ASSERT_TRUE(list.SetValue("files.example:5433", kOther, "expired")) << c.what;
        // Only the new entry counts; the good line of the damaged file is not carried over.
        EXPECT_EQ(list.GetDecryptedMap().size(), 1u) << c.what;
        EXPECT_EQ(list.GetReadProblem(), "") << c.what;
    }

    tn::test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    DBPermittedListManager folder(dir / "folder");
    EXPECT_TRUE(folder.GetDecryptedMap().empty());
    EXPECT_NE(folder.GetReadProblem(), "");
    DBPermittedListManager missing(dir / "none");
    EXPECT_TRUE(missing.GetDecryptedMap().empty());
    EXPECT_EQ(missing.GetReadProblem(), "") << "no list yet is not damage";
}

TEST(PermittedListTest, TheUsersListLivesInTheSettingsFolder)
{
    tn::test::TempDir dir;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string before = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    auto& manager = DBPermittedListManager::TheManager();
    EXPECT_EQ(manager.GetPath(), dir / "TablinumNova" / "permitted-hosts");
    ASSERT_TRUE(manager.SetValue("db.example:5432", kPrint, "expired"));
    // A second manager on the same path finds the pin, so SetValue has already written it to disk.
    EXPECT_TRUE(DBPermittedListManager(manager.GetPath()).IsPermitted("db.example:5432", kPrint));
    ASSERT_TRUE(manager.Clear());
    EXPECT_TRUE(manager.GetDecryptedMap().empty());
    // An unset variable is removed again rather than left empty, as the two states differ.
    if (saved)
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}
