// Where the item import log goes and how it is opened: a folder others may
// write in never gets the log to follow a link or to write into a file
// that is not the user's own log.

#include "TempDir.h"

#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Stratum/DBSolutionBuilder.h"
#include "Trellis/ItemImportEventLogger.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <fstream>
#include <sstream>

using namespace Vireo;

namespace {

std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets an environment variable for the test's time.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}

TEST(ItemImportEventLogger, TheLogFollowsNoLinkAndIsTheUsersOwn)
{
    tn::test::TempDir dir;
    // A sticky folder everyone writes in, as the temporary folder is, and
    // another folder of files beside which a local file's log goes.
    const auto shared = dir / "tmp";
    const auto files = dir / "files";
    std::filesystem::create_directories(shared);
    std::filesystem::create_directories(files);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const auto victim = dir / "victim.txt";
    std::ofstream(victim) << "private\n";
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    for (const auto& folder : { shared, files })
        std::filesystem::create_symlink(victim, folder / "Import.log");
    const ScopedEnv tmp("TMPDIR", shared.string());
    const ScopedEnv settings("XDG_CONFIG_HOME", (dir / "config").string());

    DBSolutionBuilder b;
    ASSERT_FALSE(b.BuildFromText(R"(<solution account="Admin" password="pw"><table name="T"/></solution>)",
        files / "Target.tnp12"))
        << b.GetMessage();
    DBSession session;
    DBFileUserPtr user;
    ASSERT_FALSE(session.OpenFileUser(user, { files / "Target.tnp12" }, nullptr, DBAuthenticationInfo(u"Admin", u"pw")));

    struct Case {
        const char* what;
        bool hosted;
        std::filesystem::path log;
        bool written;
    };
    for (const Case& c : { Case { "a local file's log, a link", false, files / "Import.log", false },
             Case { "a hosted file's log, in the settings folder", true, dir / "config" / "TablinumNova" / "Import.log",
                 true } }) {
        user->SetHostConnection(c.hosted ? RefCountedObjPtr<DBHostConnection>(new DBHostConnection) : RefCountedObjPtr<DBHostConnection>());
        EXPECT_EQ(ItemImportEventLogger::LogPathFor(*user), c.log) << c.what;
        {
            ItemImportEventLogger log(*user);
            log.LogText(u"imported one script");
        }
        EXPECT_EQ(Read(victim), "private\n") << c.what;
        EXPECT_EQ(Read(c.log).find("imported one script") != std::string::npos, c.written) << c.what;
        if (c.written) {
            struct stat st {};
            ASSERT_EQ(::lstat(c.log.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
            ASSERT_EQ(::stat(c.log.parent_path().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0077, 0u) << "the log's folder is the user's alone";
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(shared / "Import.log"));
    user->SetHostConnection(RefCountedObjPtr<DBHostConnection>());
    EXPECT_FALSE(session.CloseFileUser(user));
}
