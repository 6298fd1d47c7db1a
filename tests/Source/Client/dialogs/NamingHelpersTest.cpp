#include "app/GenPrefsType.h"
#include "dialogs/NamingHelpers.h"

#include <gtest/gtest.h>

using Vireo::unistring;

TEST(NamingHelpers, CleanNameKeepsInnerSpaces)
{
    unistring name(u"  Patient List  ");
    EXPECT_TRUE(CleanName(name));
    EXPECT_EQ(name.ToUTF8(), "Patient List");
    EXPECT_FALSE(CleanName(name));
    unistring spaces(u"   ");
    EXPECT_TRUE(CleanName(spaces));
    EXPECT_TRUE(spaces.empty());
}

TEST(NamingHelpers, SetParamTextReplacesTheFirstPlaceholder)
{
    struct Case { const char16_t* text; const char16_t* placeholder; const char* result; };
    const Case cases[] = {
        { u"Copy of ^1 (^1)", u"^1", "Copy of Invoices (^1)" },
        { u"no marker", u"^1", "no marker" },
        { u"^", u"^1", "^" },
    };
    for (const Case& c : cases) {
        unistring text(c.text);
        SetParamText(text, unistring(u"Invoices"), unistring(c.placeholder));
        EXPECT_EQ(text.ToUTF8(), c.result);
    }
}

// A copy's name never passes the length limit and never starts with a
// space, however short the limit.
TEST(NamingHelpers, ACopyNameFitsItsLimit)
{
    struct Case { const char16_t* name; int16_t limit; const char* result; };
    const Case cases[] = {
        { u"Invoices", 100, "Invoices Copy" },
        { u"Invoices", 10, "Invoi Copy" },
        { u"Ab cd", 8, "Ab Copy" },
        { u"Invoices", 6, "I Copy" },
        { u"Invoices", 5, "Invoi" },
        { u"Invoices", 3, "Inv" },
        { u"Invoices", 0, "" },
        { u"", 20, "Copy" },
    };
    for (const Case& c : cases) {
        const std::string made = MakeDupName(unistring(c.name), c.limit, nullptr, Vireo::KUnknown).ToUTF8();
        EXPECT_EQ(made, c.result) << c.limit;
        EXPECT_LE(made.size(), size_t(c.limit));
    }
}

TEST(NamingHelpers, KeysCountOnFromTheLast)
{
    uint64_t a = KeyGeneratorSingleton::Instance().GetNextKey();
    uint64_t b = KeyGeneratorSingleton::Instance().GetNextKey();
    EXPECT_GT(a, 1000000u);
    EXPECT_EQ(b, a + 1);
}

TEST(NamingHelpers, ThumbnailSides)
{
    NovaImageConstraint c;
    bool constrained = true;
    EXPECT_EQ(c.ConstrainThumbnailDimensions({ 8000, 5000 }, 0, constrained), (Vireo::CoordSize { 8000, 5000 }));
    EXPECT_FALSE(constrained);
    EXPECT_EQ(c.ConstrainThumbnailDimensions({ 10000, 5000 }, 0, constrained), (Vireo::CoordSize { 8192, 4096 }));
    EXPECT_TRUE(constrained);
    EXPECT_EQ(c.MaximumThumbnailDimensions(0), (Vireo::CoordSize { 8192, 8192 }));
}

TEST(NamingHelpers, PreferenceUserName)
{
    GenPrefsType prefs;
    prefs.userName = unistring(u"Front Desk");
    prefs.options = 0x0008;
    EXPECT_EQ(GetPreferenceUserName(&prefs).ToUTF8(), "Front Desk");
    prefs.options = 0;
    // Otherwise the account's name, which is the same with or without preferences.
    EXPECT_EQ(GetPreferenceUserName(&prefs), GetPreferenceUserName(nullptr));
}
