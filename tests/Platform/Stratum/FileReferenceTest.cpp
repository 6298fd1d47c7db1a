// A file reference resolved to the file it names: among the files the
// session has open, or opened through the session's login when asked to.
#include "Stratum/DBFileReference.h"
#include "Stratum/DBHostTransfer.h"
#include "Stratum/DBSession.h"

#include "StratumFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace {

using Vireo::DBFileReference;

// Answers every login with the test's account and counts the questions.
class LoginSession : public Vireo::DBSession {
public:
    // A DBError counts as true when it holds an error, so the empty one returned after filling in
    // the account means the login may go on. With answer set to false the caller gets kCancelled
    // and info is left as it came.
    Vireo::DBError Authenticate(const Vireo::DBError&, LoginFlags, const std::filesystem::path&,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int) override
    {
        // Counted before answer is looked at, so a cancelled question counts too; the last test
        // relies on that when it expects 2.
        ++asked;
        if (!answer)
            return Vireo::DBError(Vireo::DBErr::kCancelled);
        info.SetToUserNamePassword(u"Admin", u"secret");
        return {};
    }
    int asked = 0;
    bool answer = true;
};

// Keeps A open for the whole test and leaves B on disk but closed, so a test decides itself when B
// becomes an open file.
class FileReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir / "sub");
        const Vireo::DBAuthenticationInfo admin(u"Admin", u"secret");
        ASSERT_FALSE(m_session.CreateFileUser(m_a, m_dir / "A.tnp12", admin));
        Vireo::DBFileUserPtr b;
        ASSERT_FALSE(m_session.CreateFileUser(b, B(), admin));
        // From here A is the one open file, which is why the tests compare GetFileUserCount with
        // 1.
        m_session.CloseFileUser(b);
        m_refs = std::make_unique<Vireo::DBFileRefCatalog>(m_a->GetFile());
    }
    void TearDown() override
    {
        // The catalogue was built on A's file, so it goes before the session closes that file.
        m_refs.reset();
        m_session.CloseAllFileUsers();
    }
    std::filesystem::path B() const { return m_dir / "sub" / "B.tnp12"; }
    // Stores a committed reference in A and returns its key. The text is a list of paths separated
    // by carriage returns, except that a leading "odbc:" is cut off and the rest set as a data
    // source name: "odbc:Billing" gives "Billing".
    Vireo::HBAbstractKey Add(const std::string& name, const std::string& paths)
    {
        DBFileReference ref(*m_refs);
        EXPECT_FALSE(ref.Create(Vireo::unistring::FromUTF8(name)));
        if (paths.rfind("odbc:", 0) == 0)
            EXPECT_FALSE(ref.SetDsn(Vireo::unistring::FromUTF8(paths.substr(5))));
        else
            EXPECT_FALSE(ref.SetUniversalPathListFromString(Vireo::unistring::FromUTF8(paths), u"\r"));
        EXPECT_FALSE(ref.Commit());
        return ref.GetKey();
    }
    // Compares whole canonical paths, as the temporary folder may be reached through a symbolic
    // link. A null user gives false, so the result of a failed lookup can be passed in directly.
    bool IsB(const Vireo::DBFileUserPtr& user) const
    {
        return user && user->GetFile().GetIdentity() == std::filesystem::weakly_canonical(B()).string();
    }

    tn::test::TempDir m_dir;
    LoginSession m_session;
    Vireo::DBFileUserPtr m_a;
    std::unique_ptr<Vireo::DBFileRefCatalog> m_refs;
};

// Each reference form, with B closed and then open; resolving alone never
// opens a file or asks for a login.
TEST_F(FileReferenceTest, AReferenceResolvesOnlyToAnOpenFileItsPathsName)
{
    // The two numbers are the codes expected while B is closed and once it is open: 0 is found,
    // 100 is not found, and the ODBC source gives 3 both times because it names no file.
    // "file:B.tnp12" stays at 100 with B open, since the path is taken from A's folder and B lies
    // in sub.
    const struct {
        const char* what;
        std::string paths;
        int16_t closed, open;
    } cases[] = {
        { "relative", "file:sub/B.tnp12", 100, 0 },
        { "absolute", "filelinux:" + B().string(), 100, 0 },
        { "the first that is open", "file:none.tnp12\rfile:sub/B.tnp12", 100, 0 },
        { "no such file", "file:none.tnp12", 100, 100 },
        { "a file of the same name elsewhere", "file:B.tnp12", 100, 100 },
        { "on a host", "tnnet:/db.example.org/B", 100, 100 },
        { "an ODBC source", "odbc:Billing", 3, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The description doubles as the reference's name, so the second loop can find the same
        // stored reference by it instead of adding another.
        const DBFileReference ref(*m_refs, Add(c.what, c.paths));
        Vireo::DBFileUserPtr out;
        EXPECT_EQ(ref.GetReferencedFileUser(*m_a, out, false).Code(), c.closed);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(m_session.GetFileUserCount(), 1u) << "nothing was opened";
    EXPECT_EQ(m_session.asked, 0);

    Vireo::DBFileUserPtr b;
    // Opened with the account given up front, so the session has no reason to ask and the count of
    // questions stays at 0.
    ASSERT_FALSE(m_session.OpenFileUser(b, { B() }, nullptr, { u"Admin", u"secret" }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DBFileReference ref(*m_refs, m_refs->FindByName(Vireo::unistring::FromUTF8(c.what)));
        Vireo::DBFileUserPtr out;
        EXPECT_EQ(ref.GetReferencedFileUser(*m_a, out, false).Code(), c.open);
        EXPECT_EQ(IsB(out), c.open == 0);
    }
    EXPECT_EQ(m_session.asked, 0);
}

// A reference to a file on a host finds it only while it is open on that
// host (its name whatever the case, 5432 without a port); resolving never
// opens it, even asked to, nor asks for a login.
TEST_F(FileReferenceTest, AHostedReferenceResolvesOnlyToTheFileOpenOnItsHost)
{
    const TestHost* host = TestHost::Get();
    if (!host)
        GTEST_SKIP() << "no test server (TN_STRATUM_PG_STATE)";
    const Vireo::DBAuthenticationInfo admin(u"Admin", u"secret");
    const std::string name = TestHost::UniqueName();
    // B was closed in SetUp, so its file can be uploaded as it lies on disk. The unique name keeps
    // runs on a shared server apart.
    ASSERT_FALSE(Vireo::DBHostTransfer::Upload(B(), host->adminAddress, host->admin, name, admin));
    const std::string at = host->address.host, port = std::to_string(host->address.port);
    std::string shouted = at;
    std::transform(shouted.begin(), shouted.end(), shouted.begin(), ::toupper);
    // The port of the test server is known only at run time, so what is expected of the reference
    // without a port is worked out from it: found if the server listens on 5432.
    const struct {
        const char* what;
        std::string paths;
        bool found;
    } cases[] = {
        { "its host and port", "tnnet:/" + at + ":" + port + "/" + name, true },
        { "the host's name in capitals", "tnnet:/" + shouted + ":" + port + "/" + name, true },
        { "after a local file that is not open", "file:none.tnp12\rtnnet:/" + at + ":" + port + "/" + name, true },
        { "another file there", "tnnet:/" + at + ":" + port + "/" + name + "x", false },
        { "another port", "tnnet:/" + at + ":" + std::to_string(host->address.port + 1) + "/" + name,
            host->address.port + 1 == 5432 },
        { "no port", "tnnet:/" + at + "/" + name, host->address.port == 5432 },
        { "a port that is no number", "tnnet:/" + at + ":x1/" + name, false },
        { "another host", "tnnet:/db.example.org:" + port + "/" + name, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DBFileReference ref(*m_refs, Add(c.what, c.paths));
        Vireo::DBFileUserPtr out;
        EXPECT_EQ(ref.GetReferencedFileUser(*m_a, out, false).Code(), 100);
        // Tried with the flag that opened a local file elsewhere, to show that it makes no
        // difference for a host.
        EXPECT_EQ(ref.GetReferencedFileUser(*m_a, out, true).Code(), 100) << "a hosted file is not opened here";
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(m_session.GetFileUserCount(), 1u) << "nothing was opened";

    Vireo::DBFileUserPtr hosted;
    ASSERT_FALSE(m_session.OpenHostedFileUser(hosted, host->address, Vireo::unistring::FromUTF8(name), admin));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DBFileReference ref(*m_refs, m_refs->FindByName(Vireo::unistring::FromUTF8(c.what)));
        Vireo::DBFileUserPtr out;
        EXPECT_EQ(ref.GetReferencedFileUser(*m_a, out, false).Code(), c.found ? 0 : 100);
        // The pointers are compared, not the names: the reference has to give the very user the
        // session opened, not a second one for the same file.
        EXPECT_EQ(out.get(), c.found ? hosted.get() : nullptr);
    }
    EXPECT_EQ(m_session.asked, 0);
}

// Asked to, a reference opens its file through the session's login; a
// cancelled login opens nothing.
TEST_F(FileReferenceTest, OpeningIfNeededGoesThroughTheLogin)
{
    // The first path names a file that does not exist, so B can be reached only by going on to the
    // second.
    const DBFileReference ref(*m_refs, Add("B", "file:none.tnp12\rfile:sub/B.tnp12"));
    Vireo::DBFileUserPtr out;
    m_session.answer = false;
    EXPECT_EQ(ref.GetReferencedFileUser(*m_a, out, true).Code(), Vireo::DBErr::kCancelled);
    EXPECT_EQ(m_session.GetFileUserCount(), 1u);
    m_session.answer = true;
    // Nothing of the cancelled attempt may linger: the same reference, asked again, now opens B.
    ASSERT_FALSE(ref.GetReferencedFileUser(*m_a, out, true));
    EXPECT_TRUE(IsB(out));
    EXPECT_EQ(out->GetAccountName().ToUTF8(), "Admin");
    // One question was cancelled and one answered; the third call below finds B open and adds
    // none.
    EXPECT_EQ(m_session.asked, 2);
    Vireo::DBFileUserPtr again;
    ASSERT_FALSE(ref.GetReferencedFileUser(*m_a, again, true));
    EXPECT_EQ(again, out) << "an open file is not opened twice";
    EXPECT_EQ(m_session.asked, 2);
}

}
