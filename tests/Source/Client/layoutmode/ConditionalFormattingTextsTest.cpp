// The display texts of conditional-formatting rules: each operator with
// its values written as calculation literals, dates and times as the
// functions that make them, and the summary of a rule's formatting.
#include "layoutmode/CConditionalFormattingDlog.h"
#include "layoutmode/ConditionalFormattingUtils.h"

#include "framework/CMacRuntimeClass.h"

#include "Stratum/DBData.h"
#include "Stratum/DBResource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Utils = ConditionalFormattingUtils;
using Vireo::CFCondition;
using Vireo::unistring;

// Expected texts are read from the same string resources the code under test uses, so the
// comparisons check which entries are chosen and how they are joined, not their wording.
std::string Res(int16_t list, int16_t index) { return Vireo::DBResource::GetResourceString(list, index).ToUTF8(); }

// The operator's text with its placeholders filled.
std::string Filled(uint16_t op, const std::string& p0, const std::string& p1 = {})
{
    // Operator texts start at entry 884 of list 129, so operator 3 reads entry 887. The parameters
    // are then filled one after the other, 0 first, each call working on the text the former one
    // returned.
    unistring text = Vireo::DBResource::GetResourceString(129, int16_t(884 + op));
    text = Vireo::DBResource::SetParamText(text, unistring::FromUTF8(p0), 0);
    return Vireo::DBResource::SetParamText(text, unistring::FromUTF8(p1), 1).ToUTF8();
}

std::string Condition(uint16_t op, const char16_t* first, const char16_t* second = u"", const char16_t* formula = u"")
{
    // The rule under test is row 1, behind a default rule in row 0, so a lookup that ignored the
    // row number would return the wrong text.
    CFCondition rule;
    rule.op = op;
    rule.firstValue = first;
    rule.secondValue = second;
    rule.formula = formula;
    return Utils::GetItemText({}, { CFCondition {}, rule }, 1, Utils::kConditionColumn).ToUTF8();
}

// Each row pairs the raw user input with the literals expected in placeholders 0 and 1. Time parts
// lose their leading zeros, so 8:05:09 becomes (8;5;9). Operators 17 and 11 show the difference in
// quoting: the first leaves an already quoted value alone, the second puts another pair of quotes
// around it.
TEST(ConditionalFormattingTextsTest, EachOperatorWritesItsValuesAsCalculationLiterals)
{
    const std::string date = "Date", time = "Time", stamp = "Timestamp";
    const struct {
        uint16_t op;
        const char16_t* first;
        const char16_t* second;
        std::string p0, p1;
    } cases[] = {
        // Two values keep the user's order, whatever their kind.
        { 1, u"10", u"9", "10", "9" },
        { 2, u"1/2/2024", u"12/31/2023", date + "(1;2;2024)", date + "(12;31;2023)" },
        { 1, u"8:05:09", u"17:00:00", time + "(8;5;9)", time + "(17;0;0)" },
        // Kinds that differ fall back to text; a value already quoted stays as it is.
        { 1, u"10", u"\"ten\"", "\"10\"", "\"ten\"" },
        { 2, u"a", u"", "\"a\"", "\"\"" },
        { 1, u"", u"", "\"\"", "\"\"" },
        // Surrounding blanks are cleaned before the kind is read.
        { 1, u" 3 ", u"4", "3", "4" },
        // One value, read by its kind.
        { 3, u"5", u"", "5", {} },
        { 5, u"-2.5", u"", "-2.5", {} },
        { 6, u"2/29/2024", u"", date + "(2;29;2024)", {} },
        { 7, u"23:59:58", u"", time + "(23;59;58)", {} },
        { 8, u"3/4/2025 6:07:08", u"", stamp + "(" + date + "(3;4;2025); " + time + "(6;7;8))", {} },
        { 4, u"Smith", u"", "\"Smith\"", {} },
        { 17, u"\"quoted\"", u"", "\"quoted\"", {} },
        { 18, u"\"", u"", "\"\"\"", {} },
        { 19, u"", u"", "\"\"", {} },
        // The text operators quote every value.
        { 9, u"5", u"", "\"5\"", {} },
        { 10, u"1/2/2024", u"", "\"1/2/2024\"", {} },
        { 11, u"\"x\"", u"", "\"\"x\"\"", {} },
        { 12, u"", u"", "\"\"", {} },
    };
    // One-value operators leave the second input and p1 empty, so the same comparison serves every
    // row.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << unistring(c.first).ToUTF8());
        EXPECT_EQ(Condition(c.op, c.first, c.second), Filled(c.op, c.p0, c.p1));
    }
    // Operators without values, and codes past the list, show their text as it is.
    for (uint16_t op : { 13, 14, 15, 16 })
        EXPECT_EQ(Condition(op, u"5", u"6"), Res(129, int16_t(884 + op))) << op;
    // 884 + 21 is entry 905, which the formatting summary below uses for bold. Without a bound on
    // the operator code, this rule would show a formatting word as its condition.
    EXPECT_TRUE(Condition(21, u"5").empty());
}

// Operator 0 marks a formula rule. The first value is filled in as well, to show that it does not
// reach the text.
TEST(ConditionalFormattingTextsTest, AFormulaRuleShowsItsFormulaOrAnEmptyLiteral)
{
    const std::string label = Res(129, 864);
    // An empty label would let both comparisons pass for a text that has no label at all, so the
    // test stops here.
    ASSERT_FALSE(label.empty());
    EXPECT_EQ(Condition(0, u"ignored", u"", u"Self > 1"), label + " Self > 1");
    EXPECT_EQ(Condition(0, u"ignored"), label + " \"\"");
}

// With the last argument true the pair comes back sorted. As numbers 9 goes before 10; as texts
// "1" (0x31) is below "9" (0x39), so "10" stays first. The pair 2 and 10 is the counter-check: it
// is already in order as numbers, while a text comparison would swap it.
TEST(ConditionalFormattingTextsTest, SortingTwoValuesPutsTheSmallerFirstByTheirKind)
{
    const struct {
        const char16_t* first;
        const char16_t* second;
        bool asText;
        const char* outFirst;
    } cases[] = {
        { u"10", u"9", false, "9" },      // numbers by value
        { u"10", u"9", true, "\"10\"" },  // texts by code unit: "10" < "9"
        { u"ab", u"a", false, "\"a\"" },  // a proper prefix is the smaller
        { u"2", u"10", false, "2" },
    };
    for (const auto& c : cases) {
        // Both results are output parameters; the smaller value must land in the first one,
        // already written as a literal.
        unistring a, b;
        Utils::GetParameterStr(c.first, c.second, {}, c.asText, a, b, true);
        EXPECT_EQ(a.ToUTF8(), c.outFirst) << unistring(c.first).ToUTF8() << " " << c.asText;
    }
    unistring a, b;
    // The earlier date is passed second, so the expected result needs both the swap and the
    // conversion to the Date form.
    Utils::GetParameterStr(u"12/31/2024", u"1/1/2024", {}, false, a, b, true);
    EXPECT_EQ(a.ToUTF8(), "Date(1;1;2024)");
}

TEST(ConditionalFormattingTextsTest, TheFormattingSummaryListsWhatTheRuleSetsInItsOrder)
{
    using F = CFCondition::Formatting;
    // The numbers in texts are entries of list 129 in the order they must appear. That order is
    // not the numeric one: underline (907) comes after small caps (911). Flag 0x01 alone adds no
    // text, which is why six flags give five entries. A highlight is named only when it equals the
    // yellow constant.
    const struct {
        const char* what;
        F formatting;
        uint16_t flags;
        std::vector<int16_t> texts;
    } cases[] = {
        { "bold and double underline", [] { F f; f.fontWeight = 2; f.underline = 2; return f; }(), 0x01, { 905, 910 } },
        { "nothing", F {}, 0x01, {} },
        { "flags only", F {}, 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x80, { 921, 922, 923, 924, 925 } },
        { "strikethrough before small caps before underline",
            [] { F f; f.underline = 1; f.fontVariant = 2; f.strikethrough = true; f.fontStyle = 2; return f; }(), 0x01,
            { 906, 909, 911, 907 } },
        { "transforms, glyphs and stretches",
            [] { F f; f.textTransform = 2; f.glyphVariant = 3; f.fontStretch = 9; return f; }(), 0x01, { 915, 918, 920 } },
        { "a yellow highlight only",
            [] { F f; f.hasHighlight = true; f.highlight = CFCondition::kHighlightYellowColor; return f; }(), 0x01, { 916 } },
        { "another highlight",
            [] { F f; f.hasHighlight = true; f.highlight = { 1, 0, 0, 1, false }; return f; }(), 0x01, {} },
    };
    for (const auto& c : cases) {
        CFCondition rule;
        rule.formatting = c.formatting;
        rule.flags = c.flags;
        // The separator goes in only once something precedes it, so { 905, 910 } gives two texts
        // with one ", " between them and an empty list gives an empty string.
        std::string expected;
        for (int16_t text : c.texts)
            expected += (expected.empty() ? "" : ", ") + Res(129, text);
        EXPECT_EQ(Utils::GetItemText({}, { rule }, 0, Utils::kFormattingColumn).ToUTF8(), expected) << c.what;
        // Column 2 has no text, whatever the rule sets.
        EXPECT_TRUE(Utils::GetItemText({}, { rule }, 0, 2).empty()) << c.what;
    }
}

TEST(ConditionalFormattingTextsTest, TheColourRecordAndThePageClassRecords)
{
    // Quarters and halves are exact in binary floating point, so plain equality can be used here.
    const Vireo::TNStyle::Color color = CConditionalFormattingDlog::ColorForColorStruct({ 0.25f, 0.5f, 0.75f, 1.0f });
    EXPECT_EQ(color, (Vireo::TNStyle::Color { 0.25f, 0.5f, 0.75f, 1.0f, false }));

    CMacRuntimeClass* content = MacStrToClass("CLayoutContentPage");
    // The record is dereferenced from here on, so a failed lookup has to end the test.
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->m_nObjectSize, 304);
    EXPECT_EQ(content->m_wSchema, 0xFFFFu);
    EXPECT_EQ(content->m_pfnCreateObject, nullptr);
    // Base classes are compared by address, so looking up the same name has to give the very
    // record the derived class points to. The chain checked is CLabelContentPage,
    // CLayoutContentPage, CTNLayoutPage; CLabelSetupPage hangs directly under the last.
    EXPECT_EQ(content->m_pBaseClass, MacStrToClass("CTNLayoutPage"));
    ASSERT_NE(MacStrToClass("CLabelContentPage"), nullptr);
    EXPECT_EQ(MacStrToClass("CLabelContentPage")->m_pBaseClass, content);
    EXPECT_EQ(MacStrToClass("CLabelSetupPage")->m_pBaseClass, MacStrToClass("CTNLayoutPage"));
}

}
