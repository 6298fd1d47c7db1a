/*
 * Gives the engine tests their files and servers. The shared server is found through a state file
 * named in the environment, while a PrivateHost starts its own through a script and reads the
 * state file from its own folder. StratumFileTest then creates a local file or a hosted database,
 * depending on its parameter, and opens it as the full-access account. Hosted tests are skipped
 * when there is no shared server.
 */
#include "StratumFixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>

using namespace Vireo;

namespace {

// The shell assignments of the server's state file (NAME=value, one a line).
std::map<std::string, std::string> ReadState(const char* file)
{
    std::map<std::string, std::string> out;
    std::ifstream in(file);
    std::string line;
    // Splits at the first equals sign, so a value may contain more of them; lines without one are
    // passed over, and a file that cannot be read gives an empty map.
    while (std::getline(in, line))
        if (auto eq = line.find('='); eq != std::string::npos)
            out[line.substr(0, eq)] = line.substr(eq + 1);
    return out;
}

}

std::string Describe(const DBError& e)
{
    DBFileError info;
    if (!DBFileError::Retrieve(e, info))
        return std::to_string(e.Code());
    return std::to_string(e.Code()) + " " + info.path.ToUTF8() + ": " + info.text.ToUTF8();
}

const TestHost* TestHost::Get()
{
    // Initialized at the first call and kept until the program ends, so the pointer returned stays
    // valid; finding no server is remembered too.
    static const std::optional<TestHost> host = []() -> std::optional<TestHost> {
        const char* state = std::getenv("TN_STRATUM_PG_STATE");
        return state ? FromState(state) : std::nullopt;
    }();
    return host ? &*host : nullptr;
}

std::optional<TestHost> TestHost::FromState(const std::string& stateFile)
{
    auto vars = ReadState(stateFile.c_str());
    // Indexing the map yields an empty string for a name that is absent, so absent and empty
    // settings are treated alike.
    if (vars["PGPORT"].empty() || vars["PGSOCK"].empty())
        return std::nullopt;
    TestHost h;
    h.address.host = "127.0.0.1";
    h.address.port = uint16_t(std::stoi(vars["PGPORT"]));
    h.address.sslMode = "disable";
    // A server with TLS is reached as a client reaches a host: the
    // certificate verified against the test authority.
    if (!vars["PGCA"].empty()) {
        // Full verification also compares the host name with the certificate, so the name replaces
        // the numeric address.
        h.address.host = "localhost";
        h.address.sslMode = "verify-full";
        h.address.rootCertificate = vars["PGCA"];
        h.otherAuthority = vars["PGOTHERCA"];
    }
    // Copied after the TLS settings are made, so both addresses share them and the port; only the
    // host differs.
    h.adminAddress = h.address;
    h.adminAddress.host = vars["PGSOCK"];
    h.admin = DBAuthenticationInfo(u"postgres", u"");
    h.logFile = std::filesystem::path(vars["PGDIR"]) / "server.log";
    return h;
}

// The folder is declared before the path in the class, so it exists when the path is built from
// it.
PrivateHost::PrivateHost() : m_state((m_dir / "pg.state").string())
{
    if (Script("start"))
        m_host = TestHost::FromState(m_state);
}

// Runs before the members are destroyed, while the state file's folder still exists.
PrivateHost::~PrivateHost() { Script("stop"); }

bool PrivateHost::Script(const char* command)
{
    const char* script = std::getenv("TN_PGSERVER");
    if (!script)
        return false;
    const std::string line = std::string(script) + " " + command + " '" + m_state + "' > /dev/null 2>&1";
    // The script's output is discarded, so its exit status alone tells whether it worked.
    return std::system(line.c_str()) == 0;
}

std::string TestHost::UniqueName()
{
    static std::atomic<int> next { 0 };
    // The process id separates test programs running at once, the counter the tests within one:
    // process 41 gives tn41_0, then tn41_1.
    return "tn" + std::to_string(getpid()) + "_" + std::to_string(next++);
}

void StratumFileTest::SetUp()
{
    if (GetParam() == Backend::kLocal) {
        path = dir / "Test.tnp12";
        ASSERT_FALSE(session.CreateFileUser(user, path, DBAuthenticationInfo(u"Admin", u"secret")));
        return;
    }
    const TestHost* host = TestHost::Get();
    if (!host)
        GTEST_SKIP() << "no test server (TN_STRATUM_PG_STATE)";
    // Must be set before Open, which looks the database up by this name.
    hostedName = TestHost::UniqueName();
    DBError e = DBFile::CreateHosted(host->adminAddress, host->admin, hostedName, u"Admin", u"secret");
    ASSERT_FALSE(e) << Describe(e);
    e = Open(session, user);
    ASSERT_FALSE(e) << Describe(e);
}

DBError StratumFileTest::Open(DBSession& s, DBFileUserPtr& out, const DBAuthenticationInfo& info)
{
    if (GetParam() == Backend::kLocal)
        return s.OpenFileUser(out, { path }, nullptr, info);
    // Relies on SetUp having found a server, as it skips the test otherwise.
    return s.OpenHostedFileUser(out, TestHost::Get()->address, unistring::FromUTF8(hostedName), info);
}

TN_ON_BOTH_BACKENDS(StratumFileTest);
// Test programs that take the fixture for its hosts alone define no cases of their own.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StratumFileTest);
