#include "Trellis/ScriptRuntimeBase.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNSession.h"
#include "Trellis/TNWindowModel.h"

namespace Vireo {

namespace {
constexpr int16_t kScriptMissing = 104;
constexpr size_t kMaxCallDepth = 64;
constexpr int16_t kErrTooDeep = 1215;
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
    if (outer)
        m_userAbort = true;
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
    while (frame.nextStep < steps.size()) {
        if (m_abortRequested)
            return Error(1);
        const TNScriptStep& step = steps[frame.nextStep++];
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
            e = Error();
        }
        PostDispatchStep(frame, step, e);
        m_currentStep = outerID;
        m_step = outerStep;
        if (e)
            return e;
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
