/*
 * Runs single script steps in a live browse window and checks the error they return together with
 * the change they make to the window, the pasteboard, the file or the timers. Small helpers build
 * a step, add it to the window's file as a new script and call that script through the window's
 * runtime. An error that converts to false means success, and Code() gives the number otherwise.
 * Within a test, the window's state carries over from one call to the next, so the order of calls
 * matters.
 */
#include "ProgramShellFixture.h"

#include "app/PageFormatDialog.h"
#include "app/TNAppFileUser.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "docwindow/TNDocWindow.h"
#include "scripts/ScriptRuntime.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPasteboard.h"
#include "AppKit/NSPasteboardTypes.h"
#include "DesignSurface/PageFormat.h"
#include "Stratum/DBFile.h"
#include "text/XInteractiveText.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNScriptCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tn::test::HeadlessApp;

namespace {

// Adds the steps as a new script of the window's file.
Vireo::RefCountedObjPtr<Vireo::TNScript> AddScript(TNDocWindow& window, std::vector<Vireo::TNScriptStep> steps)
{
    // Counts across all tests in the process, so each script gets a name of its own. The timer
    // test relies on this when it names its script.
    static int scripts = 0;
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(Vireo::unistring::FromASCII("Steps " + std::to_string(++scripts)));
    script->GetSteps() = std::move(steps);
    EXPECT_FALSE(window.GetFileUser().GetScriptCatalog().AddScript(script));
    return script;
}

// Each call leaves another script in the file's catalog; nothing removes it. The returned error is
// that of the script run.
Vireo::Error RunSteps(TNDocWindow& window, std::vector<Vireo::TNScriptStep> steps)
{
    auto script = AddScript(window, std::move(steps));
    return window.GetScriptRuntime()->CallScript(&window, script->GetKey(), {}, 0, false, nullptr, nullptr, false);
}

Vireo::TNScriptStep InField(int16_t id, const char* field)
{
    Vireo::TNScriptStep step(id);
    step.SetFieldSpec(Vireo::TNScriptStep::kField, { {}, Vireo::unistring::FromUTF8(field), 1 });
    return step;
}

// An empty text leaves the target unset instead of setting it to an empty string. Toolbar steps
// use this to pass only an option, and the timer step uses it to take a timer away.
Vireo::TNScriptStep Named(int16_t id, const char* text, uint16_t option = 0)
{
    Vireo::TNScriptStep step(id);
    step.option = option;
    if (*text)
        step.SetTextData(Vireo::TNScriptStep::kTarget, Vireo::unistring::FromUTF8(text));
    return step;
}

// Takes the step by value and returns it, so it can be wrapped around InField or Named in one
// expression.
Vireo::TNScriptStep WithCalc(Vireo::TNScriptStep step, const char* formula)
{
    step.SetCalculation(Vireo::TNScriptStep::kValue, { Vireo::unistring::FromUTF8(formula), {}, 0 });
    return step;
}

// A dash stands for no active text, which keeps that state apart from a field that is active but
// empty.
std::string ActiveText(TNDocWindow& window)
{
    ActiveObject* active = BRWS_GetActive(window);
    return active && active->GetText() ? active->GetText()->GetString().ToUTF8() : std::string("-");
}

}

TEST(AppScriptStepsTest, EditingStepsEnterTheirFieldFirstAndFailAsTheirEntryDoes)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(RunSteps(window, { InField(50, "LastName"), Vireo::TNScriptStep(47) }));
        const std::string* copied = NSPasteboard::pasteboardWithName(NSGeneralPboard).dataForType(NSStringPboardType);
        ASSERT_NE(copied, nullptr);
        // Copied out of the pasteboard because later steps may replace the data behind the
        // pointer.
        const std::string last = *copied;
        EXPECT_FALSE(last.empty());
        ASSERT_FALSE(RunSteps(window, { InField(50, "FirstName"), Vireo::TNScriptStep(48) }));
        // Equality shows that the paste replaced the first name and did not add to it, as step 50
        // had selected the field's contents.
        EXPECT_EQ(ActiveText(window), last) << "pasted into the field the step entered";
        ASSERT_FALSE(RunSteps(window, { InField(50, "FirstName"), Vireo::TNScriptStep(49) }));
        EXPECT_EQ(ActiveText(window), "");

        // A field the layout does not show: paste answers 3, the others
        // the entry's own error; nothing is changed.
        const std::pair<int16_t, int16_t> missing[] = { { 48, 3 }, { 46, 102 }, { 47, 102 }, { 49, 102 }, { 50, 102 } };
        for (const auto& [id, code] : missing) {
            SCOPED_TRACE(id);
            EXPECT_EQ(RunSteps(window, { InField(id, "NoSuchField") }).Code(), code);
        }
        // None of the failed steps may have touched the pasteboard, cut and copy included.
        EXPECT_EQ(*NSPasteboard::pasteboardWithName(NSGeneralPboard).dataForType(NSStringPboardType), last);
    });
}

TEST(AppScriptStepsTest, MenuSetAndToolbarStepsChangeTheScriptsWindow)
{
    WithBrowseWindow(0.3, [](HeadlessApp&, TNDocWindow& window) {
        // The step takes a set's name but the window reports its key, so the key is looked up
        // first. 0 serves as not found.
        uint32_t reception = 0;
        for (const auto& [key, set] : window.GetFileUser().GetMenuSetCatalog().MenuSets())
            if (set.name == u"Reception")
                reception = key;
        ASSERT_NE(reception, 0u);
        ASSERT_FALSE(RunSteps(window, { Named(142, "Reception") }));
        EXPECT_EQ(window.GetMenuSetKey(), reception);
        EXPECT_EQ(RunSteps(window, { Named(142, "No Such Set") }).Code(), 115);
        EXPECT_EQ(window.GetMenuSetKey(), reception) << "an unknown set changes nothing";

        ASSERT_TRUE(window.IsStatusAreaVisible());
        // Option 2 hides, 3 toggles, and 0 and 1 show. Starting from visible, the order makes the
        // toggle act in both directions and lets each showing option start from a hidden toolbar.
        const std::pair<uint16_t, bool> toolbars[] = { { 2, false }, { 3, true }, { 3, false }, { 1, true }, { 2, false },
            { 0, true } };
        for (const auto& [how, visible] : toolbars) {
            ASSERT_FALSE(RunSteps(window, { Named(29, "", how) }));
            EXPECT_EQ(window.IsStatusAreaVisible(), visible) << how;
        }
        // An option outside the known ones is an error, not a silent no-op.
        EXPECT_EQ(RunSteps(window, { Named(29, "", 7) }).Code(), 3);
        EXPECT_FALSE(RunSteps(window, { Vireo::TNScriptStep(162) })) << "a server's step does nothing here";
    });
}

// In kiosk mode a script may hide its window but not minimise it.
TEST(AppScriptStepsTest, KioskModeRefusesMinimisingTheScriptsWindowOnly)
{
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        // The file has to permit kiosk mode before the application enters it.
        ASSERT_FALSE(window.GetFileUser().GetFile().SetKioskOption(true));
        auto* app = static_cast<CTNNovaApp*>(gCMacApp);
        app->ToKioskMode();
        ASSERT_TRUE(app->IsKioskModeEnabled());
        const auto adjust = [&](uint16_t option) {
            return RunSteps(window, { Named(ScriptRuntime::kAdjustWindowStep, "", option) }).Code();
        };
        // Option 3 minimises, 5 hides and 4 shows again. In kiosk mode the first returns error 3
        // and leaves the window as it was.
        EXPECT_EQ(adjust(3), 3);
        EXPECT_FALSE(window.HasStateFlag(Vireo::TNWindowModel::kStateMinimized));
        EXPECT_TRUE(window.IsVisible());
        EXPECT_EQ(adjust(5), 0);
        EXPECT_FALSE(window.IsVisible());
        EXPECT_EQ(adjust(4), 0);
        EXPECT_TRUE(window.IsVisible());
        app->ToNonKioskMode();
        EXPECT_EQ(adjust(3), 0) << "out of kiosk mode it minimises";
        EXPECT_TRUE(window.HasStateFlag(Vireo::TNWindowModel::kStateMinimized));
        // The option is stored with the file, so it is set back at the end.
        ASSERT_FALSE(window.GetFileUser().GetFile().SetKioskOption(false));
    });
}

TEST(AppScriptStepsTest, PrintSetupOpenAndCloseFileReportWhatHappened)
{
    WithBrowseWindow(1.5, [](HeadlessApp& headless, TNDocWindow& window) {
        NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
        EXPECT_EQ(RunSteps(window, { Vireo::TNScriptStep(42) }).Code(), 1) << "cancelled";
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(PageFormatDialog::GetOpenCount(), 0);
        Vireo::TNScriptStep quiet(42);
        quiet.optionBits = Vireo::TNScriptStep::kWithoutDialog;
        // This answer is a probe: a dialog would consume it and cancel the step. One answer left
        // proves that none was shown, and it is then cleared so that no later dialog takes it.
        NSModalAnswers::push({ NSModalResponseCancel, 0, {} });
        EXPECT_FALSE(RunSteps(window, { quiet })) << "without its dialog the format stays as it is";
        EXPECT_EQ(NSModalAnswers::count(), 1u) << "and nothing is shown";
        NSModalAnswers::clear();

        Vireo::TNScriptStep open(33);
        // Paths are separated by line breaks and may carry a file: prefix. With both missing the
        // step returns 100.
        open.SetTextData(Vireo::TNScriptStep::kPathList, u"file:Missing.tnp12\nMissing Too.tnp12");
        EXPECT_EQ(RunSteps(window, { open }).Code(), 100);
        const std::string own = window.GetFileUser().GetFile().GetPath().filename().string();
        // A missing entry does not end the search: the step goes on to the second path, finds the
        // open file and succeeds.
        open.SetTextData(Vireo::TNScriptStep::kPathList, Vireo::unistring::FromUTF8("Missing.tnp12\n" + own));
        EXPECT_FALSE(RunSteps(window, { open })) << "the file already open";

        Vireo::TNScriptStep close(34);
        close.SetTextData(Vireo::TNScriptStep::kPathList, u"Missing.tnp12");
        EXPECT_EQ(RunSteps(window, { close }).Code(), 100);
        Vireo::TNSession& session = window.GetScriptRuntime()->GetSession();
        ASSERT_GT(session.GetWindowCount(), 0u);
        // Closing its own file ends the script; the windows close after it.
        EXPECT_NE(RunSteps(window, { Vireo::TNScriptStep(34), Named(142, "No Such Set") }).Code(), 115);
        EXPECT_TRUE(headless.runUntil([&] { return session.GetWindowCount() == 0; }, 1));
    });
}

TEST(AppScriptStepsTest, ATimerScriptRunsInItsWindowUntilTakenAway)
{
    WithBrowseWindow(2, [](HeadlessApp& headless, TNDocWindow& window) {
        auto* runtime = dynamic_cast<ScriptRuntime*>(window.GetScriptRuntime());
        ASSERT_NE(runtime, nullptr);
        // Each run adds one to a global variable, which makes the number of timer runs visible
        // from outside the script.
        auto tick = AddScript(window, { WithCalc(Named(141, "$$ticks"), "$$ticks + 1") });
        const std::string name = tick->GetName().ToUTF8();
        auto ticks = [&] {
            Vireo::DBData value;
            // A variable that was never set counts as 0, so no starting value is needed.
            return runtime->GetGlobalVariables().GetVariableValue(u"$$ticks", value) ? value.AsNumber() : 0.0;
        };

        const std::pair<const char*, int16_t> refused[] = { { "0", 5 }, { "-1", 5 }, { "\"soon\"", 5 } };
        for (const auto& [interval, code] : refused)
            EXPECT_EQ(RunSteps(window, { WithCalc(Named(148, name.c_str()), interval) }).Code(), code) << interval;
        EXPECT_EQ(RunSteps(window, { WithCalc(Named(148, "No Such Script"), "1") }).Code(), 104);
        // None of the refused calls may have installed a timer.
        EXPECT_EQ(runtime->GetOnTimerInterval(window), 0);

        ASSERT_FALSE(RunSteps(window, { WithCalc(Named(148, name.c_str()), "0.05") }));
        EXPECT_EQ(runtime->GetOnTimerInterval(window), 0.05);
        EXPECT_EQ(ticks(), 0) << "the first run waits for its interval";
        // Three runs at 0.05 seconds need about 0.15 seconds, well within the limit of 1.
        ASSERT_TRUE(headless.runUntil([&] { return ticks() >= 3; }, 1));

        ASSERT_FALSE(RunSteps(window, { Named(148, "") }));
        EXPECT_EQ(runtime->GetOnTimerInterval(window), 0);
        const double stopped = ticks();
        // The condition is never met, so the loop runs for the full 0.2 seconds. That is four
        // intervals, enough for a timer still alive to show itself.
        headless.runUntil([] { return false; }, 0.2);
        EXPECT_EQ(ticks(), stopped);
    });
}
