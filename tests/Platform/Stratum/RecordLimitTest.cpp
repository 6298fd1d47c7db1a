#include "StratumFixture.h"
#include "TempDir.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Stratum/DBTableProxy.h"

using namespace Vireo;

namespace {

// A local file whose set Desk limits viewing Visits to the account's own
// records, editing to fees under 100 and deleting to fees of 500 or more.
class RecordLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* solution = R"(<solution account="Admin" password="pw">
  <table name="Visits"><field name="Owner" type="text"/><field name="Fee" type="number"/>
    <record><value field="Owner">desk</value><value field="Fee">10</value></record>
    <record><value field="Owner">ida</value><value field="Fee">20</value></record>
    <record><value field="Owner">desk</value><value field="Fee">900</value></record>
  </table>
  <privileges name="Desk" records="view edit create delete"/>
  <account name="desk" password="pw" privileges="Desk" change-password="no"/>
</solution>)";
        DBSolutionBuilder b;
        ASSERT_FALSE(b.BuildFromText(solution, dir / "Limits.tnp12")) << b.GetMessage();
        ASSERT_FALSE(admin.OpenFileUser(owner, { dir / "Limits.tnp12" }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
        DBSchema& schema = owner->GetSchema();
        visitsTO = schema.FindTableAlias(u"Visits");
        visits = schema.GetAliasTable(visitsTO);
        ownerField = schema.FindField(visits, u"Owner");
        fee = schema.FindField(visits, u"Fee");
        SetLimits({ { DBAccess::kView, u"Owner = Get ( AccountName )" }, { DBAccess::kEdit, u"Fee < 100" },
            { DBAccess::kDelete, u"Fee ≥ 500" } });
        ASSERT_FALSE(desk.OpenFileUser(user, { dir / "Limits.tnp12" }, nullptr, DBAuthenticationInfo(u"desk", u"pw")));
    }

    void SetLimits(const std::vector<std::pair<int32_t, const char16_t*>>& limits)
    {
        DBCatalog sets(owner->GetFile(), DBCatalogKeys::kPrivileges);
        DBPrivileges set(sets, sets.FindByName(u"Desk"));
        ASSERT_FALSE(set.Open());
        DBAccess access = set.GetTableAccess(HBAbstractKey::Serial(visits));
        for (auto [selector, formula] : limits) {
            access.SetRowAccessLevel(selector, DBAccess::kLimited);
            ASSERT_FALSE(set.SetCalculation(HBAbstractKey::Serial(visits), selector, HBAbstractKey::Serial(visitsTO), formula));
        }
        ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(visits), access));
        ASSERT_FALSE(set.Commit());
    }

    double FeeOf(uint64_t rid)
    {
        DBData d;
        EXPECT_FALSE(DBTableProxy(*owner, visitsTO).GetField(rid, fee, 1, d));
        return d.GetNumber();
    }

    tn::test::TempDir dir;
    DBSession admin, desk;
    DBFileUserPtr owner, user;
    uint64_t visitsTO = 0, visits = 0, ownerField = 0, fee = 0;
};

// A record the view formula refuses reads as no access however it is read:
// field by field, whole, through a cursor's page, in a formula of the
// account's; the others, and every record for the full-access account, read.
TEST_F(RecordLimitTest, ARecordTheViewLimitRefusesReadsAsNoAccess)
{
    const HBAbstractKey desk = user->GetPrivilegesKey();
    const uint32_t rights = DBAccess::kViewRecords | DBAccess::kEditRecords;
    HBAbstractKey unlimited;
    ASSERT_FALSE(DBPrivileges::Create(owner->GetFile(), u"Unlimited", rights, unlimited));
    DBTableProxy p(*user, visitsTO);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    DBCursor cursor(all);
    DBCalcFormula doubled;
    ASSERT_FALSE(doubled.Parse(u"Fee * 2", visitsTO, user->GetSchema()));
    struct Case {
        uint64_t rid;
        bool visible;
        double fee;
    };
    for (const Case& c : { Case { 1, true, 10 }, Case { 2, false, 0 }, Case { 3, true, 900 } }) {
        SCOPED_TRACE(c.rid);
        const int16_t expected = c.visible ? 0 : DBErr::kAccessDenied;
        DBData d;
        EXPECT_EQ(p.GetField(c.rid, fee, 1, d).Code(), expected);
        EXPECT_EQ(d.GetNumber(), c.fee) << "nothing of a hidden record is handed out";
        DBTableProxy::RecordValues values;
        EXPECT_EQ(p.GetStoredValues(c.rid, values).Code(), expected);
        ASSERT_TRUE(cursor.Set(DBRowKey(c.rid)));
        EXPECT_EQ(cursor.GetField(ownerField, 1, d).Code(), expected);
        EXPECT_EQ(doubled.Evaluate(*user, c.rid, d).Code(), expected);
        EXPECT_FALSE(DBTableProxy(*owner, visitsTO).GetField(c.rid, fee, 1, d));
    }
    // The answer follows the login's set, and the record.
    DBData d;
    user->SetLogin(u"desk", unlimited, rights);
    EXPECT_FALSE(p.GetField(2, fee, 1, d));
    user->SetLogin(u"desk", desk, rights);
    EXPECT_EQ(p.GetField(2, fee, 1, d).Code(), DBErr::kAccessDenied);
    ASSERT_FALSE(DBTableProxy(*owner, visitsTO).SetField(2, ownerField, 1, DBData::Text(u"desk")));
    EXPECT_FALSE(p.GetField(2, fee, 1, d));
    EXPECT_EQ(d.GetNumber(), 20);
}

// A change to a record the edit formula refuses, or one the account may
// not view, is refused whole, from a proxy or an editing cursor, and
// changes nothing; the formula judges the record as it was before the change.
TEST_F(RecordLimitTest, ARecordTheEditLimitRefusesIsNotChanged)
{
    DBTableProxy p(*user, visitsTO);
    // Record 3 fails the edit formula; record 2 meets it but may not be viewed.
    for (auto [rid, before] : { std::pair<uint64_t, double> { 3, 900 }, { 2, 20 } }) {
        EXPECT_EQ(p.SetField(rid, fee, 1, DBData::Number(5)).Code(), DBErr::kAccessDenied) << rid;
        EXPECT_EQ(FeeOf(rid), before);
    }
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    DBRecordCursor refused(all);
    ASSERT_TRUE(refused.Set(DBRowKey(3)));
    EXPECT_EQ(refused.Open().Code(), DBErr::kAccessDenied);
    EXPECT_FALSE(refused.IsOpen());

    // The owner, written first, takes the record past the limit.
    ASSERT_LT(ownerField, fee);
    SetLimits({ { DBAccess::kEdit, u"Owner = \"desk\"" } });
    DBRecordCursor edit(all);
    ASSERT_TRUE(edit.Set(DBRowKey(1)));
    ASSERT_FALSE(edit.SetField(ownerField, 1, DBData::Text(u"ida")));
    ASSERT_FALSE(edit.SetField(fee, 1, DBData::Number(150)));
    EXPECT_FALSE(edit.Commit()) << "every value goes in";
    EXPECT_EQ(FeeOf(1), 150);
    EXPECT_EQ(p.SetField(1, fee, 1, DBData::Number(5)).Code(), DBErr::kAccessDenied) << "now past it";
    EXPECT_EQ(FeeOf(1), 150);
}

// Deleting refuses each record the delete formula refuses and keeps it,
// while the others go: deleting a whole set reports every refusal.
TEST_F(RecordLimitTest, ARecordTheDeleteLimitRefusesStays)
{
    DBTableProxy p(*user, visitsTO);
    std::vector<std::pair<uint64_t, int16_t>> answers;
    for (uint64_t rid : { 1, 2, 3 })
        answers.emplace_back(rid, p.DeleteRecord(rid).Code());
    const std::vector<std::pair<uint64_t, int16_t>> expected { { 1, DBErr::kAccessDenied },
        { 2, DBErr::kAccessDenied }, { 3, 0 } };
    EXPECT_EQ(answers, expected);
    DBTableProxy all(*owner, visitsTO);
    EXPECT_TRUE(all.RecordExists(1));
    EXPECT_TRUE(all.RecordExists(2));
    EXPECT_FALSE(all.RecordExists(3));
}

// A limit whose formula cannot be worked out lets nothing through.
TEST_F(RecordLimitTest, ALimitWhoseFormulaFailsRefusesEveryRecord)
{
    SetLimits({ { DBAccess::kView, u"Missing = 1" }, { DBAccess::kEdit, u"" } });
    DBTableProxy p(*user, visitsTO);
    DBData d;
    for (uint64_t rid : { 1, 2, 3 }) {
        EXPECT_EQ(p.GetField(rid, fee, 1, d).Code(), DBErr::kAccessDenied) << rid;
        EXPECT_EQ(p.SetField(rid, fee, 1, DBData::Number(1)).Code(), DBErr::kAccessDenied) << rid;
    }
}

}
