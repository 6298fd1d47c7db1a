/*
 * Pins the answer XTLineBreaker gives for the gap after the code unit at a given index: 0 forbids
 * a break, 1 allows one, and 2 comes back for a carriage return. The helper makes a new breaker
 * for every row, so nothing carries over between rows. The property table is sampled directly.
 */
#include "text/XTLineBreaker.h"

#include <gtest/gtest.h>

namespace {

int Status(std::u16string_view s, size_t i, uint32_t option = 0, bool korean = false)
{
    return XTLineBreaker(option, korean).DetermineBreakStatus(s, i);
}

}

TEST(XTLineBreaker, BreakDecisions)
{
    struct Case { std::u16string text; size_t at; uint32_t option; int expected; };
    const Case cases[] = {
        { u"ab cd", 0, 0, 0 },     // inside a word
        { u"ab cd", 1, 0, 0 },     // never before a space
        { u"ab cd", 2, 0, 1 },     // after the space
        { u"( a", 1, 0, 0 },       // OP prohibits a break even across spaces
        { u"a-b", 1, 0, 1 },       // hyphen between letters
        { u"a-1", 1, 0, 0 },
        { u"a\rb", 1, 0, 2 },
        { u"a\nb", 1, 0, 1 },
        { u"\u4e00\u4e01", 0, 0, 1 },
        { u"\u4e00\u3001", 0, 0, 0 },
        { u"\u4e00\u30fc", 0, 0, 0 },
        { u"ab", 0, 1, 1 },        // option 1: letters break like ideographs
        { u"a.b", 1, 0, 1 },
        { u"a.b", 1, 2, 0 },
        { u"ab", 1, 0, 1 },        // end of text
    };
    for (auto& c : cases)
        EXPECT_EQ(Status(c.text, c.at, c.option), c.expected) << "at " << c.at << " option " << c.option;
    // With the Korean flag set, no break is allowed after the backslash.
    EXPECT_EQ(Status(u"a\\b", 1, 0, true), 0);
    // U+AC00 has no final consonant and U+AC01 has one, which is what separates H2 from H3.
    EXPECT_EQ(XTLineBreaker::UniCharToLineBreakProperty(0xAC00), XTLineBreaker::H2);
    EXPECT_EQ(XTLineBreaker::UniCharToLineBreakProperty(0xAC01), XTLineBreaker::H3);
    EXPECT_EQ(XTLineBreaker::UniCharToLineBreakProperty(0x2060), XTLineBreaker::XX);
    EXPECT_EQ(XTLineBreaker::UniCharToLineBreakProperty(0x9FA6), XTLineBreaker::XX);
    EXPECT_EQ(XTLineBreaker::UniCharToLineBreakProperty(0x2018), XTLineBreaker::OP);
}
