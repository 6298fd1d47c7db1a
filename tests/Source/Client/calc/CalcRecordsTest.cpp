/*
 * Checks the small value classes behind the calculation lists, and the character classes, without
 * opening a file. List entries are filled by hand through Entry, handed to a completion result,
 * and the name, tooltip, kind flags and coloured runs it derives are compared with expected
 * values. Mask turns the runs into a string so that colouring can be read at a glance. The last
 * test goes through every BMP code point and compares the CALC_ functions with the Unicode data
 * file.
 */
#include "calc/CalcCharacters.h"
#include "calc/CalcListData.h"
#include "calc/NativeCalcCompletionResult.h"
#include "calc/NativeFieldResult.h"
#include "calc/NativeScriptError.h"

#include "framework/XResString.h"
#include "Stratum/DBError.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using Vireo::unistring;

namespace {

TEST(NativeScriptError, AnswersTheCodeItWasMadeFrom)
{
    struct Case { Vireo::Error error; bool ok; int16_t code; };
    // A default error counts as success and answers 0. The second number given to an error, here
    // 4, doesn't show in the code.
    for (const Case& c : { Case { Vireo::Error(), true, 0 }, Case { Vireo::Error(1200, 4), false, 1200 },
             Case { Vireo::DBError(102), false, 102 } }) {
        NativeScriptError e(c.error);
        EXPECT_EQ(e.OK(), c.ok) << c.code;
        EXPECT_EQ(e.GetErrorCode(), c.code);
    }
}

TEST(CalcListData, DescriptionSplitsAtTheLastBar)
{
    struct Case { const char16_t* source; const char16_t* prefix; const char16_t* keys; const char16_t* description; };
    // Without a bar the whole source is the description. With several, only the last one splits,
    // so "a|b|Text" keeps "a|b" as keys. A prefix goes in front of the description with a blank
    // line between; an empty prefix adds no blank line. A bar at the very start leaves the keys
    // empty.
    for (const Case& c : { Case { u"Plain text", u"", u"", u"Plain text" },
             Case { u"a b|Text", u"", u"a b", u"Text" },
             Case { u"a|b|Text", u"", u"a|b", u"Text" },
             Case { u"a b|Text", u"Left ( x )", u"a b", u"Left ( x )\n\nText" },
             Case { u"|Only text", u"", u"", u"Only text" } }) {
        CalcListData d;
        d.SetDescription(c.source, c.prefix);
        EXPECT_EQ(d.searchKeys, unistring(c.keys)) << unistring(c.source).ToUTF8();
        EXPECT_EQ(d.description, unistring(c.description)) << unistring(c.source).ToUTF8();
    }
}

CalcListData Entry(const char16_t* name, const char16_t* prototype, const char16_t* category, int kind,
    const char16_t* keys)
{
    // The field and data types keep their defaults; a test that needs them sets them on the entry
    // it gets back.
    CalcListData d;
    d.name = name;
    d.prototype = prototype;
    d.category = category;
    d.kind = kind;
    d.searchKeys = keys;
    return d;
}

// The runs as a mask: "+" highlighted, "-" plain.
std::string Mask(NativeCalcCompletionResult& r, bool ofPrototype)
{
    std::string out;
    // Each run adds as many signs as it has characters, so the mask also shows that the runs cover
    // the text in order. Runs of 4 and 5 characters with the second highlighted give "----+++++".
    for (ITextRun* run : r.GetTextRuns(ofPrototype))
        out.append(size_t(run->GetLength()), run->GetColor()->blue == 1 ? '+' : '-');
    return out;
}

TEST(NativeCalcCompletionResult, NameTooltipAndKindFlags)
{
    // With an empty name the result takes it from the prototype, up to the parenthesis and without
    // the blank before it. "Pi" has no parenthesis and is taken whole.
    NativeCalcCompletionResult fromPrototype(Entry(u"", u"Abs ( number )", u"5", kCalcFunction, u"abs"), {});
    EXPECT_EQ(fromPrototype.GetName(), u"Abs");
    EXPECT_EQ(fromPrototype.GetTooltip(), XGetResString(329, 3139, kXCleanupAsStored));
    NativeCalcCompletionResult bare(Entry(u"", u"Pi", u"5", kCalcFunction, u""), {});
    EXPECT_EQ(bare.GetName(), u"Pi");

    struct Case { const char16_t* category; bool get, custom, external; };
    // The category alone decides these flags here, since name, prototype and kind are the same in
    // each case.
    for (const Case& c : { Case { u"17", true, false, false }, Case { u"20", false, true, false },
             Case { u"21", false, false, true }, Case { u"4", false, false, false } }) {
        NativeCalcCompletionResult r(Entry(u"F", u"F ( x )", c.category, kCalcFunction, u""), {});
        EXPECT_EQ(r.IsGetFunction(), c.get) << unistring(c.category).ToUTF8();
        EXPECT_EQ(r.IsCustomFunction(), c.custom);
        EXPECT_EQ(r.IsExternalFunction(), c.external);
    }

    CalcListData field = Entry(u"Total", u"", u"", kCalcField, u"");
    // A field type of 2 makes the tooltip the calculation label, followed by the label of the data
    // type in parentheses.
    field.fieldType = 2;
    field.dataType = 2;
    NativeCalcCompletionResult calcField(field, {});
    EXPECT_EQ(calcField.GetTooltip(), XGetResString(329, 2264, kXCleanupDisplay) + u" ("
            + XGetResString(329, 2258, kXCleanupDisplay).str() + u")");
    field.fieldType = 1;
    // Data types 1 and 2 have the labels 2257 and 2258, but 9 doesn't continue the row to 2265; it
    // gets 2256.
    field.dataType = 9;
    EXPECT_EQ(NativeCalcCompletionResult(field, {}).GetTooltip(), XGetResString(329, 2256, kXCleanupDisplay));
}

TEST(NativeCalcCompletionResult, MatchedPartsAreColoured)
{
    NativeCalcCompletionResult plain(Entry(u"Left", u"Left ( text ; n )", u"4", kCalcFunction, u"left"), {});
    EXPECT_TRUE(plain.GetTextRuns(false).empty()) << "no filter text: no runs";

    struct Case { const char16_t* name; const char16_t* prototype; const char16_t* category; const char16_t* keys;
        const char16_t* filter; bool ofPrototype; const char* mask; };
    // A token that starts with the filter is coloured whole, not just the typed letters. For "left
    // words" the tokens take up 4 and 5 characters of LeftWords, so "wo" colours offsets 4 to 8.
    // In "Order Tax" the token Tax is found at offset 6, behind the blank. The prototype case
    // colours 3 of 14 characters.
    for (const Case& c : {
             // A built-in's key tokens are laid over its name one after another.
             Case { u"LeftWords", u"LeftWords ( text ; n )", u"4", u"left words", u"wo", false, "----+++++" },
             Case { u"LeftWords", u"LeftWords ( text ; n )", u"4", u"left words", u"le", false, "++++-----" },
             // A custom function's tokens are coloured where they stand.
             Case { u"Order Tax", u"Order Tax ( a )", u"20", u"Order Tax", u"ta", false, "------+++" },
             // The prototype's colouring starts where the name occurs in it.
             Case { u"Abs", u"Abs ( number )", u"5", u"abs", u"ab", true, "+++-----------" },
         }) {
        NativeCalcCompletionResult r(Entry(c.name, c.prototype, c.category, kCalcFunction, c.keys), c.filter);
        EXPECT_EQ(Mask(r, c.ofPrototype), c.mask) << unistring(c.name).ToUTF8() << " / " << unistring(c.filter).ToUTF8();
    }
    // An empty name with a filter still gives one run, of length 0, while a missing filter gives
    // none at all.
    NativeCalcCompletionResult empty(Entry(u"", u"", u"4", kCalcFunction, u""), u"x");
    auto runs = empty.GetTextRuns(false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->GetLength(), 0);
}

TEST(NativeFieldResult, ExternalFieldsSayItOnASecondLine)
{
    const Vireo::DBFieldSpec spec { 1, 2, 1 };
    NativeFieldResult local(u"Name", 1, 1, spec, 0, false);
    EXPECT_FALSE(local.IsExternal());
    EXPECT_EQ(local.GetTooltip(), XGetResString(329, 2257, kXCleanupDisplay));
    NativeFieldResult external(u"Name", 1, 1, spec, 0, true);
    EXPECT_TRUE(external.IsExternal());
    EXPECT_TRUE(external.GetTooltip().ends_with(u"\n[External]"));
    // The value in the fifth argument outweighs the external flag in the last one: the field
    // doesn't count as external although the flag is true.
    NativeFieldResult shadow(u"Name", 1, 1, spec, 0x01000000, true);
    EXPECT_FALSE(shadow.IsExternal());
    EXPECT_EQ(*external.GetFieldSpec(), spec);
}

// Separator, white-space and number classes of every BMP code point agree
// with the general categories of the Unicode data file.
TEST(CalcCharacters, AgreeWithTheUnicodeData)
{
    std::ifstream in(TN_UNICODE_DATA);
    ASSERT_TRUE(in) << TN_UNICODE_DATA;
    // Code points that the data file doesn't list are unassigned, category Cn, so that is the
    // starting value.
    std::vector<std::string> category(0x10000, "Cn");
    std::string line;
    long rangeStart = -1;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, ';');)
            f.push_back(part);
        ASSERT_GE(f.size(), 3u) << line;
        const long cp = std::stol(f[0], nullptr, 16);
        // The file is in ascending order, so the first code point beyond the BMP ends the reading.
        if (cp > 0xFFFF)
            break;
        // Large blocks are given as two lines, one ending in "First>" and one in "Last>". The
        // start is remembered here and the whole block is filled when its end arrives; for an
        // ordinary line the loop below runs once.
        if (f[1].ends_with("First>")) {
            rangeStart = cp;
            continue;
        }
        for (long c = rangeStart >= 0 && f[1].ends_with("Last>") ? rangeStart : cp; c <= cp; ++c)
            category[size_t(c)] = f[2];
        rangeStart = -1;
    }
    const std::u16string operators = u"&*+-/;<=>\uFF06\uFF0A\uFF0B\uFF0D\uFF0F\uFF1B\uFF1C\uFF1D\uFF1E\u2260\u2264\u2265\u2266\u2267";
    int checked = 0;
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
        const char16_t c = char16_t(cp);
        const std::string& gc = category[cp];
        const bool number = gc == "Nd" || gc == "Nl" || gc == "No";
        // Of the control characters, only 0x09 to 0x0D count as white space.
        const bool white = gc == "Zs" || gc == "Zl" || gc == "Zp" || (gc == "Cc" && cp >= 0x09 && cp <= 0x0D);
        const bool separator = white || operators.find(c) != std::u16string::npos;
        // ASSERT stops at the first code point that differs, instead of reporting thousands of
        // failures from one wrong range.
        ASSERT_EQ(CALC_IsNumberClass(c), number) << std::hex << cp << " " << gc;
        ASSERT_EQ(CALC_IsWhiteSpace(c), white) << std::hex << cp << " " << gc;
        ASSERT_EQ(CALC_IsSeparatorSpace(c), separator) << std::hex << cp << " " << gc;
        ++checked;
    }
    EXPECT_EQ(checked, 0x10000);
    // Brackets, comma, colon, quote, caret and pilcrow are easily taken for separators, so they
    // are named here besides being covered by the sweep.
    for (char16_t notSeparator : { u'(', u')', u'[', u']', u'{', u'}', u',', u':', u'"', u'^', u'\u00B6' })
        EXPECT_FALSE(CALC_IsSeparatorSpace(notSeparator)) << int(notSeparator);
}

}
