#include "Plinth/UTF8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    std::string bytes;
    bool wellFormed;
    const char* what;
};

TEST(UTF8Text, WellFormedOnlyAsTheStandardSays)
{
    const Utf8Case cases[] = {
        { "", true, "empty" },
        { "plain ASCII", true, "ASCII" },
        { "M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x98\x80", true, "two, three and four bytes" },
        { "\xF4\x8F\xBF\xBF", true, "U+10FFFF" },
        { "\xED\x9F\xBF", true, "U+D7FF, below the surrogates" },
        { "\xC0\xAF", false, "overlong slash" },
        { "\xE0\x80\xAF", false, "overlong in three bytes" },
        { "\xF0\x80\x80\xAF", false, "overlong in four bytes" },
        { "\xED\xA0\x80", false, "a high surrogate" },
        { "\xED\xBF\xBF", false, "a low surrogate" },
        { "\xF4\x90\x80\x80", false, "past U+10FFFF" },
        { "\xF8\x88\x80\x80\x80", false, "five bytes" },
        { "\x80", false, "a lone continuation byte" },
        { "ab\xC3", false, "cut after the lead byte" },
        { "ab\xE2\x82", false, "cut inside" },
        { "\xC3\x28", false, "a lead byte before ASCII" },
        { "Mac \x8A", false, "Mac Roman's a-umlaut" },
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(Vireo::UTF8Text::IsWellFormed(c.bytes), c.wellFormed) << c.what;
}

}
