#pragma once

#include "calc/CalcModel.h"

// A formula of a dialog or script option: checked without a context, the
// parsed formula kept until the model goes.
class SpecifyCalcModel : public CalcModel {
public:
    SpecifyCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula, int resultType, uint64_t contextTable,
        const Vireo::TNLayout* layout, bool parse);

    int GetDataType() const override { return m_resultType; }
    int GetDialogType() const override { return 0; }
    Vireo::unistring GetCalcFormula() const override { return m_formula; }
    std::unique_ptr<NativeScriptError> SetValue(const Vireo::unistring& text, int32_t& errorStart,
        int32_t& errorLength) override;
    void OverrideTableAliasKey() override;
    bool UpdateOverrideTableKey() override;
    void InsertTableName(Vireo::unistring& name) override;
    const Vireo::DBCalcFormula* GetFormula() const { return m_parsed.get(); }

private:
    Vireo::unistring m_formula;
    int m_resultType;
    bool m_parse;
    std::unique_ptr<Vireo::DBCalcFormula> m_parsed;
};
