#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBData.h"

#include <map>

namespace Vireo {

// Variables of a script by name ("$total"), each holding one value.
class DBVarMap {
public:
    // With asText the value is kept as text; otherwise as the type its
    // text reads as (number, date, time, timestamp or text).
    void SetVariableValue(const unistring& name, const unistring& value, bool asText);
    void SetVariableValue(const unistring& name, const DBData& value) { m_vars[name] = value; }
    // False when no variable has that name.
    bool GetVariableValue(const unistring& name, DBData& out) const;
    // Takes every variable of other, replacing those of the same name here;
    // other is left empty.
    void MoveVariablesFrom(DBVarMap& other);
    size_t GetCount() const { return m_vars.size(); }
    bool IsEmpty() const { return m_vars.empty(); }
    void Clear() { m_vars.clear(); }
    // Every variable, by name.
    const std::map<unistring, DBData>& GetAll() const { return m_vars; }

private:
    std::map<unistring, DBData> m_vars;
};

}
