// Names and descriptions of finds made from their requests, in a real file.
#include "StratumFixture.h"

#include "browse/SavedFindsManager.h"

#include "Stratum/DBResource.h"
#include "Stratum/DBUserAccountCatalog.h"

namespace {

using Vireo::unistring;

// Patients(LastName, InsuranceCarrier, Phone with two repetitions).
class FindTextsTest : public StratumFileTest {
protected:
    // Each test starts from its own committed schema, made after the base fixture has opened the
    // file. A failed ASSERT here is a fatal failure in SetUp, so GoogleTest skips the test body
    // instead of running it with keys that are still 0.
    void SetUp() override
    {
        StratumFileTest::SetUp();
        uint64_t table = 0;
        ASSERT_FALSE(schema().CreateTable(u"Patients", table, &alias));
        Vireo::DBFieldDefinition text;
        ASSERT_FALSE(schema().CreateField(table, u"LastName", text, lastName));
        ASSERT_FALSE(schema().CreateField(table, u"InsuranceCarrier", text, carrier));
        // The one definition is reused for the three fields, so the repetitions go up after the
        // two plain text fields were created. With two repetitions, 2 is a valid index and 3 lies
        // outside the field.
        text.repetitions = 2;
        ASSERT_FALSE(schema().CreateField(table, u"Phone", text, phone));
        ASSERT_FALSE(schema().Commit());
    }
    unistring Text(const Vireo::DBRequestCursor& set, bool detailed, int32_t max = 0)
    {
        // Filled beforehand, so a generator that left its output untouched for an empty set would
        // be noticed.
        unistring out(u"stale");
        SavedFindsManager::GenerateTextFromRequestSet(*user, alias, &set, out, detailed, max);
        return out;
    }
    // The joining words come from the same string resources the generator is tested against, which
    // keeps the expected texts independent of the wording.
    static unistring Word(int16_t index) { return Vireo::DBResource::GetResourceString(SavedFindsManager::kStrings, index); }

    uint64_t alias = 0, lastName = 0, carrier = 0, phone = 0;
};

TEST_P(FindTextsTest, BriefAndDetailedTextsJoinCriteriaAndRequests)
{
    const unistring AND = Word(SavedFindsManager::kCriterionWord), OR = Word(SavedFindsManager::kRequestWord),
                    OMIT = Word(SavedFindsManager::kOmitWord);
    // An empty word would turn the expectations below into texts joined by spaces alone, so the
    // lookup is checked first.
    ASSERT_FALSE(AND.empty());
    Vireo::DBRequestCursor set;
    set.AddRequest().Add(lastName, u"Becker").Add(carrier, u"AOK");
    EXPECT_EQ(Text(set, false), unistring(u"Becker ") + AND + u" AOK");
    EXPECT_EQ(Text(set, true),
        unistring(u"Patients::LastName: [ Becker ] ") + AND.Uppercase() + u" InsuranceCarrier: [ AOK ]");

    // The argument true makes this an omit request. The carriage return in its value must come out
    // as a space, so "TK\rBKK" reads "TK BKK" in both texts.
    set.AddRequest(true).Add(carrier, u"TK\rBKK");
    // Repetition 2 exists and is shown as Phone[2]; repetition 3 is beyond the field's two and is
    // shown as Phone[?]. Repetition 1, the default of Add, gets no suffix.
    set.AddRequest().Add(phone, u"030", 2).Add(phone, u"040", 3);
    EXPECT_EQ(Text(set, false),
        unistring(u"Becker ") + AND + u" AOK; " + OMIT + u" TK BKK; " + OR + u" 030 " + AND + u" 040");
    EXPECT_EQ(Text(set, true),
        unistring(u"Patients::LastName: [ Becker ] ") + AND.Uppercase() + u" InsuranceCarrier: [ AOK ]; "
            + OMIT.Uppercase() + u" InsuranceCarrier: [ TK BKK ]; " + OR.Uppercase() + u" Phone[2]: [ 030 ] "
            + AND.Uppercase() + u" Phone[?]: [ 040 ]");

    // The first find request has no leading word, but an omit request keeps its word even in first
    // place, since the meaning would otherwise be lost.
    Vireo::DBRequestCursor omitFirst;
    omitFirst.AddRequest(true).Add(lastName, u"Becker");
    EXPECT_EQ(Text(omitFirst, false), OMIT + u" Becker");
    EXPECT_TRUE(Text(Vireo::DBRequestCursor(), true).empty());
    unistring none(u"stale");
    SavedFindsManager::GenerateTextFromRequestSet(*user, alias, nullptr, none, true, 0);
    EXPECT_TRUE(none.empty());
}

TEST_P(FindTextsTest, NamesAreCutAtThirtyTwoGraphemesAndEmptyOnesAreUntitled)
{
    // "e" with a combining acute is one grapheme of two code units.
    std::u16string value;
    for (int i = 0; i < 40; ++i)
        value += u"e\u0301";
    Vireo::DBRequestCursor set;
    set.AddRequest().Add(lastName, unistring(value));
    unistring name;
    SavedFindsManager::GenerateNameFor(*user, alias, &set, name);
    // Forty graphemes make 80 code units; the cut after 32 graphemes leaves 64. A cut counted in
    // code units would keep just 16 letters.
    EXPECT_EQ(name, unistring(value.substr(0, 64)));

    Vireo::DBRequestCursor empty;
    // A request exists here but its criterion has no text, so there is nothing to make a name from
    // and the untitled name is used.
    empty.AddRequest().Add(lastName, u"");
    SavedFindsManager::GenerateNameFor(*user, alias, &empty, name);
    EXPECT_EQ(name, Word(SavedFindsManager::kUntitledFind));
    EXPECT_FALSE(name.empty());
}

TEST_P(FindTextsTest, AnAccountThatMayNotViewRecordsSeesOnlyTheAccessError)
{
    Vireo::HBAbstractKey noView;
    ASSERT_FALSE(Vireo::DBPrivileges::Create(file(), u"Blind", Vireo::DBAccess::kEditLayouts, noView));
    ASSERT_FALSE(Vireo::DBUserAccountCatalog(file()).CreateAccount(u"Temp", u"pw", noView));
    // The helper Text reads the user member when it is called, so closing it and opening the file
    // again as Temp makes the later texts those of the restricted account.
    ASSERT_FALSE(session.CloseFileUser(user));
    ASSERT_FALSE(session.OpenFileUser(user, { path }, nullptr, Vireo::DBAuthenticationInfo(u"Temp", u"pw")));
    const unistring denied = Vireo::DBError::GetErrorString(Vireo::DBError(Vireo::DBErr::kAccessDenied));
    EXPECT_EQ(SavedFindsManager::GetFieldName(*user, { alias, lastName, 1 }, true), denied);
    Vireo::DBRequestCursor set;
    set.AddRequest().Add(lastName, u"Becker").Add(carrier, u"AOK");
    const unistring AND = Word(SavedFindsManager::kCriterionWord);
    // The error takes the place of field name, brackets and value together, once per criterion;
    // the joining word stays.
    EXPECT_EQ(Text(set, true), denied + u" " + AND.Uppercase() + u" " + denied);
    EXPECT_EQ(Text(set, false), denied + u" " + AND + u" " + denied);
}


TEST_P(FindTextsTest, AFindFitsLayoutsOfItsOwnOrARelatedOccurrence)
{
    using Set = std::set<Vireo::HBSerialKey<5>>;
    uint64_t visits = 0, visitsTO = 0, doctors = 0, doctorsTO = 0, other = 0, otherTO = 0, field = 0;
    ASSERT_FALSE(schema().CreateTable(u"Visits", visits, &visitsTO));
    ASSERT_FALSE(schema().CreateTable(u"Doctors", doctors, &doctorsTO));
    ASSERT_FALSE(schema().CreateTable(u"Other", other, &otherTO));
    ASSERT_FALSE(schema().CreateField(visits, u"Patient", Vireo::DBFieldDefinition(), field));
    uint64_t rel = 0;
    // Patients is joined to Visits and Visits to Doctors, while Other stays unconnected. Doctors
    // is thus reached from Patients through Visits.
    ASSERT_FALSE(schema().CreateRelationship({ alias, visitsTO, { { lastName, Vireo::DBRelationPredicate::kEqual, field } } }, rel));
    ASSERT_FALSE(schema().CreateRelationship({ visitsTO, doctorsTO, { { field, Vireo::DBRelationPredicate::kEqual, field } } }, rel));

    Vireo::DBRequestCursor set;
    Set find;
    SavedFindsManager::GenerateFilterDescription(alias, &set, find);
    EXPECT_TRUE(find.empty());
    set.AddRequest().Add(lastName, u"Becker");
    set.AddRequest(true).Add(carrier, u"AOK");
    SavedFindsManager::GenerateFilterDescription(alias, &set, find);
    EXPECT_EQ(find, Set { Vireo::HBSerialKey<5>(alias) });

    // A criterion on a related occurrence adds its occurrence, and the
    // detailed text names the occurrence whenever it changes.
    Vireo::DBRequestCursor related;
    related.AddRequest().Add(lastName, u"Becker").Add(field, u"Miller", 1, visitsTO).Add(carrier, u"AOK");
    SavedFindsManager::GenerateFilterDescription(alias, &related, find);
    EXPECT_EQ(find, (Set { Vireo::HBSerialKey<5>(alias), Vireo::HBSerialKey<5>(visitsTO) }));
    const unistring AND = Word(SavedFindsManager::kCriterionWord).Uppercase();
    // The third criterion returns to the Patients occurrence after one on Visits, so its name is
    // written out again, unlike in two neighbouring criteria of the same occurrence.
    EXPECT_EQ(Text(related, true), unistring(u"Patients::LastName: [ Becker ] ") + AND + u" Visits::Patient: [ Miller ] "
            + AND + u" Patients::InsuranceCarrier: [ AOK ]");

    struct Case {
        Set layout;
        bool fits;
    };
    // One fitting key is enough: the layout with Other and Visits fits through Visits. Doctors is
    // not in the find itself and fits by its relationship. A layout without keys fits nothing, and
    // below a find without keys fits no layout.
    const Case cases[] = {
        { { Vireo::HBSerialKey<5>(alias) }, true },
        { { Vireo::HBSerialKey<5>(doctorsTO) }, true },
        { { Vireo::HBSerialKey<5>(otherTO) }, false },
        { { Vireo::HBSerialKey<5>(otherTO), Vireo::HBSerialKey<5>(visitsTO) }, true },
        { {}, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SavedFindsManager::FilterDescriptionMatches(*user, c.layout, find), c.fits) << c.layout.size();
    EXPECT_FALSE(SavedFindsManager::FilterDescriptionMatches(*user, { Vireo::HBSerialKey<5>(alias) }, {}));
}

INSTANTIATE_TEST_SUITE_P(Local, FindTextsTest, ::testing::Values(Backend::kLocal), BackendName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StratumFileTest);

}
