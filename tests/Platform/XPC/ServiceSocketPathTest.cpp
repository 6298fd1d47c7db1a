/*
 * Checks which path XPC_ServiceSocketPath picks for a service name. A private folder named by
 * XDG_RUNTIME_DIR comes first, and otherwise a per-user folder under /tmp is used, created when
 * needed. An empty result with a reason means refusal. The tests change the process environment
 * and share that /tmp folder, so each has to leave both usable for the next.
 */
#include "TempDir.h"
#include "XPC/xpc.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ServiceSocketPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable belongs to the whole process. An empty value is saved the same way as a
        // missing one, and TearDown then unsets it.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            m_saved = old;
    }
    void TearDown() override
    {
        if (m_saved.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
    }

    std::string m_saved;
};

TEST_F(ServiceSocketPathTest, UsesAPrivateRuntimeFolder)
{
    tn::test::TempDir runtime; // made 0700 by mkdtemp
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    std::string why;
    EXPECT_EQ(XPC_ServiceSocketPath("org.example.Service", &why), (runtime / "org.example.Service").string());
}

TEST_F(ServiceSocketPathTest, FallsBackToAPrivateFolderUnderTmp)
{
    tn::test::TempDir open;
    chmod(open.path().c_str(), 0755);
    const std::string fallback = "/tmp/xpc-" + std::to_string(geteuid());
    // Each value is unusable for its own reason: not set, empty, not absolute, or open to other
    // users (mode 0755).
    for (const char* runtime : { static_cast<const char*>(nullptr), "", "relative/dir", open.path().c_str() }) {
        SCOPED_TRACE(runtime ? runtime : "(unset)");
        if (runtime)
            setenv("XDG_RUNTIME_DIR", runtime, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::string why;
        EXPECT_EQ(XPC_ServiceSocketPath("svc", &why), fallback + "/svc") << why;
        struct stat st;
        // lstat does not follow links, so a symbolic link to a folder would fail the S_ISDIR
        // check.
        ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, geteuid());
    }
}

TEST_F(ServiceSocketPathTest, RefusesNamesThatAreNotOneFileName)
{
    tn::test::TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    for (const char* name : { "", "a/b", "..", ".hidden", "bad\nname" }) {
        SCOPED_TRACE(name);
        std::string why;
        EXPECT_EQ(XPC_ServiceSocketPath(name, &why), "");
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    // An absolute path is taken as it stands, although a slash inside a plain name is refused.
    EXPECT_EQ(XPC_ServiceSocketPath("/run/some/where.sock", &why), "/run/some/where.sock");
}

TEST_F(ServiceSocketPathTest, RefusesAFallbackFolderThatIsNotPrivate)
{
    unsetenv("XDG_RUNTIME_DIR");
    const std::string fallback = "/tmp/xpc-" + std::to_string(geteuid());
    std::string why;
    // The first call makes sure the folder exists, so that chmod has something to change.
    ASSERT_NE(XPC_ServiceSocketPath("svc", &why), "");
    ASSERT_EQ(chmod(fallback.c_str(), 0755), 0);
    EXPECT_EQ(XPC_ServiceSocketPath("svc", &why), "");
    EXPECT_NE(why.find("not a private folder"), std::string::npos) << why;
    // The folder outlives the test, and later calls would be refused if it stayed at 0755.
    chmod(fallback.c_str(), 0700);
}

}
