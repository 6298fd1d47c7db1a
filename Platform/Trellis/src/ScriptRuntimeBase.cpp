#include "Trellis/ScriptRuntimeBase.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBSchema.h"
#include "Stratum/DBTableProxy.h"
#include "Trellis/TNEngineRowSet.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

#include <cstdlib>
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
constexpr size_t npos = size_t(-1);

std::string StepOption(const TNScriptStep& step, std::string_view key) { return ScriptRuntimeBase::GetStepOption(step, key); }

int16_t StepKind(const TNScriptStep& step)
{
    return int16_t(std::abs(int(step.id)));
}

bool OptionOn(const TNScriptStep& step)
{
    return !StepOption(step, "on").empty();
}

using Step = ScriptRuntimeBase::EngineStep;

// Matches the If and Loop steps of a script. An If or Else If jumps to its
// next branch (Else, Else If or End If), an Else to its End If, a Loop to
// its End Loop and an End Loop back to its Loop. False when one is not
// closed, or an Else, End If, Exit Loop If or End Loop stands outside its own.
bool BuildStructure(const std::vector<TNScriptStep>& steps, std::vector<size_t>& jumps, std::vector<size_t>& loopEnds)
{
    jumps.assign(steps.size(), npos);
    loopEnds.assign(steps.size(), npos);
    struct Open {
        size_t at;
        size_t lastBranch;
        bool loop;
    };
    std::vector<Open> open;
    std::vector<size_t> loopsOpen;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].enabled)
            continue;
        switch (StepKind(steps[i])) {
        case Step::kStepIf:
            open.push_back({ i, i, false });
            break;
        case Step::kStepElse:
        case Step::kStepElseIf:
            if (open.empty() || open.back().loop || StepKind(steps[open.back().lastBranch]) == Step::kStepElse)
                return false;
            jumps[open.back().lastBranch] = i;
            open.back().lastBranch = i;
            break;
        case Step::kStepEndIf:
            if (open.empty() || open.back().loop)
                return false;
            jumps[open.back().lastBranch] = i;
            open.pop_back();
            break;
        case Step::kStepLoop:
            open.push_back({ i, i, true });
            loopsOpen.push_back(i);
            break;
        case Step::kStepEndLoop:
            if (open.empty() || !open.back().loop)
                return false;
            jumps[i] = open.back().at;
            jumps[open.back().at] = i;
            open.pop_back();
            loopsOpen.pop_back();
            break;
        case Step::kStepExitLoopIf:
            if (loopsOpen.empty())
                return false;
            break;
        default:
            break;
        }
    }
    if (!open.empty())
        return false;
    // The innermost loop's End Loop of every step inside a loop.
    std::vector<size_t> stack;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (!steps[i].enabled)
            continue;
        if (StepKind(steps[i]) == Step::kStepEndLoop)
            stack.pop_back();
        if (!stack.empty())
            loopEnds[i] = stack.back();
        if (StepKind(steps[i]) == Step::kStepLoop)
            stack.push_back(jumps[i]);
    }
    return true;
}
}

Error ScriptRuntimeBase::CallScript(TNWindowModel* window, TNScript::Key scriptKey, const unistring& parameter,
    int16_t, bool queue, TriggerState* state, ScriptStackElement** outElement, bool fromTrigger, DBVarMap* locals)
{
    if (!window)
        return Error(kScriptMissing);
    auto script = window->GetFileUser().GetScriptCatalog().GetScript(scriptKey);
    if (!script)
        return Error(kScriptMissing);
    if ((queue && IsScript()) || (fromTrigger && state)) {
        m_queue.push_back({ window, scriptKey, parameter, state != nullptr, state ? *state : TriggerState() });
        return {};
    }
    if (m_stack.size() >= kMaxCallDepth)
        return Error(kErrTooDeep);
    if (m_stack.empty() && !OkToPerformScript())
        return Error(1);
    auto frame = std::make_unique<ScriptStackElement>();
    frame->script = script;
    frame->window = window;
    frame->parameter = parameter;
    if (locals)
        frame->variables.MoveVariablesFrom(*locals);
    if (state)
        m_triggerStates.push_back(*state);
    bool outer = m_stack.empty();
    bool savedFull = m_fullAccess;
    if (script->RunsWithFullAccess())
        m_fullAccess = true;
    const bool savedCapture = m_suppressErrors;
    if (outer) {
        m_userAbort = true;
        SetLastError({});
    }
    const bool wasRunning = IsScriptRunning();
    m_stack.push_back(std::move(frame));
    SetRunState(wasRunning);
    if (outElement)
        *outElement = m_stack.back().get();
    Error e = RunFrame(*m_stack.back());
    if (outer)
        m_paused = false;
    const bool stillRunning = IsScriptRunning();
    m_stack.pop_back();
    SetRunState(stillRunning);
    if (outElement)
        *outElement = nullptr;
    m_fullAccess = savedFull;
    if (state) {
        // What the script decided goes back to the caller.
        *state = m_triggerStates.back();
        m_finishedState = *state;
        m_triggerFinished = true;
        m_triggerStates.pop_back();
    }
    if (outer) {
        m_abortRequested = false;
        m_haltRequested = false;
        m_suppressErrors = savedCapture;
        if (e)
            SetLastError(e);
    }
    return e;
}

void ScriptRuntimeBase::SetRunState(bool wasRunning)
{
    if (IsScriptRunning() != wasRunning)
        OnRunStateChange(!wasRunning);
}

Error ScriptRuntimeBase::RunFrame(ScriptStackElement& frame)
{
    const auto& steps = frame.script->GetSteps();
    if (!BuildStructure(steps, frame.jumps, frame.loopEnds))
        return Error(kErrBadStructure);
    while (frame.nextStep < steps.size()) {
        if (!m_haltRequested)
            OnStepCheck();
        if (m_haltRequested)
            return {};
        if (m_abortRequested)
            return Error(1);
        const size_t index = frame.nextStep++;
        const TNScriptStep& step = steps[index];
        if (!step.enabled)
            continue;
        const int16_t outerID = m_currentStep;
        const TNScriptStep* outerStep = m_step;
        m_currentStep = step.id;
        m_step = &step;
        Error e = DispatchStep(frame, step);
        // A step that is not the user interface's is the engine's own.
        if (e.Code() == kErrNotUIStep) {
            m_performed.push_back(step.id);
            e = PerformEngineStep(frame, index);
        }
        PostDispatchStep(frame, step, e);
        m_currentStep = outerID;
        m_step = outerStep;
        SetLastError(e);
        // Captured errors let the script go on; a user's abort ends it.
        if (m_suppressErrors && !m_abortRequested)
            continue;
        if (e)
            return e;
    }
    return {};
}

Error ScriptRuntimeBase::SolveCondition(const TNScriptStep& step, bool& out)
{
    const TNScriptStep* current = m_step;
    m_step = &step;
    Error e = SolveStepCalculation(0);
    m_step = current;
    out = !e && m_scratch.AsBoolean();
    return e;
}

Error ScriptRuntimeBase::PerformEngineStep(ScriptStackElement& frame, size_t index)
{
    const auto& steps = frame.script->GetSteps();
    const TNScriptStep& step = steps[index];
    TNWindowModel* window = frame.window;
    switch (StepKind(step)) {
    case kStepIf: {
        bool taken = false;
        if (Error e = SolveCondition(step, taken))
            return e;
        if (taken)
            return {};
        size_t branch = frame.jumps[index];
        while (StepKind(steps[branch]) == kStepElseIf) {
            if (Error e = SolveCondition(steps[branch], taken))
                return e;
            if (taken)
                break;
            branch = frame.jumps[branch];
        }
        // The taken Else If's, the Else's steps, or past the End If.
        frame.nextStep = branch + 1;
        return {};
    }
    case kStepElse:
    case kStepElseIf: {
        // Reached from the branch before it, which ran.
        size_t end = index;
        while (StepKind(steps[end]) != kStepEndIf)
            end = frame.jumps[end];
        frame.nextStep = end + 1;
        return {};
    }
    case kStepEndIf:
    case kStepLoop:
        return {};
    case kStepEndLoop:
        frame.nextStep = frame.jumps[index] + 1;
        return {};
    case kStepExitLoopIf: {
        bool leave = false;
        if (Error e = SolveCondition(step, leave))
            return e;
        if (leave)
            frame.nextStep = frame.loopEnds[index] + 1;
        return {};
    }
    case kStepAllowUserAbort:
        m_userAbort = OptionOn(step);
        return {};
    case kStepSetErrorCapture:
        m_suppressErrors = OptionOn(step);
        return {};
    case kStepExitScript:
        if (!step.calculations.empty()) {
            if (Error e = SolveStepCalculation(0))
                return e;
            frame.result = m_scratch.GetAsText();
        }
        frame.nextStep = steps.size();
        return {};
    case kStepHaltScript:
        m_queue.clear();
        m_haltRequested = true;
        return {};
    case kStepSetVariable: {
        const unistring name = unistring::FromUTF8(StepOption(step, "name"));
        if (name.empty())
            return Error(kErrNoData);
        if (Error e = SolveStepCalculation(0))
            return e;
        (name.ToUTF8().rfind("$$", 0) == 0 ? m_globals : frame.variables).SetVariableValue(name, m_scratch);
        return {};
    }
    default:
        break;
    }
    switch (StepKind(step)) {
    case kStepPerformScript:
    case kStepGoToLayout:
    case kStepNewRecord:
    case kStepGoToRecord:
    case kStepSetField:
        if (!window)
            return Error(kErrStepUnavailable);
        break;
    default:
        // The other steps of the engine are not performed here yet.
        return {};
    }
    switch (StepKind(step)) {
    case kStepPerformScript: {
        auto script = window->GetFileUser().GetScriptCatalog().FindScriptByName(
            unistring::FromUTF8(StepOption(step, "script")));
        if (!script)
            return Error(kScriptMissing);
        unistring parameter;
        if (!step.calculations.empty()) {
            if (Error e = SolveStepCalculation(0))
                return e;
            parameter = m_scratch.GetAsText();
        }
        return CallScript(window, script->GetKey(), parameter, 0, false, nullptr, nullptr, false);
    }
    case kStepGoToLayout: {
        auto layout = window->GetFileUser().GetLayoutCatalog().FindLayoutByName(
            unistring::FromUTF8(StepOption(step, "layout")));
        if (!layout)
            return Error(kErrLayoutMissing);
        return window->GotoLayout(layout->GetKey());
    }
    case kStepNewRecord:
        return window->GetDataEntryModel().CreateRow();
    case kStepGoToRecord: {
        const int64_t count = window->GetRowSet() ? window->GetRowSet()->GetRowCount() : 0;
        const int64_t cursor = window->GetCursor();
        int64_t target = cursor;
        if (!StepOption(step, "first").empty())
            target = 0;
        else if (!StepOption(step, "last").empty())
            target = count - 1;
        else if (!StepOption(step, "previous").empty())
            target = cursor - 1;
        else
            target = cursor + 1;
        if (target < 0 || target >= count) {
            // Past either end: leave the loop when asked, else stay.
            if (StepOption(step, "exit").empty())
                return Error(kErrNoRecord);
            if (frame.loopEnds[index] != npos)
                frame.nextStep = frame.loopEnds[index] + 1;
            return {};
        }
        return window->GotoRecord(target);
    }
    case kStepSetField:
        return SetField(*window, step);
    default:
        return {};
    }
}

Error ScriptRuntimeBase::SetField(TNWindowModel& window, const TNScriptStep& step)
{
    auto* rows = dynamic_cast<TNEngineRowSet*>(window.GetRowSet().get());
    const uint64_t rid = window.GetCurrentRecordID();
    if (!rows || !rid)
        return Error(kErrNoRecord);
    DBTableProxy& proxy = rows->GetProxy();
    const uint64_t field = window.GetFileUser().GetSchema().FindField(
        proxy.GetTable(), unistring::FromUTF8(StepOption(step, "field")));
    if (!field)
        return Error(kErrFieldMissing);
    if (Error e = window.GetDataEntryModel().CommitRecord())
        return e;
    if (Error e = SolveStepCalculation(0))
        return e;
    if (DBError e = proxy.SetField(rid, field, 1, m_scratch))
        return Error(e.Code());
    window.NotifyDataChange(rid);
    return {};
}

std::string ScriptRuntimeBase::GetStepOption(const TNScriptStep& step, std::string_view key)
{
    const std::string text = step.options.ToUTF8();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view item(text.data() + start, end - start);
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos ? item == key : item.substr(0, eq) == key)
            return eq == std::string_view::npos ? std::string(key) : std::string(item.substr(eq + 1));
        start = end + 1;
    }
    return {};
}

Error ScriptRuntimeBase::DispatchStep(ScriptStackElement&, const TNScriptStep&)
{
    return Error(kErrNotUIStep);
}

void ScriptRuntimeBase::PostDispatchStep(ScriptStackElement&, const TNScriptStep&, Error&) {}

void ScriptRuntimeBase::OnIdle()
{
    StartQueuedScripts();
    // The held-back actions wait for their trigger's script to finish.
    if (IsScript() || !m_triggerFinished)
        return;
    m_triggerFinished = false;
    if (m_captured.empty())
        return;
    TriggerState state = m_finishedState;
    // The trigger's window may have closed since.
    bool open = false;
    for (size_t i = 0; i < m_session.GetWindowCount() && !open; ++i)
        open = m_session.GetWindowByIndex(i) == state.window;
    if (!open)
        state.window = nullptr;
    PerformTriggerActions(state.window, state.window ? &state.window->GetFileUser() : nullptr, state);
}

void ScriptRuntimeBase::HaltScript()
{
    m_queue.clear();
    m_abortRequested = IsScript();
}

TNWindowModel* ScriptRuntimeBase::GetWindow(bool orFront) const
{
    if (!m_stack.empty() && m_stack.back()->window)
        return m_stack.back()->window;
    if (!orFront || m_session.GetShownWindows().empty())
        return nullptr;
    return m_session.GetShownWindows().front();
}

Error ScriptRuntimeBase::SolveStepCalculation(size_t index)
{
    m_scratch = DBData();
    TNWindowModel* window = GetWindow(false);
    if (!m_step || index >= m_step->calculations.size() || !window)
        return {};
    TNFileUser& user = window->GetFileUser();
    DBSchema& schema = user.GetSchema();
    const TNLayout* layout = window->GetLayout().get();
    DBCalcFormula formula;
    if (DBError e = formula.Parse(m_step->calculations[index],
            layout ? schema.FindTableAlias(layout->GetTableAliasKey()) : 0, schema))
        return Error(e.Code());
    if (DBError e = formula.Evaluate(user, window->GetCurrentRecordID(), m_scratch))
        return Error(e.Code());
    return {};
}

void ScriptRuntimeBase::PauseScript()
{
    const bool wasRunning = IsScriptRunning();
    if (IsScript())
        m_paused = true;
    SetRunState(wasRunning);
}

void ScriptRuntimeBase::StartQueuedScripts()
{
    while (!m_queue.empty() && !IsScript()) {
        Queued q = std::move(m_queue.front());
        m_queue.pop_front();
        CallScript(q.window, q.script, q.parameter, 0, false, q.hasState ? &q.state : nullptr, nullptr, false);
    }
}

void ScriptRuntimeBase::ResumeScript()
{
    const bool wasRunning = IsScriptRunning();
    m_paused = false;
    SetRunState(wasRunning);
}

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

TriggerState* ScriptRuntimeBase::FindTriggerState(bool create)
{
    if (m_triggerStates.empty() && create)
        m_triggerStates.emplace_back();
    return m_triggerStates.empty() ? nullptr : &m_triggerStates.back();
}

}
