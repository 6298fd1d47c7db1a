/*
 * Holds a formula bound to the table given at construction: a new text is checked against the
 * context table, replaces the old formula if it passes, and is dropped with a reported error if
 * not.
 */
#include "calc/RecordPrivilegesCalcModel.h"

#include "calc/NativeScriptError.h"

RecordPrivilegesCalcModel::RecordPrivilegesCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula,
    uint64_t table)
    : CalcModel(user, table), m_formula(formula)
{
    Init(true);
}

std::unique_ptr<NativeScriptError> RecordPrivilegesCalcModel::SetValue(const Vireo::unistring& text,
    int32_t& errorStart, int32_t& errorLength)
{
    Vireo::Error e = CheckFormula(text, GetContextTable(), 0);
    if (!e)
        m_formula = text;
    return ReportFormulaError(e, {}, errorStart, errorLength);
}

void RecordPrivilegesCalcModel::GetEvaluateFromTablesList(std::vector<Vireo::unistring>& out) const
{
    GetContextPopupNames(out);
}
