/*
 * Holds a calculation formula that may be tied to a context table, and keeps the parsed form of
 * the last text that passed the check. When m_qualify is set, the fields popup can change that
 * table; otherwise the three table hooks leave things as they are.
 */
#include "calc/FromLayoutCalcModel.h"

#include "calc/NativeScriptError.h"

#include "schema/TableAliasPopupModel.h"

FromLayoutCalcModel::FromLayoutCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula, int resultType,
    uint64_t contextTable, const Vireo::TNLayout* layout, bool parse, bool qualify, bool showLayout)
    : CalcModel(user, 0), m_formula(formula), m_resultType(resultType), m_parse(parse), m_qualify(qualify)
{
    SetContextTable(contextTable);
    SetLayoutItemFlag(layout != nullptr);
    Init(layout != nullptr && showLayout);
    if (layout)
        GetFieldsPopup()->SetLayout(layout);
}

std::unique_ptr<NativeScriptError> FromLayoutCalcModel::SetValue(const Vireo::unistring& text, int32_t& errorStart,
    int32_t& errorLength)
{
    // Stored before the check, so m_formula holds the new text even when an error is reported,
    // while m_parsed changes on success alone.
    m_formula = text;
    std::unique_ptr<Vireo::DBCalcFormula> parsed;
    Vireo::Error e = CheckFormula(text, m_qualify ? 0 : GetContextTable(), m_parse ? 16 : 0, &parsed);
    if (!e) {
        if (m_qualify)
            SetContextTable(0);
        m_parsed = std::move(parsed);
    }
    return ReportFormulaError(e, {}, errorStart, errorLength);
}

void FromLayoutCalcModel::OverrideTableAliasKey()
{
    if (m_qualify)
        TakeFieldsPopupSelection();
}

bool FromLayoutCalcModel::UpdateOverrideTableKey()
{
    return m_qualify && FollowFieldsPopup();
}

void FromLayoutCalcModel::InsertTableName(Vireo::unistring& name)
{
    if (m_qualify)
        PrefixContextTable(name);
}
