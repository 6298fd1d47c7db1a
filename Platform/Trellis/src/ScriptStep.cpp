#include "Trellis/ScriptStep.h"

#include "Stratum/DBResource.h"
#include "Trellis/TNScript.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace Vireo {

namespace {

// Ids that name no step.
constexpr int kFreeIDs[] = { 0, 2, 3, 15, 52, 53, 54, 58, 100, 110, 153, 173, 175, 183, 184 };
// Insert Object and Update Link.
constexpr int kObsoleteIDs[] = { 78, 96 };
constexpr uint32_t kEveryType = 0x7E;

template <size_t N>
bool Holds(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}

unistring ScriptStep::GetName(int16_t id, uint32_t)
{
    int step = std::abs(int(id));
    if (step == 0 || step > INT16_MAX)
        return {};
    return DBResource::GetResourceString(kNameList, int16_t(step));
}

unistring ScriptStep::GetDisplayString(const TNScriptStep& step, bool full)
{
    constexpr int kComment = 89;
    if (std::abs(int(step.id)) == kComment)
        return unistring(u"# ") + step.GetTextData(TNScriptStep::kTarget).str();
    unistring text = GetName(step.id, 1);
    if (!full)
        return text;
    unistring options;
    for (const auto& [number, setting] : step.settings) {
        unistring value;
        switch (setting.kind) {
        case ScriptStepSetting::kText:
            value = setting.text;
            break;
        case ScriptStepSetting::kField:
            value = setting.field.table.empty() ? setting.field.field
                                                : setting.field.table + u"::" + setting.field.field.str();
            if (setting.field.repetition > 1)
                value += unistring::FromASCII("[" + std::to_string(setting.field.repetition) + "]").str();
            break;
        case ScriptStepSetting::kCalculation:
            value = setting.calculation.formula;
            break;
        default:
            break;
        }
        if (value.empty())
            continue;
        if (!options.empty())
            options += u"; ";
        options += value.str();
    }
    return options.empty() ? text : text + u" [" + options.str() + u"]";
}

bool ScriptStep::IsStepIDValid(int16_t id)
{
    const int step = std::abs(int(id));
    return step <= kLastStepID && !Holds(kFreeIDs, step);
}

bool ScriptStep::IsObsolete(int16_t id)
{
    return Holds(kObsoleteIDs, std::abs(int(id)));
}

void ScriptStep::GetUnstoredStepOptions(int16_t id, uint32_t& options)
{
    options = IsStepIDValid(id) && !IsObsolete(id) ? kEveryType : 0;
}

}
