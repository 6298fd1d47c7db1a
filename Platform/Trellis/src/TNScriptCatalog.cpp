/*
 * Keeps scripts by key in m_scripts, and their order and hidden marks in m_order. Adding and
 * deleting must change both, or listing would return keys that have no script. Key 0 means "none"
 * in lookups and "not yet assigned" in AddScript.
 */
#include "Trellis/TNScriptCatalog.h"
#include "Stratum/DBError.h"

namespace Vireo {

Error TNScriptCatalog::AddScript(RefCountedObjPtr<TNScript> script, bool hidden)
{
    if (!script)
        return Error(DBErr::kCancelled);
    if (FindScriptByName(script->GetName()))
        return Error(DBErr::kNotUnique);
    if (script->GetKey() == 0)
        script->SetKey(m_nextKey);
    if (m_scripts.count(script->GetKey()))
        return Error(DBErr::kNotUnique);
    // Keeps later automatic keys above this one: key 9 with m_nextKey at 4 gives 10.
    m_nextKey = std::max(m_nextKey, script->GetKey() + 1);
    m_order.AppendMember(script->GetKey(), hidden);
    // Copied out because script is moved from in the next statement.
    auto key = script->GetKey();
    m_scripts[key] = std::move(script);
    return {};
}

Error TNScriptCatalog::DeleteScript(TNScript::Key key)
{
    if (!m_scripts.erase(key))
        return Error(DBErr::kMemberMissing);
    m_order.RemoveMember(key);
    return {};
}

RefCountedObjPtr<TNScript> TNScriptCatalog::GetScript(TNScript::Key key) const
{
    auto it = m_scripts.find(key);
    return it == m_scripts.end() ? nullptr : it->second;
}

RefCountedObjPtr<TNScript> TNScriptCatalog::FindScriptByName(const unistring& name) const
{
    for (const auto& [k, s] : m_scripts)
        if (s->GetName() == name)
            return s;
    return nullptr;
}

// Counts from 1: with keys 5 (hidden), 6 and 7, index 2 gives 7 when visibleOnly is set, otherwise
// 6. An index out of range gives 0.
TNScript::Key TNScriptCatalog::GetScriptKey(int index, bool visibleOnly) const
{
    int n = 0;
    for (uint32_t key : m_order.MemberKeys()) {
        if (visibleOnly && m_order.IsHidden(key))
            continue;
        if (++n == index)
            return key;
    }
    return 0;
}

TNScript::Key TNScriptCatalog::FindFieldReference(const unistring& occurrence, const unistring& field) const
{
    // Searches committed steps and stops at the first match, so further scripts using the field go
    // unreported.
    for (const auto& [key, script] : m_scripts)
        for (const TNScriptStep& step : script->GetSteps())
            for (const auto& [n, setting] : step.settings)
                if (setting.kind == ScriptStepSetting::kField && setting.field.table == occurrence
                    && setting.field.field == field)
                    return key;
    return 0;
}

}
