/*
 * Tests the font menu's layout and its list of recent fonts. The fixture gives the menu class a
 * family source and a preference store, both class-wide, and the tests then build menus, add fonts
 * and compare the native item titles with the recent list. The first three tests use real fonts
 * through Fontconfig; the last swaps in a made-up source of seven families, so that the limit of
 * five can be reached with known IDs.
 */
#include "framework/XFontMenu.h"
#include "framework/XRegistry.h"

#include "AppKit/CFPreferences.h"
#include "AppKit/NSMenu.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using Vireo::unistring;

namespace {

// A font menu over the pinned DejaVu fonts, its recent fonts kept in a
// private preference folder.
class FontMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment is set before the family source is made, since Fontconfig picks its
        // configuration file from this variable when it initialises.
        setenv("FONTCONFIG_FILE", TN_SHELLFX_FONTS_CONF, 1);
        setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
        CFPreferencesSetCurrentApplicationID("FontMenuTest");
        // Clears values under this application ID, so a recent list from an earlier test cannot
        // change the expected order.
        CFPreferencesResetAll();
        m_source = std::make_shared<XFontconfigFamilySource>();
        XFontMenu::SetFamilySource(m_source);
        XFontMenu::SetRecentFontStore(&m_store);
    }
    void TearDown() override
    {
        // XFontMenu was given the address of a fixture member, which dies with the fixture, so the
        // class-wide pointer is cleared here.
        XFontMenu::SetRecentFontStore(nullptr);
        XFontMenu::SetFamilySource(nullptr);
        CFPreferencesResetAll();
    }

    // Creates the menu through the class name, as a resource would, and checks the resulting type.
    // The helper returns a value, so it can't use ASSERT; callers test the result for null and
    // must call Destroy on the menu themselves.
    XFontMenu* Make()
    {
        XMenu* menu = XMenu::Create(18, u"Font", "XFontMenu");
        auto* font = MAC_DYNAMIC_DOWNCAST(XFontMenu, menu);
        EXPECT_NE(font, nullptr);
        return font;
    }
    // Looks the name up in m_source, so the ID fits the menu only while that source is the one
    // installed.
    Vireo::FontMenuFontID Id(const char* family) { return m_source->FamilyToID(unistring::FromUTF8(family)); }
    // Flattens the native menu into strings with "-" for a separator, so positions in the result
    // equal item positions in the menu.
    std::vector<std::string> Titles(XFontMenu& menu)
    {
        std::vector<std::string> out;
        for (const auto& item : menu.GetNativeMenu()->itemArray())
            out.push_back(item->isSeparatorItem() ? "-" : item->title());
        return out;
    }
    std::vector<std::string> RecentNames(XFontMenu& menu)
    {
        std::vector<std::string> out;
        for (Vireo::FontMenuFontID id : menu.GetRecentFonts())
            out.push_back(m_source->FamilyName(id).ToUTF8());
        return out;
    }

    tn::test::TempDir m_dir;
    XRegistry m_store;
    std::shared_ptr<XFontconfigFamilySource> m_source;
};

TEST_F(FontMenu, ListsTheFamiliesWithTheRecentOnesFirst)
{
    XFontMenu* menu = Make();
    ASSERT_TRUE(menu);
    menu->Rebuild(nullptr);
    std::vector<std::string> titles = Titles(*menu);
    // Five is the least possible: one recent font, the separator and the three DejaVu families
    // checked below.
    ASSERT_GE(titles.size(), 5u);
    EXPECT_EQ(titles[0], "DejaVu Sans") << "the default font when none was chosen";
    EXPECT_EQ(titles[1], "-");
    // Skips the recent font and the separator. DejaVu Sans therefore appears twice in the menu,
    // once at the top and once among the families.
    std::vector<std::string> families(titles.begin() + 2, titles.end());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    for (const char* f : { "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif" })
        EXPECT_NE(std::find(families.begin(), families.end(), f), families.end()) << f;
    for (const std::string& f : families)
        EXPECT_EQ(f.rfind("DejaVu", 0), 0u) << "only the pinned folder is seen: " << f;

    // A family of several faces holds them in a sub-menu of their own.
    auto serif = std::find(titles.begin() + 2, titles.end(), "DejaVu Serif") - titles.begin();
    // The search starts at item 2 so that a recent entry can't match, but the index is counted
    // from the start of the titles and fits itemAtIndex directly.
    NSMenuItem* item = menu->GetNativeMenu()->itemAtIndex(serif);
    ASSERT_TRUE(item->hasSubmenu());
    EXPECT_GE(item->submenu()->numberOfItems(), 4);
    // A family item's tag is the command base plus the font ID, which lets a chosen command be
    // turned back into a font.
    EXPECT_EQ(unsigned(item->tag()), XFontMenu::kFontCmdBase + Id("DejaVu Serif"));
    EXPECT_EQ(unsigned(menu->GetNativeMenu()->itemAtIndex(1)->tag()), XFontMenu::kRecentSeparatorCmd);
    menu->Destroy();
}

TEST_F(FontMenu, RecentFontsMoveToTheFrontAndKeepFive)
{
    XFontMenu* menu = Make();
    ASSERT_TRUE(menu);
    menu->Rebuild(nullptr);
    // The counters are compared with values taken after the first rebuild, so the test doesn't
    // depend on how many rebuilds that took.
    unsigned full = menu->GetFullRebuildCount();

    menu->AddToRecent(Id("DejaVu Serif"));
    // DejaVu Sans is already in the list as the default font, so one addition gives two entries
    // and moves the separator from item 1 to item 2.
    EXPECT_EQ(RecentNames(*menu), (std::vector<std::string> { "DejaVu Serif", "DejaVu Sans" }));
    EXPECT_EQ(Titles(*menu)[0], "DejaVu Serif");
    EXPECT_EQ(Titles(*menu)[2], "-");
    EXPECT_EQ(menu->GetFullRebuildCount(), full) << "only the recent section was replaced";
    unsigned top = menu->GetTopRebuildCount();

    // The font is already at the front, so neither the addition nor the extra Rebuild has anything
    // to replace.
    menu->AddToRecent(Id("DejaVu Serif"));
    menu->Rebuild(nullptr);
    EXPECT_EQ(menu->GetTopRebuildCount(), top) << "nothing changed, no native item is touched";
    EXPECT_EQ(menu->GetFullRebuildCount(), full);

    menu->Destroy();
}

TEST_F(FontMenu, RecentFontsAreKeptAcrossSessions)
{
    XFontMenu* menu = Make();
    ASSERT_TRUE(menu);
    menu->Rebuild(nullptr);
    menu->AddToRecent(Id("DejaVu Sans Mono"));
    menu->AddToRecent(Id("DejaVu Serif"));
    menu->Destroy();

    // Slots are numbered from the newest font: Serif was added last and takes Font00, while the
    // default Sans, there before both, has moved to Font02.
    unistring slot0, slot1, slot2;
    m_store.Read(u"Recent Font List", u"Font00", slot0);
    m_store.Read(u"Recent Font List", u"Font01", slot1);
    m_store.Read(u"Recent Font List", u"Font02", slot2);
    EXPECT_EQ(slot0.ToUTF8(), "DejaVu Serif");
    EXPECT_EQ(slot1.ToUTF8(), "DejaVu Sans Mono");
    EXPECT_EQ(slot2.ToUTF8(), "DejaVu Sans");

    // A family no longer installed is skipped.
    m_store.Write(u"Recent Font List", u"Font01", u"No Such Family");
    XFontMenu* again = Make();
    ASSERT_TRUE(again);
    again->Rebuild(nullptr);
    // Font01 held Sans Mono and now names an unknown family; the remaining two close up without
    // leaving a gap.
    EXPECT_EQ(RecentNames(*again), (std::vector<std::string> { "DejaVu Serif", "DejaVu Sans" }));
    EXPECT_EQ(Titles(*again)[0], "DejaVu Serif");
    again->Destroy();
}

// Seven single-face families, enough to overflow the recent list.
class SevenFamilies : public XFontFamilySource {
public:
    std::vector<Vireo::BaseFontMenuEntry> BuildFamilies() override
    {
        std::vector<Vireo::BaseFontMenuEntry> list;
        for (Vireo::FontMenuFontID id = 1; id <= 7; ++id) {
            Vireo::BaseFontMenuEntry e;
            e.familyName = FamilyName(id);
            e.displayName = e.familyName;
            e.fontID = id;
            // Face IDs are the family ID plus 100, so 104 is the one face of family 4.
            e.faces.push_back({ u"Regular", 100 + id });
            list.push_back(e);
        }
        return list;
    }
    Vireo::FontMenuFontID FamilyToID(const unistring& family) override
    {
        std::string f = family.ToUTF8();
        // "Family4" has seven characters and its digit at index 6 gives 4. Another length or
        // prefix gives 0, which no family here uses.
        return f.size() == 7 && f.rfind("Family", 0) == 0 ? Vireo::FontMenuFontID(f[6] - '0') : 0;
    }
    unistring FamilyName(Vireo::FontMenuFontID id) override
    {
        return unistring::FromUTF8("Family" + std::to_string(id));
    }
    Vireo::FontMenuFontID DefaultFont() override { return 1; }
};

TEST_F(FontMenu, ASixthDistinctFontDropsTheOldest)
{
    // Replaces the source set by the fixture. m_source still points to the Fontconfig one, so this
    // test works with bare IDs and leaves Id and RecentNames alone.
    XFontMenu::SetFamilySource(std::make_shared<SevenFamilies>());
    XFontMenu* menu = Make();
    ASSERT_TRUE(menu);
    for (Vireo::FontMenuFontID id : { 2, 3, 4, 5, 6 })
        menu->AddToRecent(id);
    // The newest comes first, and the default font 1 is not among the five.
    EXPECT_EQ(menu->GetRecentFonts(), (std::vector<Vireo::FontMenuFontID> { 6, 5, 4, 3, 2 }));
    menu->AddToRecent(4);
    EXPECT_EQ(menu->GetRecentFonts(), (std::vector<Vireo::FontMenuFontID> { 4, 6, 5, 3, 2 })) << "moved, not repeated";
    // 104 resolves to family 4, which is already at the front, so the order stays.
    menu->AddToRecent(104);
    EXPECT_EQ(menu->GetRecentFonts(), (std::vector<Vireo::FontMenuFontID> { 4, 6, 5, 3, 2 })) << "its face is the same";
    menu->AddToRecent(99);
    EXPECT_EQ(menu->GetRecentFonts().size(), 5u) << "an unknown font changes nothing";
    std::vector<std::string> titles = Titles(*menu);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 6),
        (std::vector<std::string> { "Family4", "Family6", "Family5", "Family3", "Family2", "-" }));
    // Five recent fonts and the separator make 6 items, followed by the 7 families.
    EXPECT_EQ(titles.size(), 6u + 7u);
    menu->Destroy();
}

} // namespace
