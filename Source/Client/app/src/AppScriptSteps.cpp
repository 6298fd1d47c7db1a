/*
 * Supplies the handlers for a set of script steps and registers them by step id with the script
 * runtime. A handler gets the runtime and the step, finds the script's window where it needs one,
 * and returns an error value, where a default-constructed one means success. Many only forward to
 * an application command through three helpers, which differ in whether they test that the command
 * is enabled and whether they enter a field first. The steps for files, printing, menu sets and
 * themes do their own work. APP_InstallScriptSteps has to run before the runtime can reach these
 * handlers, since they are local to this file.
 */
#include "AppScriptSteps.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"
#include "app/TNCustomMenusDirector.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/StepPathCheck.h"
#include "docwindow/TNDocWindow.h"
#include "framework/CMacApp.h"
#include "schema/DefineThemeDlog.h"
#include "scripts/ScriptRuntime.h"
#include "AppKit/NSTimer.h"
#include "Stratum/DBFile.h"
#include "Trellis/TNScript.h"
#include "Plinth/CommandIds.h"

#include <filesystem>
#include <system_error>

namespace {

using Step = Vireo::TNScriptStep;

// Answers of the dispatch: the command is not available now; the file
// the step names was not found; the menu set it names does not exist.
constexpr int16_t kErrUnavailable = Vireo::ScriptRuntimeBase::kErrStepUnavailable;
constexpr int16_t kErrFileNotFound = 100;
constexpr int16_t kErrNoMenuSet = 115;
// Option bit of Install Menu Set: the set becomes the file's default.
constexpr uint32_t kAsFileDefault = 0x200;

// Null when the runtime has no window or when its window is not a TNDocWindow, so callers must
// test the result before use.
TNDocWindow* WindowOf(DSScriptRuntimeBase& runtime) { return dynamic_cast<TNDocWindow*>(runtime.GetWindow(true)); }

// Asks as a script, so the answer is the one for scripted use and may differ from the one for a
// menu choice.
bool Enabled(TNDocWindow& window, unsigned int command) { return AppCommandEnabled(&window, command, Scripted::Yes); }

// A command without an enabled test of its own.
Vireo::Error Perform(DSScriptRuntimeBase& runtime, unsigned int command)
{
    TNDocWindow* window = WindowOf(runtime);
    if (!window)
        return Vireo::Error(kErrUnavailable);
    // The command's own outcome is not passed back: once it has been handed over, the step reports
    // success.
    AppHandleCommand(window, command, Confirm::No);
    return {};
}

// A command that runs only while enabled; 3 when it is not.
Vireo::Error PerformEnabled(DSScriptRuntimeBase& runtime, unsigned int command)
{
    TNDocWindow* window = WindowOf(runtime);
    // The order matters: Enabled takes a reference, so the null test has to come first.
    if (!window || !Enabled(*window, command))
        return Vireo::Error(kErrUnavailable);
    AppHandleCommand(window, command, Confirm::No);
    return {};
}

// Enters the field the step names, then runs the command while enabled.
// A failed entry ends the step with its error (paste: with 3).
Vireo::Error PerformInField(DSScriptRuntimeBase& runtime, unsigned int command, bool checkEnabled = true,
    bool entryFailsUnavailable = false)
{
    TNDocWindow* window = WindowOf(runtime);
    if (!window)
        return Vireo::Error(kErrUnavailable);
    // An error value that tests true means the entry failed. Entry comes before the enabled test,
    // so that the test sees the window with the step's field already entered.
    if (Vireo::Error e = runtime.DoGoToField(*window))
        return entryFailsUnavailable ? Vireo::Error(kErrUnavailable) : e;
    // With checkEnabled false the command is sent whatever its state; Select All relies on this.
    if (checkEnabled && !Enabled(*window, command))
        return Vireo::Error(kErrUnavailable);
    AppHandleCommand(window, command, Confirm::No);
    return {};
}

Vireo::Error InsertFromIndex(DSScriptRuntimeBase& rt, const Step&) { return PerformInField(rt, cmd::kFromIndex); }
Vireo::Error CheckSelection(DSScriptRuntimeBase& rt, const Step&) { return PerformInField(rt, cmd::kCheckSelection); }

// The command leaves the active field first.
Vireo::Error CheckRecord(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kCheckRecord); }

Vireo::Error OpenHelp(DSScriptRuntimeBase&, const Step&)
{
    // Without an application object no help is shown, yet the step still succeeds.
    if (gCMacApp)
        gCMacApp->ShowHelpFor(Vireo::unistring());
    return {};
}

// The first of the step's files that exists opens with its window; the
// file of the script's window stands for relative paths. Without paths
// the user is asked.
Vireo::Error OpenFile(DSScriptRuntimeBase& runtime, const Step& step)
{
    TNDocWindow* window = WindowOf(runtime);
    // Copied rather than referenced, and left empty without a window, so a path list can still be
    // built for a script that has none.
    const std::filesystem::path own = window ? window->GetFileUser().GetFile().GetPath() : std::filesystem::path();
    const std::vector<std::filesystem::path> candidates = ScriptRuntime::GetPathList(step, own);
    if (candidates.empty()) {
        // Only the dialog route needs a window. A step that does name paths goes on without one.
        if (!window)
            return Vireo::Error(kErrUnavailable);
        AppHandleCommand(window, cmd::kOpen, Confirm::No);
        return {};
    }
    for (const std::filesystem::path& path : candidates) {
        // Passing an error code keeps the file test from throwing; a path that cannot be examined
        // counts as not found and the next one is tried.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            continue;
        // The path check needs a window to check against, so it is skipped without one. Its error
        // ends the step, and later candidates are not tried.
        if (window)
            if (Vireo::Error e = FLTR_CheckStepPath(*window, path))
                return e;
        Vireo::DBError error;
        // The first existing file decides the result. With candidates A (missing), B (present but
        // failing to open) and C, the step returns B's error and never reaches C.
        if (CTNNovaApp::OpenDatabaseWindow(path, error, {}, {}, false, false))
            return {};
        if (error)
            return error;
        // The open failed without giving a reason, so the step falls back to 100.
        return Vireo::Error(kErrFileNotFound);
    }
    return Vireo::Error(kErrFileNotFound);
}

// Compares the files themselves, not the spelling of their paths, so "/a/x" and "/a/../a/x" match
// when both lead to one file. A failed comparison, for instance because a file no longer exists,
// gives false instead of an exception.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// Closes every window of the open file at the path.
void CloseWindowsOfFile(const std::filesystem::path& path)
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    TNAppSession* session = app ? app->GetSession() : nullptr;
    if (!session)
        return;
    // Matching windows are gathered first and closed afterwards, because closing one may change
    // the session's list while it is being walked by index. The counted references keep each
    // window object alive until its turn.
    std::vector<Vireo::RefCountedObjPtr<Vireo::TNWindowModel>> windows;
    for (size_t i = 0; i < session->GetWindowCount(); ++i)
        if (Vireo::TNWindowModel* w = session->GetWindowByIndex(i); w && SameFile(w->GetFileUser().GetFile().GetPath(), path))
            windows.emplace_back(w);
    for (auto& w : windows)
        CTNNovaApp::CloseWindow(*w);
}

// The open file the step names (none: the script's own). Its windows
// close once the running scripts have let go of them; closing the
// script's own file ends the script.
Vireo::Error CloseFile(DSScriptRuntimeBase& runtime, const Step& step)
{
    // Any window model will do here, so the narrower cast in WindowOf is not used.
    Vireo::TNWindowModel* window = runtime.GetWindow(true);
    if (!window)
        return Vireo::Error(kErrUnavailable);
    const std::filesystem::path own = window->GetFileUser().GetFile().GetPath();
    std::filesystem::path target;
    const std::vector<std::filesystem::path> candidates = ScriptRuntime::GetPathList(step, own);
    if (candidates.empty())
        target = own;
    Vireo::TNSession& session = runtime.GetSession();
    // An empty target doubles as the "still searching" flag of both loops. Candidates form the
    // outer loop, so the step's path order wins over the window order: with paths A and B both
    // open, A is chosen even if B's window comes first.
    for (size_t c = 0; c < candidates.size() && target.empty(); ++c)
        for (size_t i = 0; i < session.GetWindowCount() && target.empty(); ++i)
            if (Vireo::TNWindowModel* w = session.GetWindowByIndex(i);
                w && SameFile(w->GetFileUser().GetFile().GetPath(), candidates[c]))
                target = w->GetFileUser().GetFile().GetPath();
    // Naming a file that is not open is an error, even if it exists on disk.
    if (target.empty())
        return Vireo::Error(kErrFileNotFound);
    // Halting is requested before the close is scheduled, so the script does not carry on into a
    // file about to lose its windows.
    if (SameFile(target, own))
        runtime.HaltScript();
    // A zero interval without repeat fires once, from the run loop, after this handler has
    // returned. The lambda holds its own copy of the path and no window pointers, so the windows
    // are looked up afresh when it fires.
    NSTimer::scheduledTimerWithTimeInterval(0, false, [target](NSTimer&) { CloseWindowsOfFile(target); });
    return {};
}

// Without its dialog the step keeps the page format as it is.
Vireo::Error PrintSetup(DSScriptRuntimeBase& runtime, const Step&)
{
    if (runtime.IsStepWithoutDialog())
        return {};
    return DoFilePrintSetup(runtime.GetWindow(true));
}

Vireo::Error Print(DSScriptRuntimeBase& runtime, const Step&)
{
    TNDocWindow* window = WindowOf(runtime);
    // Availability is tested with kPrint in both cases, even when the variant without a dialog is
    // then sent.
    if (!window || !Enabled(*window, cmd::kPrint))
        return Vireo::Error(kErrUnavailable);
    return DoPrinting(window, runtime.IsStepWithoutDialog() ? cmd::kPrintWithoutDialog : cmd::kPrint);
}

Vireo::Error ExitApplication(DSScriptRuntimeBase& runtime, const Step&)
{
    // The window may be null here. Unlike the Perform helpers, this call's result is used: a false
    // answer becomes the unavailable error.
    return AppExecuteCommand(WindowOf(runtime), cmd::kQuitTablinumNova, Scripted::Yes, Confirm::Yes) ? Vireo::Error()
                                                                                    : Vireo::Error(kErrUnavailable);
}

Vireo::Error Cut(DSScriptRuntimeBase& rt, const Step&) { return PerformInField(rt, cmd::kCut); }
Vireo::Error Copy(DSScriptRuntimeBase& rt, const Step&) { return PerformInField(rt, cmd::kCopy); }
// The last argument replaces whatever error field entry gave with the unavailable error.
Vireo::Error Paste(DSScriptRuntimeBase& rt, const Step&) { return PerformInField(rt, cmd::kPaste, true, true); }
Vireo::Error Clear(DSScriptRuntimeBase& rt, const Step&) { return PerformInField(rt, cmd::kClear); }
// Skips the enabled test, but a failed field entry still ends the step.
Vireo::Error SelectAll(DSScriptRuntimeBase& rt, const Step&) { return PerformInField(rt, cmd::kSelectAll, false); }
Vireo::Error UseSystemFormats(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kUseSystemFormats); }
Vireo::Error OpenPreferences(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kPreferences); }
Vireo::Error CorrectWord(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kCheckWord); }
Vireo::Error SelectDictionaries(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kChooseDictionaries); }
Vireo::Error EditUserDictionary(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kEditUserDictionary); }
Vireo::Error OpenFileOptions(DSScriptRuntimeBase& rt, const Step&) { return PerformEnabled(rt, cmd::kFileOptions); }
Vireo::Error OpenHostedFiles(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kOpenRemote); }
Vireo::Error SaveAsPDF(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kSaveRecordsAsPDF); }
Vireo::Error SaveAsSnapshot(DSScriptRuntimeBase& rt, const Step&) { return Perform(rt, cmd::kSaveFoundSetAsLink); }
Vireo::Error OpenSavedFinds(DSScriptRuntimeBase& rt, const Step&) { return PerformEnabled(rt, cmd::kEditSavedFinds); }
// Does nothing and reports success, so a script containing this step continues past it here.
Vireo::Error ServerOnly(DSScriptRuntimeBase&, const Step&) { return {}; }

// The set named by the step's text (none: the file's default).
Vireo::Error InstallMenuSet(DSScriptRuntimeBase& runtime, const Step& step)
{
    Vireo::TNWindowModel* window = runtime.GetWindow(true);
    if (!window)
        return Vireo::Error(kErrUnavailable);
    const Vireo::unistring name = step.GetTextData(Step::kTarget);
    // Zero means that no set was named, and is passed on as such when the step's text is empty.
    uint32_t key = 0;
    if (!name.empty()) {
        // The name must match exactly. The loop does not stop at a match, so among sets of equal
        // name the last one visited is taken.
        for (const auto& [setKey, set] : window->GetFileUser().GetMenuSetCatalog().MenuSets())
            if (set.name == name)
                key = setKey;
        // A name was given but matched nothing, so the step fails with 115 instead of falling back
        // to the default set.
        if (!key)
            return Vireo::Error(kErrNoMenuSet);
    }
    // The mask keeps just the one option: bits 0x201 give 0x200, which is nonzero, while 0x001
    // gives 0.
    return TNCustomMenusDirector::GetDirector()->DoInstallMenuSet(*window, key, step.optionBits & kAsFileDefault);
}

Vireo::Error ManageThemes(DSScriptRuntimeBase& runtime, const Step&)
{
    Vireo::TNWindowModel* window = runtime.GetWindow(true);
    // The theme dialog needs the application's own file user type; a missing window and a file
    // user of another type both end as unavailable.
    auto* file = window ? dynamic_cast<TNAppFileUser*>(&window->GetFileUser()) : nullptr;
    if (!file)
        return Vireo::Error(kErrUnavailable);
    return DoManageThemesDialog(*file);
}

}

// Registers each handler under its step id, the number by which the runtime looks it up.
void APP_InstallScriptSteps()
{
    // An id appears only once in this table. A new step needs its handler above and a pair here;
    // without the pair the handler is never called.
    const std::pair<int16_t, DSScriptRuntimeBase::StepHandler> steps[] = {
        { 11, &InsertFromIndex }, { 18, &CheckSelection }, { 19, &CheckRecord }, { 32, &OpenHelp },
        { 33, &OpenFile }, { 34, &CloseFile }, { 42, &PrintSetup }, { 43, &Print }, { 44, &ExitApplication }, { 46, &Cut },
        { 47, &Copy }, { 48, &Paste }, { 49, &Clear }, { 50, &SelectAll }, { 94, &UseSystemFormats },
        { 105, &OpenPreferences }, { 106, &CorrectWord }, { 108, &SelectDictionaries },
        { 109, &EditUserDictionary }, { 114, &OpenFileOptions }, { 118, &OpenHostedFiles },
        { 142, &InstallMenuSet }, { 144, &SaveAsPDF }, { 149, &OpenSavedFinds }, { 152, &SaveAsSnapshot },
        { 162, &ServerOnly }, { 165, &ManageThemes },
    };
    for (const auto& [id, handler] : steps)
        DSScriptRuntimeBase::SetStepHandler(id, handler);
}
