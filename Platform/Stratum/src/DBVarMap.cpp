/*
 * Keeps typed values by name: SetVariableValue guesses a type unless text is asked for, and
 * GetVariableValue leaves out untouched for an unknown name.
 */
#include "Stratum/DBVarMap.h"

namespace Vireo {

void DBVarMap::SetVariableValue(const unistring& name, const unistring& value, bool asText)
{
    DBData d = DBData::Text(value);
    DBDataType type = asText ? DBDataType::kText : DBData::GuessDataType(value);
    if (type != DBDataType::kText && d.SetAsText(value, type))
        d = DBData::Text(value);
    m_vars[name] = d;
}

bool DBVarMap::GetVariableValue(const unistring& name, DBData& out) const
{
    auto it = m_vars.find(name);
    if (it == m_vars.end())
        return false;
    out = it->second;
    return true;
}

void DBVarMap::MoveVariablesFrom(DBVarMap& other)
{
    // Without this test, moving a map into itself would end in clear() and lose everything.
    if (&other == this)
        return;
    for (auto& [name, value] : other.m_vars)
        m_vars[name] = std::move(value);
    other.m_vars.clear();
}

}
