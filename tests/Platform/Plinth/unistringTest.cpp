/*
 * Covers conversion between UTF-8 and UTF-16, case mapping, caseless comparison and in-place
 * replacement.
 */
#include "Plinth/unistring.h"

#include <gtest/gtest.h>

using Vireo::unistring;

TEST(unistring, Utf8RoundTripKeepsEveryPlane)
{
    const std::string samples[] = { "", "plain", "Grüße", "日本語", "emoji \xF0\x9F\x98\x80 end", "a\0b" };
    for (const auto& s : samples) {
        unistring u = unistring::FromUTF8(s);
        EXPECT_EQ(u.ToUTF8(), s);
    }
    // The size counts UTF-16 units, so a character beyond the basic plane takes two.
    EXPECT_EQ(unistring::FromUTF8("\xF0\x9F\x98\x80").size(), 2u);
}

TEST(unistring, IllFormedUtf8BecomesReplacementCharacter)
{
    // The broken lead byte C3 is replaced by itself and the "(" after it survives.
    unistring u = unistring::FromUTF8("a\xC3(b\xFF");
    EXPECT_EQ(u.ToUTF8(), "a\xEF\xBF\xBD(b\xEF\xBF\xBD");
}

TEST(unistring, CaseMappingAndCaselessCompare)
{
    // Uppercasing can lengthen the text: six units become seven.
    EXPECT_EQ(unistring(u"straße").Uppercase(), unistring(u"STRASSE"));
    EXPECT_EQ(unistring(u"ÄÖÜ").Lowercase(), unistring(u"äöü"));
    EXPECT_EQ(Vireo::StringCaseCompare(u"Müller", u"MÜLLER"), 0);
    EXPECT_LT(Vireo::StringCaseCompare(u"apple", u"Banana"), 0);
}

TEST(unistring, ReplaceAllAndLineEnds)
{
    unistring u(u"a\r\nb\r\n\r\nc");
    u.ReduceCRLFtoCR();
    EXPECT_EQ(u, unistring(u"a\rb\r\rc"));
    unistring v(u"aaa");
    // Inserted text is not searched again, so three matches give six letters.
    EXPECT_EQ(v.ReplaceAll(u"a", u"aa"), 3u);
    EXPECT_EQ(v, unistring(u"aaaaaa"));
    EXPECT_EQ(v.ReplaceAll(u"", u"x"), 0u);
}
