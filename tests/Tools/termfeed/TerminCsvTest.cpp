/*
 * Checks CSV text going into records and back out to lines, plus the text helpers used beside it.
 * Most parser tests pass literal bytes to TerminCsv::Parse and look first at the overall ok flag,
 * then at each record's fields, line, blank and malformed values. Bad quoting marks a single
 * record, while undecodable bytes fail the whole parse. The writer is checked against literal
 * output and by parsing its line again.
 */
#include "termfeed/FeedbackCsv.h"
#include "termfeed/TermfeedText.h"
#include "termfeed/TerminCsv.h"

#include <gtest/gtest.h>

namespace {

// Strips the records down to their cells so that a whole result can be compared in one
// expectation.
std::vector<std::vector<std::string>> Fields(const TerminCsv::Result& result)
{
    std::vector<std::vector<std::string>> out;
    for (const auto& record : result.records)
        out.push_back(record.fields);
    return out;
}

TEST(TerminCsv, QuotedFieldsKeepCommasQuotesAndLineBreaks)
{
    auto result = TerminCsv::Parse("\"1abc\",\"Müller, Hans\",\"say \"\"hi\"\"\",\"two\nlines\",plain\n", TerminCsv::Fallback::None);
    ASSERT_TRUE(result.ok);
    // Asserts rather than expects, because records[0] is indexed next. The line break inside
    // quotes must not start a second record.
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].fields,
              (std::vector<std::string>{"1abc", "Müller, Hans", "say \"hi\"", "two\nlines", "plain"}));
    EXPECT_FALSE(result.records[0].malformed);
}

TEST(TerminCsv, LineEndsCrLfAndCrLfMixedAndLineNumbers)
{
    auto result = TerminCsv::Parse("\"a\",\"b\"\r\n\"c\"\r\"d\"\n\n\"e\"", TerminCsv::Fallback::None);
    ASSERT_TRUE(result.ok);
    // CR LF counts as one line end and a lone CR or LF as one each. The empty fourth line still
    // gives a record with one empty field, and "e" is kept without a closing line end.
    EXPECT_EQ(Fields(result), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c"}, {"d"}, {""}, {"e"}}));
    std::vector<int> lines;
    for (const auto& r : result.records)
        lines.push_back(r.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(result.records[3].blank);
    EXPECT_FALSE(result.records[2].blank);
}

TEST(TerminCsv, QuotedEmptyFieldIsNotBlankAndBadQuotingIsMalformed)
{
    // Spaces alone are blank, but a quoted empty field is not. An unclosed quote or text after the
    // closing quote still yields one record, flagged malformed.
    struct Case { const char* text; bool blank; bool malformed; } cases[] = {
        {"\"\"\n", false, false},
        {"   \n", true, false},
        {"\"open,field\n", false, true},
        {"\"closed\"tail,x\n", false, true},
    };
    for (const auto& c : cases) {
        auto result = TerminCsv::Parse(c.text, TerminCsv::Fallback::None);
        ASSERT_TRUE(result.ok) << c.text;
        ASSERT_EQ(result.records.size(), 1u) << c.text;
        EXPECT_EQ(result.records[0].blank, c.blank) << c.text;
        EXPECT_EQ(result.records[0].malformed, c.malformed) << c.text;
    }
}

TEST(TerminCsv, EmptyFileHasNoRecordsAndByteOrderMarkIsDropped)
{
    EXPECT_TRUE(TerminCsv::Parse("", TerminCsv::Fallback::None).records.empty());
    auto result = TerminCsv::Parse("\xEF\xBB\xBF\"1x\"\n", TerminCsv::Fallback::None);
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].fields[0], "1x");
}

TEST(TerminCsv, MacRomanOnlyWhenConfigured)
{
    // "Grüße, Jörg" in Mac Roman.
    const std::string macRoman = "\"Gr\x9F\xA7" "e\",\"J\x9Arg\"\n";
    // 0x9F is a UTF-8 continuation byte with no lead byte before it, so strict decoding fails on
    // the first line.
    auto strict = TerminCsv::Parse(macRoman, TerminCsv::Fallback::None);
    EXPECT_FALSE(strict.ok);
    EXPECT_NE(strict.problem.find("line 1"), std::string::npos);
    auto decoded = TerminCsv::Parse(macRoman, TerminCsv::Fallback::MacRoman);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(Fields(decoded), (std::vector<std::vector<std::string>>{{"Grüße", "Jörg"}}));
    // Valid UTF-8 stays UTF-8 with the fallback set.
    auto utf8 = TerminCsv::Parse("\"Grüße\"\n", TerminCsv::Fallback::MacRoman);
    EXPECT_EQ(utf8.records[0].fields[0], "Grüße");
}

TEST(TerminCsv, RejectsOverlongAndSurrogateUtf8)
{
    // In order: an overlong slash, the surrogate U+D800, U+110000 just past the last code point,
    // and a three-byte sequence cut off after two bytes.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE2\x82"})
        EXPECT_FALSE(TerminCsv::Parse(bad, TerminCsv::Fallback::None).ok);
}

TEST(FeedbackCsv, QuotesOnlyCellsThatNeedIt)
{
    // A bare CR forces quotes just as LF does, and an empty cell stays unquoted. The line carries
    // no line end of its own.
    EXPECT_EQ(FeedbackCsv::Line({"11", "Müller, Hans", "say \"hi\"", "a\nb", "c\rd", "", "plain"}),
              "11,\"Müller, Hans\",\"say \"\"hi\"\"\",\"a\nb\",\"c\rd\",,plain");
    // Read back, the cells are the same.
    auto back = TerminCsv::Parse(FeedbackCsv::Line({"x,y", "\"", ""}) + "\n", TerminCsv::Fallback::None);
    EXPECT_EQ(back.records[0].fields, (std::vector<std::string>{"x,y", "\"", ""}));
}

TEST(TermfeedText, NumericValueAndCodePoints)
{
    // The number is read from the front: " -3.5x" skips the space and stops at x. Text without a
    // leading number gives 0.
    struct Case { const char* text; double value; } cases[] = {
        {"12", 12}, {" -3.5x", -3.5}, {"+7", 7}, {"abc", 0}, {"", 0}, {".5", 0.5}, {"3.", 3},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TFT_NumericValue(c.text), c.value) << c.text;
    // Fractions are cut towards zero, and values too large for an int stop at its maximum.
    EXPECT_EQ(TFT_ToInteger(-3.9), -3);
    EXPECT_EQ(TFT_ToInteger(1e12), 2147483647);
    EXPECT_EQ(TFT_LastCodePoints("abctnp12", 5), "tnp12");
    EXPECT_EQ(TFT_LastCodePoints("äöü", 5), "äöü");
    // Six code points in eleven bytes: the last five take ten bytes, so counting bytes would split
    // a letter.
    EXPECT_EQ(TFT_LastCodePoints("xäöüßé", 5), "äöüßé");
    EXPECT_EQ(TFT_FirstCodePoint("ärger"), "ä");
    EXPECT_EQ(TFT_AfterFirstCodePoint("ärger"), "rger");
    EXPECT_EQ(TFT_Trim(" \t a b \r\n"), "a b");
}

}
