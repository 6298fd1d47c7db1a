#pragma once

#include "calc/CalcModel.h"

// A portal's filter: a logical formula checked without a context, kept
// only when it is valid.
class PortalFilterCalcModel : public CalcModel {
public:
    PortalFilterCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula, uint64_t portalTable);

    int GetDataType() const override { return 7; }
    int GetDialogType() const override { return 5; }
    Vireo::unistring GetCalcFormula() const override { return m_formula; }
    std::unique_ptr<NativeScriptError> SetValue(const Vireo::unistring& text, int32_t& errorStart,
        int32_t& errorLength) override;
    void OverrideTableAliasKey() override;
    bool UpdateOverrideTableKey() override;
    void InsertTableName(Vireo::unistring& name) override;

private:
    Vireo::unistring m_formula;
};
