/*
 * Exercises the function catalogue at two levels: the static helpers that split, match and load
 * entries, and the lists a ScriptingCalcModel builds for a text and a filter. The list tests share
 * a fixture that can add a small plug-in with two external functions. Those registrations go
 * through static calls and not through a model, so TearDown has to take them away again. A test
 * that expects a function in a list registers it first and creates its model afterwards.
 */
#include "CalcFixture.h"

#include "calc/CalcFunctionCatalog.h"
#include "calc/ScriptingCalcModel.h"

#include "Stratum/DBCalcScan.h"
#include "Stratum/DBFunction.h"
#include "Stratum/DBPlugIn.h"
#include "Stratum/DBResource.h"

#include <fstream>

using Vireo::unistring;

namespace {

// Typed words match as prefixes and in order: "left wor" fits the keys "left words", while "wor
// left" fails because no "left" follows "words". With empty keys the entry's text still gives a
// match, and an empty typed text matches.
TEST(CalcFunctionCatalog, TokenMatchWalksForward)
{
    struct Case { const char16_t* typed; const char16_t* keys; const char16_t* text; bool match; };
    for (const Case& c : { Case { u"left wor", u"left words", u"LeftWords ( t ; n )", true },
             Case { u"wor left", u"left words", u"LeftWords ( t ; n )", false },
             Case { u"lef", u"left words", u"X", true },
             Case { u"Left", u"", u"LeftWords ( t ; n )", true },
             Case { u"zz", u"left words", u"LeftWords", false },
             Case { u"", u"left", u"Left", true } }) {
        const unistring typed(c.typed);
        EXPECT_EQ(CalcFunctionCatalog::TokenMatch(CalcFunctionCatalog::Tokenize(typed, CalcFunctionCatalog::kTypedDelimiters),
                      typed, CalcFunctionCatalog::Tokenize(c.keys, CalcFunctionCatalog::kCandidateDelimiters), c.text),
            c.match)
            << typed.ToUTF8() << " / " << unistring(c.keys).ToUTF8();
    }
    // In "a_bc (d)" the underscore, space and brackets all separate, which leaves a, bc and d. The
    // positions count in the untouched text: bc starts at 2 and d at 6.
    auto tokens = CalcFunctionCatalog::TokenizeWithPositions(u"a_bc (d)", CalcFunctionCatalog::kCandidateDelimiters);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1].first, u"bc");
    EXPECT_EQ(tokens[1].second, 2u);
    EXPECT_EQ(tokens[2].second, 6u);
}

TEST(CalcFunctionCatalog, TheGetRowIsAFunctionAndGivesTheName)
{
    std::vector<CalcListData> entries;
    unistring getName;
    CalcFunctionCatalog::LoadCalcFunctionsFromTable(130, entries, getName);
    EXPECT_EQ(getName, u"Get");
    auto get = std::find_if(entries.begin(), entries.end(), [](const CalcListData& d) { return d.name == u"Get"; });
    ASSERT_NE(get, entries.end());
    EXPECT_EQ(get->kind, kCalcFunction);
    EXPECT_EQ(get->searchKeys, u"get");
    std::vector<CalcListData> params;
    CalcFunctionCatalog::LoadCalcGetFunctions(params);
    ASSERT_FALSE(params.empty());
    for (size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(params[i].kind, kCalcGetFunction);
        if (i > 0) {
            EXPECT_LE(CalcFunctionCatalog::Collate(params[i - 1].name, params[i].name), 0);
        }
    }
}

class FunctionListTest : public CalcFileTest {
protected:
    void TearDown() override
    {
        // Registering an empty list under the same id replaces what AddPlugIn registered. This
        // runs after tests that added nothing too, which is why plugIn is tested for null below.
        Vireo::DBCalcScan::RegisterExternalFunctions("TPlg", {});
        if (plugIn)
            Vireo::DBPlugIn::RemovePlugIn(plugIn->GetPath());
        CalcFileTest::TearDown();
    }
    // Keeps just the category folder rows, in list order, so that a test can compare headers
    // without naming the functions beneath them.
    std::vector<std::string> Headers(ScriptingCalcModel& model, const char16_t* text, FunctionFilter filter)
    {
        std::vector<std::string> out;
        for (auto* r : model.GetFunctionsList(text, filter))
            if (r->GetType() == kCalcCategoryFolder)
                out.push_back(r->GetName().ToUTF8());
        return out;
    }
    void AddPlugIn()
    {
        const auto path = dir / "Tiny.plugin";
        std::ofstream(path) << "x";
        // The shifts pack the four characters into one integer, 0x54506C67, the same id that
        // "TPlg" spells in the registration below.
        plugIn = Vireo::DBPlugIn::AddPlugIn(path, true, int32_t('T') << 24 | int32_t('P') << 16 | int32_t('l') << 8 | 'g');
        ASSERT_TRUE(plugIn);
        // TinyPi's second string supplies words its name lacks, which is how "circ" finds it.
        // Tiny_Sum leaves the string empty and is found through its name.
        Vireo::DBCalcScan::RegisterExternalFunctions("TPlg",
            { { u"Tiny_Sum ( a ; b )", u"" }, { u"TinyPi", u"circle pi|The circle's constant" } });
    }
    Vireo::RefCountedObjPtr<Vireo::DBPlugIn> plugIn;
};

TEST_F(FunctionListTest, ByCategoryShowsEveryBuiltInHeaderAndOthersOnlyWhenThere)
{
    std::vector<std::string> builtIn;
    // Values 2 to 17 ask for the names of categories 3 to 18, sixteen headers in the order the
    // list must show them. Category 19, the custom functions, is added separately because its
    // header depends on a function being there.
    for (int value = 2; value <= 17; ++value)
        builtIn.push_back(CalcFunctionCatalog::CategoryName(value + 1).ToUTF8());
    {
        ScriptingCalcModel model(*user, {}, 1);
        std::vector<std::string> expected = builtIn;
        expected.push_back(CalcFunctionCatalog::CategoryName(19).ToUTF8());
        EXPECT_EQ(Headers(model, u"", kFunctionsByCategory), expected) << "the custom function's header, no plug-in";
    }
    AddPlugIn();
    // A second model is made after the plug-in is added; the one above was built without it and
    // has already gone out of scope.
    ScriptingCalcModel model(*user, {}, 1);
    auto headers = Headers(model, u"", kFunctionsByCategory);
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers.back(), "Tiny");
    EXPECT_EQ(Headers(model, u"", FunctionFilter(11)).size(), 1u) << "an empty category still has its header";

    auto plugIns = model.GetFunctionsList(u"", kPlugInFunctions);
    EXPECT_EQ(Names(plugIns), (std::vector<std::string> { "Tiny", "Tiny_Sum", "TinyPi" }));
    EXPECT_TRUE(plugIns[1]->IsExternalFunction());
    // Without a description the name's words find it; two words in order.
    EXPECT_EQ(Names(model.GetFunctionsList(u"ti su", kFunctionsByName)), (std::vector<std::string> { "Tiny_Sum" }));
    // The same two words the other way round find nothing, since "ti" would have to come after
    // "su".
    EXPECT_TRUE(Names(model.GetFunctionsList(u"su ti", kFunctionsByName)).empty());
    EXPECT_EQ(Names(model.GetFunctionsList(u"circ", kFunctionsByName)), (std::vector<std::string> { "TinyPi" }));
}

TEST_F(FunctionListTest, FilteredListsAndCategories)
{
    ScriptingCalcModel model(*user, {}, 1);
    auto byName = model.GetFunctionsList(u"", kFunctionsByName);
    for (size_t i = 1; i < byName.size(); ++i)
        EXPECT_LE(CalcFunctionCatalog::Collate(byName[i - 1]->GetPrototype(), byName[i]->GetPrototype()), 0)
            << byName[i]->GetName().ToUTF8();
    // Category 5 (numbers), filtered by text: its header and matching rows.
    auto numbers = model.GetFunctionsList(u"", FunctionFilter(3));
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers[0]->GetType(), kCalcCategoryFolder);
    for (size_t i = 1; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i]->GetFilteredName().empty(), false);
    // With a text to match, categories without a matching row lose their header too: "rou" leaves
    // one header and one function.
    auto rounded = model.GetFunctionsList(u"rou", kFunctionsByCategory);
    EXPECT_EQ(Names(rounded), (std::vector<std::string> { CalcFunctionCatalog::CategoryName(4).ToUTF8(), "Round" }));
    EXPECT_TRUE(rounded[1]->GetDescription().starts_with(u"Round ( number ; precision )\n\n"));
    // Custom functions: in the list of their own, and found by name.
    auto custom = model.GetFunctionsList(u"", kCustomFunctions);
    EXPECT_EQ(Names(custom), (std::vector<std::string> { CalcFunctionCatalog::CategoryName(19).ToUTF8(), "OrderTax" }));
    EXPECT_TRUE(custom[1]->IsCustomFunction());
    EXPECT_EQ(Names(model.GetFunctionsList(u"order", kFunctionsByName)), (std::vector<std::string> { "OrderTax" }));
    // The Get function's name with a parameter word: the Get rows follow.
    auto get = model.GetFunctionsList(u"Get ( get", kFunctionsByName);
    EXPECT_EQ(Names(get), (std::vector<std::string> { "Get" }));
}

TEST_F(FunctionListTest, UnavailableCustomFunctionsShowForFullAccess)
{
    Vireo::HBAbstractKey key;
    // ASSERT_FALSE passes when the call reports no error. The function is created before the
    // model, so the list is built with it present.
    ASSERT_FALSE(Vireo::DBFunction::Create(user->GetFile(), u"Hidden", {}, u"1", key, false));
    ASSERT_TRUE(user->HasGlobalAccess());
    ScriptingCalcModel model(*user, {}, 1);
    EXPECT_EQ(Names(model.GetFunctionsList(u"hid", kFunctionsByName)), (std::vector<std::string> { "Hidden" }));
}

}
