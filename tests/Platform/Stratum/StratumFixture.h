#pragma once

#include "Stratum/DBHostAddress.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBSession.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace Vireo {
// Readable test output for texts.
inline void PrintTo(const unistring& s, std::ostream* os) { *os << '"' << s.ToUTF8() << '"'; }
}

// Where an engine test keeps its file: a local file, or a file hosted on the
// test program's server.
enum class Backend { kLocal, kHosted };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::kLocal ? "Local" : "Hosted";
}

inline void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::kLocal ? "local" : "hosted"); }

// The loopback server the test fixture started (its state file is named by
// TN_STRATUM_PG_STATE): accounts log in over TCP, the administrator through
// the server's socket.
// The code, file and text of an error, for failure messages.
std::string Describe(const Vireo::DBError& e);

struct TestHost {
    Vireo::DBHostAddress address;
    Vireo::DBHostAddress adminAddress;
    Vireo::DBAuthenticationInfo admin;
    // An authority that did not sign the server's certificate.
    std::filesystem::path otherAuthority;
    // The server's log, statements included.
    std::filesystem::path logFile;
    // Null when no server runs for this program.
    static const TestHost* Get();
    // The server a state file of the test script names.
    static std::optional<TestHost> FromState(const std::string& stateFile);
    // A database name no other test uses.
    static std::string UniqueName();
};

// A server of the test's own (the script TN_PGSERVER names, without TLS),
// which the test may stop and start again; gone with the object.
class PrivateHost {
public:
    PrivateHost();
    ~PrivateHost();
    PrivateHost(const PrivateHost&) = delete;
    PrivateHost& operator=(const PrivateHost&) = delete;
    // Null when the server did not start.
    const TestHost* Get() const { return m_host ? &*m_host : nullptr; }
    bool Halt() { return Script("halt"); }
    bool Resume() { return Script("resume"); }

private:
    bool Script(const char* command);
    tn::test::TempDir m_dir;
    std::string m_state;
    std::optional<TestHost> m_host;
};

// A session with one new file open as its full-access account, on the back
// end the test's parameter names.
class StratumFileTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    // Opens the test's file in a session as the full-access account.
    Vireo::DBError Open(Vireo::DBSession& s, Vireo::DBFileUserPtr& out,
        const Vireo::DBAuthenticationInfo& info = Vireo::DBAuthenticationInfo(u"Admin", u"secret"));
    Vireo::DBFile& file() { return user->GetFile(); }
    Vireo::DBSchema& schema() { return user->GetSchema(); }
    void Reopen()
    {
        ASSERT_FALSE(session.CloseFileUser(user));
        ASSERT_FALSE(Open(session, user));
    }

    tn::test::TempDir dir;
    std::filesystem::path path;
    std::string hostedName;
    Vireo::DBSession session;
    Vireo::DBFileUserPtr user;
};

#define TN_ON_BOTH_BACKENDS(suite)                                                                                     \
    INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::Values(Backend::kLocal, Backend::kHosted), BackendName)
