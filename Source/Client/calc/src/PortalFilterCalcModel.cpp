/*
 * Holds a formula for a portal's table and replaces it only with text that passes the check, so a
 * failed SetValue leaves the old one. The table hooks follow the fields popup without any
 * condition.
 */
#include "calc/PortalFilterCalcModel.h"

#include "calc/NativeScriptError.h"

PortalFilterCalcModel::PortalFilterCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula,
    uint64_t portalTable)
    : CalcModel(user, portalTable), m_formula(formula)
{
    Init(false);
}

std::unique_ptr<NativeScriptError> PortalFilterCalcModel::SetValue(const Vireo::unistring& text, int32_t& errorStart,
    int32_t& errorLength)
{
    // Checked against table 0, not the context table.
    Vireo::Error e = CheckFormula(text, 0, 0);
    if (!e)
        m_formula = text;
    return ReportFormulaError(e, {}, errorStart, errorLength);
}

void PortalFilterCalcModel::OverrideTableAliasKey()
{
    TakeFieldsPopupSelection();
}

bool PortalFilterCalcModel::UpdateOverrideTableKey()
{
    return FollowFieldsPopup();
}

void PortalFilterCalcModel::InsertTableName(Vireo::unistring& name)
{
    PrefixContextTable(name);
}
