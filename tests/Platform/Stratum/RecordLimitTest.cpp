#include "StratumFixture.h"
#include "TempDir.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBField.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBRecordImporter.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Stratum/DBTableProxy.h"

#include <chrono>
#include <set>
#include <thread>

using namespace Vireo;

namespace {

using Limits = std::vector<std::pair<int32_t, const char16_t*>>;

// Gives the set of that name the limits by formula on an occurrence's table.
void SetLimits(DBFileUser& owner, const char16_t* setName, uint64_t alias, const Limits& limits)
{
    DBCatalog sets(owner.GetFile(), DBCatalogKeys::kPrivileges);
    DBPrivileges set(sets, sets.FindByName(setName));
    ASSERT_FALSE(set.Open());
    const uint64_t table = owner.GetSchema().GetAliasTable(alias);
    DBAccess access = set.GetTableAccess(HBAbstractKey::Serial(table));
    for (auto [selector, formula] : limits) {
        access.SetRowAccessLevel(selector, DBAccess::kLimited);
        ASSERT_FALSE(set.SetCalculation(HBAbstractKey::Serial(table), selector, HBAbstractKey::Serial(alias), formula));
    }
    ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(table), access));
    ASSERT_FALSE(set.Commit());
}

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

    void SetLimits(const Limits& limits) { ::SetLimits(*owner, u"Desk", visitsTO, limits); }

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
    // A set made before the limit applied still holds the hidden record.
    DBRowSetPtr before;
    user->SetLogin(u"desk", unlimited, rights);
    ASSERT_FALSE(DBRowSet::FromRecords(p, { 1, 2, 3 }, before));
    user->SetLogin(u"desk", desk, rights);
    DBCursor cursor(before);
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
    DBRowSetPtr all, found;
    ASSERT_FALSE(DBRowSet::All(p, all));
    EXPECT_EQ(all->GetRowCount(), 0);
    DBFindRequest any;
    any.Add(fee, u"*");
    EXPECT_EQ(DBRowSet::Find(p, DBRequestCursor({ any }), found).Code(), DBErr::kNoRecordsMatch);
}

// A new record meets the limits as the others do: one that its entered
// values leave hidden from the account, or closed to its edits, is not
// made; one they let through is the account's to fill in.
TEST_F(RecordLimitTest, ANewRecordIsMadeOnlyWhenTheLimitsLetTheAccountFillItIn)
{
    struct Case {
        const char* what;
        bool ownerIsAccount;
        const char16_t* fee;
        int16_t answer;
    };
    for (const Case& c : { Case { "no owner", false, u"", DBErr::kAccessDenied },
             Case { "its owner, a fee it may change", true, u"50", 0 },
             Case { "its owner, a fee it may not change", true, u"500", DBErr::kAccessDenied } }) {
        SCOPED_TRACE(c.what);
        DBSchema& schema = owner->GetSchema();
        for (auto [field, on] : { std::pair { ownerField, c.ownerIsAccount }, { fee, *c.fee != 0 } }) {
            DBFieldDefinition def;
            ASSERT_FALSE(schema.GetFieldDefinition(visits, field, def));
            def.options &= ~DBFieldDefinition::kAutoEnterCreation;
            def.editorOptions &= ~DBField::kOptAutoEnterData;
            if (on && field == ownerField) {
                def.options |= DBFieldDefinition::kAutoEnterCreation;
                def.entryVariable = DBFieldDefinition::kCreationAccount;
            } else if (on) {
                def.editorOptions |= DBField::kOptAutoEnterData;
                def.autoValue = c.fee;
            }
            ASSERT_FALSE(schema.SetFieldDefinition(visits, field, def));
        }
        DBTableProxy p(*user, visitsTO);
        const uint64_t last = DBTableProxy(*owner, visitsTO).GetLastRecordID();
        DBRowSetPtr all;
        ASSERT_FALSE(DBRowSet::All(p, all));
        DBRowKey made;
        EXPECT_EQ(all->NewRecord(made).Code(), c.answer);
        if (c.answer) {
            EXPECT_EQ(DBTableProxy(*owner, visitsTO).GetLastRecordID(), last) << "nothing is left behind";
            continue;
        }
        EXPECT_FALSE(p.SetField(made.Value(), fee, 1, DBData::Number(7)));
        EXPECT_EQ(FeeOf(made.Value()), 7);
        EXPECT_EQ(all->IndexOf(made.Value()), all->GetRowCount() - 1);
    }
}

// Imported records meet the limits as records made by hand do, with the
// values they bring: one the account could not see or edit is refused and
// leaves nothing, those before it stay for the caller to keep or drop.
TEST_F(RecordLimitTest, ImportedRecordsMeetTheLimitsWithTheirValues)
{
    struct Row {
        const char16_t* owner;
        const char16_t* fee;
        int16_t answer;
    };
    const Row rows[] = {
        { u"desk", u"50", 0 },
        { u"ida", u"50", DBErr::kAccessDenied },   // hidden from its maker
        { u"desk", u"500", DBErr::kAccessDenied }, // closed to its edits
        { u"desk", u"60", 0 },
    };
    const uint64_t last = DBTableProxy(*owner, visitsTO).GetLastRecordID();
    DBRecordImporter importer(*user, visitsTO, { ownerField, fee });
    ASSERT_FALSE(importer.Begin());
    for (const Row& r : rows) {
        EXPECT_EQ(importer.Add(std::vector<unistring> { r.owner, r.fee }).Code(), r.answer) << unistring(r.fee).ToUTF8();
        EXPECT_EQ(importer.Add(std::vector<DBData> { DBData::Text(r.owner), DBData::Text(r.fee) }).Code(), r.answer);
    }
    ASSERT_FALSE(importer.Commit());
    std::vector<double> fees;
    DBTableProxy all(*owner, visitsTO);
    for (uint64_t rid = last + 1; rid <= all.GetLastRecordID(); ++rid)
        if (all.RecordExists(rid))
            fees.push_back(FeeOf(rid));
    EXPECT_EQ(fees, (std::vector<double> { 50, 50, 60, 60 }));

    // A set that may not make the table's records imports none, whatever
    // the file's own rights.
    DBCatalog sets(owner->GetFile(), DBCatalogKeys::kPrivileges);
    DBPrivileges set(sets, sets.FindByName(u"Desk"));
    ASSERT_FALSE(set.Open());
    DBAccess access = set.GetTableAccess(HBAbstractKey::Serial(visits));
    access.SetRowAccessLevel(DBAccess::kCreate, DBAccess::kNo);
    ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(visits), access));
    ASSERT_FALSE(set.Commit());
    DBRecordImporter refused(*user, visitsTO, { ownerField, fee });
    EXPECT_EQ(refused.Begin().Code(), DBErr::kAccessDenied);
    DBRowKey made;
    EXPECT_EQ(DBTableProxy(*user, visitsTO).NewRecord(made).Code(), DBErr::kAccessDenied) << "as by hand";
}

// The records a set of all records shows follow the values the formula
// reads, changed by the account itself or another one, not only records
// made and deleted.
TEST_F(RecordLimitTest, AllRecordsFollowAValueThatTakesARecordPastTheLimit)
{
    DBTableProxy p(*user, visitsTO);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    using Rids = std::vector<uint64_t>;
    const auto rows = [&] {
        Rids out;
        EXPECT_FALSE(all->GetRows(0, 10, out));
        EXPECT_EQ(all->GetRowCount(), int64_t(out.size()));
        EXPECT_EQ(p.GetRowCount(), int64_t(out.size()));
        return out;
    };
    EXPECT_EQ(rows(), (Rids { 1, 3 }));
    EXPECT_EQ(all->IndexOf(2), -1);
    ASSERT_FALSE(p.SetField(1, ownerField, 1, DBData::Text(u"ida")));
    EXPECT_EQ(rows(), (Rids { 3 }));
    ASSERT_FALSE(DBTableProxy(*owner, visitsTO).SetField(2, ownerField, 1, DBData::Text(u"desk")));
    EXPECT_EQ(rows(), (Rids { 2, 3 }));
    EXPECT_EQ(all->IndexOf(3), 1);
}

// Visits of three patients, two of them the desk's; its set may view only
// its own, by a formula both back ends apply.
const char* kVisits = R"(<solution account="Admin" password="pw">
  <table name="Patients"><field name="Name" type="text"/>
    <record><value field="Name">Kurt</value></record>
    <record><value field="Name">Lena</value></record>
    <record><value field="Name">Mia</value></record>
  </table>
  <table name="Visits"><field name="Owner" type="text"/><field name="Patient" type="text"/><field name="Fee" type="number"/>
    <field name="Fees" kind="summary" op="total" of="Fee"/>
    <record><value field="Owner">desk</value><value field="Patient">Kurt</value><value field="Fee">10</value></record>
    <record><value field="Owner">ida</value><value field="Patient">Mia</value><value field="Fee">20</value></record>
    <record><value field="Owner">desk</value><value field="Patient">Mia</value><value field="Fee">900</value></record>
    <record><value field="Owner">ida</value><value field="Patient">Lena</value><value field="Fee">300</value></record>
  </table>
  <relationship left="Patients" right="Visits"><match left="Name" op="=" right="Patient"/></relationship>
  <privileges name="Desk" records="view edit create delete"/>
  <account name="desk" password="pw" privileges="Desk" change-password="no"/>
</solution>)";

class LimitedSetTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        DBSolutionBuilder b;
        ASSERT_FALSE(b.BuildFromText(kVisits, dir / "Visits.tnp12")) << b.GetMessage();
        {
            DBSession s;
            DBFileUserPtr u;
            ASSERT_FALSE(s.OpenFileUser(u, { dir / "Visits.tnp12" }, nullptr, kAdmin));
            SetLimits(*u, u"Desk", u->GetSchema().FindTableAlias(u"Visits"),
                { { DBAccess::kView, u"Owner = Get ( AccountName )" } });
        }
        if (GetParam() == Backend::kLocal)
            return;
        host = TestHost::Get();
        if (!host)
            GTEST_SKIP() << "no test server (TN_STRATUM_PG_STATE)";
        name = TestHost::UniqueName();
        DBError e = DBHostTransfer::Upload(dir / "Visits.tnp12", host->adminAddress, host->admin, name, kAdmin);
        ASSERT_FALSE(e) << Describe(e);
        ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, kDesk));
    }

    void TearDown() override { session.CloseFileUser(user); }
    // Opens the file as the account, in place of the one open.
    DBError Open(const DBAuthenticationInfo& account)
    {
        if (user)
            session.CloseFileUser(user);
        return GetParam() == Backend::kLocal
            ? session.OpenFileUser(user, { dir / "Visits.tnp12" }, nullptr, account)
            : session.OpenHostedFileUser(user, host->address, unistring::FromUTF8(name), account);
    }

    const DBAuthenticationInfo kAdmin { u"Admin", u"pw" }, kDesk { u"desk", u"pw" };
    const TestHost* host = nullptr;
    tn::test::TempDir dir;
    std::string name;
    DBSession session;
    DBFileUserPtr user;
};

TN_ON_BOTH_BACKENDS(LimitedSetTest);

using Rids = std::vector<uint64_t>;

Rids RowsOf(const DBRowSet& set)
{
    Rids out;
    EXPECT_FALSE(set.GetRows(0, 100, out));
    EXPECT_EQ(int64_t(out.size()), set.GetRowCount());
    return out;
}

// What a set sees of the visits: found, omitted, sorted, counted, totalled
// and listed from the index, directly and through related records. The
// desk's set leaves out the others' visits, which a set without limits sees.
TEST_P(LimitedSetTest, SetsOfRecordsLeaveOutWhatTheViewLimitHides)
{
    struct Case {
        const DBAuthenticationInfo& account;
        Rids all, feeOver15, omittedFromFee10, byFeeDescending, duplicatePatients, relatedToMia;
        Rids patientsWithAFeeOf300;
        double fees;
        std::vector<unistring> patients;
    };
    for (const Case& c : { Case { kDesk, { 1, 3 }, { 3 }, { 3 }, { 3, 1 }, {}, { 3 }, {}, 910, { u"Kurt", u"Mia" } },
             Case { kAdmin, { 1, 2, 3, 4 }, { 2, 3, 4 }, { 2, 3, 4 }, { 3, 4, 2, 1 }, { 2, 3 }, { 2, 3 }, { 2 }, 1230,
                 { u"Kurt", u"Lena", u"Mia" } } }) {
        SCOPED_TRACE(c.account.GetAccountName().ToUTF8());
        DBError e = Open(c.account);
        ASSERT_FALSE(e) << Describe(e);
        DBSchema& schema = user->GetSchema();
        const uint64_t visitsTO = schema.FindTableAlias(u"Visits"), patientsTO = schema.FindTableAlias(u"Patients");
        const uint64_t visits = schema.GetAliasTable(visitsTO);
        const uint64_t fee = schema.FindField(visits, u"Fee"), patient = schema.FindField(visits, u"Patient");
        DBTableProxy p(*user, visitsTO);
        const auto find = [&](uint64_t field, const char16_t* text, uint64_t occurrence = 0, uint64_t alias = 0) {
            DBFindRequest request;
            request.Add(field, text, 1, occurrence);
            DBTableProxy in(*user, alias ? alias : visitsTO);
            DBRowSetPtr found;
            const DBError e = DBRowSet::Find(in, DBRequestCursor({ request }), found);
            EXPECT_TRUE(!e || e.Code() == DBErr::kNoRecordsMatch) << unistring(text).ToUTF8() << ": " << Describe(e);
            return e ? Rids() : RowsOf(*found);
        };

        DBRowSetPtr all, omitted, related;
        ASSERT_FALSE(DBRowSet::All(p, all));
        EXPECT_EQ(RowsOf(*all), c.all);
        EXPECT_EQ(p.GetRowCount(), int64_t(c.all.size()));
        EXPECT_EQ(find(fee, u">15"), c.feeOver15);
        EXPECT_EQ(find(patient, u"!"), c.duplicatePatients);
        EXPECT_EQ(find(fee, u"300", visitsTO, patientsTO), c.patientsWithAFeeOf300);
        DBFindRequest fee10;
        fee10.Add(fee, u"10");
        DBRowSetPtr found;
        ASSERT_FALSE(DBRowSet::Find(p, DBRequestCursor({ fee10 }), found));
        ASSERT_FALSE(DBRowSet::Omitted(*found, omitted));
        EXPECT_EQ(RowsOf(*omitted), c.omittedFromFee10);
        DBTableProxy patients(*user, patientsTO);
        ASSERT_FALSE(DBRowSet::Related(patients, 3, schema.FindRelationships(patientsTO, visitsTO).at(0), related));
        EXPECT_EQ(RowsOf(*related), c.relatedToMia);

        DBData total;
        ASSERT_FALSE(all->GetSummary(schema.FindField(visits, u"Fees"), total));
        EXPECT_EQ(total.GetNumber(), c.fees);
        std::vector<unistring> values;
        ASSERT_FALSE(p.GetIndexValues(patient, 1, values));
        EXPECT_EQ(values, c.patients);
        DBSortSpec byFee;
        byFee.AddEntry({ fee, DBSortSpec::kDescending });
        ASSERT_FALSE(all->Sort(byFee));
        EXPECT_EQ(RowsOf(*all), c.byFeeDescending);
        ASSERT_FALSE(all->GetSummary(schema.FindField(visits, u"Fees"), total));
        EXPECT_EQ(total.GetNumber(), c.fees) << "over the sorted set";
    }
}

// A set large enough that a host sorts it apart (its first page, then a
// table of its own) leaves out what the view limit hides, as a small set
// does; the limit is one no server policy can say, so only the engine's
// condition keeps the others' visits out.
TEST_P(LimitedSetTest, ALargeSortedSetLeavesOutWhatTheViewLimitHides)
{
    {
        DBSession s;
        DBFileUserPtr u;
        ASSERT_FALSE(s.OpenFileUser(u, { dir / "Visits.tnp12" }, nullptr, kAdmin));
        DBSchema& schema = u->GetSchema();
        const uint64_t visitsTO = schema.FindTableAlias(u"Visits");
        SetLimits(*u, u"Desk", visitsTO, { { DBAccess::kView, u"Left ( Owner ; 9 ) = Get ( AccountName )" } });
        const uint64_t visits = schema.GetAliasTable(visitsTO);
        const uint64_t owner = schema.FindField(visits, u"Owner"), fee = schema.FindField(visits, u"Fee");
        DBTableProxy p(*u, visitsTO);
        ASSERT_FALSE(u->GetFile().BeginSavepoint());
        for (int64_t i = 0; i < DBRowSet::kOwnRowsFrom * 5 / 4 + 40; ++i) {
            DBRowKey rid;
            ASSERT_FALSE(p.NewRecord(rid));
            ASSERT_FALSE(p.SetField(rid.Value(), owner, 1, DBData::Text(i % 5 ? u"desk" : u"ida")));
            ASSERT_FALSE(p.SetField(rid.Value(), fee, 1, DBData::Number(double(i % 97))));
        }
        ASSERT_FALSE(u->GetFile().EndSavepoint(true));
    }
    if (GetParam() == Backend::kHosted) {
        name = TestHost::UniqueName();
        DBError e = DBHostTransfer::Upload(dir / "Visits.tnp12", host->adminAddress, host->admin, name, kAdmin);
        ASSERT_FALSE(e) << Describe(e);
        ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, kDesk));
    }
    DBError e = Open(kDesk);
    ASSERT_FALSE(e) << Describe(e);
    DBSchema& schema = user->GetSchema();
    const uint64_t visitsTO = schema.FindTableAlias(u"Visits");
    const uint64_t visits = schema.GetAliasTable(visitsTO);
    const uint64_t owner = schema.FindField(visits, u"Owner"), fee = schema.FindField(visits, u"Fee");
    DBTableProxy p(*user, visitsTO);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    const int64_t count = all->GetRowCount();
    ASSERT_GE(count, DBRowSet::kOwnRowsFrom);
    DBSortSpec byFee;
    byFee.AddEntry({ fee, DBSortSpec::kDescending });
    ASSERT_FALSE(all->Sort(byFee));
    const auto owners = [&](int64_t from, int64_t rows) {
        Rids out;
        EXPECT_FALSE(all->GetRows(from, rows, out));
        std::set<std::string> seen;
        for (uint64_t rid : out) {
            DBData v;
            const DBError e = p.GetField(rid, owner, 1, v);
            seen.insert(e ? "refused " + std::to_string(e.Code()) : v.GetText().ToUTF8());
        }
        return seen;
    };
    EXPECT_EQ(owners(0, 50), std::set<std::string> { "desk" }) << "the first page";
    EXPECT_EQ(owners(0, count), std::set<std::string> { "desk" }) << "the whole order";
    EXPECT_EQ(all->GetRowCount(), count);
}

// The desk's set of all records and its count follow every committed edit
// that takes a record out of its view. Its own such edit is made on a
// local file; a host refuses it (its view policy checks the changed record
// too) and nothing changes. Another account's edit reaches it on both.
TEST_P(LimitedSetTest, CountsFollowAnEditThatTakesARecordOutOfView)
{
    const bool hosted = GetParam() == Backend::kHosted;
    DBSession adminSession;
    DBFileUserPtr admin;
    DBError e = hosted ? adminSession.OpenHostedFileUser(admin, host->address, unistring::FromUTF8(name), kAdmin)
                       : adminSession.OpenFileUser(admin, { dir / "Visits.tnp12" }, nullptr, kAdmin);
    ASSERT_FALSE(e) << Describe(e);
    ASSERT_FALSE(Open(kDesk));
    DBSchema& schema = user->GetSchema();
    const uint64_t visitsTO = schema.FindTableAlias(u"Visits");
    const uint64_t ownerField = schema.FindField(schema.GetAliasTable(visitsTO), u"Owner");
    DBTableProxy p(*user, visitsTO);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    EXPECT_EQ(RowsOf(*all), (Rids { 1, 3 }));
    EXPECT_EQ(p.GetRowCount(), 2);
    const auto shows = [&](const Rids& rows) {
        // Another connection's commit reaches a host's client as the
        // server's notice.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (hosted && all->GetRowCount() != int64_t(rows.size()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(all->GetRowCount(), int64_t(rows.size()));
        EXPECT_EQ(p.GetRowCount(), int64_t(rows.size()));
        EXPECT_EQ(RowsOf(*all), rows);
        EXPECT_EQ(all->IndexOf(rows.empty() ? 1 : rows.back()), rows.empty() ? -1 : int64_t(rows.size()) - 1);
    };

    e = p.SetField(1, ownerField, 1, DBData::Text(u"ida"));
    EXPECT_EQ(e.Code(), hosted ? DBErr::kAccessDenied : 0) << Describe(e);
    shows(hosted ? Rids { 1, 3 } : Rids { 3 });

    DBTableProxy byAdmin(*admin, visitsTO);
    DBRowSetPtr adminAll;
    ASSERT_FALSE(DBRowSet::All(byAdmin, adminAll));
    DBRecordCursor cursor(adminAll);
    ASSERT_TRUE(cursor.Set(DBRowKey(3)));
    ASSERT_FALSE(cursor.Open());
    ASSERT_FALSE(cursor.SetField(ownerField, 1, DBData::Text(u"ida")));
    ASSERT_FALSE(cursor.Commit());
    shows(hosted ? Rids { 1 } : Rids {});
    adminSession.CloseFileUser(admin);
}

// A limit that reads more related records than a set keeps in memory makes
// sets of its own in the rows table while a query asks it about each
// record: the query's set keeps its own rows.
// (A host applies only limits that compare a record's own fields.)
class LocalLimitedSetTest : public LimitedSetTest {};
INSTANTIATE_TEST_SUITE_P(Local, LocalLimitedSetTest, ::testing::Values(Backend::kLocal), BackendName);

TEST_P(LocalLimitedSetTest, ALimitReadingManyRelatedRecordsLeavesTheSetsRowsWhole)
{
    ASSERT_FALSE(Open(kAdmin));
    DBSchema& schema = user->GetSchema();
    const uint64_t visitsTO = schema.FindTableAlias(u"Visits"), patientsTO = schema.FindTableAlias(u"Patients");
    const uint64_t patient = schema.FindField(schema.GetAliasTable(visitsTO), u"Patient");
    const uint64_t name = schema.FindField(schema.GetAliasTable(patientsTO), u"Name");
    SetLimits(*user, u"Desk", patientsTO, { { DBAccess::kView, u"Name ≠ \"Lena\" and Count ( Visits::Fee ) > 0" } });
    DBTableProxy visits(*user, visitsTO);
    for (int i = 0; i < 300; ++i) {
        DBRowKey made;
        ASSERT_FALSE(visits.NewRecord(made));
        ASSERT_FALSE(visits.SetField(made.Value(), patient, 1, DBData::Text(u"Mia")));
        ASSERT_FALSE(visits.SetField(made.Value(), schema.FindField(schema.GetAliasTable(visitsTO), u"Fee"), 1,
            DBData::Number(1)));
    }
    ASSERT_FALSE(Open(kDesk));
    DBTableProxy patients(*user, patientsTO);
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(patients, all));
    // Mia, whose visits the limit reads, comes after a row of the set.
    ASSERT_FALSE(all->Omit(2));
    EXPECT_EQ(RowsOf(*all), (Rids { 1, 3 })) << "Kurt and Mia, not Lena";
    ASSERT_FALSE(DBRowSet::All(patients, all));
    DBSortSpec byName;
    byName.AddEntry({ name, DBSortSpec::kDescending });
    ASSERT_FALSE(all->Sort(byName));
    EXPECT_EQ(RowsOf(*all), (Rids { 3, 1 }));
}

}
