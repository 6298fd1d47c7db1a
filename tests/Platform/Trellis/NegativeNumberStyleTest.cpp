// Negative numbers in each negative style, as entered and formatted, and
// the style kept through the layout format's number text.
#include "Trellis/ApplyFormat.h"
#include "Trellis/ExtendedAttrs.h"

#include <gtest/gtest.h>

namespace {

using N = Vireo::TNumericStyle;
namespace AF = Vireo::ApplyFormat;

// Takes -123 along three ways, as text, as a number and through FormatNumber directly, and expects
// the same result from each.
TEST(NegativeNumberStyle, EachStyleDrawsTheSignItsWay)
{
    // The entered column is the result without format flags, the decimal column the result for
    // -1234.5 with separators and fixed decimals.
    const struct {
        uint8_t style;
        const char16_t* entered;
        const char16_t* decimal;
    } cases[] = {
        { AF::kLeadingMinus, u"-123", u"-1,234.50" },
        { AF::kTrailingMinus, u"123-", u"1,234.50-" },
        { AF::kParentheses, u"(123)", u"(1,234.50)" },
        { AF::kAngleBrackets, u"<123>", u"<1,234.50>" },
        { AF::kTrailingTriangle, u"123▲", u"1,234.50▲" },
        { AF::kLeadingTriangle, u"▲123", u"▲1,234.50" },
        { 9, u"-123", u"-1,234.50" }, // unknown: a plain minus
    };
    const Vireo::DBLocale locale;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        N asEntered;
        // With no flags the digits stay as they were entered and only the sign is drawn anew: -123
        // becomes (123) in parentheses.
        asEntered.flags = 0;
        asEntered.negativeStyle = c.style;
        EXPECT_EQ(AF::ApplyNumFormat(locale, Vireo::DBData::Text(u"-123"), asEntered), Vireo::unistring(c.entered));
        EXPECT_EQ(AF::ApplyNumFormat(locale, Vireo::DBData::Number(-123), asEntered), Vireo::unistring(c.entered));
        EXPECT_EQ(AF::FormatNumber(-123, asEntered, locale), Vireo::unistring(c.entered));
        N decimal = asEntered;
        // Gives -1234.5 its separator and a second decimal, as in (1,234.50). The two places are
        // the type's default, as no count is set here.
        decimal.flags = N::kDecimal | N::kFixedDecimals | N::kThousandsSeparator;
        EXPECT_EQ(AF::ApplyNumFormat(locale, Vireo::DBData::Number(-1234.5), decimal), Vireo::unistring(c.decimal));
        // Positive numbers and texts without a sign keep their digits.
        EXPECT_EQ(AF::ApplyNumFormat(locale, Vireo::DBData::Text(u"123"), asEntered), Vireo::unistring(u"123"));
        EXPECT_EQ(AF::FormatNumber(1234.5, decimal, locale), Vireo::unistring(u"1,234.50"));
    }
    N asEntered;
    asEntered.flags = 0;
    asEntered.negativeStyle = AF::kParentheses;
    // A lone minus is no negative number; treated as one it would come out as an empty pair of
    // parentheses.
    EXPECT_EQ(AF::ApplyNumFormat(locale, Vireo::DBData::Text(u"-"), asEntered), Vireo::unistring(u"-")) << "no digits";
}

TEST(NegativeNumberStyle, TheLayoutFormatKeepsEveryStyle)
{
    // The bound is included, so the last style is tested as well.
    for (uint8_t style = 0; style <= AF::kLastNegativeStyle; ++style) {
        Vireo::BaseExtendedAttrs written;
        written.number.negativeStyle = style;
        written.number.flags = N::kDecimal;
        Vireo::BaseExtendedAttrs read;
        ASSERT_TRUE(read.DecodeNumber(written.EncodeNumber())) << int(style);
        EXPECT_EQ(read.number.negativeStyle, style);
    }
    Vireo::BaseExtendedAttrs beyond;
    // One past the last style. The encoded text is refused by DecodeNumber, and the style in read
    // is still its default.
    beyond.number.negativeStyle = AF::kLastNegativeStyle + 1;
    beyond.number.flags = N::kDecimal;
    Vireo::BaseExtendedAttrs read;
    EXPECT_FALSE(read.DecodeNumber(beyond.EncodeNumber()));
    EXPECT_EQ(read.number.negativeStyle, AF::kLeadingMinus) << "left as it was";
}

}
