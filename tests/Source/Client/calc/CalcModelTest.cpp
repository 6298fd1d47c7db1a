/*
 * Runs the calculation dialog's models against the fixture's file without any window. Most tests
 * put a text and a selection into a model with SetCalcState, insert something, and read the text
 * and the new selection back with GetCalcState; others read the function, field and table lists.
 * Labels that come from string resources are fetched with XGetResString for comparison instead of
 * being written out. The last test sends catalogue changes through the broadcaster and counts the
 * updates an observer receives.
 */
#include "CalcFixture.h"

#include "calc/CalcFunctionCatalog.h"
#include "calc/ICalcUIObserver.h"
#include "calc/IFieldResult.h"
#include "calc/NativeFieldResult.h"
#include "calc/RecordPrivilegesCalcModel.h"
#include "calc/ScriptingCalcModel.h"
#include "calc/SpecifyCalcModel.h"

#include "framework/XResString.h"
#include "framework/CatalogChangeBroadcaster.h"
#include "schema/TableAliasPopupModel.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBCatalogMember.h"

using Vireo::unistring;

namespace {

class CalcModelTest : public CalcFileTest { };

TEST_F(CalcModelTest, TheCalculationListIsSortedByNameOnly)
{
    RecordPrivilegesCalcModel model(*user, {}, ordersTO);
    const auto& list = model.GetCalcList();
    // Compares each entry with its predecessor, using the catalogue's own collation. Equal
    // neighbours are allowed, since a function and a field may share a name.
    for (size_t i = 1; i < list.size(); ++i)
        ASSERT_LE(CalcFunctionCatalog::Collate(list[i - 1].name, list[i].name), 0) << list[i].name.ToUTF8();
    auto at = [&](const char16_t* name) {
        auto it = std::find_if(list.begin(), list.end(), [&](const CalcListData& d) { return d.name == name; });
        EXPECT_NE(it, list.end()) << unistring(name).ToUTF8();
        return it;
    };
    // A field, a function and a table occurrence stand side by side.
    auto costField = at(u"Cost");
    // Cost, Count and Customers are neighbours by name but of three different kinds, so a list
    // grouped by kind would fail here.
    EXPECT_EQ(costField->kind, kCalcContextField);
    EXPECT_EQ((costField + 1)->name, u"Count");
    EXPECT_EQ((costField + 1)->kind, kCalcFunction);
    EXPECT_EQ((costField + 2)->name, u"Customers");
    EXPECT_EQ((costField + 2)->kind, kCalcTableOccurrence);
    EXPECT_EQ(at(u"OrderTax")->category, u"20");
    EXPECT_EQ(at(u"Old Orders")->kind, kCalcTableOccurrence);
    EXPECT_EQ(model.GetFunctionGetName(), u"Get");

    const auto& fields = model.GetFieldEntries();
    auto note = std::find_if(fields.begin(), fields.end(), [](const CalcListData& d) { return d.name == u"Note"; });
    ASSERT_NE(note, fields.end());
    // The description is split at the comment's last "|": only what follows is shown.
    EXPECT_TRUE(note->searchKeys.ends_with(u"memo remark")) << note->searchKeys.ToUTF8();
    EXPECT_EQ(note->description, u"What the customer asked for");
    EXPECT_EQ(note->kind, kCalcField);
}

TEST_F(CalcModelTest, FieldDescriptions)
{
    // The expected texts are put together from resources. The calls below show the arguments at
    // work: 1 or 2 chooses a plain field or a calculation, the next 1 is the text type, then come
    // the repetitions and the comment. One repetition adds nothing, three add "[3]", and a
    // calculation puts its result type in parentheses. A comment follows after a blank line.
    const unistring field = XGetResString(329, 330, kXCleanupAsStored) + u": ";
    const unistring text = XGetResString(329, 2257, kXCleanupDisplay);
    const unistring calc = XGetResString(329, 2264, kXCleanupDisplay);
    EXPECT_EQ(CalcModel::GetFieldDescription(1, 1, 1, {}), field + text.str());
    EXPECT_EQ(CalcModel::GetFieldDescription(1, 1, 3, {}), field + text.str() + u"[3]");
    EXPECT_EQ(CalcModel::GetFieldDescription(2, 1, 3, u"c"), field + calc.str() + u" (" + text.str() + u"[3])\n\nc");
}

TEST_F(CalcModelTest, OperatorsGoInAtTheSelection)
{
    struct Case { CalcOperators op; const char16_t* result; int32_t start, length; };
    // The formula "ab cd" with "cd" selected.
    const unistring sand = XGetResString(329, 2342, kXCleanupAsStored);
    // Quotes and parentheses wrap the selection and keep it selected, one place further on: start
    // 3 becomes 4, length stays 2. The other operators replace "cd" and leave a caret behind what
    // they inserted. " & " has three characters, so the caret lands at 3 + 3 = 6; " and " has five
    // and gives 8. The pilcrow comes without blanks and gives 4.
    for (const Case& c : { Case { kCalcQuote, u"ab \"cd\"", 4, 2 }, Case { kCalcParentheses, u"ab (cd)", 4, 2 },
             Case { kCalcConcatenate, u"ab  & ", 6, 0 }, Case { kCalcPilcrow, u"ab \u00B6", 4, 0 },
             Case { kCalcEqual, u"ab  = ", 6, 0 }, Case { kCalcNotEqual, u"ab  \u2260 ", 6, 0 },
             Case { kCalcGreater, u"ab  > ", 6, 0 }, Case { kCalcLess, u"ab  < ", 6, 0 },
             Case { kCalcGreaterOrEqual, u"ab  \u2265 ", 6, 0 }, Case { kCalcLessOrEqual, u"ab  \u2264 ", 6, 0 },
             Case { kCalcAdd, u"ab  + ", 6, 0 }, Case { kCalcSubtract, u"ab  - ", 6, 0 },
             Case { kCalcDivide, u"ab  / ", 6, 0 }, Case { kCalcMultiply, u"ab  * ", 6, 0 },
             Case { kCalcNot, u"ab  not ", 8, 0 }, Case { kCalcAnd, u"ab  and ", 8, 0 },
             Case { kCalcOr, u"ab  or ", 7, 0 }, Case { kCalcXor, u"ab  xor ", 8, 0 },
             Case { kCalcPower, u"ab  ^ ", 6, 0 } }) {
        // A new model for each case keeps one operator's text and selection out of the next.
        ScriptingCalcModel model(*user, {}, 1);
        model.SetCalcState(u"ab cd", 3, 2);
        ASSERT_TRUE(model.InsertOperator(c.op)) << c.op;
        unistring text;
        int32_t start = 0, length = 0;
        model.GetCalcState(text, start, length);
        EXPECT_EQ(text, unistring(c.result)) << c.op;
        EXPECT_EQ(start, c.start) << c.op;
        EXPECT_EQ(length, c.length) << c.op;
    }
    // The table above spells the word operators in English; this ties that spelling to the string
    // resource.
    EXPECT_EQ(sand, u"and");
}

TEST_F(CalcModelTest, InsertionsRespectTheLengthLimit)
{
    ScriptingCalcModel model(*user, {}, 1);
    // Two characters of room are left. The concatenation needs three with its blanks and is
    // refused, while the pilcrow needs one and fits. The final length of the maximum less one also
    // shows that the refused insertion left nothing behind.
    model.SetCalcState(unistring(std::u16string(CalcModel::kMaxFormulaLength - 2, u'x')), 0, 0);
    EXPECT_FALSE(model.InsertOperator(kCalcConcatenate));
    EXPECT_TRUE(model.InsertOperator(kCalcPilcrow));
    unistring text;
    int32_t start = 0, length = 0;
    model.GetCalcState(text, start, length);
    EXPECT_EQ(text.size(), CalcModel::kMaxFormulaLength - 1);
    EXPECT_EQ(start, 1);
}

TEST_F(CalcModelTest, FunctionsSelectTheirParameters)
{
    struct Case { const char16_t* prototype; int32_t start, length; };
    // In "Abs ( number )" the parameter starts at offset 6 and has 6 characters; "text ; n" starts
    // at 7 and has 8, so all parameters are selected together. Without a parenthesis the caret
    // goes to the end, and with an empty pair it goes between the two blanks. A prototype whose
    // parenthesis is never closed is selected whole.
    for (const Case& c : { Case { u"Abs ( number )", 6, 6 }, Case { u"Left ( text ; n )", 7, 8 },
             Case { u"Pi", 2, 0 }, Case { u"Get (  )", 6, 0 }, Case { u"F ( ", 0, 4 } }) {
        // Length starts at -1 so that a call that left it untouched would fail the cases expecting
        // 0.
        int32_t start = 0, length = -1;
        CalcModel::ComputeHighlightInFunction(c.prototype, start, length);
        EXPECT_EQ(start, c.start) << unistring(c.prototype).ToUTF8();
        EXPECT_EQ(length, c.length) << unistring(c.prototype).ToUTF8();
    }
    ScriptingCalcModel model(*user, {}, 1);
    model.SetCalcState(u"1 + ", 4, 0);
    auto rows = model.GetFunctionsList(u"abs", kFunctionsByName);
    ASSERT_EQ(Names(rows), (std::vector<std::string> { "Abs" }));
    ASSERT_TRUE(model.InsertFunction(rows[0]));
    unistring text;
    int32_t start = 0, length = 0;
    model.GetCalcState(text, start, length);
    EXPECT_EQ(text, u"1 + Abs ( number )");
    // The highlight is relative to the prototype and has to be moved by the insertion point: 4 + 6
    // = 10.
    EXPECT_EQ(text.substr(size_t(start), size_t(length)), u"number");
}

TEST_F(CalcModelTest, FieldsAreNamedForTheContextExceptInPortalFilters)
{
    RecordPrivilegesCalcModel model(*user, {}, ordersTO);
    // The model's context is ordersTO, so Cost goes in bare, while a field of another occurrence
    // gets that occurrence's name and "::" in front.
    const Vireo::DBFieldSpec ownField { ordersTO, cost, 1 };
    const Vireo::DBFieldSpec otherField { customersTO, schema().FindField(customers, u"Name"), 1 };
    NativeFieldResult own(u"Cost", 1, 2, ownField, 0, false);
    NativeFieldResult other(u"Name", 1, 1, otherField, 0, false);
    ASSERT_TRUE(model.InsertField(&own));
    // Sets the text afresh with the caret behind "Cost", so the second field is appended.
    model.SetCalcState(u"Cost", 4, 0);
    ASSERT_TRUE(model.InsertField(&other));
    unistring text;
    int32_t start = 0, length = 0;
    model.GetCalcState(text, start, length);
    EXPECT_EQ(text, u"CostCustomers::Name");
    EXPECT_EQ(start, int32_t(text.size()));
    model.SetCalcState(u"abc", 0, 3);
    NativeFieldResult none(u"", 0, 0, {}, 0, false);
    ASSERT_TRUE(model.InsertField(&none));
    model.GetCalcState(text, start, length);
    EXPECT_TRUE(text.empty()) << "a result without a field still removes the selection";
}

TEST_F(CalcModelTest, FieldListsByOccurrenceAndFilter)
{
    RecordPrivilegesCalcModel model(*user, {}, ordersTO);
    std::vector<unistring> names;
    std::vector<bool> enabled;
    model.GetListOfTables(names, enabled);
    // Grouped by relation to Orders: Customers is related, Old Orders not.
    std::vector<std::string> shown;
    for (const auto& n : names)
        shown.push_back(n.ToUTF8());
    // Separators and headings are rows too. Row 0 is Orders, row 1 a separator, row 2 a heading
    // that can't be chosen, and row 3 Customers, which is why the table is later selected with 3.
    EXPECT_EQ(shown, (std::vector<std::string> { "Orders", "-", XGetResString(329, 3177, kXCleanupDisplay).ToUTF8(),
                         "    Customers", "-", XGetResString(329, 3178, kXCleanupDisplay).ToUTF8(), "    Old Orders" }));
    EXPECT_FALSE(enabled[2]);
    EXPECT_EQ(model.GetSelectedTable(), 0) << "the first item, by its row in the list";

    auto fields = model.GetListOfFields({}, Vireo::DBCatalog::kByName);
    std::vector<std::string> fieldNames;
    for (auto* f : fields)
        fieldNames.push_back(f->GetName().ToUTF8());
    // A name with a blank is given as "${Due Date}" but is still sorted under its D, between Cost
    // and Name.
    EXPECT_EQ(fieldNames, (std::vector<std::string> { "Cost", "${Due Date}", "Name", "Note", "Status", "Tags", "Total" }));
    EXPECT_EQ(model.GetCurrentFieldOrdering(), Vireo::DBCatalog::kByName);
    auto filtered = model.GetListOfFields(u"TA", Vireo::DBCatalog::kByCreation);
    // The filter ignores case and matches inside a name: Tags, Total and Status all contain "ta".
    // Creation order puts Status last, whereas order by name would put it first.
    ASSERT_EQ(filtered.size(), 3u);
    EXPECT_EQ(filtered[0]->GetName(), u"Tags");
    EXPECT_EQ(filtered[2]->GetName(), u"Status");

    // Another table in the pop-up lists its fields with "::" in front and
    // leaves the context as it was.
    model.UpdateSelectedTable(3);
    auto customerFields = model.GetListOfFields({}, Vireo::DBCatalog::kByName);
    ASSERT_EQ(customerFields.size(), 1u);
    EXPECT_EQ(customerFields[0]->GetName(), u"::Name");
    // The pop-up only chooses whose fields are listed; formulas are still written for Orders.
    EXPECT_EQ(model.GetContextTable(), ordersTO);
}

TEST_F(CalcModelTest, PreferencesOfTheDialog)
{
    ScriptingCalcModel model(*user, {}, 1);
    model.SetPanelWidths({ 210, 330 });
    EXPECT_EQ(model.GetPanelWidths(), (std::vector<int> { 210, 330 }));
    // Both values are set in turn, so neither check can pass on a default alone.
    model.SetDefaultFunctionFilter(kFunctionsByCategory);
    EXPECT_EQ(model.GetDefaultFunctionFilter(), kFunctionsByCategory);
    model.SetDefaultFunctionFilter(kFunctionsByName);
    EXPECT_EQ(model.GetDefaultFunctionFilter(), kFunctionsByName);
    EXPECT_FALSE(model.HasDefineItem()) << "no database definition dialog to open yet";
    EXPECT_EQ(model.GetPreambleText(), XGetResString(329, 2350, kXCleanupDisplay));
}

struct CountingObserver : ICalcUIObserver {
    void HandleUpdate() override { ++updates; }
    int updates = 0;
};

TEST_F(CalcModelTest, ACatalogueChangeOfTheContextReloadsTheLists)
{
    // OnCatalogChange takes a TNFileUser, while the fixture holds the user by a more general type.
    auto* fu = dynamic_cast<Vireo::TNFileUser*>(user.get());
    ASSERT_NE(fu, nullptr);
    RecordPrivilegesCalcModel model(*user, {}, ordersTO);
    uint64_t field = 0;
    // The field is created after the model, so the lists the model was built with can't contain
    // it. The observer is attached later still and counts just the two changes sent below.
    ASSERT_FALSE(schema().CreateField(orders, u"Weight", Vireo::DBFieldDefinition(), field));
    CountingObserver observer;
    model.SetUIObserver(&observer);
    auto& broadcaster = CatalogChangeBroadcaster::GetBroadcaster();
    broadcaster.OnCatalogChange(*fu, Vireo::DBCatalogKeys::kValueLists, Vireo::KNull);
    EXPECT_EQ(observer.updates, 0) << "another catalogue";
    // Names the field catalogue of the base table under the context occurrence, which the model
    // has to recognise as its own.
    broadcaster.OnCatalogChange(*fu, Vireo::DBCatalogKeys::Fields(orders), Vireo::HBAbstractKey::Serial(field));
    EXPECT_EQ(observer.updates, 1);
    const auto& list = model.GetCalcList();
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const CalcListData& d) { return d.name == u"Weight"; }));
}

}
