#pragma once

#include "calc/CalcModel.h"

// A formula replacing field contents or of a mail option. With the qualify
// flag it follows the fields pop-up and writes occurrences in front of
// context fields, and is checked without a context.
class FromLayoutCalcModel : public CalcModel {
public:
    FromLayoutCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula, int resultType,
        uint64_t contextTable, const Vireo::TNLayout* layout, bool parse, bool qualify, bool showLayout);

    int GetDataType() const override { return m_resultType; }
    int GetDialogType() const override { return 0; }
    Vireo::unistring GetCalcFormula() const override { return m_formula; }
    std::unique_ptr<NativeScriptError> SetValue(const Vireo::unistring& text, int32_t& errorStart,
        int32_t& errorLength) override;
    void OverrideTableAliasKey() override;
    bool UpdateOverrideTableKey() override;
    void InsertTableName(Vireo::unistring& name) override;
    // Hands the parsed formula to the caller; none when the last check
    // failed or never ran.
    std::unique_ptr<Vireo::DBCalcFormula> GrabCalcFormula() { return std::move(m_parsed); }

private:
    Vireo::unistring m_formula;
    int m_resultType;
    bool m_parse;
    bool m_qualify;
    std::unique_ptr<Vireo::DBCalcFormula> m_parsed;
};
