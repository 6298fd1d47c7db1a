/*
 * Holds a script's steps with their typed settings, and lets the steps be edited apart from the
 * committed ones. Open builds a ScriptStepList from m_steps, Commit stores that list's steps back,
 * and Abort drops it. A non-null m_editing is what marks the script as open. Settings are looked
 * up by number and kind together.
 */
#include "Trellis/TNScript.h"

#include "Trellis/ScriptStepList.h"
#include "Stratum/DBError.h"

namespace Vireo {

namespace {
// A setting stored under the right number but as another kind counts as absent, so each getter
// then returns its default.
const ScriptStepSetting* Find(const TNScriptStep& step, uint16_t setting, ScriptStepSetting::Kind kind)
{
    auto it = step.settings.find(setting);
    return it != step.settings.end() && it->second.kind == kind ? &it->second : nullptr;
}
}

bool TNScriptStep::GetNumericData(uint16_t setting, int64_t& out) const
{
    const ScriptStepSetting* s = Find(*this, setting, ScriptStepSetting::kNumber);
    // Set to 0 on a miss, so callers must use the return value to tell that from a stored 0.
    out = s ? s->number : 0;
    return s != nullptr;
}

unistring TNScriptStep::GetTextData(uint16_t setting) const
{
    const ScriptStepSetting* s = Find(*this, setting, ScriptStepSetting::kText);
    return s ? s->text : unistring();
}

ScriptFieldSpec TNScriptStep::GetFieldSpec(uint16_t setting) const
{
    const ScriptStepSetting* s = Find(*this, setting, ScriptStepSetting::kField);
    return s ? s->field : ScriptFieldSpec();
}

const ScriptCalculation* TNScriptStep::GetCalculation(uint16_t setting) const
{
    const ScriptStepSetting* s = Find(*this, setting, ScriptStepSetting::kCalculation);
    return s ? &s->calculation : nullptr;
}

TNScriptStep& TNScriptStep::SetNumericData(uint16_t setting, int64_t value)
{
    // Replaces the whole entry, so a value of another kind under the same number is gone.
    settings[setting] = { ScriptStepSetting::kNumber, value, {}, {}, {} };
    return *this;
}

TNScriptStep& TNScriptStep::SetTextData(uint16_t setting, unistring text)
{
    settings[setting] = { ScriptStepSetting::kText, 0, std::move(text), {}, {} };
    return *this;
}

TNScriptStep& TNScriptStep::SetFieldSpec(uint16_t setting, ScriptFieldSpec spec)
{
    settings[setting] = { ScriptStepSetting::kField, 0, {}, std::move(spec), {} };
    return *this;
}

TNScriptStep& TNScriptStep::SetCalculation(uint16_t setting, ScriptCalculation calculation)
{
    settings[setting] = { ScriptStepSetting::kCalculation, 0, {}, {}, std::move(calculation) };
    return *this;
}

TNScript::TNScript() = default;

// An open edit is not carried over: the copy gets the committed steps and starts closed.
TNScript::TNScript(const TNScript& other)
    : RefCountedObj(other), m_key(other.m_key), m_name(other.m_name), m_fullAccess(other.m_fullAccess),
      m_access(other.m_access), m_steps(other.m_steps), m_modifications(other.m_modifications),
      m_compatibility(other.m_compatibility), m_folderState(other.m_folderState)
{
}

TNScript& TNScript::operator=(const TNScript& other)
{
    if (this == &other)
        return *this;
    m_key = other.m_key;
    m_name = other.m_name;
    m_fullAccess = other.m_fullAccess;
    m_access = other.m_access;
    m_steps = other.m_steps;
    // Assignment discards this script's own open edit, which was based on the steps just replaced.
    m_editing.reset();
    m_modifications = other.m_modifications;
    m_modified = false;
    m_compatibility = other.m_compatibility;
    m_folderState = other.m_folderState;
    return *this;
}

TNScript::~TNScript() = default;

Error TNScript::Open(bool fullAccess, bool)
{
    // Opening twice succeeds and keeps the current edit; access is not checked again.
    if (m_editing)
        return {};
    if (m_access != 3 && !fullAccess)
        return Error(9);
    m_editing = MakeRefCounted<ScriptStepList>(m_steps);
    return {};
}

bool TNScript::IsOpen() const
{
    return bool(m_editing);
}

Error TNScript::Commit()
{
    if (!m_editing)
        return Error(DBErr::kUnsupported);
    m_steps = m_editing->Steps();
    // Edit states belong to the finished session, so committed steps start again from 0.
    for (TNScriptStep& step : m_steps)
        step.editState = 0;
    m_editing.reset();
    m_modified = false;
    ++m_modifications;
    return {};
}

void TNScript::Abort()
{
    m_editing.reset();
    m_modified = false;
}

RefCountedObjPtr<ScriptStepList> TNScript::GetStepList() const
{
    // While open, callers share the list that Commit will store. When closed, each call builds a
    // new list that Commit does not read.
    return m_editing ? m_editing : MakeRefCounted<ScriptStepList>(m_steps);
}

}
