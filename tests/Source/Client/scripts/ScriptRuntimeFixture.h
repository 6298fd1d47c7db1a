#pragma once

#include "SessionTestUI.h"
#include "TempDir.h"

#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "docwindow/TNDocWindow.h"
#include "AppKit/NSModalAnswers.h"
#include "scripts/ScriptRuntime.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A window over a copy of the primary file and the program's runtime, for
// tests that run scripts in it.
namespace {

class DocWindowUI : public tn::test::ScriptedSessionUI {
public:
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateDocWindow(const Vireo::TNFileUser& fu, uint32_t layout,
        const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override
    {
        return Vireo::MakeRefCounted<TNDocWindow>(fu, layout, name, frame, flags);
    }
};

// The program's runtime; a test step (id 9999) runs the test's code
// while the script runs.
class TestRuntime : public ScriptRuntime {
public:
    static constexpr int16_t kTestStep = 9999;
    using ScriptRuntime::ScriptRuntime;
    Vireo::Error DispatchStep(Vireo::ScriptStackElement& frame, const Vireo::TNScriptStep& step) override
    {
        if (step.id == testStep && onStep)
            return onStep();
        return ScriptRuntime::DispatchStep(frame, step);
    }
    // The run loop of a paused script: the test decides what the user does.
    void DoRunLoop() override
    {
        if (IsScriptPaused() && onPause)
            onPause();
        ScriptRuntime::DoRunLoop();
    }
    std::function<Vireo::Error()> onStep;
    std::function<void()> onPause;
    int16_t testStep = kTestStep;
};

class TestSession : public TNAppSession {
public:
    std::unique_ptr<Vireo::ScriptRuntimeBase> CreateScriptRuntime() override
    {
        return std::make_unique<TestRuntime>(*this);
    }
};

// Records the aspects the runtime model tells its views of.
class AspectLog : public Vireo::NotificationObserver {
public:
    explicit AspectLog(Vireo::ScriptRuntimeModel& model) : m_model(model)
    {
        m_model.GetUIUpdateSubject().Register(this, true, nullptr);
    }
    ~AspectLog() override { m_model.GetUIUpdateSubject().UnRegister(this); }
    void Update(Vireo::NotificationSubject*, void*) override { aspects.push_back(m_model.GetLastUIUpdate()); }
    std::vector<int16_t> aspects;

private:
    Vireo::ScriptRuntimeModel& m_model;
};

class ScriptRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto path = m_dir / "Praxis.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, path);
        auto ui = std::make_unique<DocWindowUI>();
        ui->logins = { { u"Admin", u"" } };
        m_session.SetUI(std::move(ui));
        ASSERT_FALSE(m_session.OpenFileUser(m_file, { path }));
        m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
        ASSERT_NE(m_fu, nullptr);
        m_w = dynamic_cast<TNDocWindow*>(m_session.OpenWindow(*m_fu, false, true));
        ASSERT_NE(m_w, nullptr);
        m_w->UpdateWindow();
        m_rt = dynamic_cast<TestRuntime*>(m_session.GetScriptRuntime());
        ASSERT_NE(m_rt, nullptr);
    }
    void TearDown() override
    {
        TNDocWindow::SetDataEntryHooks({});
        if (m_file)
            m_session.CloseFileUser(m_file);
    }

    // Runs a script of the given steps in the window.
    Vireo::Error Run(std::vector<Vireo::TNScriptStep> steps)
    {
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(Vireo::unistring::FromASCII("Test " + std::to_string(++m_scripts)));
        script->GetSteps() = std::move(steps);
        if (Vireo::Error e = m_fu->GetScriptCatalog().AddScript(script))
            return e;
        return m_rt->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false);
    }
    // A step with its main option and its calculations (the value, then
    // the repetition).
    static Vireo::TNScriptStep Step(int16_t id, uint16_t option = 0, std::vector<Vireo::unistring> calcs = {})
    {
        Vireo::TNScriptStep step(id);
        step.option = option;
        const uint16_t settings[] = { Vireo::TNScriptStep::kValue, Vireo::TNScriptStep::kRepetition };
        for (size_t i = 0; i < calcs.size() && i < 2; ++i)
            step.SetCalculation(settings[i], { calcs[i], {}, 0 });
        return step;
    }
    // A step with a condition or value.
    static Vireo::TNScriptStep Calc(int16_t id, const char* formula)
    {
        return Step(id, 0, { Vireo::unistring::FromUTF8(formula) });
    }
    // A step naming a layout, script or variable, with its value.
    static Vireo::TNScriptStep Named(int16_t id, const std::string& name, const char* formula = nullptr)
    {
        Vireo::TNScriptStep step = formula ? Calc(id, formula) : Step(id);
        return step.SetTextData(Vireo::TNScriptStep::kTarget, Vireo::unistring::FromUTF8(name));
    }
    static Vireo::TNScriptStep SetField(const char* field, const char* formula)
    {
        return Calc(Vireo::ScriptRuntimeBase::kStepSetField, formula)
            .SetFieldSpec(Vireo::TNScriptStep::kField, { {}, Vireo::unistring::FromUTF8(field), 1 });
    }
    static Vireo::TNScriptStep GoTo(uint16_t option, bool exitAfterLast = false)
    {
        Vireo::TNScriptStep step = Step(Vireo::ScriptRuntimeBase::kStepGoToRecord, option);
        step.optionBits = exitAfterLast ? Vireo::TNScriptStep::kExitAfterLast : 0;
        return step;
    }
    // A step that turns its state on.
    static Vireo::TNScriptStep On(int16_t id)
    {
        Vireo::TNScriptStep step(id);
        step.stateFlags = Vireo::TNScriptStep::kStateOn;
        return step;
    }
    Vireo::DBTableProxy& Proxy()
    {
        return dynamic_cast<Vireo::TNEngineRowSet&>(*m_w->GetRowSet()).GetProxy();
    }
    // TransferStatus of a record of the window's table.
    double Status(uint64_t rid)
    {
        Vireo::DBTableProxy& proxy = Proxy();
        Vireo::DBData value;
        EXPECT_FALSE(proxy.GetField(
            rid, m_fu->GetSchema().FindField(proxy.GetTable(), u"TransferStatus"), 1, value));
        return value.AsNumber();
    }
    void ShowAppointments()
    {
        ASSERT_FALSE(Run({ Named(Vireo::ScriptRuntimeBase::kStepGoToLayout, "Appointments") }));
    }

    tn::test::TempDir m_dir;
    TestSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
    TNDocWindow* m_w = nullptr;
    TestRuntime* m_rt = nullptr;
    int m_scripts = 0;
};

// The same for tests of the dialogs a file's window opens: every scripted
// answer is taken by the end.
class ScriptDialogTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        NSModalAnswers::clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "every scripted answer was taken";
        NSModalAnswers::clear();
        ScriptRuntimeTest::TearDown();
    }
    TNAppFileUser& File() { return dynamic_cast<TNAppFileUser&>(*m_fu); }
};

}
