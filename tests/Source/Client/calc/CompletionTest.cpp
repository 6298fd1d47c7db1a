/*
 * Checks formula completion through calc models: a request turns a text and caret into candidate
 * rows, and a commit puts one row into the text. The commit takes just a row number, so it works
 * on the text and caret of the request before it, and the two calls must stay paired on one model.
 * The first test checks requests alone, the second runs a request and a commit per table row, and
 * the last covers commits that are refused.
 */
#include "CalcFixture.h"

#include "calc/RecordPrivilegesCalcModel.h"
#include "calc/SpecifyCalcModel.h"

#include <algorithm>

using Vireo::unistring;

namespace {

// Adds an alias of the orders table, so that "Custo" has two names to find and "Big Customers::"
// must list order fields, not customer fields.
class CompletionTest : public CalcFileTest {
protected:
    void SetUp() override
    {
        CalcFileTest::SetUp();
        uint64_t big = 0;
        // Ends like another occurrence's name, over another table.
        ASSERT_FALSE(schema().CreateTableAlias(u"Big Customers", orders, big));
    }
};

struct Request {
    const char16_t* text;
    std::vector<std::string> names; // all of them, or (includes) some of them
    bool includes;
    const char* defaultName; // nullptr: no default row
    const char16_t* partial; // nullptr: not checked
    bool notGet = true;
};

TEST_F(CompletionTest, RequestsAnswerEntriesDefaultRowAndPartial)
{
    // Kept in the order the model returns them, because the whole lists are compared.
    const std::vector<std::string> ordersFields { "Cost", "Due Date", "Name", "Note", "Status", "Tags", "Total" };
    // A partial can span a space: "Due Da" is taken whole, while "x Da" is cut to "Da", which also
    // finds "Due Date" by its second word.
    const Request requests[] = {
        { u"", {}, false, nullptr, nullptr },
        { u"// Cou", {}, false, nullptr, nullptr },
        { u"/* Cou", {}, false, nullptr, nullptr },
        { u"// x\n Cou", {}, false, nullptr, nullptr }, // a line feed does not end the comment
        { u"// x\r Cou", { "Count" }, true, "Count", u"Cou" },
        { u"/* a */ Cou", { "Count" }, true, "Count", u"Cou" },
        { u"Left ( \"x ; Cou", {}, false, nullptr, nullptr },
        { u"\u201Cx\u201D & Cou", { "Count" }, true, "Count", u"Cou" },
        { u"1 + 2Co", {}, false, nullptr, u"2Co" },
        { u"Orders::na", { "Name" }, false, "Name", u"na" },
        { u"x & Orders::", ordersFields, false, "Cost", u"" },
        { u"Big Customers::", ordersFields, false, "Cost", u"" },
        { u"Customers::", { "Name" }, false, "Name", u"" },
        { u"${Customers}::", { "Name" }, false, "Name", u"" },
        { u"Nowhere::x", {}, false, nullptr, u"x" },
        { u"Get ( Acc", { "AccountName" }, false, "AccountName", u"Acc", false },
        { u"1 + get (  cu", { "CurrentDate", "CurrentTime", "CurrentTimestamp" }, true, "CurrentDate", u"cu", false },
        { u"Due Da", { "Due Date" }, false, "Due Date", u"Due Da" },
        { u"x Da", { "Date", "Day", "Due Date" }, true, "Date", u"Da" },
        { u"Custo", { "Big Customers", "Customers" }, false, "Big Customers", u"Custo" },
        { u"(Cos", {}, false, nullptr, u"(Cos" }, // "(" does not end a word
        { u"1 - Cos", { "Cost" }, false, "Cost", u"Cos" },
    };
    // One model answers all the rows, so nothing from an earlier request may show in a later
    // answer.
    SpecifyCalcModel model(*user, {}, 1, ordersTO, nullptr, false);
    for (const Request& r : requests) {
        const unistring text(r.text);
        // The outputs start at values no row expects, so a call that leaves the default row or
        // notGet unset fails.
        int32_t defaultRow = 99;
        unistring partial = u"(kept)";
        bool notGet = !r.notGet;
        auto results = model.GetCompletionResults(text, int32_t(text.size()), defaultRow, partial, notGet);
        auto names = Names(results);
        const std::string what = text.ToUTF8();
        if (r.includes) {
            for (const auto& n : r.names)
                EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << what << ": " << n;
        } else {
            // The exact comparison covers order too, and an empty list here means that no entries
            // may come back.
            EXPECT_EQ(names, r.names) << what;
        }
        if (r.defaultName) {
            // Both bounds must hold before the index is used; a failure ends the test and skips
            // the remaining rows.
            ASSERT_GE(defaultRow, 0) << what;
            ASSERT_LT(size_t(defaultRow), names.size()) << what;
            EXPECT_EQ(names[size_t(defaultRow)], r.defaultName) << what;
        } else {
            EXPECT_EQ(defaultRow, -1) << what;
        }
        if (r.partial) {
            EXPECT_EQ(partial, unistring(r.partial)) << what;
        }
        EXPECT_EQ(notGet, r.notGet) << what;
    }
}

struct Commit {
    const char16_t* text;
    int32_t caret; // -1: the end
    const char* entry;
    const char16_t* result;
    // The caret or selection start in the new text: "1 + Abs ( number )" gives 10, after "1 + "
    // (4) and "Abs ( " (6), and length 6 selects "number".
    int32_t start;
    int32_t length; // -1: not set by the commit
    bool askAgain;
};

// A failed ASSERT leaves only this helper, so the calling test goes on after it.
void RunCommits(CalcModel& model, const std::vector<Commit>& commits)
{
    for (const Commit& c : commits) {
        const unistring text(c.text);
        const int32_t caret = c.caret < 0 ? int32_t(text.size()) : c.caret;
        int32_t defaultRow = -1;
        unistring partial;
        bool notGet = true;
        auto results = model.GetCompletionResults(text, caret, defaultRow, partial, notGet);
        auto it = std::find_if(results.begin(), results.end(),
            [&](ICalcCompletionResult* r) { return r->GetName().ToUTF8() == c.entry; });
        ASSERT_NE(it, results.end()) << text.ToUTF8() << ": " << c.entry;
        unistring out;
        // No row expects a start of -5, so the commit must set it; a length still at -1 shows that
        // the commit left it alone.
        int32_t start = -5, length = -1;
        bool askAgain = false;
        // The row is an index into the results just requested.
        model.CommitCalcCompletion(int32_t(it - results.begin()), out, start, length, askAgain);
        EXPECT_EQ(out, unistring(c.result)) << text.ToUTF8();
        EXPECT_EQ(start, c.start) << text.ToUTF8();
        EXPECT_EQ(length, c.length) << text.ToUTF8();
        EXPECT_EQ(askAgain, c.askAgain) << text.ToUTF8();
    }
}

TEST_F(CompletionTest, CommitsPutTheEntryIn)
{
    SpecifyCalcModel unqualifiedContext(*user, {}, 1, ordersTO, nullptr, false);
    RunCommits(unqualifiedContext, {
        { u"Custo", -1, "Customers", u"Customers::", 11, -1, true },
        { u"Big Cu", -1, "Big Customers", u"${Big Customers}::", 18, -1, true },
        { u"Get ( Acc", -1, "AccountName", u"Get ( AccountName )", 19, 0, false },
        { u"Get(Acc)", 7, "AccountName", u"Get(AccountName)", 16, 0, false },
        { u"Ge", -1, "Get", u"Get (  )", 6, 0, true },
        { u"1 + Ab", -1, "Abs", u"1 + Abs ( number )", 10, 6, false },
        { u"Cos", -1, "Cost", u"Orders::Cost", 12, 0, false },
        { u"Du", -1, "Due Date", u"Orders::${Due Date}", 19, 0, false },
        { u"Orders::Na", -1, "Name", u"Orders::Name", 12, 0, false },
    });
    // In this model a field of the same table goes in bare, as "Cost", where the one above writes
    // "Orders::Cost".
    RecordPrivilegesCalcModel inContext(*user, {}, ordersTO);
    RunCommits(inContext, { { u"x + Cos", -1, "Cost", u"x + Cost", 8, 0, false } });
}

TEST_F(CompletionTest, ABadRowOrAnOverlongResultChangesNothing)
{
    SpecifyCalcModel model(*user, {}, 1, ordersTO, nullptr, false);
    int32_t defaultRow = -1;
    unistring partial;
    bool notGet = true;
    // Gives the model a current list, so that -1 and 999 are refused as rows outside it.
    model.GetCompletionResults(u"Ab", 2, defaultRow, partial, notGet);
    unistring out = u"untouched";
    int32_t start = 7, length = 8;
    bool askAgain = false;
    for (int32_t row : { -1, 999 }) {
        model.CommitCalcCompletion(row, out, start, length, askAgain);
        EXPECT_EQ(out, u"untouched");
        EXPECT_EQ(start, 7);
        EXPECT_EQ(length, 8);
    }
    // The five characters of " + Ab" bring the text to exactly the maximum; "Abs ( number )" in
    // place of "Ab" would add 12 more.
    const unistring longText = unistring(std::u16string(CalcModel::kMaxFormulaLength - 5, u'x')) + u" + Ab";
    auto results = model.GetCompletionResults(longText, int32_t(longText.size()), defaultRow, partial, notGet);
    ASSERT_EQ(Names(results).front(), "Abs");
    model.CommitCalcCompletion(0, out, start, length, askAgain);
    EXPECT_EQ(out, longText) << "refused: the text as requested";
    EXPECT_EQ(start, int32_t(longText.size()) - 2) << "a function's start is set before the replacement";
}

}
