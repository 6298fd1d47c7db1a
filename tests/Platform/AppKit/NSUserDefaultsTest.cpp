/*
 * Checks that user defaults written through one object are read back by another from a preferences
 * file, with their kinds, nesting and special characters intact. The fixture points the
 * configuration directory at a temporary one. CFPreferencesResetAll drops what is held in memory,
 * so calling it between writing and reading makes the second object depend on the file, as a new
 * process would.
 */
#include "AppKit/NSUserDefaults.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class NSUserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory is set before the reset, so that whatever is loaded afterwards comes from
        // the temporary one.
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        CFPreferencesResetAll();
    }
    // Runs before the fixture's members are destroyed, so nothing loaded from the directory is
    // held once it is gone.
    void TearDown() override { CFPreferencesResetAll(); }
    tn::test::TempDir dir;
};

TEST_F(NSUserDefaultsTest, ValuesSurviveAFreshProcessAndRegisteredOnesOnlyFillGaps)
{
    NSUserDefaults defaults("tn.test.defaults");
    ASSERT_TRUE(defaults.setStringForKey("12 34 500 400", "NSWindow Frame IDD_ABOUT"));
    ASSERT_TRUE(defaults.setIntegerForKey(-7, "Count"));
    ASSERT_TRUE(defaults.setBoolForKey(true, "Flag"));
    // Count is registered as 99 although -7 is stored; the stored value has to win. Font has no
    // stored value and falls back to the registered one.
    defaults.registerDefaults({ { "Count", CFPropertyValue::Integer(99) }, { "Font", CFPropertyValue::String("DejaVu Sans") } });
    EXPECT_TRUE(std::filesystem::exists(CFPreferencesFilePath("tn.test.defaults")));

    CFPreferencesResetAll();
    NSUserDefaults again("tn.test.defaults");
    again.registerDefaults({ { "Font", CFPropertyValue::String("DejaVu Sans") } });
    EXPECT_EQ(again.stringForKey("NSWindow Frame IDD_ABOUT"), "12 34 500 400");
    EXPECT_EQ(again.integerForKey("Count"), -7);
    EXPECT_TRUE(again.boolForKey("Flag"));
    EXPECT_EQ(again.stringForKey("Font"), "DejaVu Sans");
    // Wrong kinds and missing keys give the empty value.
    EXPECT_EQ(again.integerForKey("NSWindow Frame IDD_ABOUT"), 0);
    EXPECT_EQ(again.stringForKey("Count"), "");
    EXPECT_FALSE(again.objectForKey("Missing").has_value());
    // Font is missing from the list though it can be read: registered values are not among the
    // stored keys. The keys come sorted, not in the order they were set.
    EXPECT_EQ(again.allKeys(), (std::vector<std::string> { "Count", "Flag", "NSWindow Frame IDD_ABOUT" }));

    ASSERT_TRUE(again.removeObjectForKey("Count"));
    CFPreferencesResetAll();
    // A new object after a reset shows that the removal reached the file and not only the memory.
    EXPECT_FALSE(NSUserDefaults("tn.test.defaults").objectForKey("Count").has_value());
}

TEST_F(NSUserDefaultsTest, DictionariesNestAndADamagedOneLosesOnlyItsOwnLine)
{
    // Tab, backslash and line break are the characters that the file's own format uses, so they
    // come back only if they are escaped, here once more inside a nested dictionary.
    const std::map<std::string, CFPropertyValue> inner { { "tab\there", CFPropertyValue::String("a\\b\nc") },
        { "n", CFPropertyValue::Integer(-3) } };
    const CFPropertyValue outer = CFPropertyValue::Dictionary(
        { { "inner", CFPropertyValue::Dictionary(inner) }, { "size", CFPropertyValue::Real(10.5) }, { "on", CFPropertyValue::Boolean(true) } });
    {
        NSUserDefaults defaults("tn.test.dict");
        ASSERT_TRUE(defaults.setObjectForKey(outer, "Font"));
        ASSERT_TRUE(defaults.setIntegerForKey(4, "After"));
    }
    CFPreferencesResetAll();
    std::optional<CFPropertyValue> back = NSUserDefaults("tn.test.dict").objectForKey("Font");
    // Stops the test here if nothing came back, as the lines below dereference the value.
    ASSERT_TRUE(back && back->isDictionary());
    EXPECT_EQ(*back, outer);
    EXPECT_EQ(back->dictionaryValue().at("inner").dictionaryValue(), inner);
    EXPECT_EQ(NSUserDefaults("tn.test.dict").integerForKey("Font"), 0) << "a dictionary is no number";

    // A dictionary line whose inner lines are damaged is dropped; the
    // other lines of the file are still read.
    {
        std::ofstream out(CFPreferencesFilePath("tn.test.bad"), std::ios::binary);
        // A line holds key, kind and value with tabs between them. The doubled backslashes put the
        // inner line's tabs and break into the file as escapes, so Bad stays one line; its inner
        // entry has q where a kind belongs.
        out << "# preferences 1\nBad\td\tk\\tq\\t1\\n\nGood\ti\t7\n";
    }
    CFPreferencesResetAll();
    NSUserDefaults bad("tn.test.bad");
    EXPECT_FALSE(bad.objectForKey("Bad").has_value());
    EXPECT_EQ(bad.integerForKey("Good"), 7);
}

}
