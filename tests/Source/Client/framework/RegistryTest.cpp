/*
 * Exercises the registry class and the function filter preference against a real preferences file
 * and key file in a temporary folder. Values go in through one call and are checked through
 * another: the flat key in the store, the text of the file, or a second process. The store keeps
 * state in memory, so tests call CFPreferencesResetAll where the next read has to come from disk
 * or from a changed folder. The fixture sets the folder and application ID before each of its
 * tests, and the child-process test relies on inheriting that folder through the environment.
 */
#include "framework/FunctionFilterPreference.h"
#include "framework/XPreferenceKey.h"
#include "framework/XRegistry.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

// Handed to posix_spawn, so the child sees the variables set with setenv, among them the private
// folder.
extern char** environ;

using Vireo::unistring;

namespace {

unistring U(const char* utf8)
{
    return unistring::FromUTF8(utf8);
}

std::string FileText(const std::filesystem::path& p)
{
    // Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened
    // yields an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Points the store at a private folder, with a fresh state in memory.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument overwrites a value inherited from the user's session, which keeps the
        // tests away from real preferences.
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        // Without this setting the key file falls to its default place, RegistryTest.key in the
        // private folder, where later tests look for it.
        unsetenv("TN_PREFERENCES_KEY_FILE");
        CFPreferencesSetCurrentApplicationID("RegistryTest");
        CFPreferencesResetAll();
    }
    // Runs while the folder still exists, since the fixture's members are destroyed only after
    // TearDown.
    void TearDown() override { CFPreferencesResetAll(); }

    // Asks the store by flat key, without the registry's own key building, so a wrong key cannot
    // be hidden by the same mistake on both sides.
    std::optional<CFPropertyValue> Stored(const std::string& flat)
    {
        return CFPreferencesCopyAppValue(flat, kCFPreferencesCurrentApplication);
    }

    tn::test::TempDir dir;
    XRegistry reg;
};

}

TEST_F(Registry, SectionAndKeyFormOneFlatKey)
{
    // A backslash in either part becomes a colon, and one more colon joins the parts. A section
    // that ends in a backslash therefore gives two: "FavHostInfo\" and "Entry" form
    // "FavHostInfo::Entry".
    struct Case {
        const char* section;
        const char* key;
        const char* flat;
    } cases[] = {
        { "ScriptWorkspace", "kCalcDialogFunctionsFilter", "ScriptWorkspace:kCalcDialogFunctionsFilter" },
        { "Preferences", "MemOption", "Preferences:MemOption" },
        { "FavHostInfo\\", "Entry", "FavHostInfo::Entry" },
        { "Dialogs\\Page", "One\\Two", "Dialogs:Page:One:Two" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flat);
        ASSERT_TRUE(reg.Write(U(c.section), U(c.key), U("v")));
        auto v = Stored(c.flat);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->stringValue(), "v");
    }
    std::string flat;
    EXPECT_FALSE(XRegistry::MakeFlatKey(unistring(u"\xD800"), U("k"), flat)) << "an unpaired surrogate forms no key";
}

TEST_F(Registry, TextsRoundTripAndEmptyReadsAsMissing)
{
    const unistring def = U("fallback");
    unistring out;
    ASSERT_TRUE(reg.Write(U("Preferences"), U("UserName"), U("Zoë Ångström")));
    EXPECT_TRUE(reg.Read(U("Preferences"), U("UserName"), out, &def));
    EXPECT_EQ(out, U("Zoë Ångström"));

    size_t size = 0;
    EXPECT_TRUE(reg.ReadSize(U("Preferences"), U("UserName"), out, size));
    // For a value that is found, the size has one added to the length of the text. For one that is
    // not, it is the plain length of the default, 8 for "fallback", or 0 without a default.
    EXPECT_EQ(size, out.size() + 1);
    EXPECT_TRUE(reg.Exists(U("Preferences"), U("UserName")));

    // Writing an empty text succeeds, yet every way of asking afterwards treats the value as
    // absent and hands out the default.
    ASSERT_TRUE(reg.Write(U("Preferences"), U("NetworkName"), unistring()));
    EXPECT_FALSE(reg.Read(U("Preferences"), U("NetworkName"), out, &def));
    EXPECT_EQ(out, def);
    EXPECT_FALSE(reg.Exists(U("Preferences"), U("NetworkName")));
    EXPECT_FALSE(reg.ReadSize(U("Preferences"), U("NetworkName"), out, size, &def));
    EXPECT_EQ(size, def.size());
    EXPECT_FALSE(reg.ReadSize(U("Preferences"), U("Missing"), out, size));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(reg.Read(U("Preferences"), U("Missing"), out));
    EXPECT_TRUE(out.empty());
}

TEST_F(Registry, NumbersGoThroughTheSigned32BitForm)
{
    // Unsigned values keep their 32 bits but come back signed: 4294967295 reads as -1 and
    // 0x80000000 as INT32_MIN. The direct writes further down put in values that this form cannot
    // hold exactly, such as 2.5 and 2 to the power of 40.
    ASSERT_TRUE(reg.Write(U("N"), U("minus"), int32_t(-1)));
    ASSERT_TRUE(reg.Write(U("N"), U("max"), uint32_t(4294967295u)));
    ASSERT_TRUE(reg.Write(U("N"), U("big"), uint32_t(0x80000000u)));
    ASSERT_TRUE(reg.WriteToPList(U("N"), U("half"), CFPropertyValue::Real(2.5)));
    ASSERT_TRUE(reg.WriteToPList(U("N"), U("huge"), CFPropertyValue::Integer(int64_t(1) << 40)));
    ASSERT_TRUE(reg.WriteToPList(U("N"), U("whole"), CFPropertyValue::Real(7.0)));

    struct SignedCase {
        const char* key;
        bool found;
        int32_t value;
    } signedCases[] = {
        { "minus", true, -1 },
        { "max", true, -1 },
        { "big", true, INT32_MIN },
        { "half", true, 55 },  // inexact: keeps the default, still found
        { "huge", true, 55 },
        { "whole", true, 7 },
        { "missing", false, 55 },
    };
    for (const SignedCase& c : signedCases) {
        SCOPED_TRACE(c.key);
        // Starts at a value other than the default, so a 55 afterwards shows that the call wrote
        // it.
        int32_t out = 0;
        EXPECT_EQ(reg.Read(U("N"), U(c.key), out, 55), c.found);
        EXPECT_EQ(out, c.value);
    }

    // The unsigned read answers differently from the signed one. For 2.5 it gives 2 and returns
    // false, where the signed read gives the default and returns true. False here can thus mean
    // either inexact or missing.
    struct UnsignedCase {
        const char* key;
        bool exact;
        uint32_t value;
    } unsignedCases[] = {
        { "minus", true, 4294967295u },
        { "max", true, 4294967295u },
        { "half", false, 2 },  // the nearest value, reported inexact
        { "missing", false, 9 },
    };
    for (const UnsignedCase& c : unsignedCases) {
        SCOPED_TRACE(c.key);
        uint32_t out = 0;
        EXPECT_EQ(reg.Read(U("N"), U(c.key), out, 9u), c.exact);
        EXPECT_EQ(out, c.value);
    }
}

TEST_F(Registry, DeleteKeyRemovesEveryCaselessPrefixMatchAndStoresIt)
{
    // Each text is split at its first colon into section and key. The removal compares a plain
    // prefix without regard to case, so "dialogsX:" goes as well, although it is a section of its
    // own. "MyDialogs:" and "Preferences:Dialogs" hold the word only further in and stay.
    for (const char* k : { "Dialogs:Zero", "dialogsX", "DIALOGS:Viewer:One", "MyDialogs", "Preferences:Dialogs" }) {
        std::string section(k);
        ASSERT_TRUE(reg.WriteToPList(U(section.substr(0, section.find(':')).c_str()),
            U(section.find(':') == std::string::npos ? "" : section.substr(section.find(':') + 1).c_str()),
            CFPropertyValue::String("x")));
    }
    // The writes above stored "dialogsX:" and "MyDialogs:" for keys without a colon.
    EXPECT_TRUE(reg.DeleteKey(U("Dialogs")));
    EXPECT_FALSE(reg.DeleteKey(U("Dialogs"))) << "nothing left to match";

    // Dropping the state in memory makes the key list come from the file, which proves that the
    // removal was stored.
    CFPreferencesResetAll();
    auto keys = CFPreferencesCopyKeyList(kCFPreferencesCurrentApplication, kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
    EXPECT_EQ(keys, (std::vector<std::string> { "MyDialogs:", "Preferences:Dialogs" })) << "the removal reached the file";

    ASSERT_TRUE(reg.Write(U("Dialogs\\Page"), U("One"), U("1")));
    // The argument is flattened like a section in a write, so the lower-case backslash form finds
    // "Dialogs:Page:One".
    EXPECT_TRUE(reg.DeleteKey(U("dialogs\\page")));
    EXPECT_FALSE(reg.Exists(U("Dialogs\\Page"), U("One")));
}

// The older section is read first, so a choice written to the current one
// is kept only once the older copy is gone; the older section's other
// values stay for the workspace's own save.
TEST_F(Registry, TheFunctionFilterChoiceIsKeptOverAnOlderSection)
{
    EXPECT_EQ(FunctionFilterPreference::Read(), 0) << "nothing stored";
    ASSERT_TRUE(reg.Write(U("ScriptWorkspace"), U("kCalcDialogFunctionsFilter"), int32_t(0)));
    ASSERT_TRUE(reg.Write(U("ScriptingWorkspace"), U("kCalcDialogFunctionsFilter"), int32_t(4)));
    ASSERT_TRUE(reg.Write(U("ScriptingWorkspace"), U("kColorPurpose_Comment"), U("#00ff00")));
    // The current section holds 0 and the older one 4, so an answer of 1 can only come from the
    // older one.
    EXPECT_EQ(FunctionFilterPreference::Read(), 1) << "the older section first, as 0 or 1";

    FunctionFilterPreference::Write(0);
    EXPECT_EQ(FunctionFilterPreference::Read(), 0);
    EXPECT_FALSE(reg.Exists(U("ScriptingWorkspace"), U("kCalcDialogFunctionsFilter")));
    EXPECT_TRUE(reg.Exists(U("ScriptingWorkspace"), U("kColorPurpose_Comment")));

    // The value is brought to 0 or 1 on writing too: 7 is stored as 1. The -1 below would show up
    // if nothing had been stored.
    FunctionFilterPreference::Write(7);
    int32_t stored = -1;
    EXPECT_TRUE(reg.Read(U("ScriptWorkspace"), U("kCalcDialogFunctionsFilter"), stored, -1));
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(FunctionFilterPreference::Read(), 1);
}

TEST_F(Registry, EncipheredTextsRoundTripUnderTheInstallationKey)
{
    for (const char* text : { "cn=admin,dc=example", "pässwörd ✓ 密码", "" }) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(reg.WriteEncrypted(U("LDAPHostInfo"), U("LookupBitmap"), U(text)));
        // Filled beforehand so that the empty text proves something: unlike a plain empty value,
        // an enciphered one reads as found and replaces the content.
        unistring out = U("before");
        EXPECT_TRUE(reg.ReadEncrypted(U("LDAPHostInfo"), U("LookupBitmap"), out));
        EXPECT_EQ(out, U(text));
    }

    auto stored = Stored("LDAPHostInfo:LookupBitmap");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->stringValue().find_first_not_of("0123456789ABCDEF"), std::string::npos) << "hex text";
    EXPECT_EQ(stored->stringValue().find("admin"), std::string::npos);

    struct stat st {};
    ASSERT_EQ(stat(XPreferenceKey::FilePath().c_str(), &st), 0);
    // The mask strips the file type bits. What remains must be read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(XPreferenceKey::FilePath(), (dir / "RegistryTest.key").string());
}

TEST_F(Registry, ValuesThatCannotBeDecipheredReadAsFalseWithTheDefault)
{
    const unistring def = U("default");
    ASSERT_TRUE(reg.WriteEncrypted(U("LDAPHostInfo"), U("AttribBindings"), U("secret")));
    std::string good = Stored("LDAPHostInfo:AttribBindings")->stringValue();

    std::string flipped = good;
    // Replaces one hex digit with a different one, so the text stays well formed and just a single
    // cipher byte is wrong.
    flipped[30] = flipped[30] == 'A' ? 'B' : 'A';
    // The cases fail at different stages. "zz" and the lone "A" are not valid hex at all, while
    // the shortened text loses 8 digits, or 4 whole bytes, and "414243" decodes to three bytes
    // that were never enciphered.
    struct Case {
        const char* what;
        std::string stored;
    } cases[] = {
        { "a character that is no hex digit", good.substr(0, 10) + "zz" + good.substr(12) },
        { "a single digit", "A" },
        { "damaged cipher bytes", flipped },
        { "cut short", good.substr(0, good.size() - 8) },
        { "hex of plain bytes", "414243" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(reg.WriteToPList(U("LDAPHostInfo"), U("AttribBindings"), CFPropertyValue::String(c.stored)));
        unistring out = U("untouched");
        EXPECT_FALSE(reg.ReadEncrypted(U("LDAPHostInfo"), U("AttribBindings"), out, &def));
        EXPECT_EQ(out, def);
    }
    unistring out;
    EXPECT_FALSE(reg.ReadEncrypted(U("LDAPHostInfo"), U("Missing"), out, &def));
    EXPECT_EQ(out, def);

    // Another installation's key cannot read the value.
    ASSERT_TRUE(reg.WriteToPList(U("LDAPHostInfo"), U("AttribBindings"), CFPropertyValue::String(good)));
    // No reset is needed here: the setting takes effect on the next access. Clearing it again
    // brings back the first key, so the value becomes readable once more and the detour has not
    // touched the first key file.
    setenv("TN_PREFERENCES_KEY_FILE", (dir / "other.key").c_str(), 1);
    EXPECT_FALSE(reg.ReadEncrypted(U("LDAPHostInfo"), U("AttribBindings"), out, &def));
    EXPECT_TRUE(std::filesystem::exists(dir / "other.key")) << "the setting names the key file, made on first use";
    unsetenv("TN_PREFERENCES_KEY_FILE");
    EXPECT_TRUE(reg.ReadEncrypted(U("LDAPHostInfo"), U("AttribBindings"), out, &def));
    EXPECT_EQ(out, U("secret"));
}

TEST_F(Registry, DamagedKeyFileIsNotReplaced)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // write below looks for a key. Replacing the damaged key would make values enciphered under it
    // unreadable for good, hence the write has to fail and store nothing.
    std::ofstream(dir / "RegistryTest.key") << "not a key\n";
    EXPECT_FALSE(reg.WriteEncrypted(U("S"), U("K"), U("x")));
    EXPECT_EQ(FileText(dir / "RegistryTest.key"), "not a key\n");
    EXPECT_FALSE(reg.Exists(U("S"), U("K")));
}

TEST_F(Registry, AWriteThatCannotBeStoredReportsFalse)
{
    // A plain file stands where a folder is needed, so "file/sub" cannot be created whatever
    // rights the user running the tests has.
    std::ofstream(dir / "file") << "x";
    setenv("XDG_CONFIG_HOME", (dir / "file" / "sub").c_str(), 1);
    CFPreferencesResetAll();
    EXPECT_FALSE(reg.Write(U("Preferences"), U("UserName"), U("a")));
    EXPECT_FALSE(reg.Write(U("Preferences"), U("FileCacheSize"), int32_t(5)));
    EXPECT_FALSE(CFPreferencesCopyLastError(kCFPreferencesCurrentApplication).empty());
    EXPECT_FALSE(reg.WriteEncrypted(U("S"), U("K"), U("x"))) << "no key file can be made there either";
}

TEST_F(Registry, ChangesOfAnotherWriterAreKept)
{
    ASSERT_TRUE(reg.Write(U("A"), U("one"), U("1")));
    // Another process adds a key to the file.
    std::ofstream(dir / "RegistryTest.prefs", std::ios::app) << "B:two\ts\t2\n";
    // The store already holds its own entries in memory when the foreign line is appended. This
    // write has to take that line in; writing out only what it knew would lose it.
    ASSERT_TRUE(reg.Write(U("C"), U("three"), U("3")));
    std::string text = FileText(dir / "RegistryTest.prefs");
    EXPECT_NE(text.find("A:one\ts\t1\n"), std::string::npos);
    EXPECT_NE(text.find("B:two\ts\t2\n"), std::string::npos);
    EXPECT_NE(text.find("C:three\ts\t3\n"), std::string::npos);
}

TEST_F(Registry, DamagedFileIsKeptAsideAndItsGoodEntriesRead)
{
    const std::string damaged = "# preferences 1\nP:good\ts\tyes\nno tabs here\nP:num\ti\t12x\nP:esc\ts\tbad\\q\nP:n\ti\t42\n";
    std::ofstream(dir / "RegistryTest.prefs") << damaged;
    unistring out;
    EXPECT_TRUE(reg.Read(U("P"), U("good"), out));
    EXPECT_EQ(out, U("yes"));
    int32_t n = 0;
    EXPECT_TRUE(reg.Read(U("P"), U("n"), n, 0));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(reg.Read(U("P"), U("num"), n, 0));
    // The error names the first bad line, counted from 1 with the header included.
    EXPECT_NE(CFPreferencesCopyLastError(kCFPreferencesCurrentApplication).find("line 3"), std::string::npos);
    // The copy exists after reading alone, before a write replaces the file.
    EXPECT_EQ(FileText(dir / "RegistryTest.prefs.damaged"), damaged) << "nothing of the damaged file is lost";

    ASSERT_TRUE(reg.Write(U("P"), U("new"), U("v")));
    CFPreferencesResetAll();
    EXPECT_TRUE(reg.Read(U("P"), U("good"), out));
    EXPECT_TRUE(reg.Read(U("P"), U("new"), out));
    EXPECT_TRUE(CFPreferencesCopyLastError(kCFPreferencesCurrentApplication).empty()) << "the rewritten file is clean";
}

TEST_F(Registry, ValuesSurviveARestartOfTheProcess)
{
    // Tab and newline separate fields and entries in the file, so this text survives only if they
    // are escaped.
    ASSERT_TRUE(reg.Write(U("Preferences"), U("UserName"), U("Dr. Müller\tand\nline")));
    ASSERT_TRUE(reg.Write(U("Preferences"), U("FileCacheSize"), int32_t(-123456)));
    // Goes through the signed form, in which these bits are -65536, and must come back unchanged.
    ASSERT_TRUE(reg.Write(U("Preferences"), U("DGGuideState"), uint32_t(0xFFFF0000u)));
    ASSERT_TRUE(reg.WriteEncrypted(U("LDAPHostInfo"), U("AttribBindings"), U("pässword")));

    // A fresh store reading the file anew.
    CFPreferencesResetAll();
    XRegistry fresh;
    unistring text;
    EXPECT_TRUE(fresh.Read(U("Preferences"), U("UserName"), text));
    EXPECT_EQ(text, U("Dr. Müller\tand\nline"));

    // And a child process.
    std::string filter = "--gtest_filter=RegistryChild.ReadsWhatTheParentWrote";
    char* argv[] = { const_cast<char*>("child"), filter.data(), nullptr };
    // Has to be set before the spawn. Without it the child would skip its test and still exit with
    // 0, and the parent would take that for success.
    setenv("TN_REGISTRY_CHILD", "1", 1);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ);
    // Cleared before the first assertion that can leave the function, so the child's test is
    // skipped when it runs in this process.
    unsetenv("TN_REGISTRY_CHILD");
    ASSERT_EQ(rc, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status to read, so this check comes first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child read other values";
}

// Run by the test above in a child process.
TEST(RegistryChild, ReadsWhatTheParentWrote)
{
    // The child uses no fixture, because SetUp would point it at a new, empty folder. It keeps the
    // inherited folder and sets only the application ID itself.
    if (!std::getenv("TN_REGISTRY_CHILD"))
        GTEST_SKIP() << "runs only as the child of ValuesSurviveARestartOfTheProcess";
    CFPreferencesSetCurrentApplicationID("RegistryTest");
    XRegistry reg;
    unistring text;
    EXPECT_TRUE(reg.Read(U("Preferences"), U("UserName"), text));
    EXPECT_EQ(text, U("Dr. Müller\tand\nline"));
    int32_t n = 0;
    EXPECT_TRUE(reg.Read(U("Preferences"), U("FileCacheSize"), n, 0));
    EXPECT_EQ(n, -123456);
    uint32_t u = 0;
    EXPECT_TRUE(reg.Read(U("Preferences"), U("DGGuideState"), u, 0u));
    EXPECT_EQ(u, 0xFFFF0000u);
    EXPECT_TRUE(reg.ReadEncrypted(U("LDAPHostInfo"), U("AttribBindings"), text));
    EXPECT_EQ(text, U("pässword"));
}

TEST_F(Registry, StoreFileIsPrivateAndNoTemporaryFileStays)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(reg.Write(U("S"), U("k"), int32_t(i)));
    struct stat st {};
    ASSERT_EQ(stat((dir / "RegistryTest.prefs").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        // The lock file may stay beside the store; any other name would be a leftover of one of
        // the five writes.
        EXPECT_TRUE(name == "RegistryTest.prefs" || name == "RegistryTest.prefs.lock") << name;
    }
    // Five writes of one key leave a single entry with the last value, 4, below the header.
    EXPECT_EQ(FileText(dir / "RegistryTest.prefs"), "# preferences 1\nS:k\ti\t4\n");
}
