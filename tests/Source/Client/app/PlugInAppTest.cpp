/*
 * Checks plug-ins within a running program: one loaded at launch starts scripts through its
 * callbacks, and installing one waits for the user's consent. PlugInApp creates a
 * RecordingSession, whose RecordingRuntime writes the scripts it sees starting into the app's
 * calls vector, and gives it a ConfirmingUI with a preset answer. The fixture points the global
 * plug-in folders at temporary ones before the app starts and restores them afterwards. RunAtIdle
 * does a test's work while files are open and then quits.
 */
#include "HeadlessApp.h"
#include "SessionTestUI.h"
#include "TempDir.h"
#include "app/AppCommand.h"
#include "app/CTNNovaApp.h"
#include "app/Globals.h"
#include "app/TNAppSession.h"
#include "app/TNPlugIns.h"
#include "Trellis/ScriptRuntimeBase.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <deque>
#include <functional>

namespace {

using tn::test::HeadlessApp;
using tn::test::ScriptedSessionUI;
using tn::test::TempDir;

struct Called {
    std::u16string script;
    std::u16string parameter;
};

class RecordingRuntime : public Vireo::ScriptRuntimeBase {
public:
    RecordingRuntime(Vireo::TNSession& session, std::vector<Called>& calls)
        : Vireo::ScriptRuntimeBase(session), m_calls(calls)
    {
    }
    // Records a script while its frame is at most at step 1, so later steps add no entries, and
    // then lets the base class run the step as usual.
    Vireo::Error DispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step) override
    {
        // The solution's own trigger scripts (its first window's) are left out.
        if (frame.nextStep <= 1 && !GetActiveTriggerState())
            m_calls.push_back({ frame.script->GetName().str(), frame.parameter.str() });
        return Vireo::ScriptRuntimeBase::DispatchStep(frame, step);
    }

private:
    // The vector belongs to the PlugInApp and is passed down through the session by reference, so
    // it has to outlive the running of scripts.
    std::vector<Called>& m_calls;
};

class RecordingSession : public TNAppSession {
public:
    explicit RecordingSession(std::vector<Called>& calls) : m_calls(calls) {}
    std::unique_ptr<Vireo::ScriptRuntimeBase> CreateScriptRuntime() override
    {
        return std::make_unique<RecordingRuntime>(*this, m_calls);
    }

private:
    std::vector<Called>& m_calls;
};

class ConfirmingUI : public ScriptedSessionUI {
public:
    int ConfirmAlert(const Vireo::DBError&) override
    {
        ++asked;
        return answer;
    }
    // 1 confirms and 2 declines; the default declines.
    int answer = 2;
    int asked = 0;
};

class PlugInApp : public CTNNovaApp {
public:
    explicit PlugInApp(const std::filesystem::path& folder)
    {
        setenv("XDG_CONFIG_HOME", m_home.path().c_str(), 1);
        gNeedToExit = false;
        CTNNovaApp::sExitNutshell = false;
        gRuntimeOpenedAFile = gOpenedPrimaryFileOnLaunch = false;
        GlobalNeeds = 0;
        CTNNovaApp::sApplicationFolder = folder;
        ui = new ConfirmingUI;
    }
    ~PlugInApp() override { CTNNovaApp::sApplicationFolder.clear(); }

    ConfirmingUI* ui;
    std::vector<Called> calls;

protected:
    // Gives ui away to the session, so it must run no more than once per app.
    std::unique_ptr<TNAppSession> CreateSession() override
    {
        auto s = std::make_unique<RecordingSession>(calls);
        s->SetUI(std::unique_ptr<TNAppSessionUI>(ui));
        return s;
    }

private:
    TempDir m_home;
};

class PlugInAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_app / "Praxis.tnp12");
        // The folders are a global shared with other tests, hence the copy that TearDown puts
        // back.
        m_saved = gTNPlugInFolders;
        gTNPlugInFolders = { m_app / "Extensions", m_user / "Extensions", m_system / "Extensions" };
        // The bundle folder and the library in it share one name: Alpha.tnplugin holds Alpha.so.
        auto bundle = gTNPlugInFolders.system / "Alpha.tnplugin";
        std::filesystem::create_directories(bundle);
        std::filesystem::copy_file(TN_PLUGIN_A, bundle / "Alpha.so");
    }
    void TearDown() override { gTNPlugInFolders = m_saved; }

    // Runs the program and does the work at idle, then quits.
    void RunAtIdle(PlugInApp& app, const std::function<void()>& work)
    {
        HeadlessApp headless(60);
        headless.at(0.5, [&] {
            work();
            AppHandleCommand(nullptr, 57665, Confirm::Yes);
        });
        app.Main(0, nullptr);
    }

    TempDir m_app, m_user, m_system;
    TNPlugInFolders m_saved;
};

TEST_F(PlugInAppTest, APlugInLoadedAtStartUpRunsScriptsOfAnOpenFile)
{
    PlugInApp app(m_app.path());
    // The codes tell the failures apart: 104 for an unknown script, 5 for a missing script name,
    // 100 for a file that is not open.
    struct Case {
        const char* file;
        const char* script;
        const char* parameter;
        int expected;
    } cases[] = {
        { "Praxis", "New Appointment", "from the plug-in", 0 },
        { "Praxis", "No Such Script", nullptr, 104 },
        { "Praxis", nullptr, nullptr, 5 },
        { "Not Open", "New Appointment", nullptr, 100 },
    };
    std::vector<int> results;
    size_t loaded = 0;
    RunAtIdle(app, [&] {
        loaded = TNPlugInsLoaded().size();
        // Returning early leaves results empty, and the ASSERTs after the run report it.
        if (loaded != 1)
            return;
        using Fn = const TNPlugInCallbacks* (*)();
        // The test library exports this function, which returns the callbacks the program handed
        // to it.
        auto given = reinterpret_cast<Fn>(dlsym(TNPlugInsLoaded()[0].handle, "TNPlugInGivenCallbacks"));
        const TNPlugInCallbacks* cb = given ? given() : nullptr;
        if (!cb)
            return;
        for (const Case& c : cases)
            results.push_back(cb->startScript(c.file, c.script, 2, c.parameter));
    });
    ASSERT_EQ(loaded, 1u);
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], cases[i].expected) << cases[i].file;
    // Four starts were tried but one script ran: the three refused ones must not reach the
    // runtime.
    ASSERT_EQ(app.calls.size(), 1u);
    EXPECT_EQ(app.calls[0].script, u"New Appointment");
    EXPECT_EQ(app.calls[0].parameter, u"from the plug-in");
    // Quitting shut the plug-ins down.
    EXPECT_TRUE(TNPlugInsLoaded().empty());
}

TEST_F(PlugInAppTest, InstallingAPlugInCopiesItOnlyAfterTheUserConfirms)
{
    TempDir source;
    auto bundle = source / "Delta.tnplugin";
    std::filesystem::create_directories(bundle);
    std::filesystem::copy_file(TN_PLUGIN_A, bundle / "Delta.so");
    // Declining comes first because both rounds share the user folder: a copy installed by the
    // confirmed round would still be there for the other.
    for (int answer : { 2, 1 }) {
        SCOPED_TRACE(answer);
        PlugInApp app(m_app.path());
        app.ui->answer = answer;
        int code = -1;
        RunAtIdle(app, [&] { code = TNPlugInInstall(bundle).Code(); });
        EXPECT_EQ(app.ui->asked, 1);
        // A declined installation returns 1 and a confirmed one 0, and the library is in the user
        // folder just in the second case.
        EXPECT_EQ(code, answer == 1 ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(gTNPlugInFolders.user / "Delta.tnplugin" / "Delta.so"), answer == 1);
    }
}

}
