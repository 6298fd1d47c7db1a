/*
 * Exercises the calculation engine from its tokenizer through parsing and normalising to
 * evaluation, single and in batches. The scanner and catalogue tests need no database; the others
 * share a fixture that builds two related tables with one invoice and one line item, and they
 * state expected results in terms of those values. A formula is parsed against the schema and a
 * context table first, then evaluated for a user and a record id. Later tests change data or
 * schema between evaluations to check that stored calculations and caches follow, so the order of
 * steps inside each test matters.
 */
#include "StratumFixture.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBCalcScan.h"
#include "Stratum/DBFieldSpec.h"
#include "Stratum/DBFunction.h"
#include "Stratum/DBNameIterator.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/HBPosition.h"

#include <set>

using namespace Vireo;

namespace {

// Holds the small database the parameterised tests calculate on: an invoice numbered 7 and a line
// item of 120.5 that points to it. Expected values throughout the tests are derived from these, so
// changing one here changes results far below.
class CalcTest : public StratumFileTest {
protected:
    // Builds the schema before the records, because each field and relationship call needs ids
    // returned by the calls before it.
    void SetUp() override
    {
        StratumFileTest::SetUp();
        // An ASSERT or a skip in the base SetUp only returns from that function, so its outcome
        // has to be checked here; otherwise the code below would use a schema that was never
        // opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each table yields two ids. The first is used to create and change fields, the second as
        // formula context, in relationships and for record access; the two are not
        // interchangeable.
        ASSERT_FALSE(schema().CreateTable(u"Invoices", invoices, &invoicesTO));
        ASSERT_FALSE(schema().CreateTable(u"Line Items", lines, &linesTO));
        DBFieldDefinition text, num, date;
        num.dataType = DBDataType::kNumber;
        date.dataType = DBDataType::kDate;
        ASSERT_FALSE(schema().CreateField(invoices, u"Customer", text, customer));
        ASSERT_FALSE(schema().CreateField(invoices, u"Due Date", date, due));
        ASSERT_FALSE(schema().CreateField(invoices, u"Number", num, number));
        ASSERT_FALSE(schema().CreateField(lines, u"InvoiceNumber", num, lineInvoice));
        ASSERT_FALSE(schema().CreateField(lines, u"Amount", num, amount));
        // A line item belongs to an invoice when its InvoiceNumber equals the invoice's Number.
        // Both are set to 7 below, which is what makes Line Items::Amount reachable from the
        // invoice.
        ASSERT_FALSE(schema().CreateRelationship(
            { invoicesTO, linesTO, { { number, DBRelationPredicate::kEqual, lineInvoice } } }, rel));
        DBTableProxy inv(*user, invoicesTO);
        ASSERT_FALSE(inv.NewRecord(rid));
        DBData d;
        // The embedded quotation marks are deliberate: they give Quote something to escape and
        // show that field contents are not taken for formula syntax.
        ASSERT_FALSE(inv.SetField(rid.Value(), customer, 1, DBData::Text(u"Acme \"Tools\"")));
        // The last day of a month is chosen so that adding one day has to carry into the next:
        // 3/31/2024 + 1 becomes 4/1/2024.
        ASSERT_FALSE(d.SetAsText(u"3/31/2024", DBDataType::kDate));
        ASSERT_FALSE(inv.SetField(rid.Value(), due, 1, d));
        ASSERT_FALSE(inv.SetField(rid.Value(), number, 1, DBData::Number(7)));
        DBTableProxy li(*user, linesTO);
        DBRowKey l;
        ASSERT_FALSE(li.NewRecord(l));
        ASSERT_FALSE(li.SetField(l.Value(), lineInvoice, 1, DBData::Number(7)));
        ASSERT_FALSE(li.SetField(l.Value(), amount, 1, DBData::Number(120.5)));
    }

    // Parses and evaluates on the fixture's invoice, returning the first error of either step. A
    // context of 0 stands for the invoices context here, so a formula with no context at all has
    // to be tested by calling Parse directly.
    DBError Eval(const unistring& text, DBData& out, uint64_t context = 0)
    {
        DBCalcFormula f;
        if (DBError e = f.Parse(text, context ? context : invoicesTO, schema()))
            return e;
        return f.Evaluate(*user, rid.Value(), out);
    }
    // Reports an error without ending the test, so a table of cases runs to its end; the text
    // returned after a failure is whatever the result variable then holds.
    unistring EvalText(const unistring& text)
    {
        DBData d;
        DBError e = Eval(text, d);
        EXPECT_FALSE(e) << text.ToUTF8() << " " << e.Code();
        return d.GetAsText();
    }

    // GoogleTest creates a new fixture object for each test, so these ids start at zero and are
    // filled again by SetUp. Ids from one test mean nothing in another.
    uint64_t invoices = 0, invoicesTO = 0, lines = 0, linesTO = 0, rel = 0;
    uint64_t customer = 0, due = 0, number = 0, lineInvoice = 0, amount = 0;
    // Key of the invoice record that the evaluations use as their current record.
    DBRowKey rid;
};

}

TEST(DBCalcScanTest, TokensOfEveryKind)
{
    DBCalcScan scan;
    std::vector<DBCalcToken> t;
    // One formula packs in the awkward cases: curly quotes around an escaped straight quote, a
    // line comment ended by the newline, a block comment, a quoted name, an exponent, and both a
    // symbol and a two-character spelling for operators.
    unistring f = u"Left ( \u201Ca\\\"b\u201D ; 2 ) // note\n & ${Line Items}::Amount /* x */ \u2264 3.5e2 <> \u00B6 and not x";
    ASSERT_FALSE(scan.Tokenize(f, t));
    std::vector<DBCalcToken::Kind> kinds;
    for (const auto& k : t)
        kinds.push_back(k.kind);
    using K = DBCalcToken;
    // Comments and white space leave no token, while the end of the formula does, so the 18 kinds
    // include a final kEnd. The words and, not arrive as operators, but x stays a name.
    EXPECT_EQ(kinds, (std::vector<DBCalcToken::Kind> { K::kName, K::kLParen, K::kText, K::kSeparator, K::kNumber,
                         K::kRParen, K::kOperator, K::kQuotedName, K::kScope, K::kName, K::kOperator, K::kNumber,
                         K::kOperator, K::kPilcrow, K::kOperator, K::kOperator, K::kName, K::kEnd }));
    // Token texts are already decoded: the escape is resolved, the quoted name has lost its ${ and
    // }, 3.5e2 has become 350, and <> is reported as the single character for not equal, so later
    // stages see one spelling.
    EXPECT_EQ(t[2].text, u"a\"b");
    EXPECT_EQ(t[7].text, u"Line Items");
    EXPECT_EQ(t[11].number, 350);
    EXPECT_EQ(t[12].text, u"\u2260");

    // The decimal sign follows the locale. With a German one 2,5 is a single number, and the
    // semicolon still separates the arguments, which is why token 2 is 2.5.
    DBCalcScan german(DBLocale { "de_DE" });
    ASSERT_FALSE(german.Tokenize(u"Round ( 2,5 ; 0 )", t));
    EXPECT_EQ(t[2].number, 2.5);

    // A text that must be refused, with the expected faulty range as a start offset and an end
    // offset one past the last character.
    struct Bad {
        const char16_t* text;
        int32_t start, end;
    };
    // An unclosed text or comment is marked from its opening sign to the end of the input: in 1 +
    // "open the quote stands at 4 and the input ends at 9. A stray character is marked alone, as
    // is a single colon, which is no scope operator.
    for (const Bad& b : { Bad { u"1 + \"open", 4, 9 }, Bad { u"a /* open", 2, 9 }, Bad { u"2 # 3", 2, 3 }, Bad { u"a : b", 2, 3 } }) {
        DBError e = scan.Tokenize(b.text, t);
        DBScanError range;
        ASSERT_TRUE(DBScanError::Retrieve(e, range)) << unistring(b.text).ToUTF8();
        EXPECT_EQ(range.start, b.start) << unistring(b.text).ToUTF8();
        EXPECT_EQ(range.end, b.end) << unistring(b.text).ToUTF8();
    }
}

// Writes a name as it must appear in a formula and scans it again. The choices cover blanks, a
// leading digit, words with a meaning of their own such as If and and, the closing brace and
// backslash that need escaping, and a scope sign inside a name.
TEST(DBCalcScanTest, QuotedNamesRoundTrip)
{
    DBCalcScan scan;
    for (const char16_t* name : { u"Amount", u"Line Items", u"2nd", u"If", u"and", u"a}b\\c", u"Ünïcode_9", u"x::y" }) {
        unistring q = scan.QuoteName(name);
        std::vector<DBCalcToken> t;
        ASSERT_FALSE(scan.Tokenize(q, t)) << q.ToUTF8();
        // Two tokens mean the name itself and the end; more would show that the quoting let part
        // of the name escape.
        ASSERT_EQ(t.size(), 2u) << q.ToUTF8();
        EXPECT_EQ(t[0].text, name) << q.ToUTF8();
        // Ties the two rules together: a name counts as valid exactly when it can be written
        // without quoting, so a change to one without the other fails here.
        EXPECT_EQ(scan.ValidFieldName(name), t[0].kind == DBCalcToken::kName) << q.ToUTF8();
    }
    EXPECT_TRUE(scan.ValidTableName(u"Invoices"));
    EXPECT_FALSE(scan.ValidTableName(u"Line Items"));
}

// GoogleTest runs TEST_P cases only for a suite that has been instantiated, so the tests of this
// fixture depend on an instantiation, unlike the plain TEST cases.
TN_ON_BOTH_BACKENDS(CalcTest);

TEST_P(CalcTest, ParseErrorsCarryTheFaultyRange)
{
    // The context is only a flag: nonzero selects the fixture's invoices context when Parse is
    // called, zero means that no context is given.
    struct Case {
        const char16_t* text;
        int16_t code;
        int32_t start, end;
        uint64_t context;
    };
    // Ranges point at the smallest part that explains the error. Nowhere::Customer marks just the
    // table (0 to 7), Invoices::Nothing just the field (10 to 17), and a wrong argument count
    // marks the whole call. For the missing bracket in ( 1 + 2, which is 7 characters long, the
    // range 7 to 8 lies one position past the end.
    const Case cases[] = {
        { u"Lefty ( Customer ; 2 )", DBErr::kUnknownName, 0, 5, 1 },
        { u"Left ( Customer )", DBErr::kArgCount, 0, 17, 1 },
        { u"1 + Nobody", DBErr::kFieldMissing, 4, 10, 1 },
        { u"Nowhere::Customer", DBErr::kTableMissing, 0, 7, 1 },
        { u"Invoices::Nothing", DBErr::kFieldMissing, 10, 17, 1 },
        { u"( 1 + 2", DBErr::kSyntax, 7, 8, 1 },
        { u"1 + * 2", DBErr::kSyntax, 4, 5, 1 },
        // Beyond the largest number: it would normalise to "inf", no formula.
        { u"2 * 108e308", DBErr::kSyntax, 4, 11, 1 },
        { u"Customer", DBErr::kFieldMissing, 0, 8, 0 },
        { u"Get ( Weather )", DBErr::kUnknownName, 6, 13, 1 },
        { u"Customer[2]", DBErr::kFieldMissing, 0, 11, 1 },
    };
    for (const auto& c : cases) {
        DBCalcFormula f;
        DBError e = f.Parse(c.text, c.context ? invoicesTO : 0, schema());
        EXPECT_EQ(e.Code(), c.code) << unistring(c.text).ToUTF8();
        DBScanError range;
        // Every parse error in the table must carry a range. Without one the two comparisons below
        // would check a value that was never filled in, hence the ASSERT.
        ASSERT_TRUE(DBScanError::Retrieve(e, range)) << unistring(c.text).ToUTF8();
        EXPECT_EQ(range.start, c.start) << unistring(c.text).ToUTF8();
        EXPECT_EQ(range.end, c.end) << unistring(c.text).ToUTF8();
    }
}

TEST_P(CalcTest, NormalisedTextIsStableAndMeansTheSame)
{
    // The list mixes missing blanks, wrong letter case, operator chains whose grouping could be
    // lost, nested calls, and escapes. A normal form that dropped a needed bracket or escape would
    // change the result or fail to parse.
    const char16_t* formulas[] = {
        u"left(customer;3)&\"x\"",
        u"1+2*3^2^0.5-(4-1)-2",
        u"not a = b or Number>=3 and Number<>4",
        u"-2^2 + ${Line Items}::amount",
        u"If(Number=7;\"seven\u00B6\";Case(Number<0;\"neg\";\"pos\"))",
        u"\"a\\\"b\" & \u00B6 & Get(currentdate)",
        u"Sum(1;2;3)/0",
        // Curly quotes close a text too, so inside one they stay escaped.
        u"\u201Cx\\\u201Dy\\\u201Cz\u201D & 1",
    };
    for (const char16_t* text : formulas) {
        unistring t = text;
        // The listed text names fields a and b, which the schema does not have, so it is replaced
        // by a formula of the same shape over real fields.
        if (unistring(text).find(u"not a") != unistring::npos)
            t = u"not Customer = Customer or Number>=3 and Number<>4";
        unistring once = t;
        // IsValid rewrites its argument in place into the normal form, which is why each pass
        // works on a copy and leaves the earlier text available for comparison.
        ASSERT_FALSE(DBCalcFormula::IsValid(once, invoicesTO, schema())) << t.ToUTF8();
        unistring twice = once;
        ASSERT_FALSE(DBCalcFormula::IsValid(twice, invoicesTO, schema())) << once.ToUTF8();
        // Normalising must reach a fixed point at once. If a second pass changed the text again,
        // saving an unchanged formula would alter it.
        EXPECT_EQ(twice, once);
        // The formula with Get reads the current date, so two evaluations could differ across
        // midnight; it is checked for stability only.
        if (t.find(u"Get") == unistring::npos) {
            EXPECT_EQ(EvalText(once), EvalText(t)) << once.ToUTF8();
        }
    }
    // Function, field and table names take the spelling of their definitions, and blanks are put
    // around brackets, separators and operators. The braces stay, since Line Items cannot be
    // written bare.
    unistring t = u"left(customer;3)&${Line Items}::amount";
    ASSERT_FALSE(DBCalcFormula::IsValid(t, invoicesTO, schema()));
    EXPECT_EQ(t, u"Left ( Customer ; 3 ) & ${Line Items}::Amount");
}

TEST_P(CalcTest, EvaluatesOperatorsFunctionsAndFields)
{
    struct Case {
        const char16_t* formula;
        const char16_t* result;
    };
    // Grouping shows in the numbers: 2 ^ 3 ^ 2 is 2 ^ 9 = 512, not 64, and -2 ^ 2 negates after
    // raising. Division by zero gives the value ? and no error. The huge counts for Left and Right
    // are clamped, to the whole text and to nothing. Mod ( -7 ; 3 ) is 2, Choose counts from 0,
    // and month 13 rolls into the next year.
    const Case cases[] = {
        { u"1 + 2 * 3", u"7" },
        { u"2 ^ 3 ^ 2", u"512" },
        { u"-2 ^ 2", u"-4" },
        { u"7 / 2", u"3.5" },
        { u"1 / 0", u"?" },
        { u"\"a\" & 1 & \u00B6", u"a1\r" },
        { u"\"abc\" = \"ABC\"", u"1" },
        { u"\"b\" > \"A\"", u"1" },
        { u"10 > 9", u"1" },
        { u"3 \u2260 3", u"0" },
        { u"1 and 0 or 1 xor 1", u"0" },
        { u"not 0", u"1" },
        { u"Left ( Customer ; 4 )", u"Acme" },
        { u"Left ( \"abc\" ; 1e19 ) & Right ( \"abc\" ; -1e300 )", u"abc" },
        { u"Upper ( Middle ( \"hello\" ; 2 ; 3 ) )", u"ELL" },
        { u"Position ( \"banana\" ; \"AN\" ; 1 ; 2 )", u"4" },
        { u"PatternCount ( \"banana\" ; \"a\" )", u"3" },
        { u"Substitute ( \"a-b-c\" ; \"-\" ; \"+\" )", u"a+b+c" },
        { u"WordCount ( \"one two  three\" )", u"3" },
        { u"MiddleWords ( \"one two three four\" ; 2 ; 2 )", u"two three" },
        { u"Proper ( \"john o'neil\" )", u"John O'neil" },
        { u"Quote ( Customer )", u"\"Acme \\\"Tools\\\"\"" },
        { u"Round ( 2.345 ; 2 ) + Truncate ( 9.99 ; 0 )", u"11.35" },
        { u"Mod ( -7 ; 3 ) & Div ( 7 ; 2 )", u"23" },
        { u"Max ( 3 ; 9 ; 4 ) - Min ( 3 ; 9 ; 4 ) + Average ( 2 ; 4 )", u"9" },
        { u"Month ( Invoices::${Due Date} )", u"3" },
        { u"Month ( ${Due Date} ) & \"/\" & Year ( ${Due Date} )", u"3/2024" },
        { u"${Due Date} + 1", u"4/1/2024" },
        { u"DayName ( Date ( 12 ; 25 ; 2023 ) )", u"Monday" },
        { u"Date ( 13 ; 1 ; 2023 )", u"1/1/2024" },
        { u"Date ( 3 ; 1 ; 2024 ) - Date ( 2 ; 1 ; 2024 )", u"29" },
        { u"Hour ( Time ( 13 ; 5 ; 0 ) ) & Minute ( Time ( 13 ; 5 ; 0 ) )", u"135" },
        { u"Timestamp ( Date ( 1 ; 2 ; 2020 ) ; Time ( 3 ; 4 ; 5 ) )", u"1/2/2020 3:04:05" },
        { u"If ( Number = 7 ; \"seven\" ; 1 / 0 )", u"seven" },
        { u"Case ( Number < 0 ; \"neg\" ; Number = 0 ; \"zero\" ; \"pos\" )", u"pos" },
        { u"Choose ( 2 ; \"a\" ; \"b\" ; \"c\" )", u"c" },
        { u"IsEmpty ( \"\" ) and not IsEmpty ( Customer )", u"1" },
        { u"${Line Items}::Amount * 2", u"241" },
        { u"Invoices::Number & Get ( RecordID )", u"71" },
        { u"GetAsNumber ( \"abc12.5x\" ) + 1", u"13.5" },
        { u"Int ( Pi * 100 )", u"314" },
    };
    // Results are compared as text, which also covers how numbers, dates and times are written
    // out. Invoices::Number & Get ( RecordID ) gives 71 because Number is 7 and the invoice, first
    // record of its table, has id 1.
    for (const auto& c : cases)
        EXPECT_EQ(EvalText(c.formula), c.result) << unistring(c.formula).ToUTF8();
    EXPECT_EQ(EvalText(u"Get ( AccountName )"), u"Admin");
}

// Collects what surrounds a single evaluation: when a result may not be stored, functions defined
// in the file, formulas saved under a key, and the limit on nesting.
TEST_P(CalcTest, UnstoredCalculationsAndCustomFunctions)
{
    struct Case {
        const char16_t* text;
        bool unstored;
    };
    // A formula over the record's own fields can be stored, because a change of the record
    // triggers it. The current date and a field of a related table can change without the record
    // being touched, so they force an unstored calculation.
    for (const auto& c : { Case { u"Customer & Number", false }, Case { u"Get ( CurrentDate )", true },
             Case { u"${Line Items}::Amount", true } }) {
        bool unstored = false;
        ASSERT_FALSE(DBCalcFormula::CalcMustBeUnstored(c.text, invoicesTO, schema(), {}, unstored));
        EXPECT_EQ(unstored, c.unstored) << unistring(c.text).ToUTF8();
    }

    HBAbstractKey fn;
    // The function is created with its parameter names and a body that uses them. Twice ( Number )
    // + 1 is 7 * 2 + 1 = 15, and a call with two arguments is refused at parse time, before any
    // evaluation.
    ASSERT_FALSE(DBFunction::Create(file(), u"Twice", { u"x" }, u"x * 2", fn));
    EXPECT_EQ(DBFunction(file(), fn).GetPrototype(), u"Twice ( x )");
    EXPECT_EQ(EvalText(u"Twice ( Number ) + 1"), u"15");
    DBCalcFormula f;
    EXPECT_EQ(f.Parse(u"Twice ( 1 ; 2 )", invoicesTO, schema()).Code(), DBErr::kArgCount);
    HBAbstractKey loop;
    // Creating a function that calls itself succeeds; it is parsing a formula which uses it that
    // must return an error instead of expanding the body without end.
    ASSERT_FALSE(DBFunction::Create(file(), u"Loop", { u"n" }, u"Loop ( n )", loop));
    EXPECT_TRUE(f.Parse(u"Loop ( 1 )", invoicesTO, schema()));

    // Stored under a key and read back.
    HBPosition pos(user->GetHBFile(), HBAbstractKey::Byte(77));
    // What is written is the formula's text with its context. GetAlways turns it back into a
    // formula that can be evaluated, giving 7 + 1 = 8 on the invoice.
    ASSERT_FALSE(DBCalcFormula::Set(pos, KOne, u"Number + 1", invoicesTO, schema()));
    DBCalcFormula back;
    ASSERT_FALSE(DBCalcFormula::GetAlways(*user, pos, KOne, back));
    DBData d;
    ASSERT_FALSE(back.Evaluate(*user, rid.Value(), d));
    EXPECT_EQ(d.GetNumber(), 8);

    // A deeply nested formula is refused, not a stack overflow.
    unistring deep;
    for (int i = 0; i < 5000; ++i)
        deep += u"(";
    deep += u"1";
    for (int i = 0; i < 5000; ++i)
        deep += u")";
    EXPECT_TRUE(f.Parse(deep, invoicesTO, schema()));
}

// A formula is accepted only in a normal form that parses back: one stored
// in a form the parser refuses would stop every change of its table.
TEST_P(CalcTest, AnAcceptedFormulaIsStoredInAFormThatParsesBack)
{
    DBFieldDefinition calc;
    calc.kind = DBFieldDefinition::kCalculation;
    calc.dataType = DBDataType::kNumber;
    uint64_t field = 0;
    ASSERT_FALSE(schema().CreateField(invoices, u"Nested", calc, field));
    // The test does not pin down where the limit lies. It demands that each length is either
    // accepted by both paths or refused by both as too deep; that 10 parts are accepted is checked
    // separately at the end.
    for (int parts : { 10, 66, 67, 99, 150 }) {
        unistring text;
        for (int i = 0; i < parts; ++i)
            text += u"not 1 = ";
        text += u"1";
        unistring normal = text;
        DBError valid = DBCalcFormula::IsValid(normal, invoicesTO, schema());
        // SetCalculation gets the text as typed, while normal already holds the rewritten form.
        // Equal error codes here and the equal stored text below show that both entry points apply
        // the same rules.
        DBError set = schema().SetCalculation(invoices, field, 0, text, invoicesTO);
        EXPECT_EQ(set.Code(), valid.Code()) << parts;
        if (valid) {
            EXPECT_EQ(valid.Code(), DBErr::kCalcTooDeep) << parts;
            // After a refusal the field has no new calculation to check, so the remaining steps
            // apply to accepted lengths only.
            continue;
        }
        DBCalcFormula back;
        EXPECT_FALSE(back.Parse(normal, invoicesTO, schema())) << parts;
        DBFieldDefinition def;
        ASSERT_FALSE(schema().GetFieldDefinition(invoices, field, def));
        EXPECT_EQ(def.calculations[0], normal) << parts;
        DBTableProxy p(*user, invoicesTO);
        p.Invalidate();
        // Customer does not occur in the calculation, but the write must still succeed while that
        // calculation is part of the table; this is the failure that an unparsable stored formula
        // would cause.
        EXPECT_FALSE(p.SetField(rid.Value(), customer, 1, DBData::Text(u"Parts")));
        DBData d;
        ASSERT_FALSE(p.GetField(rid.Value(), field, 1, d));
        // Each further part flips the result: not 1 = 1 is 0, not 1 = not 1 = 1 is 1, and so on.
        // An even count therefore gives 1 and an odd one 0, which shows that grouping survived the
        // normal form.
        EXPECT_EQ(d.GetNumber(), parts % 2 == 0 ? 1 : 0) << parts;
    }
    // Short forms stay accepted.
    unistring text;
    for (int i = 0; i < 10; ++i)
        text += u"not 1 = ";
    text += u"1";
    EXPECT_FALSE(DBCalcFormula::IsValid(text, invoicesTO, schema()));
}

TEST_P(CalcTest, ScriptVariablesAreReadThroughTheLookup)
{
    // The lookup returns true when it knows the name and has filled in the value, and false
    // otherwise. The names it receives include their leading dollar signs.
    const DBCalcFormula::VariableLookup vars = [](const unistring& name, DBData& out) {
        if (name == u"$count")
            out = DBData::Number(3);
        else if (name == u"$$who")
            out = DBData::Text(u"Ann");
        else
            return false;
        return true;
    };
    struct Case {
        const char16_t* text;
        const char16_t* result;
    };
    // A variable the lookup does not know reads as empty and is no error. $count_2 is one longer
    // name, not $count followed by something, so it yields empty text and not 3.
    for (const Case& c : { Case { u"$count * Number", u"21" }, Case { u"$$who & \"/\" & $count", u"Ann/3" },
             Case { u"IsEmpty ( $unset )", u"1" }, Case { u"$count_2 & \"\"", u"" } }) {
        DBCalcFormula f;
        ASSERT_FALSE(f.Parse(c.text, invoicesTO, schema())) << unistring(c.text).ToUTF8();
        DBData d;
        ASSERT_FALSE(f.Evaluate(*user, rid.Value(), d, vars));
        EXPECT_EQ(d.GetAsText(), c.result) << unistring(c.text).ToUTF8();
    }
    DBCalcFormula f;
    ASSERT_FALSE(f.Parse(u"$count+1", invoicesTO, schema()));
    EXPECT_EQ(f.GetNormalizedText(), u"$count + 1");
    DBData d;
    // Evaluating without any lookup is allowed as well. The empty $count counts as zero in the
    // sum, which leaves 1.
    ASSERT_FALSE(f.Evaluate(*user, rid.Value(), d));
    EXPECT_EQ(d.GetAsText(), u"1") << "without a lookup a variable is empty";
    bool unstored = false;
    // A variable can change with no change to the record, so a calculation that reads one must not
    // be stored.
    ASSERT_FALSE(DBCalcFormula::CalcMustBeUnstored(u"$$who", invoicesTO, schema(), {}, unstored));
    EXPECT_TRUE(unstored);
    // A dollar sign needs a name directly after it: nothing, a blank or a digit in that place is a
    // parse error.
    for (const char16_t* bad : { u"$", u"$ x", u"$$", u"$1" })
        EXPECT_TRUE(f.Parse(bad, invoicesTO, schema())) << unistring(bad).ToUTF8();
}

// Compares the catalogue of functions with the evaluator's own list in both directions. Adding a
// function to only one of them, or listing it twice, fails here.
TEST(DBCalcCatalogue, ListsExactlyWhatTheEvaluatorImplements)
{
    std::vector<DBCalcFunctStrings> rows;
    DBResource::GetAllCalcFunctStrings(rows);
    std::set<unistring> listed;
    for (const auto& r : rows) {
        EXPECT_TRUE(r.prototype.starts_with(r.name.str())) << r.name.ToUTF8();
        EXPECT_NE(r.description.find(u'|'), unistring::npos) << r.name.ToUTF8();
        // Categories in the rows count from 1, while the index passed for the name counts from 0,
        // hence the subtraction.
        EXPECT_FALSE(DBResource::GetCategoryName(135, 1, int16_t(r.category - 1)).empty()) << r.name.ToUTF8();
        // insert reports whether the name was new, so a repeated row is caught here; the set
        // comparison below could not see it.
        EXPECT_TRUE(listed.insert(r.name).second) << r.name.ToUTF8();
    }
    auto implemented = DBCalcScan::GetBuiltInFunctionNames();
    EXPECT_EQ(listed, std::set<unistring>(implemented.begin(), implemented.end()));

    EXPECT_EQ(DBResource::GetResourceString(130, DBResource::kGetFunctionRow, 1), u"Get");
    EXPECT_EQ(DBResource::GetResourceString(130, DBResource::kGetFunctionRow, 3), u"17");
    for (int16_t i = 0; i <= 20; ++i)
        EXPECT_FALSE(DBResource::GetCategoryName(DBResource::kCalcCategoryList, 1, i).empty()) << i;

    // The parameters of Get are held to the same two-way match, between the resource table and the
    // names the scanner knows.
    std::set<unistring> params;
    for (int16_t i : DBResourceCacher::sDefaultResourceCacher->GetIndexes(DBResource::kGetParameterTable))
        params.insert(DBResource::GetResourceString(DBResource::kGetParameterTable, i, 1));
    auto gets = DBCalcScan::GetGetParameters();
    EXPECT_EQ(params, std::set<unistring>(gets.begin(), gets.end()));
}

// Every listed function runs: its prototype with each parameter replaced by
// a value (the optional part in braces left out) evaluates without an error.
TEST_P(CalcTest, EveryListedFunctionEvaluatesFromItsPrototype)
{
    std::vector<DBCalcFunctStrings> rows;
    DBResource::GetAllCalcFunctStrings(rows);
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) {
        std::u16string call;
        std::u16string proto = r.prototype.str();
        // Cuts the first pair of braces with what it encloses. A prototype such as F ( a ; b {; c}
        // ) becomes F ( a ; b  ) and, after the loop below, the call F ( 2 ; 2 ).
        if (size_t brace = proto.find(u'{'); brace != std::u16string::npos)
            proto = proto.substr(0, brace) + proto.substr(proto.find(u'}', brace) + 1);
        const size_t open = proto.find(u'(');
        // A function written without brackets takes no arguments, so its prototype is already a
        // complete call.
        if (open == std::u16string::npos) {
            call = proto;
        } else {
            call = proto.substr(0, open + 1);
            const std::u16string args = proto.substr(open + 1, proto.rfind(u')') - open - 1);
            size_t n = 0;
            // Walks over the separators and writes one value per parameter; the last one has no
            // separator after it and ends the loop. The parameter names themselves are never
            // looked at, and a pair of brackets yields at least one value.
            for (size_t pos = 0; pos <= args.size(); ++n) {
                size_t next = args.find(u';', pos);
                call += n ? u" ; " : u" ";
                // Get accepts only one of its own parameter names, so a number would not parse
                // there. Functions of category 4 receive a time text, all others the number 2.
                call += r.name == u"Get" ? u"CurrentDate" : (r.category == 4 ? u"\"12:30\"" : u"2");
                if (next == std::u16string::npos)
                    break;
                pos = next + 1;
            }
            call += u" )";
        }
        DBCalcFormula f;
        DBError e = f.Parse(unistring(call), invoicesTO, schema());
        // A call that does not parse cannot be evaluated, so this stops the test, while an
        // evaluation error below is noted and the other functions still run.
        ASSERT_FALSE(e) << unistring(call).ToUTF8() << ": " << Describe(e);
        DBData d;
        // The record id 0 means no current record. The listed functions get only constants as
        // arguments, so they must work without one.
        e = f.Evaluate(*user, 0, d);
        EXPECT_FALSE(e) << unistring(call).ToUTF8() << ": " << Describe(e);
    }
}

// Follows formulas attached to fields through real writes: slot 0 of a field holds its
// calculation, slot 1 the value entered on a new record, slot 2 the check a new value has to pass.
TEST_P(CalcTest, CalculationAutoEnterAndValidationFields)
{
    DBFieldDefinition calc;
    calc.kind = DBFieldDefinition::kCalculation;
    calc.dataType = DBDataType::kText;
    uint64_t label = 0, live = 0, code = 0, total = 0;
    ASSERT_FALSE(schema().CreateField(invoices, u"Label", calc, label));
    ASSERT_FALSE(schema().SetCalculation(invoices, label, 0, u"customer & \" #\" & number", invoicesTO));
    DBFieldDefinition def;
    ASSERT_FALSE(schema().GetFieldDefinition(invoices, label, def));
    EXPECT_EQ(def.calculations[0], u"Customer & \" #\" & Number");
    // An incomplete formula is refused and the one stored before stays in force, as the value of
    // Label read further down confirms.
    EXPECT_EQ(schema().SetCalculation(invoices, label, 0, u"Customer &", invoicesTO).Code(), DBErr::kSyntax);

    // The same definition is reused for a second field, so both the option and the data type have
    // to be changed before it is created.
    calc.options = DBFieldDefinition::kUnstored;
    calc.dataType = DBDataType::kNumber;
    ASSERT_FALSE(schema().CreateField(invoices, u"Total", calc, total));
    ASSERT_FALSE(schema().SetCalculation(invoices, total, 0, u"Sum ( ${Line Items}::Amount ) + 0", invoicesTO));

    DBFieldDefinition text;
    ASSERT_FALSE(schema().CreateField(invoices, u"Code", text, code));
    ASSERT_FALSE(schema().SetCalculation(invoices, code, 1, u"\"INV-\" & Get ( RecordID )", invoicesTO));
    ASSERT_FALSE(schema().SetCalculation(invoices, number, 2, u"Number > 0", invoicesTO));
    (void)live;

    // The proxy is created only after all fields and formulas exist, so the writes below run
    // against the finished definitions.
    DBTableProxy p(*user, invoicesTO);
    p.Invalidate();
    DBData d;
    // Stored calculation follows its fields.
    ASSERT_FALSE(p.SetField(rid.Value(), number, 1, DBData::Number(8)));
    ASSERT_FALSE(p.GetField(rid.Value(), label, 1, d));
    EXPECT_EQ(d.GetText(), u"Acme \"Tools\" #8");
    // Validation refuses and keeps the old value.
    EXPECT_EQ(p.SetField(rid.Value(), number, 1, DBData::Number(-1)).Code(), DBErr::kValidation);
    ASSERT_FALSE(p.GetField(rid.Value(), number, 1, d));
    EXPECT_EQ(d.GetNumber(), 8);
    // Auto-enter on a new record.
    DBRowKey second;
    // The new record has no Number yet, and the validation on that field does not prevent its
    // creation.
    ASSERT_FALSE(p.NewRecord(second));
    ASSERT_FALSE(p.GetField(second.Value(), code, 1, d));
    // The expected text is built from the key just handed out, since Get ( RecordID ) must already
    // see the id of the record being created.
    EXPECT_EQ(d.GetText(), unistring(u"INV-") + unistring::FromASCII(std::to_string(second.Value())).str());
    // Unstored calculation over every related record.
    ASSERT_FALSE(p.SetField(rid.Value(), number, 1, DBData::Number(7)));
    DBTableProxy li(*user, linesTO);
    DBRowKey l;
    ASSERT_FALSE(li.NewRecord(l));
    ASSERT_FALSE(li.SetField(l.Value(), lineInvoice, 1, DBData::Number(7)));
    ASSERT_FALSE(li.SetField(l.Value(), amount, 1, DBData::Number(10)));
    DBCalcFormula f;
    ASSERT_FALSE(f.Parse(u"Total * 2", invoicesTO, schema()));
    ASSERT_FALSE(f.Evaluate(*user, rid.Value(), d));
    // Sum runs over both related items: 120.5 + 10 = 130.5, doubled to 261. Total is unstored, so
    // the item added a moment ago counts without any write to the invoice.
    EXPECT_EQ(d.GetNumber(), 261);
}

TEST_P(CalcTest, FieldSpecNamesAndNameOrder)
{
    // A specification names a table, a field and a repetition. Repetition 1 is left out of the
    // written name, any other follows in brackets, as the next case shows with [2].
    DBFieldSpec spec { linesTO, amount, 1 };
    EXPECT_EQ(spec.GetName(schema()), u"${Line Items}::Amount");
    DBFieldSpec own { invoicesTO, due, 2 };
    // The table name may be dropped only relative to a given context; here the field belongs to
    // that context, so just the quoted field name and the repetition remain.
    EXPECT_EQ(own.GetName(schema(), DBFieldSpec::kUnqualifiedInContext, invoicesTO), u"${Due Date}[2]");
    // Lists and menus show the names as they are.
    EXPECT_EQ(spec.GetName(schema(), DBFieldSpec::kPlainNames), u"Line Items::Amount");
    EXPECT_EQ(own.GetName(schema(), DBFieldSpec::kPlainNames | DBFieldSpec::kUnqualifiedInContext, invoicesTO),
        u"Due Date[2]");
    // Due Date has no second repetition. GetName still writes the reference as text, so a name
    // alone does not prove that the field reference can be used.
    EXPECT_FALSE(own.IsValid(schema()));
    // The name a field reference writes reads back as the same field.
    DBCalcFormula f;
    EXPECT_FALSE(f.Parse(spec.GetName(schema()), invoicesTO, schema()));

    DBNameIterator it(schema().GetTableAliasCatalog());
    std::vector<unistring> names;
    HBAbstractKey k;
    unistring n;
    // Next returns false when the catalogue is exhausted. Comparing the complete list checks the
    // order and also that no further entry appears.
    while (it.Next(k, n))
        names.push_back(n);
    EXPECT_EQ(names, (std::vector<unistring> { u"Invoices", u"Line Items" }));
}

TEST_P(CalcTest, ARecordsStoredValuesAreReadTogetherAndAlwaysCurrent)
{
    DBFieldDefinition tags;
    tags.repetitions = 3;
    uint64_t tagsField = 0;
    ASSERT_FALSE(schema().CreateField(invoices, u"Tags", tags, tagsField));
    DBTableProxy inv(*user, invoicesTO);
    ASSERT_FALSE(inv.SetField(rid.Value(), tagsField, 2, DBData::Text(u"second")));
    DBTableProxy::RecordValues values;
    // Reads all stored values of one record at once, keyed by field id and repetition.
    ASSERT_FALSE(inv.GetStoredValues(rid.Value(), values));
    EXPECT_EQ(values.at({ customer, 1 }).GetAsText(), u"Acme \"Tools\"");
    EXPECT_EQ(values.at({ number, 1 }).AsNumber(), 7);
    EXPECT_EQ(values.at({ tagsField, 2 }).GetAsText(), u"second");
    // A repetition without a value is present in the result and empty, whereas one beyond the
    // three defined is absent. Callers can thus tell an empty value from one that does not exist.
    EXPECT_TRUE(values.at({ tagsField, 3 }).IsEmpty());
    EXPECT_EQ(values.count({ tagsField, 4 }), 0u);
    // A failed read also clears the map, so the values of the record read before cannot be
    // mistaken for those of the missing one.
    EXPECT_EQ(inv.GetStoredValues(rid.Value() + 1000, values).Code(), DBErr::kRecordMissing);
    EXPECT_TRUE(values.empty());

    // Evaluations sharing a cache see every change made between them.
    DBCalcFormula f;
    ASSERT_FALSE(f.Parse(u"Customer & \"/\" & Customer & \"/\" & Number", invoicesTO, schema()));
    DBCalcFormula::Cache cache;
    DBData out;
    // Customer occurs twice in the formula and the cache is passed on to the next evaluation, so a
    // value remembered too long would show there in both places.
    ASSERT_FALSE(f.Evaluate(*user, rid.Value(), out, nullptr, cache));
    EXPECT_EQ(out.GetAsText(), u"Acme \"Tools\"/Acme \"Tools\"/7");
    ASSERT_FALSE(inv.SetField(rid.Value(), customer, 1, DBData::Text(u"Beta")));
    ASSERT_FALSE(f.Evaluate(*user, rid.Value(), out, nullptr, cache));
    EXPECT_EQ(out.GetAsText(), u"Beta/Beta/7");
    // A warm cache must not hide that the record does not exist.
    EXPECT_EQ(f.Evaluate(*user, rid.Value() + 1000, out, nullptr, cache).Code(), DBErr::kRecordMissing);
}

// A cache kept over a walk through many records reads the records after
// the one asked for with it; every answer is still that record's own,
// whatever the order, a write or a deletion on the way.
TEST_P(CalcTest, AWalkThroughManyRecordsSeesEachRecordAsItIs)
{
    DBTableProxy inv(*user, invoicesTO);
    std::vector<uint64_t> rids;
    ASSERT_FALSE(user->GetFile().BeginSavepoint());
    // Number is set to the loop index and Customer left empty, so the formula's text for record i
    // is simply 2 * i, and an answer taken from a neighbouring record is noticed at once.
    for (int i = 0; i < 700; ++i) {
        DBRowKey made;
        ASSERT_FALSE(inv.NewRecord(made));
        ASSERT_FALSE(inv.SetField(made.Value(), number, 1, DBData::Number(i)));
        rids.push_back(made.Value());
    }
    ASSERT_FALSE(user->GetFile().EndSavepoint(true));
    DBCalcFormula f;
    ASSERT_FALSE(f.Parse(u"Number * 2 & Customer", invoicesTO, schema()));
    DBCalcFormula::Cache cache;
    // All evaluations go through the one cache captured by reference. EXPECT is used because the
    // lambda returns a value, and ASSERT works only in functions returning void.
    auto text = [&](uint64_t r) {
        DBData out;
        EXPECT_FALSE(f.Evaluate(*user, r, out, nullptr, cache)) << r;
        return out.GetAsText();
    };
    // The walk stops at index 299, so the records changed next lie just ahead of it, where the
    // cache may already hold them.
    for (size_t i = 0; i < 300; ++i)
        ASSERT_EQ(text(rids[i]), unistring::FromASCII(std::to_string(2 * i))) << i;
    // Records already read ahead, changed and deleted.
    ASSERT_FALSE(inv.SetField(rids[301], customer, 1, DBData::Text(u"x")));
    ASSERT_FALSE(inv.DeleteRecord(rids[302]));
    EXPECT_EQ(text(rids[300]), u"600");
    // 2 * 301 is 602, followed by the new Customer text; the bare 602 would mean that the copy
    // from before the write was used.
    EXPECT_EQ(text(rids[301]), u"602x");
    DBData out;
    EXPECT_EQ(f.Evaluate(*user, rids[302], out, nullptr, cache).Code(), DBErr::kRecordMissing);
    for (size_t i = 303; i < 700; ++i)
        ASSERT_EQ(text(rids[i]), unistring::FromASCII(std::to_string(2 * i))) << i;
    // Jumps in both directions, ending with two neighbours, so that answers cannot depend on the
    // records being asked for in ascending order.
    for (size_t i : { size_t(699), size_t(5), size_t(698), size_t(0), size_t(600), size_t(601) })
        EXPECT_EQ(text(rids[i]), unistring::FromASCII(std::to_string(2 * i))) << i;
    // Another session's change to a record read ahead.
    DBSession other;
    DBFileUserPtr u2;
    ASSERT_FALSE(Open(other, u2));
    // The write goes through a second session, so the first session's cache is not involved in it
    // and has to notice the change by other means when record 603 is read.
    ASSERT_FALSE(DBTableProxy(*u2, invoicesTO).SetField(rids[603], customer, 1, DBData::Text(u"y")));
    EXPECT_EQ(text(rids[602]), u"1204");
    EXPECT_EQ(text(rids[603]), u"1206y");
    other.CloseFileUser(u2);
}

// Many records evaluated in one read give, record by record, what each
// evaluation alone gives: fields, related and unstored ones, a record that
// is missing or none, and a write made between two reads.
TEST_P(CalcTest, ManyRecordsInOneReadGiveWhatEachRecordGivesAlone)
{
    DBFieldDefinition calc;
    calc.kind = DBFieldDefinition::kCalculation;
    calc.options = DBFieldDefinition::kUnstored;
    calc.dataType = DBDataType::kNumber;
    uint64_t total = 0;
    ASSERT_FALSE(schema().CreateField(invoices, u"Total", calc, total));
    ASSERT_FALSE(schema().SetCalculation(invoices, total, 0, u"Sum ( ${Line Items}::Amount ) + Number", invoicesTO));
    DBTableProxy inv(*user, invoicesTO);
    DBTableProxy li(*user, linesTO);
    // Index 0 is the fixture's invoice, and the loop appends its four records as indexes 1 to 4,
    // so made[2] is the one created with i = 1.
    std::vector<uint64_t> made { rid.Value() };
    // Accented letters, an empty name, a very short one and a long one make the text functions
    // meet different lengths and characters within a single batch.
    const char16_t* names[] = { u"Éva Lindqvist", u"", u"bo", u"Zoë Ångström-Oyelaran" };
    for (int i = 0; i < 4; ++i) {
        DBRowKey r, line;
        ASSERT_FALSE(inv.NewRecord(r));
        ASSERT_FALSE(inv.SetField(r.Value(), customer, 1, DBData::Text(names[i])));
        // One record keeps an empty Number, which gives the IsEmpty branches a case. Its line item
        // with 21 then belongs to no invoice, so Total has nothing to add up for it.
        if (i != 1)
            ASSERT_FALSE(inv.SetField(r.Value(), number, 1, DBData::Number(20 + i)));
        ASSERT_FALSE(li.NewRecord(line));
        ASSERT_FALSE(li.SetField(line.Value(), lineInvoice, 1, DBData::Number(20 + i)));
        ASSERT_FALSE(li.SetField(line.Value(), amount, 1, DBData::Number(i * 1.5)));
        made.push_back(r.Value());
    }
    DBRowKey gone;
    ASSERT_FALSE(inv.NewRecord(gone));
    ASSERT_FALSE(inv.DeleteRecord(gone.Value()));
    // Out of order, twice the same, a deleted record and no record at all.
    const std::vector<uint64_t> rids { made[3], made[0], gone.Value(), made[1], made[1], 0, made[4], made[2] };

    // For Éva Lindqvist with Number 20 the first formula gives ÉVA-13L, for bo with 22 it gives
    // BO-2S, so one batch takes both branches. Number / 0 adds a result that is ? without being an
    // error.
    const char16_t* formulas[] = {
        u"Upper ( Left ( Customer ; 3 ) ) & \"-\" & Length ( Customer ) & If ( Length ( Customer ) > 9 and "
        u"not IsEmpty ( Number ) ; \"L\" ; \"S\" )",
        u"Number * 2 + Length ( Customer )",
        u"${Due Date} + 1",
        u"${Line Items}::Amount & \"/\" & Total",
        u"Case ( IsEmpty ( Number ) ; \"none\" ; Number > 21 ; \"big\" ; \"small\" ) & Get ( RecordID )",
        u"Number / 0",
    };
    // Runs the batch and then each record on its own without a cache, and demands the same error,
    // kind and text at every position. Results keep the order of the ids, including the repeated
    // one.
    auto same = [&](const DBCalcFormula& f, const char* when) {
        DBCalcFormula::Cache cache;
        std::vector<DBData> many;
        std::vector<DBError> errors;
        const DBError firstError = f.EvaluateRecords(*user, rids, many, &errors, nullptr, cache);
        ASSERT_EQ(many.size(), rids.size());
        ASSERT_EQ(errors.size(), rids.size());
        DBError expectedFirst;
        for (size_t i = 0; i < rids.size(); ++i) {
            DBData alone;
            const DBError e = f.Evaluate(*user, rids[i], alone);
            // The batch reports the first failure in the order of the ids and still fills in the
            // other records, so the first error seen in this loop has to match its return value.
            if (e && !expectedFirst)
                expectedFirst = e;
            EXPECT_EQ(errors[i].Code(), e.Code()) << when << " " << f.GetText().ToUTF8() << " at " << i;
            // The kind is compared as well as the text, because an empty text and an empty number
            // look the same once written out.
            EXPECT_EQ(many[i].GetKind(), alone.GetKind()) << when << " " << f.GetText().ToUTF8() << " at " << i;
            EXPECT_EQ(many[i].GetAsText(), alone.GetAsText()) << when << " " << f.GetText().ToUTF8() << " at " << i;
        }
        EXPECT_EQ(firstError.Code(), expectedFirst.Code()) << when;
        EXPECT_EQ(errors[2].Code(), DBErr::kRecordMissing) << when;
        // Without a list of errors the values are the same.
        std::vector<DBData> again;
        // The list of errors may be null. This second run also reuses the cache filled by the
        // first, so it checks that a warm cache gives the same values.
        EXPECT_EQ(f.EvaluateRecords(*user, rids, again, nullptr, nullptr, cache).Code(), firstError.Code());
        for (size_t i = 0; i < rids.size(); ++i)
            EXPECT_EQ(again[i].GetAsText(), many[i].GetAsText()) << when << " at " << i;
    };
    for (const char16_t* text : formulas) {
        DBCalcFormula f;
        ASSERT_FALSE(f.Parse(text, invoicesTO, schema())) << unistring(text).ToUTF8();
        same(f, "first");
    }
    DBCalcFormula f;
    ASSERT_FALSE(f.Parse(u"Customer & Number", invoicesTO, schema()));
    DBCalcFormula::Cache cache;
    std::vector<DBData> out;
    ASSERT_FALSE(f.EvaluateRecords(*user, { made[1], made[2] }, out, nullptr, nullptr, cache));
    // The text is Customer followed by Number, which is 20 for the first record made in the loop.
    EXPECT_EQ(out[0].GetAsText(), u"Éva Lindqvist20");
    // A write between two reads through the same cache is seen.
    ASSERT_FALSE(inv.SetField(made[2], customer, 1, DBData::Text(u"later")));
    ASSERT_FALSE(f.EvaluateRecords(*user, { made[1], made[2] }, out, nullptr, nullptr, cache));
    // This record has no Number, so the whole result is the name just written; an empty text would
    // be the value from before the write.
    EXPECT_EQ(out[1].GetAsText(), u"later");
    // Repeats the full comparison because made[2] now has a name, which changes the expected
    // lengths and branches for that record.
    for (const char16_t* text : formulas) {
        DBCalcFormula g;
        ASSERT_FALSE(g.Parse(text, invoicesTO, schema()));
        same(g, "after a write");
    }
    // An unparsed formula fails on every record, and on none when there are none.
    DBCalcFormula unparsed;
    std::vector<DBError> errors;
    EXPECT_EQ(unparsed.EvaluateRecords(*user, rids, out, &errors, nullptr, cache).Code(), DBErr::kSyntax);
    EXPECT_EQ(errors.back().Code(), DBErr::kSyntax);
    EXPECT_FALSE(unparsed.EvaluateRecords(*user, {}, out, &errors, nullptr, cache));
}
