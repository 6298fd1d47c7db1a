/*
 * Tests UTF-8 validation and the cutting of text to a byte limit, both against tables of byte
 * strings. Validation is probed on each side of its limits: U+D7FF passes and the surrogates after
 * it fail, U+10FFFF passes and the next code point fails.
 */
#include "Plinth/UTF8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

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

TEST(UTF8Text, APrefixNeverCutsACharacter)
{
    const std::string text = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"; // a, u-umlaut, euro, a face: 1+2+3+4 bytes
    // The limit counts bytes and the result may be shorter. With 2 there is room for "a" and only
    // half of the u-umlaut, so "a" is returned; 9 is one byte short of the face and gives the same
    // as 6. A limit past the end returns the whole text.
    const std::pair<size_t, std::string> cases[] = { { 0, "" }, { 1, "a" }, { 2, "a" }, { 3, "a\xC3\xBC" },
        { 5, "a\xC3\xBC" }, { 6, "a\xC3\xBC\xE2\x82\xAC" }, { 9, "a\xC3\xBC\xE2\x82\xAC" }, { 10, text },
        { 100, text } };
    for (const auto& [limit, prefix] : cases)
        EXPECT_EQ(Vireo::UTF8Text::Prefix(text, limit), prefix) << limit;
}

}
