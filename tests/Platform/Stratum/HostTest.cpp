// Hosting files on the test program's server: upload, listing, download,
// the server's own checks of logins, and the administrator's tool.

#include "CommandOutput.h"
#include "StratumFixture.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBCursor.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBRowSet.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBTransaction.h"
#include "Stratum/DBUserAccountCatalog.h"

#include <libpq-fe.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

using namespace Vireo;

namespace {

// The texts are chosen to tell sort orders apart: compared byte by byte, Zoë comes first, then
// anna, then Émile, while the tests expect anna, Émile, Zoë. The records get the ids 1, 2 and 3 in
// the order written, which many tests use directly. The third record has no Born value. The clerk
// account exists in the file, but has no login on a host until SetLogin gives it one.
const char* kClinic = R"(<solution account="Admin" password="s3cr&#233;;pw">
  <table name="Patients">
    <field name="Name" type="text" indexed="yes"/>
    <field name="Born" type="date"/>
    <field name="Scan" type="container"/>
    <record><value field="Name">Zoë Ångström</value><value field="Born">3/14/1990</value></record>
    <record><value field="Name">anna Berg</value><value field="Born">7/1/1973</value></record>
    <record><value field="Name">Émile Roux</value></record>
  </table>
  <account name="clerk" password="pw" privileges="[Read-Only Access]" change-password="no"/>
</solution>)";

// It must spell the account in kClinic after XML decoding: the first semicolon there ends the
// character reference and the second belongs to the password, so s3cr&#233;;pw becomes s3cré;pw.
// The accented letter and the semicolon make each login, the log search and the tool test carry a
// character outside ASCII and a punctuation mark.
const DBAuthenticationInfo kAdmin(u"Admin", u"s3cré;pw");

class HostTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests use host
    // without checking it for null. The name is drawn for each test because uploading under a name
    // already hosted is answered with kAlreadyExists.
    void SetUp() override
    {
        host = TestHost::Get();
        if (!host)
            GTEST_SKIP() << "no test server (TN_STRATUM_PG_STATE)";
        DBSolutionBuilder b;
        // A DBError is true when it holds an error, so ASSERT_FALSE around a call means that the
        // call must succeed. This reading holds for the whole file; where a certain error is
        // expected, its Code() is compared instead.
        ASSERT_FALSE(b.BuildFromText(kClinic, dir / "Clinic.tnp12")) << b.GetMessage();
        name = TestHost::UniqueName();
    }

    // Names of the patients in the file's sort order by name.
    static std::vector<unistring> SortedNames(DBFileUser& u)
    {
        // Goes through the engine as a user of the file would: it makes a set of all records,
        // sorts it by Name, takes the record ids in sorted order and reads each name. The checks
        // are EXPECT and not ASSERT because ASSERT returns without a value and so compiles only in
        // functions returning void.
        DBSchema& schema = u.GetSchema();
        DBTableProxy p(u, schema.FindTableAlias(u"Patients"));
        uint64_t field = schema.FindField(p.GetTable(), u"Name");
        DBRowSetPtr all;
        EXPECT_FALSE(DBRowSet::All(p, all));
        DBSortSpec spec;
        spec.AddEntry({ field, DBSortSpec::kAscending });
        EXPECT_FALSE(all->Sort(spec));
        std::vector<uint64_t> rows;
        EXPECT_FALSE(all->GetRows(0, all->GetRowCount(), rows));
        std::vector<unistring> out;
        for (uint64_t r : rows) {
            DBData d;
            EXPECT_FALSE(p.GetField(r, field, 1, d));
            out.push_back(d.GetText());
        }
        // A record without a name still has its entry, so the list is as long as the set, and two
        // lists can be compared position by position.
        return out;
    }

    // Hosts a local file on the test's own server and opens it there as
    // the full-access account.
    void HostPrivately(const PrivateHost& server, const std::filesystem::path& local, DBSession& s, DBFileUserPtr& u)
    {
        // The function returns void so that the ASSERT macros can leave it. Such a failure ends
        // only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to end the test
        // too; otherwise they would go on with an empty u.
        const TestHost* own = server.Get();
        ASSERT_NE(own, nullptr) << "the test's own server did not start";
        // The upload goes through the administrator's address with the administrator's login, and
        // the file's own account is passed besides. Opening then uses the ordinary address and
        // only the file's account.
        ASSERT_FALSE(DBHostTransfer::Upload(local, own->adminAddress, own->admin, name, kAdmin));
        ASSERT_FALSE(s.OpenHostedFileUser(u, own->address, unistring::FromUTF8(name), kAdmin));
    }

    // Borrowed from TestHost and not freed here. It is null until SetUp has run.
    const TestHost* host = nullptr;
    // Holds the built solution, downloaded copies and the tool's input file.
    tn::test::TempDir dir;
    // UTF-8 name of the hosted file, which is also the name of its database on the server. The
    // role of an account is this name, a slash and the account name, as in name + "/Admin".
    std::string name;
};

// A raw connection with an account's own credentials, bypassing the engine.
PGconn* RawLogin(const TestHost& host, const std::string& db, const std::string& role, const std::string& password)
{
    // Kept in a variable of its own because the values array holds only pointers: the string must
    // live until the connection call has returned.
    std::string port = std::to_string(host.address.port);
    // Keys and values are parallel arrays, each ended by a null pointer; a key added to one needs
    // its value at the same position in the other.
    const char* keys[] = { "host", "port", "dbname", "user", "password", "sslmode", nullptr };
    const char* values[] = { "127.0.0.1", port.c_str(), db.c_str(), role.c_str(), password.c_str(), "disable", nullptr };
    // The final 0 tells libpq to take dbname literally and not to parse it as a connection string.
    // A refused login still returns a connection object, so callers must ask PQstatus for the
    // outcome and call PQfinish in both cases.
    return PQconnectdbParams(keys, values, 0);
}

// One statement on a raw connection with an account's own credentials: the
// first value it reads ("none" when no row), "done" for a change, "refused",
// or "no login".
std::string RawAnswer(const TestHost& host, const std::string& db, const std::string& role, const std::string& password,
    const std::string& sql)
{
    // Each call opens and closes a connection of its own, so nothing carries over between
    // statements except what they changed in the database, and each statement commits by itself.
    PGconn* raw = RawLogin(host, db, role, password);
    // A failed connection still owns memory and is finished like a good one. Answering "no login"
    // separately from "refused" lets tests tell a rejected password from a missing grant.
    if (PQstatus(raw) != CONNECTION_OK) {
        PQfinish(raw);
        return "no login";
    }
    PGresult* r = PQexec(raw, sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    // A change without RETURNING ends as COMMAND_OK and gives "done"; a SELECT or a change with
    // RETURNING ends as TUPLES_OK and gives its first value, or "none" without rows. Every other
    // status gives "refused", so a misspelt statement would read as refused as well. The text is
    // copied into answer before PQclear frees the result that holds it.
    std::string answer = st == PGRES_COMMAND_OK ? "done"
        : st != PGRES_TUPLES_OK                 ? "refused"
        : PQntuples(r) == 0                     ? "none"
                                                : PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(raw);
    return answer;
}

// The administrator's connection through the server's socket.
PGconn* AdminLogin(const TestHost& host)
{
    // The host value of adminAddress is the server's socket directory, and no password is passed,
    // so the server has to let the postgres role in over the socket without one. The caller owns
    // the connection and must check its status.
    std::string port = std::to_string(host.adminAddress.port);
    const char* keys[] = { "host", "port", "dbname", "user", nullptr };
    const char* values[] = { host.adminAddress.host.c_str(), port.c_str(), "postgres", "postgres", nullptr };
    return PQconnectdbParams(keys, values, 0);
}

// The administrator ends every session on the file's database.
void EndSessions(const TestHost& host, const std::string& db)
{
    // The administrator is connected to the database postgres, so the query below, which picks
    // sessions by the file's database, does not end its own connection.
    PGconn* admin = AdminLogin(host);
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    const char* params[] = { db.c_str() };
    // The name is bound as a parameter and needs no quoting. pg_terminate_backend only sends a
    // signal and does not wait for the session to end, so tests poll afterwards for the loss. The
    // status check below tells that the query ran, not that it found a session.
    PGresult* r = PQexecParams(admin, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1",
        1, nullptr, params, nullptr, nullptr, 0);
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    PQclear(r);
    PQfinish(admin);
}

// A session whose file users keep what the host reported: other clients'
// changes and disconnections.
class RecordingSession : public DBSession {
public:
    // Keeps each callback in a public member for the tests to compare. The constructors are
    // inherited because CreateFileUserObject builds a Recorder with the arguments the session
    // hands it.
    struct Recorder : DBFileUser {
        using DBFileUser::DBFileUser;
        void OnRecordsChanged(uint64_t table, const std::vector<uint64_t>& records) override
        {
            // Each notification is kept as an entry of its own, unmerged, so a test can tell one
            // report from two.
            changed.emplace_back(table, records);
        }
        DBError OnDisconnect(int kind, const DBHostPackage& package) override
        {
            // The kind is appended while message holds only the last text, so the length of
            // disconnects counts the reports. Returning an empty DBError tells the caller that the
            // callback succeeded.
            disconnects.push_back(kind);
            message = package.message;
            return {};
        }
        void OnReconnect() override { ++reconnects; }
        // Pairs of a table id and the ids of the changed records, in the order of the calls. Tests
        // clear it before they look for a further report.
        std::vector<std::pair<uint64_t, std::vector<uint64_t>>> changed;
        std::vector<int> disconnects;
        unistring message;
        int reconnects = 0;
    };
    // The session creates its file users through this override, which is what makes the
    // static_cast to Recorder in the tests valid. The cast must not be used on a file user opened
    // by a plain DBSession.
    DBError CreateFileUserObject(DBFile* file, HBFile* storage, DBFileUserPtr& out) override
    {
        out = DBFileUserPtr(new Recorder(*this, file, storage));
        return {};
    }
    // Runs idle passes until done() holds or 20 seconds went by.
    template <typename Done>
    void IdleUntil(Done done)
    {
        // A steady clock keeps the limit at 20 seconds even when the system time is changed.
        // Nothing is returned on a timeout, so the caller has to assert its condition after the
        // call. When done() holds at the start, no idle pass is run at all.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // Other clients' changes and a lost connection are delivered in this call, so done()
            // can become true only through passes made here; the short sleep leaves the server
            // time to act.
            ProcessHostChanges();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

// A session that counts the engine's requests to reconnect and answers the
// re-login with the accounts given, in turn, then cancels.
class ReloginSession : public RecordingSession {
public:
    bool HandleReconnect() override
    {
        // By returning false the session leaves reconnecting to the test, which calls
        // ReconnectFileUser itself when the host is in the state it wants to examine.
        ++reconnectRequests;
        return false;
    }
    DBError Reauthenticate(const DBError& error, LoginFlags flags, const std::filesystem::path&,
        DBAuthenticationInfo& info) override
    {
        // The request is recorded before it is answered, so a request that ends in a cancel is
        // counted too. The code is that of the error which led to the question, 0 when there was
        // none.
        asked.emplace_back(error.Code(), flags);
        if (answers.empty())
            return DBError(DBErr::kCancelled);
        // Answers are used up from the front. With two entries, the first request gets the first,
        // the second gets the second and a third is cancelled, so a login that keeps failing comes
        // to an end.
        info = answers.front();
        answers.erase(answers.begin());
        return {};
    }
    int reconnectRequests = 0;
    std::vector<std::pair<int, LoginFlags>> asked;
    std::vector<DBAuthenticationInfo> answers;
};


}

// Follows one file through the whole round: upload, opening beside the local original, a new
// record, the list, download and opening the copy. The steps build on each other, since the record
// added on the host has to be in the copy at the end.
TEST_F(HostTest, UploadedFileOpensListsAndComesBackUnchanged)
{
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    // The name is taken now, so the same upload is refused.
    EXPECT_EQ(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin).Code(),
        DBErr::kAlreadyExists);
    // Names the server would cut, or that would run into the role names.
    for (const std::string& bad : { std::string(40, 'n'), std::string("a/b"), std::string("a#1"), std::string() })
        EXPECT_EQ(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, bad, kAdmin).Code(),
            DBErr::kNameInvalid)
            << bad;

    DBSession local, hosted;
    DBFileUserPtr l, h;
    ASSERT_FALSE(local.OpenFileUser(l, { dir / "Clinic.tnp12" }, nullptr, kAdmin));
    ASSERT_FALSE(hosted.OpenHostedFileUser(h, host->address, unistring::FromUTF8(name), kAdmin));
    EXPECT_EQ(h->GetFileKind(), DBFileUser::kRemoteFile);
    EXPECT_EQ(SortedNames(*h), SortedNames(*l)) << "a hosted file sorts as the local one";
    // Comparing with fixed names as well catches the case where local and hosted sorting are wrong
    // in the same way. The expected order ignores case, as anna stands before Émile, and places É
    // with E, ahead of Z.
    EXPECT_EQ(SortedNames(*h), (std::vector<unistring> { u"anna Berg", u"Émile Roux", u"Zoë Ångström" }));

    // New records continue the record ids of the copy.
    DBTableProxy p(*h, h->GetSchema().FindTableAlias(u"Patients"));
    DBRowKey rid;
    ASSERT_FALSE(p.NewRecord(rid));
    // The copy brought the records 1, 2 and 3, so the next id has to be 4; starting again at 1
    // would collide with an uploaded record.
    EXPECT_EQ(rid.Value(), 4u);

    std::vector<unistring> files;
    // Listing names no file, so the account is given as the server knows it, with the file's name
    // in front.
    ASSERT_FALSE(hosted.GetRemoteFileList(host->address, DBAuthenticationInfo(unistring::FromUTF8(name + "/Admin"),
                                                                 kAdmin.GetPassword()), files));
    // The server may hold files of other tests, so an exact match shows that the list is limited
    // to what this login can open.
    EXPECT_EQ(files, std::vector<unistring> { unistring::FromUTF8(name) }) << "only files the login may open";

    ASSERT_FALSE(DBHostTransfer::Download(host->address, name, kAdmin, dir / "Copy.tnp12"));
    // The first download made the local file, and a second to the same path is refused.
    EXPECT_EQ(DBHostTransfer::Download(host->address, name, kAdmin, dir / "Copy.tnp12").Code(), DBErr::kAlreadyExists);
    DBSession back;
    DBFileUserPtr c;
    ASSERT_FALSE(back.OpenFileUser(c, { dir / "Copy.tnp12" }, nullptr, kAdmin));
    EXPECT_EQ(SortedNames(*c), SortedNames(*h));
    // Three uploaded records and the one added on the host make 4, so the download carries the
    // host's current state and not the uploaded one.
    EXPECT_EQ(DBTableProxy(*c, c->GetSchema().FindTableAlias(u"Patients")).GetRowCount(), 4);
}

// A picture's streams keep the order they were stored in on the host and in
// a downloaded copy, as the local file keeps them.
TEST_F(HostTest, ContainerStreamsKeepTheirOrderUpAndDown)
{
    // Joins the stream tags of record 1's Scan in their stored order, such as "ZLIB|JPEG|FNAM|". A
    // tag is four characters without an ending zero, hence the explicit length.
    auto scanOrder = [](DBFileUser& u) {
        DBTableProxy p(u, u.GetSchema().FindTableAlias(u"Patients"));
        DBData v;
        EXPECT_FALSE(p.GetField(1, u.GetSchema().FindField(p.GetTable(), u"Scan"), 1, v));
        std::string s;
        for (const auto& t : v.GetBinary().GetStreamOrder())
            s += std::string(t.data(), 4) + "|";
        return s;
    };
    {
        // The block ends the local session before the upload, so the file is no longer open here
        // when Upload reads it.
        DBSession local;
        DBFileUserPtr l;
        ASSERT_FALSE(local.OpenFileUser(l, { dir / "Clinic.tnp12" }, nullptr, kAdmin));
        DBBinaryData streams;
        // The tags are not in alphabetical order on purpose: storage that returned them sorted
        // would give FNAM, JPEG, ZLIB and fail the comparison. Each stream holds one byte, the
        // first letter of its tag.
        for (const char* t : { "ZLIB", "JPEG", "FNAM" })
            streams.SetStream({ t[0], t[1], t[2], t[3] }, { uint8_t(t[0]) });
        DBTableProxy p(*l, l->GetSchema().FindTableAlias(u"Patients"));
        ASSERT_FALSE(p.SetField(1, l->GetSchema().FindField(p.GetTable(), u"Scan"), 1, DBData::Container(streams)));
        // Checking the local file first means that a mismatch further down comes from the upload
        // or the download and not from storing the value.
        ASSERT_EQ(scanOrder(*l), "ZLIB|JPEG|FNAM|");
    }
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    DBSession hosted;
    DBFileUserPtr h;
    ASSERT_FALSE(hosted.OpenHostedFileUser(h, host->address, unistring::FromUTF8(name), kAdmin));
    EXPECT_EQ(scanOrder(*h), "ZLIB|JPEG|FNAM|");
    ASSERT_FALSE(DBHostTransfer::Download(host->address, name, kAdmin, dir / "Copy.tnp12"));
    DBSession back;
    DBFileUserPtr c;
    ASSERT_FALSE(back.OpenFileUser(c, { dir / "Copy.tnp12" }, nullptr, kAdmin));
    EXPECT_EQ(scanOrder(*c), "ZLIB|JPEG|FNAM|");
}

// The server checks the login itself: a wrong password never opens the
// file, the right one opens it to a raw client too, and no password is
// ever in the server's statement log in clear.
TEST_F(HostTest, TheServerChecksLoginsAndNeverSeesAPasswordInClear)
{
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    DBSession s;
    DBFileUserPtr u;
    DBError e = s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), DBAuthenticationInfo(u"Admin", u"x"));
    EXPECT_EQ(e.Code(), DBErr::kLoginInvalid);
    // A file that does not exist is answered with the same code as a wrong password, so the code
    // does not tell which of the two was the cause.
    EXPECT_EQ(s.OpenHostedFileUser(u, host->address, u"no_such_file", kAdmin).Code(), DBErr::kLoginInvalid);

    // The same wrong password is tried without the engine, which shows that the server itself
    // refuses it and not only the client library.
    PGconn* wrong = RawLogin(*host, name, name + "/Admin", "x");
    EXPECT_NE(PQstatus(wrong), CONNECTION_OK);
    PQfinish(wrong);
    // The password goes to libpq as UTF-8. Success here means that the role on the server was made
    // for exactly these bytes.
    PGconn* raw = RawLogin(*host, name, name + "/Admin", kAdmin.GetPassword().ToUTF8());
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << PQerrorMessage(raw);
    PQfinish(raw);

    std::ifstream log(host->logFile);
    std::stringstream text;
    text << log.rdbuf();
    // This has to come before the search for the password: in a log that holds no statements the
    // password would be absent as well, and the next check would pass without having shown
    // anything.
    ASSERT_NE(text.str().find("CREATE ROLE"), std::string::npos) << "the statement log is on";
    EXPECT_EQ(text.str().find(kAdmin.GetPassword().ToUTF8()), std::string::npos);
}

// Runs the command line program as an administrator would and judges it by its exit status, its
// output and the files it leaves. The runs depend on their order: the upload comes first, and the
// clerk's login is set before the clerk tries to download.
TEST_F(HostTest, AdministratorsToolUploadsListsAndDownloads)
{
    // The input is written to a file and redirected, since popen gives a pipe in one direction
    // only. Error output is merged into the text read, so tests find error messages and normal
    // output in the same string.
    auto run = [&](const std::string& args, const std::string& input, std::string& out) {
        std::string cmd = std::string(STRATUM_HOST_EXE) + " --port " + std::to_string(host->address.port) + " " + args
            + " < " + (dir / "in.txt").string() + " 2>&1";
        // The stream is a temporary and is destroyed at the end of this statement, which writes
        // and closes the file before the command starts reading it.
        std::ofstream(dir / "in.txt") << input;
        FILE* p = popen(cmd.c_str(), "r");
        out.clear();
        char buf[256];
        while (p && std::fgets(buf, sizeof buf, p))
            out += buf;
        // pclose returns a wait status and not the plain exit code, so it is compared only with 0.
        // A popen that failed gives -1, which also differs from 0; the checks for an error number
        // in the output keep that from passing as an expected refusal.
        return p ? pclose(p) : -1;
    };
    std::string pw = kAdmin.GetPassword().ToUTF8(), out;
    std::string socket = " --host " + host->adminAddress.host;
    // Commands through the socket get two input lines, the first of them empty and the second the
    // password of the file's account. The commands over TCP log in as that account and get its
    // password as their single line.
    ASSERT_EQ(run(socket + " upload " + (dir / "Clinic.tnp12").string() + " " + name, "\n" + pw + "\n", out), 0) << out;
    std::string tcp = " --host 127.0.0.1 --sslmode disable";
    ASSERT_EQ(run(tcp + " --account " + name + "/Admin list", pw + "\n", out), 0) << out;
    EXPECT_NE(out.find(name + "\n"), std::string::npos) << out;
    // Gives the clerk a working login on the host. Without it the download below would fail at the
    // login with error 212, and not with the error 200 that stands for the hashes it may not read.
    ASSERT_EQ(run(socket + " --account clerk login " + name, "\npw\n", out), 0) << out;
    ASSERT_EQ(run(tcp + " download " + name + " " + (dir / "Back.tnp12").string(), pw + "\n", out), 0) << out;
    EXPECT_NE(run(tcp + " --account clerk download " + name + " " + (dir / "Clerk.tnp12").string(), "pw\n", out), 0);
    EXPECT_NE(out.find("error 200"), std::string::npos) << "a read-only account reads no password hashes: " << out;
    // A refused download leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "Clerk.tnp12"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Back.tnp12"));
    EXPECT_NE(run(tcp + " download " + name + " " + (dir / "Other.tnp12").string(), "wrong\n", out), 0);
    EXPECT_NE(out.find("error 212"), std::string::npos) << out;
    // run clears the text at each start, so this looks at the output of the last command, the one
    // given a wrong password.
    EXPECT_EQ(out.find(pw), std::string::npos) << "errors carry no secret";
}

// A record being edited by another client of the host (another process, so
// nothing is shared but the server) is locked with the holder's account
// name, other records are not, and the lock goes with the holder's session.
TEST_F(HostTest, RecordLocksHoldAcrossClientsAndGoWithTheSession)
{
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    // up carries one byte from the child to the parent, down one byte from the parent to the
    // child. The bytes only mark the moments "the record is locked" and "you may go"; their values
    // are not checked.
    int up[2], down[2];
    ASSERT_EQ(pipe(up), 0);
    ASSERT_EQ(pipe(down), 0);
    // The fork comes before the parent opens its session, so the two processes do not share a
    // connection. Opened earlier, one socket would belong to both and their messages would mix.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child leaves through _exit on every path, which skips destructors and exit handlers:
        // the parent's temporary directory stays, and the session ends abruptly, as the test
        // needs. The codes 2, 3 and 4 name the step that failed and show in the status the parent
        // prints.
        DBSession s;
        DBFileUserPtr u;
        if (s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), kAdmin))
            _exit(2);
        DBTableProxy p(*u, u->GetSchema().FindTableAlias(u"Patients"));
        DBRowSetPtr all;
        DBRowSet::All(p, all);
        // A new cursor stands on the first record of its set, here record 1, which is the one the
        // parent then finds locked.
        DBRecordCursor c(all);
        if (c.Open())
            _exit(3);
        char go = 'L';
        // Reports the lock, then blocks until the parent has finished its checks, so the lock is
        // held during all of them.
        if (write(up[1], &go, 1) != 1 || read(down[0], &go, 1) != 1)
            _exit(4);
        // Gone without releasing anything: the server ends the session.
        _exit(0);
    }
    char ready = 0;
    // Returns once the child holds the lock. Opening the record before that could succeed and make
    // the test depend on timing.
    ASSERT_EQ(read(up[0], &ready, 1), 1);

    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), kAdmin));
    DBTableProxy p(*u, u->GetSchema().FindTableAlias(u"Patients"));
    uint64_t field = u->GetSchema().FindField(p.GetTable(), u"Name");
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    // Two cursors over one set, so that first can stay on the locked record 1 while second moves
    // to record 2.
    DBRecordCursor first(all), second(all);
    DBError e = first.Open();
    EXPECT_EQ(e.Code(), DBErr::kLocked);
    DBLockError info;
    // The error itself carries the details of the conflict; Retrieve copies them out and fails for
    // an error without such details.
    ASSERT_TRUE(DBLockError::Retrieve(e, info));
    EXPECT_EQ(info.GetConflictNameList(), std::vector<unistring> { u"Admin" });
    EXPECT_EQ(info.table, p.GetTable()) << "the other client's lock names the table too";
    EXPECT_EQ(info.file, u->GetFile().GetIdentity());
    // Both clients log in as Admin, so the exact count matters: one entry means that this client
    // is left out of its own list.
    EXPECT_EQ(u->GetGuests(), std::vector<unistring> { u"Admin" }) << "the other client's account, not this one's";
    // Setting a field through the table without a cursor is stopped by the same lock.
    EXPECT_EQ(p.SetField(1, field, 1, DBData::Text(u"x")).Code(), DBErr::kLocked);
    ASSERT_TRUE(second.Set(DBRowKey(2)));
    EXPECT_FALSE(second.Open()) << "another record is free";
    // Gives up the lock on record 2.
    second.Abort();

    char quit = 'Q';
    // Lets the child go on to its exit. It releases nothing itself, so whatever frees the record
    // has to be the end of its session.
    ASSERT_EQ(write(down[1], &quit, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // waitpid proves only that the process is gone. The server notices the closed connection in
    // its own time, so opening is tried again every 20 milliseconds, for at most 20 seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (first.Open() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop leaves the cursor open when it succeeded, and opening it once more is expected to
    // give no error. After a timeout this line reports the failure.
    EXPECT_FALSE(first.Open()) << "the lock went with the holder's session";
    first.Abort();
    EXPECT_TRUE(u->GetGuests().empty()) << "the other client has gone";
    // The parent's four descriptors are closed here; the child's copies went with its process.
    for (int fd : { up[0], up[1], down[0], down[1] })
        close(fd);
}

// What a privilege set allows is the server's grants: a read-only account's
// own raw connection reads records but changes none and reads no password
// hash, and its connection cannot be made to log in as another account.
TEST_F(HostTest, ThePrivilegeSetIsEnforcedByTheServer)
{
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    const DBAuthenticationInfo clerk(u"clerk", u"pw");
    DBSession s;
    DBFileUserPtr u;
    EXPECT_EQ(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), clerk).Code(), DBErr::kLoginInvalid)
        << "no login before the administrator sets one";
    // SetLogin checks the password against the account in the file, so a login cannot be made with
    // one the file does not know.
    EXPECT_EQ(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, DBAuthenticationInfo(u"clerk", u"x")).Code(),
        DBErr::kLoginInvalid);
    ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, clerk));

    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), clerk));
    EXPECT_FALSE(u->HasAccess(DBAccess::kEditRecords));
    EXPECT_EQ(SortedNames(*u).size(), 3u);
    HBAbstractKey set;
    // The owner's correct name and password are still answered with kLoginInvalid on the clerk's
    // connection. This fits the raw statement below that is refused the hash column: what a check
    // would compare against is out of the clerk's reach.
    EXPECT_EQ(DBUserAccountCatalog(u->GetFile()).LoginValid(kAdmin, set).Code(), DBErr::kLoginInvalid);

    PGconn* raw = RawLogin(*host, name, name + "/clerk", "pw");
    ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << PQerrorMessage(raw);
    struct Case {
        const char* sql;
        bool allowed;
    };
    // A record table is called r and the table's id, and r1 counts on Patients, the only table,
    // having the id 1. The account table shows that grants go by column: name and privset can be
    // read, hash cannot.
    for (const Case& c : { Case { "SELECT count(*) FROM r1", true }, Case { "SELECT name, privset FROM account", true },
             Case { "UPDATE r1 SET modcount = modcount + 1", false }, Case { "INSERT INTO r1(modcount) VALUES(0)", false },
             Case { "DELETE FROM r1", false }, Case { "DELETE FROM container", false },
             Case { "SELECT hash FROM account", false }, Case { "UPDATE store SET v = v", false },
             Case { "CREATE TABLE r99(rid bigint)", false } }) {
        PGresult* r = PQexec(raw, c.sql);
        ExecStatusType st = PQresultStatus(r);
        // A SELECT reports TUPLES_OK and a change COMMAND_OK, so either counts as allowed. Each
        // statement is a transaction of its own, and a refusal does not disturb the next one on
        // the same connection.
        EXPECT_EQ(st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK, c.allowed) << c.sql << ": " << PQresultErrorMessage(r);
        PQclear(r);
    }
    PQfinish(raw);
}

// A set that hides a table has none of its grants: the account's own raw
// connection is refused its records and reads none of its container values,
// while the table it may use reads and changes as before; the engine refuses
// changes to the hidden table itself and reports the server's refusal of reads.
TEST_F(HostTest, ATableTheSetHidesIsRefusedByTheServer)
{
    // The Front Desk set may do everything with records in general, and the entry for Notes with
    // empty records takes all of it away for that one table. Patients serves as the control: the
    // same statements have to work there.
    const char* solution = R"(<solution account="Admin" password="pw">
  <table name="Patients"><field name="Name" type="text"/><field name="Scan" type="container"/>
    <record><value field="Name">Zoë</value></record></table>
  <table name="Notes"><field name="Text" type="text"/><field name="Scan" type="container"/>
    <record><value field="Text">private</value></record></table>
  <privileges name="Front Desk" records="view edit create delete"><table name="Notes" records=""/></privileges>
  <account name="desk" password="pw" privileges="Front Desk" change-password="no"/>
</solution>)";
    DBSolutionBuilder b;
    ASSERT_FALSE(b.BuildFromText(solution, dir / "Desk.tnp12")) << b.GetMessage();
    uint64_t patients = 0, notes = 0;
    {
        DBSession local;
        DBFileUserPtr l;
        ASSERT_FALSE(local.OpenFileUser(l, { dir / "Desk.tnp12" }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
        // Both tables get a container value, and their ids are stored through the pointers. The
        // value in Notes matters: without it the count of 0 expected later would show nothing.
        for (auto [table, id] : { std::pair { u"Patients", &patients }, { u"Notes", &notes } }) {
            DBTableProxy p(*l, l->GetSchema().FindTableAlias(table));
            *id = p.GetTable();
            DBBinaryData scan;
            scan.SetStream({ 'J', 'P', 'E', 'G' }, { 1, 2, 3 });
            ASSERT_FALSE(p.SetField(1, l->GetSchema().FindField(*id, u"Scan"), 1, DBData::Container(scan)));
        }
    }
    const DBAuthenticationInfo admin(u"Admin", u"pw"), desk(u"desk", u"pw");
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Desk.tnp12", host->adminAddress, host->admin, name, admin));
    ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, desk));

    const std::string p = "r" + std::to_string(patients), n = "r" + std::to_string(notes);
    struct Case {
        std::string sql;
        bool allowed;
        const char* value; // the one value read, when allowed
    };
    // Each statement on the account's own raw connection.
    const auto expect = [&](const std::vector<Case>& cases) {
        // All cases of one call run in order on one connection, opened anew for each call, so the
        // second call near the end logs in after the set was changed.
        PGconn* raw = RawLogin(*host, name, name + "/desk", "pw");
        ASSERT_EQ(PQstatus(raw), CONNECTION_OK) << PQerrorMessage(raw);
        for (const Case& c : cases) {
            PGresult* r = PQexec(raw, c.sql.c_str());
            ExecStatusType st = PQresultStatus(r);
            EXPECT_EQ(st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK, c.allowed)
                << c.sql << ": " << PQresultErrorMessage(r);
            // Only a statement that returned rows has a value to compare; for changes the Case
            // holds a null pointer.
            if (c.value && st == PGRES_TUPLES_OK) {
                EXPECT_STREQ(PQgetvalue(r, 0, 0), c.value) << c.sql;
            }
            PQclear(r);
        }
        PQfinish(raw);
    };
    // The hidden record table is refused outright, but container values of all tables share one
    // table, so there the rows are left out instead. Counting those of Notes works and gives 0
    // although one is stored, and the DELETE succeeds without finding a row.
    expect({
        { "SELECT count(*) FROM " + p, true, "1" },
        { "UPDATE " + p + " SET modcount = modcount + 1", true, nullptr },
        { "SELECT count(*) FROM " + n, false, nullptr },
        { "UPDATE " + n + " SET modcount = modcount + 1", false, nullptr },
        { "INSERT INTO " + n + "(modcount) VALUES(0)", false, nullptr },
        { "DELETE FROM " + n, false, nullptr },
        { "SELECT count(*) FROM container WHERE tbl = " + std::to_string(patients), true, "1" },
        { "SELECT count(*) FROM container WHERE tbl = " + std::to_string(notes), true, "0" },
        { "DELETE FROM container WHERE tbl = " + std::to_string(notes), true, nullptr },
    });

    DBSession s;
    DBFileUserPtr u;
    // The full-access account looks at what the desk's statements left. The DELETE above reported
    // success, so only reading the Scan value shows that nothing was deleted.
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), admin));
    DBTableProxy kept(*u, u->GetSchema().FindTableAlias(u"Notes"));
    DBData d;
    ASSERT_FALSE(kept.GetField(1, u->GetSchema().FindField(notes, u"Text"), 1, d));
    EXPECT_EQ(d.GetText(), u"private");
    ASSERT_FALSE(kept.GetField(1, u->GetSchema().FindField(notes, u"Scan"), 1, d));
    EXPECT_FALSE(d.GetBinary().GetStreamOrder().empty()) << "the hidden table's container value is still there";

    DBSession t;
    ASSERT_FALSE(t.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), desk));
    DBTableProxy front(*u, u->GetSchema().FindTableAlias(u"Patients"));
    DBTableProxy hidden(*u, u->GetSchema().FindTableAlias(u"Notes"));
    ASSERT_FALSE(front.SetField(1, u->GetSchema().FindField(patients, u"Name"), 1, DBData::Text(u"Zoë Berg")));
    // The change is stopped by the engine from the account's privileges, while the read further
    // down gets as far as the server. Both end in kAccessDenied, so a caller need not know which
    // side refused.
    EXPECT_EQ(hidden.SetField(1, u->GetSchema().FindField(notes, u"Text"), 1, DBData::Text(u"x")).Code(),
        DBErr::kAccessDenied);
    EXPECT_EQ(hidden.GetField(1, u->GetSchema().FindField(notes, u"Text"), 1, d).Code(), DBErr::kAccessDenied)
        << "the server refuses the read";
    {
        // A refused read inside a transaction fails alone: what the
        // transaction wrote commits as it would have.
        DBTransaction transaction(*u);
        ASSERT_FALSE(transaction.Begin());
        ASSERT_FALSE(front.SetField(1, u->GetSchema().FindField(patients, u"Name"), 1, DBData::Text(u"Zoë Lind")));
        // In PostgreSQL a failed statement normally spoils its transaction, and later statements
        // fail until a rollback. The read of Patients and the Commit below succeed, so the refused
        // read has to be kept apart from the rest of the transaction.
        EXPECT_EQ(hidden.GetField(1, u->GetSchema().FindField(notes, u"Text"), 1, d).Code(), DBErr::kAccessDenied);
        // A find with a criterion reaches the hidden table by another way than reading one field,
        // and has to leave the transaction usable too.
        DBRequestCursor find;
        find.AddRequest();
        ASSERT_FALSE(find.SetCriterion(0, u->GetSchema().FindField(notes, u"Text"), 1, u"private"));
        DBRowSetPtr found;
        EXPECT_EQ(DBRowSet::Find(hidden, find, found).Code(), DBErr::kAccessDenied);
        ASSERT_FALSE(front.GetField(1, u->GetSchema().FindField(patients, u"Name"), 1, d));
        EXPECT_EQ(d.GetText(), u"Zoë Lind");
        ASSERT_FALSE(transaction.Commit());
    }
    // A new session sees only committed data, so finding Zoë Lind and not the earlier Zoë Berg
    // shows that the transaction was stored.
    DBSession check;
    DBFileUserPtr c;
    ASSERT_FALSE(check.OpenHostedFileUser(c, host->address, unistring::FromUTF8(name), admin));
    ASSERT_FALSE(DBTableProxy(*c, c->GetSchema().FindTableAlias(u"Patients")).GetField(1,
        c->GetSchema().FindField(patients, u"Name"), 1, d));
    EXPECT_EQ(d.GetText(), u"Zoë Lind") << "the edit around the refused reads was kept";

    // The full-access account lets the set read the table: the host grants
    // it at the set's commit.
    DBFileUserPtr a;
    ASSERT_FALSE(s.OpenHostedFileUser(a, host->address, unistring::FromUTF8(name), admin));
    DBCatalog sets(a->GetFile(), DBCatalogKeys::kPrivileges);
    // A set is changed in three steps: Open, the setters, then Commit. The host's grants change at
    // the Commit, as the raw statements after it show.
    DBPrivileges set(sets, sets.FindByName(u"Front Desk"));
    ASSERT_FALSE(set.Open());
    DBAccess readOnly;
    // The access starts from the default, which by the results below lets records be viewed, and
    // loses editing. Notes thus becomes readable but stays closed to changes.
    readOnly.SetRowAccessLevel(DBAccess::kEdit, DBAccess::kNo);
    ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(notes), readOnly));
    ASSERT_FALSE(set.Commit());
    // The container count goes from 0 to 1 for the same stored value, because the rows of a table
    // become visible together with the table.
    expect({
        { "SELECT count(*) FROM " + n, true, "1" },
        { "SELECT count(*) FROM container WHERE tbl = " + std::to_string(notes), true, "1" },
        { "UPDATE " + n + " SET modcount = modcount + 1", false, nullptr },
    });
}

// A set that hides some fields and lets others only be read is granted
// them column by column: the account's own raw connection reads and
// changes only what the set allows, container values of a hidden field
// included; the engine reads its records without the hidden fields, still
// makes records whose serial number and stored calculation it writes
// itself, and a field made later is granted with the table.
TEST_F(HostTest, FieldsTheSetLimitsAreGrantedColumnByColumn)
{
    // No is a serial number and Total a stored calculation, Fee * 2, which is 80 for the record's
    // fee of 40. Both are written by the engine and not by the user, which matters once the
    // account may only read them.
    const char* solution = R"(<solution account="Admin" password="pw">
  <table name="Patients"><field name="Name" type="text"/><field name="Secret" type="text"/>
    <field name="Fee" type="number"/><field name="No" type="number" serial="yes"/>
    <field name="Total" type="number" kind="calculation" formula="Fee * 2"/>
    <field name="Scan" type="container"/><field name="Photo" type="container"/>
    <record><value field="Name">Zoë</value><value field="Secret">hiv+</value><value field="Fee">40</value></record>
  </table>
  <privileges name="Desk" records="view edit create delete"/>
  <account name="desk" password="pw" privileges="Desk" change-password="no"/>
</solution>)";
    DBSolutionBuilder b;
    ASSERT_FALSE(b.BuildFromText(solution, dir / "Fields.tnp12")) << b.GetMessage();
    uint64_t table = 0;
    // Field ids by name. The ids are needed after the local file is closed, since columns and
    // container rows on the host are identified by them.
    std::map<std::string, uint64_t> f;
    {
        DBSession local;
        DBFileUserPtr l;
        ASSERT_FALSE(local.OpenFileUser(l, { dir / "Fields.tnp12" }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
        DBSchema& schema = l->GetSchema();
        DBTableProxy p(*l, schema.FindTableAlias(u"Patients"));
        table = p.GetTable();
        for (const char* n : { "Name", "Secret", "Fee", "No", "Total", "Scan", "Photo" })
            f[n] = schema.FindField(table, unistring::FromUTF8(n));
        DBBinaryData scan;
        scan.SetStream({ 'J', 'P', 'E', 'G' }, { 1, 2, 3 });
        ASSERT_FALSE(p.SetField(1, f["Scan"], 1, DBData::Container(scan)));
        ASSERT_FALSE(p.SetField(1, f["Photo"], 1, DBData::Container(scan)));
        DBCatalog sets(l->GetFile(), DBCatalogKeys::kPrivileges);
        DBPrivileges set(sets, sets.FindByName(u"Desk"));
        ASSERT_FALSE(set.Open());
        // Level 1 hides a field and level 2 lets it be read but not changed, as the answers below
        // show. Name gets no entry and keeps the full rights of the set. Scan and Photo hold the
        // same value, so a difference between them comes from the level alone.
        for (auto [field, level] : { std::pair { "Secret", 1 }, { "Scan", 1 }, { "Fee", 2 }, { "No", 2 }, { "Total", 2 },
                 { "Photo", 2 } })
            ASSERT_FALSE(set.SetFieldAccess(HBAbstractKey::Serial(table), HBAbstractKey::Serial(f[field]), level));
        ASSERT_FALSE(set.Commit());
    }
    const DBAuthenticationInfo admin(u"Admin", u"pw"), desk(u"desk", u"pw");
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Fields.tnp12", host->adminAddress, host->admin, name, admin));
    ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, desk));

    const std::string t = "r" + std::to_string(table);
    // Gives the column a field has on the host; the statements are built from it because columns
    // do not carry the field's name as such.
    const auto column = [&](const char* field) { return DBSchema::ColumnName(f[field]); };
    // Builds the condition for one field's rows in the shared container table, for example (tbl,
    // field) = (1, 6) for table 1 and field 6.
    const auto value = [&](const char* field) {
        return "(tbl, field) = (" + std::to_string(table) + ", " + std::to_string(f[field]) + ")";
    };
    struct Case {
        std::string sql;
        const char* answer; // the one value read, "done" for a change, "refused"
    };
    // Each statement uses a login of its own, but changes stay: the name set to Zoë Berg here is
    // the one the engine reads later.
    const auto expect = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases)
            EXPECT_EQ(RawAnswer(*host, name, name + "/desk", "pw", c.sql), c.answer) << c.sql;
    };
    // The first answer joins Zoë, 40 and 80. Naming the hidden column is refused in a WHERE too,
    // where the count would otherwise tell its content, and SELECT * fails because it includes
    // that column. For containers, a hidden value is not counted, deleting a read-only one finds
    // no row and gives "none", and inserting one is an error.
    expect({
        { "SELECT " + column("Name") + " || " + column("Fee") + " || " + column("Total") + " FROM " + t, "Zoë4080" },
        { "SELECT " + column("Secret") + " FROM " + t, "refused" },
        { "SELECT * FROM " + t, "refused" },
        { "SELECT count(*) FROM " + t + " WHERE " + column("Secret") + " LIKE 'h%'", "refused" },
        { "UPDATE " + t + " SET " + column("Name") + " = 'Zoë Berg'", "done" },
        { "UPDATE " + t + " SET " + column("Fee") + " = 0", "refused" },
        { "UPDATE " + t + " SET " + column("Secret") + " = ''", "refused" },
        { "SELECT count(*) FROM container WHERE " + value("Scan"), "0" },
        { "SELECT count(*) FROM container WHERE " + value("Photo"), "1" },
        { "DELETE FROM container WHERE " + value("Photo") + " RETURNING 1", "none" },
        { "INSERT INTO container(tbl, rid, field, rep, stream, data, ord) SELECT tbl, rid, field, 2, stream, data, ord"
          " FROM container WHERE " + value("Photo"), "refused" },
    });

    // The engine as the account: whole pages without the hidden field.
    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), desk));
    DBTableProxy p(*u, u->GetSchema().FindTableAlias(u"Patients"));
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    // Reads through a cursor over the whole set. The engine has to leave the hidden column out of
    // its query, since the server would refuse a statement that names it, and answers for that
    // field with kAccessDenied.
    DBCursor cursor(all);
    ASSERT_TRUE(cursor.IsValid());
    DBData d;
    ASSERT_FALSE(cursor.GetField(f["Name"], 1, d));
    EXPECT_EQ(d.GetText(), u"Zoë Berg");
    EXPECT_EQ(cursor.GetField(f["Secret"], 1, d).Code(), DBErr::kAccessDenied);
    EXPECT_EQ(p.SetField(1, f["Fee"], 1, DBData::Number(1)).Code(), DBErr::kAccessDenied);
    DBRowKey made;
    // The account may not write No, yet a new record needs its number. Changing the Name of the
    // new record then has to work although Total, which the account may not write either, is
    // stored with it.
    ASSERT_FALSE(p.NewRecord(made)) << "the serial number is the engine's to write";
    ASSERT_FALSE(p.SetField(made.Value(), f["Name"], 1, DBData::Text(u"Ida"))) << "and so is the calculation";
    DBData first;
    ASSERT_FALSE(p.GetField(1, f["No"], 1, first));
    ASSERT_FALSE(p.GetField(made.Value(), f["No"], 1, d));
    // The record from the solution holds the last number used, so the new one is the next.
    EXPECT_EQ(d.GetNumber(), first.GetNumber() + 1);
    ASSERT_FALSE(p.GetField(made.Value(), f["Total"], 1, d));
    EXPECT_EQ(d.GetNumber(), 0) << "the calculation of an empty fee";

    // A field the full-access account makes is granted with the table.
    DBSession a;
    DBFileUserPtr owner;
    ASSERT_FALSE(a.OpenHostedFileUser(owner, host->address, unistring::FromUTF8(name), admin));
    DBFieldDefinition phone;
    uint64_t added = 0;
    ASSERT_FALSE(owner->GetSchema().CreateField(table, u"Phone", phone, added));
    // count over a column skips empty values, so "0" means that the new column can be read and
    // holds nothing. The last case makes sure that granting the new field did not open the hidden
    // one as well.
    expect({
        { "SELECT count(" + DBSchema::ColumnName(added) + ") FROM " + t, "0" },
        { "UPDATE " + t + " SET " + DBSchema::ColumnName(added) + " = '555'", "done" },
        { "SELECT " + column("Secret") + " FROM " + t, "refused" },
    });
}

// Record limits by formula that compare the table's own fields with
// constants and the account's name are the server's: the account's raw
// connection sees, changes and deletes only the records the formulas let
// it, while other sets keep every record. A formula of another kind puts
// no condition on the server. The engine makes records the limit lets the
// account see, their auto-entered owner going in with them.
TEST_F(HostTest, RecordLimitsByFormulaAreConditionsOfTheServer)
{
    // The visits are 1: DESK, 10; 2: ida, 20; 3: desk, 900. They are chosen so that the view, edit
    // and delete limits each let through a different selection. Nurse is a set without limits and
    // shows what is really stored.
    const char* solution = R"(<solution account="Admin" password="pw">
  <table name="Visits"><field name="Owner" type="text"/><field name="Fee" type="number"/>
    <field name="Scan" type="container"/>
    <record><value field="Owner">DESK</value><value field="Fee">10</value></record>
    <record><value field="Owner">ida</value><value field="Fee">20</value></record>
    <record><value field="Owner">desk</value><value field="Fee">900</value></record>
  </table>
  <table name="Notes"><field name="Text" type="text"/>
    <record><value field="Text">a</value></record><record><value field="Text">abcde</value></record>
  </table>
  <privileges name="Desk" records="view edit create delete"/>
  <privileges name="Nurse" records="view edit"/>
  <account name="desk" password="pw" privileges="Desk" change-password="no"/>
  <account name="nurse" password="pw" privileges="Nurse" change-password="no"/>
</solution>)";
    DBSolutionBuilder b;
    ASSERT_FALSE(b.BuildFromText(solution, dir / "Limits.tnp12")) << b.GetMessage();
    uint64_t visits = 0, notes = 0, feeField = 0;
    {
        DBSession local;
        DBFileUserPtr l;
        ASSERT_FALSE(local.OpenFileUser(l, { dir / "Limits.tnp12" }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
        DBSchema& schema = l->GetSchema();
        visits = schema.GetAliasTable(schema.FindTableAlias(u"Visits"));
        notes = schema.GetAliasTable(schema.FindTableAlias(u"Notes"));
        const uint64_t owner = schema.FindField(visits, u"Owner");
        feeField = schema.FindField(visits, u"Fee");
        DBTableProxy p(*l, schema.FindTableAlias(u"Visits"));
        DBBinaryData scan;
        scan.SetStream({ 'J', 'P', 'E', 'G' }, { 1, 2, 3 });
        // One of the two values belongs to a record the desk may see and the other to one it may
        // not, so a correct server counts one.
        for (uint64_t record : { 1, 2 })
            ASSERT_FALSE(p.SetField(record, schema.FindField(visits, u"Scan"), 1, DBData::Container(scan)));
        DBFieldDefinition def;
        ASSERT_FALSE(schema.GetFieldDefinition(visits, owner, def));
        // The owner is entered when a record is made, from the account making it. The desk's own
        // new records thus satisfy the view limit, and it can see what it has just made.
        def.options |= DBFieldDefinition::kAutoEnterCreation;
        def.entryVariable = DBFieldDefinition::kCreationAccount;
        ASSERT_FALSE(schema.SetFieldDefinition(visits, owner, def));
        DBCatalog sets(l->GetFile(), DBCatalogKeys::kPrivileges);
        DBPrivileges set(sets, sets.FindByName(u"Desk"));
        ASSERT_FALSE(set.Open());
        DBAccess limited;
        // The view formula ignores case, so DESK and desk both match and records 1 and 3 are seen.
        // The edit formula is true for 1 and 2, which leaves only 1 among the seen records; the
        // delete formula is true for 3 alone.
        for (auto [selector, formula] : { std::pair { DBAccess::kView, u"Owner = Get ( AccountName )" },
                 { DBAccess::kEdit, u"Fee < 100 or not ( Owner ≠ \"ida\" )" }, { DBAccess::kDelete, u"Fee ≥ 500" } }) {
            // A limit has two parts, the level kLimited in the table's access and the formula
            // stored under the same selector. Both are set here for each selector.
            limited.SetRowAccessLevel(selector, DBAccess::kLimited);
            ASSERT_FALSE(set.SetCalculation(HBAbstractKey::Serial(visits), selector,
                HBAbstractKey::Serial(schema.FindTableAlias(u"Visits")), formula));
        }
        ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(visits), limited));
        DBAccess byLength;
        // Length and Left are functions, a kind of formula that puts no condition on the server.
        // The raw connection therefore counts and changes both notes, and the engine has to apply
        // these limits itself.
        for (auto [selector, formula] : { std::pair { DBAccess::kView, u"Length ( Text ) > 3" },
                 { DBAccess::kEdit, u"Left ( Text ; 1 ) = \"b\"" } }) {
            byLength.SetRowAccessLevel(selector, DBAccess::kLimited);
            ASSERT_FALSE(set.SetCalculation(HBAbstractKey::Serial(notes), selector,
                HBAbstractKey::Serial(schema.FindTableAlias(u"Notes")), formula));
        }
        ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(notes), byLength));
        ASSERT_FALSE(set.Commit());
    }
    const DBAuthenticationInfo admin(u"Admin", u"pw"), desk(u"desk", u"pw"), nurse(u"nurse", u"pw");
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Limits.tnp12", host->adminAddress, host->admin, name, admin));
    ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, desk));
    ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, nurse));

    const std::string v = "r" + std::to_string(visits), n = "r" + std::to_string(notes);
    const std::string fee = DBSchema::ColumnName(feeField);
    // Turns a change into a count of the rows it touched. The bare statement would answer "done"
    // for one row as for none, and so could not show how far a limit reaches.
    const auto counted = [](const std::string& change) { return "WITH c AS (" + change + " RETURNING 1) SELECT count(*) FROM c"; };
    struct Case {
        const char* account;
        std::string sql;
        const char* answer;
    };
    // The order matters. The desk deletes record 3, so its own count falls from 2 to 1, and the
    // nurse then sees the two that are left, 1 and 2. The updates set a column to itself, except
    // the last, which sets both fees to 0.
    for (const Case& c : std::vector<Case> {
             { "desk", "SELECT count(*) FROM " + v, "2" },
             { "desk", "SELECT count(*) FROM container WHERE tbl = " + std::to_string(visits), "1" },
             { "desk", counted("UPDATE " + v + " SET " + fee + " = " + fee), "1" },
             { "desk", counted("DELETE FROM " + v), "1" },
             { "desk", "SELECT count(*) FROM " + v, "1" },
             { "desk", "SELECT count(*) FROM " + n, "2" },
             { "desk", counted("UPDATE " + n + " SET modcount = modcount"), "2" },
             { "nurse", "SELECT count(*) FROM " + v, "2" },
             { "nurse", counted("UPDATE " + v + " SET " + fee + " = 0"), "2" },
         })
        EXPECT_EQ(RawAnswer(*host, name, name + "/" + c.account, "pw", c.sql), c.answer) << c.account << ": " << c.sql;

    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), desk));
    DBTableProxy p(*u, u->GetSchema().FindTableAlias(u"Visits"));
    DBRowKey made;
    ASSERT_FALSE(p.NewRecord(made));
    DBData d;
    ASSERT_FALSE(p.GetField(made.Value(), u->GetSchema().FindField(visits, u"Owner"), 1, d));
    EXPECT_EQ(d.GetText(), u"desk");
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    // The desk sees record 1 and the one it just made. The nurse counts 3, since record 2 of ida
    // is there as well.
    EXPECT_EQ(all->GetRowCount(), 2);
    EXPECT_EQ(RawAnswer(*host, name, name + "/nurse", "pw", "SELECT count(*) FROM " + v), "3");

    // Limits the server cannot apply are the engine's: the account's sets,
    // counts and reads leave out the short note, and the long one it sees
    // stays closed to its edits.
    DBTableProxy np(*u, u->GetSchema().FindTableAlias(u"Notes"));
    const uint64_t text = u->GetSchema().FindField(notes, u"Text");
    DBRowSetPtr seen;
    ASSERT_FALSE(DBRowSet::All(np, seen));
    // Of the two notes "a" has length 1 and "abcde" length 5, so only record 2 passes the limit of
    // more than 3. Set, table count and single reads all have to agree on that.
    ASSERT_EQ(seen->GetRowCount(), 1);
    DBRowKey only;
    ASSERT_TRUE(seen->GetRowAt(0, only));
    EXPECT_EQ(only.Value(), 2u);
    EXPECT_EQ(np.GetRowCount(), 1);
    EXPECT_EQ(np.GetField(1, text, 1, d).Code(), DBErr::kAccessDenied);
    ASSERT_FALSE(np.GetField(2, text, 1, d));
    EXPECT_EQ(d.GetText(), u"abcde");
    // The stored text begins with a, so the edit is refused although the new text begins with b:
    // the limit is judged by the record as it stands.
    EXPECT_EQ(np.SetField(2, text, 1, DBData::Text(u"bcdef")).Code(), DBErr::kAccessDenied);

    // A field a limit rests on can still be deleted on the host; the limits
    // are made again from what is left.
    DBSession a;
    DBFileUserPtr owner;
    ASSERT_FALSE(a.OpenHostedFileUser(owner, host->address, unistring::FromUTF8(name), admin));
    // The edit and delete limits name Fee, the view limit does not. After the field is gone the
    // desk still counts 2 while 3 visits are stored, so its view limit was kept.
    ASSERT_FALSE(owner->GetSchema().DeleteField(visits, feeField));
    EXPECT_EQ(RawAnswer(*host, name, name + "/desk", "pw", "SELECT count(*) FROM " + v), "2");
}

// Sets and accounts made, given a password or deleted through a full-access
// connection to a hosted file get, change or lose their roles on the host:
// the new account logs in with what its set allows and nothing more, and
// only the file's owner may make logins, from verifiers only.
TEST_F(HostTest, AccountsAndSetsMadeAfterHostingAreRolesOnTheHost)
{
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), kAdmin));
    DBFile& file = u->GetFile();
    HBAbstractKey desk;
    // Makes a set with viewing and editing but no deleting and hands back its key in desk, under
    // which the account nurse is then created.
    ASSERT_FALSE(DBPrivileges::Create(file, u"Desk", DBAccess::kViewRecords | DBAccess::kEditRecords, desk));
    DBUserAccountCatalog accounts(file);
    ASSERT_FALSE(accounts.CreateAccount(u"nurse", u"pw1", desk));
    // KIndex is passed here in the place of a set's key and gives boss full access, as its reading
    // of the hashes below shows.
    ASSERT_FALSE(accounts.CreateAccount(u"boss", u"pw", KIndex));
    EXPECT_EQ(accounts.CreateAccount(u"nurse", u"other", desk).Code(), DBErr::kNotUnique);
    // PostgreSQL cuts names after 63 bytes, and the role consists of the file's name, a slash and
    // the account. With 70 characters the account alone is over that, and the check below makes
    // sure that no half-made account is left in the file.
    EXPECT_EQ(accounts.CreateAccount(unistring::FromUTF8(std::string(70, 'x')), u"pw", desk).Code(), DBErr::kNameInvalid)
        << "a role name the server would cut";
    EXPECT_TRUE(accounts.GetAccountKey(unistring::FromUTF8(std::string(70, 'x'))).IsNull()) << "nor the account";

    const std::string patients = "r" + std::to_string(DBTableProxy(*u, u->GetSchema().FindTableAlias(u"Patients")).GetTable());
    // Folds all successful answers into "yes", because these cases ask whether a statement is
    // permitted and not what it returns.
    const auto allowed = [&](const std::string& role, const std::string& password, const std::string& sql) {
        const std::string answer = RawAnswer(*host, name, name + "/" + role, password, sql);
        return answer == "refused" || answer == "no login" ? answer : std::string("yes");
    };
    // Has the outer form of PostgreSQL's stored SCRAM verifiers, so a call that passes it is not
    // refused for its format. It belongs to no password used here.
    const std::string verifier = "SCRAM-SHA-256$4096:c2FsdA==$c3RvcmVk:c2VydmVy";
    struct Case {
        const char* role;
        const char* password;
        std::string sql;
        const char* answer;
    };
    // The refused calls of tn_set_login differ in one point each: nurse is the wrong caller, boss
    // passes a clear password, boss names another database. The closing login as evil shows that
    // none of them made a role. The DELETE looks for ids below 0, so it tests the grant without
    // losing a record.
    for (const Case& c : std::vector<Case> {
             { "nurse", "pw1", "SELECT count(*) FROM " + patients, "yes" },
             { "nurse", "pw1", "UPDATE " + patients + " SET modcount = modcount", "yes" },
             { "nurse", "pw1", "DELETE FROM " + patients, "refused" },
             { "nurse", "pw1", "SELECT hash FROM account", "refused" },
             { "nurse", "pw1", "SELECT tn_set_login('evil', '" + verifier + "', '" + name + "')", "refused" },
             { "nurse", "pw1", "SELECT tn_set_role(99)", "refused" },
             { "nurse", "wrong", "SELECT 1", "no login" },
             { "boss", "pw", "SELECT hash FROM account", "yes" },
             { "boss", "pw", "DELETE FROM " + patients + " WHERE rid < 0", "yes" },
             { "boss", "pw", "SELECT tn_set_login('evil', 'clear text', '" + name + "')", "refused" },
             { "boss", "pw", "SELECT tn_set_login('evil', '" + verifier + "', 'postgres')", "refused" },
             { "evil", "x", "SELECT 1", "no login" },
         })
        EXPECT_EQ(allowed(c.role, c.password, c.sql), c.answer) << c.role << ": " << c.sql;

    // The engine logs the new account in with its set.
    DBSession t;
    DBFileUserPtr n;
    ASSERT_FALSE(t.OpenHostedFileUser(n, host->address, unistring::FromUTF8(name), DBAuthenticationInfo(u"nurse", u"pw1")));
    EXPECT_EQ(n->GetPrivilegesKey(), desk);
    ASSERT_FALSE(t.CloseFileUser(n));

    // Checked from both sides: the old password stops working and the new one starts, with the
    // grants of the set unchanged.
    ASSERT_FALSE(accounts.SetPassword(u"nurse", u"pw2"));
    EXPECT_EQ(allowed("nurse", "pw1", "SELECT 1"), "no login");
    EXPECT_EQ(allowed("nurse", "pw2", "SELECT count(*) FROM " + patients), "yes");
    ASSERT_FALSE(accounts.DeleteAccount(u"nurse"));
    EXPECT_EQ(allowed("nurse", "pw2", "SELECT 1"), "no login");
    // The first call removed the account, so a second one finds nothing to delete.
    EXPECT_EQ(accounts.DeleteAccount(u"nurse").Code(), DBErr::kMemberMissing);

    // A connection without full access makes no account and no login.
    ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, name, DBAuthenticationInfo(u"clerk", u"pw")));
    DBSession c;
    DBFileUserPtr k;
    ASSERT_FALSE(c.OpenHostedFileUser(k, host->address, unistring::FromUTF8(name), DBAuthenticationInfo(u"clerk", u"pw")));
    // Any error will do here. What counts is checked after it: no role can log in, and the owner's
    // connection finds no such account in the file, so neither half was made.
    EXPECT_TRUE(DBUserAccountCatalog(k->GetFile()).CreateAccount(u"sneak", u"pw", desk));
    EXPECT_EQ(allowed("sneak", "pw", "SELECT 1"), "no login");
    EXPECT_TRUE(accounts.GetAccountKey(u"sneak").IsNull());
}

// A change committed by one client reaches the other at its idle pass, and
// the other's cursor then reads the new value; its own changes and ones
// not committed are not reported.
TEST_F(HostTest, CommittedChangesOfAnotherClientArriveAtTheIdlePass)
{
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    // The editor is a plain session and the viewer a recording one, with a connection each, so a
    // change can reach the viewer only through the host.
    DBSession editor;
    RecordingSession viewer;
    DBFileUserPtr e, v;
    ASSERT_FALSE(editor.OpenHostedFileUser(e, host->address, unistring::FromUTF8(name), kAdmin));
    ASSERT_FALSE(viewer.OpenHostedFileUser(v, host->address, unistring::FromUTF8(name), kAdmin));
    auto& watcher = static_cast<RecordingSession::Recorder&>(*v);
    uint64_t alias = v->GetSchema().FindTableAlias(u"Patients");
    DBTableProxy seen(*v, alias);
    uint64_t field = v->GetSchema().FindField(seen.GetTable(), u"Name");
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(seen, all));
    DBCursor cursor(all);
    ASSERT_TRUE(cursor.Set(DBRowKey(2)));
    DBData d;
    // The value is read before the change on purpose. A cursor that kept what it had read would
    // still answer anna Berg after the commit, and the later comparison would fail.
    ASSERT_FALSE(cursor.GetField(field, 1, d));
    ASSERT_EQ(d.GetText(), u"anna Berg");

    DBTableProxy p(*e, alias);
    DBRowSetPtr edits;
    ASSERT_FALSE(DBRowSet::All(p, edits));
    DBRecordCursor record(edits);
    ASSERT_TRUE(record.Set(DBRowKey(2)));
    // Setting a field through a record cursor is only an edit in progress until Commit, unlike
    // SetField of the table, which stores at once.
    ASSERT_FALSE(record.SetField(field, 1, DBData::Text(u"Anna Lind")));
    viewer.ProcessHostChanges();
    EXPECT_TRUE(watcher.changed.empty()) << "nothing before the commit";
    ASSERT_FALSE(record.Commit());

    viewer.IdleUntil([&] { return !watcher.changed.empty(); });
    // Exactly one report is expected, and the ASSERT also guards the two reads of changed[0] that
    // follow.
    ASSERT_EQ(watcher.changed.size(), 1u);
    EXPECT_EQ(watcher.changed[0].first, seen.GetTable());
    EXPECT_EQ(watcher.changed[0].second, std::vector<uint64_t> { 2 });
    ASSERT_FALSE(cursor.GetField(field, 1, d));
    EXPECT_EQ(d.GetText(), u"Anna Lind");

    // Cleared so that whatever is in the list afterwards can only come from the viewer's own
    // change.
    watcher.changed.clear();
    ASSERT_FALSE(seen.SetField(3, field, 1, DBData::Text(u"Émile Roux-Laval")));
    viewer.ProcessHostChanges();
    EXPECT_TRUE(watcher.changed.empty()) << "a client's own change is not reported to it";
}

// The server ending a client's session reaches OnDisconnect once at the
// idle pass, later calls fail at once, and nothing committed before is lost.
TEST_F(HostTest, ALostConnectionIsReportedOnceAndLosesNothingCommitted)
{
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    RecordingSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), kAdmin));
    auto& lost = static_cast<RecordingSession::Recorder&>(*u);
    uint64_t alias = u->GetSchema().FindTableAlias(u"Patients");
    DBTableProxy p(*u, alias);
    uint64_t field = u->GetSchema().FindField(p.GetTable(), u"Name");
    // Stored at once and therefore committed when the session is ended; this is the value looked
    // for at the end.
    ASSERT_FALSE(p.SetField(1, field, 1, DBData::Text(u"Zoë Ångström-Berg")));

    EndSessions(*host, name);
    s.IdleUntil([&] { return !lost.disconnects.empty(); });
    ASSERT_EQ(lost.disconnects, std::vector<int> { DBFileUser::kConnectionLost });
    EXPECT_FALSE(u->GetHostConnection()->connected);
    EXPECT_FALSE(lost.message.empty());
    // A further pass over a connection already known to be lost must not report it again.
    s.ProcessHostChanges();
    EXPECT_EQ(lost.disconnects.size(), 1u) << "reported once";
    EXPECT_TRUE(p.SetField(2, field, 1, DBData::Text(u"x"))) << "fails at once without the host";

    // Reading needs a new session because the old one has no host any more. The alias and field
    // ids can be used again, as they belong to the file and not to the connection.
    DBSession again;
    DBFileUserPtr back;
    ASSERT_FALSE(again.OpenHostedFileUser(back, host->address, unistring::FromUTF8(name), kAdmin));
    DBData d;
    ASSERT_FALSE(DBTableProxy(*back, alias).GetField(1, field, 1, d));
    EXPECT_EQ(d.GetText(), u"Zoë Ångström-Berg");
}

// After the host was stopped and started again, the file reconnects with
// its own credential: what was committed is there, the edit in progress and
// its record lock went with the old session, and other clients' changes
// reach it again.
TEST_F(HostTest, AfterTheHostRestartsTheFileReconnectsWithNothingCommittedLost)
{
    // The test stops its server, which on the shared one would cut off everybody else using it.
    // Being declared first, it is destroyed last, after the session and the file user that depend
    // on it.
    PrivateHost server;
    ReloginSession s;
    DBFileUserPtr u;
    ASSERT_NO_FATAL_FAILURE(HostPrivately(server, dir / "Clinic.tnp12", s, u));
    const TestHost* own = server.Get();
    auto& user = static_cast<RecordingSession::Recorder&>(*u);
    const uint64_t alias = u->GetSchema().FindTableAlias(u"Patients");
    DBTableProxy p(*u, alias);
    const uint64_t field = u->GetSchema().FindField(p.GetTable(), u"Name");
    ASSERT_FALSE(p.SetField(1, field, 1, DBData::Text(u"Zoë Ångström-Berg")));
    DBRowSetPtr all;
    ASSERT_FALSE(DBRowSet::All(p, all));
    DBRecordCursor editing(all);
    // Leaves an edit on record 2 open, and with it a lock held by the session that is about to
    // end. Nothing of it may survive on the host.
    ASSERT_TRUE(editing.Set(DBRowKey(2)));
    ASSERT_FALSE(editing.SetField(field, 1, DBData::Text(u"never committed")));

    ASSERT_TRUE(server.Halt());
    s.IdleUntil([&] { return !user.disconnects.empty(); });
    ASSERT_EQ(user.disconnects, std::vector<int> { DBFileUser::kConnectionLost });
    EXPECT_EQ(s.reconnectRequests, 1) << "the engine asks the session to reconnect";
    // An attempt while the host is down fails but changes nothing: the file stays disconnected, no
    // reconnect is reported, and the attempt after Resume can succeed.
    EXPECT_EQ(s.ReconnectFileUser(*u).Code(), DBErr::kNotEngineFile) << "not while the host is down";
    EXPECT_FALSE(u->GetHostConnection()->connected);
    EXPECT_EQ(user.reconnects, 0);

    ASSERT_TRUE(server.Resume());
    ASSERT_FALSE(s.ReconnectFileUser(*u));
    EXPECT_TRUE(u->GetHostConnection()->connected);
    EXPECT_EQ(user.reconnects, 1);
    // Reauthenticate was not called, so the user is not asked for a password when the one used to
    // open the file still works.
    EXPECT_TRUE(s.asked.empty()) << "the file's own credential was taken again";
    EXPECT_EQ(s.ReconnectFileUser(*u).Code(), 3) << "nothing left to reconnect";
    DBData d;
    ASSERT_FALSE(p.GetField(1, field, 1, d));
    EXPECT_EQ(d.GetText(), u"Zoë Ångström-Berg");
    ASSERT_FALSE(p.GetField(2, field, 1, d));
    EXPECT_EQ(d.GetText(), u"anna Berg") << "the edit in progress went with the old session";

    DBSession other;
    DBFileUserPtr o;
    ASSERT_FALSE(other.OpenHostedFileUser(o, own->address, unistring::FromUTF8(name), kAdmin));
    DBTableProxy q(*o, alias);
    DBRowSetPtr theirs;
    ASSERT_FALSE(DBRowSet::All(q, theirs));
    DBRecordCursor record(theirs);
    ASSERT_TRUE(record.Set(DBRowKey(2)));
    // The editing cursor still exists on the first client, but its lock belonged to the ended
    // session, so the other client can take record 2.
    ASSERT_FALSE(record.SetField(field, 1, DBData::Text(u"Anna Lind"))) << "the lock went with the old session";
    ASSERT_FALSE(record.Commit());
    s.IdleUntil([&] { return !user.changed.empty(); });
    // A report arriving now shows that the new connection listens to the host again; reconnecting
    // alone would not prove that.
    ASSERT_EQ(user.changed.size(), 1u) << "the host's notices come again";
    EXPECT_EQ(user.changed[0].second, std::vector<uint64_t> { 2 });
    ASSERT_FALSE(p.GetField(2, field, 1, d));
    EXPECT_EQ(d.GetText(), u"Anna Lind");
    // Drops what the client still holds of the old edit before the file is changed again.
    editing.Abort();
    ASSERT_FALSE(p.SetField(3, field, 1, DBData::Text(u"Émile Roux-Laval"))) << "the file takes changes again";
}

// Found sets kept in the host's session (sorted sets, more records than a
// set keeps in memory, omitted records) are found again after the host
// restarts, from how they were made: their finds see what changed meanwhile.
TEST_F(HostTest, FoundSetsAreFoundAgainAfterTheHostRestarts)
{
    std::string xml = "<solution account=\"Admin\" password=\"s3cr&#233;;pw\"><table name=\"Patients\">"
                      "<field name=\"Name\" type=\"text\"/>"
                      "<record><value field=\"Name\">anna Berg</value></record>"
                      "<record><value field=\"Name\">Émile Roux</value></record>";
    // anna and Émile are records 1 and 2, so Kim 1000 + i is record i + 2: Kim 1001 is 3 and Kim
    // 1300 is 302. Starting above 1000 gives all numbers four digits, so that sorting as text
    // equals sorting by number.
    for (int i = 1; i <= 300; ++i)
        xml += "<record><value field=\"Name\">Kim " + std::to_string(1000 + i) + "</value></record>";
    xml += "</table></solution>";
    DBSolutionBuilder b;
    ASSERT_FALSE(b.BuildFromText(xml, dir / "Many.tnp12")) << b.GetMessage();
    PrivateHost server;
    ReloginSession s;
    DBFileUserPtr u;
    ASSERT_NO_FATAL_FAILURE(HostPrivately(server, dir / "Many.tnp12", s, u));
    const TestHost* own = server.Get();
    const uint64_t alias = u->GetSchema().FindTableAlias(u"Patients");
    DBTableProxy p(*u, alias);
    const uint64_t field = u->GetSchema().FindField(p.GetTable(), u"Name");
    DBSortSpec descending;
    descending.AddEntry({ field, DBSortSpec::kDescending });
    // Reads the record ids of a whole set in its current order, which is what is compared before
    // and after the restart.
    const auto rows = [](DBRowSet& set) {
        std::vector<uint64_t> out;
        EXPECT_FALSE(set.GetRows(0, set.GetRowCount(), out));
        return out;
    };

    DBRowSetPtr byName, kims, omitted, few;
    ASSERT_FALSE(DBRowSet::All(p, byName));
    ASSERT_FALSE(byName->Sort(descending));
    DBRequestCursor find;
    find.AddRequest();
    ASSERT_FALSE(find.SetCriterion(0, field, 1, u"Kim"));
    ASSERT_FALSE(DBRowSet::Find(p, find, kims));
    ASSERT_EQ(kims->GetRowCount(), 300);
    // Takes out record 3, Kim 1001, and leaves 299. The record added below brings the set back to
    // 300.
    ASSERT_FALSE(kims->Omit(3));
    ASSERT_FALSE(kims->Sort(descending));
    DBRowKey added;
    ASSERT_FALSE(kims->NewRecord(added));
    // Zed does not match the criterion Kim, so repeating the find alone would lose this record.
    // The set has to remember it as added by hand and put it back behind the sorted ones.
    ASSERT_FALSE(p.SetField(added.Value(), field, 1, DBData::Text(u"Zed")));
    ASSERT_FALSE(DBRowSet::Omitted(*kims, omitted));
    // The order 2, 1 follows neither the ids nor a sort, so keeping it means that the list itself
    // was kept.
    ASSERT_FALSE(DBRowSet::FromRecords(p, { 2, 1 }, few));
    const std::vector<uint64_t> kimsBefore = rows(*kims), fewBefore = rows(*few);
    ASSERT_EQ(kimsBefore.size(), 300u);
    EXPECT_EQ(kimsBefore.front(), 302u) << "Kim 1300 first";
    EXPECT_EQ(kimsBefore.back(), added.Value()) << "the added record after the sorted ones";
    EXPECT_EQ(rows(*omitted), (std::vector<uint64_t> { 1, 2, 3 }));

    ASSERT_TRUE(server.Halt());
    s.IdleUntil([&] { return u->GetHostConnection() && !u->GetHostConnection()->connected; });
    ASSERT_TRUE(server.Resume());
    // Another client renames one of the found patients meanwhile.
    DBSession other;
    DBFileUserPtr o;
    ASSERT_FALSE(other.OpenHostedFileUser(o, own->address, unistring::FromUTF8(name), kAdmin));
    DBTableProxy q(*o, alias);
    // Record 152 is Kim 1150, since 150 + 2 = 152. The new name no longer matches the find, so the
    // record has to leave the found set and turn up among the omitted ones when the sets are found
    // again.
    ASSERT_FALSE(q.SetField(152, field, 1, DBData::Text(u"Ola 1150")));
    // Comes after the rename, so the finds that are run again meet the changed data.
    ASSERT_FALSE(s.ReconnectFileUser(*u));

    std::vector<uint64_t> kimsNow = kimsBefore;
    std::erase(kimsNow, 152u);
    EXPECT_EQ(rows(*kims), kimsNow) << "the find, omission, sort and added record again";
    EXPECT_EQ(rows(*omitted), (std::vector<uint64_t> { 1, 2, 3, 152 }));
    EXPECT_EQ(rows(*few), fewBefore) << "a small set kept in memory is kept";
    DBRowSetPtr fresh;
    ASSERT_FALSE(DBRowSet::All(p, fresh));
    ASSERT_FALSE(fresh->Sort(descending));
    // 302 records from the solution and the added one. The set was made before that record
    // existed, so the new count shows a fresh search and not a restored list.
    EXPECT_EQ(byName->GetRowCount(), 303);
    EXPECT_EQ(rows(*byName), rows(*fresh)) << "the sorted set of every record, sorted again";
    EXPECT_FALSE(byName->NeedsFindingAgain());

    // The sets' rows are their own again: dropping one leaves the others.
    omitted = nullptr;
    EXPECT_EQ(rows(*kims), kimsNow);
    // Changes one set after another was dropped: 299 and the new entry make 300, and byName has to
    // keep its rows.
    ASSERT_FALSE(kims->AddRecord(1));
    EXPECT_EQ(kims->GetRowCount(), 300);
    EXPECT_EQ(rows(*byName), rows(*fresh));
}

// When the host refuses the file's credential after a loss (the password
// was changed meanwhile), the file logs in again through Reauthenticate: a
// cancel leaves it lost, refused answers are asked again up to the last
// attempt, and the right one brings it back.
TEST_F(HostTest, ARefusedCredentialAfterALossIsAskedForAgain)
{
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    ReloginSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), kAdmin));
    auto& user = static_cast<RecordingSession::Recorder&>(*u);

    PGconn* admin = AdminLogin(*host);
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    const std::string role = name + "/Admin";
    // libpq computes the verifier here, so the new password itself does not travel in the
    // statement. The string is allocated by libpq and has to be freed with PQfreemem.
    char* verifier = PQencryptPasswordConn(admin, "n3w;pw", role.c_str(), "scram-sha-256");
    ASSERT_NE(verifier, nullptr);
    // ALTER ROLE takes no bound parameters, so the statement is put together as text. The role
    // name holds a slash and a capital letter and needs quoting; the function adds the surrounding
    // double quotes itself.
    char* quoted = PQescapeIdentifier(admin, role.c_str(), role.size());
    const std::string alter = std::string("ALTER ROLE ") + quoted + " PASSWORD '" + verifier + "'";
    PQfreemem(quoted);
    PQfreemem(verifier);
    PGresult* r = PQexec(admin, alter.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(admin);
    // A changed password does not end sessions already logged in, so they are ended here to make
    // the client log in again.
    EndSessions(*host, name);

    s.IdleUntil([&] { return !user.disconnects.empty(); });
    ASSERT_EQ(user.disconnects.size(), 1u);
    // Reaching the host counts as success even though the login was refused. The two states are
    // kept apart: connected stays false and loginNeeded says what is still to be done.
    ASSERT_FALSE(s.ReconnectFileUser(*u)) << "the host is there";
    EXPECT_TRUE(u->GetHostConnection()->loginNeeded);
    EXPECT_FALSE(u->GetHostConnection()->connected);
    EXPECT_EQ(user.reconnects, 0);

    // No answers are queued, so the session cancels at the first question. loginNeeded has to stay
    // set so that the login can be tried again later.
    EXPECT_EQ(s.CheckFilesAndAuthentication(1).Code(), DBErr::kCancelled);
    ASSERT_EQ(s.asked.size(), 1u);
    // The first question carries code 0 and no flags: it is not a reply to a wrong answer, unlike
    // the repeated ones below.
    EXPECT_EQ(s.asked[0], (std::pair<int, DBSession::LoginFlags>(0, 0)));
    EXPECT_TRUE(u->GetHostConnection()->loginNeeded);

    s.asked.clear();
    // Queues the outdated password as often as the engine may ask. Every answer is used and
    // refused, after which the call gives up with kLoginInvalid.
    s.answers.assign(DBSession::kMaxLoginAttempts, DBAuthenticationInfo(u"Admin", u"s3cré;pw"));
    EXPECT_EQ(s.CheckFilesAndAuthentication(1).Code(), DBErr::kLoginInvalid);
    ASSERT_EQ(s.asked.size(), size_t(DBSession::kMaxLoginAttempts));
    EXPECT_EQ(s.asked[1], (std::pair<int, DBSession::LoginFlags>(DBErr::kLoginInvalid, DBSession::kLoginRetry)));

    s.asked.clear();
    // One wrong and one right answer, so exactly two questions are expected, and the file comes
    // back with its account and records.
    s.answers = { DBAuthenticationInfo(u"Admin", u"wrong"), DBAuthenticationInfo(u"Admin", u"n3w;pw") };
    ASSERT_FALSE(s.CheckFilesAndAuthentication(1));
    EXPECT_EQ(s.asked.size(), 2u);
    EXPECT_TRUE(u->GetHostConnection()->connected);
    EXPECT_FALSE(u->GetHostConnection()->loginNeeded);
    EXPECT_EQ(user.reconnects, 1);
    EXPECT_EQ(u->GetAccountName(), u"Admin");
    EXPECT_EQ(SortedNames(*u).size(), 3u);
    s.asked.clear();
    EXPECT_FALSE(s.CheckFilesAndAuthentication(1));
    EXPECT_TRUE(s.asked.empty()) << "nothing more to ask";
}

namespace {

// The subject openssl reads from a certificate given as DER bytes.
std::string OpenSSLSubject(const std::vector<uint8_t>& der)
{
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the X
    // characters.
    char name[] = "/tmp/tn-cert-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return "unwritten";
    // A short write counts as a failure too. The word "unwritten" is then returned in place of a
    // subject, so the caller's comparison fails visibly.
    bool written = write(fd, der.data(), der.size()) == ssize_t(der.size());
    close(fd);
    std::string out = written ? tn::test::CommandOutput("openssl x509 -inform DER -noout -subject -in " + std::string(name)) : "unwritten";
    // Runs whether or not the write worked, so the temporary file does not stay behind.
    unlink(name);
    return out;
}

}

// Hosts are reached over TLS with the certificate verified: the test
// authority's certificate connects without asking, one no trusted
// authority signed is refused with the certificate and a message that
// holds no secret.
TEST_F(HostTest, TheHostsCertificateIsVerified)
{
    if (host->otherAuthority.empty())
        GTEST_SKIP() << "the test server has no TLS";
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    DBSession s;
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), kAdmin));

    PGconn* admin = AdminLogin(*host);
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    const char* params[] = { name.c_str() };
    // Counts the sessions on the file's database, and among them those using TLS. The
    // administrator is connected to postgres and is not counted, so 1 and 1 stand for the one
    // client opened above.
    PGresult* r = PQexecParams(admin, "SELECT count(*), count(*) FILTER (WHERE s.ssl) FROM pg_stat_ssl s"
        " JOIN pg_stat_activity a USING (pid) WHERE a.datname = $1", 1, nullptr, params, nullptr, nullptr, 0);
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    EXPECT_EQ(std::string(PQgetvalue(r, 0, 0)), "1");
    EXPECT_EQ(std::string(PQgetvalue(r, 0, 1)), "1") << "the client's connection is encrypted";
    PQclear(r);
    PQfinish(admin);

    // Refused with the certificate the host showed, for the user to judge;
    // once accepted by its fingerprint it is taken, and only it.
    std::string fingerprint;
    // Two ways of not trusting the host are tried: an authority that did not sign its certificate,
    // and an empty path, that is, no authority given. Both have to end in the same error with the
    // same certificate.
    for (const auto& authority : { host->otherAuthority, std::filesystem::path() }) {
        DBHostAddress other = host->address;
        other.rootCertificate = authority;
        DBSession t;
        DBFileUserPtr v;
        DBError e = t.OpenHostedFileUser(v, other, unistring::FromUTF8(name), kAdmin);
        EXPECT_EQ(e.Code(), DBErr::kCertificate) << authority << ": " << Describe(e);
        DBCertificateError info;
        ASSERT_TRUE(DBCertificateError::Retrieve(e, info));
        EXPECT_NE(info.certificate.GetSubject().ToUTF8().find("localhost"), std::string::npos);
        EXPECT_EQ(info.text.ToUTF8().find(kAdmin.GetPassword().ToUTF8()), std::string::npos);
        // The first round has nothing to compare with; in the second the fingerprint must equal
        // that of the first, as the host is the same.
        EXPECT_TRUE(fingerprint.empty() || fingerprint == info.certificate.GetFingerprint());
        fingerprint = info.certificate.GetFingerprint();
        // The authority the host sent comes along as the issuer, and the
        // walk ends at it; openssl reads each as DER.
        const Certificate* issuer = info.certificate.GetIssuer();
        ASSERT_NE(issuer, nullptr);
        EXPECT_EQ(issuer->GetIssuer(), nullptr);
        EXPECT_TRUE(issuer->IsSelfIssued());
        EXPECT_EQ(OpenSSLSubject(issuer->GetDER()), tn::test::CommandOutput("openssl x509 -noout -subject -in '" + host->address.rootCertificate.string() + "'"));
        EXPECT_NE(OpenSSLSubject(info.certificate.GetDER()).find("localhost"), std::string::npos);
    }
    // An ASSERT because the fingerprint is used as the accepted value and indexed below, which
    // needs it to be complete.
    ASSERT_EQ(fingerprint.size(), 64u);
    DBHostAddress accepted = host->address;
    // The wrong authority stays set, so the connection can succeed only through the accepted
    // fingerprint.
    accepted.rootCertificate = host->otherAuthority;
    accepted.acceptedFingerprint = fingerprint;
    DBSession t;
    DBFileUserPtr v;
    ASSERT_FALSE(t.OpenHostedFileUser(v, accepted, unistring::FromUTF8(name), kAdmin));
    ASSERT_FALSE(t.CloseFileUser(v));
    // Changes the first character to one that surely differs: a 0 becomes 1 and everything else
    // becomes 0. One different character is enough for the certificate to be refused again.
    accepted.acceptedFingerprint[0] = fingerprint[0] == '0' ? '1' : '0';
    EXPECT_EQ(t.OpenHostedFileUser(v, accepted, unistring::FromUTF8(name), kAdmin).Code(), DBErr::kCertificate)
        << "another certificate than the accepted one";
}

// A hosted file, an account, its password and a field whose names hold
// both quote characters, and a record limit comparing with a text that
// holds them: the file uploads and is listed under its name, the account
// logs in, and it finds and reads just the records its limit lets through.
TEST_F(HostTest, NamesAndTextsHoldingQuotesGoThroughTheHost)
{
    // The second visit differs from the others in its Owner only by the missing "Jr". It would get
    // through if the quoted part of the limit were lost on the way to the server.
    const char* solution = R"(<solution account="Admin" password="pw">
  <table name="Visits"><field name="Owner" type="text"/><field name="Pet's &quot;name&quot;" type="text"/>
    <record><value field="Owner">O'Neil "Jr"</value><value field="Pet's &quot;name&quot;">Rex's "bone"</value></record>
    <record><value field="Owner">O'Neil</value><value field="Pet's &quot;name&quot;">Rex's</value></record>
    <record><value field="Owner">O'Neil "Jr"</value><value field="Pet's &quot;name&quot;">Tom</value></record>
  </table>
  <privileges name="Desk" records="view"/>
  <account name="o'neil &quot;jr&quot;" password="p'w&quot;" privileges="Desk" change-password="no"/>
</solution>)";
    DBSolutionBuilder b;
    ASSERT_FALSE(b.BuildFromText(solution, dir / "Quotes.tnp12")) << b.GetMessage();
    uint64_t visits = 0;
    {
        DBSession local;
        DBFileUserPtr l;
        ASSERT_FALSE(local.OpenFileUser(l, { dir / "Quotes.tnp12" }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));
        DBSchema& schema = l->GetSchema();
        visits = schema.GetAliasTable(schema.FindTableAlias(u"Visits"));
        DBCatalog sets(l->GetFile(), DBCatalogKeys::kPrivileges);
        DBPrivileges set(sets, sets.FindByName(u"Desk"));
        ASSERT_FALSE(set.Open());
        DBAccess limited;
        limited.SetRowAccessLevel(DBAccess::kView, DBAccess::kLimited);
        // After the C++ escapes the formula reads Owner = "O'Neil \"Jr\"", with the inner quotes
        // escaped once more for the formula itself.
        ASSERT_FALSE(set.SetCalculation(HBAbstractKey::Serial(visits), DBAccess::kView,
            HBAbstractKey::Serial(schema.FindTableAlias(u"Visits")), u"Owner = \"O'Neil \\\"Jr\\\"\""));
        ASSERT_FALSE(set.SetTableAccess(HBAbstractKey::Serial(visits), limited));
        ASSERT_FALSE(set.Commit());
    }
    // Both quote characters in the file's name put them into the database name and into each role
    // name made from it.
    const std::string file = name + "'\"";
    const DBAuthenticationInfo owner(u"Admin", u"pw"), quoted(u"o'neil \"jr\"", u"p'w\"");
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Quotes.tnp12", host->adminAddress, host->admin, file, owner));
    ASSERT_FALSE(DBHostTransfer::SetLogin(host->adminAddress, host->admin, file, quoted));

    DBSession s;
    std::vector<unistring> files;
    ASSERT_FALSE(s.GetRemoteFileList(host->address,
        DBAuthenticationInfo(unistring::FromUTF8(file) + u"/" + quoted.GetAccountName(), quoted.GetPassword()), files));
    EXPECT_EQ(files, std::vector<unistring> { unistring::FromUTF8(file) });
    DBFileUserPtr u;
    ASSERT_FALSE(s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(file), quoted));
    DBTableProxy p(*u, u->GetSchema().FindTableAlias(u"Visits"));
    const uint64_t pet = u->GetSchema().FindField(visits, u"Pet's \"name\"");
    // FindField gives 0 when it finds nothing, so this shows that the field's name came through
    // the upload unchanged.
    ASSERT_NE(pet, 0u);
    // Runs one find on the field with the quoted name and returns its texts. A find that ends in
    // an error gives an empty list, which the comparison with the expected names then reports.
    const auto found = [&](const unistring& criterion) {
        std::vector<unistring> out;
        DBRequestCursor find;
        find.AddRequest();
        EXPECT_FALSE(find.SetCriterion(0, pet, 1, criterion));
        DBRowSetPtr set;
        if (DBRowSet::Find(p, find, set))
            return out;
        std::vector<uint64_t> rows;
        EXPECT_FALSE(set->GetRows(0, set->GetRowCount(), rows));
        for (uint64_t r : rows) {
            DBData d;
            EXPECT_FALSE(p.GetField(r, pet, 1, d));
            out.push_back(d.GetText());
        }
        return out;
    };
    // "Rex's" is in records 1 and 2, but 2 is outside the account's limit, so one name is left.
    // The star matches each filled field, which gives 1 and 3. The middle criterion contains
    // double quotes itself.
    const struct {
        const char16_t* criterion;
        std::vector<unistring> names;
    } cases[] = {
        { u"Rex's", { u"Rex's \"bone\"" } },
        { u"\"bone\"", { u"Rex's \"bone\"" } },
        { u"*", { u"Rex's \"bone\"", u"Tom" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.criterion), c.names) << unistring(c.criterion).ToUTF8();
}

// The guest of a hosted file views its records and changes none of them,
// as on a local file; a file whose guest is switched off lets no guest in.
// (Off until the host has a login for the guest: it answers 212 now.)
TEST_F(HostTest, DISABLED_TheGuestOfAHostedFileHasItsRights)
{
    {
        // The guest is switched on in the local file before the upload, and the file user is
        // closed so that the upload reads the finished change.
        DBSession local;
        DBFileUserPtr l;
        ASSERT_FALSE(local.OpenFileUser(l, { dir / "Clinic.tnp12" }, nullptr, kAdmin));
        ASSERT_FALSE(DBUserAccountCatalog(l->GetFile()).SetActive(DBUserAccount::sGuestAccountName, true));
        ASSERT_FALSE(local.CloseFileUser(l));
    }
    ASSERT_FALSE(DBHostTransfer::Upload(dir / "Clinic.tnp12", host->adminAddress, host->admin, name, kAdmin));
    DBAuthenticationInfo guest;
    guest.SetToPredefined(DBAuthenticationInfo::kGuest);
    DBSession s;
    DBFileUserPtr u;
    // The error is kept in a variable so that its description can be shown when the opening fails.
    const DBError opened = s.OpenHostedFileUser(u, host->address, unistring::FromUTF8(name), guest);
    ASSERT_FALSE(opened) << Describe(opened);
    EXPECT_FALSE(u->HasGlobalAccess());
    EXPECT_TRUE(u->HasAccess(DBAccess::kViewRecords));
    EXPECT_FALSE(u->HasAccess(DBAccess::kEditRecords));
    EXPECT_EQ(SortedNames(*u).size(), 3u);
    DBTableProxy q(*u, u->GetSchema().FindTableAlias(u"Patients"));
    const uint64_t field = u->GetSchema().FindField(q.GetTable(), u"Name");
    DBRowKey rid;
    // Changing, making and deleting are tried one by one, since each is a right of its own; the
    // ids used exist or would be new, so only the missing right can be the reason for the refusal.
    EXPECT_EQ(q.SetField(1, field, 1, DBData::Text(u"x")).Code(), DBErr::kAccessDenied);
    EXPECT_EQ(q.NewRecord(rid).Code(), DBErr::kAccessDenied);
    EXPECT_EQ(q.DeleteRecord(1).Code(), DBErr::kAccessDenied);
    ASSERT_FALSE(s.CloseFileUser(u));

    // Switched off by the owner, the guest is refused.
    DBSession a;
    DBFileUserPtr o;
    ASSERT_FALSE(a.OpenHostedFileUser(o, host->address, unistring::FromUTF8(name), kAdmin));
    ASSERT_FALSE(DBUserAccountCatalog(o->GetFile()).SetActive(DBUserAccount::sGuestAccountName, false));
    DBSession t;
    DBFileUserPtr g;
    EXPECT_TRUE(t.OpenHostedFileUser(g, host->address, unistring::FromUTF8(name), guest));
    // A refused opening leaves the pointer empty.
    EXPECT_FALSE(g);
}
