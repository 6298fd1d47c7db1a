// Script triggers of the primary file, their scripts named, and the
// session globals their scripts set.
#pragma once

#include "Stratum/DBData.h"
#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/ScriptTrigger.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNScriptCatalog.h"

#include <string>
#include <vector>

namespace tn::test {

inline Vireo::ScriptTrigger MakeTrigger(Vireo::TNFileUser& file, uint16_t id, const char16_t* script, uint32_t modes,
    const char16_t* parameter = nullptr)
{
    Vireo::ScriptTrigger t { id };
    t.SetScriptNumber(file.GetScriptCatalog().FindScriptByName(script)->GetKey());
    t.SetModeFlags(modes);
    if (parameter)
        t.SetParamText(parameter);
    return t;
}

// A script that adds its parameter and a space to $$Log, then does the
// steps given; its key (0 when the file refused it).
inline uint32_t AddLogScript(Vireo::TNFileUser& file, const char16_t* name, std::vector<Vireo::TNScriptStep> more = {})
{
    auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
    script->SetName(name);
    script->GetSteps().push_back(Vireo::TNScriptStep(Vireo::ScriptRuntimeBase::kStepSetVariable)
            .SetTextData(Vireo::TNScriptStep::kTarget, u"$$Log")
            .SetCalculation(Vireo::TNScriptStep::kValue, { u"$$Log & Get ( ScriptParameter ) & \" \"", {}, 0 }));
    for (auto& step : more)
        script->GetSteps().push_back(std::move(step));
    return file.GetScriptCatalog().AddScript(script) ? 0 : script->GetKey();
}

// After an idle pass of the runtime, a global as text ("(unset)" when it
// is not set); the globals are cleared for what follows.
inline std::string TakeGlobalAfterIdle(Vireo::ScriptRuntimeBase& runtime, const char16_t* name)
{
    runtime.OnIdle();
    Vireo::DBData value;
    const bool set = runtime.GetGlobalVariables().GetVariableValue(name, value);
    runtime.GetGlobalVariables().Clear();
    return set ? value.GetAsText().ToUTF8() : std::string("(unset)");
}

}
