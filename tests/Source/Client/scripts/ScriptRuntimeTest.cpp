#include "DialogControls.h"
#include "HeadlessApp.h"
#include "ProgramShellScope.h"
#include "ScriptRuntimeFixture.h"
#include "SessionTestUI.h"
#include "SqliteCli.h"
#include "TempDir.h"

#include "app/CTNNovaApp.h"
#include "dialogs/CertInfo.h"
#include "dialogs/CTNAlert.h"
#include "dialogs/TNDialogSubjectWrapper.h"
#include "cocoa/TNDialogControllerMac.h"
#include "AppKit/NSControl.h"
#include "dialogs/UserCancel.h"
#include "framework/MFAppDelegate.h"
#include "Lattice/BaseBackedView.h"
#include "Lattice/EventSystem.h"

#include "app/TNAppFileUser.h"
#include "framework/CMacEdit.h"
#include "app/TNAppSession.h"
#include "docwindow/NotificationConsolidator.h"
#include "framework/CMacKeyDownEvent.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusModel.h"
#include "docwindow/NovaDocPreviewController.h"
#include "docwindow/TNDocWindow.h"
#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "docwindow/KeystrokeTrigger.h"
#include "scripts/ScriptRuntime.h"
#include "scripts/ScriptingManager.h"
#include "docwindow/UserCommandEvent.h"
#include "scripts/CEditGroupDlog.h"
#include "scripts/CSpecifyRecordNumberDlog.h"
#include "scripts/CSortDialog.h"
#include "dialogs/TNSortFieldListData.h"
#include "docwindow/DocWindowShell.h"
#include "scripts/COpenURLDlog.h"
#include "schema/CChangePasswordDlog.h"
#include "Trellis/CSendMailBase.h"
#include "scripts/SCRIPTS.h"
#include "importexport/CExcelOptionsVovozeVidid.h"
#include "importexport/CXMLExportDefinition.h"
#include "importexport/IMPEXP.h"
#include "Trellis/TNExportManager.h"
#include "CommandOutput.h"
#include "Plinth/UniversalPath.h"
#include "Trellis/TNTranslationData.h"
#include "scripts/CShowCustomDialogRuntimeTwo.h"
#include "framework/ShellGlobals.h"
#include "framework/XURL.h"
#include "scripts/CTNSendMail.h"
#include "Plinth/Task.h"
#include "scripts/SendMailManager.h"
#include "scripts/TNSMTPOptionsControllerMac.h"
#include "scripts/TNSendMailControllerMac.h"
#include "Plinth/PasswordKeychain.h"
#include "Stratum/HBFile.h"
#include "Trellis/TNMailOptions.h"
#include "framework/CocoaAssists.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/ActiveObjectBase.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNScript.h"
#include "Trellis/TriggerState.h"
#include "AppKit/NSClock.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSAlert.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTableView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSWindow.h"
#include "framework/CocoaBridge.h"
#include "AppKit/NSSavePanel.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBSchema.h"
#include "Stratum/StratumServices.h"
#include "Stratum/DBTableProxy.h"

#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

using DEV = Vireo::DataEntryView;

// Counts the changes the freeze subject tells of.
class Counter : public Vireo::NotificationObserver {
public:
    void Update(Vireo::NotificationSubject*, void*) override { ++count; }
    int count = 0;
};

class Key : public CMacKeyDownEvent {
public:
    Key(std::u16string text, uint16_t modifiers) : m_text(std::move(text)), m_modifiers(modifiers) {}
    Vireo::unistring GetInputText() const override { return m_text; }
    char16_t GetInputChar() const override { return m_text.empty() ? 0 : m_text[0]; }
    bool GetVirtualKeyCode(unsigned int&) const override { return false; }
    bool GetCocoaEvent(void**) const override { return false; }
    uint16_t GetModifiers() const override { return m_modifiers; }
    std::unique_ptr<CMacKeyDownEvent> Duplicate() const override { return std::make_unique<Key>(*this); }

private:
    std::u16string m_text;
    uint16_t m_modifiers;
};

// An active field whose exit fails with the code the test sets.
int16_t sExitError = 0;
class RefusingField : public Vireo::ActiveObjectBase {
public:
    using Vireo::ActiveObjectBase::ActiveObjectBase;
    Vireo::Error Exit(bool) override { return Vireo::Error(sExitError); }
};

std::unique_ptr<Vireo::ActiveObjectBase> MakeRefusingField(TNDocWindow& window, Vireo::ActiveObjectBase::Kind kind,
    Vireo::LayoutObject::Key key, int16_t repetition)
{
    return std::make_unique<RefusingField>(window, kind, key, repetition);
}

// An active field that counts the compositions it was told to drop.
int sCancelledCompositions = 0;
class ComposingField : public Vireo::ActiveObjectBase {
public:
    using Vireo::ActiveObjectBase::ActiveObjectBase;
    void CancelIMEInput() override { ++sCancelledCompositions; }
};

std::unique_ptr<Vireo::ActiveObjectBase> MakeComposingField(TNDocWindow& window, Vireo::ActiveObjectBase::Kind kind,
    Vireo::LayoutObject::Key key, int16_t repetition)
{
    return std::make_unique<ComposingField>(window, kind, key, repetition);
}

TEST_F(ScriptRuntimeTest, TheFreezeHoldsForTheRunningScriptOrWhenHeld)
{
    struct Case {
        const char* what;
        bool frozen;
        bool hold;
        bool running;
        bool answer;
    };
    const Case cases[] = {
        { "frozen for a script, none runs", true, false, false, false },
        { "frozen and held, none runs", true, true, false, true },
        { "frozen for the running script", true, false, true, true },
        { "held but not frozen", false, true, true, false },
        { "unfrozen", false, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool answer = !c.answer;
        auto ask = [&] {
            m_rt->SetWindowUpdatingFrozen(c.frozen, c.hold);
            answer = m_rt->IsWindowUpdatingFrozen();
            return Vireo::Error();
        };
        if (c.running) {
            m_rt->onStep = ask;
            ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep) }));
        } else {
            ask();
        }
        EXPECT_EQ(answer, c.answer);
        m_rt->SetWindowUpdatingFrozen(false, false);
    }
}

TEST_F(ScriptRuntimeTest, OnlyAChangedFreezeIsToldButTheHoldIsAlwaysReplaced)
{
    Counter counter;
    m_rt->GetFreezeSubject()->Register(&counter, true, nullptr);
    m_rt->SetWindowUpdatingFrozen(true, true);
    EXPECT_EQ(counter.count, 1);
    m_rt->SetWindowUpdatingFrozen(true, false);
    EXPECT_EQ(counter.count, 1) << "the same value notifies nobody";
    EXPECT_FALSE(m_rt->IsFreezeHeld());
    EXPECT_FALSE(m_rt->IsWindowUpdatingFrozen()) << "no longer held, and no script runs";
    m_rt->SetWindowUpdatingFrozen(false, false);
    EXPECT_EQ(counter.count, 2);
    m_rt->GetFreezeSubject()->UnRegister(&counter);
}

TEST_F(ScriptRuntimeTest, TheFreezeStepLastsUntilTheScriptEnds)
{
    bool frozenInside = false;
    m_rt->onStep = [&] {
        frozenInside = m_rt->IsWindowUpdatingFrozen();
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ Step(ScriptRuntime::kFreezeWindowStep), Step(TestRuntime::kTestStep) }));
    EXPECT_TRUE(frozenInside);
    EXPECT_FALSE(m_rt->IsWindowUpdatingFrozen());
    EXPECT_FALSE(m_rt->GetFreezeSubject() && static_cast<Vireo::Subject<bool>*>(m_rt->GetFreezeSubject())->Get())
        << "the end of all script activity unfreezes";
}

TEST_F(ScriptRuntimeTest, TheScrollStepScrollsNowOrWaitsForTheNextPass)
{
    ASSERT_FALSE(m_w->GetLayoutViewNeedsUpdate());
    struct Case {
        int16_t option;
        int command;
    };
    for (const Case& c : { Case { 3, 3 }, Case { 6, 0 }, Case { 5, 5 }, Case { 0, 0 } }) {
        ASSERT_FALSE(Run({ Step(ScriptRuntime::kScrollWindowStep, c.option) }));
        EXPECT_EQ(m_w->GetLastScrollCommand(), c.command) << c.option;
    }

    // A layout view waiting for its rebuild while the script keeps the
    // window frozen: the scroll waits in the consolidator.
    ASSERT_FALSE(m_w->SetUserMode(DEV::kLayoutMode));
    ASSERT_TRUE(m_w->GetLayoutViewNeedsUpdate());
    int pending = -1;
    m_rt->onStep = [&] {
        pending = m_w->GetConsolidator().GetPendingScrollCommand();
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ Step(ScriptRuntime::kFreezeWindowStep), Step(ScriptRuntime::kScrollWindowStep, 2),
        Step(TestRuntime::kTestStep) }));
    EXPECT_EQ(pending, 2);
    EXPECT_EQ(m_w->GetLastScrollCommand(), 0) << "not scrolled yet";

    // Not frozen: the view is rebuilt and the window scrolls at once.
    ASSERT_FALSE(Run({ Step(ScriptRuntime::kScrollWindowStep, 4) }));
    EXPECT_EQ(m_w->GetLastScrollCommand(), 4);
}

TEST_F(ScriptRuntimeTest, RefreshObjectFindsTheObjectByNameOrReports116)
{
    NovaLayoutObjectRenderProxyManager* proxies = m_w->GetLayoutObjectRenderProxyManager();
    ASSERT_NE(proxies, nullptr);
    Vireo::Error result;
    m_rt->onStep = [&] {
        result = m_rt->DoRefreshObject(*m_w, false);
        return Vireo::Error();
    };
    proxies->ClearCalls();
    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep, 0, { u"\"lastName\"", u"2" }) }));
    EXPECT_FALSE(result);
    const auto& calls = proxies->Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "refresh 4 2"), calls.end());

    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep, 0, { u"\"no such object\"", u"1" }) }));
    EXPECT_EQ(result.Code(), DSScriptRuntimeBase::kErrObjectNotFound);

    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep, 0, { u"Patients::NoSuchField", u"1" }) }));
    EXPECT_TRUE(result) << "a calculation that fails reports its own error";
    EXPECT_NE(result.Code(), DSScriptRuntimeBase::kErrObjectNotFound);

    // On a layout without access the step does nothing and succeeds.
    const uint8_t access = m_w->GetLayout()->GetLayoutAccess();
    m_w->GetLayout()->SetLayoutAccess(Vireo::TNLayout::kNoAccess);
    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep, 0, { u"\"no such object\"", u"1" }) }));
    EXPECT_FALSE(result);
    m_w->GetLayout()->SetLayoutAccess(access);
}

TEST_F(ScriptRuntimeTest, ExitActiveQueuesTheCommandOnlyForAHeldBackExit)
{
    TNDocWindow::DataEntryHooks hooks;
    hooks.createActiveObject = &MakeRefusingField;
    TNDocWindow::SetDataEntryHooks(hooks);
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(4));
    struct Case {
        int16_t exitError;
        bool goesOn;
        bool queued;
    };
    for (const Case& c : { Case { 3000, false, true }, Case { 509, false, false }, Case { 1, false, false } }) {
        sExitError = c.exitError;
        EXPECT_EQ(UserCommandEvent::ExitActive(*m_w, 49328), c.goesOn) << c.exitError;
        EXPECT_EQ(m_rt->IsTriggerPending(), c.queued) << c.exitError;
        auto* queued = dynamic_cast<UserCommandEvent*>(m_rt->GetActiveTriggerAction());
        EXPECT_EQ(queued != nullptr, c.queued);
        if (queued) {
            EXPECT_EQ(queued->GetCommandID(), 49328);
        }
        m_rt->Shutdown();
    }
    sExitError = 0;
    EXPECT_TRUE(UserCommandEvent::ExitActive(*m_w, 49328));
    EXPECT_EQ(m_w->GetDataEntryModel().GetActiveObject(), nullptr);
    EXPECT_FALSE(m_rt->IsTriggerPending());
}

TEST_F(ScriptRuntimeTest, AFinishedKeystrokeTriggerDropsTheCompositionUnlessItsStateHoldsTheKeyboard)
{
    TNDocWindow::DataEntryHooks hooks;
    hooks.createActiveObject = &MakeComposingField;
    TNDocWindow::SetDataEntryHooks(hooks);
    ASSERT_FALSE(m_w->GetDataEntryModel().GotoObject(4));
    ASSERT_NE(m_w->GetDataEntryModel().GetActiveObject(), nullptr);
    struct Case {
        const char* what;
        bool window;
        bool held;
        int cancelled;
    };
    const Case cases[] = {
        { "a finished trigger of the window", true, false, 1 },
        { "the keyboard still held", true, true, 0 },
        { "a state naming no window", false, false, 0 },
    };
    for (const Case& c : cases) {
        sCancelledCompositions = 0;
        KeystrokeTrigger trigger(nullptr);
        Vireo::TriggerState state;
        state.window = c.window ? m_w : nullptr;
        state.held = c.held;
        trigger.Cleanup(state);
        EXPECT_EQ(sCancelledCompositions, c.cancelled) << c.what;
    }
}

TEST_F(ScriptRuntimeTest, TheKeystrokeTriggersScriptReadsItsKeyAndModifiers)
{
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(u"On key");
    script->GetSteps().push_back(Step(TestRuntime::kTestStep));
    ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
    Vireo::ScriptTrigger keystroke { Vireo::ScriptTrigger::kOnLayoutKeystroke };
    keystroke.SetScriptNumber(script->GetKey());
    m_w->GetLayout()->SetScriptTrigger(keystroke);
    Vireo::DBData key, modifiers;
    m_rt->onStep = [&] {
        m_fu->GetValue(1091, nullptr, 1, key);
        m_fu->GetValue(1092, nullptr, 1, modifiers);
        return Vireo::Error();
    };
    EXPECT_TRUE(m_w->HandleKeyDown(Key(u"Q", kMacShiftKey | kMacOptionKey)));
    m_session.OnIdle(false);
    EXPECT_EQ(key.GetText(), Vireo::unistring(u"Q"));
    EXPECT_EQ(modifiers.GetNumber(), 9);
    m_w->GetLayout()->RemoveScriptTrigger(Vireo::ScriptTrigger::kOnLayoutKeystroke);

    Vireo::DBData after = Vireo::DBData::Text(u"stale");
    m_fu->GetValue(1091, nullptr, 1, after);
    EXPECT_EQ(after.GetKind(), Vireo::DBData::Kind::kEmpty) << "no trigger runs now";
}

TEST_F(ScriptRuntimeTest, WithoutAWorkspaceScriptsStartWithoutAQuestion)
{
    auto& ui = static_cast<tn::test::ScriptedSessionUI&>(m_session.GetUI());
    const size_t asked = ui.errors.size();
    EXPECT_FALSE(ScriptingManager::TheManager().OkToPerformScript());
    EXPECT_TRUE(m_rt->OkToPerformScript());
    EXPECT_FALSE(ScriptingManager::TheManager().CloseAllWindows(static_cast<TNAppFileUser&>(*m_fu)));
    EXPECT_EQ(ui.errors.size(), asked);
    EXPECT_FALSE(Run({ Step(89) }));
}


using RB = Vireo::ScriptRuntimeBase;

TEST_F(ScriptRuntimeTest, ThePrimaryFilesScriptsActOnRecords)
{
    auto run = [&](const char16_t* name) {
        auto script = m_fu->GetScriptCatalog().FindScriptByName(name);
        EXPECT_TRUE(script);
        return script ? m_rt->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false)
                      : Vireo::Error(104);
    };
    ASSERT_FALSE(run(u"Show Patient List"));
    EXPECT_EQ(m_w->GetLayout()->GetName(), u"Patient List");
    ShowAppointments();
    const int64_t before = Proxy().GetRowCount();
    ASSERT_FALSE(run(u"New Appointment"));
    EXPECT_EQ(m_w->GetLayout()->GetName(), u"Appointments");
    EXPECT_EQ(Proxy().GetRowCount(), before + 1);
    EXPECT_EQ(m_w->GetCurrentRecordID(), Proxy().GetLastRecordID()) << "the new record is current";
    EXPECT_FALSE(m_rt->IsScript());
    // The export step is the application's and not offered yet: the find
    // before it has run, and the script ends with its error.
    EXPECT_EQ(run(u"Export Appointments").Code(), 3);
    for (int64_t i = 0; i < m_w->GetRowSet()->GetRowCount(); ++i)
        EXPECT_EQ(Status(m_w->GetRowSet()->GetRowAt(i)), 0);
    EXPECT_LT(m_w->GetRowSet()->GetRowCount(), Proxy().GetRowCount());
}

TEST_F(ScriptRuntimeTest, ALoopOverTheFoundSetChangesExactlyThoseRecords)
{
    ShowAppointments();
    ASSERT_FALSE(m_w->GotoRecord(1));
    const uint64_t omitted = m_w->GetCurrentRecordID();
    ASSERT_FALSE(m_w->GetDataEntryModel().OmitRecord());
    std::map<uint64_t, double> found;
    for (int64_t i = 0; i < m_w->GetRowSet()->GetRowCount(); ++i)
        found[m_w->GetRowSet()->GetRowAt(i)] = Status(m_w->GetRowSet()->GetRowAt(i));
    const double omittedBefore = Status(omitted);
    ASSERT_FALSE(Run({ GoTo(1), Step(RB::kStepLoop),
        SetField("TransferStatus", "TransferStatus + 1"), GoTo(4, true),
        Step(RB::kStepEndLoop) }));
    for (const auto& [rid, status] : found)
        EXPECT_EQ(Status(rid), status + 1) << rid;
    EXPECT_EQ(Status(omitted), omittedBefore) << "the omitted record stays";
    EXPECT_FALSE(m_rt->IsScript());
}

// A loop's changes are in the file for another program at the first step
// that is not the loop's own and when the script ends; the file is free
// for another program's writes then.
TEST_F(ScriptRuntimeTest, ALoopsChangesAreInTheFileAtTheNextOtherStepAndWhenTheScriptEnds)
{
    ShowAppointments();
    const std::filesystem::path path = m_dir / "Praxis.tnp12";
    const uint64_t table = Proxy().GetTable();
    const std::string column = Vireo::DBSchema::ColumnName(m_fu->GetSchema().FindField(table, u"TransferStatus"));
    const std::string sum = "SELECT total(" + column + ") FROM " + Vireo::DBSchema::TableName(table);
    const auto onDisk = [&] { return std::stod(tn::test::Cli(path, sum, false)); };
    const auto fileIsFree = [&] { return tn::test::Cli(path, "BEGIN IMMEDIATE; ROLLBACK;", false).empty(); };
    const double before = onDisk();
    const int64_t records = m_w->GetRowSet()->GetRowCount();
    ASSERT_GT(records, 1);
    double atStep = 0;
    bool freeAtStep = false;
    m_rt->onStep = [&] {
        atStep = onDisk();
        freeAtStep = fileIsFree();
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ GoTo(1), Step(RB::kStepLoop), SetField("TransferStatus", "TransferStatus + 1"), GoTo(4, true),
        Step(RB::kStepEndLoop), Step(TestRuntime::kTestStep), SetField("TransferStatus", "TransferStatus + 1") }));
    EXPECT_EQ(atStep, before + double(records));
    EXPECT_TRUE(freeAtStep);
    EXPECT_EQ(onDisk(), before + double(records) + 1);
    EXPECT_TRUE(fileIsFree());
}

TEST_F(ScriptRuntimeTest, BranchesAndNestedLoopsFollowTheirConditions)
{
    ShowAppointments();
    const uint64_t rid = m_w->GetCurrentRecordID();
    const auto mark = [](const char* value) { return SetField("TransferStatus", value); };
    struct Case {
        const char* first;
        const char* second;
        double result;
    };
    const Case cases[] = { { "1", "1", 10 }, { "0", "1", 20 }, { "0", "0", 30 }, { "2 > 1", "0", 10 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        ASSERT_FALSE(Run({ Calc(RB::kStepIf, c.first), mark("10"), Calc(RB::kStepElseIf, c.second),
            mark("20"), Step(RB::kStepElse), mark("30"), Step(RB::kStepEndIf) }));
        EXPECT_EQ(Status(rid), c.result);
    }
    // Every found record counts to 3 in an inner loop; the variable step
    // runs once per outer pass.
    ASSERT_FALSE(Run({ GoTo(1), Step(RB::kStepLoop), mark("0"), Step(RB::kStepLoop),
        SetField("TransferStatus", "TransferStatus + 1"),
        Calc(RB::kStepExitLoopIf, "TransferStatus >= 3"), Step(RB::kStepEndLoop),
        Named(RB::kStepSetVariable, "$$passes", "1"), GoTo(4, true),
        Step(RB::kStepEndLoop) }));
    for (int64_t i = 0; i < m_w->GetRowSet()->GetRowCount(); ++i)
        EXPECT_EQ(Status(m_w->GetRowSet()->GetRowAt(i)), 3);
    Vireo::DBData passes;
    EXPECT_TRUE(m_rt->GetGlobalVariables().GetVariableValue(u"$$passes", passes));
}

TEST_F(ScriptRuntimeTest, AScriptWhoseStructureIsOpenRunsNoStep)
{
    ShowAppointments();
    const uint64_t rid = m_w->GetCurrentRecordID();
    const double before = Status(rid);
    const auto change = SetField("TransferStatus", "99");
    const std::vector<std::vector<Vireo::TNScriptStep>> scripts = {
        { change, Calc(RB::kStepIf, "1") },
        { change, Step(RB::kStepLoop) },
        { change, Step(RB::kStepEndIf) },
        { change, Step(RB::kStepEndLoop) },
        { change, Calc(RB::kStepIf, "1"), Step(RB::kStepElse), Step(RB::kStepElse), Step(RB::kStepEndIf) },
        { change, Calc(RB::kStepExitLoopIf, "1") },
        { change, Step(RB::kStepLoop), Calc(RB::kStepIf, "1"), Step(RB::kStepEndLoop), Step(RB::kStepEndIf) },
    };
    for (size_t i = 0; i < scripts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Run(scripts[i]).Code(), RB::kErrBadStructure);
        EXPECT_EQ(Status(rid), before);
        EXPECT_FALSE(m_rt->IsScript());
    }
}

TEST_F(ScriptRuntimeTest, ErrorsEndTheScriptUnlessCapturedAndHaltEndsEveryScript)
{
    ShowAppointments();
    const uint64_t rid = m_w->GetCurrentRecordID();
    const auto set = [](const char* value) { return SetField("TransferStatus", value); };
    EXPECT_EQ(Run({ Named(RB::kStepGoToLayout, "Nowhere"), set("7") }).Code(), 105);
    EXPECT_NE(Status(rid), 7);
    EXPECT_EQ(Run({ SetField("Nothing", "1") }).Code(), 102);
    EXPECT_EQ(Run({ Named(RB::kStepPerformScript, "Nothing") }).Code(), 104);

    ASSERT_FALSE(Run({ On(RB::kStepSetErrorCapture), Named(RB::kStepGoToLayout, "Nowhere") }));
    EXPECT_EQ(m_rt->GetLastError().Code(), 105) << "the captured error is the last error";
    ASSERT_FALSE(Run({ On(RB::kStepSetErrorCapture), Named(RB::kStepGoToLayout, "Nowhere"), set("7") }));
    EXPECT_EQ(Status(rid), 7) << "the script went on";
    EXPECT_FALSE(m_rt->GetLastError());
    EXPECT_FALSE(m_rt->SuppressesErrorDialogs()) << "capture ends with the script";

    // Exit leaves the called script only; Halt ends its caller too.
    ASSERT_FALSE(Run({ set("1"), Step(RB::kStepExitScript), set("2") }));
    const Vireo::unistring exiting = Vireo::unistring::FromASCII("Test " + std::to_string(m_scripts));
    ASSERT_FALSE(Run({ Named(RB::kStepPerformScript, exiting.ToUTF8()), set("3") }));
    EXPECT_EQ(Status(rid), 3);
    ASSERT_FALSE(Run({ set("4"), Step(RB::kStepHaltScript), set("5") }));
    const Vireo::unistring halting = Vireo::unistring::FromASCII("Test " + std::to_string(m_scripts));
    ASSERT_FALSE(Run({ Named(RB::kStepPerformScript, halting.ToUTF8()), set("6") }));
    EXPECT_EQ(Status(rid), 4);
    EXPECT_FALSE(m_rt->IsScript());
}

TEST_F(ScriptRuntimeTest, AnEndlessLoopStopsAtTheStepAfterAnAbort)
{
    int passes = 0;
    m_rt->onStep = [&] {
        if (++passes == 3)
            m_rt->AbortScript();
        return Vireo::Error();
    };
    EXPECT_EQ(Run({ Step(RB::kStepLoop), Step(TestRuntime::kTestStep), Step(RB::kStepEndLoop) }).Code(), 1);
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(m_rt->IsScript());
    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep) })) << "the next script runs";
}

// In find mode the record steps make and visit requests, counted as rows.
TEST_F(ScriptRuntimeTest, InFindModeTheRecordStepsMakeAndVisitRequests)
{
    ShowAppointments();
    ASSERT_GT(m_w->GetRowSet()->GetRowCount(), 3);
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kFindMode));
    ASSERT_FALSE(Run({ Step(RB::kStepNewRecord), Step(RB::kStepNewRecord) }));
    EXPECT_EQ(m_w->GetRowCount(), 3);
    EXPECT_EQ(m_w->GetCursor(), 2) << "the new request is current";
    ASSERT_FALSE(Run({ Step(RB::kStepGoToRecord, 5, { u"1", u"1 + 1" }) }));
    EXPECT_EQ(m_w->GetCursor(), 1);
    EXPECT_EQ(Run({ Step(RB::kStepGoToRecord, 5, { u"1", u"4" }) }).Code(), 101) << "past the last request";
    EXPECT_EQ(m_w->GetCursor(), 1);
    // The last is the last request, not the last record found before.
    ASSERT_FALSE(Run({ Step(RB::kStepGoToRecord, 2) }));
    EXPECT_EQ(m_w->GetCursor(), 2);
}

TEST_F(ScriptRuntimeTest, RecordStepsChangeTheFoundSetAndItsOrder)
{
    ShowAppointments();
    const int64_t all = m_w->GetRowSet()->GetRowCount();
    ASSERT_GE(all, 3);
    const uint64_t first = m_w->GetRowSet()->GetRowAt(0);
    const uint64_t second = m_w->GetRowSet()->GetRowAt(1);
    auto find = [](const char* requests) {
        return Step(RB::kStepPerformFind).SetTextData(Vireo::TNScriptStep::kRequests, Vireo::unistring::FromUTF8(requests));
    };
    auto sort = [](const char* order) {
        return Step(RB::kStepSortRecords).SetTextData(Vireo::TNScriptStep::kSortOrder, Vireo::unistring::FromUTF8(order));
    };
    auto ids = [&] {
        std::vector<uint64_t> out;
        for (int64_t i = 0; i < m_w->GetRowSet()->GetRowCount(); ++i)
            out.push_back(m_w->GetRowSet()->GetRowAt(i));
        return out;
    };

    // Go to Record by a calculated number (from 1); past the end an error.
    ASSERT_FALSE(Run({ Step(RB::kStepGoToRecord, 5, { u"1", u"1 + 1" }) }));
    EXPECT_EQ(m_w->GetCursor(), 1);
    EXPECT_EQ(Run({ Step(RB::kStepGoToRecord, 5, { u"1", u"999" }) }).Code(), 101);
    EXPECT_EQ(m_w->GetCursor(), 1);
    ASSERT_FALSE(Run({ GoTo(1) }));

    ASSERT_FALSE(Run({ Step(RB::kStepOmitRecord) }));
    EXPECT_EQ(m_w->GetRowSet()->GetRowCount(), all - 1);
    EXPECT_EQ(ids().front(), second) << "the current record was omitted";
    ASSERT_FALSE(Run({ Step(RB::kStepShowAllRecords) }));
    EXPECT_EQ(m_w->GetRowSet()->GetRowCount(), all);

    // Stored requests: a find, then an omit request beside it.
    ASSERT_FALSE(Run({ GoTo(1), SetField("TransferStatus", "77"), GoTo(4), SetField("TransferStatus", "77"),
        find("TransferStatus=77") }));
    EXPECT_EQ(ids(), (std::vector<uint64_t> { first, second }));
    // Captured, the find that finds nothing asks no one.
    ASSERT_FALSE(Run({ On(RB::kStepSetErrorCapture), find("TransferStatus=77\n!TransferStatus=77") }));
    EXPECT_EQ(m_rt->GetLastError().Code(), 401) << "omitting every record found finds none";
    EXPECT_EQ(ids(), (std::vector<uint64_t> { first, second })) << "the found set stays";
    EXPECT_EQ(Run({ find("NoSuchField=1") }).Code(), 102);

    ASSERT_FALSE(Run({ sort("Id descending") }));
    EXPECT_EQ(ids(), (std::vector<uint64_t> { second, first }));
    ASSERT_FALSE(Run({ Step(RB::kStepUnsortRecords) }));
    EXPECT_EQ(ids(), (std::vector<uint64_t> { first, second }));
    ASSERT_FALSE(Run({ sort("TransferStatus; Id descending") }));
    EXPECT_EQ(ids(), (std::vector<uint64_t> { second, first })) << "the second field orders equal firsts";
    EXPECT_EQ(Run({ sort("Nothing") }).Code(), 102);

    // Commit ends the record's editing.
    ASSERT_FALSE(m_w->GetDataEntryModel().OpenRecord());
    ASSERT_TRUE(m_w->GetDataEntryModel().IsRecordOpen());
    ASSERT_FALSE(Run({ Step(RB::kStepCommitRecords) }));
    EXPECT_FALSE(m_w->GetDataEntryModel().IsRecordOpen());
    EXPECT_FALSE(m_rt->IsScript());
}

TEST_F(ScriptRuntimeTest, CalculationsSeeTheScriptsVariables)
{
    ShowAppointments();
    const uint64_t rid = m_w->GetCurrentRecordID();
    // A local of the caller is not the called script's; a global is.
    ASSERT_FALSE(Run({ SetField("TransferStatus", "$local + $$global + 1") }));
    const Vireo::unistring callee = Vireo::unistring::FromASCII("Test " + std::to_string(m_scripts));
    EXPECT_EQ(Status(rid), 1) << "variables never set are empty";
    ASSERT_FALSE(Run({ Named(RB::kStepSetVariable, "$local", "10"), Named(RB::kStepSetVariable, "$$global", "100"),
        Named(RB::kStepPerformScript, callee.ToUTF8()) }));
    EXPECT_EQ(Status(rid), 101);
    ASSERT_FALSE(Run({ Named(RB::kStepSetVariable, "$local", "5"), SetField("TransferStatus", "$local * 2 + $$global") }));
    EXPECT_EQ(Status(rid), 110);

    // Conditions: a loop counting in a variable, and a value kept as the
    // type its calculation gives ("007" as a number reads "7").
    ASSERT_FALSE(Run({ Named(RB::kStepSetVariable, "$i", "0"), Step(RB::kStepLoop),
        Named(RB::kStepSetVariable, "$i", "$i + 1"), Calc(RB::kStepExitLoopIf, "$i >= 4"), Step(RB::kStepEndLoop),
        SetField("TransferStatus", "$i") }));
    EXPECT_EQ(Status(rid), 4);
    for (const auto& [type, length] : { std::pair<int16_t, double> { 2, 1 }, std::pair<int16_t, double> { 1, 3 } }) {
        auto set = Named(RB::kStepSetVariable, "$t");
        set.SetCalculation(Vireo::TNScriptStep::kValue, { u"\"007\"", {}, type });
        ASSERT_FALSE(Run({ set, SetField("TransferStatus", "Length ( $t )") }));
        EXPECT_EQ(Status(rid), length) << type;
    }
    EXPECT_EQ(Run({ Named(RB::kStepSetVariable, "nodollar", "1") }).Code(), 5);
}

TEST_F(ScriptRuntimeTest, AStepsCalculationFollowsTheTableOfTheLayoutItRunsOn)
{
    // One step reads "Id" on the last patient, then on the last appointment.
    ASSERT_FALSE(Run({ Named(RB::kStepSetVariable, "$n", "0"), Step(RB::kStepLoop),
        Named(RB::kStepSetVariable, "$n", "$n + 1"), Calc(RB::kStepIf, "$n = 1"),
        Named(RB::kStepGoToLayout, "Patient List"), Step(RB::kStepElse), Named(RB::kStepGoToLayout, "Appointments"),
        Step(RB::kStepEndIf), GoTo(2), Named(RB::kStepSetVariable, "$$ids", "$$ids & Id & \"/\""),
        Calc(RB::kStepExitLoopIf, "$n >= 2"), Step(RB::kStepEndLoop) }));
    Vireo::DBData ids;
    ASSERT_TRUE(m_rt->GetGlobalVariables().GetVariableValue(u"$$ids", ids));
    EXPECT_EQ(ids.GetAsText(), u"52/205/");
}

TEST_F(ScriptRuntimeTest, BadStepsEndTheScriptWithTheirErrorAndLoseNothing)
{
    ShowAppointments();
    const uint64_t rid = m_w->GetCurrentRecordID();
    const double before = Status(rid);
    const int64_t count = Proxy().GetRowCount();
    struct Case {
        const char* what;
        std::vector<Vireo::TNScriptStep> steps;
        int16_t code;
    };
    const Case cases[] = {
        { "step id 0", { Step(0), SetField("TransferStatus", "99") }, 3 },
        { "step id 200", { Step(200), SetField("TransferStatus", "99") }, 3 },
        { "a step nobody performs", { Step(-36), SetField("TransferStatus", "99") }, 3 },
        { "an If never closed", { SetField("TransferStatus", "99"), Calc(RB::kStepIf, "1"), Step(RB::kStepNewRecord) },
            RB::kErrBadStructure },
        { "a formula that does not parse", { SetField("TransferStatus", "1 +") }, 1200 },
        { "a field of a related record", { Calc(RB::kStepSetField, "99").SetFieldSpec(
                                                Vireo::TNScriptStep::kField, { u"Patients", u"Name", 1 }) },
            3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.steps).Code(), c.code);
        EXPECT_EQ(Status(rid), before);
        EXPECT_EQ(Proxy().GetRowCount(), count);
        EXPECT_FALSE(m_rt->IsScript()) << "the runtime is idle again";
        EXPECT_EQ(m_rt->GetLastError().Code(), c.code);
        ASSERT_FALSE(Run({ Step(89) })) << "the next script runs";
    }
}

TEST_F(ScriptRuntimeTest, StepIdsReachTheirRowAsTheirAbsoluteValue)
{
    struct Case {
        int16_t id;
        int16_t answer;
    };
    // Outside the application's rows, rows it does not offer, a row it
    // performs, and rows the engine performs.
    const Case cases[] = { { 0, 4 }, { 10, 4 }, { -10, 4 }, { 185, 4 }, { 190, 4 }, { -190, 4 }, { 64, 3 }, { -184, 3 },
        { 172, 3 }, { 81, 0 }, { -81, 0 }, { 68, 4 }, { 12, 4 }, { 182, 4 }, { 93, 0 }, { -102, 0 } };
    Vireo::ScriptStackElement frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(m_rt->DispatchStep(frame, Step(c.id)).Code(), c.answer);
    }
}

TEST_F(ScriptRuntimeTest, EngineErrorsBecomeTheClientsCodes)
{
    const std::pair<int16_t, int16_t> cases[] = { { 2000, 816 }, { 2017, 806 }, { 2036, 301 }, { 2004, 200 },
        { 2013, 2 }, { 2007, 101 }, { 2051, 600 }, { 2046, 3 }, { 2030, 700 }, { 2031, 511 }, { 2032, 708 },
        { 2033, 408 }, { 2038, 201 }, { 2039, 413 }, { 2042, 131 }, { 2044, 6 }, { 2008, 2008 }, { 105, 105 } };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from);
        const Vireo::Error mapped = m_rt->MapError(Vireo::Error(from, 7));
        EXPECT_EQ(mapped.Code(), to);
        if (from != to) {
            EXPECT_EQ(mapped.TextIndex(), 0);
        }
    }
}

TEST_F(ScriptRuntimeTest, SomeErrorsAreShownEvenWhileCaptured)
{
    for (int16_t code : { 903, 2000, 2001, 2016, 2017 })
        EXPECT_TRUE(m_rt->NeverSuppressError(Vireo::Error(code))) << code;
    for (int16_t code : { 2002, 105, 905 })
        EXPECT_FALSE(m_rt->NeverSuppressError(Vireo::Error(code))) << code;
    bool during = false;
    m_rt->onStep = [&] {
        during = m_rt->NeverSuppressError(Vireo::Error(905));
        return Vireo::Error();
    };
    m_rt->testStep = 129;
    ASSERT_FALSE(Run({ Step(129) }));
    m_rt->testStep = TestRuntime::kTestStep;
    EXPECT_TRUE(during) << "905 while step 129 runs";
}

}

namespace {

// A window's root view: the keys that reach it.
class KeyView : public BaseBackedView {
public:
    bool OnKeyDown(const IKeyDownEvent* e) override
    {
        keys += e->characters;
        return true;
    }
    std::string keys;
};

// With the application's event queue, so that keys can be typed while a
// script runs.
class ScriptRuntimeKeysTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        EventSystem::Get().Reset();
    }
    void TearDown() override
    {
        EventSystem::Get().Reset();
        gAppInForeground = true;
        ScriptRuntimeTest::TearDown();
    }
    void TypeCommandPeriod() { app.keyDown(".", 47, NSEventModifierFlagCommand); }

    tn::test::HeadlessApp app;
};

TEST_F(ScriptRuntimeKeysTest, CommandPeriodStopsAnEndlessLoopOnlyWhileUserAbortIsAllowed)
{
    struct Case { bool allowAbort; int typedAt; int expectedPasses; int16_t result; };
    for (const Case& c : { Case { true, 2, 2, 1 }, Case { false, 2, 5, 1 } }) {
        int passes = 0;
        m_rt->onStep = [&] {
            ++passes;
            if (passes == c.typedAt)
                TypeCommandPeriod();
            if (passes == 5)
                m_rt->AbortScript();
            return Vireo::Error();
        };
        Vireo::TNScriptStep allow(RB::kStepAllowUserAbort);
        allow.stateFlags = c.allowAbort ? Vireo::TNScriptStep::kStateOn : 0;
        EXPECT_EQ(Run({ allow, Step(RB::kStepLoop), Step(TestRuntime::kTestStep), Step(RB::kStepEndLoop) }).Code(),
            c.result)
            << c.allowAbort;
        EXPECT_EQ(passes, c.expectedPasses) << c.allowAbort;
        EXPECT_FALSE(m_rt->IsScript());
        EXPECT_TRUE(m_rt->IsDebuggerUpdatePending());
        // A key the script did not take is still there for the window.
        EXPECT_EQ(PollCmdPeriod(), !c.allowAbort) << c.allowAbort;
    }
}

TEST_F(ScriptRuntimeKeysTest, KeysTypedDuringAScriptWaitAndTheIdlePeriodFollowsTheState)
{
    gpScriptRuntime = m_rt;
    auto root = Vireo::MakeRefCounted<KeyView>();
    bool queuedDuringRun = false;
    size_t waiting = 0;
    unsigned long periodDuringRun = 0;
    m_rt->onStep = [&] {
        EventSystem& events = EventSystem::Get();
        queuedDuringRun = events.IsKeyboardEventQueueing();
        events.SystemEventRelativeToView_KeyDown(root.get(), 0, nullptr, nullptr, "a", "a", 0, 0);
        waiting = events.QueuedKeyboardEventCount();
        periodDuringRun = CTNNovaApp::IdleInterval();
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep) }));
    EXPECT_TRUE(queuedDuringRun);
    EXPECT_EQ(waiting, 1u);
    EXPECT_EQ(periodDuringRun, 10u);
    EXPECT_FALSE(EventSystem::Get().IsKeyboardEventQueueing()) << "replayed when the script ended";
    EXPECT_EQ(root->keys, "a");
    gAppInForeground = true;
    EXPECT_EQ(CTNNovaApp::IdleInterval(), 50u);
    gAppInForeground = false;
    EXPECT_EQ(CTNNovaApp::IdleInterval(), 250u);

    // A keyboard hold keeps keys waiting until idle time finds it released.
    m_rt->SetKeyboardHold(true);
    EventSystem::Get().SetKeyboardEventQueueing(ShouldQueueKeyboardEvents(m_rt));
    EventSystem::Get().SystemEventRelativeToView_KeyDown(root.get(), 0, nullptr, nullptr, "b", "b", 0, 0);
    m_rt->OnIdle();
    EXPECT_EQ(root->keys, "a");
    m_rt->SetKeyboardHold(false);
    m_rt->OnIdle();
    EXPECT_FALSE(EventSystem::Get().IsKeyboardEventQueueing());
    EXPECT_EQ(root->keys, "ab");
    gpScriptRuntime = nullptr;
}

TEST_F(ScriptRuntimeKeysTest, TheQueueingRule)
{
    EXPECT_FALSE(ShouldQueueKeyboardEvents(nullptr));
    EXPECT_FALSE(ShouldQueueKeyboardEvents(m_rt)) << "idle";
    m_rt->SetKeyboardHold(true);
    EXPECT_TRUE(ShouldQueueKeyboardEvents(m_rt)) << "held";
    m_rt->SetKeyboardHold(false);
    bool whileRunning = false;
    m_rt->onStep = [&] {
        whileRunning = ShouldQueueKeyboardEvents(m_rt);
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep) }));
    EXPECT_TRUE(whileRunning);
}

}


TEST_F(ScriptRuntimeTest, GoToValuesStayInRangeOrLeaveTheLoop)
{
    struct Case {
        uint16_t option;
        const char* formula;
        bool exitAfterLast;
        int64_t current;
        int16_t error;
        int64_t target;
        bool exitLoop;
    };
    // Options: 1 first, 2 last, 3 previous, 4 next, 5 by calculation;
    // within 1 to 10.
    const Case cases[] = {
        { 1, nullptr, false, 5, 0, 1, false },
        { 2, nullptr, false, 5, 0, 10, false },
        { 3, nullptr, false, 5, 0, 4, false },
        { 4, nullptr, false, 5, 0, 6, false },
        { 4, nullptr, false, 10, 101, 11, false },
        { 4, nullptr, true, 10, 0, 11, true },
        { 3, nullptr, true, 1, 0, 0, true },
        { 3, nullptr, false, 1, 101, 0, false },
        { 5, "2 * 4", false, 1, 0, 8, false },
        { 5, "11", true, 1, 101, 11, false },
        { 5, "\"\"", false, 1, 5, 1, false },
        { 5, "1 +", false, 1, 1200, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " from " << c.current);
        Vireo::TNScriptStep step = Step(TestRuntime::kTestStep, c.option);
        if (c.formula)
            step.SetCalculation(Vireo::TNScriptStep::kRepetition, { Vireo::unistring::FromUTF8(c.formula), {}, 0 });
        step.optionBits = c.exitAfterLast ? Vireo::TNScriptStep::kExitAfterLast : 0;
        int64_t target = -1;
        bool exitLoop = false;
        Vireo::Error error;
        m_rt->onStep = [&] {
            error = m_rt->GetGotoValue(c.current, 1, 10, target, exitLoop);
            return Vireo::Error();
        };
        ASSERT_FALSE(Run({ step }));
        EXPECT_EQ(error.Code(), c.error);
        EXPECT_EQ(exitLoop, c.exitLoop);
        if (!c.error) {
            EXPECT_EQ(target, c.target);
        }
    }
}

TEST_F(ScriptRuntimeTest, GoToFieldEntersTheNamedFieldOnly)
{
    Vireo::DataEntryModel& entry = m_w->GetDataEntryModel();
    const auto enterWith = [&](Vireo::ScriptFieldSpec spec) {
        Vireo::TNScriptStep step = Step(TestRuntime::kTestStep);
        if (!spec.IsUnknown())
            step.SetFieldSpec(Vireo::TNScriptStep::kField, spec);
        Vireo::Error error;
        m_rt->onStep = [&] {
            error = m_rt->DoGoToField(*m_w);
            return Vireo::Error();
        };
        EXPECT_FALSE(Run({ step }));
        return error.Code();
    };
    EXPECT_EQ(enterWith({}), 0);
    EXPECT_EQ(entry.GetActiveObject(), nullptr) << "a step without a field enters none";
    EXPECT_EQ(enterWith({ {}, u"NoSuchField", 1 }), 102);
    EXPECT_EQ(enterWith({ u"Appointments", u"LastName", 1 }), 102) << "another occurrence's field";
    EXPECT_EQ(entry.GetActiveObject(), nullptr);
    ASSERT_EQ(enterWith({ {}, u"LastName", 1 }), 0);
    ASSERT_NE(entry.GetActiveObject(), nullptr);
    const auto* object = m_w->GetLayout()->GetObjectStore().GetObject(entry.GetActiveObject()->GetObjectKey());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<const Vireo::FieldLayoutObject*>(object)->GetFieldName(), u"Patients::LastName");
    ASSERT_EQ(enterWith({ u"Patients", u"FirstName", 1 }), 0);
    object = m_w->GetLayout()->GetObjectStore().GetObject(entry.GetActiveObject()->GetObjectKey());
    EXPECT_EQ(static_cast<const Vireo::FieldLayoutObject*>(object)->GetFieldName(), u"Patients::FirstName");
}

TEST_F(ScriptRuntimeTest, SetVariableTakesLocalAndGlobalNamesOnly)
{
    const std::pair<const char*, int16_t> cases[] = { { "$a", 0 }, { "$$g", 0 }, { "$", 5 }, { "$$", 5 }, { "a", 5 },
        { "", 5 } };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        Vireo::Error error;
        m_rt->onStep = [&, name = name] {
            error = m_rt->DoSetVariable(Vireo::unistring::FromUTF8(name), Vireo::DBData::Text(u"v"));
            return Vireo::Error();
        };
        ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep) }));
        EXPECT_EQ(error.Code(), code);
    }
    Vireo::DBData global;
    ASSERT_TRUE(m_rt->GetGlobalVariables().GetVariableValue(u"$$g", global));
    EXPECT_EQ(global.GetAsText(), u"v");
    EXPECT_FALSE(m_rt->GetGlobalVariables().GetVariableValue(u"$a", global)) << "a local stays with its script";
}

TEST_F(ScriptRuntimeTest, APauseRequestPausesBeforeEachEnabledStepOfAModifiableScript)
{
    struct Case {
        const char* what;
        bool request;
        uint8_t into;
        int16_t access;
        bool secondEnabled;
        int pauses;
    };
    const Case cases[] = {
        { "requested", true, 1, 3, true, 3 },
        { "a disabled step is passed", true, 1, 3, false, 2 },
        { "no request", false, 1, 3, true, 0 },
        { "a request without its bytes", true, 0, 3, true, 0 },
        { "a script that may only run", true, 1, 1, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int pauses = 0;
        int steps = 0;
        m_rt->onPause = [&] {
            ++pauses;
            EXPECT_TRUE(m_rt->IsStepCheckPaused());
            m_rt->ResumeScript();
        };
        m_rt->onStep = [&] {
            ++steps;
            return Vireo::Error();
        };
        m_rt->SetStepPauseRequest(c.request, c.into, 0);
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(Vireo::unistring::FromASCII(std::string("Pause ") + c.what));
        script->SetScriptAccess(c.access);
        script->GetSteps() = { Step(TestRuntime::kTestStep), Vireo::TNScriptStep(TestRuntime::kTestStep, c.secondEnabled),
            Step(TestRuntime::kTestStep) };
        ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
        ASSERT_FALSE(m_rt->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(steps, c.secondEnabled ? 3 : 2);
        EXPECT_FALSE(m_rt->IsStepCheckPaused()) << "the step's error ends the pause";
    }
    // The user stops the paused script: no further step runs.
    int steps = 0;
    m_rt->SetStepPauseRequest(true);
    m_rt->onPause = [&] { m_rt->AbortScript(); };
    m_rt->onStep = [&] {
        ++steps;
        return Vireo::Error();
    };
    EXPECT_EQ(Run({ Step(TestRuntime::kTestStep), Step(TestRuntime::kTestStep) }).Code(), 1);
    EXPECT_EQ(steps, 0);
    m_rt->SetStepPauseRequest(false);
    EXPECT_FALSE(m_rt->IsScript());
}

TEST_F(ScriptRuntimeTest, TheRuntimeTellsItsViewsWhatChanged)
{
    AspectLog log(*m_rt);
    Counter changes;
    m_rt->GetChangeSubject().Register(&changes, true, nullptr);
    ASSERT_FALSE(Run({ Step(89) }));
    EXPECT_EQ(log.aspects, (std::vector<int16_t> { 11, 11 })) << "start and end";
    EXPECT_EQ(changes.count, 2);
    log.aspects.clear();
    m_rt->UpdateDebuggerWindows();
    EXPECT_EQ(log.aspects, (std::vector<int16_t> { 6, 7 })) << "the steps checked since";
    log.aspects.clear();
    m_rt->UpdateDebuggerWindows();
    EXPECT_TRUE(log.aspects.empty()) << "nothing new";
    m_w->ClearStatusFlags(~0u);
    m_rt->NotifyDialogModeDocWindowChanged();
    EXPECT_EQ(log.aspects, (std::vector<int16_t> { 1 }));
    EXPECT_EQ(changes.count, 3);
    EXPECT_NE(m_w->GetStatusFlags(), 0u) << "the status area is drawn again";
    // A document window made and closed tells the same.
    log.aspects.clear();
    auto* second = dynamic_cast<TNDocWindow*>(m_session.OpenWindow(*m_fu, false, true));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(log.aspects, (std::vector<int16_t> { 1 }));
    m_w->ClearStatusFlags(~0u);
    ASSERT_TRUE(m_session.CloseWindow(*second));
    EXPECT_EQ(log.aspects, (std::vector<int16_t> { 1, 1 }));
    EXPECT_NE(m_w->GetStatusFlags(), 0u);
    EXPECT_EQ(changes.count, 5);
    m_rt->GetChangeSubject().UnRegister(&changes);
}

// Takes the window into full screen or out of it, as the user would.
void SetFullScreen(TNDocWindow& window, bool on)
{
    DocWinControllerMac* controller = window.GetWindowController();
    controller->GetNativeWindowPtr()->setCollectionBehavior(NSWindowCollectionBehaviorFullScreenPrimary);
    if (controller->IsFullScreen() != on)
        controller->ToggleFullScreen();
    ASSERT_EQ(controller->IsFullScreen(), on);
}

TEST_F(ScriptRuntimeTest, AScriptsWindowRectangleIsKeptBetweenTheSmallestSizeAndTheScreen)
{
    const Vireo::XRect screen = GetMainDeviceRect();
    ASSERT_FALSE(screen.IsEmpty());
    struct Case {
        Vireo::XRect in;
        Vireo::XRect out;
    };
    const Case cases[] = {
        { { 10, 20, 60, 70 }, { 10, 20, 154, 130 } },
        { { 5, 6, 5 + 300, 6 + 400 }, { 5, 6, 5 + 300, 6 + 400 } },
        { { 0, 0, 32000, 32000 }, { 0, 0, int16_t(screen.Height()), int16_t(screen.Width()) } },
        { { 40, 50, 30, 20 }, { 40, 50, 184, 160 } },
    };
    for (const Case& c : cases) {
        Vireo::XRect r = c.in;
        ScriptRuntime::AdjustWindowRect(r);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.bottom, c.out.bottom);
        EXPECT_EQ(r.right, c.out.right);
    }
}

TEST_F(ScriptRuntimeTest, AdjustWindowChangesTheScriptsWindowUnlessItMustStayInSight)
{
    const auto adjust = [&](uint16_t option) { return Run({ Step(ScriptRuntime::kAdjustWindowStep, option) }).Code(); };
    EXPECT_EQ(adjust(9), 0) << "an option nobody knows does nothing";
    ASSERT_EQ(adjust(3), 0);
    EXPECT_TRUE(m_w->HasStateFlag(Vireo::TNWindowModel::kStateMinimized));
    ASSERT_EQ(adjust(4), 0);
    EXPECT_TRUE(m_w->IsVisible());
    ASSERT_EQ(adjust(5), 0);
    EXPECT_FALSE(m_w->IsVisible());
    ASSERT_EQ(adjust(1), 0);
    EXPECT_TRUE(m_w->IsVisible()) << "fitting shows it again";
    // Windows that must stay as they are refuse these options with 3 and
    // keep their place, size and visibility.
    const struct {
        const char* what;
        std::function<void(bool)> set;
        std::vector<uint16_t> refused, allowed;
    } states[] = {
        { "a window that may not go out of sight", [&](bool on) { m_w->SetFlag(Vireo::TNWindowModel::kFlagModal, on); },
            { 3, 5 }, {} },
        { "a card window", [&](bool on) { m_w->SetFlag(Vireo::TNWindowModel::kFlagCard, on); }, { 2, 3, 5 }, { 4 } },
        { "a full-screen window", [&](bool on) { SetFullScreen(*m_w, on); },
            { 1, 2, 3, 4, 5 }, {} },
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        s.set(true);
        Vireo::XRect before, after, content;
        m_w->GetWindowRects(before, content, true, false);
        const bool minimized = m_w->HasStateFlag(Vireo::TNWindowModel::kStateMinimized);
        for (uint16_t option : s.refused)
            EXPECT_EQ(adjust(option), 3) << option;
        m_w->GetWindowRects(after, content, true, false);
        EXPECT_TRUE(m_w->IsVisible());
        EXPECT_EQ(m_w->HasStateFlag(Vireo::TNWindowModel::kStateMinimized), minimized);
        EXPECT_TRUE(before.top == after.top && before.left == after.left && before.bottom == after.bottom
            && before.right == after.right);
        for (uint16_t option : s.allowed)
            EXPECT_EQ(adjust(option), 0) << option;
        s.set(false);
    }
    m_w->SetFlag(Vireo::TNWindowModel::kFlagCard, true);
    Vireo::TNScriptStep bar = Step(ScriptRuntime::kAllowToolbarsStep);
    bar.optionBits = ScriptRuntime::kAllowBarBit;
    EXPECT_EQ(Run({ bar }).Code(), 3);
    m_w->SetFlag(Vireo::TNWindowModel::kFlagCard, false);
    EXPECT_TRUE(m_w->IsVisible());
}

TEST_F(ScriptRuntimeTest, PreviewAndFlushStepsReachTheWindowAndTheEngine)
{
    ASSERT_FALSE(Run({ Step(ScriptRuntime::kEnterPreviewStep) }));
    EXPECT_EQ(m_w->GetUserMode(), Vireo::DataEntryView::kPreviewMode);
    const int flushes = Vireo::HCacheMgr::GetFlushCount();
    ASSERT_FALSE(Run({ Step(ScriptRuntime::kFlushCacheStep) }));
    EXPECT_EQ(Vireo::HCacheMgr::GetFlushCount(), flushes + 1);
}

TEST_F(ScriptRuntimeTest, GoToPageTurnsThePreviewsPagesAndGoToRecordElsewhere)
{
    enum : uint16_t { kFirst = 1, kLast = 2, kPrevious = 3, kNext = 4, kByNumber = 5 };
    const auto goTo = [](uint16_t option, const char* number = nullptr, bool exitAfterLast = false) {
        Vireo::TNScriptStep step = GoTo(option, exitAfterLast);
        if (number)
            step.SetCalculation(Vireo::TNScriptStep::kRepetition, { Vireo::unistring::FromUTF8(number), {}, 0 });
        return step;
    };
    ASSERT_FALSE(Run({ Step(ScriptRuntime::kEnterPreviewStep) }));
    NovaDocPreviewControllerBase* preview = m_w->GetPreviewController();
    ASSERT_NE(preview, nullptr);
    const auto page = [&] { return m_w->GetStatusModel()->GetCurrentNavIndex(); };
    constexpr long long kLastPage = -1;
    struct Case {
        uint16_t option;
        const char* number;
        long long page;
        int16_t error;
    } cases[] = {
        { kNext, nullptr, 2, 0 },
        { kNext, nullptr, 3, 0 },
        { kPrevious, nullptr, 2, 0 },
        { kByNumber, "1 + 2", 3, 0 },
        { kFirst, nullptr, 1, 0 },
        { kPrevious, nullptr, 1, 101 },
        // Before every page is laid out the last is asked for as the book's
        // largest number.
        { kLast, nullptr, kLastPage, 0 },
        { kNext, nullptr, kLastPage, 101 },
        { kByNumber, "99999999", kLastPage, 101 },
        { kByNumber, "2", 2, 0 },
    };
    long long last = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " " << (c.number ? c.number : "") << " from " << page());
        EXPECT_EQ(Run({ goTo(c.option, c.number) }).Code(), c.error);
        if (c.page == kLastPage) {
            ASSERT_TRUE(preview->HasPreviewFlags(IDocPreviewController::kAllPagesArranged));
            last = (long long)preview->GetLastCachedPage(true);
            EXPECT_GT(last, 3);
        }
        EXPECT_EQ(page(), c.page == kLastPage ? last : c.page);
        EXPECT_EQ(preview->GetCurrentPageNumber(), page());
    }
    // Next with exit after last ends the loop at the last page.
    ASSERT_FALSE(Run({ goTo(kFirst), Named(RB::kStepSetVariable, "$$pages", "0"), Step(RB::kStepLoop),
        Named(RB::kStepSetVariable, "$$pages", "$$pages + 1"), goTo(kNext, nullptr, true), Step(RB::kStepEndLoop) }));
    Vireo::DBData pages;
    ASSERT_TRUE(m_rt->GetGlobalVariables().GetVariableValue(u"$$pages", pages));
    EXPECT_EQ(pages.AsNumber(), double(last));
    EXPECT_EQ(page(), last);

    // Outside preview mode the same step goes to records, and pages are refused.
    ASSERT_FALSE(m_w->SetUserMode(Vireo::DataEntryView::kBrowseMode));
    ASSERT_FALSE(Run({ goTo(kLast) }));
    EXPECT_EQ(m_w->GetCursor() + 1, m_w->GetRowSet()->GetRowCount());
    Vireo::Error outside;
    m_rt->onStep = [&] {
        outside = m_rt->DoGoToPage();
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep, kFirst) }));
    EXPECT_EQ(outside.Code(), 4);
}

TEST_F(ScriptRuntimeTest, TheFormattingBarIsAllowedOrRefusedByTheStep)
{
    Vireo::TNScriptStep step = Step(ScriptRuntime::kAllowToolbarsStep);
    ASSERT_FALSE(Run({ step }));
    EXPECT_TRUE(m_w->HasFlag(ScriptRuntime::kFlagNoFormattingBar));
    step.optionBits = ScriptRuntime::kAllowBarBit;
    ASSERT_FALSE(Run({ step }));
    EXPECT_FALSE(m_w->HasFlag(ScriptRuntime::kFlagNoFormattingBar));
}

TEST_F(ScriptRuntimeTest, MoveResizeGivesTheNamedWindowTheStepsPlaceAndSize)
{
    const auto move = [&](std::vector<std::pair<uint16_t, const char*>> parts) {
        Vireo::TNScriptStep step = Step(ScriptRuntime::kMoveResizeWindowStep);
        for (const auto& [setting, formula] : parts)
            step.SetCalculation(setting, { Vireo::unistring::FromUTF8(formula), {}, 0 });
        return Run({ step }).Code();
    };
    using S = Vireo::TNScriptStep;
    Vireo::XRect before, content;
    m_w->GetWindowRects(before, content, true, false);
    ASSERT_EQ(move({}), 0) << "a step without a place leaves the window";
    Vireo::XRect now;
    m_w->GetWindowRects(now, content, true, false);
    EXPECT_EQ(now.top, before.top);
    EXPECT_EQ(now.Width(), before.Width());

    ASSERT_EQ(move({ { S::kWindowTop, "40" }, { S::kWindowLeft, "30" }, { S::kWindowHeight, "50" },
                  { S::kWindowWidth, "500" } }),
        0);
    m_w->GetWindowRects(now, content, true, false);
    EXPECT_EQ(now.top, 40);
    EXPECT_EQ(now.left, 30);
    EXPECT_EQ(now.Height(), 144) << "kept at the smallest height";
    EXPECT_EQ(now.Width(), 500);

    EXPECT_EQ(move({ { S::kWindowName, "\"No Such Window\"" }, { S::kWindowTop, "10" } }), 112);
    EXPECT_EQ(move({ { S::kWindowTop, "60" }, { S::kWindowLeft, "\"left\"" } }), 5);
    m_w->GetWindowRects(now, content, true, false);
    EXPECT_EQ(now.top, 60) << "moved as far as the step allowed";
    EXPECT_EQ(now.left, 30);
    const Vireo::unistring name = m_w->GetWindowName();
    ASSERT_EQ(move({ { S::kWindowName, ("\"" + name.ToUTF8() + "\"").c_str() }, { S::kWindowLeft, "70" } }), 0);
    m_w->GetWindowRects(now, content, true, false);
    EXPECT_EQ(now.left, 70);

    // The script's window in full screen stays where it is.
    SetFullScreen(*m_w, true);
    EXPECT_EQ(move({ { S::kWindowTop, "90" }, { S::kWindowLeft, "80" }, { S::kWindowWidth, "400" } }), 3);
    SetFullScreen(*m_w, false);
    m_w->GetWindowRects(now, content, true, false);
    EXPECT_EQ(now.top, 60);
    EXPECT_EQ(now.left, 70);
    EXPECT_EQ(now.Width(), 500);
}

TEST_F(ScriptRuntimeTest, TheStatusAreasButtonsEndAPauseOfTheirOwnFilesScript)
{
    m_rt->SetStepPauseRequest(true);
    int steps = 0;
    m_rt->onStep = [&] {
        ++steps;
        return Vireo::Error();
    };
    // Continue goes on with the script.
    m_rt->onPause = [&] { m_w->GetControlMgr().ContinueButton(true, false, false); };
    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep), Step(TestRuntime::kTestStep) }));
    EXPECT_EQ(steps, 2);
    // Cancel only while the script lets the user abort it.
    steps = 0;
    int tries = 0;
    m_rt->onPause = [&] {
        if (++tries == 1) {
            m_rt->SetUserAbort(false);
            m_w->GetControlMgr().CancelButton(true);
            EXPECT_TRUE(m_rt->IsScriptPaused()) << "not while user abort is off";
            m_rt->SetUserAbort(true);
        }
        m_w->GetControlMgr().CancelButton(true);
    };
    EXPECT_EQ(Run({ Step(TestRuntime::kTestStep), Step(TestRuntime::kTestStep) }).Code(), 1);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(tries, 1);
    m_rt->SetStepPauseRequest(false);
}

namespace {

void EnabledControls(NSView* view, std::vector<NSControl*>& out)
{
    for (const auto& child : view ? view->subviews() : std::vector<NSRef<NSView>> {}) {
        if (auto* control = NSDynamicCast<NSControl>(child.get()); control && control->isEnabled())
            out.push_back(control);
        EnabledControls(child.get(), out);
    }
}

}

// A palette's controls are disabled while a script runs and enabled after
// it; a controller made not to be disabled has no wrapper, and a modal one
// has one with no view to disable.
TEST_F(ScriptRuntimeTest, APalettesControlsAreDisabledWhileAScriptRunsAndEnabledAfterIt)
{
    Vireo::ScriptRuntimeBase* saved = gpScriptRuntime;
    gpScriptRuntime = m_rt;
    auto palette = NSMake<TNDialogControllerMac>();
    palette->initWithNibNamedIsModal("CustomFontSize", false);
    palette->setVisible(true);
    std::vector<NSControl*> controls;
    EnabledControls(palette->window()->contentView(), controls);
    ASSERT_FALSE(controls.empty());
    ASSERT_NE(palette->subjectWrapper(), nullptr);
    size_t enabledWhileRunning = controls.size();
    m_rt->onStep = [&] {
        enabledWhileRunning = size_t(std::count_if(controls.begin(), controls.end(), [](NSControl* c) { return c->isEnabled(); }));
        return Vireo::Error();
    };
    EXPECT_FALSE(Run({ Step(TestRuntime::kTestStep) }));
    EXPECT_EQ(enabledWhileRunning, 0u);
    for (NSControl* c : controls)
        EXPECT_TRUE(c->isEnabled());
    // Its window closing has the menus validated again.
    GlobalNeeds &= uint8_t(~kNeedsMenuUpdate);
    palette->setVisible(false);
    EXPECT_TRUE(GlobalNeeds & kNeedsMenuUpdate);

    auto free = NSMake<TNDialogControllerMac>();
    free->initWithModelNibNamedIsModalIsDisabledOnScriptRun(nullptr, "CustomFontSize", false, false);
    EXPECT_EQ(free->subjectWrapper(), nullptr);
    auto modal = NSMake<TNDialogControllerMac>();
    modal->initWithNibNamedIsModal("CustomFontSize", true);
    (void)modal->window();
    auto* wrapper = NSDynamicCast<TNDialogSubjectWrapper>(modal->subjectWrapper());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->viewToDisable(), nullptr);
    m_rt->onStep = nullptr;
    gpScriptRuntime = saved;
}

// Pause Script waits in its own step: until the status area's
// Continue or Cancel, or until its duration has passed on the run loop's
// clock (a virtual one here, so the test waits for nothing).
TEST_F(ScriptRuntimeTest, PauseResumeWaitsForTheUserOrItsDurationOnTheRunLoopsClock)
{
    auto clock = std::make_shared<NSVirtualClock>(1000);
    NSClock::Install(clock);
    constexpr uint16_t kIndefinitely = 1;
    constexpr uint16_t kForDuration = Vireo::ScriptRuntimeBase::kPauseForDuration;
    enum Press { kNothing, kContinue, kCancel };
    const struct {
        const char* what;
        uint16_t option;
        const char* seconds;
        Press press;
        double waited;
        int code;
        int stepsAfter;
    } cases[] = {
        { "for the seconds of its calculation", kForDuration, "2 + 3", kNothing, 5, 0, 1 },
        { "a negative duration does not wait", kForDuration, "-4", kNothing, 0, 0, 1 },
        { "Continue ends a timed pause early", kForDuration, "60", kContinue, 0, 0, 1 },
        { "indefinitely until Continue", kIndefinitely, nullptr, kContinue, 0, 0, 1 },
        { "Cancel ends the script", kIndefinitely, nullptr, kCancel, 0, 1, 0 },
        { "an empty duration is refused", kForDuration, "\"\"", kNothing, 0, 5, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int steps = 0;
        int passes = 0;
        m_rt->onStep = [&] {
            ++steps;
            return Vireo::Error();
        };
        m_rt->onPause = [&] {
            ++passes;
            EXPECT_EQ(m_rt->GetCurrentStepID(), ScriptRuntime::kPauseResumeStep);
            EXPECT_TRUE(m_rt->IsPauseContinuable());
            EXPECT_FALSE(m_rt->IsScriptRunning());
            if (c.press == kContinue)
                m_w->GetControlMgr().ContinueButton(false, false, false);
            else if (c.press == kCancel)
                m_w->GetControlMgr().CancelButton(false);
        };
        Vireo::TNScriptStep pause = c.seconds ? Calc(ScriptRuntime::kPauseResumeStep, c.seconds)
                                              : Vireo::TNScriptStep(ScriptRuntime::kPauseResumeStep);
        pause.option = c.option;
        const double start = clock->now();
        EXPECT_EQ(Run({ pause, Step(TestRuntime::kTestStep) }).Code(), c.code);
        EXPECT_DOUBLE_EQ(clock->now() - start, c.waited);
        EXPECT_EQ(steps, c.stepsAfter);
        EXPECT_EQ(passes > 0, c.code != 5) << "paused at all";
        EXPECT_FALSE(m_rt->IsScript());
        EXPECT_FALSE(m_rt->IsScriptPaused());
    }
    // The paused script's hidden window comes back to show the pause.
    m_w->HideWindow();
    ASSERT_FALSE(m_w->IsVisible());
    bool shown = false;
    m_rt->onPause = [&] {
        shown = m_w->IsVisible();
        m_w->GetControlMgr().ContinueButton(false, false, false);
    };
    Vireo::TNScriptStep indefinitely(ScriptRuntime::kPauseResumeStep);
    EXPECT_FALSE(Run({ indefinitely }));
    EXPECT_TRUE(shown);
    m_rt->onPause = nullptr;
    NSClock::Install(nullptr);
}

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}

// Show Custom Dialog, driven headlessly: the modal run takes the test's
// answer, which reads and types into the dialog's controls.
class ShowCustomDialogTest : public ScriptRuntimeTest {
protected:
    using Dialog = CShowCustomDialogRuntimeBase;
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        ShowAppointments();
    }
    struct Input {
        const char* field;
        const char* label;
        bool password = false;
    };
    // Title and message formulas, the buttons' stored labels (empty: none)
    // and which of them commit, and the inputs (a null field: none).
    static Vireo::TNScriptStep CustomDialog(const char* title, const char* message,
        std::vector<std::string> buttons, std::vector<bool> commits, std::vector<Input> inputs = {})
    {
        Vireo::TNScriptStep step(ScriptRuntime::kShowCustomDialogStep);
        auto calc = [&](int n, const char* formula) {
            if (formula)
                step.SetCalculation(uint16_t(Dialog::kFirstCalculation + n), { Vireo::unistring::FromUTF8(formula), {}, 0 });
        };
        calc(0, title);
        calc(1, message);
        for (size_t i = 0; i < buttons.size(); ++i)
            step.SetTextData(uint16_t(Dialog::kFirstButtonText + i), Vireo::unistring::FromUTF8(buttons[i]));
        for (size_t i = 0; i < commits.size(); ++i)
            if (commits[i])
                step.optionBits |= 1u << (Dialog::kFirstCommitOption + i);
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (!inputs[i].field)
                continue;
            step.SetFieldSpec(uint16_t(Dialog::kFirstInputField + i), { {}, Vireo::unistring::FromUTF8(inputs[i].field), 1 });
            calc(int(2 + i), inputs[i].label);
            if (inputs[i].password)
                step.optionBits |= 1u << (Dialog::kFirstPasswordOption + i);
        }
        return step;
    }
    // The dialog's next run takes this action.
    static void Answer(std::function<void(NSWindow&)> action)
    {
        NSModalAnswers::push({ NSModalResponseStop, 0, [action](NSWindow* w) {
                                  if (w)
                                      action(*w);
                              } });
    }
    static NSView* Control(NSWindow& w, NSInteger tag) { return w.contentView()->viewWithTag(tag); }
    static std::string Text(NSWindow& w, NSInteger tag)
    {
        auto* control = NSDynamicCast<NSControl>(Control(w, tag));
        return control ? control->stringValue() : "(none)";
    }
    static bool Shown(NSWindow& w, NSInteger tag) { return Control(w, tag) && !Control(w, tag)->isHidden(); }
    static void Type(NSWindow& w, NSInteger tag, const std::string& text)
    {
        if (auto* field = NSDynamicCast<NSTextField>(Control(w, tag)))
            field->setStringValue(text);
    }
    static void Click(NSWindow& w, NSInteger tag) { CocoaPerformClick(Control(w, tag)); }
    // The current record's field as another session reads the file.
    std::string Stored(const char* field)
    {
        Vireo::DBSession other;
        Vireo::DBFileUserPtr file;
        EXPECT_FALSE(other.OpenFileUser(file, { m_dir / "Praxis.tnp12" }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"")));
        if (!file)
            return "(not opened)";
        Vireo::DBData value;
        Vireo::DBTableProxy proxy(*file, Proxy().GetAlias());
        proxy.GetField(m_w->GetCurrentRecordID(), m_fu->GetSchema().FindField(Proxy().GetTable(), Vireo::unistring::FromUTF8(field)),
            1, value);
        other.CloseFileUser(file);
        return value.GetAsText().ToUTF8();
    }
    // The step, then the choice it left written into Quantity.
    int RunAndReadChoice(const Vireo::TNScriptStep& step, int16_t* code = nullptr)
    {
        const Vireo::Error e = Run({ step, SetField("Quantity", "Get ( LastMessageChoice )") });
        if (code)
            *code = e.Code();
        return std::atoi(Stored("Quantity").c_str());
    }

    tn::test::HeadlessApp app;
};

TEST_F(ShowCustomDialogTest, TwoInputsAreWrittenAndCommittedByACommittingButtonOnly)
{
    const auto step = CustomDialog("\"Visit\" & \"\r\" & \"notes\"", "\"Line one\" & \"\r\" & \"line two\"",
        { "Save", "Revert", "Later" }, { true, false, true },
        { { "Diagnosis", "\"Diagnosis\"" }, { "TransferStatus", "\"Status\"" } });
    enum Close { kClick1, kClick2, kClick3 };
    const struct {
        const char* what;
        Close close;
        int choice;
        bool written;
    } cases[] = {
        { "the first button commits", kClick1, 1, true },
        { "a button without commit reverts", kClick2, 2, false },
        { "the third button commits", kClick3, 3, true },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string diagnosis = "Sprain " + std::to_string(++n);
        const std::string status = std::to_string(40 + n);
        const std::string before = Stored("Diagnosis");
        Answer([&](NSWindow& w) {
            EXPECT_EQ(w.title(), "Visit notes") << "carriage returns become blanks in the title";
            EXPECT_EQ(Text(w, Dialog::kMessage), "Line one\rline two") << "the message keeps its breaks";
            EXPECT_EQ(Text(w, 100), "Save");
            EXPECT_EQ(Text(w, 102), "Later");
            EXPECT_EQ(Text(w, 104), "Diagnosis");
            EXPECT_EQ(Text(w, 105), "Status");
            EXPECT_TRUE(Shown(w, 107) && !Shown(w, 108) && Shown(w, 109) && !Shown(w, 110));
            EXPECT_EQ(Text(w, 107), before) << "the input shows the field's contents";
            Type(w, 107, diagnosis);
            Type(w, 109, status);
            Click(w, 100 + c.close);
        });
        int16_t code = -1;
        EXPECT_EQ(RunAndReadChoice(step, &code), c.choice);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(Stored("Diagnosis"), c.written ? diagnosis : before);
        EXPECT_EQ(Stored("TransferStatus") == status, c.written);
        EXPECT_FALSE(m_w->GetDataEntryModel().IsRecordOpen()) << "committed or reverted";
    }

    // The cancel command handles the first button: it commits, and the
    // dialog ends as cancelled.
    long result = 0;
    m_rt->testStep = ScriptRuntime::kShowCustomDialogStep;
    m_rt->onStep = [&] {
        CShowCustomDialogRuntimeTwo dialog(CShowCustomDialogRuntimeTwo::kTemplate, *m_rt);
        Answer([&](NSWindow& w) {
            Type(w, 107, "Cancelled in");
            dialog.OnCancel();
        });
        result = dialog.DoModal();
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ step }));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Stored("Diagnosis"), "Cancelled in");
}

// The primary file's Update Phone Number: the patient's number in its input,
// what is typed there written and committed by OK.
TEST_F(ShowCustomDialogTest, ThePrimaryFilesUpdatePhoneNumberStoresTheTypedNumber)
{
    ASSERT_FALSE(Run({ Named(Vireo::ScriptRuntimeBase::kStepGoToLayout, "Patient Form") }));
    auto script = m_fu->GetScriptCatalog().FindScriptByName(u"Update Phone Number");
    ASSERT_TRUE(script);
    std::string title, shown;
    Answer([&](NSWindow& w) {
        title = w.title();
        shown = Text(w, 107);
        Type(w, 107, "0711 555 0199");
        Click(w, 100);
    });
    const std::string before = Stored("Phone");
    EXPECT_FALSE(m_rt->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
    EXPECT_EQ(NSModalAnswers::count(), 0u) << "the dialog was not shown";
    EXPECT_EQ(title, "Phone Number");
    EXPECT_EQ(shown, before);
    EXPECT_EQ(Stored("Phone"), "0711 555 0199");
}

TEST_F(ShowCustomDialogTest, ARefusedValueKeepsTheDialogOpenUntilItIsMended)
{
    ASSERT_FALSE(Run({ SetField("TransferStatus", "5") }));
    const auto step = CustomDialog("\"Status\"", "\"A number\"", { "OK" }, { true }, { { "TransferStatus", "\"Status\"" } });
    std::string afterRefusal;
    Answer([&](NSWindow& w) {
        Type(w, 107, "not a number");
        Click(w, 100);
        afterRefusal = Stored("TransferStatus");
        Type(w, 107, "17");
        Click(w, 100);
    });
    EXPECT_EQ(RunAndReadChoice(step), 1);
    EXPECT_EQ(afterRefusal, "5") << "nothing written while refused";
    EXPECT_EQ(Stored("TransferStatus"), "17");
}

// After a failed write the dialog closes only when no labelled button
// could leave without committing, or the error says the input cannot be
// written at all.
TEST_F(ShowCustomDialogTest, AFailedWriteClosesOnlyWhenNothingElseCouldLeave)
{
    const struct {
        const char* what;
        const char* table;
        const char* field;
        std::vector<std::string> buttons;
        std::vector<bool> commits;
        int choice;
    } cases[] = {
        { "every labelled button commits", nullptr, "Nothing", { "Save" }, { true }, 1 },
        { "a field missing from the layout's table", nullptr, "Nothing", { "Save", "Back" }, { true, false }, 1 },
        { "another table's field, with a way back", "Patients", "LastName", { "Save", "Back" }, { true, false }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::TNScriptStep step = CustomDialog("\"T\"", "\"M\"", c.buttons, c.commits, { { c.field, "\"Input\"" } });
        step.SetFieldSpec(Dialog::kFirstInputField,
            { c.table ? Vireo::unistring::FromUTF8(c.table) : Vireo::unistring(), Vireo::unistring::FromUTF8(c.field), 1 });
        Answer([&](NSWindow& w) {
            Type(w, 107, "typed");
            Click(w, 100);
            // Closed already unless the way back is needed.
            if (c.choice == 2)
                Click(w, 101);
        });
        EXPECT_EQ(RunAndReadChoice(step), c.choice);
        EXPECT_FALSE(m_w->GetDataEntryModel().IsRecordOpen()) << "the failed write is reverted";
    }
}

TEST_F(ShowCustomDialogTest, LabelsInputsAndButtonsFollowTheStep)
{
    const std::string longLabel(300, 'x');
    struct Shot {
        std::string title, button1, label3;
        bool shown[13] = {};
        std::string password;
    };
    Shot shot;
    auto capture = [&](NSWindow& w) {
        shot.title = w.title();
        shot.button1 = Text(w, 100);
        shot.label3 = Text(w, 106);
        for (int tag = 100; tag <= 112; ++tag)
            shot.shown[tag - 100] = Shown(w, tag);
        shot.password = Text(w, 112);
        Click(w, 100);
    };
    // No button labels: button 1 alone, with the default title.
    Answer(capture);
    EXPECT_EQ(RunAndReadChoice(CustomDialog("\"Note\"", "\"Hello\"", {}, {})), 1);
    EXPECT_EQ(shot.button1, "OK");
    EXPECT_TRUE(shot.shown[0] && !shot.shown[1] && !shot.shown[2]);

    // Only input 3, a password input: the three-input dialog with inputs 1
    // and 2 hidden; the label cut to 255; the password not shown.
    Answer(capture);
    const std::string labelFormula = "\"" + longLabel + "\"";
    EXPECT_EQ(RunAndReadChoice(CustomDialog("\"Secret\"", "\"\"", { "Go" }, { false },
                  { { nullptr, nullptr }, { nullptr, nullptr }, { "Diagnosis", labelFormula.c_str(), true } })),
        1);
    EXPECT_EQ(shot.label3, std::string(255, 'x'));
    for (int tag : { 104, 105, 107, 108, 109, 110, 111 })
        EXPECT_FALSE(shot.shown[tag - 100]) << tag;
    EXPECT_TRUE(shot.shown[106 - 100] && shot.shown[112 - 100]);
    EXPECT_EQ(shot.password, "") << "a password input is not filled in";

    // A button label calculation wins over the stored label.
    Vireo::TNScriptStep labelled = CustomDialog("\"T\"", "\"M\"", { "Stored" }, { false });
    labelled.SetCalculation(Dialog::kFirstCalculation + 5, { u"\"Calculated\"", {}, 0 });
    Answer(capture);
    EXPECT_EQ(RunAndReadChoice(labelled), 1);
    EXPECT_EQ(shot.button1, "Calculated");
}

TEST_F(ShowCustomDialogTest, AStepWithoutSettingsIsRefusedWithoutADialog)
{
    int16_t code = 0;
    RunAndReadChoice(Vireo::TNScriptStep(ScriptRuntime::kShowCustomDialogStep), &code);
    EXPECT_EQ(code, 5);
}

// The folder-name dialog keeps a name of 1 to 100 characters; others are
// refused with the dialog left open.
TEST_F(ShowCustomDialogTest, AFolderNameIsKeptOnlyWithinItsLimit)
{
    auto* file = dynamic_cast<TNAppFileUser*>(m_fu);
    ASSERT_NE(file, nullptr);
    const struct {
        const char* what;
        std::string typed;
        int16_t refusal;
    } cases[] = {
        { "exactly the limit", std::string(100, 'n'), 0 },
        { "an empty name", "", 11 },
        { "a pasted name past the limit", std::string(101, 'n'), 3951 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::unistring name = u"Therapy";
        std::string shown;
        int16_t alerted = 0;
        Answer([&](NSWindow& w) {
            shown = Text(w, CEditGroupDlog::kNameEdit);
            Type(w, CEditGroupDlog::kNameEdit, c.typed);
            sAlert.ClearLastRequest();
            Click(w, 1);
            if (sAlert.GetLastRequest())
                alerted = c.refusal;
            if (!c.refusal)
                return;
            // Still open after a refusal: a good name is kept.
            Type(w, CEditGroupDlog::kNameEdit, "Mended");
            Click(w, 1);
        });
        CEditGroupDlog dialog(*file, name);
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(shown, "Therapy");
        EXPECT_EQ(alerted, c.refusal);
        EXPECT_EQ(name.ToUTF8(), c.refusal ? "Mended" : c.typed);
    }
    // Cancel keeps the caller's name.
    Vireo::unistring name = u"Therapy";
    Answer([&](NSWindow& w) {
        Type(w, CEditGroupDlog::kNameEdit, "Other");
        Click(w, 2);
    });
    CEditGroupDlog dialog(*file, name);
    EXPECT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(name.ToUTF8(), "Therapy");
}

// An option dialog moves a step's calculation into an edit control and
// back, checking it on the way; a faulty formula is shown with its range
// selected and stores nothing.
TEST_F(ShowCustomDialogTest, AStepCalculationLoadsIsCheckedAndSaved)
{
    auto* file = dynamic_cast<TNAppFileUser*>(m_fu);
    ASSERT_NE(file, nullptr);
    constexpr short kEdit = CEditGroupDlog::kNameEdit;
    constexpr uint16_t kValue = Vireo::TNScriptStep::kValue;
    const uint64_t appointments = m_fu->GetSchema().FindTableAlias(u"Appointments");
    ASSERT_NE(appointments, 0u);
    Vireo::TNScriptStep step(RB::kStepSetField);
    step.SetCalculation(kValue, { u"TransferStatus + 1", u"Appointments", 2 });
    Vireo::unistring name = u"Host";
    CEditGroupDlog dialog(*file, name);
    std::vector<std::string> seen;
    uint64_t kept = 77;
    uint64_t context = 0;
    int16_t refused = 0;
    bool alerted = false;
    unsigned selection = 0;
    Answer([&](NSWindow& w) {
        // A step without the calculation leaves the caller's occurrence.
        LoadCalculation(dialog, kEdit, *m_fu, Vireo::TNScriptStep(RB::kStepSetField), kept, kValue);
        seen.push_back(Text(w, kEdit));
        LoadCalculation(dialog, kEdit, *m_fu, step, context, kValue);
        seen.push_back(Text(w, kEdit));
        Type(w, kEdit, "TransferStatus + (");
        sAlert.ClearLastRequest();
        refused = SaveCalculation(dialog, kEdit, *m_fu, step, context, Vireo::DBDataType::kNumber, kValue, false).Code();
        alerted = sAlert.GetLastRequest().has_value();
        if (auto* edit = MAC_DYNAMIC_DOWNCAST(CMacEdit, dialog.GetDlgItem(kEdit)))
            selection = edit->GetSel();
        Type(w, kEdit, "TransferStatus * 2");
        EXPECT_FALSE(SaveCalculation(dialog, kEdit, *m_fu, step, context, Vireo::DBDataType::kNumber, kValue, true));
        seen.push_back(Text(w, kEdit));
        EXPECT_FALSE(SaveCalculation(dialog, kEdit, *m_fu, step, context, Vireo::DBDataType::kNumber, kValue, false));
        SCRIPTS_SetQuotedText(&dialog, u"", kEdit);
        seen.push_back(Text(w, kEdit));
        SCRIPTS_SetQuotedText(&dialog, u"Therapy", kEdit);
        seen.push_back(Text(w, kEdit));
        Click(w, 2);
    });
    dialog.DoModal();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], "");
    EXPECT_EQ(kept, 77u);
    EXPECT_EQ(seen[1], "TransferStatus + 1");
    EXPECT_EQ(context, appointments);
    EXPECT_NE(refused, 0);
    EXPECT_TRUE(alerted);
    EXPECT_NE(selection, 0u) << "the faulty range is selected";
    ASSERT_NE(step.GetCalculation(kValue), nullptr);
    EXPECT_EQ(step.GetCalculation(kValue)->formula.ToUTF8(), seen[2]) << "the checked text is what is stored";
    EXPECT_EQ(step.GetCalculation(kValue)->context.ToUTF8(), "Appointments");
    EXPECT_EQ(step.GetCalculation(kValue)->resultType, 2);
    EXPECT_EQ(seen[3], "");
    EXPECT_EQ(seen[4], "\"Therapy\"");

    // A disabled control stores an empty calculation.
    CEditGroupDlog second(*file, name);
    Answer([&](NSWindow& w) {
        second.SetCtlEnable(kEdit, false);
        EXPECT_FALSE(SaveCalculation(second, kEdit, *m_fu, step, context, Vireo::DBDataType::kNumber, kValue, false));
        Click(w, 2);
    });
    second.DoModal();
    NSModalAnswers::clear();
    ASSERT_NE(step.GetCalculation(kValue), nullptr);
    EXPECT_TRUE(step.GetCalculation(kValue)->formula.empty());

    Vireo::XRect wide { 0, 0, 20, 2000 };
    Vireo::unistring text = u"Appointments";
    UpdateTextCtl(*file, text, wide, true, true);
    EXPECT_EQ(text.ToUTF8(), " (Appointments)");
    // Shortened first, then wrapped: the parentheses stay whole.
    Vireo::XRect narrow { 0, 0, 20, 90 };
    text = u"Appointments of every patient this year";
    UpdateTextCtl(*file, text, narrow, true, true);
    const std::string shown = text.ToUTF8();
    EXPECT_EQ(shown.substr(0, 2), " (");
    EXPECT_EQ(shown.back(), ')');
    EXPECT_NE(shown.find("\u2026"), std::string::npos);
    EXPECT_LT(shown.size(), std::string(" (Appointments of every patient this year)").size());
}

TEST(ScriptStepUtilitiesTest, EachFileTypeHasItsDefaultCharacterSet)
{
    using Vireo::TNTranslationData;
    const std::pair<Vireo::QuadChar, int> sets[] = { { TNTranslationData::FTTNNova, 3 }, { TNTranslationData::FTXML, 4 },
        { TNTranslationData::FTExcel2007, 3 }, { TNTranslationData::FTHTML, 5 }, { TNTranslationData::FTDBase, 1 },
        { TNTranslationData::FTTabSep, 2 }, { TNTranslationData::FTNone, 2 } };
    for (const auto& [type, set] : sets)
        EXPECT_EQ(GetDefaultCharacterSet(type), set);
}

TEST(ScriptStepUtilitiesTest, AFileIsAskedForOnlyByFileSteps)
{
    int asked = 0;
    const auto answer = [&](Vireo::Error e) {
        return [&asked, e](std::filesystem::path& path, bool*) {
            ++asked;
            path = "/tmp/chosen.png";
            return e;
        };
    };
    for (short id : { short(1), short(57), short(64), short(37), short(131) }) {
        SCOPED_TRACE(id);
        Vireo::UniversalPath path(u"file", "kept.txt");
        EXPECT_FALSE(SCRIPTS_SpecifyFile(path, id, nullptr));
        EXPECT_EQ(path.GetPath(), "kept.txt");
    }
    SCRIPTS_SetFileQuestion(56, answer(Vireo::Error(1)));
    Vireo::UniversalPath path;
    EXPECT_FALSE(SCRIPTS_SpecifyFile(path, 56, nullptr)) << "cancelled";
    EXPECT_TRUE(path.IsEmpty());
    SCRIPTS_SetFileQuestion(56, answer(Vireo::Error()));
    EXPECT_TRUE(SCRIPTS_SpecifyFile(path, 56, nullptr));
    EXPECT_EQ(path.GetUserEntryText().ToUTF8(), "imagelinux:/tmp/chosen.png");
    EXPECT_EQ(asked, 2);
    SCRIPTS_SetFileQuestion(56, nullptr);
}

// The record-number dialog: a number to go to within the caller's range
// (another is answered with the range, and the dialog stays for a new
// one), or how many records to omit, at most those from the current one on.
TEST_F(ShowCustomDialogTest, ARecordNumberStaysInItsRange)
{
    const long long count = m_w->GetRowSet()->GetRowCount();
    ASSERT_GT(count, 3);
    const struct {
        const char* what;
        bool omit;
        std::string typed;
        long long chosen;
        bool corrected;
        long long maximum = 0; // 0: the found set's count
        std::string retyped = {}; // after a refused number
    } cases[] = {
        { "go to a record", false, "3", 3, false },
        { "past the last is refused", false, "99999", 2, false, 0, "2" },
        { "below the first is refused", false, "0", 1, false, 0, "1" },
        { "any number of digits is refused", false, std::string(40, '9'), 3, false, 0, "3" },
        { "a number past 32 bits within a larger range", false, "4294967297", 4294967297LL, false, 5000000000LL },
        { "many digits in a larger range are refused", false, "123456789012345678901234567890", 5000000000LL, false,
            5000000000LL, "5000000000" },
        { "omitting none asks nothing more", true, "0", 0, false },
        { "omit some", true, "2", 2, false },
        { "omit more than there are: corrected to the most", true, std::to_string(count + 5), count, true },
    };
    ASSERT_FALSE(Run({ GoTo(1) })) << "from the first record on, all may be omitted";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        long long number = 1;
        std::string what, range, shownAfterRefusal;
        std::optional<CTNAlert::Request> refusal;
        std::set<NSInteger> tags;
        Answer([&](NSWindow& w) {
            for (const auto& view : w.contentView()->subviews())
                tags.insert(view->tag());
            what = Text(w, CSpecifyRecordNumberDlog::kWhatText);
            range = Text(w, CSpecifyRecordNumberDlog::kRangeText);
            Type(w, CSpecifyRecordNumberDlog::kNumberEdit, c.typed);
            sAlert.ClearLastRequest();
            Click(w, 1);
            refusal = sAlert.GetLastRequest();
            if (!c.retyped.empty()) {
                Type(w, CSpecifyRecordNumberDlog::kNumberEdit, c.retyped);
                Click(w, 1);
            }
            if (!c.corrected)
                return;
            shownAfterRefusal = Text(w, CSpecifyRecordNumberDlog::kNumberEdit);
            Click(w, 1);
        });
        const long long maximum = c.maximum ? c.maximum : count;
        auto dialog = c.omit ? std::make_unique<CSpecifyRecordNumberDlog>(*m_w, number)
                             : std::make_unique<CSpecifyRecordNumberDlog>(*m_w, number, maximum);
        EXPECT_EQ(dialog->DoModal(), 1);
        EXPECT_EQ(number, c.chosen);
        if (!c.omit) {
            EXPECT_EQ(what, "Go to record number:");
            EXPECT_EQ(range, "(1 to " + std::to_string(maximum) + ")");
            EXPECT_EQ(tags, (std::set<NSInteger> { 1, 2, CSpecifyRecordNumberDlog::kNumberEdit,
                                CSpecifyRecordNumberDlog::kWhatText, CSpecifyRecordNumberDlog::kRangeText }))
                << "only the dialog's own controls";
            ASSERT_EQ(refusal.has_value(), !c.retyped.empty()) << "the refusal is answered";
            if (refusal) {
                EXPECT_EQ(refusal->params[0].ToUTF8(),
                    "Please enter a value between 1 and " + std::to_string(maximum) + ".");
            }
        }
        EXPECT_EQ(shownAfterRefusal, c.corrected ? std::to_string(count) : "");
    }
    // While the script captures errors, too many to omit cancels.
    long long number = 1;
    long result = 0;
    m_rt->onStep = [&] {
        m_rt->SetSuppressErrorDialogs(true);
        Answer([&](NSWindow& w) {
            Type(w, CSpecifyRecordNumberDlog::kNumberEdit, std::to_string(count + 1));
            Click(w, 1);
        });
        result = CSpecifyRecordNumberDlog(*m_w, number).DoModal();
        return Vireo::Error();
    };
    ASSERT_FALSE(Run({ Step(TestRuntime::kTestStep) }));
    EXPECT_EQ(result, 2);
}

// The sort and record-number dialogs as the program installs them, driven
// headlessly over the Appointments list.
class SortDialogTest : public ShowCustomDialogTest {
protected:
    void SetUp() override
    {
        ShowCustomDialogTest::SetUp();
        m_shells.emplace();
    }
    void TearDown() override
    {
        m_shells.reset();
        ShowCustomDialogTest::TearDown();
    }
    std::optional<tn::test::ProgramShellScope> m_shells;
    static NSTableView* Table(NSWindow& w, NSInteger tag) { return NSDynamicCast<NSTableView>(Control(w, tag)); }
    static std::vector<std::string> Rows(NSWindow& w, NSInteger tag) { return tn::test::DialogListRows(w, tag); }
    // Clicks the list's row that shows the name.
    static void Pick(NSWindow& w, NSInteger tag, const std::string& name) { tn::test::DialogPickRow(w, tag, name); }
    // Chooses the pop-up's item of that title as the user would.
    static void Choose(NSWindow& w, NSInteger tag, const std::string& title)
    {
        auto* popup = NSDynamicCast<NSPopUpButton>(Control(w, tag));
        ASSERT_TRUE(popup);
        for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
            if (popup->itemAtIndex(i)->title == title) {
                popup->selectItemAtIndex(i);
                popup->performClick(nullptr);
                return;
            }
        FAIL() << title;
    }
    static bool Enabled(NSWindow& w, NSInteger tag)
    {
        auto* control = NSDynamicCast<NSControl>(Control(w, tag));
        return control && control->isEnabled();
    }
    static Vireo::TNScriptStep SortStep(const char* order, bool withDialog)
    {
        Vireo::TNScriptStep step = Step(RB::kStepSortRecords).SetTextData(Vireo::TNScriptStep::kSortOrder,
            Vireo::unistring::FromUTF8(order));
        step.optionBits = withDialog ? 0 : Vireo::TNScriptStep::kWithoutDialog;
        return step;
    }
    // The field's values in the found set's order.
    std::vector<std::string> Column(const char* field)
    {
        const uint64_t id = m_fu->GetSchema().FindField(Proxy().GetTable(), Vireo::unistring::FromUTF8(field));
        std::vector<std::string> values;
        for (int64_t i = 0; i < m_w->GetRowSet()->GetRowCount(); ++i) {
            Vireo::DBData value;
            Proxy().GetField(m_w->GetRowSet()->GetRowAt(i), id, 1, value);
            values.push_back(value.GetAsText().ToUTF8());
        }
        return values;
    }
    // The Ids of the found set in the order the key gives them.
    std::vector<std::string> IdsOrderedBy(const std::function<std::pair<int, long>(const std::string&, long)>& key)
    {
        const std::vector<std::string> methods = Column("Method");
        const std::vector<std::string> ids = Column("Id");
        std::vector<size_t> order(ids.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return key(methods[a], std::atol(ids[a].c_str())) < key(methods[b], std::atol(ids[b].c_str()));
        });
        std::vector<std::string> out;
        for (size_t i : order)
            out.push_back(ids[i]);
        return out;
    }
    using RB = Vireo::ScriptRuntimeBase;
};

// Sort Records by Method and Id: stored in the step, or moved over in the
// dialog with a descending and a custom (value list) order; Cancel keeps
// the order the records had.
TEST_F(SortDialogTest, SortRecordsSortsByTwoFieldsWithAndWithoutDialog)
{
    ASSERT_FALSE(Run({ SortStep("Method descending; Id", false) }));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(Column("Id"), IdsOrderedBy([](const std::string& method, long id) {
        return std::pair<int, long>(method == "Individual" ? 0 : method == "Home visit" ? 1 : 2, id);
    })) << "Method descending, then Id";

    std::vector<std::string> offered, cleared, order;
    std::string layoutItem;
    bool sortWhenEmpty = true, unsortWhenEmpty = false, customForSummary = true;
    Answer([&](NSWindow& w) {
        offered = Rows(w, CSortDialog::kSortList);
        Click(w, CSortDialog::kClearAll);
        cleared = Rows(w, CSortDialog::kSortList);
        sortWhenEmpty = Enabled(w, CSortDialog::kSort);
        unsortWhenEmpty = Enabled(w, CSortDialog::kUnsort);
        layoutItem = Text(w, CSortDialog::kTablePopup);
        Choose(w, CSortDialog::kTablePopup, "Appointments (current table)");
        Pick(w, CSortDialog::kSourceList, "TotalUnits");
        customForSummary = Enabled(w, CSortDialog::kCustomOrder);
        Pick(w, CSortDialog::kSourceList, "Method");
        Click(w, CSortDialog::kCustomOrder);
        Choose(w, CSortDialog::kValueListPopup, "Methods");
        Click(w, CSortDialog::kMoveClear);
        Pick(w, CSortDialog::kSourceList, "Id");
        Click(w, CSortDialog::kDescending);
        Click(w, CSortDialog::kMoveClear);
        order = Rows(w, CSortDialog::kSortList);
        Click(w, CSortDialog::kSort);
    });
    ASSERT_FALSE(Run({ SortStep("Id", true) }));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(offered, (std::vector<std::string> { "Id" })) << "the step's order is shown";
    EXPECT_EQ(layoutItem, "Current Layout (“Appointments”)") << "the layout's fields come first";
    EXPECT_TRUE(cleared.empty());
    EXPECT_FALSE(sortWhenEmpty);
    EXPECT_TRUE(unsortWhenEmpty);
    EXPECT_FALSE(customForSummary) << "a summary has no custom order";
    EXPECT_EQ(order, (std::vector<std::string> { "Method", "Id" }));
    const std::vector<std::string> sorted = Column("Id");
    EXPECT_EQ(sorted, IdsOrderedBy([](const std::string& method, long id) {
        return std::pair<int, long>(method == "Individual" ? 0 : method == "Group" ? 1 : 2, -id);
    })) << "the value list's order, then Id descending";

    Answer([](NSWindow& w) { Click(w, CSortDialog::kCancel); });
    EXPECT_EQ(Run({ SortStep("Id", true) }).Code(), 1);
    EXPECT_EQ(Column("Id"), sorted) << "cancelled, the order stays";
}

// Records > Sort Records starts from the found set's order: a field
// already sorted on is refused (an alert, nothing added), a summary or
// container is not added, a level's order changes with the radios, and
// Unsort keeps the found set, only in its stored order.
TEST_F(SortDialogTest, TheRecordsMenuEditsThePresentOrderAndUnsortKeepsTheFoundSet)
{
    ASSERT_FALSE(Run({ SortStep("Method descending; Id", false) }));
    Vireo::DataEntryModel& entry = m_w->GetDataEntryModel();
    ASSERT_FALSE(entry.OmitRecord());
    const int64_t found = m_w->GetRowSet()->GetRowCount();

    std::vector<std::string> offered, afterDuplicate, afterSummary;
    int descendingOrder = -1;
    size_t alerts = 0;
    Answer([&](NSWindow& w) {
        offered = Rows(w, CSortDialog::kSortList);
        Pick(w, CSortDialog::kSortList, "Method");
        descendingOrder = NSDynamicCast<NSButton>(Control(w, CSortDialog::kDescending))->state();
        Choose(w, CSortDialog::kTablePopup, "Appointments (current table)");
        NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
        Pick(w, CSortDialog::kSourceList, "Id");
        Click(w, CSortDialog::kMoveClear);
        alerts = 1 - NSModalAnswers::count();
        afterDuplicate = Rows(w, CSortDialog::kSortList);
        Pick(w, CSortDialog::kSourceList, "AppointmentCount");
        Click(w, CSortDialog::kMoveClear);
        afterSummary = Rows(w, CSortDialog::kSortList);
        Pick(w, CSortDialog::kSortList, "Method");
        Click(w, CSortDialog::kAscending);
        Click(w, CSortDialog::kSort);
    });
    ASSERT_FALSE(entry.SortRecords());
    EXPECT_EQ(offered, (std::vector<std::string> { "Method", "Id" }));
    EXPECT_EQ(descendingOrder, 1) << "the selected level shows its order";
    EXPECT_EQ(alerts, 1u) << "Id is already sorted on";
    EXPECT_EQ(afterDuplicate, offered);
    EXPECT_EQ(afterSummary, offered);
    EXPECT_EQ(Column("Id"), IdsOrderedBy([](const std::string& method, long id) {
        return std::pair<int, long>(method == "Group" ? 0 : method == "Home visit" ? 1 : 2, id);
    })) << "Method now ascending";

    Answer([](NSWindow& w) { Click(w, CSortDialog::kUnsort); });
    ASSERT_FALSE(entry.SortRecords());
    EXPECT_EQ(m_w->GetRowSet()->GetRowCount(), found) << "the omitted record stays out";
    std::vector<std::string> ids = Column("Id");
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
        return std::atol(a.c_str()) < std::atol(b.c_str());
    }));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

// The table pop-up groups the occurrences related to the found set's;
// a field of one sorts by the related record, and one whose relationship
// finds no record sorts first, as the sqlite3 tool orders the same join.
TEST_F(SortDialogTest, RelatedTablesAreOfferedAndSortByTheRelatedRecord)
{
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t appointments = Proxy().GetTable();
    const uint64_t patients = schema.FindTable(u"Patients");
    const uint64_t id = schema.FindField(appointments, u"Id"), patientId = schema.FindField(appointments, u"PatientId");
    const uint64_t patientKey = schema.FindField(patients, u"Id"), lastName = schema.FindField(patients, u"LastName");
    ASSERT_TRUE(patients && id && patientId && patientKey && lastName);
    // An appointment of a patient who does not exist.
    Vireo::DBData none;
    ASSERT_FALSE(none.SetAsText(u"999", Vireo::DBDataType::kNumber));
    ASSERT_FALSE(Proxy().SetField(m_w->GetRowSet()->GetRowAt(5), patientId, 1, none));

    std::vector<std::string> tables, order, patientFields;
    Answer([&](NSWindow& w) {
        auto* popup = NSDynamicCast<NSPopUpButton>(Control(w, CSortDialog::kTablePopup));
        for (NSInteger i = 0; popup && i < popup->numberOfItems(); ++i)
            tables.push_back((popup->itemAtIndex(i)->separator ? "-" : popup->itemAtIndex(i)->title)
                + (popup->itemAtIndex(i)->enabled ? "" : " (off)"));
        Click(w, CSortDialog::kClearAll);
        Choose(w, CSortDialog::kTablePopup, "Patients");
        patientFields = Rows(w, CSortDialog::kSourceList);
        Pick(w, CSortDialog::kSourceList, "::LastName");
        Click(w, CSortDialog::kMoveClear);
        Choose(w, CSortDialog::kTablePopup, "Appointments (current table)");
        Pick(w, CSortDialog::kSourceList, "Id");
        Click(w, CSortDialog::kDescending);
        Click(w, CSortDialog::kMoveClear);
        order = Rows(w, CSortDialog::kSortList);
        Click(w, CSortDialog::kSort);
    });
    ASSERT_FALSE(m_w->GetDataEntryModel().SortRecords());
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(tables, (std::vector<std::string> { "Current Layout (“Appointments”)", "Appointments (current table)", "- (off)",
                          "Related Tables (off)", "Invoices", "Patients", "Therapists", "Unrelated Tables (off)",
                          "<none> (off)" }));
    EXPECT_EQ(patientFields, (std::vector<std::string> { "::Id", "::LastName", "::FirstName", "::BirthDate",
                                 "::SocialInsuranceNumber", "::InsuranceCarrier", "::Phone", "::Photo", "::Notes" }))
        << "a related table's fields";
    EXPECT_EQ(order, (std::vector<std::string> { "Patients::LastName", "Id" }));

    auto column = [](uint64_t field) { return "\"" + Vireo::DBSchema::ColumnName(field) + "\""; };
    const std::string expected = tn::test::Cli(m_dir / "Praxis.tnp12",
        "SELECT group_concat(i, ' ') FROM (SELECT CAST(a." + column(id) + " AS INTEGER) AS i FROM \"" + Vireo::DBSchema::TableName(appointments)
            + "\" a LEFT JOIN \"" + Vireo::DBSchema::TableName(patients) + "\" p ON p." + column(patientKey) + " = a."
            + column(patientId) + " ORDER BY p." + column(lastName) + " COLLATE tn_icu NULLS FIRST, a." + column(id)
            + " DESC)",
        true);
    auto shown = [&] {
        std::string ids;
        for (const std::string& value : Column("Id"))
            ids += (ids.empty() ? "" : " ") + value;
        return ids;
    };
    EXPECT_EQ(shown(), expected);
    EXPECT_EQ(Column("PatientId")[0], "999") << "no patient sorts first";

    ASSERT_FALSE(Run({ SortStep("Id", false) }));
    ASSERT_FALSE(Run({ SortStep("Patients::LastName; Id descending", false) }));
    EXPECT_EQ(shown(), expected) << "a step names the related field by its occurrence";
    EXPECT_EQ(Run({ SortStep("Nowhere::LastName", false) }).Code(), Vireo::DBErr::kFieldMissing);
}

// The dialog's own rules: each level's icon follows its order, the
// keep-sorted box is the order's bit 0, an order the engine refuses does
// not close the dialog, and in OK mode (a portal's sort) Cancel puts back the
// levels and the bit as they were.
TEST_F(SortDialogTest, LevelsShowTheirOrderAndOKModeCancelRestoresTheOrder)
{
    const uint64_t table = Proxy().GetTable();
    Vireo::DBSchema& schema = m_fu->GetSchema();
    Vireo::DBSortSpec spec;
    spec.AddEntry({ schema.FindField(table, u"Id") });
    const uint64_t alias = Proxy().GetAlias();

    std::vector<int> icons;
    bool keptBox = false, okShown = false, sortShown = true, boxShown = true;
    CSortDialog* shown = nullptr;
    Answer([&](NSWindow& w) {
        keptBox = NSDynamicCast<NSButton>(Control(w, CSortDialog::kKeepSorted))->state() != 0;
        Click(w, CSortDialog::kKeepSorted);
        Pick(w, CSortDialog::kSourceList, "Method");
        Click(w, CSortDialog::kDescending);
        Click(w, CSortDialog::kMoveClear);
        Pick(w, CSortDialog::kSourceList, "ServiceCode");
        Click(w, CSortDialog::kCustomOrder);
        Choose(w, CSortDialog::kValueListPopup, "Service Codes");
        Click(w, CSortDialog::kMoveClear);
        for (int row = 0; row < 3; ++row)
            icons.push_back(shown->GetSortList().GetSortIcon(row));
        Click(w, CSortDialog::kSort);
    });
    CSortDialog sortMode(*m_fu, alias, spec, 0, m_w);
    shown = &sortMode;
    EXPECT_EQ(sortMode.DoModal(), CSortDialog::kSort);
    EXPECT_TRUE(keptBox) << "records are kept sorted unless bit 0 says otherwise";
    EXPECT_EQ(spec.GetOptions() & 1u, 1u);
    EXPECT_EQ(icons, (std::vector<int> { 1, 2, 3 })) << "ascending, descending, custom";
    ASSERT_EQ(spec.GetEntryCount(), 3u);
    EXPECT_EQ(spec.GetEntries()[2].order, Vireo::DBSortSpec::kByValueList);
    EXPECT_EQ(spec.GetEntries()[2].valueList, schema.GetValueListCatalog().FindByName(u"Service Codes").GetSerialKeyValue());

    // An order the engine refuses (a container, error 500) does not sort:
    // the dialog stays until it is cancelled.
    Vireo::DBSortSpec refused;
    refused.AddEntry({ schema.FindField(schema.FindTable(u"Patients"), u"Photo") });
    const uint64_t patients = schema.FindTableAlias(u"Patients");
    ASSERT_NE(patients, 0u);
    bool openAfterSort = false;
    Answer([&](NSWindow& w) {
        Click(w, CSortDialog::kSort);
        openAfterSort = w.isVisible();
        Click(w, CSortDialog::kCancel);
    });
    EXPECT_EQ(CSortDialog(*m_fu, patients, refused, 0, nullptr).DoModal(), CSortDialog::kCancel);
    EXPECT_TRUE(openAfterSort);

    const Vireo::DBSortSpec before = spec;
    Answer([&](NSWindow& w) {
        okShown = Shown(w, CSortDialog::kOK) && Enabled(w, CSortDialog::kOK);
        sortShown = Shown(w, CSortDialog::kSort) || Shown(w, CSortDialog::kUnsort);
        boxShown = Shown(w, CSortDialog::kKeepSorted);
        Click(w, CSortDialog::kClearAll);
        Click(w, CSortDialog::kCancel);
    });
    CSortDialog okMode(*m_fu, alias, spec,
        CSortDialog::kOKMode | CSortDialog::kHideKeepSorted | CSortDialog::kHideTablePopup, nullptr);
    EXPECT_EQ(okMode.DoModal(), CSortDialog::kCancel);
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(sortShown);
    EXPECT_FALSE(boxShown);
    ASSERT_EQ(spec.GetEntryCount(), before.GetEntryCount()) << "Cancel restores the levels";
    for (size_t i = 0; i < spec.GetEntryCount(); ++i)
        EXPECT_EQ(spec.GetEntries()[i].field, before.GetEntries()[i].field);
    EXPECT_EQ(spec.GetOptions(), before.GetOptions());
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

// On a layout that shows related fields the dialog opens on the layout's
// fields, own table first; the related ones are sorted on as well, the
// summary is not, and the pop-up goes on with the tables.
TEST_F(SortDialogTest, TheLayoutItemListsTheLayoutsFieldsAndTheRelatedOnesSortToo)
{
    ASSERT_FALSE(Run({ Named(RB::kStepGoToLayout, "Appointments by Patient") }));
    Vireo::DBSortSpec spec;
    std::vector<std::string> items, layoutRows, order, tableRows, again;
    Answer([&](NSWindow& w) {
        auto* popup = NSDynamicCast<NSPopUpButton>(Control(w, CSortDialog::kTablePopup));
        ASSERT_TRUE(popup);
        for (NSInteger i = 0; i < popup->numberOfItems(); ++i)
            items.push_back(popup->itemAtIndex(i)->title);
        layoutRows = Rows(w, CSortDialog::kSourceList);
        for (const char* name : { "Patients::LastName", "ServiceCode", "TotalUnits", "Diagnosis" }) {
            Pick(w, CSortDialog::kSourceList, name);
            Click(w, CSortDialog::kMoveClear);
        }
        order = Rows(w, CSortDialog::kSortList);
        Choose(w, CSortDialog::kTablePopup, "Appointments (current table)");
        tableRows = Rows(w, CSortDialog::kSourceList);
        Choose(w, CSortDialog::kTablePopup, "Current Layout (“Appointments by Patient”)");
        again = Rows(w, CSortDialog::kSourceList);
        Click(w, CSortDialog::kCancel);
    });
    CSortDialog dialog(*m_fu, Proxy().GetAlias(), spec, CSortDialog::kOfferLayoutFields, m_w);
    EXPECT_EQ(dialog.DoModal(), CSortDialog::kCancel);
    EXPECT_EQ(items, (std::vector<std::string> { "Current Layout (“Appointments by Patient”)",
                         "Appointments (current table)", "", "Related Tables", "Invoices", "Patients", "Therapists",
                         "Unrelated Tables", "<none>" }));
    const std::vector<std::string> layoutFields { "AppointmentCount", "Date", "Diagnosis", "Method", "Quantity",
        "ServiceCode", "Time", "TotalUnits", "Patients::FirstName", "Patients::LastName" };
    EXPECT_EQ(layoutRows, layoutFields);
    EXPECT_EQ(order, (std::vector<std::string> { "Patients::LastName", "ServiceCode", "Diagnosis" }))
        << "the summary is not added";
    EXPECT_EQ(tableRows, (std::vector<std::string> { "Id", "PatientId", "TherapistId", "Date", "Time", "ServiceCode",
                             "Quantity", "Method", "Diagnosis", "TransferStatus", "AppointmentCount", "TotalUnits" }));
    EXPECT_EQ(again, layoutFields);
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

// Go to Record with dialog starts on the calculated number; the window's
// Go to Record asks for the number and Exclude Several Records for how many.
TEST_F(SortDialogTest, GoToRecordAndOmitMultipleAskForTheirNumbers)
{
    const int64_t count = m_w->GetRowSet()->GetRowCount();
    ASSERT_GT(count, 5);
    std::string proposed;
    Answer([&](NSWindow& w) {
        proposed = Text(w, CSpecifyRecordNumberDlog::kNumberEdit);
        Type(w, CSpecifyRecordNumberDlog::kNumberEdit, "4");
        Click(w, 1);
    });
    ASSERT_FALSE(Run({ Step(RB::kStepGoToRecord, 5, { u"1", u"1 + 1" }) }));
    EXPECT_EQ(proposed, "2");
    EXPECT_EQ(m_w->GetCursor(), 3);

    Answer([](NSWindow& w) { Click(w, 2); });
    EXPECT_EQ(Run({ Step(RB::kStepGoToRecord, 5, { u"1", u"1" }) }).Code(), 1);
    EXPECT_EQ(m_w->GetCursor(), 3) << "cancelled, the record stays";
    Vireo::TNScriptStep silent = Step(RB::kStepGoToRecord, 5, { u"1", u"1" });
    silent.optionBits = Vireo::TNScriptStep::kWithoutDialog;
    ASSERT_FALSE(Run({ silent }));
    EXPECT_EQ(m_w->GetCursor(), 0);
    EXPECT_EQ(NSModalAnswers::count(), 0u);

    std::string range;
    Answer([&](NSWindow& w) {
        range = Text(w, CSpecifyRecordNumberDlog::kRangeText);
        Type(w, CSpecifyRecordNumberDlog::kNumberEdit, "5");
        Click(w, 1);
    });
    m_w->DoGotoSpecifyRecord();
    EXPECT_EQ(range, "(1 to " + std::to_string(count) + ")");
    EXPECT_EQ(m_w->GetCursor(), 4);

    Answer([](NSWindow& w) {
        Type(w, CSpecifyRecordNumberDlog::kNumberEdit, "2");
        Click(w, 1);
    });
    ASSERT_FALSE(m_w->GetDataEntryModel().OmitMultiple());
    EXPECT_EQ(m_w->GetRowSet()->GetRowCount(), count - 2);
    Answer([](NSWindow& w) { Click(w, 2); });
    EXPECT_EQ(m_w->GetDataEntryModel().OmitMultiple().Code(), 1);
    EXPECT_EQ(m_w->GetRowSet()->GetRowCount(), count - 2) << "cancelled, nothing omitted";
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

// Open URL hands the address to an opener that records its arguments.
class OpenURLStepTest : public ShowCustomDialogTest {
protected:
    void SetUp() override
    {
        ShowCustomDialogTest::SetUp();
        m_opener = m_dir / "opener.sh";
        m_log = m_dir / "opened.txt";
        std::ofstream(m_opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << m_log.string()
                                << "'; done\n";
        std::filesystem::permissions(m_opener, std::filesystem::perms::owner_all);
        m_saved = XURLGetOpener();
        XURLSetOpener(m_opener.string());
    }
    void TearDown() override
    {
        XURLSetOpener(m_saved);
        NSModalAnswers::clear();
        ShowCustomDialogTest::TearDown();
    }
    std::string Opened()
    {
        std::string text = ReadAll(m_log);
        std::filesystem::remove(m_log);
        return text;
    }

    std::filesystem::path m_opener, m_log;
    std::string m_saved;
};

TEST_F(OpenURLStepTest, WebAddressesOpenAsOneArgumentOthersOnlyWhenConfirmed)
{
    enum Asked { kNoDialog, kEditAndOK, kCancelDialog, kRefuseAlert };
    const struct {
        const char* what;
        const char* formula;
        Asked asked;
        int code;
        const char* opened;
    } cases[] = {
        { "a web address opens directly", "\"https://example.org/a b; rm x\"", kNoDialog, 0,
            "https://example.org/a%20b;%20rm%20x\n" },
        { "an address without a scheme is a web address", "\"www.example.org\"", kNoDialog, 0, "http://www.example.org\n" },
        { "mail opens directly", "\"mailto:a@example.org\"", kNoDialog, 0, "mailto:a@example.org\n" },
        { "a file address asks, and the user refuses", "\"file:///etc/passwd\"", kRefuseAlert, 1, "" },
        { "the dialog lets the user change the address", "\"https://example.org/\"", kEditAndOK, 0,
            "https://changed.example.org/\n" },
        { "Cancel in the dialog opens nothing", "\"https://example.org/\"", kCancelDialog, 1, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vireo::TNScriptStep step = Calc(ScriptRuntime::kOpenURLStep, c.formula);
        if (c.asked == kNoDialog || c.asked == kRefuseAlert)
            step.optionBits |= Vireo::TNScriptStep::kWithoutDialog;
        std::string shown;
        if (c.asked == kRefuseAlert)
            NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
        if (c.asked == kEditAndOK || c.asked == kCancelDialog)
            Answer([&](NSWindow& w) {
                shown = w.title() + " " + Text(w, COpenURLDlog::kURLEdit);
                if (c.asked == kEditAndOK)
                    Type(w, COpenURLDlog::kURLEdit, "https://changed.example.org/");
                Click(w, c.asked == kEditAndOK ? 1 : 2);
            });
        EXPECT_EQ(Run({ step }).Code(), c.code);
        EXPECT_EQ(Opened(), c.opened);
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "asked exactly as expected";
        const bool dialog = c.asked == kEditAndOK || c.asked == kCancelDialog;
        EXPECT_EQ(shown, dialog ? "Open URL https://example.org/" : "");
    }

    // Asking for an address to insert, OK needs one.
    for (const char* given : { "", "h" }) {
        SCOPED_TRACE(given);
        Vireo::unistring url = Vireo::unistring::FromUTF8(given);
        std::string title;
        bool okEnabled = false;
        Answer([&](NSWindow& w) {
            title = w.title();
            okEnabled = NSDynamicCast<NSControl>(Control(w, 1))->isEnabled();
            Click(w, 2);
        });
        COpenURLDlog ask(url, false);
        TNError cancelled;
        EXPECT_EQ(ask.CallDoModal(cancelled), 2);
        EXPECT_EQ(cancelled.Code(), 1);
        EXPECT_EQ(title, "Insert Content of URL");
        EXPECT_EQ(okEnabled, *given != 0);
    }
}

// The engine's dialog hooks give back what the user confirmed, and 1 for
// Cancel.
TEST_F(OpenURLStepTest, TheEnginesDialogHooksAnswerWhatTheUserConfirmed)
{
    Vireo::unistring url = u"https://example.org/";
    Answer([](NSWindow& w) {
        Type(w, COpenURLDlog::kURLEdit, "https://example.org/report.pdf");
        Click(w, 1);
    });
    EXPECT_FALSE(m_rt->DoInsertFromURLUI(url));
    EXPECT_EQ(url, u"https://example.org/report.pdf");
    Answer([](NSWindow& w) { Click(w, 2); });
    EXPECT_EQ(m_rt->DoInsertFromURLUI(url).Code(), 1);

    Vireo::unistring old, fresh;
    std::string shownOld = "(not asked)";
    Answer([&](NSWindow& w) {
        shownOld = Text(w, CChangePasswordDlog::kOldEdit);
        Type(w, CChangePasswordDlog::kOldEdit, "old one");
        Type(w, CChangePasswordDlog::kNewEdit, "Tq7#vLm2pZ!x");
        Type(w, CChangePasswordDlog::kConfirmEdit, "Tq7#vLm2pZ!x");
        Click(w, 1);
    });
    EXPECT_FALSE(m_rt->DoChangePasswordUI(old, fresh));
    EXPECT_EQ(shownOld, "") << "no password is filled in";
    EXPECT_EQ(old, u"old one");
    EXPECT_EQ(fresh, u"Tq7#vLm2pZ!x");
    Answer([](NSWindow& w) { Click(w, 2); });
    EXPECT_EQ(m_rt->DoChangePasswordUI(old, fresh).Code(), 1);
    EXPECT_EQ(NSModalAnswers::count(), 0u);

    Vireo::unistring query;
    EXPECT_EQ(m_rt->DoExecuteSQLUI(query, nullptr).Code(), 3) << "no step is running";
}

namespace {

// Runs a program with its arguments and waits for it; its exit status.
int RunProgram(std::vector<std::string> args, int* stdinWrite = nullptr, pid_t* started = nullptr)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = { -1, -1 };
    if (stdinWrite) {
        // Close-on-exec, so that no later child holds this pipe open.
        if (pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    }
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (stdinWrite) {
        close(fds[0]);
        *stdinWrite = fds[1];
    }
    if (rc != 0)
        return -1;
    if (started) {
        *started = pid;
        return 0;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using Mail = Vireo::TNMailOptions;

// A loopback port nothing listens on.
std::string ClosedLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    if (fd >= 0)
        close(fd);
    return bound ? std::to_string(ntohs(address.sin_port)) : "1";
}

// A Send Mail step with its texts by slot.
Vireo::TNScriptStep MailStep(uint16_t route, const std::map<Vireo::Mail::MailCalculations, std::string>& texts)
{
    Vireo::TNScriptStep step(ScriptRuntime::kSendMailStep);
    step.option = route;
    for (const auto& [slot, formula] : texts)
        step.SetCalculation(uint16_t(Mail::kFirstSlotSetting + slot), { Vireo::unistring::FromUTF8(formula), {}, 0 });
    return step;
}

}

TEST(SendMailTest, RecipientListsAreSplitAtEverySeparatorAsTheyStand)
{
    const std::pair<const char16_t*, std::vector<std::u16string>> cases[] = {
        { u"a@x.org;b@y.org", { u"a@x.org", u"b@y.org" } },
        { u"a@x.org;", { u"a@x.org", u"" } },
        { u"", {} },
        { u"a\nb\rc", { u"a", u"b", u"c" } },
        { u"a\r\nb", { u"a", u"", u"b" } },
        { u" a ; b", { u" a ", u" b" } },
    };
    for (const auto& [list, expected] : cases) {
        ExternalEmailMessage message;
        IncorporateRecipientsListIntoMessage(message, ExternalEmailMessage::kCC, list);
        std::vector<std::u16string> got;
        for (const auto& r : message.GetRecipients()) {
            EXPECT_EQ(r.kind, ExternalEmailMessage::kCC);
            got.push_back(r.address.str());
        }
        EXPECT_EQ(got, expected) << Vireo::unistring(list).ToUTF8();
    }
    EXPECT_EQ(Vireo::CSendMailBase::SplitAddresses(u" a@x.org ;;\nb@y.org;"),
        (std::vector<std::string> { "a@x.org", "b@y.org" }));
}

// A stand-in mail application on the PATH that notes its arguments.
class ScriptMailClientTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        m_bin = m_dir / "bin";
        std::filesystem::create_directories(m_bin);
        // It notes its arguments, then stays open until the test lets it go
        // (or half a minute has passed), as a mail program the user writes in;
        // with the file "fail" it fails at once. xdg-mime names a handler of
        // mail addresses unless the file "nohandler" exists.
        const std::string argv = (m_dir / "argv").string();
        std::ofstream(m_bin / "xdg-mime") << "#!/bin/sh\n[ \"$*\" = 'query default x-scheme-handler/mailto' ] || exit 2\n"
                                          << "[ -e '" << (m_dir / "nohandler").string() << "' ] && exit 0\n"
                                          << "echo tn-mail.desktop\n";
        std::filesystem::permissions(m_bin / "xdg-mime", std::filesystem::perms::owner_all);
        std::ofstream(m_bin / "xdg-email") << "#!/bin/sh\n[ -e '" << (m_dir / "fail").string() << "' ] && exit 1\n"
                                           << "printf '%s\\n' \"$@\" > '" << argv << ".tmp'\nmv '" << argv
                                           << ".tmp' '" << argv << "'\nn=0\nwhile [ ! -e '" << (m_dir / "release").string()
                                           << "' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n+1)); done\ntouch '"
                                           << (m_dir / "ended").string() << "'\n";
        std::filesystem::permissions(m_bin / "xdg-email", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_path = path ? path : "";
        setenv("PATH", (m_bin.string() + ":" + m_path).c_str(), 1);
    }
    void TearDown() override
    {
        std::ofstream(m_dir / "release") << "";
        setenv("PATH", m_path.c_str(), 1);
        ScriptRuntimeTest::TearDown();
    }
    // Waits (for real, the mail program runs on its own) until the file
    // exists; false after a generous limit.
    static bool Appears(const std::filesystem::path& path)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(path)) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::filesystem::path m_bin;
    std::string m_path;
};

TEST_F(ScriptMailClientTest, TheMailApplicationGetsTheMessageAsOneAddress)
{
    using namespace Vireo::Mail;
    const std::filesystem::path attachment = m_dir / "notes.txt";
    std::ofstream(attachment) << "x";
    Vireo::TNScriptStep step = MailStep(Mail::kViaClient,
        { { kTo, "\"a@x.org; ;b&c@y.org\"" }, { kCC, "\"c@z.org\"" }, { kBCC, "\"d@z.org\"" },
            { kSubject, "\"Hi & bye?\"" }, { kMessage, "\"Dear \" & Upper ( \"sir\" )" } });
    // The attachment goes by its canonical path.
    std::filesystem::create_directories(m_dir / "sub");
    step.SetTextData(Mail::kAttachmentSetting,
        Vireo::unistring::FromUTF8("file:" + (m_dir / "sub" / ".." / "notes.txt").string()));
    ASSERT_FALSE(Run({ step }));
    ASSERT_TRUE(Appears(m_dir / "argv"));
    EXPECT_EQ(ReadAll(m_dir / "argv"),
        "--attach\n" + std::filesystem::canonical(attachment).string()
            + "\nmailto:a%40x.org,b%26c%40y.org?cc=c%40z.org&bcc=d%40z.org&subject=Hi%20%26%20bye%3F&body=Dear%20SIR\n")
        << "a recipient stays inside the address";
    EXPECT_FALSE(std::filesystem::exists(m_dir / "ended")) << "the step did not wait for the mail program";
    std::ofstream(m_dir / "release") << "";
    EXPECT_TRUE(Appears(m_dir / "ended"));
    std::filesystem::remove(m_dir / "release");

    // An attachment that is no existing file, and a desktop without a
    // handler of mail addresses, are said before anything starts.
    std::filesystem::remove(m_dir / "argv");
    const struct {
        const char* what;
        std::string attachment;
        bool handler;
    } refused[] = {
        { "a missing attachment", (m_dir / "gone.txt").string(), true },
        { "a folder", m_dir.path().string(), true },
        { "no mail handler", attachment.string(), false },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        if (!c.handler)
            std::ofstream(m_dir / "nohandler") << "";
        Vireo::TNScriptStep bad = MailStep(Mail::kViaClient, { { kTo, "\"a@x.org\"" } });
        bad.SetTextData(Mail::kAttachmentSetting, Vireo::unistring::FromUTF8("file:" + c.attachment));
        EXPECT_EQ(Run({ bad }).Code(), 3);
        EXPECT_FALSE(std::filesystem::exists(m_dir / "argv")) << "nothing ran";
        std::filesystem::remove(m_dir / "nohandler");
    }

    // A mail helper that fails at once.
    std::ofstream(m_dir / "fail") << "";
    EXPECT_EQ(Run({ MailStep(Mail::kViaClient, { { kTo, "\"a@x.org\"" } }) }).Code(), 3);
    std::filesystem::remove(m_dir / "fail");

    // What is no address is refused, as the server route refuses it.
    std::filesystem::remove(m_dir / "argv");
    for (const char* to : { "\"a@x.org;--attach\"", "\"a@x.org, b@y.org\"", "\"Ida <ida@x.org>\"" }) {
        SCOPED_TRACE(to);
        EXPECT_EQ(Run({ MailStep(Mail::kViaClient, { { kTo, to } }) }).Code(), Vireo::CSendMailBase::kErrNotSent);
        EXPECT_FALSE(std::filesystem::exists(m_dir / "argv"));
    }

    // Without a mail application.
    setenv("PATH", (m_dir / "nothing").string().c_str(), 1);
    EXPECT_EQ(Run({ MailStep(Mail::kViaClient, { { kTo, "\"a@x.org\"" } }) }).Code(), 3);
}

// The desktop's own route: a handler of web and mail addresses and of text
// files, registered with xdg-mime in the test's data and configuration
// folders, that xdg-open and xdg-email start; it notes each argument it
// gets on a line of its own.
class XdgHandlerTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* name : kEnvironment)
            if (const char* value = std::getenv(name))
                m_saved[name] = value;
        m_opener = XURLGetOpener();
        m_changed = true;
        for (const char* program : { "xdg-mime", "xdg-open", "xdg-email" })
            if (tn::test::CommandOutput(std::string("command -v ") + program).empty())
                GTEST_SKIP() << program << " is missing: xdg-utils is not installed";
        for (const char* name : kEnvironment)
            unsetenv(name);
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        // xdg-open asks the desktop's handlers only with a display named.
        setenv("DISPLAY", m_saved.count("DISPLAY") ? m_saved["DISPLAY"].c_str() : ":99", 1);
        const auto handler = m_dir / "handler.sh";
        std::ofstream(handler) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> '"
                               << (m_dir / "handled").string() << "'\n";
        std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
        std::filesystem::create_directories(m_dir / "data" / "applications");
        std::ofstream(m_dir / "data" / "applications" / "tn-test-handler.desktop")
            << "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" << handler.string()
            << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;text/plain;\nNoDisplay=true\n";
        ASSERT_EQ(RunProgram({ "xdg-mime", "default", "tn-test-handler.desktop", "x-scheme-handler/https",
                      "x-scheme-handler/mailto", "text/plain" }),
            0);
        XURLSetOpener("xdg-open");
    }
    void TearDown() override
    {
        if (m_changed) {
            XURLSetOpener(m_opener);
            for (const char* name : kEnvironment)
                if (m_saved.count(name))
                    setenv(name, m_saved[name].c_str(), 1);
                else
                    unsetenv(name);
        }
        NSModalAnswers::clear();
        ScriptRuntimeTest::TearDown();
    }
    // The arguments the handler got since the last call.
    std::string Handled()
    {
        std::string text = ReadAll(m_dir / "handled");
        std::filesystem::remove(m_dir / "handled");
        return text;
    }

    // What chooses the desktop and its handlers.
    static constexpr const char* kEnvironment[] = { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP", "DISPLAY",
        "BROWSER", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "DESKTOP_SESSION" };
    std::map<std::string, std::string> m_saved;
    std::string m_opener;
    bool m_changed = false;
};

TEST_F(XdgHandlerTest, OpenURLAndSendMailReachTheDesktopsHandlerAsOneArgument)
{
    using namespace Vireo::Mail;
    const auto open = [&](const std::string& formula) {
        Vireo::TNScriptStep step = Calc(ScriptRuntime::kOpenURLStep, formula.c_str());
        step.optionBits |= Vireo::TNScriptStep::kWithoutDialog;
        return Run({ step }).Code();
    };
    ASSERT_EQ(open("\"https://example.org/a b;c?q=1&r=$(id)`x`\""), 0);
    EXPECT_EQ(Handled(), "[https://example.org/a%20b;c?q=1&r=$(id)%60x%60]\n");

    // A file address asks first: refused, nothing opens; confirmed, the
    // text file's handler gets the file.
    const auto note = m_dir / "note.txt";
    std::ofstream(note) << "Termin am Montag\n";
    NSModalAnswers::push({ NSAlertSecondButtonReturn, 0, nullptr });
    EXPECT_EQ(open("\"file://" + note.string() + "\""), 1);
    EXPECT_EQ(Handled(), "");
    NSModalAnswers::push({ NSAlertFirstButtonReturn, 0, nullptr });
    EXPECT_EQ(open("\"file://" + note.string() + "\""), 0);
    EXPECT_EQ(Handled(), "[" + note.string() + "]\n");
    EXPECT_EQ(NSModalAnswers::count(), 0u);

    // The mail application gets one address: the recipients split and
    // trimmed, the subject on one line, the attachment named in it.
    Vireo::TNScriptStep mail = MailStep(Mail::kViaClient,
        { { kTo, "\" a@x.org ; b@y.org;\"" }, { kCC, "\"¶c@z.org\"" }, { kSubject, "\"Hi¶there\"" },
            { kMessage, "\"Line 1¶Line 2\"" } });
    mail.SetTextData(Mail::kAttachmentSetting, Vireo::unistring::FromUTF8("file:" + note.string()));
    ASSERT_FALSE(Run({ mail }));
    // The mail program runs on its own: its handler's one line is waited for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(m_dir / "handled").find('\n') == std::string::npos && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string handled = Handled();
    const std::string address = "[mailto:a%40x.org,b%40y.org?cc=c%40z.org&subject=Hi%20there&body=Line%201%0DLine%202&attach=";
    EXPECT_EQ(handled.substr(0, address.size()), address) << handled;
    EXPECT_EQ(handled.find('\n'), handled.size() - 1) << "one argument";
    EXPECT_EQ(handled.substr(handled.size() - 10), "note.txt]\n");
}

// A mail server on loopback that takes mail only over TLS and after a login.
class ScriptSMTPTest : public ScriptRuntimeTest {
protected:
    void SetUp() override
    {
        ScriptRuntimeTest::SetUp();
        if (HasFatalFailure())
            return;
        m_out = m_dir / "mail";
        const std::string cert = (m_dir / "cert.pem").string(), key = (m_dir / "key.pem").string();
        ASSERT_EQ(RunProgram({ "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                      "-days", "2", "-subj", "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost" }),
            0);
        m_cert = cert;
        m_key = key;
        m_port = StartServer(m_out, false);
        ASSERT_FALSE(m_port.empty()) << "the mail server did not start";
        Vireo::CSendMailBase::SetTrustedCertificates(m_cert);
    }
    void TearDown() override
    {
        Vireo::CSendMailBase::SetTrustedCertificates({});
        for (const auto& [input, pid] : m_servers) {
            close(input);
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        ScriptRuntimeTest::TearDown();
    }
    // Starts a server writing into the folder, over TLS or (plain) without
    // any; its port, empty when it did not start.
    std::string StartServer(const std::filesystem::path& out, bool plain)
    {
        std::filesystem::create_directories(out);
        std::vector<std::string> args = { "/usr/bin/python3", TN_SMTP_SERVER, m_cert, m_key, "clinic", "s3cret!", out.string() };
        if (plain)
            args.push_back("plain");
        int input = -1;
        pid_t pid = 0;
        if (RunProgram(args, &input, &pid) != 0)
            return {};
        m_servers.emplace_back(input, pid);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(out / "port") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::filesystem::exists(out / "port") ? ReadAll(out / "port") : std::string();
    }
    Vireo::TNScriptStep Send(std::map<Vireo::Mail::MailCalculations, std::string> texts, uint8_t encryption = Mail::kStartTLS)
    {
        using namespace Vireo::Mail;
        texts.emplace(kSenderName, "\"Praxis Desk\"");
        texts.emplace(kSenderAddress, "\"desk@praxis.test\"");
        texts.emplace(kServer, "\"127.0.0.1\"");
        texts.emplace(kPort, "\"" + m_port + "\"");
        texts.emplace(kAccount, "\"clinic\"");
        texts.emplace(kPassword, "\"s3cret!\"");
        Vireo::TNScriptStep step = MailStep(Mail::kViaSMTP, texts);
        step.SetNumericData(Mail::kAuthenticationSetting, Mail::kPlainAuthentication);
        step.SetNumericData(Mail::kEncryptionSetting, encryption);
        return step;
    }
    std::string Logins() { return ReadAll(m_out / "logins"); }

    std::filesystem::path m_out;
    std::string m_cert, m_key, m_port;
    // Each server's standard input and process.
    std::vector<std::pair<int, pid_t>> m_servers;
};

TEST_F(ScriptSMTPTest, AMessageGoesOutOverAVerifiedEncryptedConnection)
{
    using namespace Vireo::Mail;
    std::ofstream(m_dir / "Befund.txt") << "Blutbild ohne Befund";
    Vireo::TNScriptStep step = Send({ { kTo, "\"ann@x.test; bob@y.test\"" }, { kBCC, "\"eve@z.test\"" },
        { kSubject, "\"Termin am Montag\"" }, { kMessage, "\"Bis bald¶Ihre Praxis\"" } });
    step.SetTextData(Mail::kAttachmentSetting, u"file:Befund.txt");
    ASSERT_FALSE(Run({ step }));
    const std::string message = ReadAll(m_out / "message-1.eml");
    // The attachment, from the database file's folder, in base64.
    EXPECT_NE(message.find("Content-Disposition: attachment; filename=\"Befund.txt\"\r\n\r\nQmx1dGJpbGQgb2huZSBCZWZ1bmQ=\r\n"),
        std::string::npos);
    EXPECT_NE(message.find("Subject: Termin am Montag\r\n"), std::string::npos) << message;
    EXPECT_NE(message.find("To: ann@x.test, bob@y.test\r\n"), std::string::npos);
    EXPECT_NE(message.find("From: \"Praxis Desk\" <desk@praxis.test>\r\n"), std::string::npos);
    EXPECT_EQ(message.find("eve@z.test"), std::string::npos) << "a blind copy is not in the message";
    // "Bis bald\r\nIhre Praxis" in base64.
    EXPECT_NE(message.find("QmlzIGJhbGQNCklocmUgUHJheGlz"), std::string::npos);
    EXPECT_EQ(ReadAll(m_out / "message-1.rcpt"), "ann@x.test\nbob@y.test\neve@z.test");
    EXPECT_EQ(Logins(), "clinic tls ok\n");
    EXPECT_EQ(ReadAll(m_out / "logins").find("s3cret"), std::string::npos);
}

TEST_F(ScriptSMTPTest, WhatTheServerOrTheDataRefusesSendsNothing)
{
    using namespace Vireo::Mail;
    struct Case {
        const char* what;
        std::map<MailCalculations, std::string> texts;
        uint8_t encryption;
        int16_t error;
        const char* logins;
    };
    const Case cases[] = {
        { "a wrong password", { { kTo, "\"ann@x.test\"" }, { kPassword, "\"guess\"" } }, Mail::kStartTLS, 1501,
            "clinic tls refused\n" },
        { "a password without encryption", { { kTo, "\"ann@x.test\"" } }, Mail::kNoEncryption, 1504, "" },
        { "no recipient", { { kTo, "\"\"" } }, Mail::kStartTLS, 1506, "" },
        { "an address with a line break", { { kTo, "\"ann@x.test¶Bcc: eve@z.test\"" } }, Mail::kStartTLS, 1506, "" },
        { "a server nobody answers", { { kTo, "\"ann@x.test\"" }, { kPort, "\"" + ClosedLoopbackPort() + "\"" } },
            Mail::kStartTLS, Vireo::CSendMailBase::kErrConnectionRefused, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_out / "logins");
        EXPECT_EQ(Run({ Send(c.texts, c.encryption) }).Code(), c.error);
        EXPECT_EQ(Logins(), c.logins);
        EXPECT_FALSE(std::filesystem::exists(m_out / "message-1.eml"));
    }
    // A subject cannot add header lines.
    ASSERT_FALSE(Run({ Send({ { kTo, "\"ann@x.test\"" }, { kSubject, "\"Hi¶Bcc: eve@z.test\"" } }) }));
    const std::string message = ReadAll(m_out / "message-1.eml");
    EXPECT_NE(message.find("Subject: Hi Bcc: eve@z.test\r\n"), std::string::npos) << message;
    EXPECT_EQ(ReadAll(m_out / "message-1.rcpt"), "ann@x.test");
}

// A server that offers no TLS never gets the password: whichever
// encryption the options ask for, the send ends before any login. Without
// an account the same server takes the mail.
TEST_F(ScriptSMTPTest, AServerWithoutTLSNeverGetsThePassword)
{
    using namespace Vireo::Mail;
    const auto plain = m_dir / "plain";
    const std::string port = StartServer(plain, true);
    ASSERT_FALSE(port.empty()) << "the mail server did not start";
    for (uint8_t encryption : { Mail::kStartTLS, Mail::kSSL }) {
        SCOPED_TRACE(int(encryption));
        EXPECT_EQ(Run({ Send({ { kTo, "\"ann@x.test\"" }, { kPort, "\"" + port + "\"" } }, encryption) }).Code(),
            Vireo::CSendMailBase::kErrNoSecureConnection);
    }
    EXPECT_EQ(ReadAll(plain / "logins"), "") << "no login reached the server";
    EXPECT_FALSE(std::filesystem::exists(plain / "message-1.eml"));

    Vireo::TNScriptStep anonymous = Send({ { kTo, "\"ann@x.test\"" }, { kPort, "\"" + port + "\"" } }, Mail::kNoEncryption);
    anonymous.SetNumericData(Mail::kAuthenticationSetting, Mail::kNoAuthentication);
    ASSERT_FALSE(Run({ anonymous }));
    EXPECT_EQ(ReadAll(plain / "message-1.rcpt"), "ann@x.test");
    EXPECT_EQ(ReadAll(plain / "logins"), "");
}

// With the send mode every record of the found set gets a message of its
// own, its texts evaluated on that record and addressed to it alone.
TEST_F(ScriptSMTPTest, TheSendModeSendsOneMessageForEachRecordOfTheFoundSet)
{
    using namespace Vireo::Mail;
    ASSERT_FALSE(m_w->GotoRecord(1));
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(m_w->GetDataEntryModel().OmitRecord());
    ASSERT_FALSE(m_w->GetDataEntryModel().FindOmittedRecords());
    ASSERT_EQ(m_w->GetRowSet()->GetRowCount(), 3);
    ASSERT_GT(Proxy().GetRowCount(), 3);

    Vireo::TNMailOptions options;
    options.sendViaSMTP = options.sendMode = true;
    options.authentication = Mail::kPlainAuthentication;
    options.encryption = Mail::kStartTLS;
    const std::pair<MailCalculations, std::string> texts[] = { { kTo, "\"p\" & Id & \"@praxis.test\"" },
        { kSubject, "\"Ihr Termin, \" & FirstName" }, { kSenderAddress, "\"desk@praxis.test\"" },
        { kServer, "\"127.0.0.1\"" }, { kPort, "\"" + m_port + "\"" }, { kAccount, "\"clinic\"" },
        { kPassword, "\"s3cret!\"" } };
    const uint64_t table = Proxy().GetAlias();
    for (const auto& [slot, formula] : texts) {
        options.SetText(slot, Vireo::unistring::FromUTF8(formula));
        options.SetContextKey(slot, Vireo::HBSerialKey<5>(table));
    }
    CTNSendMail sender(nullptr);
    ASSERT_FALSE(sender.SendFromOptions(options, *m_w));

    const auto field = [&](uint64_t rid, const char16_t* name) {
        Vireo::DBData value;
        EXPECT_FALSE(Proxy().GetField(rid, m_fu->GetSchema().FindField(Proxy().GetTable(), name), 1, value));
        return value.GetAsText().ToUTF8();
    };
    for (int64_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const uint64_t rid = m_w->GetRowSet()->GetRowAt(i);
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(ReadAll(m_out / ("message-" + n + ".rcpt")), "p" + field(rid, u"Id") + "@praxis.test");
        EXPECT_NE(ReadAll(m_out / ("message-" + n + ".eml")).find("Subject: Ihr Termin, " + field(rid, u"FirstName") + "\r\n"),
            std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(m_out / "message-4.eml"));
    EXPECT_EQ(Logins(), "clinic tls ok\nclinic tls ok\nclinic tls ok\n");
}

// A certificate nobody vouches for is put to the user with the server's
// name; the mail goes out only when the user accepts it, an answer counts
// for that send alone unless the user chose to always trust it, and no
// login reaches the server before the answer.
TEST_F(ScriptSMTPTest, AnUnverifiedCertificateIsUsedOnlyWhenTheUserAcceptsIt)
{
    using namespace Vireo::Mail;
    Vireo::CSendMailBase::SetTrustedCertificates({});
    CertInfo::ForgetAcceptedCertificates();
    int asked = 0;
    std::string message;
    // The alert's next run: the check box first when always, then the button.
    const auto answer = [&](NSInteger button, bool always = false) {
        NSModalAnswers::push({ button, 0, [&, button, always](NSWindow* w) {
                                  ++asked;
                                  auto* text = NSDynamicCast<NSControl>(tn::test::DialogControl(*w, 100));
                                  message = text ? text->stringValue() : "";
                                  if (always)
                                      CocoaPerformClick(tn::test::DialogControl(*w, 102));
                                  CocoaPerformClick(tn::test::DialogControl(*w, button));
                              } });
    };
    const auto send = [&] { return Run({ Send({ { kTo, "\"ann@x.test\"" } }) }); };
    const auto sent = [&](int n) { return std::filesystem::exists(m_out / ("message-" + std::to_string(n) + ".eml")); };

    answer(2);
    EXPECT_EQ(send().Code(), 1503) << "refused, the certificate is not used";
    EXPECT_EQ(asked, 1);
    EXPECT_NE(message.find("127.0.0.1"), std::string::npos) << message;
    EXPECT_EQ(Logins(), "") << "no login before the answer";
    EXPECT_FALSE(sent(1));

    answer(1);
    EXPECT_FALSE(send());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(sent(1));
    EXPECT_EQ(Logins(), "clinic tls ok\n");

    // Accepted once is not accepted for good.
    answer(2);
    EXPECT_EQ(send().Code(), 1503);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(sent(2));

    // Always trusted, the next send asks nothing (the answer kept for it stays).
    answer(1, true);
    EXPECT_FALSE(send());
    EXPECT_TRUE(sent(2));
    answer(2);
    EXPECT_FALSE(send());
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(sent(3));
    EXPECT_EQ(NSModalAnswers::count(), 1u);
    NSModalAnswers::clear();
    CertInfo::ForgetAcceptedCertificates();
}

// Sent with a task, the upload reports its progress and a stop ends it.
TEST_F(ScriptSMTPTest, ASendWithATaskReportsProgressAndStopsWhenCancelled)
{
    using namespace Vireo::Mail;
    auto options = [this](Vireo::TNMailOptions& o) {
        o.sendViaSMTP = true;
        o.authentication = Vireo::TNMailOptions::kPlainAuthentication;
        o.encryption = Vireo::TNMailOptions::kStartTLS;
        const std::pair<MailCalculations, const char*> texts[] = { { kTo, "ann@x.test" }, { kSenderAddress, "desk@praxis.test" },
            { kServer, "127.0.0.1" }, { kAccount, "clinic" }, { kPassword, "s3cret!" }, { kSubject, "Befund" },
            { kMessage, "Anbei" } };
        for (const auto& [slot, text] : texts)
            o.SetText(slot, Vireo::unistring::FromUTF8(text));
        o.SetText(kPort, Vireo::unistring::FromUTF8(m_port));
    };
    Vireo::TaskHandler handler;
    int64_t reported = 0;
    {
        Vireo::Task task(&handler, 1291, true);
        task.Begin();
        Vireo::TNMailOptions mail;
        options(mail);
        Vireo::CSendMailBase sender(nullptr);
        ASSERT_FALSE(sender.SendMailViaSMTP(mail, &task));
        reported = task.GetCurrentValue();
        EXPECT_GT(task.GetMaximum(), 0);
    }
    EXPECT_GT(reported, 0) << "the upload stepped the task";
    EXPECT_TRUE(std::filesystem::exists(m_out / "message-1.eml"));

    handler.Cancel();
    Vireo::Task stopped(&handler, 1291, true);
    stopped.Begin();
    Vireo::TNMailOptions mail;
    options(mail);
    Vireo::CSendMailBase sender(nullptr);
    EXPECT_EQ(sender.SendMailViaSMTP(mail, &stopped).Code(), Vireo::CSendMailBase::kErrCancelled);
    EXPECT_FALSE(std::filesystem::exists(m_out / "message-2.eml")) << "nothing more was sent";
}

// The Send Mail command: its dialog and the SMTP options set the mail, which
// goes out evaluated on the current record; the options are kept in the
// file (the password in the keyring). A refused login is reported and the
// options stay as they were set.
TEST_F(ScriptSMTPTest, TheSendMailCommandSendsWhatItsDialogsSet)
{
    Vireo::PasswordKeychain::SetBackend(Vireo::PasswordKeychain::MakeMemoryBackend());
    const auto type = [](NSWindow& w, int tag, const std::string& text) {
        NSDynamicCast<NSTextField>(tn::test::DialogControl(w, tag))->setStringValue(text);
    };
    const auto send = [&](const std::string& password) {
        NSModalAnswers::clear();
        NSModalAnswers::push({ 1, 0, [&](NSWindow* w) {
                                  using M = TNSendMailControllerMac;
                                  type(*w, M::kFirstTextTag, "\"p\" & Id & \"@praxis.test\"");
                                  type(*w, M::kFirstTextTag + 3, "\"Ihr Termin, \" & FirstName");
                                  NSModalAnswers::push({ 1, 0, [&](NSWindow* smtp) {
                                                            using S = TNSMTPOptionsControllerMac;
                                                            type(*smtp, S::kFirstTextTag + 1, "\"desk@praxis.test\"");
                                                            type(*smtp, S::kFirstTextTag + 3, "\"127.0.0.1\"");
                                                            type(*smtp, S::kFirstTextTag + 4, m_port);
                                                            tn::test::DialogChoose(*smtp, S::kAuthenticationTag, 1);
                                                            type(*smtp, S::kFirstTextTag + 5, "\"clinic\"");
                                                            type(*smtp, S::kFirstTextTag + 6, "\"" + password + "\"");
                                                            tn::test::DialogChoose(*smtp, S::kEncryptionTag, 2);
                                                            CocoaPerformClick(tn::test::DialogControl(*smtp, 1));
                                                        } });
                                  tn::test::DialogChoose(*w, M::kSendViaTag, 1);
                                  CocoaPerformClick(tn::test::DialogControl(*w, 1));
                              } });
        return DoSendMailCommand(*m_w);
    };
    ASSERT_FALSE(send("s3cret!"));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
    EXPECT_EQ(ReadAll(m_out / "message-1.rcpt"), "p1@praxis.test");
    EXPECT_NE(ReadAll(m_out / "message-1.eml").find("Subject: Ihr Termin, Anna\r\n"), std::string::npos);
    EXPECT_EQ(Logins(), "clinic tls ok\n");
    std::vector<uint8_t> record;
    ASSERT_FALSE(m_fu->GetHBFile().Get(Vireo::KLocalToFile + Vireo::KMessage, record));
    EXPECT_EQ(std::string(record.begin(), record.end()).find("s3cret"), std::string::npos);

    std::filesystem::remove(m_out / "logins");
    std::filesystem::remove(m_out / "message-1.eml");
    EXPECT_EQ(send("guess").Code(), Vireo::CSendMailBase::kErrLoginRefused);
    EXPECT_EQ(Logins(), "clinic tls refused\n");
    EXPECT_FALSE(std::filesystem::exists(m_out / "message-1.eml"));
    Vireo::TNMailOptions kept;
    ASSERT_FALSE(kept.LoadSettings(*m_fu, Vireo::KNull));
    EXPECT_EQ(kept.GetText(Vireo::Mail::kPassword).ToUTF8(), "\"guess\"") << "what was set is kept";
    EXPECT_EQ(kept.GetText(Vireo::Mail::kServer).ToUTF8(), "\"127.0.0.1\"");
    Vireo::PasswordKeychain::SetBackend(nullptr);
}

// The export step writes a workbook with the sheet and properties its
// options calculate, without the names row when they say so.
TEST_F(ScriptRuntimeTest, TheExportStepWritesAWorkbookAsItsOptionsSay)
{
    using X = CExcelExportOptionsVovozeVidid;
    IMPEXP_Install();
    ASSERT_FALSE(m_w->GotoLayout(3));
    Vireo::TNScriptStep step(36);
    step.optionBits = Vireo::TNScriptStep::kWithoutDialog | X::kOptionsGiven;
    step.SetTextData(Vireo::TNScriptStep::kPathList, u"file:week.xlsx");
    step.SetTextData(8, u"ServiceCode, Quantity");
    const char16_t* formulas[] = { u"\"Week \" & (1 + 1)", u"\"Visits\"", u"", u"\"Ann\"" };
    for (uint16_t i = 0; i < 4; ++i)
        step.SetCalculation(uint16_t(X::kWorksheetSetting + i), { formulas[i], {}, 1 });
    for (const int64_t omit : { 1, 0 }) {
        SCOPED_TRACE(omit);
        step.SetNumericData(X::kOmitNamesSetting, omit);
        ASSERT_FALSE(Run({ step }));
        const std::string script = "import openpyxl, sys; wb = openpyxl.load_workbook(sys.argv[1]); ws = wb.active; "
                                   "print(wb.sheetnames, wb.properties.title, wb.properties.creator, ws.max_row); "
                                   "print(ws.cell(1, 1).value)";
        const std::string read = tn::test::CommandOutput(
            "/usr/bin/python3 -c \"" + script + "\" '" + (m_dir / "week.xlsx").string() + "'");
        const int64_t rows = m_w->GetRowSet()->GetRowCount() + (omit ? 0 : 1);
        const size_t line = read.find('\n');
        EXPECT_EQ(read.substr(0, line), "['Week 2'] Visits Ann " + std::to_string(rows));
        EXPECT_EQ(read.substr(line + 1) == "ServiceCode\n", !omit) << read;
    }
    for (int16_t id : { 35, 36, 143 })
        DSScriptRuntimeBase::SetStepHandler(id, nullptr);
}

namespace {

// count.xsl in the folder: the number of records an XML export holds, as text.
void WriteCountSheet(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "count.xsl") << R"X(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:r="urn:tablinum-nova:records">
  <xsl:output method="text"/>
  <xsl:template match="/r:records"><xsl:value-of select="count(r:record)"/></xsl:template>
</xsl:stylesheet>
)X";
}

}

// An XML export step goes through the style sheet its options name: the
// first existing file of its list, a location or a calculation's result,
// from the database file's folder. A sheet that cannot be had (missing, of
// another scheme than file, http or https, a web address nothing answers,
// or a file that is no style sheet) refuses the export and writes nothing.
TEST_F(ScriptRuntimeTest, TheExportStepAppliesTheStyleSheetItsXMLOptionsName)
{
    using Profile = Vireo::TNXMLExportProfile;
    IMPEXP_Install();
    ASSERT_FALSE(m_w->GotoLayout(3));
    WriteCountSheet(m_dir / "sheets");
    std::ofstream(m_dir / "sheets" / "broken.xsl") << "<xsl:stylesheet version=\"1.0\"";
    std::ofstream(m_dir / "sheets" / "note.xml") << "<?xml version=\"1.0\"?><note>count</note>";
    const std::string count = std::to_string(m_w->GetRowSet()->GetRowCount());
    const struct {
        const char* name;
        int16_t source;
        const char16_t* text;
        int16_t error;
    } cases[] = {
        { "the first file that exists", Profile::kFile, u"missing.xsl\rfile:sheets/count.xsl", 0 },
        { "a location", Profile::kLocation, u" file:sheets/count.xsl ", 0 },
        { "an absolute location", Profile::kLocation, u"", 0 },
        { "a calculation", Profile::kCalculation, u"\"sheets/\" & \"count.xsl\"", 0 },
        { "no file exists", Profile::kFile, u"missing.xsl", Vireo::TNExportManager::kBadStyleSheet },
        { "a web address nothing answers", Profile::kLocation, u"http://127.0.0.1:1/count.xsl",
            Vireo::TNExportManager::kBadStyleSheet },
        { "another scheme", Profile::kLocation, u"ftp://127.0.0.1/count.xsl", Vireo::TNExportManager::kBadStyleSheet },
        { "a calculation naming another scheme", Profile::kCalculation, u"\"smb://127.0.0.1/count.xsl\"",
            Vireo::TNExportManager::kBadStyleSheet },
        { "a file that is no XML", Profile::kFile, u"file:sheets/broken.xsl", Vireo::TNExportManager::kBadStyleSheet },
        { "an XML file that is no style sheet", Profile::kLocation, u"file:sheets/note.xml",
            Vireo::TNExportManager::kBadStyleSheet },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_dir / "out.xml");
        Profile profile;
        profile.styleSheetSource = c.source;
        const Vireo::unistring text = *c.text ? Vireo::unistring(c.text)
                                              : Vireo::unistring::FromUTF8((m_dir / "sheets" / "count.xsl").string());
        if (c.source == Profile::kFile)
            profile.styleSheetFiles = Vireo::TextToUniversalPathList(text);
        else if (c.source == Profile::kLocation)
            profile.locationText = text;
        else
            profile.calculation = text;
        Vireo::TNScriptStep step(36);
        step.optionBits = Vireo::TNScriptStep::kWithoutDialog;
        step.SetTextData(Vireo::TNScriptStep::kPathList, u"file:out.xml");
        IMPEXP_SetStepXMLExportProfile(step, profile);
        EXPECT_EQ(Run({ step }).Code(), c.error);
        if (c.error) {
            EXPECT_FALSE(std::filesystem::exists(m_dir / "out.xml"));
        } else {
            EXPECT_EQ(tn::test::CommandOutput("cat '" + (m_dir / "out.xml").string() + "'"), count);
        }
    }
    for (int16_t id : { 35, 36, 143 })
        DSScriptRuntimeBase::SetStepHandler(id, nullptr);
}

// With its dialog an XML export step asks for its options as the menu's
// export does: the stored calculation is solved and shown as the location
// it gives, and OK exports through it; Cancel writes nothing. The step
// keeps its own options either way.
TEST_F(ScriptRuntimeTest, AnXMLExportStepWithItsDialogShowsItsCalculationAsALocation)
{
    using Profile = Vireo::TNXMLExportProfile;
    using X = CXMLExportExecution;
    IMPEXP_Install();
    ASSERT_FALSE(m_w->GotoLayout(3));
    WriteCountSheet(m_dir / "sheets");
    Profile profile;
    profile.styleSheetSource = Profile::kCalculation;
    profile.calculation = u"\"sheets/\" & \"count.xsl\"";
    Vireo::TNScriptStep step(36);
    step.SetTextData(Vireo::TNScriptStep::kPathList, u"file:out.xml");
    IMPEXP_SetStepXMLExportProfile(step, profile);
    for (NSInteger button : { 2, 1 }) {
        SCOPED_TRACE(button);
        NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  NSDynamicCast<NSSavePanel>(w)->setURL(m_dir / "out.xml");
                              } });
        std::string location;
        bool asLocation = false;
        NSModalAnswers::push({ NSModalResponseStop, 0, [&](NSWindow* w) {
                                  ASSERT_NE(w, nullptr);
                                  location = NSDynamicCast<NSTextField>(tn::test::DialogControl(*w, X::kLocation))->stringValue();
                                  asLocation = NSDynamicCast<NSButton>(tn::test::DialogControl(*w, X::kUseXSL))->state() != 0
                                      && NSDynamicCast<NSButton>(tn::test::DialogControl(*w, X::kFromLocation))->state() != 0;
                                  CocoaPerformClick(tn::test::DialogControl(*w, button));
                              } });
        EXPECT_EQ(Run({ step }).Code(), button == 1 ? 0 : 1);
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(location, "sheets/count.xsl");
        EXPECT_TRUE(asLocation);
        if (button == 1) {
            EXPECT_EQ(tn::test::CommandOutput("cat '" + (m_dir / "out.xml").string() + "'"),
                std::to_string(m_w->GetRowSet()->GetRowCount()));
        } else {
            EXPECT_FALSE(std::filesystem::exists(m_dir / "out.xml"));
        }
        EXPECT_EQ(IMPEXP_GetStepXMLExportProfile(step).styleSheetSource, Profile::kCalculation);
    }
    for (int16_t id : { 35, 36, 143 })
        DSScriptRuntimeBase::SetStepHandler(id, nullptr);
}

// Save a Copy writes the window's file to the first usable path the step
// names, in the step's kind; the copy passes the sqlite3 tool's integrity
// check and opens with every patient. The file itself, only missing
// folders and no file named at all are refused, and nothing is written.
TEST_F(ScriptRuntimeTest, SaveACopyWritesTheFileToThePathTheStepNames)
{
    auto saveCopy = [](uint16_t option, const char16_t* paths) {
        Vireo::TNScriptStep step = Step(ScriptRuntime::kSaveACopyStep, option);
        step.SetTextData(ScriptRuntime::kPathList, paths);
        return step;
    };
    const uint64_t patients = m_fu->GetSchema().FindTableAlias(u"Patients");
    const int64_t count = Vireo::DBTableProxy(*m_fu, patients).GetRowCount();
    ASSERT_GT(count, 0);
    struct Copy {
        uint16_t option;
        const char16_t* paths;
        const char* written;
    };
    for (const Copy& c : { Copy { 1, u"Copy.tnp12", "Copy.tnp12" }, Copy { 2, u"file:Compacted.tnp12", "Compacted.tnp12" },
             Copy { 3, u"missing/a.tnp12\n  Compressed.tnp12 ", "Compressed.tnp12" },
             Copy { 4, u"missing/a.tnp12\r\nSelf.tnp12", "Self.tnp12" } }) {
        SCOPED_TRACE(c.written);
        ASSERT_FALSE(Run({ saveCopy(c.option, c.paths) }));
        EXPECT_EQ(tn::test::Cli(m_dir / c.written, "PRAGMA integrity_check", true), "ok");
        Vireo::DBSession other;
        Vireo::DBFileUserPtr copy;
        ASSERT_FALSE(other.OpenFileUser(copy, { m_dir / c.written }, nullptr, Vireo::DBAuthenticationInfo(u"Admin", u"")));
        EXPECT_EQ(Vireo::DBTableProxy(*copy, patients).GetRowCount(), count);
        other.CloseFileUser(copy);
    }
    struct Refused {
        const char16_t* paths;
        int16_t code;
        int16_t nested;
    };
    for (const Refused& r : { Refused { u"Praxis.tnp12", 800, 20407 }, Refused { u"missing/b.tnp12", 800, 819 },
             Refused { u"", 1, 0 } }) {
        SCOPED_TRACE(Vireo::unistring(r.paths).ToUTF8());
        const auto before = std::distance(std::filesystem::directory_iterator(m_dir.path()), {});
        // No file named: the save panel asks, and is cancelled here.
        if (!*r.paths)
            NSModalAnswers::push({ NSModalResponseCancel, 0, nullptr });
        Vireo::Error e = Run({ saveCopy(1, r.paths) });
        EXPECT_EQ(e.Code(), r.code);
        Vireo::DBFileError info;
        EXPECT_EQ(Vireo::DBFileError::Retrieve(e, info), r.nested != 0);
        EXPECT_EQ(info.nested, r.nested);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), before);
    }
    EXPECT_EQ(NSModalAnswers::count(), 0u);

    // Asked with the panel: the proposed name, the chosen kind and path.
    std::string proposed;
    NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* w) {
                              auto* panel = NSDynamicCast<NSSavePanel>(w);
                              proposed = panel->nameFieldStringValue();
                              for (const NSRef<NSView>& v : panel->accessoryView()->subviews())
                                  if (auto* kinds = NSDynamicCast<NSPopUpButton>(v.get()))
                                      kinds->selectItemAtIndex(1);
                              panel->setURL(m_dir / "Asked.tnp12");
                          } });
    ASSERT_FALSE(Run({ saveCopy(1, u"") }));
    EXPECT_EQ(proposed, "Praxis Copy.tnp12");
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Asked.tnp12"));
    EXPECT_EQ(Vireo::DBTableProxy(*m_fu, patients).GetRowCount(), count);
}


namespace {

// Set Field writes a field the login may only view only from a script that
// runs with full access; the file keeps its value otherwise.
TEST_F(ScriptRuntimeTest, SetFieldOfAFieldTheLoginMayOnlyViewNeedsAScriptWithFullAccess)
{
    ShowAppointments();
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t table = Proxy().GetTable(), field = schema.FindField(table, u"TransferStatus");
    constexpr uint32_t kRights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords
        | Vireo::DBAccess::kCreateRecords | Vireo::DBAccess::kDeleteRecords;
    Vireo::HBAbstractKey set;
    ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), u"Front desk", kRights, set));
    {
        Vireo::DBCatalog sets(m_fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, set);
        ASSERT_FALSE(privileges.Open(true));
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(table), Vireo::HBAbstractKey::Serial(field), 2));
        ASSERT_FALSE(privileges.Commit(true, nullptr));
    }
    m_fu->SetLogin(u"Desk", set, kRights);
    const uint64_t rid = m_w->GetCurrentRecordID();
    const std::string query = "select f" + std::to_string(field) + " from r" + std::to_string(table) + " where rid="
        + std::to_string(rid);
    const std::filesystem::path file = m_dir / "Praxis.tnp12";
    const struct {
        bool fullAccess;
        const char* value;
        int16_t error;
        const char* stored; // as the file holds a number
    } cases[] = { { false, "41", Vireo::DBErr::kAccessDenied, nullptr }, { true, "42", 0, "42.0" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fullAccess ? "with full access" : "with the login's");
        const std::string before = tn::test::Cli(file, query, true);
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(Vireo::unistring::FromASCII("Set " + std::string(c.value)));
        script->SetRunsWithFullAccess(c.fullAccess);
        script->GetSteps() = { SetField("TransferStatus", c.value) };
        ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
        EXPECT_EQ(m_rt->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false).Code(), c.error);
        const std::string after = tn::test::Cli(file, query, true);
        if (c.error)
            EXPECT_EQ(after, before);
        else
            EXPECT_EQ(after, c.stored);
    }
}

// A script's calculations read a field the login has no access to (its own
// table's or a related one's) as the no-access text, in a variable or inside
// an expression; a script that runs with full access reads the value.
TEST_F(ScriptRuntimeTest, AScriptReadsAFieldTheLoginHasNoAccessToAsTheNoAccessText)
{
    ShowAppointments();
    Vireo::DBSchema& schema = m_fu->GetSchema();
    const uint64_t appointments = Proxy().GetTable(), patients = schema.FindTable(u"Patients");
    constexpr uint32_t kRights = Vireo::DBAccess::kViewRecords | Vireo::DBAccess::kEditRecords;
    Vireo::HBAbstractKey set;
    ASSERT_FALSE(Vireo::DBPrivileges::Create(m_fu->GetFile(), u"Front desk", kRights, set));
    {
        Vireo::DBCatalog sets(m_fu->GetFile(), Vireo::DBCatalogKeys::kPrivileges);
        Vireo::DBPrivileges privileges(sets, set);
        ASSERT_FALSE(privileges.Open(true));
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(appointments),
            Vireo::HBAbstractKey::Serial(schema.FindField(appointments, u"Diagnosis")), 1));
        ASSERT_FALSE(privileges.SetFieldAccess(Vireo::HBAbstractKey::Serial(patients),
            Vireo::HBAbstractKey::Serial(schema.FindField(patients, u"LastName")), 1));
        ASSERT_FALSE(privileges.Commit(true, nullptr));
    }
    m_fu->SetLogin(u"Desk", set, kRights);
    const struct {
        const char* variable;
        const char* formula;
        const char* limited;
        const char* full;
    } kReads[] = {
        { "$$diagnosis", "Diagnosis", "<No Access>", "M54.5" },
        { "$$bracketed", "\"[\" & Diagnosis & \"]\"", "[<No Access>]", "[M54.5]" },
        { "$$patient", "Patients::LastName", "<No Access>", "Becker" },
        { "$$method", "Method", "Individual", "Individual" },
    };
    for (const bool fullAccess : { false, true }) {
        SCOPED_TRACE(fullAccess ? "with full access" : "with the login's");
        auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
        script->SetName(Vireo::unistring::FromASCII(fullAccess ? "Read with full access" : "Read"));
        script->SetRunsWithFullAccess(fullAccess);
        for (const auto& r : kReads)
            script->GetSteps().push_back(Named(RB::kStepSetVariable, r.variable, r.formula));
        ASSERT_FALSE(m_fu->GetScriptCatalog().AddScript(script));
        ASSERT_FALSE(m_rt->CallScript(m_w, script->GetKey(), {}, 0, false, nullptr, nullptr, false));
        for (const auto& r : kReads) {
            Vireo::DBData value;
            ASSERT_TRUE(m_rt->GetGlobalVariables().GetVariableValue(Vireo::unistring::FromASCII(r.variable), value))
                << r.variable;
            EXPECT_EQ(value.GetAsText().ToUTF8(), fullAccess ? r.full : r.limited) << r.variable;
        }
    }
}

}
