#include "Trellis/ScriptRuntimeBase.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

namespace Vireo {

namespace {
constexpr int16_t kScriptMissing = 104;
constexpr size_t kMaxCallDepth = 64;
constexpr int16_t kErrTooDeep = 1215;
}

void ScriptRuntimeBase::FreezeWindowUpdating(bool freeze)
{
    const bool wasFrozen = m_frozen > 0;
    m_frozen += freeze ? 1 : (m_frozen > 0 ? -1 : 0);
    if (wasFrozen && m_frozen == 0) {
        m_updatePending = false;
        m_updateSubject.Notify();
    }
}

Error ScriptRuntimeBase::CallScript(TNWindowModel* window, TNScript::Key scriptKey, const unistring& parameter,
    int16_t, bool queue, TriggerState* state, ScriptStackElement** outElement, bool, DBVarMap* locals)
{
    if (!window)
        return Error(kScriptMissing);
    auto script = window->GetFileUser().GetScriptCatalog().GetScript(scriptKey);
    if (!script)
        return Error(kScriptMissing);
    if (queue && IsScript()) {
        m_queue.push_back({ window, scriptKey, parameter });
        return {};
    }
    if (m_stack.size() >= kMaxCallDepth)
        return Error(kErrTooDeep);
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
    m_stack.push_back(std::move(frame));
    if (outElement)
        *outElement = m_stack.back().get();
    Error e = Run(*m_stack.back());
    m_stack.pop_back();
    if (outElement)
        *outElement = nullptr;
    m_fullAccess = savedFull;
    if (state)
        m_triggerStates.pop_back();
    if (outer) {
        m_paused = false;
        m_abortRequested = false;
        SetLastError(e);
    }
    return e;
}

Error ScriptRuntimeBase::Run(ScriptStackElement& frame)
{
    const auto& steps = frame.script->GetSteps();
    while (frame.nextStep < steps.size()) {
        if (m_abortRequested)
            return Error(1);
        const TNScriptStep& step = steps[frame.nextStep++];
        if (!step.enabled)
            continue;
        int16_t outer = m_currentStep;
        m_currentStep = step.id;
        Error e = PerformStep(frame, step);
        m_currentStep = outer;
        if (e)
            return e;
    }
    return {};
}

Error ScriptRuntimeBase::PerformStep(ScriptStackElement&, const TNScriptStep& step)
{
    m_performed.push_back(step.id);
    return {};
}

void ScriptRuntimeBase::StartQueuedScripts()
{
    while (!m_queue.empty() && !IsScript()) {
        Queued q = std::move(m_queue.front());
        m_queue.pop_front();
        CallScript(q.window, q.script, q.parameter, 0, false, nullptr, nullptr, false);
    }
}

void ScriptRuntimeBase::ResumeScript()
{
    m_paused = false;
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
        if (!state.allowed)
            a->Cleanup(state);
        else if (window)
            a->PerformAction(*window);
        else
            a->PerformAction(fileUser);
    }
}

TriggerState* ScriptRuntimeBase::FindTriggerState(bool create)
{
    if (m_triggerStates.empty() && create)
        m_triggerStates.emplace_back();
    return m_triggerStates.empty() ? nullptr : &m_triggerStates.back();
}

}
