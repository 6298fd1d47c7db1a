/*
 * Checks a scripting preferences model against a preference store that starts out empty in each
 * test. One test reads the model before and after loading, the other saves from one model and
 * loads into a second. The fixture clears the store on both sides of a test, so a value seen by
 * the second model must have gone through Save and Load.
 */
#include "app/CTNRegistry.h"
#include "scripts/TNScriptingPreferencesModel.h"

#include "AppKit/CFPreferences.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using Vireo::TNStyle;

namespace {

class ScriptingPrefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
        CFPreferencesSetCurrentApplicationID("ScriptingPrefsTest");
        CFPreferencesResetAll();
    }
    void TearDown() override { CFPreferencesResetAll(); }

    // The store keeps 8-bit channels.
    static bool Near(const TNStyle::Color& a, const TNStyle::Color& b)
    {
        // The tolerance is wider than one 8-bit step, which is 1/255 or about 0.004: a channel of
        // 0.5 kept as 128 comes back as 0.502 and still counts as equal.
        return std::fabs(a.red - b.red) < 0.01f && std::fabs(a.green - b.green) < 0.01f
            && std::fabs(a.blue - b.blue) < 0.01f && std::fabs(a.alpha - b.alpha) < 0.01f;
    }

    tn::test::TempDir dir;
};

TEST_F(ScriptingPrefs, AnEmptyStoreGivesTheDefaults)
{
    TNScriptingPreferencesModel model;
    EXPECT_EQ(model.GetColor(kColorPurpose_Comment), TNStyle::kDefaultColor) << "before Load";
    model.Load();
    // Indexed by purpose, so the rows must stay in the order of the purpose values. The comparison
    // is exact because nothing was read from the store.
    const TNStyle::Color want[] = { { 0.1f, 0.51f, 0.875f, 1 }, { 0, 0.6f, 0, 1 }, { 0.6f, 0.6f, 0.6f, 1 },
        { 0.6f, 0.6f, 0.6f, 1 }, { 0.6f, 0, 0.6f, 1 }, { 0, 0, 0, 1 }, { 0.9f, 0, 0, 1 } };
    for (int purpose = 0; purpose < kColorPurposeCount; ++purpose)
        EXPECT_EQ(model.GetColor(purpose), want[purpose]) << purpose;
    EXPECT_EQ(model.GetDefaultFunctionsFilter(), 0);
    EXPECT_EQ(model.ScriptsInMenuByDefault(), 1);
}

TEST_F(ScriptingPrefs, SavedValuesComeBackAndOutOfRangePurposesAreIgnored)
{
    TNScriptingPreferencesModel model;
    model.Load();
    const TNStyle::Color orange { 1, 0.5f, 0, 1 };
    model.SetColor(kColorPurpose_Problem, orange);
    // The defaults above have seven entries, 0 to 6, so 7 is the first index past the end and -1
    // the last one before the start.
    model.SetColor(7, { 0, 0, 1, 1 });
    model.SetColor(-1, { 0, 0, 1, 1 });
    EXPECT_EQ(model.GetColor(7), TNStyle::kDefaultColor);
    EXPECT_EQ(model.GetColor(-1), TNStyle::kDefaultColor);
    // The setter returns the value it kept: 5 becomes 1, and 1 is also what the second model
    // loads.
    EXPECT_EQ(model.SetDefaultFunctionsFilter(5), 1);
    model.SetScriptsInMenuByDefault(0);
    model.Save();

    TNScriptingPreferencesModel reread;
    reread.Load();
    EXPECT_TRUE(Near(reread.GetColor(kColorPurpose_Problem), orange));
    EXPECT_TRUE(Near(reread.GetColor(kColorPurpose_Comment), { 0, 0.6f, 0, 1 })) << "untouched keeps its default";
    EXPECT_EQ(reread.GetDefaultFunctionsFilter(), 1);
    EXPECT_EQ(reread.ScriptsInMenuByDefault(), 0);

    reread.ResetColorsToDefault();
    EXPECT_EQ(reread.GetColor(kColorPurpose_Problem), (TNStyle::Color { 0.9f, 0, 0, 1 }));
    EXPECT_EQ(reread.PickColor(orange), orange);
}

} // namespace
