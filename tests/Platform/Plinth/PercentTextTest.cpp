/*
 * Pins percent decoding at two levels: one character to its hex value or -1, and a whole string to
 * its bytes or to nullopt.
 */
#include "Plinth/PercentText.h"

#include <gtest/gtest.h>

using Vireo::PercentText;

TEST(PercentText, HexDigitsOfEitherCaseAndNothingElse)
{
    EXPECT_EQ(PercentText::HexDigit(U'0'), 0);
    EXPECT_EQ(PercentText::HexDigit(U'9'), 9);
    EXPECT_EQ(PercentText::HexDigit(U'a'), 10);
    EXPECT_EQ(PercentText::HexDigit(U'F'), 15);
    // Most of these border the accepted ranges: '/' and ':' enclose the digits, '@' and 'G'
    // enclose A to F, '`' and 'g' enclose a to f.
    for (char32_t c : { U'g', U'G', U'/', U':', U'@', U'`', U' ', U'\0', char32_t(0xFF10) /* fullwidth 0 */ })
        EXPECT_EQ(PercentText::HexDigit(c), -1) << uint32_t(c);
}

TEST(PercentText, DecodesEscapesAndRefusesBrokenOnes)
{
    struct Row {
        std::string_view in;
        std::optional<std::string> out;
    };
    // An empty result and nullopt are different answers. "%%41" fails because the first percent
    // sign is followed by "%4", which is no hex pair.
    const Row rows[] = {
        { "", std::string() },
        { "plain", std::string("plain") },
        { "a%20b", std::string("a b") },
        { "%C3%bc", std::string("\xC3\xBC") },
        { "100%25", std::string("100%") },
        { "%00", std::string(1, '\0') },
        { "%", std::nullopt },
        { "ab%2", std::nullopt },
        { "%zz", std::nullopt },
        { "%2g", std::nullopt },
        { "%%41", std::nullopt },
    };
    for (const Row& row : rows)
        EXPECT_EQ(PercentText::Decode(row.in), row.out) << row.in;
}
