/*
 * Checks the font list bridge, first with the installed families and then with entries built by
 * hand, and the lookup of localized resource strings.
 */
#include "cocoa/TNFontListBridge.h"
#include "cocoa/TNLocalizedStringBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Bridges, FontListHasTheFamiliesWithTheirStylesAndSeparators)
{
    // Fontconfig reads this variable when it loads its configuration, so it is set before the
    // bridge is first asked for.
    setenv("FONTCONFIG_FILE", TN_SHELLFX_FONTS_CONF, 1);
    TNFontListBridge& bridge = TNFontListBridge::sharedBridge();
    ASSERT_FALSE(bridge.fontList().empty());
    bool sawSerif = false;
    for (const TNFontListBridge::Item& item : bridge.fontList()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(item.description.rfind("DejaVu", 0), 0u) << item.description;
        EXPECT_FALSE(item.styles.empty()) << item.description;
        sawSerif = sawSerif || item.description == "DejaVu Serif";
    }
    EXPECT_TRUE(sawSerif);

    Vireo::BaseFontMenuEntry recent, separator, plain;
    recent.familyName = u"A";
    recent.fontID = 5;
    recent.kind = Vireo::BaseFontMenuEntry::kRecent;
    recent.faces = { { u"Bold", 6 }, { u"Italic", 7 } };
    separator.kind = Vireo::BaseFontMenuEntry::kRecentSeparator;
    plain.familyName = u"B";
    plain.fontID = 9;
    // Replaces the list of the shared bridge. The separator keeps its place in the count, so the
    // plain family is at index 2 and 3 is the first index outside.
    bridge.rebuildFontList({ recent, separator, plain });
    ASSERT_EQ(bridge.fontList().size(), 3u);
    EXPECT_TRUE(bridge.fontList()[1].IsSeparator());
    ASSERT_NE(bridge.fontStyleListForIndex(0), nullptr);
    EXPECT_EQ(bridge.fontStyleListForIndex(0)->at(1).fontID, 7u);
    ASSERT_EQ(bridge.fontStyleListForIndex(2)->size(), 1u) << "a family without faces gets one style";
    // The single style made for a family without faces carries the family's own font ID.
    EXPECT_EQ(bridge.fontStyleListForIndex(2)->front().fontID, 9u);
    EXPECT_EQ(bridge.fontStyleListForIndex(3), nullptr);
    EXPECT_EQ(bridge.fontStyleListForIndex(TNFontListBridge::kNotFound), nullptr);
}

TEST(Bridges, LocalizedResourceStrings)
{
    EXPECT_EQ(TNLocalizedStringBridge::GetResStringIndexCleanupString(329, 3162, true)->UTF8String(), "Open");
    EXPECT_EQ(TNLocalizedStringBridge::GetResStringIndexCleanupString(329, 3162, false)->UTF8String(), "Open");
    EXPECT_EQ(TNLocalizedStringBridge::GetResStringIndexCleanupString(4000, 1, false)->UTF8String(), "");
}

} // namespace
