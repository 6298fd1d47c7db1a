/*
 * Keeps a formula for a given context table and optional layout, leaving the checks and pop-up
 * work to CalcModel.
 */
#include "calc/SpecifyCalcModel.h"

#include "calc/NativeScriptError.h"

#include "schema/TableAliasPopupModel.h"

SpecifyCalcModel::SpecifyCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula, int resultType,
    uint64_t contextTable, const Vireo::TNLayout* layout, bool parse)
    : CalcModel(user, 0), m_formula(formula), m_resultType(resultType), m_parse(parse)
{
    SetContextTable(contextTable);
    SetLayoutItemFlag(layout != nullptr);
    Init(layout != nullptr);
    // The pop-up is given the layout only after Init has run; with a null layout this step is
    // skipped.
    if (layout)
        GetFieldsPopup()->SetLayout(layout);
}

std::unique_ptr<NativeScriptError> SpecifyCalcModel::SetValue(const Vireo::unistring& text, int32_t& errorStart,
    int32_t& errorLength)
{
    m_formula = text;
    std::unique_ptr<Vireo::DBCalcFormula> parsed;
    Vireo::Error e = CheckFormula(text, 0, m_parse ? 16 : 0, &parsed);
    // Replaced only on success: after a refused formula m_parsed still holds what it had before,
    // while m_formula already has the new text.
    if (!e)
        m_parsed = std::move(parsed);
    return ReportFormulaError(e, {}, errorStart, errorLength);
}

void SpecifyCalcModel::OverrideTableAliasKey()
{
    TakeFieldsPopupSelection();
}

bool SpecifyCalcModel::UpdateOverrideTableKey()
{
    return FollowFieldsPopup();
}

void SpecifyCalcModel::InsertTableName(Vireo::unistring& name)
{
    PrefixContextTable(name);
}
