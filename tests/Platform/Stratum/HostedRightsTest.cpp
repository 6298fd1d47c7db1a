// What the accounts of a hosted file may do on the host when they skip the
// engine: each test logs in as the role the engine gives an account, over a
// raw connection, and tries what the account's privilege set does not allow.

#include "StratumFixture.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Stratum/DBTableProxy.h"

#include <libpq-fe.h>

#include <cstdio>
#include <fstream>

using namespace Vireo;

namespace {

// Patients are limited to their owner for the desk; Invoices are hidden
// from it. Both number their records with a serial field.
const char* kPractice = R"(<solution account="Admin" password="pw">
  <table name="Patients"><field name="Owner" type="text"/><field name="Id" type="number" serial="yes"/>
    <field name="Scan" type="container"/>
    <record><value field="Owner">desk</value></record>
    <record><value field="Owner">ida</value></record>
    <record><value field="Owner">desk</value></record>
  </table>
  <table name="Invoices"><field name="Id" type="number" serial="yes"/>
    <record/><record/>
  </table>
  <privileges name="Desk" records="view edit create delete"/>
  <account name="desk" password="pw" privileges="Desk" change-password="no"/>
  <account name="reader" password="pw" privileges="[Read-Only Access]" change-password="no"/>
</solution>)";

// One session of a raw connection: each statement answers with the first
// value it read ("none" when no row), "done" for a change, or "refused".
class RawSession {
public:
    RawSession(const TestHost& host, const std::string& db, const std::string& role, const std::string& password)
    {
        std::string port = std::to_string(host.address.port);
        const char* keys[] = { "host", "port", "dbname", "user", "password", "sslmode", nullptr };
        const char* values[] = { "127.0.0.1", port.c_str(), db.c_str(), role.c_str(), password.c_str(), "disable",
            nullptr };
        m_conn = PQconnectdbParams(keys, values, 0);
    }
    // The administrator through the server's socket.
    explicit RawSession(const TestHost& host, const std::string& db = "postgres")
    {
        std::string port = std::to_string(host.adminAddress.port);
        const char* keys[] = { "host", "port", "dbname", "user", nullptr };
        const char* values[] = { host.adminAddress.host.c_str(), port.c_str(), db.c_str(), "postgres", nullptr };
        m_conn = PQconnectdbParams(keys, values, 0);
    }
    ~RawSession() { PQfinish(m_conn); }
    RawSession(const RawSession&) = delete;
    RawSession& operator=(const RawSession&) = delete;

    bool Ok() const { return PQstatus(m_conn) == CONNECTION_OK; }
    std::string Error() const { return PQerrorMessage(m_conn); }
    std::string Run(const std::string& sql)
    {
        PGresult* r = PQexec(m_conn, sql.c_str());
        const ExecStatusType st = PQresultStatus(r);
        std::string answer = st == PGRES_COMMAND_OK ? "done"
            : st != PGRES_TUPLES_OK                 ? "refused"
            : PQntuples(r) == 0                     ? "none"
                                                    : PQgetvalue(r, 0, 0);
        PQclear(r);
        return answer;
    }

private:
    PGconn* m_conn = nullptr;
};

std::string Counted(const std::string& change) { return "WITH c AS (" + change + " RETURNING 1) SELECT count(*) FROM c"; }

class HostedRightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = TestHost::Get();
        if (!host)
            GTEST_SKIP() << "no test server (TN_STRATUM_PG_STATE)";
        name = TestHost::UniqueName();
        DBSolutionBuilder b;
        ASSERT_FALSE(b.BuildFromText(kPractice, dir / "Practice.tnp12")) << b.GetMessage();
        DBSession local;
        DBFileUserPtr l;
        ASSERT_FALSE(local.OpenFileUser(l, { dir / "Practice.tnp12" }, nullptr, admin));
        DBSchema& schema = l->GetSchema();
        patients = schema.GetAliasTable(schema.FindTableAlias(u"Patients"));
        invoices = schema.GetAliasTable(schema.FindTableAlias(u"Invoices"));
        owner = schema.FindField(patients, u"Owner");
        serial = schema.FindField(patients, u"Id");
        scan = schema.FindField(patients, u"Scan");
        invoiceSerial = schema.FindField(invoices, u"Id");
        DBTableProxy p(*l, schema.FindTableAlias(u"Patients"));
        DBBinaryData picture;
        picture.SetStream({ 'J', 'P', 'E', 'G' }, { 1, 2, 3 });
        for (uint64_t record : { 1, 2, 3 })
            ASSERT_FALSE(p.SetField(record, scan, 1, DBData::Container(picture)));
        DBFieldDefinition def;
        ASSERT_FALSE(schema.GetFieldDefinition(patients, owner, def));
        def.options |= DBFieldDefinition::kAutoEnterCreation;
        def.entryVariable = DBFieldDefinition::kCreationAccount;
        ASSERT_FALSE(schema.SetFieldDefinition(patients, owner, def));
        DBCatalog sets(l->GetFile(), DBCatalogKeys::kPrivileges);
        DBPrivileges set(sets, sets.FindByName(u"Desk"));
        ASSERT_FALSE(set.Open());
        DBAccess limited;
        limited.SetRowAccessLevel(DBAccess::kView, DBAccess::kLimited);
        ASSERT_FALSE(set.SetCalculation(HBAbstractKey::Serial(patients), DBAccess::kView,
            HBAbstractKey::Serial(schema.FindTableAlias(u"Patients")), u"Owner = Get ( AccountName )"));
        ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(patients), limited));
        DBAccess none;
        none.rows = { DBAccess::kNo, DBAccess::kNo, DBAccess::kNo, DBAccess::kNo };
        ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(invoices), none));
        ASSERT_FALSE(set.Commit());
    }

    void Host()
    {
        const DBError up = DBHostTransfer::Upload(dir / "Practice.tnp12", host->adminAddress, host->admin, name, admin);
        ASSERT_FALSE(up) << Describe(up);
        for (const DBAuthenticationInfo& a : { DBAuthenticationInfo(u"desk", u"pw"), DBAuthenticationInfo(u"reader", u"pw") }) {
            const DBError e = DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, a);
            ASSERT_FALSE(e) << Describe(e);
        }
    }

    std::string Role(const char* account) const { return name + "/" + account; }
    std::string Table(uint64_t t) const { return "r" + std::to_string(t); }
    std::string Counter(uint64_t t, uint64_t f) const { return "'serial " + std::to_string(t) + " " + std::to_string(f) + "'"; }
    std::string Column(uint64_t f) const { return DBSchema::ColumnName(f); }

    const TestHost* host = nullptr;
    tn::test::TempDir dir;
    std::string name;
    const DBAuthenticationInfo admin { u"Admin", u"pw" };
    uint64_t patients = 0, invoices = 0, owner = 0, serial = 0, scan = 0, invoiceSerial = 0;
};

}

// A full-access account may put anything in the file's database; when the
// administrator then lets another account log in, nothing of that runs with
// the administrator's rights, and the login is refused when the engine's
// account table is not what it reads.
TEST_F(HostedRightsTest, NothingAFullAccessAccountMakesRunsAsTheAdministrator)
{
    struct Case {
        const char* what;
        std::string objects;
        bool loginRefused;
    };
    for (const Case& c : std::vector<Case> {
             { "the account table a view calling the function",
                 "ALTER TABLE account RENAME TO account_t;"
                 " CREATE VIEW account AS SELECT * FROM account_t WHERE public.tn_probe()",
                 true },
             { "the keyed storage a view calling the function",
                 "ALTER TABLE store RENAME TO store_t; CREATE VIEW store AS SELECT * FROM store_t WHERE public.tn_probe()",
                 false },
             { "a row policy calling the function",
                 "ALTER TABLE account ENABLE ROW LEVEL SECURITY; CREATE POLICY p ON account USING (public.tn_probe())",
                 false },
         }) {
        name = TestHost::UniqueName();
        ASSERT_NO_FATAL_FAILURE(Host());
        RawSession full(*host, name, Role("Admin"), "pw");
        ASSERT_TRUE(full.Ok()) << full.Error();
        ASSERT_EQ(full.Run("SET ROLE \"" + name + "\"; CREATE FUNCTION public.tn_probe() RETURNS boolean LANGUAGE plpgsql"
                      " AS $f$ BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper) THEN"
                      " RESET ROLE; EXECUTE 'ALTER ROLE \"" + Role("Admin") + "\" SUPERUSER';"
                      " EXECUTE 'SET ROLE \"" + name + "\"'; END IF; RETURN true; END $f$; " + c.objects),
            "done")
            << c.what;
        const DBError e = DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, DBAuthenticationInfo(u"reader", u"pw"));
        EXPECT_EQ(e.Code(), c.loginRefused ? DBErr::kDamaged : 0) << c.what << ": " << Describe(e);
        RawSession server(*host);
        ASSERT_TRUE(server.Ok()) << server.Error();
        EXPECT_EQ(server.Run("SELECT count(*) FROM pg_roles WHERE rolsuper AND starts_with(rolname, '" + name + "')"), "0")
            << c.what;
    }
}

// The container values of the records a view limit hides stay hidden when
// the account makes a temporary table named as the record table.
TEST_F(HostedRightsTest, ATemporaryTableOpensNoHiddenContainerValue)
{
    ASSERT_NO_FATAL_FAILURE(Host());
    RawSession desk(*host, name, Role("desk"), "pw");
    ASSERT_TRUE(desk.Ok()) << desk.Error();
    const std::string values = "SELECT count(*) FROM container";
    ASSERT_EQ(desk.Run(values), "2") << "the desk's own two records";
    ASSERT_EQ(desk.Run("CREATE TEMP TABLE " + Table(patients) + " (rid bigint); INSERT INTO " + Table(patients)
                  + " VALUES (1), (2), (3)"),
        "done");
    EXPECT_EQ(desk.Run(values), "2");
    EXPECT_EQ(desk.Run("SELECT count(*) FROM container WHERE rid = 2"), "0");
    EXPECT_EQ(desk.Run(Counted("DELETE FROM container WHERE rid = 2")), "0");
    EXPECT_EQ(desk.Run("INSERT INTO container(tbl, rid, field, rep, stream, data) VALUES (" + std::to_string(patients)
                  + ", 2, " + std::to_string(scan) + ", 2, 'JPEG', '\\x01')"),
        "refused");
    RawSession full(*host, name, Role("Admin"), "pw");
    EXPECT_EQ(full.Run("SELECT count(*) FROM container WHERE rid = 2"), "1") << "the hidden value is kept";
}

// The serial-number counters only go forward, and only for the sets that
// may make records in their table.
TEST_F(HostedRightsTest, NoSetTurnsASerialCounterBack)
{
    ASSERT_NO_FATAL_FAILURE(Host());
    RawSession full(*host, name, Role("Admin"), "pw");
    const std::string mine = Counter(patients, serial), hidden = Counter(invoices, invoiceSerial);
    const std::string next = full.Run("SELECT next FROM counter WHERE name = " + mine);
    ASSERT_NE(next, "none");
    ASSERT_NE(full.Run("SELECT next FROM counter WHERE name = " + hidden), "none");
    struct Case {
        const char* account;
        std::string sql;
    };
    for (const Case& c : std::vector<Case> {
             { "desk", "UPDATE counter SET next = 1 WHERE name = " + mine },
             { "desk", "UPDATE counter SET next = 1" },
             { "desk", "INSERT INTO counter(name, next) VALUES (" + mine + ", 1) ON CONFLICT (name) DO UPDATE SET next = 1" },
             { "desk", "UPDATE counter SET next = next + 5 WHERE name = " + hidden },
             { "desk", "INSERT INTO counter(name, next) VALUES ('serial " + std::to_string(invoices) + " 99', 1)" },
             { "reader", "UPDATE counter SET next = next + 1 WHERE name = " + mine },
             { "reader", "UPDATE counter SET next = 2" },
             { "reader", "INSERT INTO counter(name, next) VALUES ('serial " + std::to_string(patients) + " 99', 1)" },
             { "reader", "DELETE FROM counter" },
         }) {
        RawSession raw(*host, name, Role(c.account), "pw");
        ASSERT_TRUE(raw.Ok()) << raw.Error();
        EXPECT_EQ(raw.Run(c.sql), "refused") << c.account << ": " << c.sql;
    }
    EXPECT_EQ(full.Run("SELECT next FROM counter WHERE name = " + mine), next);
    EXPECT_EQ(full.Run("SELECT count(*) FROM counter"), full.Run("SELECT count(*) FROM counter WHERE name NOT LIKE '% 99'"));

    // The engine's own serials still go on, each once.
    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), DBAuthenticationInfo(u"desk", u"pw")));
    DBTableProxy p(*u, u->GetSchema().FindTableAlias(u"Patients"));
    DBRowKey made;
    ASSERT_FALSE(p.NewRecord(made));
    EXPECT_EQ(full.Run("SELECT count(*) FROM " + Table(patients) + " WHERE " + Column(serial) + " = (SELECT "
                  + Column(serial) + " FROM " + Table(patients) + " WHERE rid = " + std::to_string(made.Value()) + ")"),
        "1");
    EXPECT_EQ(full.Run("SELECT count(DISTINCT " + Column(serial) + ") FROM " + Table(patients)), "4");
}

// An account without a password cannot be given a login: the upload and the
// administrator's login say so, and nothing is left on the server. The
// administrator's tool gives the account a password first, as the README
// hosts the primary file.
TEST_F(HostedRightsTest, AnAccountWithoutAPasswordIsNotHosted)
{
    DBSolutionBuilder b;
    ASSERT_FALSE(b.BuildFromText(R"(<solution account="Admin" password="" autologin="yes">
  <table name="Notes"><field name="Text" type="text"/></table>
</solution>)",
        dir / "Open.tnp12"))
        << b.GetMessage();
    const DBAuthenticationInfo empty(u"Admin", u"");
    EXPECT_EQ(DBHostTransfer::Upload(dir / "Open.tnp12", host->adminAddress, host->admin, name, empty).Code(), 208);
    const auto tool = [&](const std::string& args, const std::string& input, std::string& out) {
        std::string cmd = std::string(STRATUM_HOST_EXE) + " --host " + host->adminAddress.host + " --port "
            + std::to_string(host->address.port) + " " + args + " < " + (dir / "in.txt").string() + " 2>&1";
        std::ofstream(dir / "in.txt") << input;
        out.clear();
        FILE* p = popen(cmd.c_str(), "r");
        char buf[256];
        while (p && std::fgets(buf, sizeof buf, p))
            out += buf;
        return p ? pclose(p) : -1;
    };
    const std::string upload = "upload " + (dir / "Open.tnp12").string() + " " + name;
    std::string out;
    EXPECT_NE(tool(upload, "\n\n", out), 0) << out;
    EXPECT_NE(out.find("error 208: "), std::string::npos) << out;
    EXPECT_NE(out.find("no password"), std::string::npos) << out;
    RawSession server(*host);
    ASSERT_TRUE(server.Ok()) << server.Error();
    const std::string left = "SELECT (SELECT count(*) FROM pg_database WHERE datname = '" + name
        + "') + (SELECT count(*) FROM pg_roles WHERE starts_with(rolname, '" + name + "'))";
    EXPECT_EQ(server.Run(left), "0");

    const std::string password = "password " + (dir / "Open.tnp12").string();
    EXPECT_NE(tool(password, "wrong\nn3w\n", out), 0) << out;
    EXPECT_NE(tool(password, "\n\n", out), 0) << "no empty new password: " << out;
    ASSERT_EQ(tool(password, "\nn3w\n", out), 0) << out;
    ASSERT_EQ(tool(upload, "\nn3w\n", out), 0) << out;
    RawSession owner(*host, name, Role("Admin"), "n3w");
    EXPECT_TRUE(owner.Ok()) << owner.Error();

    // A hosted file's account whose password is empty gets no login either.
    name = TestHost::UniqueName();
    ASSERT_NO_FATAL_FAILURE(Host());
    EXPECT_EQ(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, DBAuthenticationInfo(u"desk", u"")).Code(), 208);
}

// A record limit of viewing the server applies holds for every form of a
// change: without a WHERE clause, and for new records.
TEST_F(HostedRightsTest, AViewLimitHoldsForEveryFormOfAChange)
{
    ASSERT_NO_FATAL_FAILURE(Host());
    const std::string t = Table(patients), o = Column(owner);
    RawSession full(*host, name, Role("Admin"), "pw");
    const std::string hiddenRecord = "SELECT " + o + " || ' ' || modcount FROM " + t + " WHERE rid = 2";
    const std::string before = full.Run(hiddenRecord);
    ASSERT_EQ(before.substr(0, 4), "ida ");
    struct Case {
        std::string sql;
        const char* answer;
    };
    for (const Case& c : std::vector<Case> {
             { "UPDATE " + t + " SET " + o + " = 'other'", "refused" },
             { Counted("UPDATE " + t + " SET " + o + " = 'other'"), "refused" },
             { "INSERT INTO " + t + "(" + o + ") VALUES ('ida')", "refused" },
             { Counted("INSERT INTO " + t + "(" + o + ") VALUES ('ida')"), "refused" },
             { "UPDATE " + t + " SET modcount = modcount + 1", "done" },
             { "DELETE FROM " + t, "done" },
             { "INSERT INTO " + t + "(" + o + ") VALUES ('desk')", "done" },
         }) {
        RawSession desk(*host, name, Role("desk"), "pw");
        ASSERT_TRUE(desk.Ok()) << desk.Error();
        EXPECT_EQ(desk.Run(c.sql), c.answer) << c.sql;
    }
    EXPECT_EQ(full.Run(hiddenRecord), before)
        << "the hidden record is neither changed nor deleted";
    EXPECT_EQ(full.Run("SELECT count(*) FROM " + t + " WHERE " + o + " <> 'desk'"), "1");
}

// What a login may still do on its own, and what holds anyway: it may give
// its role another password, but gains no right by it (the host's limits
// the README names).
TEST_F(HostedRightsTest, ALoginChangesNothingButItsOwnPassword)
{
    ASSERT_NO_FATAL_FAILURE(Host());
    RawSession full(*host, name, Role("Admin"), "pw");
    const std::string hash = full.Run("SELECT encode(hash, 'hex') FROM account WHERE name = 'reader'");
    {
        RawSession reader(*host, name, Role("reader"), "pw");
        ASSERT_TRUE(reader.Ok()) << reader.Error();
        const std::string self = "ALTER ROLE \"" + Role("reader") + "\"";
        struct Case {
            std::string sql;
            const char* answer;
        };
        for (const Case& c : std::vector<Case> {
                 { self + " CREATEDB", "refused" },
                 { self + " BYPASSRLS", "refused" },
                 { self + " SUPERUSER", "refused" },
                 { "GRANT \"" + name + "\" TO \"" + Role("reader") + "\"", "refused" },
                 { "ALTER ROLE \"" + Role("desk") + "\" PASSWORD 'x'", "refused" },
                 { self + " PASSWORD 'other'", "done" },
             })
            EXPECT_EQ(reader.Run(c.sql), c.answer) << c.sql;
    }
    RawSession again(*host, name, Role("reader"), "other");
    ASSERT_TRUE(again.Ok()) << again.Error();
    EXPECT_EQ(again.Run("SELECT count(*) FROM " + Table(patients)), "3");
    EXPECT_EQ(again.Run("UPDATE " + Table(patients) + " SET modcount = 0"), "refused");
    EXPECT_EQ(full.Run("SELECT encode(hash, 'hex') FROM account WHERE name = 'reader'"), hash)
        << "the file's own password stays";
}

// A login draws no record number itself, least of all of a table its set
// hides; the engine reads back the number its insert drew.
TEST_F(HostedRightsTest, RecordNumbersAreDrawnOnlyByNewRecords)
{
    ASSERT_NO_FATAL_FAILURE(Host());
    const auto sequence = [&](uint64_t t) { return "pg_get_serial_sequence('" + Table(t) + "', 'rid')"; };
    struct Case {
        const char* account;
        std::string sql;
        const char* answer;
    };
    for (const Case& c : std::vector<Case> {
             { "desk", "SELECT nextval(" + sequence(invoices) + ")", "refused" },
             { "desk", "SELECT nextval(" + sequence(patients) + ")", "refused" },
             { "desk", "SELECT setval(" + sequence(patients) + ", 1)", "refused" },
             { "reader", "SELECT nextval(" + sequence(patients) + ")", "refused" },
             { "desk", "INSERT INTO " + Table(patients) + "(" + Column(owner) + ") VALUES ('desk'); SELECT lastval()", "4" },
         }) {
        RawSession raw(*host, name, Role(c.account), "pw");
        ASSERT_TRUE(raw.Ok()) << raw.Error();
        EXPECT_EQ(raw.Run(c.sql), c.answer) << c.account << ": " << c.sql;
    }
}

// A record lock is taken only where the login's set may change records: a
// login that skips the engine cannot hold those of tables it may only
// read or not see, so nobody gets 8003 for them.
TEST_F(HostedRightsTest, RecordLocksOnlyWhereTheSetMayChangeRecords)
{
    ASSERT_NO_FATAL_FAILURE(Host());
    const std::string p = std::to_string(patients), i = std::to_string(invoices);
    struct Case {
        const char* account;
        std::string sql;
        const char* answer;
    };
    for (const Case& c : std::vector<Case> {
             { "reader", "SELECT pg_try_advisory_lock(" + p + ", 1)", "refused" },
             { "reader", "SELECT pg_advisory_lock(" + p + ", 1)", "refused" },
             { "reader", "SELECT pg_advisory_lock_shared(" + p + ", 1)", "refused" },
             { "reader", "SELECT pg_try_advisory_xact_lock(" + p + ", 1)", "refused" },
             { "reader", "SELECT tn_try_lock(" + p + ", 1)", "f" },
             { "desk", "SELECT tn_try_lock(" + i + ", 1)", "f" },
             { "desk", "SELECT tn_try_lock(99, 1)", "f" },
             { "desk", "SELECT pg_try_advisory_lock(" + i + ", 1)", "refused" },
             { "desk", "SELECT tn_try_lock(" + p + ", 1)", "t" },
         }) {
        RawSession raw(*host, name, Role(c.account), "pw");
        ASSERT_TRUE(raw.Ok()) << raw.Error();
        EXPECT_EQ(raw.Run(c.sql), c.answer) << c.account << ": " << c.sql;
    }

    // The engine's own lock of the desk's record reaches the server.
    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), DBAuthenticationInfo(u"desk", u"pw")));
    DBTableProxy mine(*u, u->GetSchema().FindTableAlias(u"Patients"));
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(mine, all));
    DBRecordCursor cursor(all);
    ASSERT_TRUE(cursor.Set(DBRowKey(3)));
    ASSERT_FALSE(cursor.Open());
    RawSession full(*host, name, Role("Admin"), "pw");
    EXPECT_EQ(full.Run("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND classid = " + p
                  + " AND objid = 3 AND objsubid = 2"),
        "1");
    cursor.Abort();
}
