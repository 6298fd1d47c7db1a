/*
 * Keeps a formula and its result type on top of CalcModel, which does the checking, the fields
 * pop-up and the table-name prefix. SetValue stores the text before checking it, so a refused
 * formula is still held afterwards.
 */
#include "calc/ScriptingCalcModel.h"

#include "calc/NativeScriptError.h"

ScriptingCalcModel::ScriptingCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula, int resultType)
    : CalcModel(user, 0), m_formula(formula), m_resultType(resultType)
{
    Init(false);
}

std::unique_ptr<NativeScriptError> ScriptingCalcModel::SetValue(const Vireo::unistring& text, int32_t& errorStart,
    int32_t& errorLength)
{
    m_formula = text;
    return ReportFormulaError(CheckFormula(text, 0, 0), {}, errorStart, errorLength);
}

void ScriptingCalcModel::OverrideTableAliasKey()
{
    TakeFieldsPopupSelection();
}

bool ScriptingCalcModel::UpdateOverrideTableKey()
{
    return FollowFieldsPopup();
}

void ScriptingCalcModel::InsertTableName(Vireo::unistring& name)
{
    PrefixContextTable(name);
}
