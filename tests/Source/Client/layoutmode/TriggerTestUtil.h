// A script trigger of the primary file, its script named.
#pragma once

#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScriptCatalog.h"

namespace tn::test {

inline Vireo::ScriptTrigger MakeTrigger(Vireo::TNFileUser& file, uint16_t id, const char16_t* script, uint32_t modes,
    const char16_t* parameter = nullptr)
{
    Vireo::ScriptTrigger t { id };
    // The script must exist in this file's catalog, as its key is read straight from the lookup
    // result.
    t.SetScriptNumber(file.GetScriptCatalog().FindScriptByName(script)->GetKey());
    t.SetModeFlags(modes);
    // Null leaves the parameter as constructed; an empty string is still set.
    if (parameter)
        t.SetParamText(parameter);
    return t;
}

}
