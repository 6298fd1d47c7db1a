#pragma once

#include "calc/CalcModel.h"

// The records a privilege set may reach: a logical formula in the table's
// context, kept only when it is valid.
class RecordPrivilegesCalcModel : public CalcModel {
public:
    RecordPrivilegesCalcModel(Vireo::DBFileUser& user, const Vireo::unistring& formula, uint64_t table);

    int GetDataType() const override { return 7; }
    int GetDialogType() const override { return 6; }
    Vireo::unistring GetCalcFormula() const override { return m_formula; }
    std::unique_ptr<NativeScriptError> SetValue(const Vireo::unistring& text, int32_t& errorStart,
        int32_t& errorLength) override;
    void GetEvaluateFromTablesList(std::vector<Vireo::unistring>& out) const override;

private:
    Vireo::unistring m_formula;
};
