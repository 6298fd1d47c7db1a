/*
 * Runs scripts step by step on a stack of frames, each with its script, window, variables and next
 * step. CallScript, CallStep and the trigger methods lead to RunOnStack, whose RunFrame offers
 * each step to DispatchStep and performs it here when that declines. Calculations leave their
 * result in the shared m_scratch, so it must be used before the next one is solved. Scripts that
 * can't start at once wait in m_queue until OnIdle starts them, and trigger actions held back in
 * m_captured follow once a trigger's script has finished.
 */
#include "Trellis/ScriptRuntimeBase.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBError.h"
#include "Stratum/DBField.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Stratum/DBRequestCursor.h"
#include "Stratum/DBSortSpec.h"
#include "Trellis/DataEntryModel.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/LayoutObjectStore.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Vireo {

namespace {
constexpr int16_t kScriptMissing = 104;
constexpr size_t kMaxCallDepth = 64;
constexpr int16_t kErrTooDeep = 1215;
constexpr int16_t kErrNoRecord = 101;
constexpr int16_t kErrFieldMissing = 102;
constexpr int16_t kErrLayoutMissing = 105;
constexpr int16_t kErrNoData = 5;
constexpr int16_t kErrNoTable = 106;
constexpr int16_t kErrCancelled = 1;
constexpr size_t npos = size_t(-1);

// A step id and its negative name the same kind, so the switches below need only the positive
// constants.
int16_t StepKind(const TNScriptStep& step)
{
    return int16_t(std::abs(int(step.id)));
}

bool StateOn(const TNScriptStep& step)
{
    return (step.stateFlags & TNScriptStep::kStateOn) != 0;
}

// Go to Record's main option.
enum RecordOption : uint16_t { kFirst = 1, kLast = 2, kPrevious = 3, kNext = 4, kByCalculation = 5 };

// The table occurrence of the window's layout (0 without one).
uint64_t LayoutAlias(TNWindowModel& window)
{
    const TNLayout* layout = window.GetLayout().get();
    return layout ? window.GetFileUser().GetSchema().FindTableAlias(layout->GetTableAliasKey()) : 0;
}

// Splits text at sep.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    // The test includes the end of the text, so "a;" gives "a" and an empty piece, and an empty
    // text gives one empty piece. Callers must expect empty pieces.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(sep, start), text.size());
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Strips spaces, tabs and carriage returns but not line feeds. Text made only of these becomes
// empty.
std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    const size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

using Step = ScriptRuntimeBase::EngineStep;

// The step a control step's link points at, when it is of one of the kinds
// and lies on the right side of the step; npos otherwise.
size_t LinkTarget(const std::vector<TNScriptStep>& steps, size_t index, int64_t link, bool forward,
    std::initializer_list<int16_t> kinds)
{
    // The target must lie strictly before or after the step; a step that links to itself is
    // refused, as it could repeat forever.
    if (link < 0 || size_t(link) >= steps.size() || (forward ? size_t(link) <= index : size_t(link) >= index))
        return npos;
    const TNScriptStep& target = steps[size_t(link)];
    if (!target.enabled || std::find(kinds.begin(), kinds.end(), StepKind(target)) == kinds.end())
        return npos;
    return size_t(link);
}

// The second link of a step, kept in its numeric data apart from linkIndex. -1 stands for none.
int64_t LinkNumber(const TNScriptStep& step)
{
    int64_t n = -1;
    return step.GetNumericData(TNScriptStep::kLink, n) ? n : -1;
}

// Whether every enabled control step carries a link the runtime can follow:
// a step the control-structure scan did not link (or linked before the
// script changed) would jump somewhere else.
bool LinksHold(const std::vector<TNScriptStep>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i) {
        const TNScriptStep& step = steps[i];
        if (!step.enabled)
            continue;
        const int64_t link = step.linkIndex;
        switch (StepKind(step)) {
        case Step::kStepIf:
            if (LinkTarget(steps, i, link, true, { Step::kStepElseIf, Step::kStepElse, Step::kStepEndIf }) == npos)
                return false;
            break;
        case Step::kStepElseIf:
            // An Else If needs two links: linkIndex to the next branch, for when its condition
            // fails, and the number to the End If, for when the branch before it has run.
            if (LinkTarget(steps, i, link, true, { Step::kStepElseIf, Step::kStepElse, Step::kStepEndIf }) == npos
                || LinkTarget(steps, i, LinkNumber(step), true, { Step::kStepEndIf }) == npos)
                return false;
            break;
        case Step::kStepElse:
            if (LinkTarget(steps, i, link, true, { Step::kStepEndIf }) == npos)
                return false;
            break;
        case Step::kStepEndIf:
            break;
        case Step::kStepLoop:
            // Loop and End Loop must point at each other, so that a jump back and a jump out
            // concern the same loop.
            if (LinkTarget(steps, i, link, true, { Step::kStepEndLoop }) == npos
                || steps[size_t(link)].linkIndex != int64_t(i))
                return false;
            break;
        case Step::kStepEndLoop:
            if (LinkTarget(steps, i, link, false, { Step::kStepLoop }) == npos
                || steps[size_t(link)].linkIndex != int64_t(i))
                return false;
            break;
        case Step::kStepExitLoopIf:
            if (LinkTarget(steps, i, link, true, { Step::kStepEndLoop }) == npos)
                return false;
            break;
        case Step::kStepGoToRecord:
        case Step::kStepGoToPortalRow:
            // These steps need a link only when they may leave a loop, so -1 passes; any other
            // value must name a later End Loop.
            if (LinkNumber(step) != -1 && LinkTarget(steps, i, LinkNumber(step), true, { Step::kStepEndLoop }) == npos)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}
}

// Runs a script at once or puts it in the queue. A queued call returns no error, which says only
// that it waits; its own result goes to OnFinalScriptResult later. A state passed in is updated
// when the script has run at once, but a queued call works on a copy.
Error ScriptRuntimeBase::CallScript(TNWindowModel* window, TNScript::Key scriptKey, const unistring& parameter,
    int16_t, bool queue, TriggerState* state, ScriptStackElement** outElement, bool fromTrigger, DBVarMap* locals)
{
    if (!window)
        return Error(kScriptMissing);
    auto script = window->GetFileUser().GetScriptCatalog().GetScript(scriptKey);
    if (!script)
        return Error(kScriptMissing);
    // An ordinary call waits only while another script runs, but a trigger call with a state
    // always waits, even when nothing is running.
    if ((queue && IsScript()) || (fromTrigger && state)) {
        m_queue.push_back({ window, scriptKey, parameter, state != nullptr, state ? *state : TriggerState() });
        return {};
    }
    if (m_stack.size() >= kMaxCallDepth)
        return Error(kErrTooDeep);
    // Asked only for the outermost script; one called by another runs on its caller's permission.
    if (m_stack.empty() && !OkToPerformScript())
        return Error(DBErr::kCancelled);
    auto frame = std::make_unique<ScriptStackElement>();
    frame->script = script;
    frame->window = window;
    frame->originalLayout = window ? window->GetLayoutKey() : 0;
    frame->parameter = parameter;
    if (locals)
        frame->variables.MoveVariablesFrom(*locals);
    // The state stays on top of m_triggerStates while the script runs, so its steps can change it
    // through FindTriggerState; it is copied back and removed below.
    if (state)
        m_triggerStates.push_back(*state);
    bool savedFull = m_fullAccess;
    // Full access reaches the scripts called from this one too, since it is only ever added here
    // and the former value comes back after the run.
    if (script->RunsWithFullAccess())
        m_fullAccess = true;
    Error e = RunOnStack(std::move(frame), outElement);
    m_fullAccess = savedFull;
    if (state) {
        // What the script decided goes back to the caller.
        *state = m_triggerStates.back();
        // OnIdle picks this up to perform or drop the actions that were held back for the trigger.
        m_finishedState = *state;
        m_triggerFinished = true;
        m_triggerStates.pop_back();
    }
    return e;
}

// Pushes the frame, runs it and pops it again. What belongs to a whole run, such as the abort and
// halt flags, the user abort setting, held writes and the last error, is set up and cleared only
// by the outermost frame, so that a nested script can't end or reset its caller's run.
Error ScriptRuntimeBase::RunOnStack(std::unique_ptr<ScriptStackElement> frame, ScriptStackElement** outElement)
{
    const bool outer = m_stack.empty();
    const bool savedCapture = m_suppressErrors;
    if (outer) {
        m_userAbort = true;
        SetLastError({});
    }
    const bool wasRunning = IsScriptRunning();
    m_stack.push_back(std::move(frame));
    // The run state is compared from before to after the push, and likewise around the pop, so a
    // nested script reports no change when its caller was already running.
    SetRunState(wasRunning);
    if (outElement)
        *outElement = m_stack.back().get();
    Error e = RunFrame(*m_stack.back());
    if (outer) {
        m_paused = false;
        // Writes still held when the script ends must go out now. A failure to release them counts
        // only if the script itself had no error.
        if (Error released = ReleaseHeldWrites(); !e)
            e = released;
    }
    const bool stillRunning = IsScriptRunning();
    m_stack.pop_back();
    SetRunState(stillRunning);
    if (outElement)
        *outElement = nullptr;
    if (outer) {
        m_abortRequested = false;
        m_haltRequested = false;
        // Only the outermost script restores error capture, so a nested script that switches it
        // leaves it switched for its caller.
        m_suppressErrors = savedCapture;
        if (e)
            SetLastError(e);
    }
    return e;
}

// Runs a single step through the same loop as a script, so it gets the same checks, write holding
// and error handling. The step is copied into a temporary script that the frame keeps alive. A
// missing window or an id of 0 does nothing.
Error ScriptRuntimeBase::CallStep(TNWindowModel* window, const TNScriptStep& step)
{
    if (!window || step.id == 0)
        return {};
    if (m_stack.size() >= kMaxCallDepth)
        return Error(kErrTooDeep);
    if (m_stack.empty() && !OkToPerformScript())
        return Error(DBErr::kCancelled);
    // The step runs as the one step of a script of no catalog.
    RefCountedObjPtr<TNScript> script = MakeRefCounted<TNScript>();
    script->GetSteps().push_back(step);
    auto frame = std::make_unique<ScriptStackElement>();
    frame->script = script;
    frame->window = window;
    frame->originalLayout = window->GetLayoutKey();
    frame->command = true;
    return RunOnStack(std::move(frame));
}

// Names the steps that may run while the file holds its writes back. For any other kind RunFrame
// releases the writes first, so a new step kind works unbatched until it is listed here.
bool ScriptRuntimeBase::WritesBatched(const TNScriptStep& step)
{
    switch (StepKind(step)) {
    case kStepGoToRecord:
        // Unless it asks the user for the number.
        return step.option != kByCalculation || (step.optionBits & TNScriptStep::kWithoutDialog);
    case kStepIf:
    case kStepElse:
    case kStepElseIf:
    case kStepEndIf:
    case kStepLoop:
    case kStepExitLoopIf:
    case kStepEndLoop:
    case kStepSetField:
    case kStepSetVariable:
    case kStepNewRecord:
    case kStepOmitRecord:
    case kStepCommitRecords:
    case kStepComment:
    case kStepSetErrorCapture:
    case kStepAllowUserAbort:
    case kStepExitScript:
    case kStepPerformScript:
        return true;
    default:
        return false;
    }
}

void ScriptRuntimeBase::HoldWrites(TNWindowModel* window)
{
    if (!window)
        return;
    // A file that already holds its writes is left alone and not recorded, so this class releases
    // only the holds it made itself.
    DBFile& file = window->GetFileUser().GetFile();
    if (file.HoldsWrites())
        return;
    file.HoldWrites();
    // Asked again because only a file that really took up holding may go on the list.
    if (file.HoldsWrites())
        m_heldFiles.emplace_back(&file);
}

Error ScriptRuntimeBase::ReleaseHeldWrites()
{
    Error first;
    // The list is emptied before the first release, so a nested call doesn't release the same
    // files twice. Every file is released even after one has failed, and the first error is the
    // one returned.
    for (const RefCountedObjPtr<DBFile>& file : std::exchange(m_heldFiles, {}))
        if (DBError e = file->ReleaseWrites(); e && !first)
            first = Error(e.Code());
    return first;
}

// Reports a change only if the present state differs from the one passed in. Callers take
// IsScriptRunning before they change the stack or the pause, and call this afterwards.
void ScriptRuntimeBase::SetRunState(bool wasRunning)
{
    if (IsScriptRunning() != wasRunning)
        OnRunStateChange(!wasRunning);
}

Error ScriptRuntimeBase::RunFrame(ScriptStackElement& frame)
{
    // The links are made and checked before the first step, so the jumps in PerformEngineStep can
    // index steps by them without a further check.
    if (LinkSteps(*frame.script) || !LinksHold(frame.script->GetSteps()))
        return Error(kErrBadStructure);
    const auto& steps = frame.script->GetSteps();
    while (frame.nextStep < steps.size()) {
        if (!m_haltRequested && OnStepCheck()) {
            // Writes go out before the wait, so that nothing stays held while the user has
            // control.
            if (Error e = ReleaseHeldWrites())
                return e;
            WaitWhilePaused();
        }
        // A halt ends the script without an error, while an abort ends it as cancelled. Calling
        // frames meet the same flags on their next turn, so the whole stack unwinds.
        if (m_haltRequested)
            return {};
        if (m_abortRequested)
            return Error(DBErr::kCancelled);
        // Moved on before the step runs, so a control step can overwrite it to jump. A disabled
        // step is passed over with the same increment.
        const size_t index = frame.nextStep++;
        const TNScriptStep& step = steps[index];
        if (!step.enabled)
            continue;
        // A step can run another script inside it, and that changes these three members. They are
        // put back after the step so that the outer one is current again.
        const int16_t outerID = m_currentStep;
        const TNScriptStep* outerStep = m_step;
        const size_t outerIndex = m_stepIndex;
        m_currentStep = step.id;
        m_step = &step;
        m_stepIndex = index;
        const bool batched = WritesBatched(step);
        Error e;
        if (batched)
            HoldWrites(frame.window);
        else
            e = ReleaseHeldWrites();
        if (!e) {
            e = DispatchStep(frame, step);
            // A step that is not the user interface's is the engine's own.
            if (e.Code() == kErrNotUIStep) {
                m_performed.push_back(step.id);
                e = PerformEngineStep(frame, index);
            }
        }
        // An error may be shown before the script goes on, and a script a
        // trigger ran inside another step may have held writes.
        if (Error released = e || !batched ? ReleaseHeldWrites() : Error(); !e)
            e = released;
        // The error is passed by reference, so an override can change it before it is stored and
        // before it decides whether the script ends.
        PostDispatchStep(frame, step, e);
        m_currentStep = outerID;
        m_step = outerStep;
        m_stepIndex = outerIndex;
        SetLastError(e);
        // Captured errors let the script go on; a user's abort ends it.
        if (m_suppressErrors && !m_abortRequested)
            continue;
        if (e)
            return e;
    }
    return {};
}

// Solves the condition of the step at index, which for an Else If is not the step that is running.
// SolveCalculation reads m_step and m_stepIndex, also as its cache key, so both point at that step
// meanwhile. On an error out is false.
Error ScriptRuntimeBase::SolveCondition(ScriptStackElement& frame, size_t index, bool& out)
{
    const TNScriptStep* current = m_step;
    const size_t currentIndex = m_stepIndex;
    m_step = &frame.script->GetSteps()[index];
    m_stepIndex = index;
    Error e = SolveCalculation(TNScriptStep::kValue);
    m_step = current;
    m_stepIndex = currentIndex;
    out = !e && m_scratch.AsBoolean();
    return e;
}

Error ScriptRuntimeBase::PerformEngineStep(ScriptStackElement& frame, size_t index)
{
    const auto& steps = frame.script->GetSteps();
    const TNScriptStep& step = steps[index];
    switch (StepKind(step)) {
    case kStepIf: {
        bool taken = false;
        if (Error e = SolveCondition(frame, index, taken))
            return e;
        if (taken)
            return {};
        // The If failed, so the branches are tried in order. With If at 0, Else If at 2, Else at 4
        // and End If at 6, two false conditions stop at 4 and the script goes on at 5.
        size_t branch = size_t(step.linkIndex);
        while (StepKind(steps[branch]) == kStepElseIf) {
            if (Error e = SolveCondition(frame, branch, taken))
                return e;
            if (taken)
                break;
            branch = size_t(steps[branch].linkIndex);
        }
        // The taken Else If's, the Else's steps, or past the End If.
        frame.nextStep = branch + 1;
        return {};
    }
    // Reached from the branch before it, which ran: past the End If.
    case kStepElse:
        frame.nextStep = size_t(step.linkIndex) + 1;
        return {};
    case kStepElseIf:
        frame.nextStep = size_t(LinkNumber(step)) + 1;
        return {};
    case kStepEndIf:
    case kStepLoop:
        return {};
    case kStepEndLoop:
        // Goes to the step after the Loop, not to the Loop itself. Only an exit step, the end of
        // the script or an error leaves the loop.
        frame.nextStep = size_t(step.linkIndex) + 1;
        return {};
    case kStepExitLoopIf: {
        bool leave = false;
        if (Error e = SolveCondition(frame, index, leave))
            return e;
        if (leave)
            frame.nextStep = size_t(step.linkIndex) + 1;
        return {};
    }
    case kStepAllowUserAbort:
        m_userAbort = StateOn(step);
        return {};
    case kStepSetErrorCapture:
        m_suppressErrors = StateOn(step);
        return {};
    case kStepExitScript:
        // Without a calculation the frame's result stays as it was. If the calculation fails the
        // jump to the end isn't made, so with errors captured the script goes on.
        if (step.GetCalculation(TNScriptStep::kValue)) {
            if (Error e = SolveCalculation(TNScriptStep::kValue))
                return e;
            frame.result = m_scratch.GetAsText();
        }
        frame.nextStep = steps.size();
        return {};
    case kStepHaltScript:
        // Scripts still waiting are dropped too. The flag stops every frame on the stack, and the
        // outermost one clears it.
        m_queue.clear();
        m_haltRequested = true;
        return {};
    case kStepSetVariable:
        // An error leaves the variable with its former value, since nothing is stored until the
        // calculation has succeeded.
        if (Error e = SolveCalculation(TNScriptStep::kValue))
            return e;
        return DoSetVariable(step.GetTextData(TNScriptStep::kTarget), m_scratch);
    case kStepPerformScript:
    case kStepGoToLayout:
    case kStepNewRecord:
    case kStepDeleteAllRecords:
    case kStepGoToRecord:
    case kStepUnsortRecords:
    case kStepShowAllRecords:
    case kStepOmitRecord:
    case kStepPerformFind:
    case kStepSortRecords:
    case kStepCommitRecords:
    case kStepSetField:
        if (!frame.window)
            return Error(kErrStepUnavailable);
        return PerformWindowStep(frame, index, *frame.window);
    case kStepComment:
        return {};
    case kStepRelogin:
        return DoRelogin();
    default:
        // A step the engine does not perform (or an id that names none).
        return Error(kErrStepUnavailable);
    }
}

Error ScriptRuntimeBase::DoRelogin()
{
    TNWindowModel* window = GetWindow(true);
    if (!window)
        return Error(kErrStepUnavailable);
    DBAuthenticationInfo info;
    // With the dialog the account information stays empty and the session gets it that way.
    // Without it both values are calculated, and a failure in either one stops the login before it
    // is tried.
    if (IsStepWithoutDialog()) {
        if (Error e = SolveCalculation(kReloginAccount))
            return e;
        const unistring account = m_scratch.GetAsText();
        if (Error e = SolveCalculation(kReloginPassword))
            return e;
        unistring password = m_scratch.GetAsText();
        info.SetToUserNamePassword(account, password);
        // The password is wiped from the local text, and the shared scratch value that also held
        // it is replaced at once.
        password.SecureClear();
        m_scratch = DBData();
    }
    return m_session.Relogin(window->GetFileUser(), info);
}

// Performs the steps that need a window. The same index is used for m_step by RunFrame, so
// calculations solved here are those of this step.
Error ScriptRuntimeBase::PerformWindowStep(ScriptStackElement& frame, size_t index, TNWindowModel& window)
{
    const TNScriptStep& step = frame.script->GetSteps()[index];
    DataEntryModel& entry = window.GetDataEntryModel();
    switch (StepKind(step)) {
    case kStepPerformScript: {
        auto script = window.GetFileUser().GetScriptCatalog().FindScriptByName(step.GetTextData(TNScriptStep::kTarget));
        if (!script)
            return Error(kScriptMissing);
        unistring parameter;
        if (step.GetCalculation(TNScriptStep::kValue)) {
            if (Error e = SolveCalculation(TNScriptStep::kValue))
                return e;
            parameter = m_scratch.GetAsText();
        }
        // Runs at once, nested on the stack, and its error becomes this step's error. The
        // parameter is taken out of m_scratch first, as the called script overwrites that.
        return CallScript(&window, script->GetKey(), parameter, 0, false, nullptr, nullptr, false);
    }
    case kStepGoToLayout: {
        // The layout the window showed when this frame was made, not the one before the last
        // change.
        if (step.option == kOriginalLayout)
            return frame.originalLayout ? window.GotoLayout(frame.originalLayout) : Error(kErrLayoutMissing);
        auto layout = window.GetFileUser().GetLayoutCatalog().FindLayoutByName(step.GetTextData(TNScriptStep::kTarget));
        if (!layout)
            return Error(kErrLayoutMissing);
        return window.GotoLayout(layout->GetKey());
    }
    case kStepNewRecord:
        return entry.CreateRow();
    case kStepDeleteAllRecords:
        return DeleteAllRecords(window, step);
    case kStepGoToRecord: {
        const int64_t count = window.GetRowCount();
        int64_t target = 0;
        bool exitLoop = false;
        // The window's cursor counts from 0 and the step from 1, hence the 1 added here and taken
        // off again below.
        if (Error e = GetGotoValue(window.GetCursor() + 1, 1, count, target, exitLoop))
            return e;
        if (exitLoop) {
            ProcessExitLoop();
            return {};
        }
        // With dialog, the calculated number is where the user starts.
        if (step.option == kByCalculation && !(step.optionBits & TNScriptStep::kWithoutDialog)
            && !SpecifyRecordNumber(target))
            return Error(kErrCancelled);
        // Only a number changed in the dialog can lie outside the range by now. The count is at
        // least 1 here, since GetGotoValue gives an error or leaves the loop for an empty set.
        target = std::clamp<int64_t>(target, 1, count);
        return window.GotoRecord(target - 1);
    }
    case kStepUnsortRecords:
        return entry.UnsortRecords();
    case kStepShowAllRecords:
        return entry.ShowAllRecords();
    case kStepOmitRecord:
        return entry.OmitRecord();
    case kStepPerformFind:
        return PerformFind(window, step);
    case kStepSortRecords:
        return SortRecords(window, step);
    case kStepCommitRecords:
        return entry.CommitRecord();
    case kStepSetField:
        return SetField(window, step);
    default:
        return {};
    }
}

Error ScriptRuntimeBase::DeleteAllRecords(TNWindowModel& window, const TNScriptStep& step)
{
    constexpr int16_t kConfirmDeleteAll = 2434;
    if (window.GetUserMode() != DataEntryView::kBrowseMode)
        return Error(kErrStepUnavailable);
    const RefCountedObjPtr<TNRowSet>& rows = window.GetRowSet();
    // Nothing to delete counts as success, and the user isn't asked.
    if (!rows || rows->GetRowCount() == 0)
        return {};
    // The question comes before anything is deleted, so a refusal leaves the found set whole.
    if (!(step.optionBits & TNScriptStep::kWithoutDialog)
        && !GetConfirmation(DBResource::GetResourceString(329, kConfirmDeleteAll)))
        return Error(kErrCancelled);
    return window.GetDataEntryModel().DeleteFoundSet();
}

// Sets a field of the current record in the window's own table. Record, occurrence, field and
// access are checked before anything is changed, so a refused step doesn't even commit the entry
// in progress.
Error ScriptRuntimeBase::SetField(TNWindowModel& window, const TNScriptStep& step)
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(window.GetRowSet().get());
    const uint64_t rid = window.GetCurrentRecordID();
    if (!rows || !rid)
        return Error(kErrNoRecord);
    DBTableProxy& proxy = rows->GetProxy();
    DBSchema& schema = window.GetFileUser().GetSchema();
    const ScriptFieldSpec spec = step.GetFieldSpec(TNScriptStep::kField);
    // Fields of related records are not set here.
    if (!spec.table.empty() && schema.FindTableAlias(spec.table) != proxy.GetAlias())
        return Error(kErrStepUnavailable);
    // The field is looked up in the table of the row set's proxy; a step that names no field takes
    // the same way out as one that names a missing field.
    const uint64_t field = spec.IsUnknown() ? 0 : schema.FindField(proxy.GetTable(), spec.field);
    if (!field)
        return Error(kErrFieldMissing);
    // A field the login may only view is set only by a script that runs
    // with full access.
    if (!m_fullAccess
        && DBField(window.GetFileUser(), proxy.GetTable(), HBAbstractKey::Serial(field)).GetAccessLevel() < 3)
        return Error(DBErr::kAccessDenied);
    // The user's entry is committed before the calculation is solved and the field is set. If the
    // commit fails the field stays untouched.
    if (Error e = window.GetDataEntryModel().CommitRecord())
        return e;
    if (Error e = SolveCalculation(TNScriptStep::kValue))
        return e;
    if (DBError e = proxy.SetField(rid, field, spec.repetition, m_scratch))
        return Error(e.Code());
    window.GetFileUser().NotifyRecordChange(proxy.GetTable(), rid);
    return {};
}

// Each stored line is one request and ';' parts its criteria: "City=Rome;Size=3" asks for both
// fields in one request, and "!City=Oslo" makes a request that omits. The find is performed only
// after all lines have been read, so one unknown field stops it altogether.
Error ScriptRuntimeBase::PerformFind(TNWindowModel& window, const TNScriptStep& step)
{
    DataEntryModel& entry = window.GetDataEntryModel();
    const std::string stored = step.GetTextData(TNScriptStep::kRequests).ToUTF8();
    // Without stored requests the window's own are performed.
    if (Trim(stored).empty())
        return entry.FindRecords();
    const uint64_t alias = LayoutAlias(window);
    if (!alias)
        return Error(kErrNoTable);
    DBSchema& schema = window.GetFileUser().GetSchema();
    const uint64_t table = schema.GetAliasTable(alias);
    DBRequestCursor requests;
    for (std::string line : Split(stored, '\n')) {
        line = Trim(line);
        if (line.empty())
            continue;
        const bool omit = line[0] == '!';
        DBFindRequest& request = requests.AddRequest(omit);
        for (const std::string& criterion : Split(omit ? line.substr(1) : line, ';')) {
            const size_t eq = criterion.find('=');
            const uint64_t field = eq == std::string::npos
                ? 0
                : schema.FindField(table, unistring::FromUTF8(Trim(criterion.substr(0, eq))));
            if (!field)
                return Error(kErrFieldMissing);
            // Only the first '=' separates, so the value may hold more of them. Spaces are trimmed
            // from the field's name but not around the value, apart from those the trim of the
            // whole line took.
            request.Add(field, unistring::FromUTF8(criterion.substr(eq + 1)));
        }
    }
    return entry.FindRecords(requests);
}

// Reads levels parted by ';', such as "Name descending; Orders::Date", the first being the main
// one. An empty order is passed on as a spec without entries. One unknown field ends the step
// before the window is asked or anything is sorted.
Error ScriptRuntimeBase::SortRecords(TNWindowModel& window, const TNScriptStep& step)
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(window.GetRowSet().get());
    if (!rows)
        return Error(kErrStepUnavailable);
    DBSchema& schema = window.GetFileUser().GetSchema();
    DBSortSpec spec;
    const std::string stored = step.GetTextData(TNScriptStep::kSortOrder).ToUTF8();
    for (std::string entry : Split(stored, ';')) {
        entry = Trim(entry);
        if (entry.empty())
            continue;
        static constexpr std::string_view kDown = " descending";
        // The word must follow a space and a name, so a field called "descending" alone still
        // sorts ascending under its own name.
        const bool down = entry.size() > kDown.size() && entry.compare(entry.size() - kDown.size(), kDown.size(), kDown) == 0;
        if (down)
            entry = Trim(entry.substr(0, entry.size() - kDown.size()));
        // "Occurrence::Field" sorts by a related occurrence's field.
        uint64_t alias = 0, table = rows->GetProxy().GetTable();
        if (const size_t sep = entry.find("::"); sep != std::string::npos) {
            alias = schema.FindTableAlias(unistring::FromUTF8(Trim(entry.substr(0, sep))));
            // An unknown occurrence gives table 0 and so ends below as a missing field.
            table = alias ? schema.GetAliasTable(alias) : 0;
            entry = Trim(entry.substr(sep + 2));
            // A field of the row set's own occurrence is treated like one named without an
            // occurrence.
            if (alias == rows->GetProxy().GetAlias())
                alias = 0;
        }
        const uint64_t field = table ? schema.FindField(table, unistring::FromUTF8(entry)) : 0;
        if (!field)
            return Error(kErrFieldMissing);
        DBSortSpec::Entry level(field, down ? DBSortSpec::kDescending : DBSortSpec::kAscending);
        level.alias = alias;
        spec.AddEntry(level);
    }
    // The window may show the order to the user (or, for a step without
    // dialog, take it as it is).
    DataEntryView::SortAction action = DataEntryView::kSort;
    if (!window.SpecifySortSpec(spec, action))
        return Error(kErrCancelled);
    if (action == DataEntryView::kUnsort)
        return window.GetDataEntryModel().UnsortRecords();
    return window.GetDataEntryModel().SortRecords(spec);
}

// Works out the position a step wants, with all values counted from 1. At 10 of 10 the next one is
// 11, past the end: with the exit option exitLoop is set and no error is returned, otherwise the
// result is kErrNoRecord. In both cases target is outside the range, so it must not be used.
Error ScriptRuntimeBase::GetGotoValue(int64_t current, int64_t minimum, int64_t maximum, int64_t& target, bool& exitLoop)
{
    exitLoop = false;
    target = current;
    if (!m_step)
        return Error(kErrNoData);
    switch (m_step->option) {
    case kFirst:
        target = minimum;
        break;
    case kLast:
        target = maximum;
        break;
    case kPrevious:
        target = current - 1;
        break;
    case kByCalculation:
        if (Error e = SolveCalculation(TNScriptStep::kRepetition))
            return e;
        if (m_scratch.IsEmpty())
            return Error(kErrNoData);
        // The fraction is cut off, so 2.9 goes to 2.
        target = int64_t(m_scratch.AsNumber());
        break;
    // Any option not named above moves to the next one.
    default:
        target = current + 1;
        break;
    }
    if (target >= minimum && target <= maximum)
        return {};
    // Past either end: leave the loop when asked, else stay.
    if (!(m_step->optionBits & TNScriptStep::kExitAfterLast) || m_step->option == kByCalculation)
        return Error(kErrNoRecord);
    exitLoop = true;
    return {};
}

// Sends the current frame to the step after the End Loop that the running step links to. Without a
// frame or a link nothing changes and the script simply goes on.
void ScriptRuntimeBase::ProcessExitLoop()
{
    ScriptStackElement* frame = GetCurrentElement();
    const int64_t end = m_step ? LinkNumber(*m_step) : -1;
    if (!frame || end < 0)
        return;
    frame->nextStep = size_t(end) + 1;
}

Error ScriptRuntimeBase::DoSetVariable(const unistring& name, const DBData& value)
{
    // A name needs at least one character after its sign: "$x" is a local of the running frame,
    // "$$x" a global, and "$" or "$$" alone is refused. A local needs a frame to live in.
    if (name.size() < 2 || name[0] != u'$')
        return Error(kErrNoData);
    const bool global = name[1] == u'$';
    ScriptStackElement* frame = GetCurrentElement();
    if (global ? name.size() < 3 : !frame)
        return Error(kErrNoData);
    (global ? m_globals : frame->variables).SetVariableValue(name, value);
    return {};
}

Error ScriptRuntimeBase::DoGoToField(TNWindowModel& window)
{
    if (!m_step)
        return {};
    const ScriptFieldSpec spec = m_step->GetFieldSpec(TNScriptStep::kField);
    if (spec.IsUnknown())
        return {};
    const TNLayout* layout = window.GetLayout().get();
    if (!layout)
        return Error(kErrFieldMissing);
    // A field named without an occurrence is taken as one of the layout's own, so that it compares
    // equal to the full name the layout object carries.
    const unistring name = (spec.table.empty() ? layout->GetTableAliasKey() : spec.table) + u"::" + spec.field;
    const LayoutObjectStore& store = layout->GetObjectStore();
    for (size_t i = 0; i < store.Count(); ++i) {
        const LayoutObject& object = store.GetObjectAt(i);
        const auto* field = dynamic_cast<const FieldLayoutObject*>(&object);
        // The first matching object in the store's order is entered when the field stands on the
        // layout more than once. A repetition below 1 counts as 1.
        if (field && field->GetFieldName() == name)
            return window.GetDataEntryModel().GotoObject(object.GetKey(), std::max<int16_t>(1, spec.repetition));
    }
    return Error(kErrFieldMissing);
}

// Picks the window a step names by calculation. No name, or an empty one, means the script's own
// window; null means that the calculation failed or no shown window has that name.
TNWindowModel* ScriptRuntimeBase::GetLimitWindow(int16_t)
{
    TNWindowModel* own = GetWindow(true);
    if (!m_step || !m_step->GetCalculation(TNScriptStep::kWindowName))
        return own;
    if (SolveCalculation(TNScriptStep::kWindowName))
        return nullptr;
    const unistring name = m_scratch.GetAsText();
    if (name.empty())
        return own;
    // The script's own file's windows first.
    TNWindowModel* other = nullptr;
    for (TNWindowModel* window : m_session.GetShownWindows()) {
        if (window->GetWindowName() != name)
            continue;
        if (!own || &window->GetFileUser() == &own->GetFileUser())
            return window;
        // The first match from another file is only remembered, as a later window may still belong
        // to the script's file.
        other = other ? other : window;
    }
    return other;
}

// Replaces the parts of rect that the step specifies and reports them in bits. With a rect from 10
// to 110 and a calculated top of 50 the height of 100 is kept, so the bottom becomes 150. After an
// error the remaining parts keep their values, while those already solved are still applied.
Error ScriptRuntimeBase::GetSpecifiedWindowRect(XRect& rect, uint16_t& bits)
{
    bits = 0;
    if (!m_step)
        return {};
    const int16_t height = int16_t(rect.bottom - rect.top);
    const int16_t width = int16_t(rect.right - rect.left);
    int16_t top = rect.top, left = rect.left, newHeight = height, newWidth = width;
    const struct {
        uint16_t setting;
        uint16_t bit;
        int16_t* into;
    } parts[] = { { TNScriptStep::kWindowHeight, kRectHeight, &newHeight },
        { TNScriptStep::kWindowWidth, kRectWidth, &newWidth }, { TNScriptStep::kWindowTop, kRectTop, &top },
        { TNScriptStep::kWindowLeft, kRectLeft, &left } };
    Error result;
    for (const auto& part : parts) {
        if (!m_step->GetCalculation(part.setting))
            continue;
        if (Error e = SolveCalculation(part.setting)) {
            result = e;
            break;
        }
        double value = m_scratch.AsNumber();
        if (m_scratch.GetKind() == DBData::Kind::kText) {
            // A text counts only when it is a number as a whole.
            const std::string text = Trim(m_scratch.GetAsText().ToUTF8());
            char* end = nullptr;
            value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
            if (text.empty() || *end)
                value = NAN;
        }
        // Written as a negated range test so that NaN, which fails every comparison, is refused as
        // well. The range also keeps the cast to int16_t below from overflowing.
        if (m_scratch.IsEmpty() || !(value > -32768 && value < 32768)) {
            result = Error(kErrNoData);
            break;
        }
        *part.into = int16_t(value);
        bits |= part.bit;
    }
    rect.top = top;
    rect.left = left;
    rect.bottom = int16_t(top + newHeight);
    rect.right = int16_t(left + newWidth);
    return result;
}

// Blocks inside the step until the pause ends. DoRunLoop has to let other code run that resumes,
// aborts or halts the script, as nothing else here changes these flags.
void ScriptRuntimeBase::WaitWhilePaused()
{
    while (m_paused && !m_abortRequested && !m_haltRequested)
        DoRunLoop();
}

Error ScriptRuntimeBase::DispatchStep(ScriptStackElement&, const TNScriptStep&)
{
    // This answer makes RunFrame perform the step itself, so a derived class need only handle the
    // steps of its interface.
    return Error(kErrNotUIStep);
}

void ScriptRuntimeBase::PostDispatchStep(ScriptStackElement&, const TNScriptStep&, Error&) {}

void ScriptRuntimeBase::OnIdle()
{
    // Comes first, so a trigger's script that is started and finished here has its actions
    // performed in the same pass.
    StartQueuedScripts();
    // The held-back actions wait for their trigger's script to finish.
    if (IsScript() || !m_triggerFinished)
        return;
    // Cleared before the actions run, since one of them may finish another trigger's script and
    // set it again.
    m_triggerFinished = false;
    if (m_captured.empty())
        return;
    TriggerState state = m_finishedState;
    // The trigger's window may have closed since.
    bool open = false;
    // The stored pointer is only compared, never followed, until it is known to belong to a window
    // that is still there.
    for (size_t i = 0; i < m_session.GetWindowCount() && !open; ++i)
        open = m_session.GetWindowByIndex(i) == state.window;
    if (!open)
        state.window = nullptr;
    PerformTriggerActions(state.window, state.window ? &state.window->GetFileUser() : nullptr, state);
}

void ScriptRuntimeBase::HaltScript()
{
    m_queue.clear();
    // Set only while a script is on the stack; otherwise the flag would stay and cancel the next
    // script at its first step.
    m_abortRequested = IsScript();
}

// The running frame's window comes first. With orFront the first shown window stands in for it;
// without that, or with none shown, the result is null.
TNWindowModel* ScriptRuntimeBase::GetWindow(bool orFront) const
{
    if (!m_stack.empty() && m_stack.back()->window)
        return m_stack.back()->window;
    if (!orFront || m_session.GetShownWindows().empty())
        return nullptr;
    return m_session.GetShownWindows().front();
}

// Solves one of the current step's calculations into m_scratch. A step without that calculation,
// or a run without a window, gives an empty value and no error, so callers that need a value must
// test for it.
Error ScriptRuntimeBase::SolveCalculation(uint16_t setting)
{
    m_scratch = DBData();
    TNWindowModel* window = GetWindow(false);
    const ScriptCalculation* calculation = m_step ? m_step->GetCalculation(setting) : nullptr;
    if (!calculation || !window)
        return {};
    TNFileUser& user = window->GetFileUser();
    DBSchema& schema = user.GetSchema();
    const uint64_t layoutAlias = LayoutAlias(*window);
    // A calculation without a context of its own uses the layout's occurrence. One that names an
    // unknown occurrence fails, while a window without a layout goes on with 0.
    const uint64_t context = calculation->context.empty() ? layoutAlias : schema.FindTableAlias(calculation->context);
    if (!context && !calculation->context.empty())
        return Error(kErrNoTable);
    ScriptStackElement* frame = m_stack.empty() ? nullptr : m_stack.back().get();
    DBCalcFormula single;
    DBCalcFormula::Cache singleCache;
    DBCalcFormula* formula = &single;
    DBCalcFormula::Cache* cache = &singleCache;
    bool parsed = false;
    if (frame && m_stepIndex != npos) {
        // Kept in the frame under step and setting, so a calculation inside a loop is parsed once.
        // It is parsed again when its context has changed, for instance after the script went to
        // another layout.
        auto& cached = frame->parsed[{ m_stepIndex, setting }];
        parsed = cached.formula.IsParsed() && cached.context == context;
        cached.context = context;
        formula = &cached.formula;
        cache = cached.cache.get();
    }
    if (!parsed) {
        if (DBError e = formula->Parse(calculation->formula, context, schema)) {
            *formula = DBCalcFormula();
            return Error(e.Code());
        }
    }
    const DBCalcFormula::VariableLookup variables = [&](const unistring& name, DBData& out) {
        if (name == u"Get(LastMessageChoice)") {
            out = DBData::Number(m_lastMessageChoice);
            return true;
        }
        if (name == u"Get(ScriptParameter)") {
            out = DBData::Text(frame ? frame->parameter : unistring());
            return true;
        }
        // Tested before the frame's own variables because "$$x" starts with a single "$" too.
        if (name.ToUTF8().rfind("$$", 0) == 0)
            return m_globals.GetVariableValue(name, out);
        return frame && frame->variables.GetVariableValue(name, out);
    };
    // A calculation of another occurrence sees no record of the window's.
    const uint64_t rid = context == layoutAlias ? window->GetCurrentRecordID() : 0;
    // The script sees only what its login may, unless it runs with full access.
    formula->SetSeenByLogin(!m_fullAccess);
    if (DBError e = formula->Evaluate(user, rid, m_scratch, &variables, *cache))
        return Error(e.Code());
    if (calculation->resultType)
        m_scratch = m_scratch.ConvertTo(DBDataType(calculation->resultType));
    return {};
}

// Only marks the script as paused and returns; the waiting is done by WaitWhilePaused. Any
// negative time is stored as -1. m_pauseCount rises with each pause, so one pause can be told from
// the next.
void ScriptRuntimeBase::PauseScript(bool continuable, double seconds)
{
    if (!IsScript())
        return;
    const bool wasRunning = IsScriptRunning();
    m_paused = true;
    m_autoPaused = GetActiveTriggerState() != nullptr;
    m_pauseContinuable = continuable;
    m_pauseTime = seconds < 0 ? -1.0 : seconds;
    ++m_pauseCount;
    SetRunState(wasRunning);
}

Error ScriptRuntimeBase::DoPauseResume()
{
    double seconds = -1.0;
    if (m_step && m_step->option == kPauseForDuration) {
        if (Error e = SolveCalculation(TNScriptStep::kValue))
            return e;
        const double value = m_scratch.AsNumber();
        // An empty, infinite or undefined duration is refused rather than turned into an endless
        // pause. A negative one becomes 0, since -1 is what a pause without a duration passes on.
        if (m_scratch.IsEmpty() || !std::isfinite(value))
            return Error(kErrNoData);
        seconds = std::max(0.0, value);
    }
    PauseScript(true, seconds);
    WaitWhilePaused();
    return {};
}

// Solves a trigger's parameter before its script has a frame. It therefore parses afresh each time
// instead of using a frame's cache, and the formula can see only "$$" variables. Without a formula
// the parameter is empty.
Error ScriptRuntimeBase::SolveTriggerParameter(TNWindowModel& window, const ScriptTrigger& trigger, unistring& out) const
{
    out.clear();
    const unistring& formulaText = trigger.GetParamText();
    if (formulaText.empty())
        return {};
    TNFileUser& user = window.GetFileUser();
    const uint64_t context = LayoutAlias(window);
    DBCalcFormula formula;
    if (DBError e = formula.Parse(formulaText, context, user.GetSchema()))
        return Error(e.Code());
    const DBCalcFormula::VariableLookup variables = [&](const unistring& name, DBData& value) {
        return name.ToUTF8().rfind("$$", 0) == 0 && m_globals.GetVariableValue(name, value);
    };
    DBCalcFormula::Cache cache;
    DBData result;
    formula.SetSeenByLogin(!m_fullAccess);
    if (DBError e = formula.Evaluate(user, window.GetCurrentRecordID(), result, &variables, cache))
        return Error(e.Code());
    out = result.GetAsText();
    return {};
}

// Queues the trigger's script for the next idle pass, so the caller goes on before it has run.
// RunScriptTriggerNow runs it before it returns.
Error ScriptRuntimeBase::FireScriptTrigger(TNWindowModel& window, const ScriptTrigger* trigger,
    uint32_t switchedContainer, uint32_t switchedPanel)
{
    return StartScriptTrigger(window, trigger, true, switchedContainer, switchedPanel);
}

Error ScriptRuntimeBase::RunScriptTriggerNow(TNWindowModel& window, const ScriptTrigger* trigger)
{
    return StartScriptTrigger(window, trigger, false);
}

// Finds a script only in the window's own file here; a trigger that refers to another file gets
// kFileMissing and a null file.
Error ScriptRuntimeBase::ResolveScriptFile(TNWindowModel& window, const ScriptTrigger& trigger, TNFileUser*& out) const
{
    out = nullptr;
    if (!trigger.GetFileReferenceKey().IsNull())
        return Error(DBErr::kFileMissing);
    out = &window.GetFileUser();
    return {};
}

Error ScriptRuntimeBase::StartScriptTrigger(TNWindowModel& window, const ScriptTrigger* trigger, bool queued,
    uint32_t switchedContainer, uint32_t switchedPanel)
{
    // None of these is an error: the trigger just doesn't fire, and the caller can't tell this
    // from a script that ran well.
    if (!trigger || !trigger->HasScript() || !GetMasterTriggerSwitch() || !trigger->FiresInMode(window.GetUserMode()))
        return {};
    // What a trigger's own script does fires no trigger, so that a script
    // that moves to another record from its record's load cannot loop.
    if (GetActiveTriggerState())
        return {};
    TNFileUser* file = nullptr;
    if (Error e = ResolveScriptFile(window, *trigger, file))
        return e;
    // Checked before queuing, so that a missing script is reported to the caller who fired the
    // trigger and not later from the idle pass.
    if (!file->GetScriptCatalog().GetScript(trigger->GetScriptNumber()))
        return Error(kScriptMissing);
    unistring parameter;
    if (Error e = SolveTriggerParameter(window, *trigger, parameter))
        return e;
    TriggerState state;
    state.window = &window;
    state.event = int16_t(trigger->GetID());
    state.switchedContainer = switchedContainer;
    state.switchedPanel = switchedPanel;
    // Passing queued both as queue and as fromTrigger, together with a state, makes CallScript
    // queue it even when no script is running. The state is local, which is why the queue needs
    // its own copy.
    return CallScript(&window, trigger->GetScriptNumber(), parameter, 0, queued, &state, nullptr, queued);
}

// Queue entries point at their window, so those of a window that goes away must be dropped before
// StartQueuedScripts can use them. Entries of other windows keep their order.
void ScriptRuntimeBase::ForgetWindow(const TNWindowModel& window)
{
    std::erase_if(m_queue, [&](const Queued& q) { return q.window == &window; });
}

void ScriptRuntimeBase::StartQueuedScripts()
{
    // Starts nothing while a script is on the stack. Otherwise each runs to its end in turn,
    // including those queued meanwhile by the scripts started here.
    while (!m_queue.empty() && !IsScript()) {
        Queued q = std::move(m_queue.front());
        // Taken off the queue before it runs, as the script may add to the queue or clear it.
        m_queue.pop_front();
        // No caller waits for a queued script: its failure is told here.
        if (Error e = CallScript(q.window, q.script, q.parameter, 0, false, q.hasState ? &q.state : nullptr, nullptr, false))
            OnFinalScriptResult(e);
    }
}

void ScriptRuntimeBase::ResumeScript()
{
    const bool wasRunning = IsScriptRunning();
    // WaitWhilePaused sees this on its next turn and lets the step return.
    m_paused = false;
    SetRunState(wasRunning);
}

// Drops all that waits and marks the run as aborted. A script that is paused leaves its wait and
// then ends as cancelled before its next step.
void ScriptRuntimeBase::Shutdown()
{
    m_queue.clear();
    m_captured.clear();
    m_abortRequested = true;
    m_paused = false;
}

void ScriptRuntimeBase::CaptureTriggerAction(std::unique_ptr<TriggerAction> action, const void*, bool)
{
    if (action)
        m_captured.push_back(std::move(action));
}

void ScriptRuntimeBase::PerformTriggerActions(TNWindowModel* window, TNFileUser* fileUser, const TriggerState& state)
{
    // Actions captured while these run wait for the next pass.
    auto actions = std::move(m_captured);
    m_captured.clear();
    for (auto& a : actions) {
        m_activeAction = a.get();
        // If the trigger's script refused the event, the action only cleans up. Otherwise it acts
        // on the window, or on the file user, which may be null, when that window is gone.
        if (!state.allowed)
            a->Cleanup(state);
        else if (window)
            a->PerformAction(*window);
        else
            a->PerformAction(fileUser);
    }
    m_activeAction = nullptr;
}

void ScriptRuntimeBase::ClearActiveTriggerAction()
{
    m_activeAction = nullptr;
}

TriggerState* ScriptRuntimeBase::BottomQueuedTriggerState()
{
    // The state of the queued trigger that will start first, or null. The pointer leads into the
    // queue, so it is valid only until that entry is removed.
    for (Queued& q : m_queue)
        if (q.hasState)
            return &q.state;
    return nullptr;
}

void TriggerState::RelayOnPanelSwitchedInfo(TriggerState& to) const
{
    // Other events carry no panel, so the target keeps what it has.
    if (event != ScriptTrigger::kOnPanelSwitch)
        return;
    to.switchedContainer = switchedContainer;
    to.switchedPanel = switchedPanel;
}

TriggerState* ScriptRuntimeBase::FindTriggerState(bool create)
{
    // With create a blank state is added only when there is none; an existing one is returned as
    // it is. The pointer holds only until the list changes.
    if (m_triggerStates.empty() && create)
        m_triggerStates.emplace_back();
    return m_triggerStates.empty() ? nullptr : &m_triggerStates.back();
}

}
