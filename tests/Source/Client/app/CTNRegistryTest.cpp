/*
 * Checks that preferences come back from CTNRegistry with the right values, defaults and
 * fallbacks. Most tests share a fixture that points the preference store at a temporary directory
 * and drops its in-memory values before and after each test. They seed raw values through reg by
 * section and name, read them through prefs or the global helpers, and look at the store itself
 * under the flat key Section:Name. The last test needs no store and checks a plain mapping.
 */
#include "app/CTNRegistry.h"
#include "scripts/ScriptingPreferences.h"

#include "framework/XRegistry.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using Vireo::QuadChar;
using Vireo::unistring;

namespace {

// The members are built before SetUp runs, so the constructors of reg and prefs run before the
// environment variable is changed.
class PrefsStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Moves the user's configuration directory into this test's temporary directory; the final
        // 1 replaces a value that the environment already has.
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        CFPreferencesSetCurrentApplicationID("PrefsStorageTest");
        // Drops values held in memory, not values already saved: the round-trip test calls it
        // midway and still reads its settings back.
        CFPreferencesResetAll();
    }
    void TearDown() override { CFPreferencesResetAll(); }

    // Takes the flat form, for example Preferences:RecentFile, and asks the store directly. That
    // tells a value that was never written from one that merely reads back as a default.
    bool Has(const std::string& flat)
    {
        return CFPreferencesCopyAppValue(flat, kCFPreferencesCurrentApplication).has_value();
    }

    // The order matters: prefs is built from reg, so reg has to come before it and be destroyed
    // after it.
    tn::test::TempDir dir;
    XRegistry reg;
    CTNRegistry prefs { reg };
};

}

TEST_F(PrefsStorage, GeneralPreferencesDefaultWhenNothingIsStored)
{
    // Two fields start with values that are not defaults, so a field that was set can be told from
    // one that was left alone: userName must come back empty, while noConfirmSaveTheme must stay
    // 7.
    GenPrefsType g;
    g.noConfirmSaveTheme = 7;
    g.userName = u"stale";
    GenPrefs2Type g2;
    prefs.ReadGenPref(CTNRegistry::kGeneral, g, g2);
    EXPECT_EQ(g.options, 2178);
    EXPECT_EQ(g.memOption, 0);
    EXPECT_TRUE(g.userName.empty());
    EXPECT_TRUE(g.networkName.empty());
    EXPECT_EQ(g.fileCacheSize, 131072);
    EXPECT_EQ(g2.recentFileLimit, 10);
    EXPECT_EQ(g.allowToUpdatePlugins, 1);
    EXPECT_EQ(g.useHardwareAcceleration, 1);
    EXPECT_EQ(g.noConfirmSaveTheme, 7) << "a missing value keeps what the record holds";
}

TEST_F(PrefsStorage, GeneralPreferencesRoundTripAndSurviveARestart)
{
    GenPrefsType g;
    // All 16 bits are set, the case where widening through a signed type would store -1 in place
    // of 65535.
    g.options = 0xFFFF;
    g.memOption = 3;
    g.userName = unistring::FromUTF8("Praxis Dr. Jäger");
    g.networkName = u"front-desk";
    g.fileCacheSize = 262144;
    g.allowToUpdatePlugins = 0;
    g.useHardwareAcceleration = 0;
    g.noConfirmSaveTheme = 1;
    // A negative limit shows that the number is stored and read back without being clamped.
    GenPrefs2Type g2 { -5 };
    ASSERT_TRUE(prefs.WriteGenPrefs(CTNRegistry::kGeneral, g, g2, g, g2));
    EXPECT_EQ(CFPreferencesCopyAppValue("Preferences:AppGenOptions", kCFPreferencesCurrentApplication)->integerValue(),
        65535) << "options are widened without sign extension";

    // Plays the part of a restart: with the memory emptied, and with a new CTNRegistry and new
    // records, the values can come only from what was saved.
    CFPreferencesResetAll();
    GenPrefsType r;
    GenPrefs2Type r2;
    CTNRegistry(reg).ReadGenPref(CTNRegistry::kGeneral, r, r2);
    EXPECT_EQ(r.options, 0xFFFF);
    EXPECT_EQ(r.memOption, 3);
    EXPECT_EQ(r.userName, g.userName);
    EXPECT_EQ(r.networkName, g.networkName);
    EXPECT_EQ(r.fileCacheSize, 262144);
    EXPECT_EQ(r2.recentFileLimit, -5);
    EXPECT_EQ(r.allowToUpdatePlugins, 0);
    EXPECT_EQ(r.useHardwareAcceleration, 0);
    EXPECT_EQ(r.noConfirmSaveTheme, 1);
}

TEST_F(PrefsStorage, KindsChooseWhatIsWritten)
{
    GenPrefsType g;
    g.options = 0x2000;
    GenPrefs2Type g2 { 4 };
    EXPECT_TRUE(prefs.WriteGenPrefs(CTNRegistry::kGeneralOptionsOnly, g, g2, g, g2));
    EXPECT_TRUE(Has("Preferences:AppGenOptions"));
    EXPECT_FALSE(Has("Preferences:RecentFile"));
    // Both writes are refused: 3 is not a kind that can be written, and kPlugIns needs the
    // optional list that is left out here.
    EXPECT_FALSE(prefs.WriteGenPrefs(3, g, g2, g, g2));
    EXPECT_FALSE(prefs.WriteGenPrefs(CTNRegistry::kPlugIns, g, g2, g, g2)) << "no list given";

    GenPrefsType r;
    // Differs from the default of 2178, so a read that filled in defaults for an unknown kind
    // would be noticed.
    r.options = 1;
    GenPrefs2Type r2;
    prefs.ReadGenPref(5, r, r2);
    EXPECT_EQ(r.options, 1) << "other kinds read nothing";
}

TEST_F(PrefsStorage, CacheSizeIsBoundedButTheRecordKeepsTheStoredValue)
{
    // 999999 passes through, while 1000000 and -1 both give 131072. A value out of range is thus
    // replaced by the default, not cut to the nearest bound.
    struct Case {
        int32_t stored;
        uint32_t cache;
    } cases[] = { { 999999, 999999 }, { 1000000, 131072 }, { -1, 131072 }, { 4096, 4096 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(reg.Write(u"Preferences", u"FileCacheSize", c.stored));
        EXPECT_EQ(GetCacheSize(), c.cache);
        // GetCacheSize also fills the global record, and with the raw number: for a stored -1 it
        // returns 131072 but leaves -1 here.
        EXPECT_EQ(gGenPrefs.fileCacheSize, c.stored);
    }
    // The loop stored nothing but FileCacheSize, so these two fields have to come from the
    // defaults.
    GetPreferences(0);
    EXPECT_EQ(gGenPrefs.options, 2178);
    EXPECT_EQ(gGenPrefs2.recentFileLimit, 10);
}

TEST_F(PrefsStorage, DisabledPlugInsAreStoredAsOneText)
{
    const std::vector<QuadChar> defaults(std::begin(CTNRegistry::kDefaultDisabledPlugIns),
        std::end(CTNRegistry::kDefaultDisabledPlugIns));
    // The text is a $ followed by four characters for each id. $ABCDEF gives ABCD, and the
    // incomplete EF is dropped; $ alone is a valid empty list; ABCD without the $ is not accepted
    // and gives the defaults.
    struct Case {
        const char16_t* stored; // null: missing
        std::vector<QuadChar> ids;
    } cases[] = {
        { nullptr, defaults },
        { u"$", {} },
        { u"$ABCDEF", { QuadChar('A', 'B', 'C', 'D') } },
        { u"$ABCDWXYZ", { QuadChar('A', 'B', 'C', 'D'), QuadChar('W', 'X', 'Y', 'Z') } },
        { u"ABCD", defaults },
        { u"", defaults },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? unistring(c.stored).ToUTF8() : "missing");
        // The missing case writes nothing and so has to run first, since each later case leaves
        // its text in the store.
        if (c.stored) {
            ASSERT_TRUE(reg.Write(u"PlugInPref", u"DisablePlugIn", unistring(c.stored)));
        }
        // The list starts with an entry so that a read that appends instead of replacing fails,
        // most plainly for $, where the result must be empty.
        std::vector<QuadChar> ids { QuadChar(1) };
        GenPrefsType g;
        GenPrefs2Type g2;
        prefs.ReadGenPref(CTNRegistry::kPlugIns, g, g2, &ids);
        EXPECT_EQ(ids, c.ids);
    }

    std::vector<QuadChar> ids { QuadChar('T', 'N', 'X', '1'), QuadChar('a', 'b', 'c', 'd') };
    GenPrefsType g;
    GenPrefs2Type g2;
    ASSERT_TRUE(prefs.WriteGenPrefs(CTNRegistry::kPlugIns, g, g2, g, g2, &ids));
    unistring text;
    reg.Read(u"PlugInPref", u"DisablePlugIn", text);
    EXPECT_EQ(text, unistring(u"$TNX1abcd"));
    std::vector<QuadChar> back;
    prefs.ReadPlugInPrefs(back);
    EXPECT_EQ(back, ids);
    // back still holds two ids here, so the next read must clear it. The empty list must also be
    // stored as such, because a missing value would bring the defaults back.
    ASSERT_TRUE(prefs.WritePlugInPrefs({}));
    prefs.ReadPlugInPrefs(back);
    EXPECT_TRUE(back.empty()) << "an empty list stays empty";
}

TEST_F(PrefsStorage, DeviceGuidesAndGettingStarted)
{
    // The 9s are overwritten even when nothing is stored: the state becomes 0 and both sizes
    // become -1.
    uint32_t state = 9;
    int32_t w = 9, h = 9;
    prefs.ReadDeviceGuidePref(state, w, h);
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    // Has the top bit set, to show that the state keeps all 32 bits. No height is written, so it
    // still reads as -1 next to the stored width.
    ASSERT_TRUE(reg.Write(u"Preferences", u"DGGuideState", uint32_t(0x80000001u)));
    ASSERT_TRUE(reg.Write(u"Preferences", u"DGCustomWidth", int32_t(768)));
    prefs.ReadDeviceGuidePref(state, w, h);
    EXPECT_EQ(state, 0x80000001u);
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, -1);

    EXPECT_TRUE(PREFS_GettingStartedState());
    // A stored 1 gives false but a stored 2 gives true, so the test is for the number 1 and not
    // for any non-zero value.
    struct Case {
        int32_t stored;
        bool state;
    } cases[] = { { 1, false }, { 0, true }, { 2, true } };
    for (const Case& c : cases) {
        ASSERT_TRUE(reg.Write(u"Preferences", u"Launched Getting Started", c.stored));
        EXPECT_EQ(PREFS_GettingStartedState(), c.state) << c.stored;
    }
}

TEST_F(PrefsStorage, ScriptWorkspacePreferencesMoveFromTheOlderSection)
{
    // ScriptingWorkspace is the older section and ScriptWorkspace the current one. The seeds are
    // split between them, so one read has to draw on both.
    ASSERT_TRUE(reg.Write(u"ScriptingWorkspace", u"kColorPurpose_Comment", u"#00ff00"));
    ASSERT_TRUE(reg.Write(u"ScriptWorkspace", u"kColorPurpose_Problem", u"rgba(255,0,0,1)"));
    ASSERT_TRUE(reg.Write(u"ScriptWorkspace", u"kColorPurpose_Disabled", u"not a colour"));
    ASSERT_TRUE(reg.Write(u"ScriptingWorkspace", u"kCalcDialogFunctionsFilter", int32_t(4)));
    ASSERT_TRUE(reg.Write(u"ScriptWorkspace", u"kNewlyCreatedScriptsInScriptsMenu", int32_t(0)));

    ScriptingPreferences p;
    Vireo::TNStyle::Color untouched { 0.5f, 0.5f, 0.5f, 1 };
    p.scriptFlowColor = untouched;
    p.disabledColor = untouched;
    EXPECT_TRUE(prefs.ReadScriptingPreferences(p));
    EXPECT_EQ(p.commentColor, (Vireo::TNStyle::Color { 0, 1, 0, 1 }));
    EXPECT_EQ(p.problemColor, (Vireo::TNStyle::Color { 1, 0, 0, 1 })) << "falls back to the current section";
    EXPECT_EQ(p.scriptFlowColor, untouched) << "missing: unchanged";
    EXPECT_EQ(p.disabledColor, untouched) << "unparseable: unchanged";
    EXPECT_EQ(p.calcDialogFunctionsFilter, 4);
    EXPECT_EQ(p.newlyCreatedScriptsInScriptsMenu, 0);
    Vireo::TNStyle::Color c = untouched;
    EXPECT_FALSE(prefs.ReadTNColor(u"ScriptingWorkspace", u"kColorPurpose_Disabled", c));

    // Saving writes to the current section and clears the older one. The comment colour was seeded
    // only in the older section, so finding it in the current one below proves the move.
    ASSERT_TRUE(prefs.WriteScriptingPreferences(p));
    auto keys = CFPreferencesCopyKeyList(kCFPreferencesCurrentApplication, kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
    // With position 0, rfind can match only at the start of the key, which makes this a prefix
    // test.
    for (const std::string& k : keys)
        EXPECT_NE(k.rfind("ScriptingWorkspace:", 0), 0u) << k << " is left in the older section";
    EXPECT_TRUE(Has("ScriptWorkspace:kColorPurpose_Comment"));
    EXPECT_TRUE(Has("ScriptWorkspace:kCalcDialogFunctionsFilter"));

    ScriptingPreferences again;
    prefs.ReadScriptingPreferences(again);
    EXPECT_EQ(again.commentColor, p.commentColor);
    EXPECT_EQ(again.calcDialogFunctionsFilter, 4);
}

TEST(PrefsStartUp, MemoryOptionFlushDelays)
{
    // Options 1 to 4 have a delay; 0, the first number past the range and 255, the largest that
    // fits the type, all give 0.
    struct Case {
        uint8_t option;
        int32_t delay;
    } cases[] = { { 0, 0 }, { 1, 600 }, { 2, 900 }, { 3, 1800 }, { 4, 3600 }, { 5, 0 }, { 255, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(MemOptionFlushDelay(c.option), c.delay) << int(c.option);
}
