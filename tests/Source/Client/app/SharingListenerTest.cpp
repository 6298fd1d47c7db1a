// The ODBC/JDBC sharing listener: a dummy one that logs its standard input
// runs only with the setting on and only when nobody else can change it;
// it reads one "stop\n" and has been waited for when sharing shuts down.
#include "HeadlessApp.h"
#include "ShellTestApp.h"
#include "TempDir.h"

#include "app/xDBCSupport.h"
#include "framework/XRegistry.h"

#include "framework/XMenu.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// A file that doesn't exist reads as an empty string, so callers that care about the difference
// check for existence themselves.
std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SharingListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Others must not be able to write here: a listener in such a folder is refused, and each
        // test expecting a start would fail.
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
        xDBCSupport::SetProgramFolder(dir.path());
        xDBCSupport::Reset();
    }
    void TearDown() override
    {
        // Stops the listener while its folder is still the program folder. Deleting the key
        // afterwards takes the setting away, so the next test doesn't inherit it.
        xDBCSupport::Shutdown();
        xDBCSupport::SetProgramFolder({});
        xDBCSupport::Reset();
        XRegistry().DeleteKey(u"XDBCSharing");
    }
    // The dummy listener: what comes on its standard input goes to a log in
    // the folder it runs in.
    void MakeListener(mode_t mode)
    {
        // The temporary stream closes the script at the end of this statement, before it can be
        // run. With exec, cat takes over the shell's process, so the listener's process number is
        // that of cat, which ends at the end of its input. The mode is set by chmod because,
        // unlike a mode given at creation, it isn't cut by the umask.
        std::ofstream(listener) << "#!/bin/sh\nexec cat > stdin.log\n";
        ::chmod(listener.c_str(), mode);
    }

    // Must stay ahead of the two paths, whose initialisers use it.
    tn::test::TempDir dir;
    std::filesystem::path listener = dir / xDBCSupport::kListenerName;
    std::filesystem::path log = dir / "stdin.log";
};

}

TEST_F(SharingListenerTest, StartsOnlyWithTheSettingOnAndAListenerNobodyElseCanChange)
{
    struct Case {
        const char* name;
        bool settingOn;
        bool hide;
        int fileMode; // -1: no listener
        int folderMode;
        bool starts;
    };
    const Case cases[] = {
        { "setting on", true, false, 0755, 0755, true },
        { "setting off", false, false, 0755, 0755, false },
        { "sharing hidden", true, true, 0755, 0755, false },
        { "no listener", true, false, -1, 0755, false },
        { "not executable", true, false, 0644, 0755, false },
        { "writable by others", true, false, 0757, 0755, false },
        { "writable by its group", true, false, 0775, 0755, false },
        { "in a folder others can change", true, false, 0755, 0777, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xDBCSupport::Reset();
        // Both files go before each case: an old listener would spoil "no listener", and an old
        // log would look like a start.
        std::filesystem::remove(listener);
        std::filesystem::remove(log);
        XRegistry().Write(u"XDBCSharing", u"Enabled", int32_t(c.settingOn ? 1 : 0));
        if (c.fileMode >= 0)
            MakeListener(mode_t(c.fileMode));
        ::chmod(dir.path().c_str(), mode_t(c.folderMode));
        // Not starting a listener is no error: Init succeeds in all eight cases, and only
        // IsListenerStarted tells them apart.
        EXPECT_FALSE(xDBCSupport::Init(c.hide));
        EXPECT_EQ(xDBCSupport::IsListenerStarted(), c.starts);
        // Read before the shutdown, since the number is needed afterwards to check that the
        // process is gone.
        const pid_t pid = xDBCSupport::ListenerProcess();
        xDBCSupport::Shutdown();
        ::chmod(dir.path().c_str(), 0755);
        if (c.starts) {
            // Waited for: no child of that number is left.
            EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
            EXPECT_EQ(errno, ECHILD);
            // The listener has exited by now, so the log is complete and can be read without
            // waiting.
            EXPECT_EQ(Read(log), "stop\n");
        } else {
            // The shell creates the log as soon as the script runs, even with no input, so a
            // missing log means that it never ran.
            EXPECT_FALSE(std::filesystem::exists(log));
        }
        EXPECT_FALSE(xDBCSupport::IsListenerStarted());
    }
}

TEST_F(SharingListenerTest, StoppingTwiceWritesStopOnce)
{
    XRegistry().Write(u"XDBCSharing", u"Enabled", int32_t(1));
    MakeListener(0755);
    ASSERT_FALSE(xDBCSupport::Init(false));
    ASSERT_TRUE(xDBCSupport::IsListenerStarted());
    // Started once, however often asked.
    const pid_t pid = xDBCSupport::ListenerProcess();
    // Asking again succeeds but keeps the running process, as the unchanged number shows.
    EXPECT_FALSE(xDBCSupport::StartListener());
    EXPECT_EQ(xDBCSupport::ListenerProcess(), pid);
    xDBCSupport::StopListener();
    xDBCSupport::StopListener();
    EXPECT_EQ(Read(log), "stop\n");
    // Once stopped there is no pipe to write to, which is reported as -99.
    EXPECT_EQ(xDBCSupport::WriteToPipe("stop\n"), -99);
}

TEST_F(SharingListenerTest, TheSharingMenuLeavesOutTheCommandWithoutAListener)
{
    struct Case {
        const char* name;
        bool listener;
        bool hide;
        bool kept;
    };
    const Case cases[] = {
        { "a listener", true, false, true },
        { "no listener", false, false, false },
        { "sharing hidden", true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xDBCSupport::Reset();
        std::filesystem::remove(listener);
        if (c.listener)
            MakeListener(0755);
        // The setting isn't written in this test, so no listener starts, yet the command stays in
        // the first case. What counts for the menu is a usable listener and sharing not being
        // hidden.
        xDBCSupport::Init(c.hide);
        XMenu* file = XMenu::Create(2, u"File");
        XMenu* sharing = XMenu::Create(156, u"Sharing");
        ASSERT_TRUE(file && sharing);
        ASSERT_TRUE(sharing->InsertCommand(u"ODBC and JDBC Sharing", cmd::kODBCAndJDBCSharing, -1));
        // A second command that has to survive, showing that just the one item is removed and not
        // the whole menu.
        ASSERT_TRUE(sharing->InsertCommand(u"Network Sharing", 49291, -1));
        file->AddSubMenu(sharing);
        xDBCSupport::LeaveOutSharingItem(file);
        EXPECT_EQ(sharing->GetCommandList().Find(cmd::kODBCAndJDBCSharing) >= 0, c.kept);
        EXPECT_EQ(sharing->GetItemCount(), c.kept ? 2 : 1);
        // The menu's items and its command list must shrink together, from 2 to 1 when the command
        // is left out.
        EXPECT_EQ(sharing->GetCommandList().GetCount(), sharing->GetItemCount());
        EXPECT_GE(sharing->GetCommandList().Find(49291), 0);
        EXPECT_FALSE(xDBCSupport::IsListenerStarted());
        // The submenu was added to file, so only file is destroyed here.
        file->Destroy();
    }
}

// The program starts the listener as it starts and has it stopped and gone
// once it quits.
TEST_F(SharingListenerTest, TheProgramRunsTheListenerWhileItRuns)
{
    tn::test::HeadlessApp headless(60);
    ShellTestApp app;
    // The program's own preferences, once it has its private folder.
    XRegistry().Write(u"XDBCSharing", u"Enabled", int32_t(1));
    MakeListener(0755);
    pid_t running = -1;
    // Runs while Main is running, the only time the listener is up, and keeps its number for the
    // checks after the quit.
    headless.at(0.3, [&] {
        running = xDBCSupport::ListenerProcess();
        EXPECT_TRUE(xDBCSupport::IsListenerStarted());
        // The log may not exist yet or may be empty, depending on how far the new process has
        // come. Both are fine; content is not.
        EXPECT_FALSE(std::filesystem::exists(log) && !Read(log).empty()) << "nothing before the quit";
        EXPECT_TRUE(ChooseMenuItem(57665));
    });
    EXPECT_EQ(app.Main(0, nullptr), 0);
    // Main ended through the menu command and not because the time limit ran out.
    EXPECT_FALSE(headless.horizonReached());
    // Still -1 if the callback never ran. The waitpid below needs a real number, since -1 would
    // ask about any child.
    EXPECT_GT(running, 0);
    EXPECT_FALSE(xDBCSupport::IsListenerStarted());
    EXPECT_EQ(waitpid(running, nullptr, WNOHANG), -1);
    EXPECT_EQ(Read(log), "stop\n");
}
