/*
 * Gives access to one option of a script step through an object that remembers the step by list
 * and index. Methods ask Step() afresh and treat null as no value or nothing to do. Formulas,
 * comments and dialog values sit in the step's numbered settings, while a list choice sits in its
 * option field. The setters and ResetToDefault mark the step as changed.
 */
#include "Trellis/ScriptStepParameter.h"

#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBSchema.h"
#include "Trellis/TNScript.h"

#include <utility>

namespace Vireo {

namespace {

// Must equal the constant of the same name in ScriptStep.cpp, which supplies the data types.
constexpr int16_t kNumberResult = 2;

}

ScriptStepParameter::ScriptStepParameter(Type type, ScriptStepListIter list, int16_t index, uint16_t setting,
    int32_t id, unistring label, int16_t importance, int16_t dataType)
    : m_type(type)
    , m_list(std::move(list))
    , m_index(index)
    , m_setting(setting)
    , m_id(id)
    , m_label(std::move(label))
    , m_importance(importance)
    , m_dataType(dataType)
{
}

bool ScriptStepParameter::IsEnabled() const
{
    const TNScriptStep* step = Step();
    return step && step->IsStepEnabled();
}

// Default means that the setting is not stored at all, so the entry is erased rather than blanked.
void ScriptStepParameter::ResetToDefault()
{
    if (TNScriptStep* step = Step()) {
        step->settings.erase(m_setting);
        step->SetStateFlag(TNScriptStep::kStateChanged, true);
    }
}

CalcParameter::CalcParameter(ScriptStepListIter list, int16_t index, uint16_t setting, int32_t id, unistring label,
    int16_t importance, int16_t dataType, const DBSchema* schema)
    : ScriptStepParameter(kCalculation, std::move(list), index, setting, id, std::move(label), importance, dataType)
    , m_schema(schema)
{
}

unistring CalcParameter::GetValue() const
{
    const TNScriptStep* step = Step();
    const ScriptCalculation* calc = step ? step->GetCalculation(GetSetting()) : nullptr;
    return calc ? calc->formula : unistring();
}

// Returns an error only for a formula that could be checked and failed. Empty text, a missing
// schema or a formula without an occurrence passes.
Error CalcParameter::ValidateCalcValue(const unistring& text) const
{
    const TNScriptStep* step = Step();
    const ScriptCalculation* calc = step ? step->GetCalculation(GetSetting()) : nullptr;
    // Without its occurrence a formula is read in the window's, which only
    // the running script knows.
    if (text.empty() || !m_schema || !calc || calc->context.empty())
        return {};
    // IsValid takes its text by a changeable reference, so it works on a copy and the caller's
    // text stays as it was.
    unistring checked = text;
    return DBCalcFormula::IsValid(checked, m_schema->FindTableAlias(calc->context), *m_schema, DBLocale {},
        GetDataType() != kNumberResult ? 1 : 0);
}

Error CalcParameter::GetProblem() const
{
    return ValidateCalcValue(GetValue());
}

// A refused formula returns false before anything is written, so the step keeps its old one.
bool CalcParameter::SetCalcValue(const unistring& text)
{
    TNScriptStep* step = Step();
    if (!step || ValidateCalcValue(text))
        return false;
    ScriptCalculation calc;
    // Starting from the stored calculation keeps its occurrence, which the new text is checked and
    // stored with.
    if (const ScriptCalculation* old = step->GetCalculation(GetSetting()))
        calc = *old;
    calc.formula = text;
    // Run on the text about to be stored, so any change IsValid makes to it is kept. Its result is
    // not needed, as the same text has just passed.
    if (m_schema && !calc.context.empty() && !text.empty())
        DBCalcFormula::IsValid(calc.formula, m_schema->FindTableAlias(calc.context), *m_schema, DBLocale {},
            GetDataType() != kNumberResult ? 1 : 0);
    calc.resultType = GetDataType();
    step->SetCalculation(GetSetting(), std::move(calc));
    step->SetStateFlag(TNScriptStep::kStateChanged, true);
    return true;
}

DialogParameter::DialogParameter(ScriptStepListIter list, int16_t index, uint16_t setting, int32_t id,
    unistring label, int16_t importance, DialogType dialogType, Role role, uint32_t stepFlags, int16_t dataType)
    : ScriptStepParameter(kDialog, std::move(list), index, setting, id, std::move(label), importance, dataType)
    , m_dialogType(dialogType)
    , m_role(role)
    , m_stepFlags(stepFlags)
{
}

unistring DialogParameter::GetValue() const
{
    const TNScriptStep* step = Step();
    if (!step)
        return {};
    switch (m_dialogType) {
    case kFieldPicker: {
        // Without a known field or a table there is nothing to put before "::", so only the field
        // part is returned.
        const ScriptFieldSpec spec = step->GetFieldSpec(GetSetting());
        if (spec.IsUnknown() || spec.table.empty())
            return spec.field;
        return spec.table + u"::" + spec.field.str();
    }
    case kCalculationDialog: {
        const ScriptCalculation* calc = step->GetCalculation(GetSetting());
        return calc ? calc->formula : unistring();
    }
    // Script, file, SQL and account dialogs all show the plain text of their setting.
    default:
        return step->GetTextData(GetSetting());
    }
}

CommentParameter::CommentParameter(ScriptStepListIter list, int16_t index, uint16_t setting, unistring label)
    : ScriptStepParameter(kComment, std::move(list), index, setting, kCommentID, std::move(label), kRequired)
{
}

// Passes 0 as the setting because the choice is read from the step's option.
ListParameter::ListParameter(ScriptStepListIter list, int16_t index, int32_t id, unistring label,
    std::vector<unistring> items, uint16_t customOption)
    : ScriptStepParameter(kList, std::move(list), index, 0, id, std::move(label), kRequired)
    , m_items(std::move(items))
    , m_customOption(customOption)
{
}

// Turns the option, counted from 1, into an index from 0: option 3 gives 2. Options out of range
// also give 0, so the result alone cannot tell them from the first item; GetValue returns empty
// text for them.
uint16_t ListParameter::GetListIndex() const
{
    const TNScriptStep* step = Step();
    return step && step->option >= 1 && step->option <= m_items.size() ? uint16_t(step->option - 1) : 0;
}

unistring ListParameter::GetValue() const
{
    const TNScriptStep* step = Step();
    return step && step->option >= 1 && step->option <= m_items.size() ? m_items[step->option - 1] : unistring();
}

// A custom option of 0 means the list has none, which is why it is tested before the comparison.
bool ListParameter::IsCustom() const
{
    const TNScriptStep* step = Step();
    return step && m_customOption && step->option == m_customOption;
}

unistring CommentParameter::GetValue() const
{
    const TNScriptStep* step = Step();
    return step ? step->GetTextData(GetSetting()) : unistring();
}

void CommentParameter::SetValue(const unistring& text)
{
    if (TNScriptStep* step = Step()) {
        step->SetTextData(GetSetting(), text);
        step->SetStateFlag(TNScriptStep::kStateChanged, true);
    }
}

}
