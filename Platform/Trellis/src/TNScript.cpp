#include "Trellis/TNScript.h"

namespace Vireo {

namespace {
const ScriptStepSetting* Find(const TNScriptStep& step, uint16_t setting, ScriptStepSetting::Kind kind)
{
    auto it = step.settings.find(setting);
    return it != step.settings.end() && it->second.kind == kind ? &it->second : nullptr;
}
}

bool TNScriptStep::GetNumericData(uint16_t setting, int64_t& out) const
{
    const ScriptStepSetting* s = Find(*this, setting, ScriptStepSetting::kNumber);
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

}
