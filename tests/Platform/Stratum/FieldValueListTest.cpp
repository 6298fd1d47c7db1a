// Value lists of field values and summary definitions in a file made from
// a small solution: what is stored and read back, the values a record
// sees, the cycle check, and summaries that run or weigh by a field; on a
// local and a hosted copy of the file.
#include "StratumFixture.h"
#include "TempDir.h"

#include "Stratum/DBField.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Stratum/DBSummaryDef.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBValueList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vireo;

namespace {

// The therapists are stored in the order 2, 1, 3, so order by record, by Id (1, 2, 3) and by Name
// (Anna 3, Petra 1, Tobias 2) all differ and a wrong sort shows. Visits 1 and 2 belong to Petra,
// visit 3 to Anna.
const char* kSolution = R"(<?xml version="1.0"?>
<solution account="Owner" password="pw">
  <table name="Therapists">
    <field name="Id" type="number" indexed="yes"/>
    <field name="Name" type="text"/>
    <record><value field="Id">2</value><value field="Name">Tobias</value></record>
    <record><value field="Id">1</value><value field="Name">Petra</value></record>
    <record><value field="Id">3</value><value field="Name">Anna</value></record>
  </table>
  <table name="Visits">
    <field name="Patient" type="text"/>
    <field name="TherapistId" type="number"/>
    <field name="Units" type="number"/>
    <field name="Fee" type="number"/>
    <field name="Sum" kind="summary" op="total" of="Units"/>
    <record><value field="Patient">Kurt</value><value field="TherapistId">1</value><value field="Units">2</value><value field="Fee">10</value></record>
    <record><value field="Patient">Kurt</value><value field="TherapistId">1</value><value field="Units">3</value><value field="Fee">30</value></record>
    <record><value field="Patient">Lena</value><value field="TherapistId">3</value><value field="Units">4</value><value field="Fee">20</value></record>
  </table>
  <relationship left="Visits" right="Therapists"><match left="TherapistId" op="=" right="Id"/></relationship>
  <valuelist name="Staff" field="Therapists::Id" second="Therapists::Name"/>
  <valuelist name="Kinds"><value>cat</value><value>dog</value></valuelist>
</solution>)";

using Items = std::vector<std::pair<std::string, std::string>>;

// Runs each test on a file built afresh from the solution text. For the hosted backend that same
// local file is uploaded first, so both start from equal contents and differ only in how Open
// reaches them.
class FieldValueListTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        DBSolutionBuilder b;
        ASSERT_FALSE(b.BuildFromText(kSolution, Path())) << b.GetMessage();
        if (GetParam() == Backend::kHosted) {
            const TestHost* host = TestHost::Get();
            // The skip leaves SetUp before Open, but GoogleTest still calls TearDown, which then
            // closes a user that was never opened.
            if (!host)
                GTEST_SKIP() << "no test server (TN_STRATUM_PG_STATE)";
            // A name of its own for each upload keeps tests that share the server from meeting
            // each other's files.
            hostedName = TestHost::UniqueName();
            DBError e = DBHostTransfer::Upload(Path(), host->adminAddress, host->admin, hostedName, kOwner);
            ASSERT_FALSE(e) << Describe(e);
        }
        Open();
    }
    void TearDown() override { session.CloseFileUser(user); }
    std::filesystem::path Path() const { return dir / "f.tnp12"; }
    void Open()
    {
        DBError e = GetParam() == Backend::kLocal
            ? session.OpenFileUser(user, { Path() }, nullptr, kOwner)
            : session.OpenHostedFileUser(user, TestHost::Get()->address, unistring::FromUTF8(hostedName), kOwner);
        ASSERT_FALSE(e) << Describe(e);
    }
    // Makes a test read what was stored and not what the earlier user still held. The schema
    // belongs to the user, so it has to be fetched again through Schema() afterwards.
    void Reopen()
    {
        session.CloseFileUser(user);
        Open();
    }
    DBSchema& Schema() { return user->GetSchema(); }
    uint64_t Alias(const char16_t* name) { return Schema().FindTableAlias(name); }
    DBFieldSpec Spec(const char16_t* alias, const char16_t* field)
    {
        // Fields are found in a table and not in an alias, so the alias is first resolved to its
        // table; the result still names the alias, as the path to a field matters for related
        // values.
        return { Alias(alias), Schema().FindField(Schema().GetAliasTable(Alias(alias)), field) };
    }
    uint64_t List(const char16_t* name) { return Schema().GetValueListCatalog().FindByName(name).GetSerialKeyValue(); }
    // Gives each item as its value and the label shown for it. The defaults of 0 for alias and rid
    // read the list without a record to start from.
    Items Read(const DBValueList& list, uint64_t alias = 0, uint64_t rid = 0)
    {
        std::vector<DBValueList::Item> items;
        EXPECT_FALSE(list.ReadItems(*user, alias, rid, items));
        Items out;
        for (const auto& i : items)
            out.emplace_back(i.value.ToUTF8(), i.label.ToUTF8());
        return out;
    }

    const DBAuthenticationInfo kOwner { u"Owner", u"pw" };
    tn::test::TempDir dir;
    std::string hostedName;
    DBSession session;
    DBFileUserPtr user;
};

TEST_P(FieldValueListTest, AListOfFieldValuesIsStoredAndReadBack)
{
    const DBValueList staff(Schema(), List(u"Staff"));
    EXPECT_EQ(staff.GetType(), DBValueList::kFieldValues);
    EXPECT_EQ(staff.GetPrimaryField(), Spec(u"Therapists", u"Id"));
    EXPECT_EQ(staff.GetSecondaryField(), Spec(u"Therapists", u"Name"));
    EXPECT_EQ(DBValueList(Schema(), List(u"Kinds")).GetType(), DBValueList::kCustomValues)
        << "a list without a source holds custom values, as in older files";

    DBValueList::FieldSource source;
    source.primary = Spec(u"Visits", u"Patient");
    source.options = DBValueList::kOnlyRelated;
    source.startAlias = Alias(u"Therapists");
    source.sort = { { 0, 7 } };
    {
        DBValueList kinds(Schema(), List(u"Kinds"));
        ASSERT_FALSE(kinds.Open());
        ASSERT_FALSE(kinds.SetFieldSource(DBValueList::kFieldValues, source));
        kinds.Abort();
    }
    EXPECT_EQ(DBValueList(Schema(), List(u"Kinds")).GetType(), DBValueList::kCustomValues) << "Abort drops it";
    {
        DBValueList kinds(Schema(), List(u"Kinds"));
        ASSERT_FALSE(kinds.Open());
        ASSERT_FALSE(kinds.SetFieldSource(DBValueList::kFieldValues, source));
        ASSERT_FALSE(kinds.Commit());
    }
    Reopen();
    // A new object read after the reopening, so the comparison covers the whole way through
    // encoding, storing and decoding the source.
    const DBValueList kinds(Schema(), List(u"Kinds"));
    EXPECT_EQ(kinds.GetType(), DBValueList::kFieldValues);
    EXPECT_EQ(kinds.GetFieldSource(), source);
}

TEST_P(FieldValueListTest, ADamagedSourceRecordReadsAsCustomValues)
{
    const std::vector<uint8_t> good = DBValueList::FieldSource {}.Encode(DBValueList::kFieldValues);
    std::vector<uint8_t> badType = good, longer = good;
    badType[2] = 9;
    longer.push_back(0);
    // In turn: nothing, a single byte, the last byte missing, an unknown type in the byte at index
    // 2, and one byte too many. Decode has to refuse a wrong length in both directions.
    const std::vector<std::vector<uint8_t>> damaged {
        {}, { 2 }, std::vector<uint8_t>(good.begin(), good.end() - 1), badType, longer,
    };
    DBValueList::Type type;
    DBValueList::FieldSource source;
    EXPECT_TRUE(DBValueList::FieldSource::Decode(good, type, source));
    for (const auto& bytes : damaged)
        EXPECT_FALSE(DBValueList::FieldSource::Decode(bytes, type, source)) << bytes.size();
    DBValueList kinds(Schema(), List(u"Kinds"));
    ASSERT_FALSE(kinds.Open());
    // Puts two bytes where the list keeps its source. They can't be decoded, so the list falls
    // back to its custom values, which are still there, and reading it gives no error.
    ASSERT_FALSE(kinds.SetData(HBAbstractKey::Byte(3), { 1, 0 }));
    EXPECT_EQ(kinds.GetType(), DBValueList::kCustomValues);
    EXPECT_EQ(Read(kinds), (Items { { "cat", "cat" }, { "dog", "dog" } }));
    kinds.Abort();
}

TEST_P(FieldValueListTest, ARecordSeesTheFieldsValuesAsTheListSetsThemUp)
{
    // The related cases start from a visit: number 3 has TherapistId 3 and so sees only Anna's Id,
    // number 1 sees Petra's. Without a record nothing is related and the list is empty. With
    // kOnlySecond the label is the name alone, while the value stays the Id.
    const uint64_t visits = Alias(u"Visits");
    struct Case {
        const char* name;
        bool second;
        uint16_t options;
        uint64_t rid; // the visit the list is read for
        Items expected;
    } cases[] = {
        { "first field", false, 0, 0, { { "1", "1" }, { "2", "2" }, { "3", "3" } } },
        { "with the second", true, 0, 0, { { "1", "1 Petra" }, { "2", "2 Tobias" }, { "3", "3 Anna" } } },
        { "sorted by the second", true, DBValueList::kSortBySecond, 0,
            { { "3", "3 Anna" }, { "1", "1 Petra" }, { "2", "2 Tobias" } } },
        { "only the second", true, DBValueList::kOnlySecond, 0, { { "3", "Anna" }, { "1", "Petra" }, { "2", "Tobias" } } },
        { "related to Lena's visit", false, DBValueList::kOnlyRelated, 3, { { "3", "3" } } },
        { "related, with the second", true, DBValueList::kOnlyRelated, 1, { { "1", "1 Petra" } } },
        { "related without a record", false, DBValueList::kOnlyRelated, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBValueList staff(Schema(), List(u"Staff"));
        ASSERT_FALSE(staff.Open());
        DBValueList::FieldSource source = staff.GetFieldSource();
        // The stored list has a second field, so the cases without one must take it out.
        if (!c.second)
            source.secondary = {};
        source.options = c.options;
        source.startAlias = visits;
        ASSERT_FALSE(staff.SetFieldSource(DBValueList::kFieldValues, source));
        // Read from the list that is still open, so the source just set applies without a commit.
        // The Abort after it lets the next case start from the stored definition again.
        EXPECT_EQ(Read(staff, visits, c.rid), c.expected);
        staff.Abort();
    }
}

TEST_P(FieldValueListTest, AFieldThatValidatesByItsOwnListIsACycle)
{
    const DBFieldSpec id = Spec(u"Therapists", u"Id"), visitTherapist = Spec(u"Visits", u"TherapistId");
    const uint64_t staff = List(u"Staff");
    // Makes a field check its entries against the Staff list and commits it. The option is added
    // to those already set, so other checks of the field stay in force.
    const auto validateBy = [&](const DBFieldSpec& spec) {
        DBField field(*user, Schema().GetAliasTable(spec.alias), HBAbstractKey::Serial(spec.field));
        ASSERT_FALSE(field.Open());
        ASSERT_FALSE(field.SetValidValueListKey(staff));
        ASSERT_FALSE(field.SetValidationOptions(field.GetValidationOptions() | DBField::kValidValueList));
        ASSERT_FALSE(field.Commit());
    };
    validateBy(visitTherapist);
    EXPECT_FALSE(DBValueList(Schema(), staff).CycleCheck()) << "another field may use the list";
    // The list's values then check entries of that field.
    DBTableProxy visits(*user, visitTherapist.alias);
    // The list holds the Ids 1, 2 and 3, so 2 is accepted and 5 refused.
    EXPECT_FALSE(visits.SetField(1, visitTherapist.field, 1, DBData::Number(2)));
    EXPECT_EQ(visits.SetField(1, visitTherapist.field, 1, DBData::Number(5)).Code(), DBErr::kValidation);

    // Now the field that supplies the list's values is itself checked against the list, which
    // closes the circle; the visit's field only used it from outside.
    validateBy(id);
    EXPECT_EQ(DBValueList(Schema(), staff).CycleCheck().Code(), DBErr::kValueListCycle);
}

TEST_P(FieldValueListTest, RunningAndWeightedSummariesFollowTheFoundSet)
{
    const uint64_t alias = Alias(u"Visits"), table = Schema().GetAliasTable(alias);
    const uint64_t sum = Schema().FindField(table, u"Sum");
    const auto field = [&](const char16_t* name) { return Schema().FindField(table, name); };
    using S = DBSummaryDef;
    // The units are 2, 3 and 4. Running they add up to 2, 5, 9; restarted by patient they begin
    // again at Lena's visit, giving 2, 5, 4. Weighted by the fees 10, 30 and 20 the average is (20
    // + 90 + 80) / 60 = 190 / 60, the same for each record.
    struct Case {
        const char* name;
        DBField::SummaryDef def;
        std::vector<double> shown; // by record of the found set
    } cases[] = {
        { "total", { S::kTotal, 0, 0, field(u"Units") }, { 9, 9, 9 } },
        { "running total", { S::kTotal, S::kRunning, 0, field(u"Units") }, { 2, 5, 9 } },
        { "restarting by patient", { S::kTotal, S::kRunning | S::kRestart | S::kByField, 0, field(u"Units"), alias,
                                       field(u"Patient") }, { 2, 5, 4 } },
        { "running count", { S::kCount, S::kRunning, 0, field(u"Units") }, { 1, 2, 3 } },
        { "average weighted by fee", { S::kAverage, S::kByField, 0, field(u"Units"), 0, field(u"Fee") },
            { 190.0 / 60, 190.0 / 60, 190.0 / 60 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case redefines the one summary field of the table and commits it, so the field and
        // the row set created below work from the stored definition.
        DBField summary(*user, table, HBAbstractKey::Serial(sum));
        ASSERT_FALSE(summary.Open());
        ASSERT_FALSE(summary.SetSummaryDef(c.def));
        ASSERT_FALSE(summary.Commit());
        EXPECT_EQ(DBField(*user, table, HBAbstractKey::Serial(sum)).GetSummaryDef(), c.def);
        DBTableProxy proxy(*user, alias);
        DBRowSetPtr all;
        ASSERT_FALSE(DBRowSet::All(proxy, all));
        for (int64_t i = 0; i < int64_t(c.shown.size()); ++i) {
            DBRowKey key;
            ASSERT_TRUE(all->GetRowAt(i, key));
            DBData value;
            // The summary is asked for by the record's key and not by its position, so the key is
            // first looked up for row i.
            ASSERT_FALSE(all->GetSummaryAt(sum, key.Value(), value));
            EXPECT_DOUBLE_EQ(value.GetNumber(), c.shown[size_t(i)]) << i;
        }
    }
    // A summary of a summary, or of nothing, is refused.
    DBField summary(*user, table, HBAbstractKey::Serial(sum));
    ASSERT_FALSE(summary.Open());
    // SetSummaryDef takes both definitions without an error; it is Validate that refuses them, and
    // the Abort at the end keeps either from being stored.
    ASSERT_FALSE(summary.SetSummaryDef({ S::kTotal, 0, 0, sum }));
    EXPECT_EQ(summary.Validate().Code(), DBErr::kFieldMissing);
    ASSERT_FALSE(summary.SetSummaryDef({ S::kTotal, 0, 0, 0 }));
    EXPECT_EQ(summary.Validate().Code(), DBErr::kFieldMissing);
    summary.Abort();
}

TN_ON_BOTH_BACKENDS(FieldValueListTest);

}
